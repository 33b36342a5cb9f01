// The balance lab's outputs: DIR/summary.csv (every figure, group and level), one CSV per figure
// (DIR/figures/NAME.csv), DIR/report.html (one self-contained page: a line chart per per-level
// figure, cohort against cohort, with the 95 % intervals as bands, drawn as inline SVG, and a table
// of the per-session figures that sorts by any column; no network, no outside script), and a text
// table for the terminal.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "lab/lab_figures.h"

namespace lab {

bool WriteReport(const std::filesystem::path& dir, const LabPlan& plan, const LabFigures& figures,
                 std::string& error);
void WriteTextTable(std::ostream& out, const LabFigures& figures);

}  // namespace lab

/*
 * Turns merged figures into CSV files, an HTML page with inline charts and a sortable table, and a
 * plain text table. LabFigureKinds drives the CSV files and the page: each kind's name looks up a
 * group's estimates, and its perLevel flag decides between a chart and a table column. WriteReport
 * writes the CSV files first and starts the page only when they succeeded. Nothing is computed
 * anew except chart scales and, for the text table, means over levels. The page's script finds its
 * elements by the ids, classes and data attributes written here, so both sides must change
 * together.
 */
#include "lab/lab_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Picked by a group's position modulo the eight entries, so a ninth group gets the first colour
// again.
constexpr const char* kColours[] = {"#2a9d8f", "#e76f51", "#264653", "#e9c46a",
                                    "#8e44ad", "#f4a261", "#3a86ff", "#6a994e"};
constexpr double kWidth = 640;
constexpr double kHeight = 300;
// Kept free on all four sides for the axis labels, which leaves 544 by 204 units for the plot
// itself.
constexpr double kMargin = 48;

// The digits argument fills the precision star: Fixed(2.5) gives "2.500" and Fixed(2.5, 1) gives
// "2.5".
std::string Fixed(double value, int digits = 3) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Works one character at a time on the input, so an ampersand it has just written is not escaped
// again. The result fits element text and double-quoted attributes; single quotes pass through
// unchanged, so it does not suit single-quoted ones.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string GroupName(const LabGroupFigures& group) {
    return group.cohort + " / " + group.profile;
}

// Writes the columns both kinds of CSV share; the caller puts the figure name in front for the
// summary, whose header has that one extra column. The order must match the two header lines in
// WriteCsvs.
void WriteRow(std::ostream& out, const LabGroupFigures& group, const std::string& level,
              const LabEstimate& estimate) {
    out << group.cohort << ',' << group.profile << ',' << level << ',' << estimate.sessions << ','
        << Fixed(estimate.mean) << ',' << Fixed(estimate.low) << ',' << Fixed(estimate.high) << '\n';
}

// Writes each estimate twice, once to the summary and once to its figure's own file. A folder that
// cannot be created is not reported at once: the streams then fail to open, and the flush checks
// return false.
bool WriteCsvs(const fs::path& dir, const LabFigures& figures) {
    std::error_code failure;
    fs::create_directories(dir / "figures", failure);
    std::ofstream summary(dir / "summary.csv", std::ios::trunc);
    summary << "figure,cohort,profile,level,sessions,mean,low95,high95\n";
    for (const LabFigureKind& kind : LabFigureKinds()) {
        std::ofstream one(dir / "figures" / (std::string(kind.name) + ".csv"), std::ios::trunc);
        one << "cohort,profile,level,sessions,mean,low95,high95\n";
        for (const LabGroupFigures& group : figures.groups) {
            const auto found = group.figures.find(kind.name);
            // A group without this figure adds no rows, yet the figure's file still exists with
            // its header.
            if (found == group.figures.end()) continue;
            for (const auto& [level, estimate] : found->second) {
                // Per-session estimates are stored under level 0, which is no real level, so their
                // level column stays empty.
                const std::string levelText = kind.perLevel ? std::to_string(level) : "";
                summary << kind.name << ',';
                WriteRow(summary, group, levelText, estimate);
                WriteRow(one, group, levelText, estimate);
            }
        }
        if (!one.flush()) return false;
    }
    for (const LabGroupFigures& group : figures.groups) {
        // Keeps the summary's eight columns: level and sessions are empty, the level found stands
        // in the mean column, and both interval ends are empty. Without such a level the mean is
        // empty too.
        summary << "firstLevelBelowHalf," << group.cohort << ',' << group.profile << ",,,"
                << (group.firstLevelBelowHalf ? std::to_string(*group.firstLevelBelowHalf) : "") << ",,\n";
    }
    return static_cast<bool>(summary.flush());
}

// One line chart: a band and a line with its points per group, levels along x.
void WriteChart(std::ostream& out, const LabFigureKind& kind, const LabFigures& figures) {
    // The first pass finds one scale for all groups, so their lines can be compared. Starting both
    // bounds at 0 keeps zero on the axis, and using the interval ends instead of the means keeps
    // the bands inside the plot.
    int lastLevel = 1;
    double lowest = 0;
    double highest = 0;
    for (const LabGroupFigures& group : figures.groups) {
        const auto found = group.figures.find(kind.name);
        if (found == group.figures.end()) continue;
        for (const auto& [level, estimate] : found->second) {
            lastLevel = std::max(lastLevel, level);
            lowest = std::min(lowest, estimate.low);
            highest = std::max(highest, estimate.high);
        }
    }
    // When all values are 0 the range would be empty and y would divide by zero; the axis then
    // runs from 0 to 1.
    if (highest <= lowest) highest = lowest + 1;
    // Spreads levels 1 to lastLevel over the plot width. With 18 levels the step is 544 / 17 = 32,
    // so level 2 lies at 80 and level 18 at 592. A single level sits on the left axis, which
    // avoids dividing by zero.
    const auto x = [&](int level) {
        return kMargin + (lastLevel > 1 ? (level - 1) * (kWidth - 2 * kMargin) / (lastLevel - 1) : 0);
    };
    // SVG's y grows downwards, so the value is subtracted from the bottom line. On a scale of 0 to
    // 1, 0 lies at 252, 0.5 at 150 and 1 at 48.
    const auto y = [&](double value) {
        return kHeight - kMargin - (value - lowest) * (kHeight - 2 * kMargin) / (highest - lowest);
    };
    out << "<figure class=\"chart\" data-figure=\"" << kind.name << "\"><figcaption>" << Escaped(kind.title)
        << "</figcaption><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
        << "\" width=\"" << kWidth << "\" height=\"" << kHeight << "\">";
    out << "<line class=\"axis\" x1=\"" << kMargin << "\" y1=\"" << kHeight - kMargin << "\" x2=\""
        << kWidth - kMargin << "\" y2=\"" << kHeight - kMargin << "\"/><line class=\"axis\" x1=\"" << kMargin
        << "\" y1=\"" << kMargin << "\" x2=\"" << kMargin << "\" y2=\"" << kHeight - kMargin << "\"/>";
    out << "<text x=\"" << kMargin - 6 << "\" y=\"" << kMargin + 4 << "\" text-anchor=\"end\">"
        << Fixed(highest, 2) << "</text><text x=\"" << kMargin - 6 << "\" y=\"" << kHeight - kMargin + 4
        << "\" text-anchor=\"end\">" << Fixed(lowest, 2) << "</text><text x=\"" << kMargin << "\" y=\""
        << kHeight - kMargin + 18 << "\">level 1</text><text x=\"" << kWidth - kMargin << "\" y=\""
        << kHeight - kMargin + 18 << "\" text-anchor=\"end\">level " << lastLevel << "</text>";
    for (std::size_t index = 0; index < figures.groups.size(); ++index) {
        const LabGroupFigures& group = figures.groups[index];
        const auto found = group.figures.find(kind.name);
        if (found == group.figures.end() || found->second.empty()) continue;
        // Uses the group's place in the whole list, not among the groups drawn, so the colour
        // agrees with the legend even when a group is skipped.
        const char* colour = kColours[index % std::size(kColours)];
        std::ostringstream upper, lower, line;
        for (const auto& [level, estimate] : found->second) {
            upper << Fixed(x(level), 1) << ',' << Fixed(y(estimate.high), 1) << ' ';
            line << Fixed(x(level), 1) << ',' << Fixed(y(estimate.mean), 1) << ' ';
        }
        // The lower edge runs from the last level back to the first. Joined after the upper edge
        // it closes the band's outline; in ascending order the polygon would cross itself.
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
            lower << Fixed(x(it->first), 1) << ',' << Fixed(y(it->second.low), 1) << ' ';
        out << "<g class=\"series\" data-group=\"" << Escaped(GroupName(group))
            << "\"><polygon class=\"band\" fill=\"" << colour << "\" points=\"" << upper.str() << lower.str()
            << "\"/><polyline class=\"line\" stroke=\"" << colour << "\" points=\"" << line.str() << "\"/>";
        for (const auto& [level, estimate] : found->second) {
            out << "<circle class=\"point\" fill=\"" << colour << "\" r=\"3\" cx=\"" << Fixed(x(level), 1)
                << "\" cy=\"" << Fixed(y(estimate.mean), 1) << "\"><title>" << Escaped(GroupName(group))
                << ", level " << level << ": " << Fixed(estimate.mean) << " [" << Fixed(estimate.low) << ", "
                << Fixed(estimate.high) << "], " << estimate.sessions << " sessions</title></circle>";
        }
        out << "</g>";
    }
    out << "</svg><div class=\"legend\">";
    // Lists every group, including those that have no line in this chart.
    for (std::size_t index = 0; index < figures.groups.size(); ++index) {
        out << "<span style=\"color:" << kColours[index % std::size(kColours)] << "\">&#9632; "
            << Escaped(GroupName(figures.groups[index])) << "</span>";
    }
    out << "</div></figure>\n";
}

// Writes one row per group and one column per per-session figure. Header and rows walk
// LabFigureKinds with the same filter, which keeps the cells under their titles and the script's
// column index right.
void WriteSessionTable(std::ostream& out, const LabFigures& figures) {
    out << "<table id=\"sessions\"><thead><tr><th>cohort</th><th>profile</th>";
    for (const LabFigureKind& kind : LabFigureKinds()) {
        if (!kind.perLevel) out << "<th>" << Escaped(kind.title) << "</th>";
    }
    out << "<th>first level below half</th></tr></thead><tbody>";
    for (const LabGroupFigures& group : figures.groups) {
        out << "<tr><td>" << Escaped(group.cohort) << "</td><td>" << Escaped(group.profile) << "</td>";
        for (const LabFigureKind& kind : LabFigureKinds()) {
            if (kind.perLevel) continue;
            const auto found = group.figures.find(kind.name);
            const bool has = found != group.figures.end() && found->second.count(0);
            const LabEstimate estimate = has ? found->second.at(0) : LabEstimate{};
            // The script sorts by data-value, which carries three digits while the cell shows two,
            // so values that look equal can still be ordered.
            out << "<td data-value=\"" << Fixed(estimate.mean) << "\">" << Fixed(estimate.mean, 2)
                << " <small>[" << Fixed(estimate.low, 2) << ", " << Fixed(estimate.high, 2)
                << "]</small></td>";
        }
        // 0 stands for no such level: the cell reads "none", but its number lets the column sort
        // numerically, with these groups ahead of level 1 in ascending order.
        const int below = group.firstLevelBelowHalf.value_or(0);
        out << "<td data-value=\"" << below << "\">" << (below ? std::to_string(below) : "none")
            << "</td></tr>";
    }
    out << "</tbody></table>\n";
}

// The selectors name the classes WriteChart gives its SVG parts. The low opacity of the bands lets
// overlapping groups show through one another.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#223}figure{display:inline-block;margin:12px}"
    "figcaption{font-weight:bold}.axis{stroke:#889;stroke-width:1}.band{opacity:.18}"
    ".line{fill:none;stroke-width:2}text{font-size:11px;fill:#556}.legend "
    "span{margin-right:12px;font-size:12px}"
    "table{border-collapse:collapse}th,td{border:1px solid #ccd;padding:4px 8px;font-size:13px}"
    "th{cursor:pointer;background:#eef}";
// Sorts the session table by the clicked column, numbers by their value, again to reverse.
constexpr const char* kSortScript =
    "document.querySelectorAll('#sessions "
    "th').forEach(function(th,col){th.addEventListener('click',function(){"
    "var body=document.querySelector('#sessions tbody');var rows=Array.from(body.rows);"
    "var down=th.dataset.order!=='asc';th.dataset.order=down?'asc':'desc';"
    "rows.sort(function(a,b){var x=a.cells[col],y=b.cells[col];var p=x.dataset.value,q=y.dataset.value;"
    "var "
    "r=(p!==undefined&&q!==undefined)?parseFloat(p)-parseFloat(q):x.textContent.localeCompare(y.textContent);"
    "return down?r:-r;});rows.forEach(function(r){body.appendChild(r);});});});"
    // Each chart notes how many of its points the browser laid out inside its picture.
    "document.querySelectorAll('figure.chart').forEach(function(f){var box=f.querySelector('svg')"
    ".getBoundingClientRect();var n=0;f.querySelectorAll('circle.point').forEach(function(c){"
    "var r=c.getBoundingClientRect();if(r.width>0&&r.left>=box.left&&r.right<=box.right&&r.top>=box.top&&"
    "r.bottom<=box.bottom)n++;});f.dataset.renderedPoints=n;f.dataset.points=f.querySelectorAll('circle."
    "point')"
    ".length;});";

}  // namespace

namespace lab {

bool WriteReport(const fs::path& dir, const LabPlan& plan, const LabFigures& figures, std::string& error) {
    if (!WriteCsvs(dir, figures)) {
        error = "cannot write the CSV files into " + dir.string();
        return false;
    }
    std::ofstream page(dir / "report.html", std::ios::trunc);
    // The last seed is the base plus sessions minus one, since indexes start at 0: base 1 with 10
    // sessions reads "seeds 1 to 10".
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Vantor balance "
            "lab</title><style>"
         << kStyle << "</style></head><body><h1>Balance lab</h1><p>" << figures.sessionsUsed
         << " sessions of " << plan.levels << " levels, seeds " << plan.seed << " to "
         << plan.seed + plan.sessions - 1 << "; means over sessions with 95&#160;% intervals as bands.</p>\n";
    if (!figures.leftOut.empty()) {
        page << "<p class=\"left-out\">Left out of the figures:</p><ul>";
        for (const std::string& line : figures.leftOut) page << "<li>" << Escaped(line) << "</li>";
        page << "</ul>\n";
    }
    WriteSessionTable(page, figures);
    for (const LabFigureKind& kind : LabFigureKinds()) {
        if (kind.perLevel) WriteChart(page, kind, figures);
    }
    // The script must come last: it looks up the table and charts as soon as it runs, and would
    // find none from the head.
    page << "<script>" << kSortScript << "</script></body></html>\n";
    if (!page.flush()) {
        error = "cannot write " + (dir / "report.html").string();
        return false;
    }
    return true;
}

void WriteTextTable(std::ostream& out, const LabFigures& figures) {
    // Per-level figures as the mean over levels; per-session ones with their interval.
    const auto mean = [](const LabGroupFigures& group, const char* name) {
        const auto found = group.figures.find(name);
        if (found == group.figures.end() || found->second.empty()) return std::string("-");
        // An entry under level 0 marks a per-session figure. The number after the sign is the
        // upper half of the interval: mean 12.5 with high 14.0 prints "12.5±1.5".
        if (found->second.count(0)) {
            const LabEstimate& estimate = found->second.at(0);
            return Fixed(estimate.mean, 1) + "±" + Fixed(estimate.high - estimate.mean, 1);
        }
        // Every level counts the same, however many sessions reached it: win rates 1.0 and 0.5 on
        // two levels give "0.75".
        double sum = 0;
        for (const auto& [level, estimate] : found->second) sum += estimate.mean;
        return Fixed(sum / static_cast<double>(found->second.size()), 2);
    };
    char header[256];
    // The widths here must equal those of the row format below, or the columns drift apart.
    std::snprintf(header, sizeof header, "%-12s %-9s %6s %8s %7s %8s %12s %12s %12s %6s\n", "cohort",
                  "profile", "win", "seconds", "cycles", "coins", "level", "interstit.", "rewarded", "<50%");
    out << header;
    for (const LabGroupFigures& group : figures.groups) {
        char row[320];
        // The strings behind these c_str() calls are temporaries that live until the end of this
        // whole statement, so the call must stay one expression.
        std::snprintf(
            row, sizeof row, "%-12s %-9s %6s %8s %7s %8s %12s %12s %12s %6s\n", group.cohort.c_str(),
            group.profile.c_str(), mean(group, "winRate").c_str(), mean(group, "seconds").c_str(),
            mean(group, "cycles").c_str(), mean(group, "coinsBanked").c_str(),
            mean(group, "levelReached").c_str(), mean(group, "interstitials").c_str(),
            mean(group, "rewardedTaken").c_str(),
            group.firstLevelBelowHalf ? std::to_string(*group.firstLevelBelowHalf).c_str() : "none");
        out << row;
    }
    if (!figures.leftOut.empty()) {
        out << "left out of the figures:\n";
        for (const std::string& line : figures.leftOut) out << "  " << line << '\n';
    }
}

}  // namespace lab

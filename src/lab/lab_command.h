// `vantor lab ...`: the balance lab, batch headless play of cohorts and player profiles.
//   lab --cohorts NAME,...|all --levels N --sessions S --seed BASE --out DIR [--jobs J]
//       [--profiles cautious,average,skilled] [--slurm]
//                                  plays (or submits to Slurm) S sessions of N levels per cohort
//                                  and profile, each its own process and data folder, then merges
//   lab merge DIR                  builds the report from the sessions' folders, however they ran
//   lab task DIR TASK --tasks T --jobs J
//                                  plays task TASK's share of the sessions not yet ended well, J at
//                                  a time (a Slurm array task)
//   lab session DIR INDEX          plays one session of the lab in DIR again
//   lab replay DIR SESSION LEVEL   replays a session from its recording in the window, fast up to
//                                  LEVEL and then at play speed
// Exit 0 when every session ended well and the report was written, 1 when a session is left out
// (named on stderr; the report holds the others) or the report cannot be written, 2 on bad input.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "lab".
int RunLabCommand(const std::vector<std::string>& args, std::ostream& out);

// The timer label's composite format: "{index[,alignment][:format]}" items filled from a number
// ({0}) and two texts ({1}, {2}); "{{" and "}}" are literal braces. A number's format is a custom
// pattern of '0' (a digit always shown), '#' (a digit shown when significant) and one '.', rounded
// half away from zero ("00" shows 9.5 as "10", 0.4 as "00"); without a format the number is written
// in its shortest exact form. A malformed item is written as it stands. Writes into `out`, reusing
// its storage, so formatting allocates nothing once the string has grown to size.
#pragma once

#include <string>
#include <string_view>

void FormatTimerText(std::string& out, std::string_view format, float number, std::string_view affix,
                     std::string_view suffix);

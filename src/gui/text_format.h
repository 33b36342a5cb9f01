// The screens' format strings ("LEVEL {0}", "BEST: {0}", "+{0}", ...) filled with one value. Only
// the first "{0}" is replaced; a format without one is returned unchanged. The English formats
// are the code's; LocalizedFormat gives the loaded translation of one instead.
#pragma once

#include <string>
#include <string_view>

std::string FormatText(std::string_view format, std::string_view value);
std::string FormatText(std::string_view format, int value);
// The device language's text under `key` once the localisation table is loaded and has a
// non-empty one; the English format otherwise (also before the boot has loaded the table).
std::string LocalizedFormat(const char* key, std::string_view english);

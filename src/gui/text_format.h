// The screens' fixed English format strings ("LEVEL {0}", "BEST: {0}", "+{0}", ...) filled with
// one value. Only the first "{0}" is replaced; a format without one is returned unchanged.
#pragma once

#include <string>
#include <string_view>

std::string FormatText(std::string_view format, std::string_view value);
std::string FormatText(std::string_view format, int value);

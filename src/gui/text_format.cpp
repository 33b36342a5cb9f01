#include "gui/text_format.h"

std::string FormatText(std::string_view format, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{0}";
    std::string text(format);
    std::size_t at = text.find(kPlaceholder);
    if (at != std::string::npos) text.replace(at, kPlaceholder.size(), value);
    return text;
}

std::string FormatText(std::string_view format, int value) {
    return FormatText(format, std::to_string(value));
}

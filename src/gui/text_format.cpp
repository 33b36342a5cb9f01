/*
 * Builds the screens' texts from a format and one value, preferring a translated format when one
 * is loaded.
 */
#include "gui/text_format.h"

#include "services/ombrix_localization.h"

std::string FormatText(std::string_view format, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{0}";
    std::string text(format);
    std::size_t at = text.find(kPlaceholder);
    // "LEVEL {0}" with 7 becomes "LEVEL 7". The inserted value is not searched again, so a "{0}"
    // inside it stays.
    if (at != std::string::npos) text.replace(at, kPlaceholder.size(), value);
    return text;
}

std::string FormatText(std::string_view format, int value) {
    return FormatText(format, std::to_string(value));
}

std::string LocalizedFormat(const char* key, std::string_view english) {
    // Only a loaded table is read: a lookup would otherwise start the load itself.
    if (!OmbrixLocalization::Initialized()) return std::string(english);
    std::optional<std::string> text = OmbrixLocalization::GetLocalizationText(key);
    return text && !text->empty() ? *text : std::string(english);
}

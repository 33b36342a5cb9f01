/*
 * Copies a format string to the output character by character, replacing each well-formed item on
 * the way. FormatTimerText finds where an item ends, ParseItem splits it into index, alignment and
 * pattern, the number or text is appended, and AppendAligned pads what was added since the item's
 * start. All state lives in locals and the caller's string. That string is cleared first, so the
 * format and both texts must not be views into it.
 */
#include "round/timer_text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// For "0.0#" this holds one integer zero, two decimal places and one decimal zero: decimalPlaces
// sets the rounding precision, decimalZeros how many places stay even when they are 0.
struct NumberPattern {
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalPlaces = 0;
};

NumberPattern ParsePattern(std::string_view pattern) {
    NumberPattern parsed;
    bool decimals = false;
    for (char c : pattern) {
        if (c == '.') {
            decimals = true;
        } else if (decimals && (c == '0' || c == '#')) {
            ++parsed.decimalPlaces;
            // Takes the position of the last '0' rather than a count, so "0.#0" keeps both places.
            if (c == '0') parsed.decimalZeros = parsed.decimalPlaces;
        } else if (!decimals && c == '0') {
            ++parsed.integerZeros;
        }
    }
    return parsed;
}

// Rounds to a whole number of the smallest shown unit, then cuts its digits at the decimal point:
// 2.5 with "00.00" becomes 250, is split into "2" and "50", and is padded to "02.50".
void AppendPatterned(std::string& out, float number, std::string_view pattern) {
    const NumberPattern parsed = ParsePattern(pattern);
    const double scale = std::pow(10.0, parsed.decimalPlaces);
    // Half away from zero, as the format promises.
    const double scaled = std::round(std::fabs(static_cast<double>(number)) * scale);
    // The sign follows the rounded value, so -0.4 with "0" gives "0" and not "-0".
    if (number < 0 && scaled > 0) out += '-';
    char digits[48];
    auto result = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled));
    std::string_view all(digits, static_cast<std::size_t>(result.ptr - digits));
    const std::size_t places = static_cast<std::size_t>(parsed.decimalPlaces);
    // With no more digits than places there is no integer part: 0.05 with "0.00" scales to "5",
    // which is all fraction, and the padding below supplies the 0 before the point.
    std::string_view integer = all.size() > places ? all.substr(0, all.size() - places) : std::string_view();
    std::string_view fraction = all.size() > places ? all.substr(all.size() - places) : all;
    for (int pad = static_cast<int>(integer.size()); pad < parsed.integerZeros; ++pad) out += '0';
    // The integer part is "0" only for a pattern without decimal places; if that pattern has no
    // '0' either, the digit is dropped, so "#" writes nothing for 0.
    if (integer != "0" || parsed.integerZeros > 0) out += integer;
    if (places == 0) return;
    // Leading zeros of a fraction shorter than its places (0.05 with two places is "05").
    char fractionDigits[32];
    std::size_t length = 0;
    for (std::size_t pad = fraction.size(); pad < places && length < sizeof fractionDigits; ++pad)
        fractionDigits[length++] = '0';
    for (char c : fraction)
        if (length < sizeof fractionDigits) fractionDigits[length++] = c;
    // Trailing '#' places drop their zeros.
    while (length > static_cast<std::size_t>(parsed.decimalZeros) && fractionDigits[length - 1] == '0')
        --length;
    // The point goes too when no decimal is left: 3 with "0.##" gives "3".
    if (length == 0) return;
    out += '.';
    out.append(fractionDigits, length);
}

void AppendShortest(std::string& out, float number) {
    char digits[32];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

void AppendAligned(std::string& out, std::size_t start, int alignment) {
    // Positive alignment pads on the left, negative on the right: 2.5 with "{0,5:0.0}" gets two
    // spaces before it, with -5 two after it. Longer text is never cut.
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t written = out.size() - start;
    if (written >= width) return;
    if (alignment > 0)
        out.insert(start, width - written, ' ');
    else
        out.append(width - written, ' ');
}

// Parses "index[,alignment][:format]"; false when it is not an item.
bool ParseItem(std::string_view item, int& index, int& alignment, std::string_view& pattern) {
    std::size_t colon = item.find(':');
    pattern = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    std::string_view head = item.substr(0, colon);
    std::size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The number must fill the whole index text, so "0x" or an index with a space is no item.
    if (parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size() || index < 0 ||
        index > 2)
        return false;
    alignment = 0;
    if (comma == std::string_view::npos) return true;
    std::string_view alignText = head.substr(comma + 1);
    while (!alignText.empty() && alignText.front() == ' ') alignText.remove_prefix(1);
    auto aligned = std::from_chars(alignText.data(), alignText.data() + alignText.size(), alignment);
    return aligned.ec == std::errc() && aligned.ptr == alignText.data() + alignText.size();
}

}  // namespace

void FormatTimerText(std::string& out, std::string_view format, float number, std::string_view affix,
                     std::string_view suffix) {
    out.clear();
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        std::size_t close = c == '{' ? format.find('}', i) : std::string_view::npos;
        int index = 0;
        int alignment = 0;
        std::string_view pattern;
        // Ordinary characters also come through here. For a malformed item only the brace is
        // copied and the scan moves on by one, so in "{x{0}" the inner "{0}" is still filled in.
        if (close == std::string_view::npos ||
            !ParseItem(format.substr(i + 1, close - i - 1), index, alignment, pattern)) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = out.size();
        if (index == 0) {
            if (pattern.empty())
                AppendShortest(out, number);
            else
                AppendPatterned(out, number, pattern);
        } else {
            out += index == 1 ? affix : suffix;
        }
        AppendAligned(out, start, alignment);
        i = close + 1;
    }
}

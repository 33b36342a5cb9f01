/*
 * Converts profile values to and from text in two families: skin lists and tables, and dates. The
 * skin readers cut the text with Split, check each number with ParseInteger and sort the pieces
 * into good and bad. Date reading tries two layouts that yield raw DateTimeFields, and
 * ParseDateTime alone checks those against the calendar and the clock. Nothing here keeps state
 * between calls.
 */
#include "core/profile_codec.h"

#include "platform/time/time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Returns views into the caller's text, which must outlive them. There is one more piece than
// there are separators, so empty pieces are kept: "12," gives "12" and "", and an empty text gives
// one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        pieces.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// A whole decimal integer, optionally signed; nothing for anything else (spaces included).
std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over first.
    if (!text.empty() && text.front() == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // Requiring end to reach last rejects trailing characters such as "12a"; a number outside the
    // int range comes back as an error.
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// Exactly `digits` decimal digits.
std::optional<int> ParseDigits(std::string_view text, std::size_t digits) {
    // Unlike ParseInteger this refuses signs, so a date field can't be negative. Leading zeros are
    // fine: "07" gives 0 * 10 + 0, then 0 * 10 + 7 = 7.
    if (text.size() != digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

SkinsListText ParseSkinsList(std::string_view text) {
    // One '-' anywhere switches the whole text to the table form, where only the part before each
    // piece's first '-' is read: "12-2-1-1-0,31-1-1-0-0" gives 12 and 31. The remaining parts are
    // not checked here.
    const bool tableForm = text.find('-') != std::string_view::npos;
    SkinsListText read;
    for (std::string_view piece : Split(text, ',')) {
        std::string_view number = tableForm ? Split(piece, '-').front() : piece;
        if (std::optional<int> index = ParseInteger(number)) {
            read.skins.push_back(*index);
        } else {
            // Keeps the whole piece, not just its index part, so the caller can log what was
            // stored.
            read.badPieces.emplace_back(piece);
        }
    }
    return read;
}

std::string FormatSkinsList(const std::vector<int>& skins) {
    std::string text;
    for (int index : skins) {
        // The text is empty only before the first index, so commas fall between entries and an
        // empty list gives an empty text.
        if (!text.empty()) text += ',';
        text += std::to_string(index);
    }
    return text;
}

std::optional<IndexedSkinState> ParseSkinState(std::string_view text) {
    std::vector<std::string_view> parts = Split(text, '-');
    // Exactly five parts, which also keeps the loop below inside numbers. As '-' is the separator,
    // a minus sign adds a part: "-1-2-1-1-0" splits into six and is refused.
    if (parts.size() != 5) return std::nullopt;
    int numbers[5];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<int> number = ParseInteger(parts[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    IndexedSkinState parsed;
    parsed.Index = numbers[0];
    parsed.State.CurrentColor = numbers[1];
    // Only 1 sets a flag; other integers read as unset. "12-2-1-1-0" becomes index 12, colour 2,
    // first and second set, third not.
    parsed.State.FirstColor = numbers[2] == 1;
    parsed.State.SecondColor = numbers[3] == 1;
    parsed.State.ThirdColor = numbers[4] == 1;
    return parsed;
}

std::string FormatSkinState(const SkinState& state, int skinIndex) {
    auto flag = [](bool set) { return set ? "1" : "0"; };
    return std::to_string(skinIndex) + '-' + std::to_string(state.CurrentColor) + '-' +
           flag(state.FirstColor) + '-' + flag(state.SecondColor) + '-' + flag(state.ThirdColor);
}

// A piece is taken whole or not at all: "12-2-1-1-0,7" gives one state and the bad piece "7".
SkinStateTableText ParseSkinStateTable(std::string_view text) {
    SkinStateTableText read;
    for (std::string_view piece : Split(text, ',')) {
        if (std::optional<IndexedSkinState> state = ParseSkinState(piece)) {
            read.states.push_back(*state);
        } else {
            read.badPieces.emplace_back(piece);
        }
    }
    return read;
}

ProfileDateTime EarliestDateTime() {
    using namespace std::chrono;
    // Adding zero seconds turns the day-precision value into the seconds precision of
    // ProfileDateTime.
    return local_days{year{1} / January / 1} + seconds{0};
}

std::string FormatDateTime(ProfileDateTime time) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, so the time of day is never negative: one
    // second before the epoch gives the previous day and 23:59:59.
    local_days day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss<seconds> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

namespace {

// Numbers as read from the text, with the hour already on the 24-hour clock; ParseDateTime still
// has to check their ranges.
struct DateTimeFields {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
};

// One or two decimal digits.
std::optional<int> ParseShortNumber(std::string_view text) {
    // Any length other than one or two fails in the two-digit call.
    if (text.size() == 1) return ParseDigits(text, 1);
    return ParseDigits(text, 2);
}

// "MM/dd/yyyy HH:mm:ss", the form this game writes.
std::optional<DateTimeFields> ParseCultureFree(std::string_view text) {
    // The length test comes first so that the indexed characters and the substrings below exist.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto month = ParseDigits(text.substr(0, 2), 2);
    auto day = ParseDigits(text.substr(3, 2), 2);
    auto year = ParseDigits(text.substr(6, 4), 4);
    auto hour = ParseDigits(text.substr(11, 2), 2);
    auto minute = ParseDigits(text.substr(14, 2), 2);
    auto second = ParseDigits(text.substr(17, 2), 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    return DateTimeFields{*month, *day, *year, *hour, *minute, *second};
}

// "M/d/yyyy h:mm:ss AM" (12-hour clock), the general form of US-English devices, which older
// versions wrote in the device's culture.
std::optional<DateTimeFields> ParseUsCulture(std::string_view text) {
    std::vector<std::string_view> words = Split(text, ' ');
    // Splitting on single spaces means a doubled space adds an empty word and the text is refused.
    if (words.size() != 3 || (words[2] != "AM" && words[2] != "PM")) return std::nullopt;
    std::vector<std::string_view> date = Split(words[0], '/');
    std::vector<std::string_view> clock = Split(words[1], ':');
    if (date.size() != 3 || clock.size() != 3) return std::nullopt;
    auto month = ParseShortNumber(date[0]);
    auto day = ParseShortNumber(date[1]);
    auto year = ParseDigits(date[2], 4);
    auto hour = ParseShortNumber(clock[0]);
    auto minute = ParseDigits(clock[1], 2);
    auto second = ParseDigits(clock[2], 2);
    // The hour must be 1 to 12 before conversion. The remainder then maps 12 to 0: 12 AM gives 0,
    // 12 PM gives 0 + 12 = 12 and 7 PM gives 7 + 12 = 19.
    if (!month || !day || !year || !hour || !minute || !second || *hour < 1 || *hour > 12)
        return std::nullopt;
    // 12 AM is midnight, 12 PM noon.
    const int hour24 = *hour % 12 + (words[2] == "PM" ? 12 : 0);
    return DateTimeFields{*month, *day, *year, hour24, *minute, *second};
}

}  // namespace

std::optional<ProfileDateTime> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    std::optional<DateTimeFields> fields = ParseCultureFree(text);
    // The two layouts can't both match: one ends in a digit, the other in AM or PM.
    if (!fields) fields = ParseUsCulture(text);
    if (!fields) return std::nullopt;
    year_month_day date{year{fields->year}, month{static_cast<unsigned>(fields->month)},
                        day{static_cast<unsigned>(fields->day)}};
    // date.ok() refuses days the month lacks, such as 02/30 or 02/29/2023. Year 0 needs its own
    // test because chrono's calendar accepts it. Lower bounds for the clock are not needed, since
    // the digit readers give no negatives.
    if (fields->year < 1 || !date.ok() || fields->hour > 23 || fields->minute > 59 || fields->second > 59)
        return std::nullopt;
    return local_days{date} + hours{fields->hour} + minutes{fields->minute} + seconds{fields->second};
}

ProfileDateTime LocalNow() {
    using namespace std::chrono;
    std::time_t now = static_cast<std::time_t>(platform::Time::wallClockSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                        day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

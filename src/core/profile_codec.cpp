#include "core/profile_codec.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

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
    if (!text.empty() && text.front() == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// Exactly `digits` decimal digits.
std::optional<int> ParseDigits(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::vector<int>> ParseSkinsList(std::string_view text) {
    const bool tableForm = text.find('-') != std::string_view::npos;
    std::vector<int> skins;
    for (std::string_view piece : Split(text, ',')) {
        std::string_view number = tableForm ? Split(piece, '-').front() : piece;
        std::optional<int> index = ParseInteger(number);
        if (!index) return std::nullopt;
        skins.push_back(*index);
    }
    return skins;
}

std::string FormatSkinsList(const std::vector<int>& skins) {
    std::string text;
    for (int index : skins) {
        if (!text.empty()) text += ',';
        text += std::to_string(index);
    }
    return text;
}

std::optional<IndexedSkinState> ParseSkinState(std::string_view text) {
    std::vector<std::string_view> parts = Split(text, '-');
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

std::optional<std::vector<IndexedSkinState>> ParseSkinStateTable(std::string_view text) {
    std::vector<IndexedSkinState> table;
    for (std::string_view piece : Split(text, ',')) {
        std::optional<IndexedSkinState> state = ParseSkinState(piece);
        if (!state) return std::nullopt;
        table.push_back(*state);
    }
    return table;
}

ProfileDateTime EarliestDateTime() {
    using namespace std::chrono;
    return local_days{year{1} / January / 1} + seconds{0};
}

std::string FormatDateTime(ProfileDateTime time) {
    using namespace std::chrono;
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

std::optional<ProfileDateTime> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto monthNumber = ParseDigits(text.substr(0, 2), 2);
    auto dayNumber = ParseDigits(text.substr(3, 2), 2);
    auto yearNumber = ParseDigits(text.substr(6, 4), 4);
    auto hour = ParseDigits(text.substr(11, 2), 2);
    auto minute = ParseDigits(text.substr(14, 2), 2);
    auto second = ParseDigits(text.substr(17, 2), 2);
    if (!monthNumber || !dayNumber || !yearNumber || !hour || !minute || !second) return std::nullopt;
    year_month_day date{year{*yearNumber}, month{static_cast<unsigned>(*monthNumber)},
                        day{static_cast<unsigned>(*dayNumber)}};
    if (*yearNumber < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return local_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

ProfileDateTime LocalNow() {
    using namespace std::chrono;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                        day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

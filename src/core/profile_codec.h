// The text forms of the player profile's stored values. Pure functions: the writers produce
// exactly what the readers accept. Lists are read piece by piece: a bad piece is returned for the
// caller to log and the good ones are kept; a date in no known form reads as nothing.
//   owned skins     "10,12,31"            decimal indexes joined by ",", no spaces
//   skin state      "12-2-1-1-0"          index, worn colour, then the three colour flags as 1/0
//   state table     "12-2-1-1-0,31-1-1-0-0"
//   date and time   "MM/dd/yyyy HH:mm:ss" local time, 24-hour, the same on every device; read also
//                   in the US-English culture form "M/d/yyyy h:mm:ss AM|PM" of older saves
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/skin_state.h"

// A local wall-clock time to the second (no time zone attached).
using ProfileDateTime = std::chrono::local_seconds;

// Owned skins from "skins": the list form, or the state-table form whose pieces start with the
// index. A piece that is not a number (an empty text is one empty piece) is a bad piece.
struct SkinsListText {
    std::vector<int> skins;
    std::vector<std::string> badPieces;
};
SkinsListText ParseSkinsList(std::string_view text);
std::string FormatSkinsList(const std::vector<int>& skins);

struct IndexedSkinState {
    int Index = 0;
    SkinState State;
};
std::optional<IndexedSkinState> ParseSkinState(std::string_view text);
std::string FormatSkinState(const SkinState& state, int skinIndex);
// Every readable piece of a state table in text order (duplicates kept), and the unreadable ones.
struct SkinStateTableText {
    std::vector<IndexedSkinState> states;
    std::vector<std::string> badPieces;
};
SkinStateTableText ParseSkinStateTable(std::string_view text);

// 01/01/0001 00:00:00: the value of a profile that never claimed a daily reward.
ProfileDateTime EarliestDateTime();
std::string FormatDateTime(ProfileDateTime time);
std::optional<ProfileDateTime> ParseDateTime(std::string_view text);
// The device's local wall-clock time now (the platform's wall clock, which a run can move).
ProfileDateTime LocalNow();

// The text forms of the player profile's stored values. Pure functions: the writers produce
// exactly what the readers accept, and a reader given anything else returns nothing (the caller
// logs and falls back).
//   owned skins     "10,12,31"            decimal indexes joined by ",", no spaces
//   skin state      "12-2-1-1-0"          index, worn colour, then the three colour flags as 1/0
//   state table     "12-2-1-1-0,31-1-1-0-0"
//   date and time   "MM/dd/yyyy HH:mm:ss" local time, 24-hour, the same on every device
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rewards/skin_state.h"

// A local wall-clock time to the second (no time zone attached).
using ProfileDateTime = std::chrono::local_seconds;

// Owned skins from "skins": the list form, or the state-table form whose pieces start with the
// index. Nothing when the text is in neither form (empty, or a piece that is not a number).
std::optional<std::vector<int>> ParseSkinsList(std::string_view text);
std::string FormatSkinsList(const std::vector<int>& skins);

struct IndexedSkinState {
    int Index = 0;
    SkinState State;
};
std::optional<IndexedSkinState> ParseSkinState(std::string_view text);
std::string FormatSkinState(const SkinState& state, int skinIndex);
// Every piece of a state table, in text order (duplicates kept); nothing if any piece is unreadable.
std::optional<std::vector<IndexedSkinState>> ParseSkinStateTable(std::string_view text);

// 01/01/0001 00:00:00: the value of a profile that never claimed a daily reward.
ProfileDateTime EarliestDateTime();
std::string FormatDateTime(ProfileDateTime time);
std::optional<ProfileDateTime> ParseDateTime(std::string_view text);
// The device's local wall-clock time now.
ProfileDateTime LocalNow();

// What the game takes when it loads the stored values of the player's profile: the range of each
// bounded integer and the form of each checked text. Loading clamps or skips what falls outside
// (and logs it); `vantor prefs set` refuses it instead, so an edit never needs that repair.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct StoredIntRange {
    int least;
    int most;
};

// The range of a bounded integer key ("clevel", "coins", ...); nothing for any other key.
std::optional<StoredIntRange> StoredIntRangeOf(std::string_view key);

// Why the game would not take `text` whole as the value of a checked text key ("skins",
// "skinstates", "lreward"); nothing when it would, or when the key is not one of them.
std::optional<std::string> StoredTextProblem(std::string_view key, std::string_view text);

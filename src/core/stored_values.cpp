/*
 * Holds the rules for the player's stored values. A table gives the integer keys their range, and
 * the text keys are checked by running the profile's parsers over them and putting the first
 * complaint into words.
 */
#include "core/stored_values.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "core/profile_codec.h"

namespace {

// A full accumulation bar.
constexpr int kFullAccumulation = 100;

// Level and day start at 1 and the others at 0; the accumulation bar is the one entry whose upper
// end lies below INT_MAX.
constexpr std::array<std::pair<std::string_view, StoredIntRange>, 7> kRanges{{
    {GameManager::CURRENT_LEVEL, {1, INT_MAX}},
    {GameManager::CURRENT_SCORE, {0, INT_MAX}},
    {GameManager::BEST_SCORE, {0, INT_MAX}},
    {GameManager::COINS, {0, INT_MAX}},
    {GameManager::KEYS, {0, INT_MAX}},
    {GameManager::ACCUMULATION_PROGRESS, {0, kFullAccumulation}},
    {GameManager::CURRENT_DAY, {1, INT_MAX}},
}};

std::optional<std::string> BadPieces(const std::vector<std::string>& pieces, const char* what) {
    if (pieces.empty()) return std::nullopt;
    // Only the first bad piece is named, so a text with several shows them one at a time.
    return "'" + pieces.front() + "' is not " + what;
}

std::optional<std::string> SkinsListProblem(std::string_view text) {
    SkinsListText read = ParseSkinsList(text);
    if (std::optional<std::string> bad = BadPieces(read.badPieces, "a skin index")) return bad;
    if (read.skins.empty()) return std::string("it names no skin");
    return std::nullopt;
}

std::optional<std::string> SkinStatesProblem(std::string_view text) {
    SkinStateTableText read = ParseSkinStateTable(text);
    if (std::optional<std::string> bad =
            BadPieces(read.badPieces, "a skin state (index-colour-flag-flag-flag)"))
        return bad;
    // Each state is compared with those before it, so a pair is tested once. In
    // "12-2-1-1-0,12-1-1-0-0" the second piece repeats index 12, which gives "skin 12 has two
    // states".
    for (std::size_t i = 0; i < read.states.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (read.states[i].Index == read.states[j].Index)
                return "skin " + std::to_string(read.states[i].Index) + " has two states";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<StoredIntRange> StoredIntRangeOf(std::string_view key) {
    for (const auto& [name, range] : kRanges) {
        if (name == key) return range;
    }
    return std::nullopt;
}

std::optional<std::string> StoredTextProblem(std::string_view key, std::string_view text) {
    if (key == GameManager::UNLOCKED_SKINS) return SkinsListProblem(text);
    if (key == GameManager::SKINS_STATES) return SkinStatesProblem(text);
    // The older AM/PM form that ParseDateTime reads passes too; the message names just the form
    // that is written.
    if (key == GameManager::LAST_DAILY_REWARD && !ParseDateTime(text))
        return std::string("it is not a date and time (MM/dd/yyyy HH:mm:ss)");
    return std::nullopt;
}

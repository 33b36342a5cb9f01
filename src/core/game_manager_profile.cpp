/*
 * Loads the player's profile from PlayerPrefs into the game manager's fields, writes changed parts
 * back, and answers questions about owned skins and their colours. Entries mostly pass through the
 * helpers below, which check the type, then the range where one applies, and fall back with a
 * logged error instead of stopping; loading never rewrites a damaged entry. Owned skins and colour
 * states live under two keys, though an older save may hold the states under the list's key, so
 * the states must be rescued before that list is overwritten. The methods that change a setting or
 * a skin update the field and store it in the same call.
 */
#include <algorithm>
#include <climits>
#include <exception>
#include <optional>

#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/sdk_logger.h"
#include "core/stored_values.h"
#include "platform/log/debug.h"
#include "platform/random/random.h"
#include "platform/store/player_prefs.h"

using platform::Debug;
using platform::PlayerPrefs;

namespace {

constexpr int kFirstSkin = 10;
constexpr int kNoNickname = -100;
constexpr int kNicknameMin = 1111;
constexpr int kNicknameMaxExclusive = 99999;

void ReportUnreadable(std::string_view key, std::string_view firstLaunchValue) {
    Debug::LogError("Stored value of '" + std::string(key) +
                    "' is unreadable; using its first-launch value " + std::string(firstLaunchValue) +
                    " (the stored value is kept until it next changes)");
}

// An integer entry; a missing key gives the first-launch value, a text entry an error and that value.
int LoadInt(const char* key, int firstLaunch) {
    if (!PlayerPrefs::HasKey(key)) return firstLaunch;
    // An integer entry reads the same whatever default is asked; any other entry reads the default.
    int low = PlayerPrefs::GetInt(key, INT_MIN);
    // The two defaults tell the types apart. A stored 7 reads as 7 both times and is returned,
    // while a text entry reads as INT_MIN and then INT_MAX, so the results differ and the entry is
    // reported.
    if (low == PlayerPrefs::GetInt(key, INT_MAX)) return low;
    ReportUnreadable(key, std::to_string(firstLaunch));
    return firstLaunch;
}

// A text entry; nothing for a missing key, and an error and nothing for an integer entry.
std::optional<std::string> LoadText(const char* key, std::string_view firstLaunch) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // One NUL character serves as the default, since GetString alone does not tell a stored text
    // from a default handed back.
    static const std::string kProbe(1, '\0');
    std::string text = PlayerPrefs::GetString(key, kProbe);
    // Any result other than the probe must be stored text. If the probe came back, the second read
    // uses another default: getting the probe again means it really is the stored text, otherwise
    // the entry is not text.
    if (text != kProbe || PlayerPrefs::GetString(key, "") == kProbe) return text;
    ReportUnreadable(key, firstLaunch);
    return std::nullopt;
}

// An integer entry kept to its range (stored_values.h): a value outside it is logged and clamped,
// so an edited or damaged save never plays as level -5 or a negative purse.
int LoadBounded(const char* key, int firstLaunch) {
    const int stored = LoadInt(key, firstLaunch);
    // A key with no declared range gets the full int range, so the clamp below leaves its value
    // unchanged.
    const StoredIntRange range = StoredIntRangeOf(key).value_or(StoredIntRange{INT_MIN, INT_MAX});
    const int value = std::clamp(stored, range.least, range.most);
    // The clamped value goes only to the caller; the store keeps the old number until the field is
    // next saved.
    if (value != stored) {
        Debug::LogError("Stored value of '" + std::string(key) + "' is " + std::to_string(stored) +
                        ", outside its range " + std::to_string(range.least) + " to " +
                        std::to_string(range.most) + "; using " + std::to_string(value));
    }
    return value;
}

// Only a stored 1 counts as on. A missing key, a text entry or another number gives false, which
// for the sound, music and vibration switches means not muted.
bool LoadSwitch(const char* key) {
    return LoadInt(key, 0) == 1;
}

void ReportBadPieces(std::string_view key, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        Debug::LogError("Stored value of '" + std::string(key) + "' has an unreadable piece '" + piece +
                        "'; it is skipped and the other pieces are kept");
    }
}

// The colour-state table from a text: bad pieces and duplicates are logged, the first entry kept.
std::vector<std::pair<int, SkinState>> ReadSkinsStates(std::string_view text, const char* key) {
    SkinStateTableText read = ParseSkinStateTable(text);
    ReportBadPieces(key, read.badPieces);
    // A vector rather than a map keeps the entries in the order of the text, and
    // SaveSkinsDictionary writes them back in that order.
    std::vector<std::pair<int, SkinState>> table;
    for (const IndexedSkinState& piece : read.states) {
        bool known = std::any_of(table.begin(), table.end(),
                                 [&](const auto& entry) { return entry.first == piece.Index; });
        if (known) {
            Debug::LogError("Dublicated skin index found: " + std::to_string(piece.Index));
            continue;
        }
        table.emplace_back(piece.Index, piece.State);
    }
    return table;
}

}  // namespace

void GameManager::InitializeGameSettings() {
    VibrationMuted = LoadSwitch(VIBRATION);
    SoundsMuted = LoadSwitch(SOUND);
    MusicMuted = LoadSwitch(MUSIC);
    NoAds = game_services::StoredNoAds();
}

void GameManager::InitializePlayerSettings() {
    CurrentLevel = LoadBounded(CURRENT_LEVEL, 1);
    CurrentScore = LoadBounded(CURRENT_SCORE, 0);
    BestScore = LoadBounded(BEST_SCORE, 0);
    CoinsCount = LoadBounded(COINS, 0);
    KeysCount = LoadBounded(KEYS, 0);
    // Skin indexes are read without clamping, unlike the counters above: forcing one into a range
    // would silently pick a different skin.
    CurrentSkin = LoadInt(CURRENT_SKIN, kFirstSkin);
    SecondarySkin = LoadInt(SECONDARY_SKIN, 100);
    // UnlockedSkins is not empty after either branch, because StringToSkinsList has its own
    // fallback to the first skin for text it cannot read.
    if (std::optional<std::string> skins = LoadText(UNLOCKED_SKINS, "[10]")) {
        UnlockedSkins = StringToSkinsList(*skins);
    } else {
        UnlockedSkins = {kFirstSkin};
    }
    CurrentAccumulationProgress = LoadBounded(ACCUMULATION_PROGRESS, 0);
    CurrentDay = LoadBounded(CURRENT_DAY, 1);
    // Set before reading, so a missing, wrongly typed or unparsable entry leaves this date in
    // place. LoadText has already reported a wrong type; only text that fails to parse is reported
    // here.
    LastDailyReward = EarliestDateTime();
    if (std::optional<std::string> text = LoadText(LAST_DAILY_REWARD, FormatDateTime(EarliestDateTime()))) {
        if (std::optional<ProfileDateTime> parsed = ParseDateTime(*text)) {
            LastDailyReward = *parsed;
        } else {
            ReportUnreadable(LAST_DAILY_REWARD, FormatDateTime(EarliestDateTime()));
        }
    }
    LoadSkinsStates();
}

void GameManager::LoadSkinsStates() {
    SkinsStates.clear();
    // Once this key exists it alone decides: if its value is unreadable the table stays empty, and
    // the older form is not consulted.
    if (PlayerPrefs::HasKey(SKINS_STATES)) {
        if (std::optional<std::string> text = LoadText(SKINS_STATES, "(no colour states)")) {
            SkinsStates = ReadSkinsStates(*text, SKINS_STATES);
        }
        return;
    }
    // Older saves kept the table under "skins", in place of the owned list.
    std::string legacy = PlayerPrefs::GetString(UNLOCKED_SKINS);
    // A dash is taken as the mark of the table form. A plain list such as "[10]" has none, so no
    // colour states are read from it.
    if (legacy.find('-') != std::string::npos) {
        SkinsStates = ReadSkinsStates(legacy, UNLOCKED_SKINS);
    }
}

std::vector<int> GameManager::StringToSkinsList(const std::string& save) const {
    SkinsListText read = ParseSkinsList(save);
    // With no readable skin the whole value is reported once and the first skin is returned, so
    // the player still owns something. Otherwise just the bad pieces are reported and the rest are
    // kept.
    if (read.skins.empty()) {
        ReportUnreadable(UNLOCKED_SKINS, "[10]");
        return {kFirstSkin};
    }
    ReportBadPieces(UNLOCKED_SKINS, read.badPieces);
    return read.skins;
}

void GameManager::SaveSkinsList() {
    // States read from an older table-form "skins" get their own key before the list replaces them.
    if (!SkinsStates.empty() && !PlayerPrefs::HasKey(SKINS_STATES)) SaveSkinsDictionary();
    PlayerPrefs::SetString(UNLOCKED_SKINS, FormatSkinsList(UnlockedSkins));
}

SkinState GameManager::StringToSkinState(const std::string& skinString, int& skinIndex) const {
    std::optional<IndexedSkinState> parsed = ParseSkinState(skinString);
    if (!parsed) {
        Debug::LogError("Skin state '" + skinString + "' is unreadable; using a new state");
        // The index is written on this path too, so the caller never reads an unset value; it gets
        // index 0 with a default state.
        skinIndex = 0;
        return SkinState{};
    }
    skinIndex = parsed->Index;
    return parsed->State;
}

std::string GameManager::SkinStateToString(const SkinState& skin, int skinIndex) const {
    return FormatSkinState(skin, skinIndex);
}

std::vector<std::pair<int, SkinState>> GameManager::StringToSkinsDictionary(const std::string& save) const {
    return ReadSkinsStates(save, SKINS_STATES);
}

// Rewrites the whole table as comma-separated pieces, so a change to one skin's state stores all
// of them again.
void GameManager::SaveSkinsDictionary() {
    std::string text;
    for (const auto& [index, state] : SkinsStates) {
        if (!text.empty()) text += ',';
        text += SkinStateToString(state, index);
    }
    PlayerPrefs::SetString(SKINS_STATES, text);
}

// The result points into the SkinsStates vector. Adding an entry or reloading the table can
// invalidate it, so use it at once and do not keep it.
SkinState* GameManager::FindSkinState(int skinIndex) {
    for (auto& [index, state] : SkinsStates) {
        if (index == skinIndex) return &state;
    }
    return nullptr;
}

const SkinState* GameManager::FindSkinState(int skinIndex) const {
    // The cast only shares the search: the other overload changes nothing, and the pointer goes
    // back out as const.
    return const_cast<GameManager*>(this)->FindSkinState(skinIndex);
}

SkinState GameManager::GetSkinState(int skinIndex) const {
    const SkinState* state = FindSkinState(skinIndex);
    // A skin without an entry reads as a default state, and asking does not add an entry to the
    // table.
    return state ? *state : SkinState{};
}

void GameManager::SwitchColor(int skinIndex, int newColorIndex) {
    SkinState* state = FindSkinState(skinIndex);
    // A skin gets its entry on its first colour change. emplace_back returns the new pair, so the
    // pointer is taken after any reallocation and stays good for the line below.
    if (!state) state = &SkinsStates.emplace_back(skinIndex, SkinState{}).second;
    state->CurrentColor = newColorIndex;
    SaveSkinsDictionary();
}

bool GameManager::IsSkinUnlocked(int skinIndex) const {
    return std::find(UnlockedSkins.begin(), UnlockedSkins.end(), skinIndex) != UnlockedSkins.end();
}

void GameManager::UnlockSkin(int skinIndex, bool needApply) {
    // Without this check a repeated unlock would put the index in the list twice. The early return
    // also skips the effect and the change of skin.
    if (IsSkinUnlocked(skinIndex)) {
        Debug::LogError("Requested skin is already unlocked");
        return;
    }
    if (ParticlesLink* particles = Particles()) particles->PlaySkinUnlocked();
    UnlockedSkins.push_back(skinIndex);
    // Ownership is stored before the skin is put on, so ChangeSkin already finds it among the
    // owned skins.
    SaveSkinsList();
    if (needApply) {
        if (SkinsLink* skins = Skins()) skins->ChangeSkin(skinIndex, false);
    }
}

void GameManager::SwitchCurrentSkin(int newSkinIndex, PlayerLink* newController) {
    CurrentSkin = newSkinIndex;
    CurrentPlayerController.Bind(newController);
    PlayerPrefs::SetInt(CURRENT_SKIN, CurrentSkin);
}

int GameManager::GetCountUnlockedCommonSkins() {
    int count = 0;
    // A failing catalogue query is logged and the count reached so far is used, so working out a
    // price does not throw for that reason.
    try {
        if (SkinsLink* skins = Skins()) {
            for (int index : skins->GetCommonSkinIndexes()) {
                if (IsSkinUnlocked(index)) ++count;
            }
        }
    } catch (const std::exception& error) {
        SdkLogger::Exception("GetCountUnlockedCommonSkins critical error", error);
    }
    // At least 1, because GetCurrentSkinCost multiplies by the count minus one and would otherwise
    // go below the base price.
    return std::max(count, 1);
}

void GameManager::SwitchVibration() {
    VibrationMuted = !VibrationMuted;
    PlayerPrefs::SetInt(VIBRATION, VibrationMuted ? 1 : 0);
}

void GameManager::SwitchSounds() {
    // Flipped before the audio side is told, since its listeners re-read this switch when
    // MuteSounds raises their event.
    SoundsMuted = !SoundsMuted;
    if (AudioLink* audio = Audio()) audio->MuteSounds();
    PlayerPrefs::SetInt(SOUND, SoundsMuted ? 1 : 0);
}

void GameManager::SwitchMusic() {
    MusicMuted = !MusicMuted;
    if (AudioLink* audio = Audio()) audio->MuteMusic();
    PlayerPrefs::SetInt(MUSIC, MusicMuted ? 1 : 0);
}

void GameManager::SaveNoAds() {
    game_services::StoreNoAds();
    NoAds = true;
}

std::string GameManager::GetPlayerNickname() {
    // Zero or less means no number has been drawn yet. kNoNickname is negative, so a missing entry
    // falls under the same test.
    if (_playerNicknameId <= 0) {
        _playerNicknameId = PlayerPrefs::GetInt(PLAYER_NICKNAME, kNoNickname);
        if (_playerNicknameId <= 0) {
            // The upper bound is exclusive, so the numbers run from 1111 to 99998. The draw is
            // stored at once, which keeps the name the same on later launches.
            _playerNicknameId = platform::Random::Range(kNicknameMin, kNicknameMaxExclusive);
            PlayerPrefs::SetInt(PLAYER_NICKNAME, _playerNicknameId);
        }
    }
    return "Player" + std::to_string(_playerNicknameId);
}

// The stored profile as the game manager loads it: every key of the profile holds, by the input,
// nothing, an integer entry or a text entry, then a run of profile operations follows. Loaded and
// changed values stay in their ranges, and what is stored reads back as what is held.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "core/cohort_data.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/fuzz_support.h"

namespace {

using platform::PlayerPrefs;

// FillStore walks this list in order and draws each key's choice from the same input, so moving or
// adding a key changes what saved inputs mean. A key left out is absent at every load, because the
// store is emptied first.
const char* const kKeys[] = {
    GameManager::CURRENT_LEVEL,  GameManager::CURRENT_SCORE,
    GameManager::BEST_SCORE,     GameManager::COINS,
    GameManager::KEYS,           GameManager::CURRENT_SKIN,
    GameManager::SECONDARY_SKIN, GameManager::UNLOCKED_SKINS,
    GameManager::SKINS_STATES,   GameManager::ACCUMULATION_PROGRESS,
    GameManager::CURRENT_DAY,    GameManager::LAST_DAILY_REWARD,
    GameManager::VIBRATION,      GameManager::SOUND,
    GameManager::MUSIC,          GameManager::PLAYER_NICKNAME,
    GameManager::NO_ADS,
};

// Every preset is a default-constructed object and not a shipped asset, so edits to the game's
// data files leave this cohort as it is. A new set is built for each input, which keeps changes to
// a preset from reaching the next one.
std::shared_ptr<CohortData> NewCohort() {
    auto cohort = std::make_shared<CohortData>();
    cohort->CohortName = "control";
    cohort->MainPreset = platform::AssetRef<CommonGameConfig>(std::make_shared<CommonGameConfig>());
    cohort->SpecificPreset =
        platform::AssetRef<SpecificConfigurationProfile>(std::make_shared<SpecificConfigurationProfile>());
    cohort->LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
    return cohort;
}

// Each key gets one choice: 0 leaves it absent, 1 stores any int, 2 stores a text of up to 64
// characters. The choice ignores the type the game expects, so a number may be held as text and
// the other way round. Once the input is used up the provider returns the lowest value, 0, and the
// remaining keys stay absent.
void FillStore(FuzzedDataProvider& input) {
    for (const char* key : kKeys) {
        switch (input.ConsumeIntegralInRange<int>(0, 2)) {
            case 1:
                PlayerPrefs::SetInt(key, input.ConsumeIntegral<int>());
                break;
            case 2:
                PlayerPrefs::SetString(key, input.ConsumeRandomLengthString(64));
                break;
            default:
                break;
        }
    }
}

// Order counts: the same states in another order are unequal. The four-iterator form of std::equal
// also compares lengths, so a shorter list gives false and is not read past its end.
bool SameStates(const std::vector<std::pair<int, SkinState>>& a,
                const std::vector<std::pair<int, SkinState>>& b) {
    auto same = [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.CurrentColor == y.second.CurrentColor &&
               x.second.FirstColor == y.second.FirstColor && x.second.SecondColor == y.second.SecondColor &&
               x.second.ThirdColor == y.second.ThirdColor;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// Called after loading and again after each operation, so a failure points at the step just run.
// Scores, coins, keys and the day have no upper bound here; only the accumulation progress has
// one, 100.
void CheckRanges(const GameManager& manager) {
    fuzz::Check(manager.CurrentLevel >= 1, "level below 1");
    fuzz::Check(manager.CurrentScore >= 0 && manager.BestScore >= 0, "negative score");
    fuzz::Check(manager.CoinsCount >= 0 && manager.KeysCount >= 0, "negative coins or keys");
    fuzz::Check(manager.CurrentAccumulationProgress >= 0 && manager.CurrentAccumulationProgress <= 100,
                "accumulation outside 0 to 100");
    fuzz::Check(manager.CurrentDay >= 1, "daily day below 1");
    fuzz::Check(!manager.UnlockedSkins.empty(), "no owned skin");
}

// Runs one operation picked by the input. The amount is drawn before the choice, even for
// operations that ignore it, so each call uses up input and the caller's loop comes to an end.
void RunOperation(GameManager& manager, FuzzedDataProvider& input) {
    // May be any int, negatives included. The mask below clears the sign bit, so -1 becomes skin
    // 2147483647 and INT_MIN becomes 0, whereas negating INT_MIN would overflow.
    const int amount = input.ConsumeIntegral<int>();
    // Skin indexes come from the catalogue, which numbers skins from 0.
    const int skin = amount & INT_MAX;
    switch (input.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            // Negative amounts become 0, while large ones pass unchanged, so repeated calls can
            // push the sum towards INT_MAX.
            manager.IncreaseCoinsAndSave(amount < 0 ? 0 : amount);
            break;
        case 1:
            // Gives 0 to 7, for example 13 becomes 5. The sign is tested first because the
            // remainder of a negative int is negative or zero in C++.
            manager.CurrentKeysCollected = amount < 0 ? 0 : amount % 8;
            manager.SaveCollectedKeys();
            break;
        case 2:
            manager.DecreaseKeys();
            break;
        case 3:
            manager.AccumulatePoints();
            break;
        case 4:
            manager.UnlockSkin(skin, false);
            break;
        case 5:
            manager.SwitchColor(skin, input.ConsumeIntegralInRange<int>(1, 3));
            break;
        case 6:
            manager.UnlockColor(skin, input.ConsumeIntegralInRange<int>(1, 3));
            break;
        case 7:
            manager.GetDailyReward(input.ConsumeBool());
            break;
        case 8:
            manager.CurrentCoinsCollected = amount < 0 ? 0 : amount;
            manager.SaveCollectedCoins(input.ConsumeBool());
            break;
        default:
            manager.GetPlayerNickname();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Engine& engine = fuzz::Start();
    FuzzedDataProvider input(data, size);
    // The engine and its store outlive a single input. Without this, entries left by the previous
    // input would decide the result and a failure would not repeat from its input alone.
    engine.store().DeleteAll();
    FillStore(input);
    ActiveCohort() = NewCohort();
    platform::Scene& scene = platform::SceneManager::CreateScene("profile");
    GameManager& manager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    manager.InitializeGameProfile(nullptr);
    // Set by hand because no configuration asset is loaded here. The INT_MAX entry lets an input
    // bring the largest int into the reward code.
    manager.DailyRewards = {{false, 50, 0}, {true, 12, 300}, {false, INT_MAX, 0}};
    manager.InitializeGameSettings();
    manager.InitializePlayerSettings();
    // Checks the loaded values before any operation has run, so a bad load is not blamed on an
    // operation.
    CheckRanges(manager);
    // An unreadable or out-of-range entry is kept as it is until the value next changes.
    const std::optional<platform::PrefValue> loadedCoins = engine.store().Get(GameManager::COINS);
    while (input.remaining_bytes() > 0) {
        RunOperation(manager, input);
        CheckRanges(manager);
        // Passes if the entry is still exactly what was loaded, absent included, or if it equals
        // the held coins plus the pending ones: 50 held and 20 pending must be stored as 70. The
        // default of -1 marks a missing entry with a value CoinsCount cannot have after
        // CheckRanges.
        fuzz::Check(
            engine.store().Get(GameManager::COINS) == loadedCoins ||
                PlayerPrefs::GetInt(GameManager::COINS, -1) == manager.CoinsCount + manager.PendingCoins(),
            "stored coins differ from the held ones");
    }
    // Saved explicitly, since the entry may still be the raw text or number from FillStore, which
    // need not match the list in memory.
    manager.SaveSkinsList();
    fuzz::Check(manager.StringToSkinsList(PlayerPrefs::GetString(GameManager::UNLOCKED_SKINS)) ==
                    manager.UnlockedSkins,
                "the stored skins list reads back otherwise");
    // The states get no explicit save here, so with none held the entry may still be FillStore's
    // and there is nothing to compare it with.
    if (!manager.SkinsStates.empty()) {
        fuzz::Check(
            SameStates(manager.StringToSkinsDictionary(PlayerPrefs::GetString(GameManager::SKINS_STATES)),
                       manager.SkinsStates),
            "the stored colour states read back otherwise");
    }
    platform::SceneManager::CreateScene("empty");
    ActiveCohort().reset();
    return 0;
}

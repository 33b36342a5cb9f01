/*
 * Exercises the manager's saved profile: loading it from PlayerPrefs, changing it and writing it
 * back. Tests of loading seed the store and then run the initializers, which set the manager's
 * fields; tests of changes act on the manager and compare its fields with the stored keys. The two
 * can differ: an unreadable or out-of-range value stays stored while its replacement is in play,
 * and coins still being counted up are already in the stored total. Where one manager serves a
 * table of cases, the store is wiped before each case so that no key leaks into the next.
 */
#include <climits>
#include <set>

#include "core/game_manager_fixture.h"
#include "platform/log/debug.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;

using ProfileTest = GameManagerTest;

TEST_F(ProfileTest, FirstLaunchValues) {
    GameManager& manager = AddManager();
    // Loading is split in two: the vibration switch is read by InitializeGameSettings, while
    // level, coins and skins are read by InitializePlayerSettings, so a test that checks both
    // groups has to call both.
    manager.InitializeGameSettings();
    manager.InitializePlayerSettings();
    EXPECT_EQ(manager.CurrentLevel, 1);
    EXPECT_EQ(manager.CurrentScore, 0);
    EXPECT_EQ(manager.BestScore, 0);
    EXPECT_EQ(manager.CoinsCount, 0);
    EXPECT_EQ(manager.KeysCount, 0);
    EXPECT_EQ(manager.CurrentSkin, 10);
    EXPECT_EQ(manager.UnlockedSkins, std::vector<int>{10});
    EXPECT_EQ(manager.SecondarySkin, 100);
    EXPECT_EQ(manager.CurrentAccumulationProgress, 0);
    EXPECT_EQ(manager.CurrentDay, 1);
    // The earliest date stands for a reward that was never claimed, which is why the daily reward
    // is available on a first launch.
    EXPECT_EQ(manager.LastDailyReward, EarliestDateTime());
    EXPECT_TRUE(manager.IsDailyRewardAvailable());
    EXPECT_FALSE(manager.VibrationMuted);
    EXPECT_FALSE(manager.SoundsMuted);
    EXPECT_FALSE(manager.MusicMuted);
    EXPECT_FALSE(manager.NoAds);
    EXPECT_TRUE(manager.SkinsStates.empty());
    // Loading writes nothing of the profile.
    for (const char* key :
         {"clevel", "cscore", "bscore", "coins", "keys", "cskin", "secskin", "skins", "skinstates",
          "accprogress", "cday", "lreward", "vibration", "sound", "music", "noads"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// The seeded numbers all differ from each other and from the first-launch values, so a key loaded
// into the wrong field, or not loaded at all, shows up as a mismatch.
TEST_F(ProfileTest, StoredValuesLoad) {
    PlayerPrefs::SetInt("clevel", 7);
    PlayerPrefs::SetInt("cscore", 14);
    PlayerPrefs::SetInt("bscore", 30);
    PlayerPrefs::SetInt("coins", 250);
    PlayerPrefs::SetInt("keys", 2);
    PlayerPrefs::SetInt("cskin", 12);
    PlayerPrefs::SetInt("secskin", 31);
    PlayerPrefs::SetString("skins", "10,12,31");
    PlayerPrefs::SetInt("accprogress", 40);
    PlayerPrefs::SetInt("cday", 3);
    PlayerPrefs::SetString("lreward", "03/04/2024 17:05:09");
    PlayerPrefs::SetInt("noads", 1);
    GameManager& manager = AddManager();
    manager.InitializeGameSettings();
    manager.InitializePlayerSettings();
    EXPECT_EQ(manager.CurrentLevel, 7);
    EXPECT_EQ(manager.CurrentScore, 14);
    EXPECT_EQ(manager.BestScore, 30);
    EXPECT_EQ(manager.CoinsCount, 250);
    EXPECT_EQ(manager.KeysCount, 2);
    EXPECT_EQ(manager.CurrentSkin, 12);
    EXPECT_EQ(manager.SecondarySkin, 31);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas and pass too many arguments to EXPECT_EQ. A list of one element, as in
    // {10}, has no comma and needs none.
    EXPECT_EQ(manager.UnlockedSkins, (std::vector<int>{10, 12, 31}));
    EXPECT_EQ(manager.CurrentAccumulationProgress, 40);
    EXPECT_EQ(manager.CurrentDay, 3);
    // Formatting the loaded date back to text checks reading and writing as a round trip, down to
    // the second.
    EXPECT_EQ(FormatDateTime(manager.LastDailyReward), "03/04/2024 17:05:09");
    EXPECT_TRUE(manager.NoAds);
}

// The switch is muted by the integer 1 alone. Other numbers, and the text "1", leave it unmuted,
// so a damaged value cannot silence the switch.
TEST_F(ProfileTest, OnlyAStoredOneMutesASwitch) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no std::function.
        void (*store)();
        bool muted;
    };
    const Case cases[] = {
        {"absent", [] {}, false},
        {"0", [] { PlayerPrefs::SetInt("vibration", 0); }, false},
        {"1", [] { PlayerPrefs::SetInt("vibration", 1); }, true},
        {"2", [] { PlayerPrefs::SetInt("vibration", 2); }, false},
        {"-1", [] { PlayerPrefs::SetInt("vibration", -1); }, false},
        {"text 1", [] { PlayerPrefs::SetString("vibration", "1"); }, false},
    };
    GameManager& manager = AddManager();
    LogCapture capture;
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        c.store();
        // The same manager is loaded repeatedly, so the loader has to assign false as well as
        // true: after case "1" has muted the switch, case "2" must unmute it again.
        manager.InitializeGameSettings();
        EXPECT_EQ(manager.VibrationMuted, c.muted) << c.name;
    }
}

TEST_F(ProfileTest, SwitchesFlipAndStoreAtOnce) {
    RecordingFeedback& feedback = AddFeedback();
    GameManager& manager = AddManager();
    manager.SwitchVibration();
    manager.SwitchSounds();
    manager.SwitchMusic();
    // A stored 1 means muted. Each switch starts unmuted, so a single flip stores 1, and the
    // second vibration flip below takes it back to 0.
    EXPECT_EQ(PlayerPrefs::GetInt("vibration"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_EQ(feedback.Count("MuteSounds"), 1);
    EXPECT_EQ(feedback.Count("MuteMusic"), 1);
    manager.SwitchVibration();
    EXPECT_FALSE(manager.VibrationMuted);
    EXPECT_EQ(PlayerPrefs::GetInt("vibration"), 0);
}

// An older save holds the colour-state table under "skins": the owned list comes from its
// indexes, the states are kept, and the next list write keeps both.
TEST_F(ProfileTest, TableFormSkinsLoadsOwnedSkinsAndTheirStates) {
    // A piece reads as skin, worn colour, then three unlock flags: 12-2-1-1-0 is skin 12 wearing
    // colour 2, with the second colour unlocked and the third locked.
    PlayerPrefs::SetString("skins", "10-1-1-0-0,12-2-1-1-0");
    GameManager& manager = AddManager();
    manager.InitializePlayerSettings();
    EXPECT_EQ(manager.UnlockedSkins, (std::vector<int>{10, 12}));
    ASSERT_EQ(manager.SkinsStates.size(), 2u);
    EXPECT_EQ(manager.GetSkinState(12).CurrentColor, 2);
    EXPECT_TRUE(manager.GetSkinState(12).SecondColor);

    // Unlocking skin 31 forces a list write, which turns "skins" into the plain list and moves the
    // table to "skinstates". Skin 31 gets no entry there, because unlocking a skin creates no
    // colour state.
    manager.UnlockSkin(31, false);
    EXPECT_EQ(PlayerPrefs::GetString("skins"), "10,12,31");
    EXPECT_EQ(PlayerPrefs::GetString("skinstates"), "10-1-1-0-0,12-2-1-1-0");
}

// Owned skins and colour states are written under separate keys, so neither drops the other.
TEST_F(ProfileTest, ColourChangesKeepEveryOwnedSkin) {
    GameManager& manager = AddManager();
    manager.InitializePlayerSettings();
    manager.UnlockSkin(12, false);
    manager.UnlockSkin(31, false);
    // Wearing a colour and unlocking it are separate changes. Switching skin 12 to colour 2 gives
    // 12-2-1-0-0, with the second flag still 0; unlocking colour 3 of skin 31 gives 31-1-1-0-1,
    // with colour 1 still worn.
    manager.SwitchColor(12, 2);
    manager.UnlockColor(31, 3);
    EXPECT_EQ(PlayerPrefs::GetString("skins"), "10,12,31");
    EXPECT_EQ(PlayerPrefs::GetString("skinstates"), "12-2-1-0-0,31-1-1-0-1");

    GameManager& reloaded = *GameManager::Instance();
    // Loading again takes the values from the store, so the checks below cover what was really
    // written and that it can be read back.
    reloaded.InitializePlayerSettings();
    EXPECT_EQ(reloaded.UnlockedSkins, (std::vector<int>{10, 12, 31}));
    EXPECT_EQ(reloaded.GetSkinState(12).CurrentColor, 2);
    EXPECT_TRUE(reloaded.IsColorUnlocked(31, 3));
    EXPECT_FALSE(reloaded.IsColorUnlocked(31, 2));
    // A skin without a state reads as a new one, and the table is not grown by reading.
    EXPECT_EQ(reloaded.GetSkinState(10).CurrentColor, 1);
    EXPECT_EQ(reloaded.SkinsStates.size(), 2u);
}

TEST_F(ProfileTest, DuplicatedSkinInAStateTableKeepsTheFirst) {
    GameManager& manager = AddManager();
    LogCapture capture;
    // Both pieces are well formed and differ only in their state, so the surviving colour shows
    // which was kept: 2 from the first piece, not 3 from the second.
    auto table = manager.StringToSkinsDictionary("12-2-1-1-0,12-3-1-1-1");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].second.CurrentColor, 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Dublicated skin index found: 12"), 1u);
}

// Unreadable stored values fall back to the key's first-launch value with an error naming the
// key; a list keeps its readable pieces and names the bad one. The stored text stays as it was
// until the value next changes.
TEST_F(ProfileTest, UnreadableValuesFallBackAndStayStored) {
    struct Case {
        const char* key;
        const char* text;
        // Part of the expected error message. It includes the key, and for a list also the piece
        // that failed, so a match proves that the right value was reported.
        const char* error;
        void (*check)(const GameManager&);
    };
    const Case cases[] = {
        {"skins", "", "'skins' is unreadable",
         [](const GameManager& m) { EXPECT_EQ(m.UnlockedSkins, std::vector<int>{10}); }},
        {"skins", "10,abc,31", "'skins' has an unreadable piece 'abc'",
         [](const GameManager& m) {
             EXPECT_EQ(m.UnlockedSkins, (std::vector<int>{10, 31}));
         }},
        {"skins", "10,,12", "'skins' has an unreadable piece ''",
         [](const GameManager& m) {
             EXPECT_EQ(m.UnlockedSkins, (std::vector<int>{10, 12}));
         }},
        {"skins", "10-1-1-0-0,12-x-1-1-0,31-3-1-1-1", "'skins' has an unreadable piece '12-x-1-1-0'",
         [](const GameManager& m) {
             // Skin 12 stays owned although its state is unreadable: its index can still be read
             // from 12-x-1-1-0, so only the colours are lost. That leaves three owned skins but
             // two states.
             EXPECT_EQ(m.UnlockedSkins, (std::vector<int>{10, 12, 31}));
             ASSERT_EQ(m.SkinsStates.size(), 2u) << "the good colour states are kept";
             EXPECT_EQ(m.GetSkinState(31).CurrentColor, 3);
             EXPECT_TRUE(m.GetSkinState(31).ThirdColor);
         }},
        {"lreward", "yesterday", "'lreward' is unreadable",
         [](const GameManager& m) { EXPECT_EQ(m.LastDailyReward, EarliestDateTime()); }},
        {"skinstates", "12-2,31-1-1-0-0", "'skinstates' has an unreadable piece '12-2'",
         [](const GameManager& m) { EXPECT_EQ(m.SkinsStates.size(), 1u); }},
        {"clevel", "seven", "'clevel' is unreadable",
         [](const GameManager& m) { EXPECT_EQ(m.CurrentLevel, 1); }},
        {"coins", "lots", "'coins' is unreadable", [](const GameManager& m) { EXPECT_EQ(m.CoinsCount, 0); }},
    };
    // One manager goes through all the cases, so each load must replace the lists left by the case
    // before it rather than add to them.
    GameManager& manager = AddManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(c.key, c.text);
        LogCapture capture;
        manager.InitializePlayerSettings();
        c.check(manager);
        EXPECT_EQ(capture.Count(LogLevel::Error, c.error), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Error, ""), 1u);
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.text);
    }
}

// An older device wrote the date in its culture's form: the reward it claimed still counts
// instead of reading as never claimed.
TEST_F(ProfileTest, AnOlderCultureFormOfTheLastRewardStillCounts) {
    // This form is month first with a 12-hour clock, so 3/4/2024 5:05:09 PM has to load as 4
    // March, 17:05:09.
    PlayerPrefs::SetString("lreward", "3/4/2024 5:05:09 PM");
    GameManager& manager = AddManager();
    LogCapture capture;
    manager.InitializePlayerSettings();
    using namespace std::chrono;
    // The expected value is built as local time, without a time zone, so the result does not
    // depend on where the test runs.
    EXPECT_EQ(manager.LastDailyReward, local_days{2024y / March / 4} + 17h + 5min + 9s);
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u);
}

// An edited or damaged save never plays as level -5 or a negative purse: the value is clamped
// on load with an error naming the key, and the stored number stays until the value next changes.
TEST_F(ProfileTest, StoredValuesOutsideTheirRangeAreClampedOnLoad) {
    struct Case {
        const char* key;
        int stored;
        // A pointer to member lets one loop check a different counter for each row of the table.
        int GameManager::*field;
        int loaded;
    };
    // The lower bound is 1 for the level and the day and 0 for the other counters. Accumulation
    // progress is bounded on both sides, so INT_MAX loads as 100 and -4 as 0.
    const Case cases[] = {
        {"clevel", 0, &GameManager::CurrentLevel, 1},
        {"clevel", -5, &GameManager::CurrentLevel, 1},
        {"clevel", INT_MIN, &GameManager::CurrentLevel, 1},
        {"cscore", -3, &GameManager::CurrentScore, 0},
        {"bscore", -1, &GameManager::BestScore, 0},
        {"coins", -2147483618, &GameManager::CoinsCount, 0},
        {"keys", -1, &GameManager::KeysCount, 0},
        {"accprogress", INT_MAX, &GameManager::CurrentAccumulationProgress, 100},
        {"accprogress", -4, &GameManager::CurrentAccumulationProgress, 0},
        {"cday", 0, &GameManager::CurrentDay, 1},
    };
    GameManager& manager = AddManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        LogCapture capture;
        manager.InitializePlayerSettings();
        // Member access binds tighter than the pointer-to-member operator, so this reads c.field
        // first and then applies it to the manager.
        EXPECT_EQ(manager.*c.field, c.loaded);
        EXPECT_EQ(capture.Count(LogLevel::Error, ""), 1u);
        // The message must carry the raw stored number, not the clamped one, for example "'clevel'
        // is -5".
        EXPECT_EQ(
            capture.Count(LogLevel::Error, "'" + std::string(c.key) + "' is " + std::to_string(c.stored)),
            1u);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.stored);
    }
    PlayerPrefs::DeleteAll();
    // Level and coins have no upper limit below the int range itself, unlike accumulation
    // progress, so INT_MAX loads unchanged and without an error.
    PlayerPrefs::SetInt("clevel", INT_MAX);
    PlayerPrefs::SetInt("coins", INT_MAX);
    LogCapture capture;
    manager.InitializePlayerSettings();
    EXPECT_EQ(manager.CurrentLevel, INT_MAX);
    EXPECT_EQ(manager.CoinsCount, INT_MAX);
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u) << "the top of the range is a value like any other";
}

// Every increase of a counter stops at the top of the int range instead of wrapping.
TEST_F(ProfileTest, IncreasesSaturateInsteadOfWrapping) {
    GameManager& manager = AddManager();
    // A fresh manager starts with GameOver set, and pickups are ignored in that state, so the flag
    // is cleared before coins or score can rise.
    manager.GameOver = false;
    manager.CoinsCount = INT_MAX - 10;
    // Ten below the top plus 100 would overflow a plain int addition, which is undefined behaviour
    // in C++; the sum has to stop at INT_MAX both in the field and in the store.
    manager.IncreaseCoinsAndSave(100);
    EXPECT_EQ(manager.CoinsCount, INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT_MAX);

    manager.CurrentCoinsCollected = INT_MAX - 1;
    manager.IncreaseCoins(true);
    EXPECT_EQ(manager.CurrentCoinsCollected, INT_MAX);
    // Multiplying the collected coins can overflow just as adding can, so the multiplied count has
    // its own check.
    EXPECT_EQ(manager.GetMultipliedCurrentCoinsCount(), INT_MAX);
    manager.SaveCollectedCoins(true);
    EXPECT_EQ(manager.CoinsCount, INT_MAX);

    manager.CoinsCount = INT_MAX - 1;
    manager.IncreaseCoinsAndSaveDelayed(5, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT_MAX) << "the stored total of a count-up";
    // Enough frames for the start delay and the whole count-up to finish, so the counter itself is
    // seen to stop at the top, not just the stored total.
    engine.RunFrames(200);
    EXPECT_EQ(manager.CoinsCount, INT_MAX);

    manager.CurrentScore = INT_MAX;
    manager.IncreaseScore(true);
    EXPECT_EQ(manager.CurrentScore, INT_MAX);

    manager.KeysCount = INT_MAX;
    manager.CurrentKeysCollected = 3;
    manager.SaveCollectedKeys();
    // Banked keys have a much lower ceiling than the int range: adding 3 to INT_MAX must end at
    // the configured maximum, not at INT_MAX.
    EXPECT_EQ(manager.KeysCount, config().MaxKeysCount);
}

TEST_F(ProfileTest, AnIntegerWhereTextBelongsIsUnreadable) {
    // The integer 12 is not taken as a list holding skin 12. A value of the wrong type counts as
    // unreadable, so the first-launch list is used and the integer stays stored.
    PlayerPrefs::SetInt("skins", 12);
    GameManager& manager = AddManager();
    LogCapture capture;
    manager.InitializePlayerSettings();
    EXPECT_EQ(manager.UnlockedSkins, std::vector<int>{10});
    EXPECT_EQ(capture.Count(LogLevel::Error, "'skins' is unreadable"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("skins"), 12);
}

TEST_F(ProfileTest, UnlockingAnOwnedSkinChangesNothing) {
    RecordingFeedback& feedback = AddFeedback();
    RecordingSkins& skins = AddSkins();
    GameManager& manager = AddManager();
    // Passing true also wears the new skin, as the change to 12 and the stored "cskin" show.
    manager.UnlockSkin(12, true);
    EXPECT_EQ(skins.changes, std::vector<int>{12});
    EXPECT_EQ(feedback.Count("SkinUnlockedParticles"), 1);
    // The capture starts after the first unlock, so the error it counts can come only from the
    // repeated one.
    LogCapture capture;
    manager.UnlockSkin(12, true);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Requested skin is already unlocked"), 1u);
    EXPECT_EQ(manager.UnlockedSkins, (std::vector<int>{10, 12}));
    EXPECT_EQ(skins.changes, std::vector<int>{12});
    EXPECT_EQ(manager.CurrentSkin, 12);
    EXPECT_EQ(PlayerPrefs::GetInt("cskin"), 12);
}

TEST_F(ProfileTest, KeyPickupsAreCappedButStillFelt) {
    RecordingGui& gui = AddGui();
    RecordingFeedback& feedback = AddFeedback();
    GameManager& manager = StartedManager();
    manager.GameOver = false;
    // The fourth pickup goes past the cap of 3: the count stays put, but vibration, particles and
    // sound still play, hence 4 of each.
    for (int i = 0; i < 4; ++i) manager.IncreaseKeys();
    EXPECT_EQ(manager.CurrentKeysCollected, 3);
    EXPECT_EQ(feedback.Count("VibrateCollect"), 4);
    EXPECT_EQ(feedback.Count("KeysParticles"), 4);
    EXPECT_EQ(feedback.Count("Sound" + std::to_string(static_cast<int>(AudioClipsEnum::KeyCollected))), 4)
        << "a chime per key";
    // A lower bound is enough here, since the key display may also be refreshed for reasons other
    // than a pickup.
    EXPECT_GE(gui.Count("UpdateKeys"), 4);
}

TEST_F(ProfileTest, BankedKeysAreCapped) {
    GameManager& manager = AddManager();
    manager.KeysCount = 2;
    manager.CurrentKeysCollected = 2;
    // Two banked and two collected keys make 4, which is cut to 3. The collected count returns to
    // 0, so the surplus key is dropped rather than carried over.
    manager.SaveCollectedKeys();
    EXPECT_EQ(manager.KeysCount, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("keys"), 3);
    EXPECT_EQ(manager.CurrentKeysCollected, 0);
}

TEST_F(ProfileTest, KeysNeverGoBelowZero) {
    GameManager& manager = AddManager();
    LogCapture capture;
    manager.DecreaseKeys();
    EXPECT_EQ(manager.KeysCount, 0);
    // The default of -1 tells a stored 0 from a missing key, so this proves that the clamped value
    // was written.
    EXPECT_EQ(PlayerPrefs::GetInt("keys", -1), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Keys decreasing failed: result value is less than zero"), 1u);
    manager.DecreaseAdsKeys();
    EXPECT_EQ(manager.AdsKeysCount, 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "AdsKeys decreasing failed: result value is less than zero"),
              1u);
}

TEST_F(ProfileTest, PickupsAfterTheLevelEndedAreIgnored) {
    RecordingFeedback& feedback = AddFeedback();
    GameManager& manager = AddManager();
    // This is the precondition of the whole test: a new manager counts as being past the end of a
    // level until GameOver is cleared.
    ASSERT_TRUE(manager.GameOver);
    manager.IncreaseCoins(true);
    manager.IncreaseKeys();
    manager.IncreaseScore(false);
    EXPECT_EQ(manager.CurrentCoinsCollected, 0);
    EXPECT_EQ(manager.CurrentKeysCollected, 0);
    EXPECT_EQ(manager.CurrentScore, 0);
    EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(ProfileTest, CoinPickupsAndBanking) {
    RecordingFeedback& feedback = AddFeedback();
    GameManager& manager = AddManager();
    manager.GameOver = false;
    manager.CoinsCount = 120;
    manager.IncreaseCoins(false);
    manager.IncreaseCoins(true);
    EXPECT_EQ(manager.CurrentCoinsCollected, 22);
    EXPECT_EQ(feedback.Count("Sound" + std::to_string(static_cast<int>(AudioClipsEnum::CoinCollected))), 2)
        << "a tick per coin";
    // Pickups are held in the running count alone; nothing reaches the store until the coins are
    // banked.
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    manager.SaveCollectedCoins(true);
    // Banking with true triples the 22 collected coins to 66, so 120 becomes 186.
    EXPECT_EQ(manager.CoinsCount, 120 + 66);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 186);
    EXPECT_EQ(manager.CurrentCoinsCollected, 0);
}

TEST_F(ProfileTest, AccumulationStepIsInclusiveAndCapped) {
    GameManager& manager = AddManager();
    std::set<int> steps;
    for (int i = 0; i < 400; ++i) {
        // Starting each draw from 0 makes the returned progress equal to the step itself. With 11
        // possible steps from 7 to 17, 400 even draws practically never miss either end.
        manager.CurrentAccumulationProgress = 0;
        steps.insert(manager.AccumulatePoints());
    }
    EXPECT_EQ(*steps.begin(), 7);
    EXPECT_EQ(*steps.rbegin(), 17);

    // Equal bounds make the step exactly 12, so 95 would become 107 and must be cut to 100.
    config().MinPercentForAccumulation = 12;
    config().MaxPercentForAccumulation = 12;
    manager.CurrentAccumulationProgress = 95;
    EXPECT_EQ(manager.AccumulatePoints(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("accprogress"), 100);
}

TEST_F(ProfileTest, AccumulatedSkinTakesTheSecondarySlotWhenConfigured) {
    config().UseSecondarySlotForAccumulatedSkins = true;
    RecordingSkins& skins = AddSkins();
    GameManager& manager = AddManager();
    manager.CurrentAccumulationProgress = 100;
    manager.UnlockAccumulatedSkin(61);
    EXPECT_TRUE(manager.IsSkinUnlocked(61));
    EXPECT_EQ(skins.changes, std::vector<int>{61});
    EXPECT_EQ(PlayerPrefs::GetInt("secskin"), 61);
    // Unlocking the accumulated skin starts the meter again; the -1 default shows that the 0 was
    // really stored.
    EXPECT_EQ(PlayerPrefs::GetInt("accprogress", -1), 0);
}

TEST_F(ProfileTest, NicknameIsDrawnOnceAndKept) {
    GameManager& manager = AddManager();
    std::string first = manager.GetPlayerNickname();
    // What is stored is the number, not the name. Later calls rebuild the same text from it, so
    // the nickname stays stable.
    int number = PlayerPrefs::GetInt("player_nickname");
    EXPECT_GE(number, 1111);
    EXPECT_LT(number, 99999);
    EXPECT_EQ(first, "Player" + std::to_string(number));
    EXPECT_EQ(manager.GetPlayerNickname(), first);
    EXPECT_EQ(PlayerPrefs::GetInt("player_nickname"), number);
}

TEST_F(ProfileTest, StoredNicknameRules) {
    struct Case {
        int stored;
        bool kept;
    };
    LogCapture capture;  // each new manager is a duplicate of the first
    // Any positive number is kept, even 1, which lies below the range of a fresh draw. Zero and
    // negative numbers are replaced by a new draw, which is stored over them.
    for (const Case c :
         {Case{4821, true}, Case{1, true}, Case{0, false}, Case{-5, false}, Case{-100, false}}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("player_nickname", c.stored);
        GameManager& manager = scene().CreateGameObject("Manager").AddComponent<GameManager>();
        std::string nickname = manager.GetPlayerNickname();
        if (c.kept) {
            EXPECT_EQ(nickname, "Player" + std::to_string(c.stored));
        } else {
            int drawn = PlayerPrefs::GetInt("player_nickname");
            EXPECT_GE(drawn, 1111) << c.stored;
            EXPECT_EQ(nickname, "Player" + std::to_string(drawn));
        }
    }
}

// The new total is stored at once; the counter rises by one per step; a coin change during the
// count-up stores the whole total, including the coins still to be counted.
TEST_F(ProfileTest, DelayedCoinsAreNeverLostToAnotherCoinChange) {
    RecordingGui& gui = AddGui();
    GameManager& manager = StartedManager();
    manager.CoinsCount = 100;
    // Values shown while the manager started are dropped, so the first entry recorded afterwards
    // belongs to the count-up.
    gui.shownCoins.clear();
    manager.IncreaseCoinsAndSaveDelayed(50, &gui.transform());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 150);
    EXPECT_EQ(manager.CoinsCount, 100);
    EXPECT_TRUE(gui.shownCoins.empty());
    EXPECT_EQ(gui.Count("PlayCoinsEffect"), 1);

    engine.RunFrames(40);  // 0.8 s: past the 0.5 s delay, part of the count-up
    // The second change must land in the middle of the count-up, or the case under test would not
    // arise; hence the assertions that stop the test.
    ASSERT_GT(manager.CoinsCount, 100);
    ASSERT_LT(manager.CoinsCount, 150);
    manager.IncreaseCoinsAndSave(10);  // e.g. a second chest during the count-up
    // 100 owned, 50 promised and 10 new make 160. Storing the visible counter plus 10 would lose
    // the coins not yet counted.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 160);

    engine.RunFrames(100);
    EXPECT_EQ(manager.CoinsCount, 160);
    EXPECT_EQ(manager.PendingCoins(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 160);
    for (std::size_t i = 1; i < gui.shownCoins.size(); ++i) {
        // Steps of the count-up add 1 and the second change adds 10 at once, so the display may
        // never jump by more than 10 or run backwards.
        EXPECT_LE(gui.shownCoins[i] - gui.shownCoins[i - 1], 10) << i;
        EXPECT_GE(gui.shownCoins[i], gui.shownCoins[i - 1]) << i;
    }
    EXPECT_EQ(gui.shownCoins.front(), 101);
}

TEST_F(ProfileTest, DailyClaimStoresTheDateInTheFixedForm) {
    GameManager& manager = AddManager();
    // A coin day holds its amount in the second field, while a skin day holds the skin there and
    // its substitute coins in the third. Claiming the first day with the multiplier pays 50 times
    // 3, which is 150.
    manager.DailyRewards = {{false, 50, 0}, {true, 12, 300}};
    manager.GetDailyReward(true);
    EXPECT_EQ(manager.CoinsCount, 150);
    EXPECT_EQ(PlayerPrefs::GetInt("cday"), 2);
    std::string stored = PlayerPrefs::GetString("lreward");
    ASSERT_TRUE(ParseDateTime(stored)) << stored;
    EXPECT_FALSE(manager.IsDailyRewardAvailable());
    // A second claim the same day does nothing.
    manager.GetDailyReward(false);
    EXPECT_EQ(manager.CoinsCount, 150);
    EXPECT_EQ(manager.CurrentDay, 2);
}

// A skin day of the list's first pass grants its skin, or its coins when the skin is already owned.
TEST_F(ProfileTest, ASkinDayPaysItsCoinsWhenTheSkinIsAlreadyOwned) {
    struct Case {
        bool owned;
        bool multiplied;
        int coins;
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 300}, Case{true, true, 300}}) {
        SCOPED_TRACE(std::to_string(c.owned) + std::to_string(c.multiplied));
        // Wiping the store also removes the claim date of the previous case, which would otherwise
        // make this claim a second one on the same day.
        PlayerPrefs::DeleteAll();
        GameManager& manager = AddManager();
        manager.DailyRewards = {{true, 12, 300}};
        manager.UnlockedSkins = c.owned ? std::vector<int>{0, 12} : std::vector<int>{0};
        EXPECT_EQ(manager.DailyGrantsSkin(0), !c.owned);
        manager.GetDailyReward(c.multiplied);
        const int coins = c.coins * (c.multiplied ? manager.ActiveConfig().CoinsForAdsMultiplier : 1);
        EXPECT_EQ(manager.CoinsCount, coins);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), coins);
        EXPECT_TRUE(manager.IsSkinUnlocked(12));
        EXPECT_EQ(manager.CurrentDay, 2);
        // The manager must be gone before the next case adds one, or the new manager would be a
        // duplicate of this one.
        platform::DestroyImmediate(&manager.gameObject());
    }
}

TEST_F(ProfileTest, SkinPriceRule) {
    AddSkins();
    GameManager& manager = AddManager();
    manager.UnlockedSkins = {};
    EXPECT_EQ(manager.GetCurrentSkinCost(false), 100);
    // The price grows by 100 with each owned skin of the class and stops at 600 from the sixth on.
    // Owning none costs the same 100 as owning one.
    const int expected[] = {100, 200, 300, 400, 500, 600, 600, 600};
    for (int owned = 1; owned <= 8; ++owned) {
        manager.UnlockedSkins.clear();
        for (int i = 0; i < owned; ++i) manager.UnlockedSkins.push_back(10 + i);
        manager.UnlockedSkins.push_back(61);  // another class never raises the price
        EXPECT_EQ(manager.GetCurrentSkinCost(false), expected[owned - 1]) << owned;
    }
    EXPECT_EQ(manager.GetCurrentSkinCost(true), 1800);
    manager.UnlockedSkins = {10};
    // The balance equals the price exactly, so this checks that the last coin can be spent; the
    // second purchase then fails with nothing left.
    manager.CoinsCount = 100;
    EXPECT_TRUE(manager.BuySkin(false));
    EXPECT_EQ(manager.CoinsCount, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_FALSE(manager.BuySkin(false));
}

}  // namespace

// The store under failing I/O, with the real game on top: a headless session (launch and a whole
// level) and purchases (a skin bought with coins, the prize machine's chests opened with keys)
// run once cleanly to count their writes, syncs and locks, then once for each of them failing,
// and once with the disk full from each write on. After every run the game has played on exactly
// as in the clean run, one error at most told of the failures, the file passes its integrity check
// and holds for every key its old or its new value. Unless the hardening runs in full, a fixed
// sample of points spread over each run is tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "core/game_manager.h"
#include "core/profile_codec.h"
#include "platform/hardening/fault_vfs.h"
#include "platform/hardening/hardening_depth.h"
#include "platform/hardening/store_probe.h"
#include "platform/log/debug.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"
#include "rewards/prize_component.h"
#include "rewards/prize_machine_controller.h"
#include "rewards/prize_machine_window_controller.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

namespace {

// The autoplay currently wins its first level on this seed, with coins.
constexpr std::uint64_t kSeed = 1;

// What a run shows: whether the game went on, its level lines, and the store's failed writes.
struct RunResult {
    bool wentOn = false;
    std::string lines;
    std::size_t failedWrites = 0;
};

// The part of a game under test; it calls `arm` where the counted part begins and returns
// whether it got through.
using Act = std::function<bool(HeadlessGame&, const std::function<void()>& arm)>;
// Done with the game still running, after the act (a full disk's space coming back).
using Then = std::function<void(HeadlessGame&)>;

// A saved game part way through: some coins and keys, a second skin, the rewards cohort (coins
// and keys, prize machine), vibration on, consent given, today's daily reward claimed.
void WriteBaseline(const fs::path& dataDir) {
    LogCapture quiet;
    auto store = platform::SqliteStore::Open(dataDir);
    store->SetInt(GameManager::CURRENT_LEVEL, 2);
    store->SetInt(GameManager::COINS, 900);
    store->SetInt(GameManager::KEYS, 3);
    store->SetString(GameManager::UNLOCKED_SKINS, "10,12");
    store->SetInt(GameManager::VIBRATION, 0);
    store->SetString("cohort", "rewards");
    store->SetInt("gdpr_status", 1);
    store->SetString(GameManager::LAST_DAILY_REWARD, FormatDateTime(LocalNow()));
}

struct Scenario {
    const char* name;
    Act act;
    // The autoplay plays (the store's opening is counted too: the act arms nothing itself).
    bool autoplay;
};

platform::SqliteStore& StoreOf(HeadlessGame& game) {
    return dynamic_cast<platform::SqliteStore&>(game.engine().store());
}

RunResult RunOnce(const fs::path& baseline, const fs::path& dataDir, const Scenario& scenario,
                  const std::function<void()>& arm, const Then& then) {
    fs::remove_all(dataDir);
    fs::copy(baseline, dataDir, fs::copy_options::recursive);
    RunResult result;
    if (scenario.autoplay) arm();
    HeadlessGame game(dataDir, kSeed, scenario.autoplay);
    if (!game.error().empty()) return result;
    result.wentOn = scenario.act(game, scenario.autoplay ? [] {} : arm);
    if (then) then(game);
    result.lines = game.Lines();
    result.failedWrites = StoreOf(game).FailedWrites();
    return result;
}

GameManager& Manager() {
    return *GameManager::Instance();
}

// Play from launch until a level is won (two at most, so that the win's writes are counted),
// with its result screens until the next level is under way.
bool PlayToAWin(HeadlessGame& game, const std::function<void()>&) {
    for (int level = 0; level < 2; ++level) {
        if (!game.PlayLevels(1)) return false;
        if (game.LastLevelWon()) break;
    }
    game.RunFrames(300);
    return true;
}

// Launch until the main screen shows.
bool Launch(HeadlessGame& game) {
    if (!game.RunUntil([] { return GameManager::Instance() != nullptr; }, 3000)) return false;
    game.RunFrames(60);
    return true;
}

// After launch, a skin bought with coins and worn.
bool BuyASkin(HeadlessGame& game, const std::function<void()>& arm) {
    if (!Launch(game)) return false;
    std::vector<int> locked = Manager().GetLockedCommonSkins();
    if (locked.empty()) return false;
    arm();
    if (!Manager().BuySkin(false)) return false;
    Manager().UnlockSkin(locked.front(), true);
    game.RunFrames(10);
    return Manager().IsSkinUnlocked(locked.front());
}

// After launch, the prize machine with every key spent on a chest.
bool OpenThePrizeMachine(HeadlessGame& game, const std::function<void()>& arm) {
    if (!Launch(game)) return false;
    PrizeMachineController* machine = PrizeMachineController::Instance();
    auto* window = platform::FindObjectOfType<PrizeMachineWindowController>(true);
    if (!machine || !window) return false;
    arm();
    machine->ShowPrizeMachine();
    for (auto& chest : window->_prizeComponents) {
        if (Manager().KeysCount + Manager().AdsKeysCount == 0) break;
        chest->ClickToPrize_GUIAction();
        game.RunFrames(5);
    }
    game.RunFrames(300);
    return Manager().KeysCount == 0 && machine->OpenedChests() == 3;
}

const Scenario kScenarios[] = {
    {"level", PlayToAWin, true},
    {"skin bought", BuyASkin, false},
    {"prize machine", OpenThePrizeMachine, false},
};

// How each injected fault came out.
struct Outcomes {
    std::size_t points = 0;
    std::size_t absorbed = 0;  // SQLite coped (retried, or needed no more I/O): no write failed
    std::size_t reopened = 0;  // the store's opening failed and was tried again
    std::size_t resaved = 0;   // a write failed and its value reached the file later
    std::string Text() const {
        return std::to_string(points) + " points: " + std::to_string(absorbed) + " absorbed by SQLite, " +
               std::to_string(reopened) + " opened at the second try, " + std::to_string(resaved) +
               " failed and saved again";
    }
};

// The fault each run injects: one kind failing once, or the disk full (Write) from the n-th write.
struct Fault {
    FaultKind kind;
    bool diskFull;
};

class StoreFaultsTest : public ::testing::TestWithParam<std::tuple<int, Fault>> {
protected:
    void SetUp() override {
        baseline = temp.Path() / "baseline";
        WriteBaseline(baseline);
    }

    const Scenario& scenario() const { return kScenarios[std::get<0>(GetParam())]; }

    // The clean run: its counts and the stored values after it.
    void RunClean() {
        LogCapture log;
        // The values before are those at the counted part's start (read before counting starts).
        const fs::path dataDir = temp.Path() / "clean";
        auto arm = [&] {
            before = ProbeStore(fs::exists(dataDir / "prefs.db") ? dataDir : baseline);
            vfs.Reset();
        };
        clean = RunOnce(baseline, dataDir, scenario(), arm, nullptr);
        ASSERT_TRUE(clean.wentOn);
        ASSERT_EQ(log.Count(LogLevel::Error, "store:"), 0u);
        ASSERT_EQ(log.Count(LogLevel::Warning, "store:"), 0u);
        for (FaultKind kind : kFaultKinds) counts[kind] = vfs.Count(kind);
        after = ProbeStore(dataDir);
        ASSERT_EQ(after.integrity, "ok");
    }

    // Each key of the file holds its value from before or after the clean run; false if any is old.
    bool HoldsOldOrNew(const StoreProbe& stored) {
        EXPECT_EQ(stored.integrity, "ok");
        std::map<std::string, std::string> keys = before.values;
        keys.insert(after.values.begin(), after.values.end());
        bool allNew = true;
        for (const auto& [key, unused] : keys) {
            const auto value = [&key = key](const StoreProbe& probe) {
                return probe.Has(key) ? probe.values.at(key) : std::string("(none)");
            };
            EXPECT_TRUE(value(stored) == value(before) || value(stored) == value(after))
                << key << " is " << value(stored) << ", neither " << value(before) << " nor " << value(after);
            allNew = allNew && value(stored) == value(after);
        }
        return allNew;
    }

    // One faulty run: the game plays on as in the clean run, one error at most, and the file
    // sound with each key old or new; a full disk's values reach the file with the next change
    // once the space is back.
    void Check(std::size_t n, Outcomes& outcomes) {
        const Fault fault = std::get<1>(GetParam());
        SCOPED_TRACE(std::string(fault.diskFull ? "disk full from write" : FaultKindName(fault.kind)) + " " +
                     std::to_string(n));
        const fs::path dataDir = temp.Path() / "faulty";
        auto arm = [&] {
            vfs.Reset();
            if (fault.diskFull) {
                vfs.FullFrom(n);
            } else {
                vfs.FailNth(fault.kind, n);
            }
        };
        Then spaceReturns = [&](HeadlessGame& game) {
            // Nothing partial while the disk is full (values committed before it filled may be
            // between the old and the new ones).
            EXPECT_EQ(ProbeStore(dataDir).integrity, "ok");
            vfs.SpaceReturns();
            Manager().SwitchVibration();
            Manager().SwitchVibration();
            EXPECT_EQ(StoreOf(game).UnsavedChanges(), 0u) << "the next change saves what waited";
        };
        LogCapture log;
        RunResult run = RunOnce(baseline, dataDir, scenario(), arm, fault.diskFull ? spaceReturns : nullptr);
        ++outcomes.points;
        EXPECT_TRUE(run.wentOn);
        EXPECT_EQ(run.lines, clean.lines) << "store failures changed the play";
        const std::size_t errors = log.Count(LogLevel::Error, "");
        EXPECT_EQ(errors, run.failedWrites > 0 ? 1u : 0u) << "a run of failures logs one error";
        EXPECT_EQ(log.Count(LogLevel::Error, "store: could not"), errors);
        EXPECT_TRUE(HoldsOldOrNew(ProbeStore(dataDir))) << "every value reached the file in the end";
        const bool reopened = log.Count(LogLevel::Warning, "trying again") > 0;
        ++(run.failedWrites > 0 ? outcomes.resaved : reopened ? outcomes.reopened : outcomes.absorbed);
    }

    TempDir temp;
    FaultVfs vfs;
    fs::path baseline;
    StoreProbe before;
    StoreProbe after;
    RunResult clean;
    std::map<FaultKind, std::size_t> counts;
};

TEST_P(StoreFaultsTest, EveryFaultLeavesTheGamePlayingAndTheFileSound) {
    RunClean();
    const Fault fault = std::get<1>(GetParam());
    Outcomes outcomes;
    const std::size_t points = counts[fault.kind];
    const std::size_t mostPoints =
        hardening::Depth<std::size_t>(std::numeric_limits<std::size_t>::max(), 8, 4);
    const std::size_t stride = points > mostPoints ? (points + mostPoints - 1) / mostPoints : 1;
    for (std::size_t n = 1; n <= points; n += stride) Check(n, outcomes);
    std::printf("%s, %s: %s\n", scenario().name, fault.diskFull ? "disk full" : FaultKindName(fault.kind),
                outcomes.Text().c_str());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Fault>>& info) {
    static const char* const kScenarioNames[] = {"Level", "SkinBought", "PrizeMachine"};
    static const char* const kKindNames[] = {"WriteFails", "SyncFails", "LockFails"};
    const Fault fault = std::get<1>(info.param);
    return std::string(kScenarioNames[std::get<0>(info.param)]) +
           (fault.diskFull ? "DiskFull" : kKindNames[static_cast<int>(fault.kind)]);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, StoreFaultsTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScenarios))),
                       ::testing::Values(Fault{FaultKind::Write, false}, Fault{FaultKind::Sync, false},
                                         Fault{FaultKind::Lock, false}, Fault{FaultKind::Write, true})),
    CaseName);

}  // namespace

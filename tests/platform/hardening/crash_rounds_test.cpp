// Crash rounds: the game is killed with SIGKILL again and again on one data folder, each time at
// a seeded random moment close to a level's start, a level's end, the reward banked after a level
// (`vantor --headless --autoplay` children, aimed by their log and level lines) or a purchase (a
// skin bought in the customise window, the prize machine's chests, coins granted: a child process
// running the game's scene, aimed by the marks it writes before each). After every kill the store
// passes its integrity check, opens, holds values in range, and nothing earned went back: level,
// coins, keys and owned skins only grow, unless coins or keys were spent on what the same store
// shows was bought, and never fall below the last printed level line.
// VANTOR_CRASH_KILLS sets the kills over all moments (200 in full, a sample of 48 otherwise, 32 in
// sanitizer builds).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/profile_codec.h"
#include "gui/gui_controller.h"
#include "platform/hardening/hardening_depth.h"
#include "platform/hardening/store_probe.h"
#include "platform/log/debug.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"
#include "rewards/customize_window_controller.h"
#include "rewards/prize_component.h"
#include "rewards/prize_machine_controller.h"
#include "rewards/prize_machine_window_controller.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

namespace {

constexpr int kMaxKeys = 3;
// The child's exit code when the customise window has nothing left to sell.
constexpr int kSoldOut = 5;

enum class Moment { LevelStart, LevelEnd, RewardGrant, Purchase };

// The kills of one moment: its share of VANTOR_CRASH_KILLS (all moments together). A kill near a
// level's end waits for a whole level, so those take the smaller shares.
int KillsFor(Moment moment) {
    const char* text = std::getenv("VANTOR_CRASH_KILLS");
    const int total = text ? std::max(4, std::atoi(text)) : hardening::Depth(200, 48, 32);
    constexpr int kShares[] = {40, 15, 15, 30};
    return std::max(1, total * kShares[static_cast<int>(moment)] / 100);
}

// Where a kill is aimed: after the occurrence-th line holding `marker` (on the child's output,
// or on its log) and then `delay`.
struct Aim {
    const char* marker;
    bool onOutput;
    int occurrence;
    std::chrono::microseconds delay;
};

// A child process with its output (level lines, or a purchase child's marks) and log.
struct Child {
    pid_t pid = -1;
    int output = -1;
    int log = -1;
};

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
};

std::string GameBinary() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "vantor").string();
}

Child SpawnAutoplay(const fs::path& dataDir, std::uint64_t seed) {
    Pipe output;
    Pipe log;
    Child child{fork(), output.read, log.read};
    if (child.pid == 0) {
        dup2(output.write, STDOUT_FILENO);
        dup2(log.write, STDERR_FILENO);
        const std::string binary = GameBinary();
        const std::string seedText = std::to_string(seed);
        execl(binary.c_str(), binary.c_str(), "--headless", "--autoplay", "--levels", "1000", "--seed",
              seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output.write);
    close(log.write);
    return child;
}

GameManager& Manager() {
    return *GameManager::Instance();
}

void Mark(int fd, const char* what) {
    const std::string line = std::string(what) + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
}

// The purchase child: the game's scene on the data folder, buying skins with coins, opening the
// prize machine with keys and being granted coins and keys for both, round after round.
[[noreturn]] void RunPurchases(const fs::path& dataDir, std::uint64_t seed, int marks) {
    platform::Debug::SetStderrEnabled(false);
    HeadlessGame game(dataDir, seed, /*autoplay=*/false);
    if (!game.error().empty() || !game.RunUntil([] { return GameManager::Instance() != nullptr; }, 3000))
        _exit(3);
    game.RunFrames(60);
    auto* gui = platform::FindObjectOfType<GuiController>(true);
    auto* shop = platform::FindObjectOfType<CustomizeWindowController>(true);
    PrizeMachineController* machine = PrizeMachineController::Instance();
    auto* chests = platform::FindObjectOfType<PrizeMachineWindowController>(true);
    if (!gui || !shop || !machine || !chests) _exit(3);
    gui->ShowHideSkins(true);
    game.RunFrames(30);
    for (;;) {
        // The page of the first locked skin, once this page is sold out.
        if (shop->GetLockedSkinsOnPage(-1).empty()) {
            shop->OpenStartPage();
            game.RunFrames(30);
        }
        if (Manager().CoinsCount < shop->CurrentPrice()) {
            Mark(marks, "grant");
            Manager().IncreaseCoinsAndSave(shop->CurrentPrice());
        }
        if (!shop->CanBuy()) _exit(kSoldOut);
        Mark(marks, "buy");
        shop->UnlockRandomSkin();
        game.RunUntil([&] { return !shop->PurchaseBeingShown(); }, 600);
        if (Manager().KeysCount == 0) {
            Mark(marks, "grant");
            Manager().CurrentKeysCollected = kMaxKeys;
            Manager().SaveCollectedKeys();
        }
        machine->ShowPrizeMachine();
        for (auto& chest : chests->_prizeComponents) {
            if (Manager().KeysCount == 0) break;
            Mark(marks, "buy");
            chest->ClickToPrize_GUIAction();
            game.RunFrames(3);
        }
        game.RunFrames(60);
    }
}

Child SpawnPurchases(const fs::path& dataDir, std::uint64_t seed) {
    Pipe marks;
    Child child{fork(), marks.read, -1};
    if (child.pid == 0) {
        close(marks.read);
        RunPurchases(dataDir, seed, marks.write);
    }
    close(marks.write);
    return child;
}

struct Ending {
    bool killed = false;
    int exitCode = -1;
    // The last level line the child printed, or empty.
    std::string lastLevelLine;
};

// Reads the child's lines until the aim, kills it there, reads what is left and reaps it.
Ending KillAt(Child& child, const Aim& aim) {
    Ending ending;
    std::string buffers[2];
    int seen = 0;
    bool killSent = false;
    auto take = [&](int index, std::string_view chunk) {
        buffers[index] += chunk;
        std::size_t end;
        while ((end = buffers[index].find('\n')) != std::string::npos) {
            const std::string line = buffers[index].substr(0, end);
            buffers[index].erase(0, end + 1);
            if (index == 0 && line.rfind("{\"level\"", 0) == 0) ending.lastLevelLine = line;
            if (killSent || (index == 0) != aim.onOutput || line.find(aim.marker) == std::string::npos)
                continue;
            if (++seen < aim.occurrence) continue;
            std::this_thread::sleep_for(aim.delay);
            kill(child.pid, SIGKILL);
            killSent = true;
        }
    };
    pollfd fds[2] = {{child.output, POLLIN, 0}, {child.log, POLLIN, 0}};
    int open = child.log >= 0 ? 2 : 1;
    while (open > 0) {
        if (poll(fds, 2, 20000) <= 0) {
            kill(child.pid, SIGKILL);
            break;
        }
        for (int index = 0; index < 2; ++index) {
            if (fds[index].fd < 0 || !(fds[index].revents & (POLLIN | POLLHUP))) continue;
            char chunk[4096];
            const ssize_t count = read(fds[index].fd, chunk, sizeof chunk);
            if (count > 0) {
                take(index, std::string_view(chunk, static_cast<std::size_t>(count)));
                continue;
            }
            close(fds[index].fd);
            fds[index].fd = -1;
            --open;
        }
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

// What the player has earned, as the store holds it.
struct Progress {
    long long level = 1;
    long long coins = 0;
    long long keys = 0;
    std::set<int> skins;
};

// The store after a kill: sound, openable, in range. Returns its progress.
std::optional<Progress> CheckStore(const fs::path& dataDir) {
    const StoreProbe stored = ProbeStore(dataDir);
    EXPECT_EQ(stored.integrity, "ok");
    {
        LogCapture log;
        EXPECT_NE(platform::SqliteStore::Open(dataDir, platform::StoreAccess::Read), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << "the store opens without complaint";
    }
    if (stored.integrity != "ok") return std::nullopt;
    Progress progress;
    progress.level = stored.Int(GameManager::CURRENT_LEVEL, 1);
    progress.coins = stored.Int(GameManager::COINS);
    progress.keys = stored.Int(GameManager::KEYS);
    EXPECT_GE(progress.level, 1);
    EXPECT_GE(progress.coins, 0);
    EXPECT_TRUE(progress.keys >= 0 && progress.keys <= kMaxKeys) << progress.keys;
    const long long accumulation = stored.Int(GameManager::ACCUMULATION_PROGRESS);
    EXPECT_TRUE(accumulation >= 0 && accumulation <= 100) << accumulation;
    if (stored.Has(GameManager::UNLOCKED_SKINS)) {
        SkinsListText skins = ParseSkinsList(stored.Text(GameManager::UNLOCKED_SKINS));
        EXPECT_TRUE(skins.badPieces.empty()) << stored.Text(GameManager::UNLOCKED_SKINS);
        progress.skins.insert(skins.skins.begin(), skins.skins.end());
    } else {
        progress.skins = {10};
    }
    if (stored.Has(GameManager::CURRENT_SKIN)) {
        EXPECT_EQ(progress.skins.count(static_cast<int>(stored.Int(GameManager::CURRENT_SKIN))), 1u)
            << "the worn skin is owned";
    }
    return progress;
}

// What one look at the player's progress shows as earned: the store after a kill, or a level line.
struct Earned {
    long long level;
    long long coins;
    long long keys;
    std::size_t skins;
};

Earned EarnedIn(const Progress& progress) {
    return {progress.level, progress.coins, progress.keys, progress.skins.size()};
}

// A level line is written before the level's rewards are banked: what it shows is a floor.
Earned EarnedIn(const nlohmann::json& line) {
    return {line["level"].get<int>() + (line["result"] == "win" ? 1 : 0), line["coinsBanked"].get<int>(),
            line["keys"].get<int>(), line["skinsOwned"].get<std::size_t>()};
}

// Nothing earned since `then` went back: the level and the skins only grow, coins fall only when
// a skin was bought, keys only when a chest paid out (coins or a skin).
void CheckNotBehind(const Earned& then, const Earned& now, const std::string& since) {
    EXPECT_GE(now.level, then.level) << since;
    EXPECT_GE(now.skins, then.skins) << since;
    const bool bought = now.skins > then.skins;
    if (now.coins < then.coins) {
        EXPECT_TRUE(bought) << "coins fell from " << then.coins << " to " << now.coins
                            << " with nothing bought since " << since;
    }
    if (now.keys < then.keys) {
        EXPECT_TRUE(bought || now.coins > then.coins)
            << "keys fell from " << then.keys << " to " << now.keys << " with no prize since " << since;
    }
}

// Nothing earned went back since the last kill, nor below what the last level line showed.
void CheckNothingWentBack(const Progress& before, const Progress& now, const std::string& levelLine) {
    for (int skin : before.skins) EXPECT_EQ(now.skins.count(skin), 1u) << "skin " << skin << " was lost";
    CheckNotBehind(EarnedIn(before), EarnedIn(now), "the last kill");
    if (!levelLine.empty())
        CheckNotBehind(EarnedIn(nlohmann::json::parse(levelLine)), EarnedIn(now), levelLine);
}

// The rewards cohort (coins and keys), with today's daily reward claimed so that the autoplay
// goes straight to the levels.
void PrepareFolder(const fs::path& dataDir) {
    LogCapture quiet;
    auto store = platform::SqliteStore::Open(dataDir);
    store->SetString("cohort", "rewards");
    store->SetString(GameManager::LAST_DAILY_REWARD, FormatDateTime(LocalNow()));
    store->SetInt("gdpr_status", 1);
}

class CrashRoundsTest : public ::testing::TestWithParam<Moment> {};

TEST_P(CrashRoundsTest, EveryKillLeavesTheStoreSoundAndTheProgressKept) {
    const Moment moment = GetParam();
    std::mt19937 random(20261225u + static_cast<unsigned>(moment));
    TempDir temp;
    int folders = 0;
    fs::path dataDir;
    Progress before;
    auto newFolder = [&] {
        dataDir = temp.Path() / ("data" + std::to_string(++folders));
        PrepareFolder(dataDir);
        before = Progress{};
        before.skins = {10};
    };
    newFolder();
    int kills = 0;
    const int wanted = KillsFor(moment);
    for (int round = 0; kills < wanted && round < wanted * 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t seed = random() % 1000 + 1;
        // The session's first level (its launch included); now and then a second level's start.
        int occurrence = 1;
        if (moment == Moment::Purchase) occurrence = static_cast<int>(random() % 8) + 1;
        if (moment == Moment::LevelStart && random() % 8 == 0) occurrence = 2;
        Aim aim{};
        switch (moment) {
            case Moment::LevelStart:
                aim = {"GA.ProgressionStartEvent", false, occurrence,
                       std::chrono::microseconds(random() % 3000)};
                break;
            case Moment::LevelEnd:
                aim = {"GA.ProgressionFinishWithReasonEvent", false, occurrence,
                       std::chrono::microseconds(random() % 2000)};
                break;
            case Moment::RewardGrant:
                aim = {"{\"level\"", true, occurrence, std::chrono::microseconds(random() % 10000)};
                break;
            case Moment::Purchase:
                aim = {random() % 3 == 0 ? "grant" : "buy", true, occurrence,
                       std::chrono::microseconds(random() % 2000)};
                break;
        }
        Child child =
            moment == Moment::Purchase ? SpawnPurchases(dataDir, seed) : SpawnAutoplay(dataDir, seed);
        const Ending ending = KillAt(child, aim);
        if (!ending.killed) {
            ASSERT_EQ(ending.exitCode, kSoldOut) << "the game ended on its own before the aimed moment";
            newFolder();
            continue;
        }
        ++kills;
        std::optional<Progress> now = CheckStore(dataDir);
        ASSERT_TRUE(now) << "the store is damaged after kill " << kills;
        CheckNothingWentBack(before, *now, ending.lastLevelLine);
        if (::testing::Test::HasFailure()) break;
        before = *now;
    }
    EXPECT_EQ(kills, wanted);
    std::printf(
        "%d kills survived (%d data folders); progress at the end: level %lld, %lld coins, %lld keys, %zu "
        "skins\n",
        kills, folders, before.level, before.coins, before.keys, before.skins.size());
}

std::string MomentName(const ::testing::TestParamInfo<Moment>& info) {
    static const char* const kNames[] = {"LevelStart", "LevelEnd", "RewardGrant", "Purchase"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moments, CrashRoundsTest,
                         ::testing::Values(Moment::LevelStart, Moment::LevelEnd, Moment::RewardGrant,
                                           Moment::Purchase),
                         MomentName);

}  // namespace

// A child process streams writes into the store and reports each one that returned; the test
// kills it with SIGKILL mid-stream. Reopened, the store must hold exactly the state after the
// last reported write, or after the one in flight: a committed value is never lost, a torn one
// never shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/log/debug.h"
#include "platform/store/raw_database.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

// The n-th write of the stream: integers and texts over a few keys, so keys are overwritten,
// change kind and get deleted.
void ApplyWrite(KeyValueStore& store, std::uint32_t n) {
    switch (n % 4) {
        case 0:
            store.SetInt("int" + std::to_string(n % 5), static_cast<int>(n));
            break;
        case 1:
            store.SetString("text" + std::to_string(n % 7), "value " + std::to_string(n));
            break;
        case 2:
            store.SetInt("text" + std::to_string(n % 7), -static_cast<int>(n));
            break;
        default:
            store.DeleteKey("int" + std::to_string(n % 10 / 2));
            break;
    }
}

std::vector<std::pair<std::string, PrefValue>> StateAfter(std::uint32_t writes) {
    MemoryStore expected;
    for (std::uint32_t n = 0; n < writes; ++n) ApplyWrite(expected, n);
    return expected.All();
}

bool ReadReport(int fd, std::uint32_t& report) {
    char* bytes = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        ssize_t count = read(fd, bytes + got, sizeof report - got);
        if (count <= 0) return false;
        got += static_cast<std::size_t>(count);
    }
    return true;
}

[[noreturn]] void RunWriter(const std::filesystem::path& dataDir, int reportFd) {
    auto store = SqliteStore::Open(dataDir);
    if (!store) _exit(3);
    for (std::uint32_t n = 0;; ++n) {
        ApplyWrite(*store, n);
        std::uint32_t done = n + 1;
        if (write(reportFd, &done, sizeof done) != sizeof done) _exit(4);
    }
}

TEST(StoreCrashTest, AKilledWriterLosesNoReportedValue) {
    for (std::uint32_t killAfter : {1u, 40u, 300u}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " reported writes");
        TempDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(dir.Path(), fds[1]);
        }
        close(fds[1]);
        std::uint32_t reported = 0;
        std::uint32_t report = 0;
        while (reported < killAfter && ReadReport(fds[0], report)) reported = report;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (ReadReport(fds[0], report)) reported = report;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
        ASSERT_GE(reported, killAfter);

        EXPECT_EQ(RawDatabase(dir.Path() / "prefs.db").IntegrityCheck(), "ok");
        LogCapture log;
        auto store = SqliteStore::Open(dir.Path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
        auto actual = store->All();
        EXPECT_TRUE(actual == StateAfter(reported) || actual == StateAfter(reported + 1))
            << "the store matches neither the last reported write nor the one in flight";
    }
}

}  // namespace
}  // namespace platform

// The durable store's files: their shape, damaged or foreign files, checkpoints and failing writes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/log/debug.h"
#include "platform/store/file_size_limit.h"
#include "platform/store/raw_database.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string, not an error. The aside test
// relies on this when a case has no journal.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is truncated first. The temporary stream closes at the end of the statement, so
// the bytes are in the file before the caller goes on to open it as a database.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The expression must match the whole name, so journal files moved along are not counted: a name
// ending in "-wal" fails because only digits may follow the last dash.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)")))
            found.push_back(entry.path());
    }
    // A directory iterator gives entries in no particular order; sorting makes the result
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SqliteStoreTest, KeepsOneRowPerKeyInTheDocumentedTableReadableWithoutTheGame) {
    // The inner scope closes the store before the raw connection looks at the file. The data
    // folder is three levels deep and none of them exists yet, so opening must create the whole
    // path.
    TempDir dir;
    const fs::path dataDir = dir.Path() / "not" / "yet" / "there";
    LogCapture log;
    {
        auto store = SqliteStore::Open(dataDir);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->DatabasePath(), dataDir / "prefs.db");
        store->SetInt("coins", 120);
        store->SetString("skins", "0,3");
        // Both keys change kind here, in opposite directions. The row must be left with only the
        // new kind, which is why the old column is expected to read NULL below.
        store->SetString("coins", "now text");
        store->SetInt("skins", 7);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    RawDatabase raw(dataDir / "prefs.db");
    // Each row reads name, type, not-null flag and primary key flag, so "key|TEXT|1|1" is a
    // required text column that is the primary key.
    EXPECT_EQ(raw.Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
              (std::vector<std::string>{"key|TEXT|1|1", "int_value|INTEGER|0|0", "text_value|TEXT|0|0"}));
    EXPECT_EQ(raw.Rows("SELECT key, int_value, text_value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins|NULL|now text", "skins|7|NULL"}));
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The key 'both' is not in the table, so a duplicate key can't be the cause of the refusal;
    // the table itself has to reject a row with both values filled.
    EXPECT_FALSE(raw.Exec("INSERT INTO prefs VALUES ('both', 1, 'x')")) << "a row holds exactly one kind";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
}

TEST(SqliteStoreTest, ServesValuesEditedByAnotherToolWhenReopened) {
    TempDir dir;
    // The returned store is destroyed at once. The call is there to create the file and its table
    // for the raw inserts that follow.
    SqliteStore::Open(dir.Path());
    {
        RawDatabase raw(dir.Path() / "prefs.db");
        ASSERT_TRUE(
            raw.Exec("INSERT INTO prefs VALUES ('big', 9999999999, NULL), ('small', -9999999999, NULL),"
                     " ('number', 12, NULL), ('word', NULL, 'hi')"))
            << raw.Error();
    }
    // Capturing starts before the open, so the warnings are counted whether they come while
    // loading or while reading a value.
    LogCapture log;
    auto store = SqliteStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("number"), 12);
    EXPECT_EQ(store->GetString("word"), "hi");
    // 9999999999 is above the largest 32-bit int, 2147483647, so it is served as that limit; the
    // negative twin goes to the lower limit. Each gives one warning, hence the count of 2.
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
    EXPECT_EQ(log.Count(LogLevel::Warning, "out of integer range"), 2u);
}

// One way a database file can look when the store opens it. With movedAside false, an empty
// keptCoins means the key must be absent, which the test sees as the fallback -1.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& database)> forge;
    bool movedAside;
    std::vector<std::string> companions;  // journal files that must move with it
    std::optional<int> keptCoins;         // a value that must survive when the file is kept
};

// A failed assertion here ends only this helper, not the test that called it. The connection
// closes on return, so the store later opens a file nobody else holds.
void ForgeWithSql(const fs::path& database, const std::string& sql) {
    RawDatabase raw(database);
    ASSERT_TRUE(raw.Exec(sql)) << raw.Error();
}

// Fills our own table, then overwrites the start of a b-tree page with junk.
void ForgeDamagedPage(const fs::path& database) {
    {
        // The store must be closed before the file is damaged. 300 values of 100 bytes make at
        // least 30000 bytes, so with 4096-byte pages the file reaches well past the spot
        // overwritten below.
        auto store = SqliteStore::Open(database.parent_path());
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Opening for both reading and writing keeps the existing content; a plain output stream would
    // truncate the file.
    std::fstream file(database, std::ios::binary | std::ios::in | std::ios::out);
    // With 4096-byte pages, offset 8192 is the start of the third page. The 64 bytes written there
    // cover its header, while the file header on the first page stays valid, so the damage shows
    // only when the page is read.
    file.seekp(4096 * 2);
    file << std::string(64, '\xee');
}

TEST(SqliteStoreTest, MovesAsideUnusableFilesAndStartsAfresh) {
    const std::string garbage = "this is not a database\n";
    const std::vector<BadFileCase> cases = {
        {"garbage bytes", [&](const fs::path& db) { WriteBytes(db, garbage); }, true, {}, std::nullopt},
        {"garbage with journal files",
         [&](const fs::path& db) {
             WriteBytes(db, garbage);
             WriteBytes(db.string() + "-wal", "old journal");
             WriteBytes(db.string() + "-shm", "old index");
         },
         true,
         {"-wal", "-shm"},
         std::nullopt},
        {"zero-length file", [](const fs::path& db) { WriteBytes(db, ""); }, false, {}, std::nullopt},
        {"foreign prefs table",
         [](const fs::path& db) {
             ForgeWithSql(db, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT)");
         },
         true,
         {},
         std::nullopt},
        {"prefs table missing a column",
         [](const fs::path& db) {
             ForgeWithSql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER)");
         },
         true,
         {},
         std::nullopt},
        {"foreign table with its journal",
         [](const fs::path& db) {
             RawDatabase raw(db);
             // SQLite normally copies the journal into the main file and deletes it when the last
             // connection closes. Here the table and its row stay in the -wal file, so moving the
             // main file alone would lose them.
             raw.KeepJournalOnClose();
             ASSERT_TRUE(
                 raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE scores(points INTEGER);"
                          " INSERT INTO scores VALUES (1)"));
         },
         true,
         {"-wal", "-shm"},
         std::nullopt},
        {"other tables only",
         [](const fs::path& db) { ForgeWithSql(db, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         true,
         {},
         std::nullopt},
        {"damaged page", ForgeDamagedPage, true, {}, std::nullopt},
        {"our own store",
         [](const fs::path& db) { SqliteStore::Open(db.parent_path())->SetInt("coins", 5); },
         false,
         {},
         5},
    };
    for (const BadFileCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir dir;
        const fs::path database = dir.Path() / "prefs.db";
        {
            // This capture ends before the one used for the checks starts, so messages logged
            // while forging the file don't count.
            LogCapture quiet;
            testCase.forge(database);
        }
        // The bytes are taken before the open, since the open may move the file and put a new one
        // in its place.
        const std::string original = ReadBytes(database);
        const std::string originalJournal = ReadBytes(database.string() + "-wal");

        LogCapture log;
        auto store = SqliteStore::Open(dir.Path());
        ASSERT_NE(store, nullptr);
        std::vector<fs::path> aside = AsideFiles(dir.Path());
        if (!testCase.movedAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
            // For the zero-length file both sides are -1, as no coins were stored; for the store's
            // own file both are 5.
            EXPECT_EQ(store->GetInt("coins", -1), testCase.keptCoins.value_or(-1));
            continue;
        }
        // This has to be a fatal check, because the lines below index the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the old file is kept byte for byte";
        for (const std::string& companion : testCase.companions) {
            EXPECT_TRUE(fs::exists(aside[0].string() + companion)) << companion;
        }
        if (!originalJournal.empty()) {
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalJournal);
        }
        // The aside path begins with the database path, so an error that names the aside file
        // matches both searches. A count of 1 in each means that one single error names both
        // places.
        EXPECT_EQ(log.Count(LogLevel::Error, database.string()), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, aside[0].string()), 1u);

        EXPECT_TRUE(store->All().empty());
        store->SetInt("coins", 1);
        // A writer holds the folder until it is destroyed, so the store has to go before the next
        // open. The temporary store in the next line is likewise gone before the integrity check.
        store.reset();
        EXPECT_EQ(SqliteStore::Open(dir.Path())->GetInt("coins"), 1);
        EXPECT_EQ(RawDatabase(database).IntegrityCheck(), "ok");
    }
}

// The opens follow each other so quickly that their aside names may get the same digits. The
// pattern in AsideFiles allows one more number at the end, which keeps such names apart.
TEST(SqliteStoreTest, NeverOverwritesAnEarlierAsideFile) {
    TempDir dir;
    LogCapture log;
    for (const char* bytes : {"first junk", "second junk", "third junk"}) {
        WriteBytes(dir.Path() / "prefs.db", bytes);
        ASSERT_NE(SqliteStore::Open(dir.Path()), nullptr);
    }
    std::vector<std::string> kept;
    for (const fs::path& file : AsideFiles(dir.Path())) kept.push_back(ReadBytes(file));
    // Comparing sorted contents keeps the check independent of the order of the aside names.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first junk", "second junk", "third junk"}));
}

TEST(SqliteStoreTest, RefusesPlacesWhereNoDatabaseCanLive) {
    TempDir dir;
    // The first place fails because a folder can't be created below a regular file, the second
    // because a folder already stands where the database file should be.
    WriteBytes(dir.Path() / "file", "x");
    fs::create_directories(dir.Path() / "folder" / "prefs.db");
    for (const fs::path& dataDir : {dir.Path() / "file" / "sub", dir.Path() / "folder"}) {
        SCOPED_TRACE(dataDir.string());
        LogCapture log;
        EXPECT_EQ(SqliteStore::Open(dataDir), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, dataDir.string()), 1u);
        EXPECT_TRUE(AsideFiles(dir.Path()).empty()) << "a folder in the way is not a damaged file";
    }
}

TEST(SqliteStoreTest, CheckpointPutsEveryValueIntoTheMainFile) {
    TempDir dir;
    auto store = SqliteStore::Open(dir.Path());
    for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
    fs::create_directory(dir.Path() / "before");
    // Only the main file is copied, without its -wal, so the copy holds just what has been moved
    // out of the journal so far.
    fs::copy_file(dir.Path() / "prefs.db", dir.Path() / "before" / "prefs.db");
    store->Checkpoint();
    fs::create_directory(dir.Path() / "after");
    fs::copy_file(dir.Path() / "prefs.db", dir.Path() / "after" / "prefs.db");

    LogCapture log;
    // Both copies sit in folders of their own, so they can be opened as writers while the first
    // store still holds its folder.
    EXPECT_LT(SqliteStore::Open(dir.Path() / "before")->All().size(), 50u)
        << "values were still in the journal";
    auto alone = SqliteStore::Open(dir.Path() / "after");
    EXPECT_EQ(alone->All().size(), 50u);
    EXPECT_EQ(alone->GetInt("key49"), 49);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
}

// The journal write fails at a different byte each time: inside its header, inside the first
// page, right before the last page ends. One error tells of the run of failures; the values wait
// in memory and reach the file with the next change once there is room.
TEST(SqliteStoreTest, FailedWritesAreLoggedOnceKeptInMemoryAndSavedWithTheNextChange) {
    // SQLite's journal has a 32-byte header, then a 24-byte header before each page. Limits 1 and
    // 31 cut the file header and 1000 cuts the first page. With 4096-byte pages the first one ends
    // at 32 + 24 + 4096 = 4152, so 4150 stops two bytes short.
    for (rlim_t limit : {rlim_t{1}, rlim_t{31}, rlim_t{1000}, rlim_t{4150}}) {
        SCOPED_TRACE("journal capped at " + std::to_string(limit) + " bytes");
        TempDir dir;
        auto store = SqliteStore::Open(dir.Path());
        store->SetInt("coins", 10);
        store->SetString("skins", "0");
        store->SetInt("gone", 1);
        // This puts the old values into the main file. After a full checkpoint SQLite writes its
        // journal from the beginning again, so the byte limits above count from there.
        store->Checkpoint();

        LogCapture log;
        {
            // The cap holds for the whole process, so the scope covers just the failing writes and
            // one look at the file through a second connection. Leaving it makes room again.
            FileSizeLimit full(limit);
            store->SetInt("coins", 99);
            store->SetString("skins", "0,1");
            store->DeleteKey("gone");
            EXPECT_EQ(
                RawDatabase(dir.Path() / "prefs.db").Rows("SELECT key, int_value FROM prefs ORDER BY key"),
                (std::vector<std::string>{"coins|10", "gone|1", "skins|NULL"}))
                << "the file keeps the old values while the writes fail";
        }
        // Each of the three calls counts as one failure. The deletion of 'gone' waits like a
        // changed value, so three changes are unsaved too.
        EXPECT_EQ(store->FailedWrites(), 3u);
        EXPECT_EQ(store->UnsavedChanges(), 3u);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 1u) << "one error for the run of failures";
        // The one error names the key of the first failed write; the two failures after it add
        // none.
        EXPECT_EQ(log.Count(LogLevel::Error, "'coins'"), 1u);
        EXPECT_EQ(store->GetInt("coins"), 99) << "the session goes on with the new value";
        EXPECT_EQ(store->GetString("skins"), "0,1");
        EXPECT_FALSE(store->HasKey("gone"));

        // This single write also carries the three waiting changes to the file, so the unsaved
        // count drops from 3 to 0 while the failure count stays where it was.
        store->SetInt("later", 3);
        EXPECT_EQ(store->FailedWrites(), 3u) << "writes succeed again once there is room";
        EXPECT_EQ(store->UnsavedChanges(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Info, "saved in"), 1u);
        store.reset();

        EXPECT_EQ(RawDatabase(dir.Path() / "prefs.db").IntegrityCheck(), "ok");
        store = SqliteStore::Open(dir.Path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(AsideFiles(dir.Path()).empty());
        EXPECT_EQ(store->GetInt("coins"), 99) << "the waiting values were saved with the next change";
        EXPECT_EQ(store->GetString("skins"), "0,1");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("later"), 3);
    }
}

// With no later change, a checkpoint or the close writes what waits; a close that still cannot
// says what is lost.
TEST(SqliteStoreTest, WaitingValuesAreSavedAtACheckpointOrTheCloseAndLossIsLogged) {
    struct Case {
        const char* name;
        bool checkpoint;
        bool roomAtClose;
        int storedCoins;
    };
    // The stored value tells which write survived: 99 was set while the disk was full, 10 was
    // already in the main file before that.
    for (const Case& c : {Case{"checkpoint", true, true, 99}, Case{"close", false, true, 99},
                          Case{"close on a full disk", false, false, 10}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto store = SqliteStore::Open(dir.Path());
        store->SetInt("coins", 10);
        store->Checkpoint();
        LogCapture log;
        {
            FileSizeLimit full(1);
            store->SetInt("coins", 99);
        }
        if (c.checkpoint) {
            store->Checkpoint();
            EXPECT_EQ(store->UnsavedChanges(), 0u);
        }
        {
            // The store is destroyed while this limit is in force, so its last attempt to write
            // meets either a full disk or no cap at all.
            FileSizeLimit full(c.roomAtClose ? RLIM_INFINITY : 1);
            store.reset();
        }
        EXPECT_EQ(log.Count(LogLevel::Error, "are lost"), c.roomAtClose ? 0u : 1u);
        EXPECT_EQ(SqliteStore::Open(dir.Path())->GetInt("coins"), c.storedCoins);
    }
}

// A group's writes reach the file together when the outermost group ends; until then the file
// (what a crash would leave) holds none of them, while reads already see them.
TEST(SqliteStoreTest, AGroupOfWritesReachesTheFileInOneCommitAtItsEnd) {
    TempDir dir;
    auto store = SqliteStore::Open(dir.Path());
    store->SetInt("coins", 500);
    store->SetString("skins", "10");
    // Each call opens a new connection, which sees committed data only. That makes it a view of
    // the file apart from the values the store holds in memory.
    auto file = [&] {
        return RawDatabase(dir.Path() / "prefs.db")
            .Rows("SELECT key, int_value, text_value FROM prefs ORDER BY key");
    };
    const auto before = file();
    store->BeginGroup();
    store->SetInt("coins", 100);
    store->BeginGroup();
    store->SetString("skins", "10,12");
    // Deleting and setting a key again inside one group must keep the order of the calls: the
    // final row has 100, not a missing key.
    store->DeleteKey("coins");
    store->SetInt("coins", 100);
    // This closes the inner group only, so the outer one still holds back all four changes.
    store->EndGroup();
    EXPECT_EQ(store->GetString("skins"), "10,12");
    EXPECT_EQ(file(), before) << "nothing reaches the file before the outermost group ends";
    store->Checkpoint();
    EXPECT_EQ(file(), before) << "a checkpoint inside a group writes none of it";
    store->EndGroup();
    EXPECT_EQ(file(), (std::vector<std::string>{"coins|100|NULL", "skins|NULL|10,12"}));
    EXPECT_EQ(store->UnsavedChanges(), 0u);
    // No group is open at this point. The extra end must not upset the nesting, which the next
    // write proves by showing up at once as the third row.
    store->EndGroup();
    store->SetInt("keys", 1);
    EXPECT_EQ(file().size(), 3u) << "an unmatched end leaves later writes immediate";
}

// Names and bytes of every file in a folder tree, to show that an open touched nothing.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); it != fs::recursive_directory_iterator();
         ++it) {
        // Folders are recorded as "/", so a newly made empty folder shows up as well, and differs
        // from an empty file, whose entry is an empty string.
        files[it->path().lexically_relative(dir).string()] =
            it->is_regular_file() ? ReadBytes(it->path()) : "/";
    }
    return files;
}

TEST(SqliteStoreTest, OneWriterHoldsTheDataFolderWhileReadersStillRead) {
    TempDir dir;
    auto game = SqliteStore::Open(dir.Path());
    ASSERT_NE(game, nullptr);
    game->SetInt("coins", 4158);
    {
        LogCapture log;
        EXPECT_EQ(SqliteStore::Open(dir.Path()), nullptr) << "a second writer in the same process";
        EXPECT_EQ(log.Count(LogLevel::Error, "another copy of the game or a prefs tool is using it"), 1u);
    }
    // The reader opens while the writer still holds the folder, and no checkpoint has run, so it
    // has to read the journal as well as the main file.
    auto reader = SqliteStore::Open(dir.Path(), StoreAccess::Read);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetInt("coins"), 4158) << "a committed value still in the journal";
    // The reader stays open here on purpose: only a writer's hold on the folder keeps the next
    // writer out.
    game.reset();
    auto next = SqliteStore::Open(dir.Path());
    ASSERT_NE(next, nullptr) << "the lock goes with the store that held it";
    EXPECT_EQ(next->GetInt("coins"), 4158);
}

TEST(SqliteStoreTest, ReadingCreatesRepairsAndMovesNothing) {
    struct ReadCase {
        const char* name;
        std::function<void(const fs::path& dataDir)> prepare;
        std::string error;  // empty: the read succeeds
    };
    const std::vector<ReadCase> cases = {
        {"no data folder", [](const fs::path&) {}, "there is no data folder"},
        {"a file in place of the folder", [](const fs::path& d) { WriteBytes(d, "x"); }, "is not a folder"},
        {"an empty folder", [](const fs::path& d) { fs::create_directories(d); },
         "there is no saved data in"},
        {"a foreign file",
         [](const fs::path& d) {
             fs::create_directories(d);
             WriteBytes(d / "prefs.db", "not a database");
         },
         "left as it is"},
        {"a foreign database",
         [](const fs::path& d) {
             fs::create_directories(d);
             ForgeWithSql(d / "prefs.db", "CREATE TABLE scores(points INTEGER)");
         },
         "left as it is"},
        {"our own store, closed", [](const fs::path& d) { SqliteStore::Open(d)->SetInt("coins", 5); }, ""},
        {"an empty database",
         [](const fs::path& d) {
             fs::create_directories(d);
             WriteBytes(d / "prefs.db", "");
         },
         ""},
    };
    for (const ReadCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir dir;
        // The data folder is a child of the temporary one, so it can be missing altogether, and a
        // snapshot of the parent shows if the open created it.
        const fs::path dataDir = dir.Path() / "data";
        {
            LogCapture quiet;
            testCase.prepare(dataDir);
        }
        const auto before = Snapshot(dir.Path());
        LogCapture log;
        auto store = SqliteStore::Open(dataDir, StoreAccess::Read);
        if (testCase.error.empty()) {
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
            // The write is refused and counted as a failure, and the snapshot below must still
            // match.
            store->SetInt("coins", 6);
            EXPECT_EQ(store->FailedWrites(), 1u) << "a read-only store writes nothing";
        } else {
            EXPECT_EQ(store, nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error, testCase.error), 1u);
        }
        // The reader closes before the comparison, so anything its close writes or leaves behind
        // would show too.
        store.reset();
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// Root may write anywhere, so the writer runs as an unprivileged user there.
TEST(SqliteStoreTest, AWriterRefusesAFolderItCannotWrite) {
    TempDir dir;
    const fs::path dataDir = dir.Path() / "data";
    SqliteStore::Open(dataDir)->SetInt("coins", 5);
    // A folder made by mkdtemp is open to its owner only. The added execute rights let another
    // user pass through it to the data folder.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Everyone may list and read the data folder but nobody may write to it. For an ordinary user,
    // who owns the folder, this alone is enough to block the writer.
    fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Giving up root can't be undone, so it happens in a child; the parent keeps the rights it
    // needs to clean up.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process may no longer change it.
        // Exit code 3 tells a failed switch apart from a failed check, which gives 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        LogCapture log;
        const bool refused =
            SqliteStore::Open(dataDir) == nullptr &&
            log.Count(LogLevel::Error, "cannot hold the saved data: it cannot be written") == 1;
        const bool readable = SqliteStore::Open(dataDir, StoreAccess::Read)->GetInt("coins") == 5;
        // Leaving with _exit skips destructors, so the child doesn't remove the temporary folder
        // the parent still uses.
        _exit(refused && readable ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write access comes back only after the child has ended, or it could find a writable folder.
    // Without this step an ordinary user couldn't delete the files when the temporary folder is
    // removed.
    fs::permissions(dataDir, fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace platform

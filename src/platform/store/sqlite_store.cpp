#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/debug.h"
#include "platform/store/data_folder_lock.h"

namespace platform {
namespace {

// Exactly one value column is filled. With int_value 5 and text_value NULL the test is 0 <> 1,
// which holds; two values (0 <> 0) or two NULLs (1 <> 1) are refused.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL)))";
// Both value columns are overwritten on a conflict. A key that held 5 and now gets a text has its
// int_value set to NULL in the same statement; updating text_value alone would break the CHECK.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, int_value, text_value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Automatic checkpoints stay on (every 1000 pages): measured here, turning them off raised the
// median commit by about 40 %, because a growing WAL makes every sync update the file size,
// while their own stalls stay out of the p99. A WAL left larger than this by a reader blocking
// checkpoints is cut back when it restarts.
constexpr int kJournalSizeLimitBytes = 8 << 20;

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
const char* Chars(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Expects a primary result code. Of SQLite's own errors only these two let a writer move the file
// aside; a busy or full database says nothing about its content and stays in place.
bool IsBadFile(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

struct Failure {
    std::string reason;
    bool fileIsBad = false;  // moving the file aside and starting over would help
    bool passing = false;    // an I/O error or a busy lock: trying again may succeed
};

bool MayPass(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Failure FailureOf(sqlite3* db, int code) {
    return {sqlite3_errmsg(db), IsBadFile(code & 0xff), MayPass(code)};
}

// Sole owner of one prepared statement, empty when it holds null. Assigning swaps, so the
// statement held before is finalized when the temporary on the right is destroyed; assigning
// Statement() thus releases it at once.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* statement) : _statement(statement) {}
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(Statement&& other) noexcept : _statement(std::exchange(other._statement, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(_statement, other._statement);
        return *this;
    }
    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement = nullptr;
};

int Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement = Statement(raw);
    return code;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size, since the fetch may convert the value and the size must
    // be that of the UTF-8 result. Building from the size keeps embedded zero bytes; NULL gives an
    // empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

// Runs a statement to its end; the first column of every row goes to rows.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    Statement statement;
    int code = Prepare(db, sql, statement);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW)
        rows.push_back(ColumnText(statement.get(), 0));
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Checked before SQLite sees the file: on opening a non-database SQLite may delete its -wal/-shm.
std::optional<Failure> CheckHeader(const std::filesystem::path& path) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string header(kMagic.size(), '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(in.gcount()));
    // An empty file passes because SQLite treats it as a new database. A file of 5 bytes leaves a
    // 5-character header, which cannot equal the 16 expected, and is reported as bad.
    if (header.empty() || header == kMagic) return std::nullopt;
    return Failure{"not an SQLite database", true};
}

std::optional<Failure> CheckIntegrity(sqlite3* db) {
    std::vector<std::string> rows;
    int code = Query(db, "PRAGMA integrity_check", rows);
    if (code != SQLITE_OK) return FailureOf(db, code);
    if (rows.size() != 1 || rows[0] != "ok") {
        return Failure{"integrity check: " + (rows.empty() ? std::string("no answer") : rows[0]), true};
    }
    return std::nullopt;
}

bool SameWord(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(left[i])) !=
            std::tolower(static_cast<unsigned char>(right[i])))
            return false;
    }
    return true;
}

// A database with no tables is new; one with tables must hold our prefs table in our shape.
std::optional<Failure> CheckShape(sqlite3* db, bool& isNew) {
    std::vector<std::string> tables;
    int code =
        Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables);
    if (code != SQLITE_OK) return FailureOf(db, code);
    isNew = tables.empty();
    if (isNew) return std::nullopt;
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        return Failure{"it has tables but no prefs table (first: " + tables[0] + ")", true};
    }

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    // Listed in table order, which must agree too. Columns 1, 2, 3 and 5 of table_info are name,
    // type, notnull and pk; names and types are compared without regard to case. Constraints such
    // as the CHECK are not compared.
    constexpr std::array<Column, 3> expected{
        {{"key", "TEXT", 1, 1}, {"int_value", "INTEGER", 0, 0}, {"text_value", "TEXT", 0, 0}}};
    Statement info;
    if ((code = Prepare(db, "PRAGMA table_info(prefs)", info)) != SQLITE_OK) return FailureOf(db, code);
    std::size_t index = 0;
    bool matches = true;
    while ((code = sqlite3_step(info.get())) == SQLITE_ROW) {
        if (index >= expected.size()) {
            matches = false;
            break;
        }
        const Column& column = expected[index++];
        matches = matches && SameWord(ColumnText(info.get(), 1), column.name) &&
                  SameWord(ColumnText(info.get(), 2), column.type) &&
                  sqlite3_column_int(info.get(), 3) == column.notNull &&
                  sqlite3_column_int(info.get(), 5) == column.primaryKey;
    }
    // A fourth column leaves the loop while the code is still SQLITE_ROW, which is no SQLite
    // error; matches is already false then. A missing column shows as an index of 2 instead of 3.
    if (code != SQLITE_ROW && code != SQLITE_DONE) return FailureOf(db, code);
    if (!matches || index != expected.size()) return Failure{"its prefs table has another shape", true};
    return std::nullopt;
}

std::optional<Failure> LoadEntries(sqlite3* db, MemoryStore& cache) {
    Statement select;
    int code = Prepare(db, "SELECT key, int_value, text_value FROM prefs", select);
    if (code != SQLITE_OK) return FailureOf(db, code);
    sqlite3_stmt* row = select.get();
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        std::string key = ColumnText(row, 0);
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 1);
            // The column holds 64-bit integers but the cache takes int, so 3000000000 is read as
            // 2147483647. Only the cached value is clamped; the row keeps its number until the key
            // is written or deleted.
            if (value < INT_MIN || value > INT_MAX) {
                Debug::LogWarning("store: value of '" + key + "' is out of integer range; clamped");
                value = value < INT_MIN ? INT_MIN : INT_MAX;
            }
            cache.SetInt(key, static_cast<int>(value));
        } else if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
            cache.SetString(key, ColumnText(row, 2));
        } else {
            // Possible because the shape check does not cover the CHECK constraint, and SQLite can
            // store other types, such as a real number, in an INTEGER column.
            Debug::LogWarning("store: key '" + key + "' holds neither an integer nor a text; skipped");
        }
    }
    if (code != SQLITE_DONE) return FailureOf(db, code);
    return std::nullopt;
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "<name>.<what>-<local time>[-n]", a name that no file (nor its journal) has yet.
std::string UnusedDatedName(const std::filesystem::path& path, std::string_view what) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string base = path.string() + "." + std::string(what) + "-" + LocalTimestamp();
    std::string target = base;
    // The timestamp counts whole seconds, so a second file made within the same one gets "-2" and
    // the next "-3". A leftover "-wal" also blocks a name, because SQLite would take it for the
    // journal of the file put there.
    for (int suffix = 2; fs::exists(target, error) || fs::exists(target + "-wal", error); ++suffix) {
        target = base + "-" + std::to_string(suffix);
    }
    return target;
}

// Renames the database and its -wal/-shm companions to "<name>.corrupt-<time>[-n]". The WAL must
// go with it: a new database would otherwise replay the old one's journal.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string target = UnusedDatedName(path, "corrupt");
    // The main file goes first, so if it cannot be renamed nothing has moved. The companions keep
    // their suffixes, so SQLite still finds the journal under the new name.
    for (const char* companion : {"", "-wal", "-shm"}) {
        fs::path from = path.string() + companion;
        // Tests the link itself, so a symbolic link whose target is gone is still renamed; a
        // companion that does not exist is skipped.
        if (!fs::exists(fs::symlink_status(from, error))) continue;
        fs::rename(from, target + companion, error);
        if (error) {
            reason = "cannot rename '" + from.string() + "': " + error.message();
            return std::nullopt;
        }
    }
    return fs::path(target);
}

}  // namespace

// The open database and its prepared writes.
class SqliteConnection {
public:
    static constexpr const char* kReadOnly = "the store was opened for reading only";
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;

    // sqlite3_close refuses while prepared statements remain, and members are destroyed only after
    // this body, so they are emptied here first. A null db, left by an open that got no handle, is
    // ignored by the close.
    ~SqliteConnection() {
        upsert = Statement();
        remove = Statement();
        removeAll = Statement();
        sqlite3_close(db);
    }

    // Steps a bound statement; returns the error text, empty when it committed.
    std::string Run(sqlite3_stmt* statement) const {
        if (!statement) return kReadOnly;
        int code = sqlite3_step(statement);
        // The message is copied before the reset. Without that reset SQLite would refuse the next
        // bind on this statement.
        std::string error = code == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
        sqlite3_reset(statement);
        return error;
    }

    // The key's value, or its deletion when there is none.
    std::string Write(std::string_view key, const PrefValue* value) const {
        if (!value) {
            sqlite3_bind_text64(remove.get(), 1, Chars(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            return Run(remove.get());
        }
        sqlite3_stmt* statement = upsert.get();
        sqlite3_bind_text64(statement, 1, Chars(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(value)) {
            sqlite3_bind_int(statement, 2, *number);
            sqlite3_bind_null(statement, 3);
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_null(statement, 2);
            sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        return Run(statement);
    }

    // One transaction: a delete-all when asked, then every key's value from the cache. On any
    // failure it is rolled back, so the file keeps what it held.
    std::string WriteAll(bool clearFirst, const std::set<std::string, std::less<>>& keys,
                         const MemoryStore& cache) const {
        std::string error = Exec("BEGIN IMMEDIATE");
        if (error.empty() && clearFirst) error = Run(removeAll.get());
        for (auto key = keys.begin(); error.empty() && key != keys.end(); ++key)
            error = Write(*key, cache.Find(*key));
        if (error.empty()) error = Exec("COMMIT");
        if (!error.empty() && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }

private:
    std::string Exec(const char* sql) const {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK
                   ? std::string()
                   : std::string(sqlite3_errmsg(db));
    }
};

namespace {

struct Attempt {
    std::unique_ptr<SqliteConnection> connection;
    MemoryStore cache;
    Failure failure;
};

std::optional<Failure> SetUpForWriting(sqlite3* db, const std::filesystem::path& path) {
    std::vector<std::string> mode;
    if (int code = Query(db, "PRAGMA journal_mode=WAL", mode); code != SQLITE_OK) return FailureOf(db, code);
    if (mode.empty() || mode[0] != "wal") {
        Debug::LogWarning("store: '" + path.string() + "' cannot use a WAL journal; using " +
                          (mode.empty() ? std::string("the default") : mode[0]));
    }
    // The table must exist before PrepareWrites, since SQLite cannot prepare a statement on a
    // missing table. FULL syncs the journal at each commit, on which the durability of a returned
    // set rests. The limit works out as 8 << 20 = 8388608 bytes.
    const std::string setup =
        "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes) +
        "; " + kCreateTable;
    if (int code = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK) {
        return FailureOf(db, code);
    }
    return std::nullopt;
}

std::optional<Failure> PrepareWrites(SqliteConnection& connection) {
    int code = SQLITE_OK;
    if ((code = Prepare(connection.db, kUpsert, connection.upsert)) != SQLITE_OK ||
        (code = Prepare(connection.db, kDelete, connection.remove)) != SQLITE_OK ||
        (code = Prepare(connection.db, kDeleteAll, connection.removeAll)) != SQLITE_OK) {
        return FailureOf(connection.db, code);
    }
    return std::nullopt;
}

// "file:" URI of a path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        // An unescaped '?', '#' or '%' in a folder name would be read as URI syntax. A space is
        // byte 0x20: 0x20 >> 4 = 2 and 0x20 & 15 = 0, so "/my save" becomes "/my%20save".
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// How a reader opens the file. With no writer and no journal the file cannot change while it is
// read, so it is opened as immutable: SQLite then creates no -wal/-shm companions beside it.
// Otherwise (a game is running, or a killed one left its journal) the companions already exist.
int OpenReadOnly(const std::filesystem::path& path, sqlite3** db) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Both tests are needed. An immutable open takes no locks, so a writer could change pages
    // under it, and it ignores a -wal file, so values committed there but not yet copied into the
    // database would be missing.
    const bool quiet =
        !DataFolderLock::HeldElsewhere(path.parent_path()) && !fs::exists(path.string() + "-wal", error);
    if (!quiet) return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
    return sqlite3_open_v2(FileUri(path).c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// Opens, checks and loads the database; on failure the connection is closed again. Reading opens
// the file read-only and leaves it exactly as it is; a new database then reads as empty.
Attempt TryOpen(const std::filesystem::path& path, StoreAccess access) {
    Attempt attempt;
    const bool writing = access == StoreAccess::Write;
    if (auto failure = CheckHeader(path)) return {nullptr, {}, *failure};
    auto connection = std::make_unique<SqliteConnection>();
    int code = writing ? sqlite3_open_v2(path.c_str(), &connection->db,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                       : OpenReadOnly(path, &connection->db);
    if (code != SQLITE_OK) {
        attempt.failure = {connection->db ? sqlite3_errmsg(connection->db) : sqlite3_errstr(code), false,
                           MayPass(code)};
        return attempt;
    }
    sqlite3* db = connection->db;
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (writing && sqlite3_db_readonly(db, "main") == 1)
        return {nullptr, {}, {"the file cannot be written", false}};
    sqlite3_busy_timeout(db, 1000);
    // Until the file passes its checks, closing must not fold its journal into it or delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool isNew = false;
    if (auto failure = CheckIntegrity(db)) return {nullptr, {}, *failure};
    if (auto failure = CheckShape(db, isNew)) return {nullptr, {}, *failure};
    if (writing) {
        if (auto failure = SetUpForWriting(db, path)) return {nullptr, {}, *failure};
        if (auto failure = PrepareWrites(*connection)) return {nullptr, {}, *failure};
    }
    if (writing || !isNew) {
        if (auto failure = LoadEntries(db, attempt.cache)) return {nullptr, {}, *failure};
    }
    if (writing) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.connection = std::move(connection);
    return attempt;
}

// A failure that may pass (a disk I/O error, a lock the system refused for a moment) is tried
// again a few times before the store gives up on the file.
Attempt TryOpenPatiently(const std::filesystem::path& path, StoreAccess access) {
    constexpr int kAttempts = 3;
    constexpr auto kPause = std::chrono::milliseconds(20);
    Attempt attempt = TryOpen(path, access);
    for (int tries = 1; tries < kAttempts && !attempt.connection && attempt.failure.passing; ++tries) {
        Debug::LogWarning("store: opening '" + path.string() + "' failed (" + attempt.failure.reason +
                          "); trying again");
        std::this_thread::sleep_for(kPause);
        attempt = TryOpen(path, access);
    }
    return attempt;
}

// The folder a writer needs: made if missing, writable, and not held by another writer.
std::optional<DataFolderLock> PrepareFolderForWriting(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    auto refuse = [&](const std::string& reason) -> std::optional<DataFolderLock> {
        Debug::LogError("store: the data folder '" + dataDir.string() +
                        "' cannot hold the saved data: " + reason);
        return std::nullopt;
    };
    if (fs::exists(dataDir, error) && !fs::is_directory(dataDir, error)) return refuse("it is not a folder");
    fs::create_directories(dataDir, error);
    if (error) return refuse("it cannot be created (" + error.message() + ")");
    // Adding files to a folder takes write and search permission, and SQLite makes its journal
    // files beside the database, so a writable prefs.db alone would not be enough.
    if (::access(dataDir.c_str(), W_OK | X_OK) != 0) return refuse("it cannot be written");
    std::string reason;
    // Taken once the folder exists. The caller has to keep the returned lock for as long as it
    // uses the database.
    std::optional<DataFolderLock> lock = DataFolderLock::Acquire(dataDir, reason);
    if (!lock) return refuse(reason);
    return lock;
}

// Why a reader finds nothing to read, or nothing.
std::optional<std::string> MissingForReading(const std::filesystem::path& dataDir,
                                             const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(dataDir, error)) return "there is no data folder '" + dataDir.string() + "'";
    if (!fs::is_directory(dataDir, error)) return "'" + dataDir.string() + "' is not a folder";
    if (!fs::exists(path, error)) return "there is no saved data in '" + dataDir.string() + "'";
    if (!fs::is_regular_file(path, error)) return "'" + path.string() + "' is not a file";
    return std::nullopt;
}

// Logs why nothing could be read; the attempt then holds no connection.
Attempt OpenForReading(const std::filesystem::path& dataDir, const std::filesystem::path& path) {
    if (auto missing = MissingForReading(dataDir, path)) {
        Debug::LogError("store: " + *missing);
        return {};
    }
    Attempt attempt = TryOpenPatiently(path, StoreAccess::Read);
    if (!attempt.connection) {
        Debug::LogError(
            "store: cannot read '" + path.string() + "': " + attempt.failure.reason +
            (attempt.failure.fileIsBad ? " (it is not a store of this game; left as it is)" : ""));
    }
    return attempt;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& dataDir, StoreAccess access) {
    const std::filesystem::path path = dataDir / "prefs.db";
    Attempt attempt;
    std::optional<DataFolderLock> lock;
    if (access == StoreAccess::Read) {
        attempt = OpenForReading(dataDir, path);
        if (!attempt.connection) return nullptr;
    } else {
        lock = PrepareFolderForWriting(dataDir);
        if (!lock) return nullptr;
        attempt = TryOpenPatiently(path, access);
    }
    if (!attempt.connection && attempt.failure.fileIsBad) {
        std::string reason;
        auto aside = MoveAside(path, reason);
        if (!aside) {
            Debug::LogError("store: '" + path.string() + "' is unusable (" + attempt.failure.reason +
                            ") and could not be moved aside: " + reason);
            return nullptr;
        }
        Debug::LogError("store: '" + path.string() + "' is unusable (" + attempt.failure.reason +
                        "); moved to '" + aside->string() + "' and starting a new store");
        attempt = TryOpen(path, access);
    }
    if (!attempt.connection) {
        Debug::LogError("store: cannot open '" + path.string() + "': " + attempt.failure.reason);
        return nullptr;
    }
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(path, std::move(attempt.connection), std::move(attempt.cache), std::move(lock)));
}

SqliteStore::SqliteStore(std::filesystem::path path, std::unique_ptr<SqliteConnection> connection,
                         MemoryStore cache, std::optional<DataFolderLock> lock)
    : _path(std::move(path)),
      _lock(std::move(lock)),
      _connection(std::move(connection)),
      _cache(std::move(cache)) {}

SqliteStore::~SqliteStore() {
    const std::size_t waiting = UnsavedChanges();
    if (waiting == 0 || SaveUnsaved("save", "the values kept in memory")) return;
    Debug::LogError("store: " + std::to_string(waiting) + " changes kept in memory could not be saved in '" +
                    _path.string() + "' before it closed; they are lost");
}

void SqliteStore::ReportFailure(std::string_view action, std::string_view key, const std::string& error) {
    ++_failedWrites;
    if (!_connection->upsert.get()) {
        Debug::LogError("store: could not " + std::string(action) + " '" + std::string(key) + "' in '" +
                        _path.string() + "': " + error + " (kept in memory for this session)");
        return;
    }
    if (std::exchange(_failing, true)) return;
    Debug::LogError("store: could not " + std::string(action) + " '" + std::string(key) + "' in '" +
                    _path.string() + "': " + error +
                    "; it and every later change are kept in memory and saved again with the next change");
}

void SqliteStore::Save(std::string_view action, std::string_view key) {
    if (!_connection->upsert.get()) {
        ReportFailure(action, key, SqliteConnection::kReadOnly);
        return;
    }
    if (_groupDepth > 0) {
        if (_unsaved.find(key) == _unsaved.end()) _unsaved.emplace(key);
        return;
    }
    if (UnsavedChanges() == 0) {
        std::string error = _connection->Write(key, _cache.Find(key));
        if (error.empty()) return;
        _unsaved.emplace(key);
        ReportFailure(action, key, error);
        return;
    }
    if (_unsaved.find(key) == _unsaved.end()) _unsaved.emplace(key);
    SaveUnsaved(action, key);
}

bool SqliteStore::SaveUnsaved(std::string_view action, std::string_view key) {
    std::string error = _connection->WriteAll(_clearUnsaved, _unsaved, _cache);
    if (!error.empty()) {
        ReportFailure(action, key, error);
        return false;
    }
    if (_failing) {
        Debug::Log("store: the " + std::to_string(UnsavedChanges()) +
                   " changes kept in memory are saved in '" + _path.string() + "' again");
    }
    _unsaved.clear();
    _clearUnsaved = false;
    _failing = false;
    return true;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    _cache.SetInt(key, value);
    Save("save", key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    _cache.SetString(key, value);
    Save("save", key);
}

void SqliteStore::DeleteKey(std::string_view key) {
    _cache.DeleteKey(key);
    Save("delete", key);
}

void SqliteStore::DeleteAll() {
    _cache.DeleteAll();
    if (!_connection->upsert.get()) {
        ReportFailure("delete", "every key", SqliteConnection::kReadOnly);
        return;
    }
    _unsaved.clear();
    _clearUnsaved = true;
    if (_groupDepth == 0) SaveUnsaved("delete", "every key");
}

void SqliteStore::EndGroup() {
    if (_groupDepth == 0 || --_groupDepth > 0 || UnsavedChanges() == 0) return;
    SaveUnsaved("save", "a group of changes");
}

std::optional<std::filesystem::path> SqliteStore::BackUp() {
    // VACUUM INTO refuses a target that already has content, hence the unused name.
    const std::filesystem::path target = UnusedDatedName(_path, "backup");
    Statement vacuum;
    int code = Prepare(_connection->db, "VACUUM INTO ?1", vacuum);
    if (code == SQLITE_OK) {
        const std::string name = target.string();
        sqlite3_bind_text64(vacuum.get(), 1, name.c_str(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        code = sqlite3_step(vacuum.get());
    }
    // A finished step gives SQLITE_DONE; a failed prepare skips the step and brings its own code
    // here. The failure does not pass through Report, so FailedWrites does not count it.
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        Debug::LogError("store: cannot copy '" + _path.string() + "' to '" + target.string() +
                        "': " + sqlite3_errmsg(_connection->db));
        return std::nullopt;
    }
    return target;
}

// Passive: it never waits for readers, and leaves the WAL file allocated so that later commits
// overwrite it in place instead of growing it again (a truncated WAL makes the next commits slower).
void SqliteStore::Checkpoint() {
    if (_groupDepth == 0 && UnsavedChanges() > 0 && !SaveUnsaved("save", "the values kept in memory")) return;
    int code =
        sqlite3_wal_checkpoint_v2(_connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Debug::LogWarning("store: checkpoint of '" + _path.string() +
                          "' did not finish: " + sqlite3_errmsg(_connection->db));
    }
}

}  // namespace platform

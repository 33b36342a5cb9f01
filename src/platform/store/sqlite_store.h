// The durable player store: one SQLite database, prefs.db, in the data folder.
// A store opened for writing holds the folder's exclusive lock (DataFolderLock) while it lives, so
// two games, or a game and an editing tool, never write the same save; a second writer is refused.
// A store opened for reading takes no lock, creates, repairs and moves nothing, and fails when
// there is no database or it cannot be read; its writes fail and are counted.
// Every set or delete is its own committed transaction (WAL journal, synchronous=FULL), so a
// killed process or a power cut keeps every value whose set returned; the writes of a group
// (BeginGroup/EndGroup) share one transaction at its end instead. Reads come from a cache
// loaded at open and cost no I/O. A database that is unreadable, fails its integrity check or
// is not ours is renamed aside with a timestamp (never deleted), logged, and a new one starts.
// A write that fails (I/O error, full disk, lost lock) leaves the file as it was: the cache keeps
// the new value so play goes on, and the key waits in memory. The next change, checkpoint or close
// writes every waiting value again together with it, in one transaction, so the file holds
// either the old or the new value of each key, never a mix within one save. The first failure of
// a run is logged with its key and reason; the others in that run are only counted, and the
// save that ends the run is logged too. The store owns its connection; one thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/store/data_folder_lock.h"
#include "platform/store/key_value_store.h"

namespace platform {

class SqliteConnection;

enum class StoreAccess {
    // The game and the editing tools: creates the folder and the database, moves a bad file aside.
    Write,
    // Read-only tools: an existing database, opened read-only.
    Read,
};

class SqliteStore final : public KeyValueStore {
public:
    // Writing creates dataDir if missing. Null (with an error logged) when no database can be
    // opened there, the folder cannot be written, or another writer holds it.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& dataDir,
                                             StoreAccess access = StoreAccess::Write);
    // Tries once more to write what still waits in memory; what cannot be written is logged as lost.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override { return _cache.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return _cache.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const override {
        return _cache.GetString(key, defaultValue);
    }
    std::optional<PrefValue> Get(std::string_view key) const override { return _cache.Get(key); }
    std::vector<std::pair<std::string, PrefValue>> All() const override { return _cache.All(); }

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Checkpoint() override;
    void BeginGroup() override { ++_groupDepth; }
    void EndGroup() override;

    // Writes a consistent copy of the whole database (journal included) to a new file beside it,
    // "prefs.db.backup-<local time>[-n]", and returns its path; nothing, with an error logged, on failure.
    std::optional<std::filesystem::path> BackUp();

    const std::filesystem::path& DatabasePath() const { return _path; }
    // Write attempts that did not reach the disk since open; tools report them as failure.
    std::size_t FailedWrites() const { return _failedWrites; }
    // Changes kept only in memory until a write succeeds again (keys, and a pending delete-all).
    std::size_t UnsavedChanges() const { return _unsaved.size() + (_clearUnsaved ? 1 : 0); }

private:
    SqliteStore(std::filesystem::path path, std::unique_ptr<SqliteConnection> connection, MemoryStore cache,
                std::optional<DataFolderLock> lock);
    // Writes the key's value in memory (or its absence) to the file, with whatever waits.
    void Save(std::string_view action, std::string_view key);
    // Writes everything that waits in one transaction; false (the failure reported) if it did not commit.
    bool SaveUnsaved(std::string_view action, std::string_view key);
    // Counts a failed write; logs it when it starts a run of failures.
    void ReportFailure(std::string_view action, std::string_view key, const std::string& error);

    std::filesystem::path _path;
    // Declared before the connection, so it is released only after the connection has closed.
    std::optional<DataFolderLock> _lock;
    std::unique_ptr<SqliteConnection> _connection;
    MemoryStore _cache;
    std::size_t _failedWrites = 0;
    // Keys whose value in memory has not reached the file, and whether a delete-all has not.
    std::set<std::string, std::less<>> _unsaved;
    bool _clearUnsaved = false;
    // The last write failed: later failures are not logged until one succeeds.
    bool _failing = false;
    // Open groups: their writes wait in _unsaved until the outermost one ends.
    int _groupDepth = 0;
};

}  // namespace platform

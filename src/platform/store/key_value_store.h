// The player's saved data: a flat map from key to an integer or a text, the way the game's
// preferences work. Implementations serve every read from memory; writes go to their backing
// (none for MemoryStore, a durable SQLite commit for SqliteStore) before they return.
// Reading a key as the other kind gives the default, never a conversion. One thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Which kind a key holds is the alternative that is set.
using PrefValue = std::variant<int, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, const std::string& defaultValue = "") const = 0;
    virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
    // Every entry, sorted by key.
    virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Folds pending journal pages into the main file; call at quiet moments (level change, pause).
    virtual void Checkpoint() = 0;
    // Writes between BeginGroup and the matching EndGroup reach the backing together, in one
    // commit at the outermost EndGroup, so a crash keeps all of them or none (coins paid and the
    // skin they bought). Reads see each write at once. Groups nest.
    virtual void BeginGroup() {}
    virtual void EndGroup() {}
};

// Keeps everything in memory: unit tests, and the read cache of the durable store.
class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const override;
    std::optional<PrefValue> Get(std::string_view key) const override;
    std::vector<std::pair<std::string, PrefValue>> All() const override;

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Checkpoint() override {}
    // The entry's value in place, or null; valid until the next change.
    const PrefValue* Find(std::string_view key) const;

private:
    void Put(std::string_view key, PrefValue value);
    // Transparent comparison: lookups by string_view allocate nothing.
    std::map<std::string, PrefValue, std::less<>> _entries;
};

}  // namespace platform

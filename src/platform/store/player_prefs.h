// The game's static view of its saved data. The engine binds its durable store at start and
// unbinds it before destroying it; tests bind a MemoryStore. The bound store is not owned.
// With nothing bound, calls log one error and use a process-wide in-memory store, so a missed
// bind loses values at exit but never crashes. One thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace platform {

class PlayerPrefs {
public:
    static void Bind(KeyValueStore* store);
    // The bound store, or null.
    static KeyValueStore* Bound();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every set is already durable when it returns. Kept for the game's call sites.
    static void Save() {}
    static void Checkpoint();
};

// The bound store's writes while it lives go to the disk together, in one commit when it ends
// (KeyValueStore::BeginGroup): a purchase's payment and its prize, all or nothing.
class PrefsWriteGroup {
public:
    PrefsWriteGroup();
    ~PrefsWriteGroup();
    PrefsWriteGroup(const PrefsWriteGroup&) = delete;
    PrefsWriteGroup& operator=(const PrefsWriteGroup&) = delete;

private:
    KeyValueStore* _store;
};

}  // namespace platform

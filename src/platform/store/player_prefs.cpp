/*
 * Forwards each static call to the bound store, or to an in-memory fallback when none is bound.
 * The binding, the fallback and the warning flag live together in one engine-owned state.
 */
#include "platform/store/player_prefs.h"

#include "platform/log/debug.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

struct PrefsState {
    KeyValueStore* bound = nullptr;
    // Values written here are not copied into a store bound later.
    MemoryStore fallback;
    bool warned = false;
};

PrefsState& State() {
    return EngineOwned<PrefsState>();
}

KeyValueStore& Store() {
    PrefsState& state = State();
    if (state.bound) return *state.bound;
    if (!state.warned) {
        state.warned = true;
        Debug::LogError("PlayerPrefs: no store is bound; values are kept in memory only and lost at exit");
    }
    return state.fallback;
}

}  // namespace

void PlayerPrefs::Bind(KeyValueStore* store) {
    State().bound = store;
    // Every Bind, including one with null, rearms the error, so the next use without a store is
    // logged again.
    State().warned = false;
}

KeyValueStore* PlayerPrefs::Bound() {
    return State().bound;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

void PlayerPrefs::Checkpoint() {
    Store().Checkpoint();
}

// The store is picked once and remembered, so EndGroup reaches the one that got BeginGroup even if
// the binding changes meanwhile. That store must outlive the group.
PrefsWriteGroup::PrefsWriteGroup() : _store(&Store()) {
    _store->BeginGroup();
}

PrefsWriteGroup::~PrefsWriteGroup() {
    _store->EndGroup();
}

}  // namespace platform

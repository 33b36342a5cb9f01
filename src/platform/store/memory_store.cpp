/*
 * Keeps each preference as a single variant in a map sorted by key, so a key holds one kind at a
 * time and setting the other kind replaces it. Both setters go through Put, and the typed getters
 * fall back to the caller's default for a missing key or the other kind.
 */
#include "platform/store/key_value_store.h"

namespace platform {

bool MemoryStore::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto entry = _entries.find(key);
    if (entry == _entries.end()) return defaultValue;
    // get_if gives null for the other kind: a key holding the text "5" yields the default here,
    // not 5.
    const int* value = std::get_if<int>(&entry->second);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, const std::string& defaultValue) const {
    auto entry = _entries.find(key);
    if (entry == _entries.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&entry->second);
    return value ? *value : defaultValue;
}

std::optional<PrefValue> MemoryStore::Get(std::string_view key) const {
    auto entry = _entries.find(key);
    if (entry == _entries.end()) return std::nullopt;
    return entry->second;
}

// Points into the map's own node, so setting the same key again changes the value behind the
// pointer, and deleting it leaves the pointer dangling.
const PrefValue* MemoryStore::Find(std::string_view key) const {
    auto entry = _entries.find(key);
    return entry == _entries.end() ? nullptr : &entry->second;
}

std::vector<std::pair<std::string, PrefValue>> MemoryStore::All() const {
    return {_entries.begin(), _entries.end()};
}

void MemoryStore::Put(std::string_view key, PrefValue value) {
    // Looking up first means a std::string key is built only for a new entry.
    auto entry = _entries.find(key);
    if (entry == _entries.end()) {
        _entries.emplace(std::string(key), std::move(value));
    } else {
        entry->second = std::move(value);
    }
}

void MemoryStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto entry = _entries.find(key);
    if (entry != _entries.end()) _entries.erase(entry);
}

void MemoryStore::DeleteAll() {
    _entries.clear();
}

}  // namespace platform

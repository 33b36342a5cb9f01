// The store contract, run against the memory store, the durable store, and the durable store
// read back after a reopen (so every case also proves what reaches the disk).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/log/debug.h"
#include "platform/store/key_value_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

// The store kinds that the contract runs against. SqliteReopened differs from Sqlite only in
// Settled, which closes the store and opens it again before the checks.
enum class Backing { Memory, Sqlite, SqliteReopened };

// Supplies the last part of each test's name, so the results must be unique and made of characters
// that GoogleTest allows in names.
std::string BackingName(const testing::TestParamInfo<Backing>& info) {
    switch (info.param) {
        case Backing::Memory:
            return "Memory";
        case Backing::Sqlite:
            return "Sqlite";
        case Backing::SqliteReopened:
            return "SqliteReopened";
    }
    // Reached only by a value outside the enum, as the switch covers every enumerator.
    return "Unknown";
}

// Gives a fresh store of the backing under test and, for the reopened kind, reads it back from disk.
class StoreUnderTest {
public:
    explicit StoreUnderTest(Backing backing) : _backing(backing) {
        if (backing == Backing::Memory) {
            _store = std::make_unique<MemoryStore>();
        } else {
            _store = SqliteStore::Open(_dir.Path());
        }
    }
    // For the reopened kind this reference dies with the next call to Settled, so finish all
    // writes through it first.
    KeyValueStore& Store() { return *_store; }
    // The store to check: the same one, or a new one over the same files.
    KeyValueStore& Settled() {
        if (_backing == Backing::SqliteReopened) {
            // The old store is destroyed before the new one opens, so the checks see what it left
            // on disk and not what it held in memory.
            _store.reset();
            _store = SqliteStore::Open(_dir.Path());
        }
        return *_store;
    }

private:
    Backing _backing;
    // Declared before _store, so it is destroyed after it and the folder outlasts the open store.
    // The memory kind creates it too but leaves it unused.
    TempDir _dir;
    std::unique_ptr<KeyValueStore> _store;
};

class KeyValueStoreTest : public testing::TestWithParam<Backing> {
protected:
    // Lives for the whole test, so one check at the end covers the errors of every case.
    LogCapture _log;
};

// The length is passed because the plain const char* constructor would stop at the embedded NUL. A
// store that measured text the same way would lose the tail and fail the comparison.
const std::string kAwkwardText("it's \"quoted\"; DROP TABLE prefs; --\0tail \xc3\xa9", 42);

struct LookupCase {
    const char* name;
    // Does the writes of the case on an empty store; the checks follow on the settled store.
    std::function<void(KeyValueStore&)> act;
    std::string key;
    std::optional<PrefValue> expected;  // what Get returns; the typed getters must agree
};

TEST_P(KeyValueStoreTest, ReadsBackWhatWasWrittenWithKindChecks) {
    const std::vector<LookupCase> cases = {
        {"missing key", [](KeyValueStore&) {}, "coins", std::nullopt},
        {"integer", [](KeyValueStore& s) { s.SetInt("coins", 42); }, "coins", PrefValue(42)},
        {"text", [](KeyValueStore& s) { s.SetString("skins", "1,2"); }, "skins",
         PrefValue(std::string("1,2"))},
        {"text replaces integer",
         [](KeyValueStore& s) {
             // Integers and texts share one set of keys, so the later write must replace the
             // earlier one along with its kind.
             s.SetInt("k", 1);
             s.SetString("k", "one");
         },
         "k", PrefValue(std::string("one"))},
        {"integer replaces text",
         [](KeyValueStore& s) {
             s.SetString("k", "one");
             s.SetInt("k", 1);
         },
         "k", PrefValue(1)},
        {"last write wins",
         [](KeyValueStore& s) {
             for (int i = 0; i < 5; ++i) s.SetInt("k", i);
         },
         "k", PrefValue(4)},
        {"deleted key",
         [](KeyValueStore& s) {
             s.SetInt("k", 3);
             s.DeleteKey("k");
         },
         "k", std::nullopt},
        {"deleting a missing key is harmless", [](KeyValueStore& s) { s.DeleteKey("nothing"); }, "nothing",
         std::nullopt},
        {"delete leaves other keys",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             // The check reads "b", so a delete that removed too much would be caught.
             s.DeleteKey("a");
         },
         "b", PrefValue(2)},
        {"delete all",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetString("b", "x");
             s.DeleteAll();
         },
         "b", std::nullopt},
        {"empty text is a value", [](KeyValueStore& s) { s.SetString("k", ""); }, "k",
         PrefValue(std::string())},
        {"null-data text is empty", [](KeyValueStore& s) { s.SetString("k", std::string_view()); }, "k",
         PrefValue(std::string())},
        {"empty key", [](KeyValueStore& s) { s.SetInt("", 5); }, "", PrefValue(5)},
        {"lowest integer", [](KeyValueStore& s) { s.SetInt("k", INT_MIN); }, "k", PrefValue(INT_MIN)},
        {"highest integer", [](KeyValueStore& s) { s.SetInt("k", INT_MAX); }, "k", PrefValue(INT_MAX)},
        {"text with quotes, SQL, NUL and UTF-8", [](KeyValueStore& s) { s.SetString("k", kAwkwardText); },
         "k", PrefValue(kAwkwardText)},
        {"key with quotes and SQL", [](KeyValueStore& s) { s.SetInt("k'; DELETE FROM prefs; --", 9); },
         "k'; DELETE FROM prefs; --", PrefValue(9)},
        {"keys differ by case",
         [](KeyValueStore& s) {
             // If case were ignored, the second write would land on the same entry and "Key" would
             // read 2.
             s.SetInt("Key", 1);
             s.SetInt("key", 2);
         },
         "Key", PrefValue(1)},
    };
    for (const LookupCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new store for each case, because several cases reuse the key "k" and would otherwise
        // see each other's values.
        StoreUnderTest fixture(GetParam());
        testCase.act(fixture.Store());
        KeyValueStore& store = fixture.Settled();

        EXPECT_EQ(store.Get(testCase.key), testCase.expected);
        EXPECT_EQ(store.HasKey(testCase.key), testCase.expected.has_value());
        // At most one of the two pointers is set, and both are null for a missing key. With "one"
        // stored, number is null, so GetInt must return its fallback -7 while GetString returns
        // "one".
        const int* number = testCase.expected ? std::get_if<int>(&*testCase.expected) : nullptr;
        const std::string* text = testCase.expected ? std::get_if<std::string>(&*testCase.expected) : nullptr;
        EXPECT_EQ(store.GetInt(testCase.key, -7), number ? *number : -7);
        EXPECT_EQ(store.GetString(testCase.key, "fallback"), text ? *text : "fallback");
    }
    EXPECT_EQ(_log.Count(LogLevel::Error, ""), 0u);
}

TEST_P(KeyValueStoreTest, ListsEveryEntrySortedByKey) {
    StoreUnderTest fixture(GetParam());
    KeyValueStore& writer = fixture.Store();
    // Written out of order, so the sorted result cannot come from the order of insertion.
    writer.SetInt("b", 2);
    writer.SetString("aa", "two a");
    writer.SetInt("a", 1);
    writer.SetString("B", "capital");
    writer.SetInt("gone", 0);
    writer.DeleteKey("gone");

    // The order is by byte value: capital "B" comes before "a", and "a" before the longer "aa".
    // The deleted key must not be listed.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"B", std::string("capital")}, {"a", 1}, {"aa", std::string("two a")}, {"b", 2}};
    EXPECT_EQ(fixture.Settled().All(), expected);
}

// Runs each of the two parameterized tests once per store kind, six tests in all.
INSTANTIATE_TEST_SUITE_P(Backings, KeyValueStoreTest,
                         testing::Values(Backing::Memory, Backing::Sqlite, Backing::SqliteReopened),
                         BackingName);

}  // namespace
}  // namespace platform

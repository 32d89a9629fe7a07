/*
 * Holds several ways of making a settings store to one contract. Each Backend makes a store and
 * runs ApplySets on it, and the parameterized test then compares what can be read back with
 * kExpectations. The two tables belong together: a key set in ApplySets is only checked if it has
 * a row there, and a changed value must be changed in both. One backend closes its store and opens
 * the file again, so the same rows also prove what was persisted.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/support/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace silkline {
namespace {

using namespace std::string_literals;

// The same sets, in order, for every backend; later sets of a key replace earlier ones, also
// across the two types.
void ApplySets(SettingsStore& store) {
    store.SetInt("coins", 42);
    store.SetString("name", "Ann");
    store.SetString("numeric", "12");
    store.SetInt("zero", 0);
    // A default string_view has a null data pointer and length 0; it must still be stored as a
    // present, empty string.
    store.SetString("empty", std::string_view());
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetInt("overwritten", 1);
    store.SetInt("overwritten", 2);
    store.SetInt("int then string", 5);
    store.SetString("int then string", "five");
    store.SetString("string then int", "seven");
    store.SetInt("string then int", 7);
    store.SetString("", "empty key");
    // The s suffix keeps all three characters; as a plain literal the value would end at the NUL
    // and read back as "a".
    store.SetString("nul", "a\0b"s);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "e" would become part of \x9F.
    store.SetString("utf8",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e \xF0\x9F\x95\xB8");
}

// What one key must give through all three reads. A key of the other type is present but reads as
// the default: "coins" holds 42, so GetInt gives 42 and GetString gives "default". Only HasKey
// tells that apart from a key that was never set.
struct Expectation {
    std::string key;
    bool present;
    int32_t asInt;         // read with default -1
    std::string asString;  // read with default "default"
};

// Values are not converted between types: "numeric" holds the string "12", yet GetInt gives -1.
// The last rows check that keys match exactly, so neither another case nor a trailing space finds
// "coins".
const Expectation kExpectations[] = {
    {"coins", true, 42, "default"},
    {"name", true, -1, "Ann"},
    {"numeric", true, -1, "12"},
    {"zero", true, 0, "default"},
    {"empty", true, -1, ""},
    {"min", true, std::numeric_limits<int32_t>::min(), "default"},
    {"max", true, std::numeric_limits<int32_t>::max(), "default"},
    {"overwritten", true, 2, "default"},
    {"int then string", true, -1, "five"},
    {"string then int", true, 7, "default"},
    {"", true, -1, "empty key"},
    {"nul", true, -1, "a\0b"s},
    {"utf8", true, -1,
     "Gr\xC3\xBC\xC3\x9F"
     "e \xF0\x9F\x95\xB8"},
    {"missing", false, -1, "default"},
    {"Coins", false, -1, "default"},
    {"coins ", false, -1, "default"},
};

// Builds a store, applies the sets and hands back the store to read from.
struct Backend {
    std::string name;
    std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path& directory)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of the raw bytes of the struct.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class SettingsStoreContract : public testing::TestWithParam<Backend> {
protected:
    LogCapture log_;
    TempDirectory directory_;
};

TEST_P(SettingsStoreContract, ReadsEachKeyByTypeWithDefaultsForMissingAndOtherType) {
    // The store is local to the test, so it is destroyed before the fixture's directory_, which
    // holds its file.
    std::unique_ptr<SettingsStore> store = GetParam().make(directory_.Path());
    for (const Expectation& expected : kExpectations) {
        SCOPED_TRACE("key \"" + expected.key + "\"");
        EXPECT_EQ(store->HasKey(expected.key), expected.present);
        EXPECT_EQ(store->GetInt(expected.key, -1), expected.asInt);
        EXPECT_EQ(store->GetString(expected.key, "default"), expected.asString);
    }
    // Without a default argument a missing key reads as 0 or as an empty string.
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    // The file-backed store also warns about a read of the other type; nothing fails.
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty()) << log_.Texts(LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SettingsStoreContract,
    testing::Values(Backend{"Memory",
                            [](const std::filesystem::path&) {
                                auto store = std::make_unique<MemoryStore>();
                                ApplySets(*store);
                                return std::unique_ptr<SettingsStore>(std::move(store));
                            }},
                    Backend{"Sqlite",
                            [](const std::filesystem::path& directory) {
                                auto store = std::make_unique<SqliteStore>(directory /
                                                                           SqliteStore::kFileName);
                                ApplySets(*store);
                                return std::unique_ptr<SettingsStore>(std::move(store));
                            }},
                    // What comes back from the file, not from the cache of the store that wrote it.
                    Backend{"SqliteReopened",
                            [](const std::filesystem::path& directory) {
                                const auto path = directory / SqliteStore::kFileName;
                                {
                                    // The inner scope destroys the writer before the path is
                                    // opened again, so the second store has no live first one
                                    // beside it.
                                    SqliteStore writer(path);
                                    ApplySets(writer);
                                }
                                return std::unique_ptr<SettingsStore>(
                                    std::make_unique<SqliteStore>(path));
                            }}),
    [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

}  // namespace
}  // namespace silkline

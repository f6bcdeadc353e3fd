// Keys and values reach the store's SQL only as bound parameters: texts written like SQL, with
// quotes, comment marks, NUL bytes or megabytes of data are kept and read back byte for byte,
// and the entries beside them stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/PreferenceStore.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::string_literals;

TEST(StoreInjection, KeysAndValuesWrittenLikeSqlAreOnlyData) {
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"coins'; DROP TABLE prefs; --", "1'); DELETE FROM prefs; --"},
        {"x\" OR 1=1 --", "'; UPDATE prefs SET int_value = 0; --"},
        {"RegisteredNotifications", "1$x'); ATTACH DATABASE '/tmp/evil' AS e; --"},
        {"nul\0key"s, "nul\0value\0"s},
        {"%s%n%x", "?1 ?2 :key @v $x"},
        {"big", std::string(2 << 20, '\'')},
    };
    test::TempDir dir;
    {
        PreferenceStore store;
        store.Open(dir / "prefs.sqlite");
        store.SetString("coins", "2000");
        store.SetInt("coinsPerBet", 25);
        for (const auto& [key, value] : hostile) store.SetString(key, value);
        // The same again, written together in one transaction.
        std::vector<std::string> keys;
        for (const auto& [key, value] : hostile) keys.push_back(key + "!");
        std::vector<std::pair<std::string_view, std::string_view>> together;
        for (std::size_t i = 0; i < keys.size(); ++i)
            together.emplace_back(keys[i], hostile[i].second);
        store.SetStrings(together);
    }
    test::LogCapture log;
    PreferenceStore store;
    store.Open(dir / "prefs.sqlite");
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(store.GetString("coins"), "2000");
    EXPECT_EQ(store.GetInt("coinsPerBet"), 25);
    for (const auto& [key, value] : hostile) {
        EXPECT_EQ(store.GetString(key), value) << key;
        EXPECT_EQ(store.GetString(key + "!"), value) << key;
    }
    EXPECT_FALSE(store.HasKey("nul"));
    EXPECT_EQ(store.Entries().size(), 2 + 2 * hostile.size());
}

}  // namespace
}  // namespace vp

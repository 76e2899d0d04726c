/*
 * Checks the map helpers: lookup with a default, creation on demand, emptiness checks, merging,
 * reverse lookup and weighted drawing of keys. Weighted drawing comes in two forms, one using the
 * engine's generator, which is seeded here to make runs repeatable, and one using a function
 * supplied by the caller, which lets each boundary be hit exactly. Several results depend on
 * std::map holding its keys in ascending order, such as the first key given back when there is no
 * weight.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/random.h"
#include "foundation/dictionary_extend.h"
#include "support/log_capture.h"

namespace {

TEST(DictionaryExtend, GetGivesTheValueOrWarnsAndGivesTheDefault) {
    std::map<std::string, int> scores{{"a", 3}};
    test::LogCapture log;
    EXPECT_EQ(DictionaryExtend::Get(scores, "a"), 3);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(DictionaryExtend::Get(scores, "b"), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines[0].message, "Can't get data by key:b");
    EXPECT_EQ(scores.count("b"), 0u);  // a lookup adds nothing

    std::unordered_map<int, std::shared_ptr<int>> owners;
    // The default for a pointer type is null, so the caller can test the result.
    EXPECT_EQ(DictionaryExtend::Get(owners, 7), nullptr);
    EXPECT_EQ(log.lines.back().message, "Can't get data by key:7");
}

TEST(DictionaryExtend, GetOrCreateAddsOnlyWhenMissing) {
    std::map<int, std::string> names{{1, "one"}};
    // The result is a reference into the map, so assigning to it stores the value under key 2.
    DictionaryExtend::GetOrCreate(names, 2) = "two";
    EXPECT_EQ(names.at(2), "two");
    EXPECT_EQ(DictionaryExtend::GetOrCreate(names, 1), "one");

    int calls = 0;
    auto make = [&] {
        ++calls;
        return std::string("made");
    };
    EXPECT_EQ(DictionaryExtend::GetOrCreate(names, 3, make), "made");
    EXPECT_EQ(DictionaryExtend::GetOrCreate(names, 3, make), "made");
    EXPECT_EQ(DictionaryExtend::GetOrCreate(names, 1, make), "one");
    // The factory ran for the first request of key 3 only. Key 3 then existed, and key 1 had been
    // there from the start.
    EXPECT_EQ(calls, 1);
}

TEST(DictionaryExtend, IsNullMeansAbsentOrEmpty) {
    std::map<int, int> empty, full{{1, 1}};
    const std::map<int, int>* absent = nullptr;
    EXPECT_TRUE(DictionaryExtend::IsNull(absent));
    EXPECT_TRUE(DictionaryExtend::IsNull(&empty));
    EXPECT_TRUE(DictionaryExtend::IsNull(empty));
    EXPECT_FALSE(DictionaryExtend::IsNull(full));
    EXPECT_FALSE(DictionaryExtend::IsNull(&full));
    EXPECT_FALSE(DictionaryExtend::IsNotNull(absent));
    EXPECT_TRUE(DictionaryExtend::IsNotNull(full));
}

TEST(DictionaryExtend, MergeLetsLaterMapsWin) {
    using Map = std::map<std::string, int>;
    Map a{{"x", 1}, {"y", 2}}, b{{"y", 20}, {"z", 30}}, c{{"z", 300}};
    // y is taken from b over a, and z from c over b, giving 20 and 300.
    EXPECT_EQ(DictionaryExtend::Merge({a, b, c}), (Map{{"x", 1}, {"y", 20}, {"z", 300}}));
    EXPECT_EQ(a.size(), 2u);  // the new-map form leaves its inputs alone
    EXPECT_TRUE(DictionaryExtend::Merge<Map>({}).empty());

    Map& merged = DictionaryExtend::Merge(a, {b, c});
    // This form writes into its first argument and returns that same map, not a copy.
    EXPECT_EQ(&merged, &a);
    EXPECT_EQ(a, (Map{{"x", 1}, {"y", 20}, {"z", 300}}));
}

TEST(DictionaryExtend, FindKeyMatchesTheSameObject) {
    auto first = std::make_shared<int>(5), twin = std::make_shared<int>(5);
    // Two keys hold the same object; the lower one, b, is expected. The twin has an equal value
    // but another address, and shared_ptr compares addresses, so it is not found and the default
    // key comes back.
    std::map<std::string, std::shared_ptr<int>> owners{{"b", first}, {"c", first}};
    EXPECT_EQ(DictionaryExtend::FindKey(owners, first), "b");
    EXPECT_EQ(DictionaryExtend::FindKey(owners, twin), "");
    EXPECT_EQ(DictionaryExtend::FindKey(std::map<int, int>{}, 1), 0);
}

// Draws many keys from a seeded generator and counts them.
std::map<int, int> Draw(const std::map<int, int>& weights, int draws) {
    // Reseeding on each call gives the same sequence every run, so the bounds in the tests cannot
    // fail by chance.
    engine::Random::InitState(1234);
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[DictionaryExtend::Weight(weights)];
    return counts;
}

TEST(DictionaryExtend, WeightDrawsInProportionAndNeverAWeightlessKey) {
    auto counts = Draw({{1, 0}, {2, 5}}, 1000);
    // Indexing a key that was not drawn inserts it with 0, so reading it here is well defined.
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 1000);

    counts = Draw({{1, 1}, {2, 1}}, 1000);  // the last key of equal weights is drawn too
    EXPECT_GT(counts[1], 400);
    EXPECT_GT(counts[2], 400);

    // The weight -2 must count as 0, not lower the total: 1 + 3 = 4, so 4000 draws give about 1000
    // and 3000.
    counts = Draw({{1, 1}, {2, 0}, {3, 3}, {4, -2}}, 4000);
    EXPECT_NEAR(counts[1], 1000, 150);
    EXPECT_NEAR(counts[3], 3000, 150);
    EXPECT_EQ(counts[2] + counts[4], 0);
}

TEST(DictionaryExtend, WeightWithoutAnyWeightGivesTheFirstKey) {
    // With nothing to draw from, the lowest key is returned, and an empty map gives the default
    // key.
    EXPECT_EQ(DictionaryExtend::Weight(std::map<int, int>{{4, 0}, {5, 0}}), 4);
    EXPECT_EQ(DictionaryExtend::Weight(std::map<int, int>{}), 0);
}

TEST(DictionaryExtend, WeightWithTheCallersGenerator) {
    std::map<int, int> weights{{7, 2}, {9, 3}};
    struct Case {
        int r, key;
    };
    // Key 7 covers r = 0 and 1, key 9 covers 2 to 4. The 5 equals the total and lies past both
    // ranges, so the first key is the fallback.
    for (Case c : {Case{0, 7}, Case{1, 7}, Case{2, 9}, Case{4, 9}, Case{5, 7}}) {
        SCOPED_TRACE(c.r);
        // Starts at a value the total cannot have, so the check below also proves the function was
        // called.
        int seenTotal = -1;
        uint64_t seenSeed = 0;
        auto randomFunc = [&](int total, uint64_t seed) {
            seenTotal = total;
            seenSeed = seed;
            return c.r;
        };
        EXPECT_EQ(DictionaryExtend::Weight(weights, randomFunc, 42), c.key);
        EXPECT_EQ(seenTotal, 5);
        EXPECT_EQ(seenSeed, 42u);
    }
}

TEST(DictionaryExtend, WeightWithTheCallersGeneratorReportsAZeroTotal) {
    test::LogCapture log;
    bool called = false;
    auto randomFunc = [&](int, uint64_t) {
        called = true;
        return 0;
    };
    EXPECT_EQ(DictionaryExtend::Weight(std::map<int, int>{{3, 0}, {8, 0}}, randomFunc, 1), 3);
    // A total of 0 leaves no valid range to draw from, so the caller's function must not run.
    EXPECT_FALSE(called);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    // The map is written as JSON, where integer keys become quoted strings.
    EXPECT_EQ(log.lines[0].message, "致命错误，总权重值为 0 ！！Data : {\"3\":0,\"8\":0}");
}

}  // namespace

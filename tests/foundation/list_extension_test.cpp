/*
 * The random helpers are tested by repetition: after the shared generator is seeded, many shuffles
 * or picks must together reach each possible outcome. Pop is tested by exact index, including -1
 * for the last element and the rule that a refused index leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "foundation/list_extension.h"

namespace {

using Tolmar::Extension::ListExtension;

TEST(ListExtension, ShuffleReachesEveryOrder) {
    // The generator is shared state, so each random test seeds it first and does not depend on
    // which tests ran before.
    engine::Random::InitState(7);
    std::set<std::vector<int>> seen;
    // The loop ends early once the six orders have been seen; 300 runs is only the upper limit.
    for (int run = 0; run < 300 && seen.size() < 6; ++run) {
        std::vector<int> list{1, 2, 3};
        ListExtension::Shuffle(list);
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);  // all 3! orders
}

TEST(ListExtension, ShuffleKeepsTheElements) {
    engine::Random::InitState(8);
    // The repeated "a" checks that duplicates are kept. With it there are 6!/2 = 360 distinct
    // orders, so a fair shuffle rarely returns the original, and 15 changed lists out of 20 is a
    // loose bound.
    const std::vector<std::string> original{"a", "b", "c", "d", "e", "a"};
    std::vector<std::string> sorted = original;
    std::sort(sorted.begin(), sorted.end());
    // Each shuffle is a permutation of the same elements, and the orders do change: a shuffle that left the
    // list alone would keep its elements too.
    int moved = 0;
    for (int run = 0; run < 20; ++run) {
        std::vector<std::string> list = original;
        ListExtension::Shuffle(list);
        if (list != original) ++moved;
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, sorted);
    }
    EXPECT_GE(moved, 15);

    // Lists of one and zero elements have nothing to swap and must pass through unchanged.
    std::vector<int> one{9}, none;
    ListExtension::Shuffle(one);
    ListExtension::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_TRUE(none.empty());
}

TEST(ListExtension, RandomReachesEveryElement) {
    engine::Random::InitState(9);
    const std::vector<char> list{'a', 'b', 'c', 'd'};
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ListExtension::Random(list));
    EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c', 'd'}));

    std::vector<int> none;
    // An empty list has no element to return, so the pick throws.
    EXPECT_THROW(ListExtension::Random(none), std::out_of_range);
}

TEST(ListExtension, PopRemovesByIndexWithMinusOneForTheLast) {
    struct Case {
        int index;
        std::string popped;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {-1, "c", {"a", "b"}},
        {0, "a", {"b", "c"}},
        {1, "b", {"a", "c"}},
        {2, "c", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<std::string> list{"a", "b", "c"};
        EXPECT_EQ(ListExtension::Pop(list, c.index), c.popped);
        EXPECT_EQ(list, c.left);
    }
}

TEST(ListExtension, PopOutsideTheListThrowsAndKeepsIt) {
    // 3 is the first index past the end, and -2 shows that -1 is the only negative index with a
    // meaning.
    for (int index : {3, -2}) {
        std::vector<int> list{1, 2, 3};
        EXPECT_THROW(ListExtension::Pop(list, index), std::out_of_range);
        EXPECT_EQ(list.size(), 3u);
    }
    std::vector<int> none;
    // -1 means the last element, which an empty list does not have.
    EXPECT_THROW(ListExtension::Pop(none, -1), std::out_of_range);
}

}  // namespace

/*
 * Checks TVNList, a list with positions counted from 1, on plain integers and on shared pointers.
 * The integer tests cover positions, gaps and empty results; the pointer tests cover what counts
 * as the same element and when an element is let go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/random.h"
#include "tvn/tvn-list.h"

namespace {

TEST(TVNList, EmptyListAnswersNothing) {
    TVNList<int> l;
    EXPECT_EQ(l.length(), 0u);
    EXPECT_FALSE(l.pop());
    EXPECT_FALSE(l.popFirst());
    EXPECT_FALSE(l.getLast());
    EXPECT_FALSE(l.objectAtIndex(1));
    // Position 0 means not found, which is unambiguous because the first element is at 1.
    EXPECT_EQ(l.indexOf(3), 0u);
    l.remove(3);
    l.removeObjectAtIndex(1);
    EXPECT_EQ(l.length(), 0u);
}

TEST(TVNList, PositionsAreOneBasedAndGapless) {
    TVNList<int> l{10, 20, 30};
    l.push(40);
    EXPECT_EQ(l.objectAtIndex(1), 10);
    EXPECT_EQ(l.objectAtIndex(4), 40);
    EXPECT_FALSE(l.objectAtIndex(0));
    EXPECT_FALSE(l.objectAtIndex(5));
    EXPECT_EQ(l.indexOf(30), 3u);

    // The later elements close the gap: 30 moves from position 3 to 2 and 40 from 4 to 3.
    l.removeObjectAtIndex(2);
    EXPECT_EQ(l.elements(), (std::vector<int>{10, 30, 40}));
    // Positions outside the list are ignored. Position 4 held 40 a moment ago but is past the end
    // now that three elements remain.
    l.removeObjectAtIndex(0);
    l.removeObjectAtIndex(4);
    EXPECT_EQ(l.length(), 3u);

    EXPECT_EQ(l.popFirst(), 10);
    EXPECT_EQ(l.pop(), 40);
    // getLast only looks, while the two pops before it take their element out, so one element is
    // left.
    EXPECT_EQ(l.getLast(), 30);
    EXPECT_EQ(l.length(), 1u);
}

TEST(TVNList, RemoveIsByIdentityAndTakesTheFirstOnly) {
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(1);  // equal contents, another object
    TVNList<std::shared_ptr<int>> l{a, b, a};
    EXPECT_EQ(l.indexOf(b), 2u);
    // A new object with equal contents matches nothing, as shared pointers compare by address.
    l.remove(std::make_shared<int>(1));
    EXPECT_EQ(l.length(), 3u);
    // The list goes from a, b, a to b, a: the second entry for the same object stays.
    l.remove(a);
    ASSERT_EQ(l.length(), 2u);
    EXPECT_EQ(l.objectAtIndex(1), b);
    EXPECT_EQ(l.objectAtIndex(2), a);
}

TEST(TVNList, LoadFromTableAppendsAndNothingKeepsTheList) {
    TVNList<int> l{1};
    // A null table adds nothing and leaves the present elements alone.
    l.loadFromTable(nullptr);
    EXPECT_EQ(l.elements(), (std::vector<int>{1}));
    l.loadFromTable(std::vector<int>{2, 3});
    EXPECT_EQ(l.elements(), (std::vector<int>{1, 2, 3}));
}

// Each object is owned by the list alone, so its destructor runs the moment clear drops it and
// writes its number down. The order vector is declared outside the block because the destructors
// write to it.
TEST(TVNList, ClearRemovesLastFirst) {
    std::vector<int> order;
    struct Noisy {
        Noisy(std::vector<int>* o, int v) : order(o), n(v) {}
        ~Noisy() { order->push_back(n); }
        std::vector<int>* order;
        int n;
    };
    {
        TVNList<std::shared_ptr<Noisy>> l;
        for (int i = 1; i <= 3; ++i) l.add(std::make_shared<Noisy>(&order, i));
        l.clear();
        EXPECT_EQ(l.length(), 0u);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

// Without a snapshot, removing 5 would move 6 into position 1, and the walk would go on at
// position 2 with 7, skipping 6.
TEST(TVNList, IterateYieldsPositionsOnASnapshot) {
    TVNList<int> l{5, 6, 7};
    std::vector<std::pair<std::size_t, int>> seen;
    l.iterate([&](std::size_t pos, int v) {
        seen.emplace_back(pos, v);
        l.remove(v);  // changing the list while walking is safe
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, int>>{{1, 5}, {2, 6}, {3, 7}}));
    EXPECT_EQ(l.length(), 0u);
}

TEST(TVNList, ShuffleIsSeededAndKeepsTheElements) {
    TVNList<int> a, b;
    for (int i = 1; i <= 20; ++i) {
        a.add(i);
        b.add(i);
    }
    // Two generators with the same seed are needed, because a shared one would have moved on
    // before the second shuffle.
    engine::Random r1(7), r2(7);
    a.shuffle(r1);
    b.shuffle(r2);
    EXPECT_EQ(a.elements(), b.elements());
    std::vector<int> sorted = a.elements();
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i + 1;
    EXPECT_EQ(sorted, expected);
    // Equal lists with the right elements would also result from a shuffle that does nothing; this
    // rules that out.
    EXPECT_NE(a.elements(), expected);
}

}  // namespace

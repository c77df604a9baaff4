/*
 * Checks the walking order of BallDictionary, which depends on the places that erased entries
 * leave behind, and its handling of duplicates and clearing.
 */
#include <gtest/gtest.h>

#include "game/field/BallDictionary.h"

using game::BallDictionary;

namespace {

std::vector<std::string> Keys(const BallDictionary<std::string, int>& d) { return d.keys(); }

}  // namespace

TEST(BallDictionaryTest, WalksInInsertionOrderAndReusesFreedPlacesLastFreedFirst) {
    BallDictionary<std::string, int> d;
    for (const char* k : {"a", "b", "c", "d", "e"}) EXPECT_TRUE(d.insert(k, 1));
    EXPECT_FALSE(d.insert("c", 2));
    // A refused duplicate leaves the stored value as it was.
    EXPECT_EQ(*d.find("c"), 1);

    EXPECT_TRUE(d.erase("b"));
    EXPECT_TRUE(d.erase("d"));
    EXPECT_FALSE(d.erase("d"));
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"a", "c", "e"}));
    d.insert("x", 0);  // takes d's place, freed last
    d.insert("y", 0);  // then b's
    d.insert("z", 0);  // then the end
    // After the erases the places are a, _, c, _, e; x fills the fourth, y the second, and z is
    // appended.
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"a", "y", "c", "x", "e", "z"}));
    EXPECT_EQ(d.size(), 6u);
    EXPECT_EQ(d.find("b"), nullptr);

    d.clear();
    EXPECT_TRUE(d.empty());
    // Clearing also forgets freed places, so new entries start from the front in order.
    d.insert("q", 3);
    d.insert("r", 4);
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"q", "r"}));
    int sum = 0;
    for (auto [k, v] : d) sum += v;
    EXPECT_EQ(sum, 7);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/Registry.h"

namespace {

// Each test has its own kind, so the lists start empty.
template <int Tag>
struct Item {
    int id = 0;
};

// The list as a plain vector would keep it: appended once, erased where it stands.
template <class T>
struct Reference {
    std::vector<T*> items;
    void Add(T* c) {
        if (std::find(items.begin(), items.end(), c) == items.end()) items.push_back(c);
    }
    void Remove(T* c) { items.erase(std::remove(items.begin(), items.end(), c), items.end()); }
};

TEST(RegistryTest, KeepsTheOrderOfEnablingThroughAddsAndRemoves) {
    struct Step {
        char op;   // '+' add, '-' remove
        int item;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"appended in order", {{'+', 0}, {'+', 1}, {'+', 2}}, {0, 1, 2}},
        {"a second add is ignored", {{'+', 0}, {'+', 1}, {'+', 0}}, {0, 1}},
        {"removing the middle keeps the rest in order", {{'+', 0}, {'+', 1}, {'+', 2}, {'-', 1}}, {0, 2}},
        {"removing the first and the last", {{'+', 0}, {'+', 1}, {'+', 2}, {'-', 0}, {'-', 2}}, {1}},
        {"re-added goes to the end", {{'+', 0}, {'+', 1}, {'+', 2}, {'-', 0}, {'+', 0}}, {1, 2, 0}},
        {"removing what is not there does nothing", {{'+', 1}, {'-', 0}, {'-', 1}, {'-', 1}, {'+', 2}}, {2}},
        {"emptied and filled again", {{'+', 0}, {'+', 1}, {'-', 1}, {'-', 0}, {'+', 1}, {'+', 0}}, {1, 0}},
    };
    for (const Case& c : cases) {
        using R = vk::render::Registry<Item<0>>;
        Item<0> items[3] = {{0}, {1}, {2}};
        for (const Step& s : c.steps) (s.op == '+' ? R::Add : R::Remove)(&items[s.item]);
        std::vector<int> got;
        for (Item<0>* i : R::Items()) got.push_back(i->id);
        EXPECT_EQ(got, c.expected) << c.what;
        for (auto& i : items) R::Remove(&i);
        EXPECT_TRUE(R::Items().empty()) << c.what;
    }
}

// Many entries coming and going between reads (the lists close their gaps on their own then) must
// read exactly as the plain list would, at every read.
TEST(RegistryTest, AgreesWithThePlainListOverLongRunsOfChanges) {
    using T = Item<1>;
    using R = vk::render::Registry<T>;
    std::vector<T> pool(500);
    for (int i = 0; i < int(pool.size()); ++i) pool[size_t(i)].id = i;
    Reference<T> ref;
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        // Some rounds mostly add, some mostly remove, so the list grows, drains and refills.
        const int addPercent = (round / 5) % 2 ? 25 : 75;
        for (int k = 0; k < 300; ++k) {
            T* c = &pool[size_t(rng() % pool.size())];
            if (int(rng() % 100) < addPercent) {
                R::Add(c);
                ref.Add(c);
            } else {
                R::Remove(c);
                ref.Remove(c);
            }
        }
        ASSERT_EQ(R::Items(), ref.items) << "round " << round;
    }
    for (T& c : pool) R::Remove(&c);
    EXPECT_TRUE(R::Items().empty());
}

}  // namespace

/*
 * Tests the ordered tree at three levels: exact shapes after small insertions and erasures,
 * agreement with std::map over thousands of random steps, and the lifetime of its values. The
 * shapes depend on the balancing rules, so a change there alters the expected texts even if
 * lookups still work. The other tests look at order, depth, addresses and destruction, and hold
 * for other balancing rules that keep these promises.
 */
#include "base/ordtree.h"

#include "base/str_key.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using cIntTree = _ordtree<int, int>;

// "2*(1,3)": a node, a star for its lean flag, and its children.
std::string Shape(const sTreeLinks* links)
{
    if (!links)
        return "";
    std::string text = std::to_string(static_cast<const cIntTree::Node*>(links)->key) + (links->lean ? "*" : "");
    // Prints both places if one child exists, so that "2(,3)" and "2(1,)" tell left from right.
    if (links->left || links->right)
        text += "(" + Shape(links->left) + "," + Shape(links->right) + ")";
    return text;
}

int Depth(const sTreeLinks* links)
{
    return links ? 1 + std::max(Depth(links->left), Depth(links->right)) : 0;
}

// For greatest 600 the keys run 0, 600, 1, 599 and so on. Each new key lies between the two before
// it, which draws the tree into a zigzag chain.
int OutsideIn(int index, int greatest)
{
    return index % 2 ? greatest - index / 2 : index / 2;
}

// Can be neither copied nor moved.
struct sWatched {
    explicit sWatched(std::function<void()> action) : onDestroy(std::move(action)) {}
    // Declaring the move constructor also takes away the implicit copy, so a tree that relocated
    // its values would not compile.
    sWatched(sWatched&&) = delete;
    ~sWatched() { onDestroy(); }

    std::function<void()> onDestroy;
};

} // namespace

TEST(OrderedTree, RotatesRebuildsAndErasesIntoTheKnownShapes)
{
    // With limit 1, the third of the keys 1, 2, 3 would lie two links below the root and is left
    // out, while 2, 1, 3 fits. With limit 2 all five keys get in. Erasing an inner node brings up
    // its left child: without 4 the root is 2, and 3 moves below 5.
    const struct {
        uint32_t limit;
        std::vector<int> inserted;
        int erased;
        const char* shape;
    } cases[] = {
        {512, {1, 2, 2}, 0, "1*(,2)"},
        {512, {1, 2, 3, 4}, 0, "2(1,3*(,4))"},
        {512, {1, 2, 3, 4, 5, 6}, 0, "2*(1,4(3,5*(,6)))"},
        {512, {1, 2, 3, 4, 5, 6, 7}, 0, "4(2(1,3),6(5,7))"},
        {512, {7, 6, 5, 4, 3, 2, 1}, 0, "4(2(1,3),6(5,7))"},
        {512, {1, 2, 3, 4, 5, 6, 7}, 1, "4(2(,3),6(5,7))"},
        {512, {1, 2, 3, 4, 5, 6, 7}, 2, "4(1*(,3),6(5,7))"},
        {512, {1, 2, 3, 4, 5, 6, 7}, 4, "2*(1,5(3,6*(,7)))"},
        {512, {1}, 1, ""},
        {1, {1, 2, 3}, 0, "1*(,2)"},
        {1, {2, 1, 3}, 0, "2*(1,3)"},
        {2, {1, 2, 5, 4, 3}, 0, "2(1,4*(3,5*))"},
    };
    for (const auto& c : cases) {
        cIntTree tree(c.limit);
        for (const int key : c.inserted)
            tree.Get(key);
        // 0 means no erasure. No case inserts it, so Erase must return false and leave the shape
        // alone.
        EXPECT_EQ(tree.Erase(c.erased), c.erased != 0);
        EXPECT_EQ(Shape(tree.Root()), c.shape);
    }
}

TEST(OrderedTree, RebuildsAChainThatPassesTheDepthLimit)
{
    cIntTree tree;
    for (int i = 0; i < 513; ++i)
        tree.Get(OutsideIn(i, 600));
    // A chain of 513 nodes, 512 links deep, is still accepted. The next key triggers the rebuild,
    // and 514 nodes need only 10 levels when balanced.
    EXPECT_EQ(Depth(tree.Root()), 513);
    EXPECT_NE(tree.Get(OutsideIn(513, 600)), nullptr);
    EXPECT_LT(Depth(tree.Root()), 20);
    EXPECT_EQ(std::ranges::distance(tree), 514);
}

TEST(OrderedTree, AgreesWithStdMapAndNeverMovesAValue)
{
    constexpr int kKeys = 3000;
    std::mt19937 random(1);
    // Gives -10 to 3009, so some searches fall below the smallest or above the greatest key.
    const auto anyKey = [&] { return static_cast<int>(random() % (kKeys + 20)) - 10; };
    const std::function<int(int)> orders[] = {[](int i) { return i; }, [](int i) { return kKeys - i; },
                                              [](int i) { return OutsideIn(i, kKeys); }, [&](int) { return anyKey(); }};
    for (const auto& order : orders) {
        cIntTree tree;
        // Maps each key to the address of its value in the tree. Equal addresses later prove that
        // rotations and erasures left the value in place.
        std::map<int, int*> peer;
        const auto same = [&](cIntTree::Node* node, auto it) {
            return it == peer.end() ? !node : node && node->key == it->first && &node->value == it->second;
        };
        const auto insert = [&](int key) {
            int* const value = tree.Get(key);
            const auto [it, added] = peer.emplace(key, value);
            // A new value must be 0, and a known one must hold its key from the earlier visit. The
            // emplace keeps an existing entry, so its address is the first one handed out.
            return it->second == value && std::exchange(*value, key) == (added ? 0 : key);
        };
        for (int i = 0; i < kKeys; ++i)
            ASSERT_TRUE(insert(order(i)));
        for (int i = 0; i < 4 * kKeys; ++i) {
            const int key = anyKey();
            const auto above = peer.upper_bound(key);
            ASSERT_TRUE(same(tree.FindNode(key), peer.find(key)));
            ASSERT_TRUE(same(tree.Ceiling(key), peer.lower_bound(key)));
            ASSERT_TRUE(same(tree.FirstAfter(key), above));
            // The floor is the entry just before the first greater key, and there is none if that
            // key comes first.
            ASSERT_TRUE(same(tree.Floor(key), above == peer.begin() ? peer.end() : std::prev(above)));
            ASSERT_TRUE(random() % 2 ? insert(key) : tree.Erase(key) == (peer.erase(key) == 1));
        }
        ASSERT_EQ(tree.Count(), peer.size());
        EXPECT_TRUE(std::ranges::equal(tree, peer, [](auto& a, auto& b) { return &a.value == b.second; }));
        auto it = peer.end();
        for (auto* node = tree.Last(); node; node = tree.Previous(node))
            ASSERT_TRUE(same(node, --it));
        // Reaching the beginning shows that the backward walk skipped no entry.
        EXPECT_EQ(it, peer.begin());
    }
}

TEST(OrderedTree, DestroysEachValueOnceAndOnlyAfterItHasLeftTheTree)
{
    using cTree = _ordtree<int, sWatched>;
    std::vector<int> destroyed;
    cTree tree;
    const auto watch = [&](int key) {
        return [&, key] {
            // Runs inside the value's destructor. Erase finds nothing only if the node was
            // unlinked before its value is destroyed.
            EXPECT_FALSE(tree.Erase(key));
            destroyed.push_back(key);
        };
    };
    for (const int key : {5, 1, 9, 3, 7})
        tree.Emplace(key, watch(key));
    // The key 3 exists, so the new node is destroyed and the old one returned. It watches -3, as a
    // callback with 3 would erase the live node.
    EXPECT_EQ(tree.Insert(std::make_unique<cTree::Node>(3, watch(-3))), tree.FindNode(3));
    tree.Erase(5);
    tree.Clear();
    // The refused node goes first, then the erased 5, then the rest in ascending order.
    EXPECT_EQ(destroyed, (std::vector{-3, 5, 1, 3, 7, 9}));
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(OrderedTree, OrdersPairsAndOwnsNestedTrees)
{
    _ordtree<_keypair<cStrKey, int>, _ordtree<int, _owned<int>>> tree;
    tree[{"b", 1}][0] = std::make_unique<int>(3);
    tree[{"a", 7}][0] = std::make_unique<int>(2);
    tree[{"a", -5}][0] = std::make_unique<int>(1);
    // The inner trees and their integers must follow the move, since the loop reads them through
    // the new owner.
    const auto moved = std::move(tree);
    std::vector<int> order;
    for (const auto& [key, inner] : moved)
        order.push_back(**inner.Find(0));
    // The text decides first and the signed number second: a with -5, a with 7, then b.
    EXPECT_EQ(order, (std::vector{1, 2, 3}));
}

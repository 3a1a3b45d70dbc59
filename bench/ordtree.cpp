// The ordered tree against std::map.
#include "base/ordtree.h"

#include "bench.h"

#include <malloc.h>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 250'000;
constexpr int kRuns = 7;
constexpr double kGoal = 1.5;

using cTree = _ordtree<int, int>;
using cPeer = std::map<int, int>;

template <typename Map>
void Fill(Map& map, const std::vector<int>& keys)
{
    // The key serves as its own value, and operator[] inserts it if it is absent.
    for (const int key : keys)
        map[key] = key;
}

template <typename Map>
double InsertSeconds(const std::vector<int>& keys)
{
    // The maps outlive the timing, so that freeing them is not counted.
    std::vector<Map> maps(kRuns);
    // Each run takes the next empty map, so BestSeconds must make no more runs than there are
    // maps.
    auto next = maps.begin();
    return BestSeconds([&] { Fill(*next++, keys); }, kRuns);
}

// Looks the keys up in the order in which they were inserted. The `find` functions dereference
// their result unchecked, which holds because the map was filled from the same keys.
template <typename Map, typename Find>
double LookupSeconds(const std::vector<int>& keys, Find find)
{
    Map map;
    Fill(map, keys);
    return BestSeconds(
        [&] {
            for (const int key : keys)
                KeepResult(find(map, key));
        },
        kRuns);
}

// Nodes freed by one measurement would scatter those of the next.
double Fresh(double seconds)
{
    // The measurement is this function's argument and so has finished by now. Whichever side of a
    // comparison is evaluated first, the other starts after its free memory has gone back to the
    // system.
    malloc_trim(0);
    return seconds;
}

void Compare(const std::string& order, const std::vector<int>& keys)
{
    ReportRatio(("_ordtree, " + order + " inserts / std::map").c_str(), Fresh(InsertSeconds<cTree>(keys)),
                Fresh(InsertSeconds<cPeer>(keys)), kGoal);
    ReportRatio(("_ordtree, " + order + " lookups / std::map").c_str(),
                Fresh(LookupSeconds<cTree>(keys, [](cTree& tree, int key) { return *tree.Find(key); })),
                Fresh(LookupSeconds<cPeer>(keys, [](cPeer& map, int key) { return map.find(key)->second; })), kGoal);
}

} // namespace

int main()
{
    std::vector<int> keys(kKeys);
    std::iota(keys.begin(), keys.end(), 0);
    Compare("ascending", keys);
    // The fixed seed gives both maps, and repeated benchmarks, the same shuffled order.
    std::ranges::shuffle(keys, std::mt19937(1));
    Compare("random", keys);
}

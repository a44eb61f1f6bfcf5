/*
 * Refines a partition round by round until positions that share a class also have images that
 * share a class under each map. Each round numbers the positions by a key of their own class and
 * the classes of their images.
 */
#include "engine/expressions/CSIntegerKindUtil.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace {

struct SKeyHash {
    std::size_t operator()(const std::vector<int>& key) const {
        // Unsigned arithmetic, so the multiplication may overflow and simply wraps.
        std::uint64_t h = 1469598103934665603ull;
        for (int v : key) h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

}  // namespace

CSIEkvivalencia* CloseUnderPositionMaps(CSIEkvivalencia* pPartition, int nMaps,
                                        const std::function<int(int nMap, int nPosition)>& map) {
    if (!pPartition || nMaps <= 0) return pPartition;
    CSIEkvivalenciaPool& pool = *pPartition->GetPool();
    const int nPositions = pool.GetPositionCount();
    std::vector<int> classes(static_cast<std::size_t>(nPositions));
    std::vector<int> key(static_cast<std::size_t>(nMaps) + 1);
    // Every round only splits classes, so the rounds end; most partitions of the network
    // are closed already and take one round.
    for (;;) {
        std::unordered_map<std::vector<int>, int, SKeyHash> ids;
        for (int p = 0; p < nPositions; ++p) {
            key[0] = pPartition->GetClass(p);
            for (int j = 0; j < nMaps; ++j) {
                const int q = map(j, p);
                key[static_cast<std::size_t>(j) + 1] = q < 0 ? -1 : pPartition->GetClass(q);
            }
            // A new key takes the next free number and a repeated key keeps its own, so classes
            // stay dense from 0. The old class leads the key, so an unchanged count means that
            // nothing was split.
            const auto it = ids.emplace(key, static_cast<int>(ids.size())).first;
            classes[static_cast<std::size_t>(p)] = it->second;
        }
        if (static_cast<int>(ids.size()) == pPartition->GetClassCount()) return pPartition;
        pPartition = pool.FromClasses(classes);
    }
}

/*
 * Reduces the distance of a layer to the index of its last band, so that the header's eligibility
 * test is a single integer comparison.
 */
#include "world/streaming/visibility_table.h"

#include <algorithm>
#include <cmath>

namespace noxa {

VisibilityTable::VisibilityTable(std::span<const float> levelDistances, size_t layerCount, float loadRadius) {
    levelDistances = levelDistances.first(std::min(levelDistances.size(), layerCount));
    // What is not a number cannot be sorted; its layer stays away.
    std::ranges::copy_if(levelDistances, std::back_inserter(m_Bounds), [](float bound) { return !std::isnan(bound); });
    if (BandOf(loadRadius) < 0) m_Bounds.push_back(loadRadius);
    std::ranges::sort(m_Bounds);
    m_LoadRadiusBand = BandOf(loadRadius);

    m_LastBands.assign(layerCount + 1, -1);
    m_LastBands[0] = BandBeyondAll();
    for (size_t i = 0; i < levelDistances.size(); ++i) m_LastBands[i + 1] = BandOf(levelDistances[i]);
    if (layerCount > 0) m_LastBands[1] = std::max(m_LastBands[1], m_LoadRadiusBand);
}

// Searches from the back, so that a repeated bound gives its highest index: among 10, 10 and 20,
// the bound 10 yields 1. An absent bound yields -1, which keeps a layer out of every band.
int VisibilityTable::BandOf(float bound) const {
    return static_cast<int>(m_Bounds.rend() - std::find(m_Bounds.rbegin(), m_Bounds.rend(), bound)) - 1;
}

}  // namespace noxa

#pragma once

#include <span>
#include <vector>

namespace noxa {

/// Sorts a scene's distances into bands, and says in which of them each layer may be present.
class VisibilityTable {
public:
    VisibilityTable() = default;
    /// Layer 0 is eligible everywhere. Layer n is within entry n - 1 of `levelDistances`, and layer 1 also within the
    /// load radius. There are `layerCount` layers above 0, whatever the length of the list.
    VisibilityTable(std::span<const float> levelDistances, size_t layerCount, float loadRadius);

    /// In rising order; band n lies nearer than bound n.
    const std::vector<float>& Bounds() const { return m_Bounds; }
    int BandBeyondAll() const { return static_cast<int>(m_Bounds.size()); }

    bool IsEligible(int layer, int band) const { return layer < std::ssize(m_LastBands) && band <= m_LastBands[layer]; }
    bool IsWithinLoadRadius(int band) const { return band <= m_LoadRadiusBand; }

private:
    int BandOf(float bound) const;

    std::vector<float> m_Bounds;
    std::vector<int> m_LastBands;  // By layer.
    int m_LoadRadiusBand = 0;
};

}  // namespace noxa

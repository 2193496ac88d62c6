/*
 * Searches the patch list as a graph with Dijkstra's algorithm, taking patch sizes as distances.
 * Version texts become single integers on loading and texts again on saving, so ranges are
 * compared as plain numbers. A search rebuilds the graph from the patches in range, finds every
 * node's predecessor from the start version, then walks back from the target. The graph members
 * are shared by these steps and overwritten by the next search, so two searches on one object must
 * not overlap.
 */
#include "launcher/side/patch_list_manager.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa {
namespace {

template <class T>
T Required(std::optional<T> number, std::string_view field) {
    if (!number) throw Error(Format("\"{0}\" is not a number", field));
    return *number;
}

}  // namespace

// Packs three decimal digits per part: "2.10.3" runs through 2 and 2010 to 2010003. Parts must
// stay below 1000, or they carry over: "1.1000.0" would equal "2.0.0". Parts after the third are
// ignored.
int PatchListManager::VersionStringToValue(std::string_view version) {
    const auto parts = text::Split(version, '.');
    if (parts.size() < 3) return 0;
    int64_t value = 0;
    for (const std::string& part : std::span(parts).first(3)) value = value * 1000 + Required(text::ParseInt(part), part);
    return static_cast<int>(value);
}

std::string PatchListManager::VersionValueToString(int value) {
    return Format("{0}.{1}.{2}", value / 1000000, value % 1000000 / 1000, value % 1000);
}

PatchListManager::PatchListManager(std::string path) : _path(std::move(path)) { LoadPatchList(); }

void PatchListManager::LoadPatchList() {
    if (!FileExists(_path)) return;
    for (const std::string& line : text::Lines(ReadTextFile(_path))) {
        const auto fields = text::Split(line, '|');
        if (fields.size() < 3) continue;
        // Lines are not merged here as AddPatch would do, so a pair listed twice stays twice.
        // FindPatch and the search both go by the first.
        _allPatchList.push_back({VersionStringToValue(fields[0]), VersionStringToValue(fields[1]),
                                 Required(text::ParseInt64(fields[2]), fields[2])});
    }
}

// Writes the list as it is in memory, so lines that loading skipped, and version parts after the
// third, are gone from the file afterwards.
void PatchListManager::Save() const {
    std::string lines;
    for (const PatchInfo& patch : _allPatchList) {
        lines += Format("{0}|{1}|{2}\n", VersionValueToString(patch._startVer), VersionValueToString(patch._endVer), patch._size);
    }
    WriteFileAtomically(_path, lines);
}

PatchListManager::PatchInfo* PatchListManager::FindPatch(int start, int end) {
    const auto found = std::ranges::find_if(
        _allPatchList, [&](const PatchInfo& patch) { return patch._startVer == start && patch._endVer == end; });
    return found == _allPatchList.end() ? nullptr : &*found;
}

void PatchListManager::AddPatch(int start, int end, int64_t size) {
    if (PatchInfo* known = FindPatch(start, end)) {
        known->_size = size;
    } else {
        _allPatchList.push_back({start, end, size});
    }
}

void PatchListManager::AddPatch(std::string_view start, std::string_view end, int64_t size) {
    AddPatch(VersionStringToValue(start), VersionStringToValue(end), size);
}

std::vector<PatchListManager::PatchInfo> PatchListManager::GetCriticalPatchList(int begin, int target) {
    GenerateNodeList(begin, target);
    // Nodes come from the patches in range alone, so a version that none of them touches has no
    // node. With this test passed, the NodeOf calls below look nodes up and add none.
    if (!_versionToNodeIndex.contains(begin) || !_versionToNodeIndex.contains(target)) return {};
    const int beginNode = NodeOf(begin);
    const auto previous = GenerateNodePath(beginNode);
    if (!previous) return {};

    std::vector<PatchInfo> chain;
    // With 1.0.0 to 1.1.0 at 40 bytes, 1.1.0 to 1.2.0 at 50 and 1.0.0 to 1.2.0 at 100, the walk
    // goes from 1.2.0 to 1.1.0 to 1.0.0, a cost of 90. It collects the steps last first, hence the
    // reversal.
    for (int node = NodeOf(target); node != beginNode; node = (*previous)[node]) {
        const int from = (*previous)[node];
        chain.push_back({_versionNodeList[from], _versionNodeList[node], GetNodeDistance(from, node)});
    }
    std::ranges::reverse(chain);
    return chain;
}

std::vector<PatchListManager::PatchInfo> PatchListManager::GetCriticalPatchList(std::string_view begin, std::string_view target) {
    return GetCriticalPatchList(VersionStringToValue(begin), VersionStringToValue(target));
}

void PatchListManager::GenerateNodeList(int begin, int target) {
    _versionNodeList.clear();
    _versionToNodeIndex.clear();
    _nodeDisDictionary.clear();
    for (const PatchInfo& patch : _allPatchList) {
        if (!IsPatchInRanged(begin, target, patch)) continue;
        const int from = NodeOf(patch._startVer);
        SetNodeDistance(from, NodeOf(patch._endVer), patch._size);
    }
}

int PatchListManager::NodeOf(int version) {
    // The offered index is the list's size, so a new version's index is its position in
    // _versionNodeList. For a known version emplace changes nothing and yields the old index.
    const auto [node, added] = _versionToNodeIndex.emplace(version, static_cast<int>(_versionNodeList.size()));
    if (added) _versionNodeList.push_back(version);
    return node->second;
}

void PatchListManager::SetNodeDistance(int from, int to, int64_t distance) {
    if (!_nodeDisDictionary.emplace(std::pair(from, to), distance).second) {
        Log::Error("SetNodeDistance>has key: {0}_{1}", from, to);
    }
}

int64_t PatchListManager::GetNodeDistance(int from, int to) const {
    const auto edge = _nodeDisDictionary.find({from, to});
    // The cap makes a single patch of INVALID_DISTANCE bytes or more equal to no patch, and keeps
    // the sums of the search small.
    return edge == _nodeDisDictionary.end() ? INVALID_DISTANCE : std::min(edge->second, INVALID_DISTANCE);
}

std::optional<std::vector<int>> PatchListManager::GenerateNodePath(int beginNode) const {
    const int count = static_cast<int>(_versionNodeList.size());
    std::vector<int> previous(count, beginNode);
    std::vector<int64_t> distance(count);
    std::vector<int> unsettled;
    for (int node = 0; node < count; ++node) {
        distance[node] = GetNodeDistance(beginNode, node);
        if (node != beginNode) unsettled.push_back(node);
    }

    while (!unsettled.empty()) {
        const int nearest = *std::ranges::min_element(unsettled, {}, [&](int node) { return distance[node]; });
        // The nearest node left is out of reach, so the others are too. The whole search fails,
        // even if the target was settled before.
        if (distance[nearest] >= INVALID_DISTANCE) {
            Log::Error("Left nodes are not connected to begin node !!");
            return std::nullopt;
        }
        std::erase(unsettled, nearest);
        for (const int node : unsettled) {
            const int64_t through = distance[nearest] + GetNodeDistance(nearest, node);
            // A missing edge adds INVALID_DISTANCE, so the sum can never beat what the node has.
            // On a tie the earlier predecessor stays.
            if (through >= distance[node]) continue;
            distance[node] = through;
            previous[node] = nearest;
        }
    }
    return previous;
}

}  // namespace noxa

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace noxa {

/// A list of patches between versions, kept as lines of "start|end|size", and the cheapest way through them.
class PatchListManager {
public:
    /// The distance of two versions that no patch joins. A chain that costs as much counts as none.
    static constexpr int64_t INVALID_DISTANCE = 1000000000;

    struct PatchInfo {
        int _startVer = 0;
        int _endVer = 0;
        int64_t _size = 0;

        bool operator==(const PatchInfo&) const = default;
    };

    /// "2.10.3" is 2010003, and a text of fewer than three parts is 0. Throws for a part that is no number.
    static int VersionStringToValue(std::string_view version);
    static std::string VersionValueToString(int value);
    static bool IsPatchInRanged(int current, int target, const PatchInfo& patch) {
        return patch._startVer >= current && patch._endVer <= target;
    }

    /// Loads the file if there is one, and throws for a field that is no number.
    explicit PatchListManager(std::string path);

    void LoadPatchList();
    void Save() const;

    /// Null if there is none. The pointer is good until the list next changes.
    PatchInfo* FindPatch(int start, int end);
    /// A patch that is there already gets the new size.
    void AddPatch(int start, int end, int64_t size);
    void AddPatch(std::string_view start, std::string_view end, int64_t size);

    /// The chain with the least bytes in all. It is empty if any version between the two cannot be reached from
    /// `begin`, even though the target can.
    std::vector<PatchInfo> GetCriticalPatchList(int begin, int target);
    std::vector<PatchInfo> GetCriticalPatchList(std::string_view begin, std::string_view target);

private:
    void GenerateNodeList(int begin, int target);
    int NodeOf(int version);
    void SetNodeDistance(int from, int to, int64_t distance);
    int64_t GetNodeDistance(int from, int to) const;
    /// Each node's predecessor on its cheapest path; none if a node has no path.
    std::optional<std::vector<int>> GenerateNodePath(int beginNode) const;

    std::string _path;
    std::vector<PatchInfo> _allPatchList;

    // The graph of the latest search.
    std::vector<int> _versionNodeList;
    std::map<int, int> _versionToNodeIndex;
    std::map<std::pair<int, int>, int64_t> _nodeDisDictionary;
};

}  // namespace noxa

#pragma once

#include "engine/assets/asset.h"

namespace noxa {

/// Names an asset of a bundle, for content tools.
struct AS_Object {
    static void Describe(TypeBuilder<AS_Object>& type);

    std::string AssetKey() const { return AssetName + "@" + AssetBundleName; }
    std::string ToString() const { return name; }

    std::string name;
    std::string AssetBundleName;
    std::string AssetName;
};

struct UISpriteInfo {
    static void Describe(TypeBuilder<UISpriteInfo>& type);

    std::string guid;
    std::string bundleName;
    std::string assetName;
};

/// Where each of the interface's sprites came from, for content tools. The client does not read it.
class UIResourceRecords final : public Asset {
public:
    static void Describe(TypeBuilder<UIResourceRecords>& type);

    std::vector<UISpriteInfo> sprites;
};

}  // namespace noxa

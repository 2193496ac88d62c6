/*
 * Describes the three record types to the type system, marking their data members `Stored` and the
 * members computed or returned by methods `ByName`.
 */
#include "ui/sprites/resource_records.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

// `AssetKey` has a getter only. For the asset "bag" in the bundle "uires/bag" it gives
// "bag@uires/bag", the form in which the sprite cache keys its sources.
void AS_Object::Describe(TypeBuilder<AS_Object>& type) {
    type.Field("name", &AS_Object::name, Stored)
        .Field("AssetBundleName", &AS_Object::AssetBundleName, Stored)
        .Field("AssetName", &AS_Object::AssetName, Stored)
        .Property("AssetKey", &AS_Object::AssetKey, ByName)
        .Method("ToString", &AS_Object::ToString, ByName);
}

void UISpriteInfo::Describe(TypeBuilder<UISpriteInfo>& type) {
    type.Field("guid", &UISpriteInfo::guid, Stored)
        .Field("bundleName", &UISpriteInfo::bundleName, Stored)
        .Field("assetName", &UISpriteInfo::assetName, Stored);
}

void UIResourceRecords::Describe(TypeBuilder<UIResourceRecords>& type) {
    type.Field("sprites", &UIResourceRecords::sprites, Stored);
}

}  // namespace noxa

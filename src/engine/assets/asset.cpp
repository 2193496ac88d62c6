#include "engine/assets/asset.h"

#include "engine/reflect/serializer.h"

namespace noxa {

void Asset::Describe(TypeBuilder<Asset>&) {}

Asset& Asset::Clone() const {
    auto& copy = static_cast<Asset&>(GetType().NewObject());
    copy.m_Name = m_Name;
    CopyStored(ToValue(*this), ToValue(copy));
    return copy;
}

void TextAsset::Describe(TypeBuilder<TextAsset>& type) {
    type.Field("bytes", &TextAsset::bytes, Stored | Scripted).Property("text", &TextAsset::Text, Scripted);
}

}  // namespace noxa

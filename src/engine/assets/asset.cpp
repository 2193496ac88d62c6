#include "engine/assets/asset.h"

#include "engine/core/service.h"
#include "engine/core/task.h"
#include "engine/reflect/serializer.h"

namespace noxa {
namespace {

struct Abandoned {
    std::vector<Ref<Object>> templates;
};

}  // namespace

void Asset::Describe(TypeBuilder<Asset>& type) {
    type.Static("UnloadUnused", &UnloadUnused, Scripted);
}

void Asset::UnloadUnused() {
    // What is destroyed lets go of its own references when the frame ends, so each frame may free a further layer.
    [](bool (*destroyUnused)()) -> Task<> {
        co_await EndOfFrame();
        while (destroyUnused()) co_await EndOfFrame();
    }(&DestroyUnused);
}

void Asset::Abandon(Object& loaded) {
    if (!loaded.GetType().Is(TypeOf<Asset>())) Service<Abandoned>().templates.emplace_back(loaded);
}

bool Asset::DestroyUnused() {
    constexpr auto holderCount = &Asset::HolderCount;
    const size_t before = ObjectTable::LiveCount();
    // In both loops the list's own handle is the one holder.
    std::erase_if(Service<Abandoned>().templates, [&](const Ref<Object>& object) {
        if (object && (*object.*holderCount)() == 1) object->DestroyImmediate();
        return !object;
    });
    for (const Ref<Object>& object : ObjectTable::All()) {
        if (object.As<Asset>() && (*object.*holderCount)() == 1) object->DestroyImmediate();
    }
    return ObjectTable::LiveCount() < before;
}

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

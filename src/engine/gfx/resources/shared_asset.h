#pragma once

#include "engine/assets/asset.h"
#include "engine/core/service.h"

namespace noxa {

/// The one asset that `make` returns, made on first use and again if somebody has destroyed it. Each lambda, being a
/// type of its own, has its own.
template <class Make>
auto& SharedAsset(std::string_view name, Make make) {
    struct Holder {
        Ref<std::remove_reference_t<decltype(make())>> asset;
    };
    auto& asset = Service<Holder>().asset;
    if (!asset) {
        asset = make();
        asset->SetName(std::string(name));
    }
    return *asset;
}

}  // namespace noxa

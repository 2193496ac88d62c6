#pragma once

#include <map>
#include <string>

#include "pack/release.h"
#include "support/content.h"
#include "support/test_engine.h"

namespace noxa::test {

/// Source files by bundle name. A language variant is written "ui/login.eng".
using BundleSources = std::map<std::string, Files>;

/// Packs bundles into the engine's package, starts the loader on them and has it stepped in every frame.
///
///     InstallContent(*this, {{"ui/login", {{"Panel.template", R"({"name": "Panel"})"}}}});
void InstallContent(TestEngine& engine, const BundleSources& bundles);

/// The two halves of that. The bundles named in `deliveries` are delivered so, and the others ship.
Release PackRelease(const BundleSources& bundles, const std::map<std::string, Delivery>& deliveries = {},
                    const std::string& resVersion = "1.0.0");
/// It stands in for the launcher: it also registers this layer's types and flushes the patcher log.
void StartLoader(TestEngine& engine);

/// The sample's test key, which signs what the tests' servers offer.
SigningKey TestSigningKey();
/// Makes the engine's package trust that key.
void TrustTestKey(TestEngine& engine);
/// Writes a file, and its signature by the test key beside it.
void WriteSigned(const TempFolder& folder, const std::string& path, std::string_view content);

}  // namespace noxa::test

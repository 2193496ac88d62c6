/*
 * Runs the packer from the command line: the arguments become Options, and Pack builds, checks and
 * writes the content they name. Any failure on the way is an exception that reaches main, which
 * prints it to the error stream and returns 1.
 */
#include <cstdio>

#include "app/types.h"
#include "engine/core/format.h"
#include "engine/os/settings.h"
#include "engine/scene/application.h"
#include "pack/packer.h"
#include "pack/signing.h"

namespace noxa {
namespace {

constexpr const char* kUsage = R"(Usage: noxa-pack SOURCE [OVERLAY...] [--package DIR] [--server DIR] [--key FILE]

Checks the content of SOURCE, with the files of each OVERLAY laid over it, and writes it.

  --package DIR  as an installed package, which trusts updates signed with the key
  --server DIR   into a content server's tree, after the version that is there already, signed with the key
  --key FILE     the Ed25519 private key, in PEM; a server's tree needs one, and a package without one takes no update
)";

struct Options {
    std::vector<std::string> sources;
    std::string package;
    std::string server;
    std::string key;
};

Options ParseOptions(std::span<const std::string> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            // The order is kept, because each overlay is laid over the folders before it.
            options.sources.push_back(argument);
        } else if (argument == "--package" && i + 1 < arguments.size()) {
            options.package = arguments[++i];
        } else if (argument == "--server" && i + 1 < arguments.size()) {
            options.server = arguments[++i];
        } else if (argument == "--key" && i + 1 < arguments.size()) {
            options.key = arguments[++i];
        } else {
            // An option that is known but stands last, with no value after it, ends up here as
            // well.
            throw Error(Format("cannot use the option {0}\n{1}", argument, kUsage));
        }
    }
    if (options.sources.empty()) throw Error(Format("a source folder is needed\n{0}", kUsage));
    return options;
}

void Pack(const Options& options) {
    // The application has to outlive the packer, since Check loads scenes and assets into it.
    const Application application({.fixedStep = true});
    const SourceFolder source(options.sources);
    // A source without settings.json gives null, and the settings then stay as they are.
    if (const Json settings = source.ReadJson("settings.json"); !settings.IsNull()) Settings::Load(settings);
    RegisterAllTypes(TypeRegistry::Get());

    Packer packer(source);
    if (!options.key.empty()) packer.SignWith(ReadSigningKey(options.key));
    // Check throws on any fault, so content that fails it never reaches Write and leaves both
    // folders untouched.
    packer.Check();
    packer.Write(options.package, options.server);
}

}  // namespace
}  // namespace noxa

int main(int argc, char** argv) {
    try {
        noxa::Pack(noxa::ParseOptions(std::vector<std::string>(argv + 1, argv + argc)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "noxa-pack: %s\n", error.what());
        return 1;
    }
}

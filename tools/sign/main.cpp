/*
 * The command line tool that signs the version in a server's tree. Sign reads the arguments, loads
 * the key and leaves the work to SignServerVersion; main turns an exception into a message and
 * exit code 1.
 */
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/os/files.h"
#include "pack/signing.h"

namespace noxa {
namespace {

constexpr const char* kUsage = R"(Usage: noxa-sign --key FILE TREE [--application FILE...]

Signs the version that the content server's tree TREE offers: the hash list of every file that its file list names,
then the file list, the hash list and version.json, each with a detached signature beside it.

  --key FILE          the Ed25519 private key, in PEM
  --application FILE  an application package that the version's "AppPatchCDNs" offer under this file's name
)";

void Sign(std::span<const std::string> arguments) {
    std::string key;
    std::string tree;
    std::map<std::string, Bytes> applications;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that comes last, without its value, matches neither this nor the next branch
        // and ends in the error below.
        if (argument == "--key" && i + 1 < arguments.size()) {
            key = arguments[++i];
        } else if (argument == "--application" && i + 1 < arguments.size()) {
            const std::string& file = arguments[++i];
            // Only the last part of the path counts: "out/game.apk" is listed as "game.apk". A
            // second file of that name replaces the first.
            applications[std::filesystem::path(file).filename()] = ReadFile(file);
        } else if (!argument.starts_with("--") && tree.empty()) {
            // Only one tree is taken; a second bare argument is refused.
            tree = argument;
        } else {
            throw Error(Format("cannot use the argument {0}\n{1}", argument, kUsage));
        }
    }
    if (key.empty() || tree.empty()) throw Error(Format("a key and a tree are needed\n{0}", kUsage));
    SignServerVersion(tree, ReadSigningKey(key), applications);
}

}  // namespace
}  // namespace noxa

int main(int argc, char** argv) {
    try {
        // The temporary vector lives until the call returns, so the span that Sign receives stays
        // valid.
        noxa::Sign(std::vector<std::string>(argv + 1, argv + argc));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "noxa-sign: %s\n", error.what());
        return 1;
    }
}

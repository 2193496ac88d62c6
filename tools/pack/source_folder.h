#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/json.h"

namespace noxa {

/// Files by their path.
using FileSet = std::map<std::string, Bytes>;

/// A game's source content; docs/content.md gives the layout. Every failure is an `Error` that names the file.
class SourceFolder {
public:
    /// The files of each further folder are added to those of the folders before it, or replace them.
    explicit SourceFolder(const std::vector<std::string>& folders);

    /// The files below a folder, by their path within it.
    FileSet Below(const std::string& folder) const;
    /// The folders of "bundles" by bundle name: on each way down, the first folder that holds a file.
    std::map<std::string, FileSet> Bundles() const;
    /// Null if there is no such file.
    Json ReadJson(const std::string& path) const;

private:
    FileSet m_Files;
};

}  // namespace noxa

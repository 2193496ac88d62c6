#pragma once

#include <vector>

#include "engine/core/ordered_map.h"

namespace noxa {

/// A file of "key = value" lines, without comments or sections. Keys keep the order in which they first came.
/// The file system's errors are thrown.
class SimpleGameConfig {
public:
    /// Reads the file, if there is one.
    SimpleGameConfig(std::string path, bool readOnly);

    void Parse();
    /// Trims both, and does nothing if either is then empty: a key cannot be cleared.
    void SetValue(std::string_view key, std::string_view value);
    std::string GetValue(std::string_view key, std::string_view defaultValue) const;
    std::string operator[](std::string_view key) const { return GetValue(key, ""); }
    /// Appends to the list, and returns its new size.
    int GetAllKeys(std::vector<std::string>& keyList) const;
    /// Does nothing if it is read-only.
    void Save() const;

private:
    std::string _path;
    bool _readOnly;
    OrderedMap<std::string, std::string> _fields;
};

}  // namespace noxa

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

/// Turns the name of a script into its bytes, for `require`, `dofile` and `loadfile`.
class ScriptFinder {
public:
    /// Gets the name as the script gave it. None means that there is no such script; no bytes are an empty one.
    using ReadHook = std::function<std::optional<Bytes>(std::string_view name)>;
    /// Whether the hook would find a script of that name, without reading it.
    using HasHook = std::function<bool(std::string_view name)>;

    /// Folders are searched in the order in which they were added. Adding one again changes nothing.
    void AddSearchPath(std::string folder);

    /// The path of the first file of that name, which is lower-cased and given the extension if it lacks it.
    /// A rooted name is returned without a search, and so is the empty name: the file need not exist then.
    std::optional<std::string> Find(std::string_view name, std::string_view extension = ".lua") const;

    /// Makes `Read` ask the hook instead of reading the file that `Find` names.
    void SetReadHook(ReadHook hook) { m_ReadHook = std::move(hook); }
    std::optional<Bytes> Read(std::string_view name) const;

    /// Makes `Has` ask the hook too, which should come with a read hook.
    void SetHasHook(HasHook hook) { m_HasHook = std::move(hook); }
    /// Whether `Read` would find a script of that name.
    bool Has(std::string_view name) const;

private:
    std::vector<std::string> m_SearchPaths;
    ReadHook m_ReadHook;
    HasHook m_HasHook;
};

}  // namespace noxa

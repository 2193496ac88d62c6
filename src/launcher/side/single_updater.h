#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/routine.h"
#include "engine/gui/text/text_graphic.h"

namespace noxa {

/// A stand-alone updater's start: it reads the update list that its first argument names, and goes no further.
class GP_SingleUpdater {
public:
    using Entries = OrderedMap<std::string, std::string>;

    /// The list is a text: the base URL, the base folder, then a line for each key and one for its value.
    static void EncodeUpdateList(const std::string& filePath, const std::string& baseUrl, const std::string& baseFolder,
                                 const Entries& entries);
    /// Adds to `entries`. Throws for a list that is cut short, and for a key that is there already.
    static void DecodeUpdateList(const std::string& filePath, std::string& baseUrl, std::string& baseFolder,
                                 Entries& entries);

    Routine Start();

    Ref<TextGraphic> ProgressInfo;
};

}  // namespace noxa

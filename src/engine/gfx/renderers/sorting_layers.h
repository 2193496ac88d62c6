#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_builder.h"

namespace noxa {

/// Named bands of the drawing order, which count before a sorting order and a queue. The setting "SortingLayers"
/// lists them from back to front, separated by ";". "Default" has id 0, and comes first unless it is listed.
class SortingLayers {
public:
    static void Describe(TypeBuilder<SortingLayers>& type);

    /// Replaces the list.
    static void Define(std::vector<std::string> backToFront);

    /// An unknown name or id stands for "Default".
    static int NameToId(std::string_view name);
    static std::string IdToName(int id);
    /// Its place counted from "Default"; a larger one draws later.
    static int Rank(int id);
};

}  // namespace noxa

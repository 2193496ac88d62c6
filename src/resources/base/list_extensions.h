#pragma once

#include <utility>
#include <vector>

namespace noxa {

struct ListExtensions {
    /// Removes an element in constant time by moving the last one into its place. An empty list is left alone.
    template <class T>
    static void RemoveAtSwapBack(std::vector<T>& list, size_t index) {
        if (list.empty()) return;
        if (index != list.size() - 1) list.at(index) = std::move(list.back());
        list.pop_back();
    }
};

}  // namespace noxa

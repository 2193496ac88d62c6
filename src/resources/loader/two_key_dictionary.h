#pragma once

#include <utility>
#include <vector>

#include "engine/core/ordered_map.h"

namespace noxa {

/// A map of maps, in the order of insertion.
template <class K1, class K2, class V>
class GP_TwoKeyDictionary : public OrderedMap<K1, OrderedMap<K2, V>> {
public:
    /// Null if either key is missing.
    const V* TryGetValue(const K1& key1, const K2& key2) const {
        const auto outer = this->find(key1);
        if (outer == this->end()) return nullptr;
        const auto inner = outer->second.find(key2);
        return inner == outer->second.end() ? nullptr : &inner->second;
    }
    bool ContainsKey(const K1& key1, const K2& key2) const { return TryGetValue(key1, key2) != nullptr; }

    /// A value that is there already stays.
    void Add(const K1& key1, const K2& key2, V value) { (*this)[key1].try_emplace(key2, std::move(value)); }
    /// The first key goes with the last of its values.
    bool Remove(const K1& key1, const K2& key2) {
        const auto outer = this->find(key1);
        if (outer == this->end() || outer->second.erase(key2) == 0) return false;
        if (outer->second.empty()) this->erase(outer);
        return true;
    }

    /// The keys of the first entry that equals `value`.
    bool Find(const V& value, K1& key1, K2& key2) const {
        for (const auto& [outerKey, inner] : *this) {
            for (const auto& [innerKey, stored] : inner) {
                if (!(stored == value)) continue;
                key1 = outerKey;
                key2 = innerKey;
                return true;
            }
        }
        return false;
    }

    std::vector<K1> GetKey1s() const { return KeysOf(*this); }
    std::vector<K2> GetKey2s(const K1& key1) const {
        const auto outer = this->find(key1);
        return outer == this->end() ? std::vector<K2>() : KeysOf(outer->second);
    }

private:
    template <class Key, class T>
    static std::vector<Key> KeysOf(const OrderedMap<Key, T>& map) {
        std::vector<Key> keys;
        for (const auto& entry : map) keys.push_back(entry.first);
        return keys;
    }
};

}  // namespace noxa

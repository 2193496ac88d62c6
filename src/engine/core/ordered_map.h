#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace noxa {

/// Lets a map with `std::string` keys be searched by any text without a copy.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

/// A hash map that iterates in the order in which its keys were first added. It has the standard containers'
/// interface, and entries never move.
template <class Key, class T>
class OrderedMap {
    using Entries = std::list<std::pair<const Key, T>>;
    // Text keys are indexed by views of the entries' own keys.
    using Lookup = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Entries::value_type;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) try_emplace(key, value);
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap other) noexcept {
        m_Entries.swap(other.m_Entries);
        m_Index.swap(other.m_Index);
        return *this;
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    iterator find(const Lookup& key) {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? end() : found->second;
    }
    const_iterator find(const Lookup& key) const { return const_cast<OrderedMap&>(*this).find(key); }
    bool contains(const Lookup& key) const { return m_Index.contains(key); }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        if (const auto found = find(key); found != end()) return {found, false};
        const auto added = m_Entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                             std::forward_as_tuple(std::forward<Args>(args)...));
        m_Index.emplace(added->first, added);
        return {added, true};
    }
    /// A key that is already there keeps its place.
    void insert_or_assign(const Key& key, T value) {
        if (const auto [entry, added] = try_emplace(key, std::move(value)); !added) entry->second = std::move(value);
    }
    T& operator[](const Key& key) { return try_emplace(key).first->second; }

    iterator erase(const_iterator entry) {
        m_Index.erase(entry->first);
        return m_Entries.erase(entry);
    }
    size_t erase(const Lookup& key) {
        const auto found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    void clear() {
        m_Index.clear();
        m_Entries.clear();
    }

private:
    Entries m_Entries;
    std::unordered_map<Lookup, iterator> m_Index;
};

}  // namespace noxa

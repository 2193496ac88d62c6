/*
 * Gives each distinct name a number from one table behind a lock, and turns numbers back into
 * names. Names are never removed, so a number keeps its meaning as long as the program runs.
 */
#include "engine/gfx/shading/property_id.h"

#include <deque>
#include <mutex>

namespace noxa {
namespace {

struct NameTable {
    /// Never destroyed: ids are made by static initialisers, and may be read by static destructors.
    static NameTable& Get() {
        static NameTable& table = *new NameTable;
        return table;
    }

    std::mutex mutex;
    // A deque does not move its strings as it grows at the end, so the views that key the numbers
    // and the references that Name returns stay valid.
    std::deque<std::string> names{""};
    std::unordered_map<std::string_view, int> numbers{{"", 0}};
};

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    NameTable& table = NameTable::Get();
    const std::scoped_lock lock(table.mutex);
    auto found = table.numbers.find(name);
    if (found == table.numbers.end()) {
        // Taken before the name is added, so it is the name's index: the first new name gets 1.
        const int number = static_cast<int>(table.names.size());
        found = table.numbers.emplace(table.names.emplace_back(name), number).first;
    }
    m_Number = found->second;
}

PropertyId PropertyId::FromNumber(int number) {
    PropertyId id;
    id.m_Number = number;
    return id;
}

const std::string& PropertyId::Name() const {
    NameTable& table = NameTable::Get();
    const std::scoped_lock lock(table.mutex);
    // A negative number becomes a huge size and so falls to entry 0 as well.
    return table.names[static_cast<size_t>(m_Number) < table.names.size() ? m_Number : 0];
}

Fit ValueTraits<PropertyId>::FitOf(const Value& value) {
    return value.Peek<std::string>() || value.IsNumeric() ? Fit::Exact : Fit::None;
}

PropertyId ValueTraits<PropertyId>::From(const Value& value) {
    const std::string* name = value.Peek<std::string>();
    return name ? PropertyId(*name) : PropertyId::FromNumber(FromValue<int>(value));
}

}  // namespace noxa

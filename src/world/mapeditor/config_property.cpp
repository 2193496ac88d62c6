/*
 * Turns a row's cells into typed values and back. `Init` checks the item's cell count against its
 * type, sizes the arrays and fills them through `Read`. The setters and `WriteBack` use `Read`
 * too, so that a text and its number change together. `Store` finally puts the values into the
 * row's cells.
 */
#include "world/mapeditor/config_property.h"

#include "engine/core/text.h"
#include "world/mapeditor/editor_texts.h"
#include "world/mapeditor/editor_util.h"

namespace noxa {
namespace {

/// None for an unknown type.
std::optional<bool> TakesCellCount(std::string_view type, size_t count) {
    if (type == "Int32" || type == "Single" || type == "String") return count == 1;
    if (type == "Vector3") return count == 3;
    // No cells at all pass as well and give an empty vector; 6 cells make two vectors, and 7 are
    // refused.
    if (type == "Vector3[]") return count % 3 == 0;
    return std::nullopt;
}

template <class T>
T FirstOf(const std::vector<T>& entries) {
    return entries.empty() ? T() : entries[0];
}

}  // namespace

void ME_SingleConfigProperty::Init(std::string_view templateName, const ME_ConfigTemplateItem& item, std::span<const std::string> cells) {
    *this = {};
    TemplateItem = item;
    const size_t count = item.Indexes.size();
    const std::optional<bool> fits = TakesCellCount(item.Type, count);
    const auto badIndexes = [&] { return ME_L10N::TrFormat("ConfigTemplateIndexesError", templateName, item.Name); };
    // `fits` has three states, and this test catches two: no value for an unknown type, and false
    // for a known type with a wrong count.
    if (fits != true) {
        Error = fits ? badIndexes() : ME_L10N::TrFormat("UnsupportConfigTemplateType", templateName, item.Type);
        return;
    }

    // The array sizes tell `Read` how to parse. A "Vector3" item gets three texts, three floats
    // and no integers, a "String" item texts only.
    Strings.resize(count);
    Int32s.resize(item.Type == "Int32" ? count : 0);
    Singles.resize(item.Type != "Int32" && item.Type != "String" ? count : 0);
    for (size_t entry = 0; entry < count && Error.empty(); ++entry) {
        const int index = item.Indexes[entry];
        if (index < 0 || index >= std::ssize(cells)) {
            Error = badIndexes();
        } else if (!Read(entry, cells[index])) {
            Error = ME_L10N::TrFormat("ParseFieldException", cells[index], templateName, item.Name);
        }
    }
}

// Parses before it stores, so a cell that fails leaves the old number and the old text in place.
bool ME_SingleConfigProperty::Read(size_t entry, const std::string& cell) {
    if (entry >= Strings.size()) return false;
    if (entry < Int32s.size()) {
        const std::optional<int> number = text::ParseInt(cell);
        if (!number) return false;
        Int32s[entry] = *number;
    } else if (entry < Singles.size()) {
        const std::optional<float> number = text::ParseFloat(cell);
        if (!number) return false;
        Singles[entry] = *number;
    }
    Strings[entry] = cell;
    return true;
}

template <> int ME_SingleConfigProperty::GetValue() const { return FirstOf(Int32s); }

template <> float ME_SingleConfigProperty::GetValue() const { return FirstOf(Singles); }

template <> std::string ME_SingleConfigProperty::GetValue() const { return FirstOf(Strings); }

template <>
std::vector<Vector3> ME_SingleConfigProperty::GetValue() const {
    std::vector<Vector3> vectors;
    // Stops before an incomplete trio, so a lone float gives no vector.
    for (size_t i = 0; i + 3 <= Singles.size(); i += 3) vectors.emplace_back(Singles[i], Singles[i + 1], Singles[i + 2]);
    return vectors;
}

template <> Vector3 ME_SingleConfigProperty::GetValue() const { return FirstOf(GetValue<std::vector<Vector3>>()); }

void ME_SingleConfigProperty::SetValue(int value) { Read(0, ToText(value)); }

void ME_SingleConfigProperty::SetValue(const std::string& value) { Read(0, value); }

void ME_SingleConfigProperty::SetValue(const std::vector<Vector3>& values) {
    // Entry 4 is component 1 of vector 1. `Read` refuses entries past the item's cells, so the
    // number of vectors cannot grow here, and with fewer values the remaining cells stay as they
    // were.
    for (size_t entry = 0; entry < values.size() * 3; ++entry) SetNumber(entry, values[entry / 3][entry % 3]);
}

void ME_SingleConfigProperty::SetNumber(size_t entry, float value) { Read(entry, ToText(value)); }

ME_SingleConfigProperty ME_SingleConfigProperty::Clone() const {
    ME_SingleConfigProperty copy = *this;
    copy.Error.clear();
    return copy;
}

void ME_SingleConfigProperty::Combine(const ME_SingleConfigProperty& other) {
    for (size_t entry = 0; entry < std::min(Strings.size(), other.Strings.size()); ++entry) {
        // Only the text is marked; the number beside it stays. A marked text remains marked
        // through later calls.
        if (Strings[entry] != other.Strings[entry]) Strings[entry] = ME_Util::MultiValue;
    }
}

void ME_SingleConfigProperty::WriteBack(const ME_SingleConfigProperty& view) {
    for (size_t entry = 0; entry < view.Strings.size(); ++entry) {
        // `Read` brings the number along with the text, and a view text that does not parse leaves
        // this cell alone.
        if (view.Strings[entry] != ME_Util::MultiValue) Read(entry, view.Strings[entry]);
    }
}

void ME_SingleConfigProperty::Store(std::span<std::string> cells) const {
    if (!Error.empty()) return;
    for (size_t entry = 0; entry < std::min(Strings.size(), TemplateItem.Indexes.size()); ++entry) {
        const size_t index = TemplateItem.Indexes[entry];
        // A negative index turns into a huge `size_t` and fails the test. Integers and strings are
        // written as the text they hold.
        if (index < cells.size()) cells[index] = entry < Singles.size() ? ToText(Singles[entry], "0.##") : Strings[entry];
    }
}

}  // namespace noxa

#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "world/mapeditor/config_template.h"

namespace noxa {

/// One value of a row: its cells as texts and, by its type, as numbers too.
///
/// To edit several rows at once, `Clone` the first one's property, `Combine` that view with the others', set what is to
/// change, and `WriteBack` the view into each.
class ME_SingleConfigProperty {
public:
    /// Reads up to the first cell that is missing or does not suit the type, which `Error` then names.
    void Init(std::string_view templateName, const ME_ConfigTemplateItem& item, std::span<const std::string> cells);

    /// `T` is `int`, `float`, `std::string`, `Vector3` or a vector of those. What it does not hold reads as zero.
    template <class T>
    T GetValue() const;
    /// What does not fit its cells is left out.
    void SetValue(int value);
    void SetValue(float value) { SetNumber(0, value); }
    void SetValue(const std::string& value);
    void SetValue(Vector3 value) { SetValue(std::vector<Vector3>{value}); }
    void SetValue(const std::vector<Vector3>& values);

    /// Without the error.
    ME_SingleConfigProperty Clone() const;
    /// Marks the texts that differ from the other's with `ME_Util::MultiValue`.
    void Combine(const ME_SingleConfigProperty& other);
    /// Takes the view's cells that are not marked.
    void WriteBack(const ME_SingleConfigProperty& view);
    /// Writes it into a row, numbers with at most two decimals. With an error it writes nothing, so that what could not
    /// be read is not lost.
    void Store(std::span<std::string> cells) const;

    std::string Error;
    ME_ConfigTemplateItem TemplateItem;
    std::vector<std::string> Strings;
    std::vector<float> Singles;
    std::vector<int> Int32s;

private:
    /// Answers whether the cell suits the type.
    bool Read(size_t entry, const std::string& cell);
    void SetNumber(size_t entry, float value);
};

template <> int ME_SingleConfigProperty::GetValue() const;
template <> float ME_SingleConfigProperty::GetValue() const;
template <> std::string ME_SingleConfigProperty::GetValue() const;
template <> std::vector<Vector3> ME_SingleConfigProperty::GetValue() const;
template <> Vector3 ME_SingleConfigProperty::GetValue() const;

}  // namespace noxa

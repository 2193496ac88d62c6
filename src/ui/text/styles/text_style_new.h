#pragma once

#include "engine/scene/component.h"

namespace noxa {

/// Gives the `SdfText` of its object a numbered style, when the number is set and not before. Outline and shadow need
/// a `SimpleSdfText`.
class TextStyleNew final : public Component {
public:
    static void Describe(TypeBuilder<TextStyleNew>& type);

    int Id() const { return m_Id; }
    void SetId(int id);

    /// An unknown number applies the default style.
    void UpdateText();

private:
    int m_Id = 0;
};

}  // namespace noxa

#pragma once

#include "engine/scene/scene_object.h"

namespace noxa {

/// Removes from the input field on its object what may not be typed there.
class UIInputFieldExtend final : public Component {
public:
    static void Describe(TypeBuilder<UIInputFieldExtend>& type);

    /// Whether digits, ideographs, capitals and small letters are allowed.
    bool Number = true;
    bool Chinese = true;
    bool ENGLISH = true;
    bool english = true;
    std::vector<std::string> CustomList;  ///< Kept for content.
    std::string customString;             ///< A pattern of further text to remove, in any case.

private:
    void Start() override;
    std::string Filtered(std::string text) const;
};

}  // namespace noxa

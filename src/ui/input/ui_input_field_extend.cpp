/*
 * Rewrites the text of an input field whenever it changes, deleting the character classes that are
 * switched off and then the matches of a custom pattern.
 */
#include "ui/input/ui_input_field_extend.h"

#include "engine/gui/controls/input_field.h"
#include "engine/os/regex.h"

namespace noxa {

void UIInputFieldExtend::Describe(TypeBuilder<UIInputFieldExtend>& type) {
    using Self = UIInputFieldExtend;
    type.Field("Number", &Self::Number, Stored)
        .Field("Chinese", &Self::Chinese, Stored)
        .Field("ENGLISH", &Self::ENGLISH, Stored)
        .Field("english", &Self::english, Stored)
        .Field("CustomList", &Self::CustomList, Stored)
        .Field("customString", &Self::customString, Stored);
}

void UIInputFieldExtend::Start() {
    auto* field = Owner().GetComponent<InputFieldBase>();
    if (field)
        field->onValueChanged.Connect(
            this, [this, field](const std::string&) { field->SetText(Filtered(field->GetText())); });
}

std::string UIInputFieldExtend::Filtered(std::string text) const {
    const std::pair<bool, const char*> classes[] = {
        {Chinese, "[一-龻]"}, {Number, R"(\d+)"}, {ENGLISH, "[A-Z]+"}, {english, "[a-z]+"}};
    // With Number and ENGLISH off, "aB3" first loses the 3 and then the B, leaving "a".
    for (const auto& [allowed, pattern] : classes) {
        if (!allowed) text = Regex(pattern).Replace(text, "");
    }
    // Runs on what the classes left, so it can match across a gap: with Number off, "a1b" becomes
    // "ab", which the pattern "ab" then removes.
    return customString.empty() ? text : Regex(customString, {.ignoreCase = true}).Replace(text, "");
}

}  // namespace noxa

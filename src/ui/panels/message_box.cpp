/*
 * Shows a message box to host code through static calls and reports the answer in a shared
 * operation. The box created last registers itself in a service, `ShowMessageBox` fills in its
 * texts and resets the operation, and a button's handler hides the box and marks the operation as
 * done. The caller polls that same object, so it is changed in place and not replaced.
 */
#include "ui/panels/message_box.h"

#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/gui/text/text_graphic.h"

namespace noxa {

namespace {

struct CurrentBox {
    Ref<QZMessageBox> box;
};

}  // namespace

void QZMessageBox::Describe(TypeBuilder<QZMessageBox>& type) {
    type.Field("transform", &QZMessageBox::m_Root, Stored)
        .Method("OnOkBtnClick", &QZMessageBox::OnOkBtnClick, ByName)
        .Method("OnCancelBtnClick", &QZMessageBox::OnCancelBtnClick, ByName)
        .Method("OnConfirmBtnClick", &QZMessageBox::OnConfirmBtnClick, ByName);
}

QZMessageBox* QZMessageBox::Instance() {
    return Service<CurrentBox>().box.Get();
}

void QZMessageBox::OnCreate() {
    // A newer box simply takes the place of the earlier one, which is neither closed nor answered.
    Service<CurrentBox>().box = this;
}

// The operation is reset last, so an error about a missing child leaves the previous answer in it.
std::shared_ptr<MessageBoxOperation> QZMessageBox::ShowMessageBox(std::string title, std::string msg,
                                                                  MessageBoxType type, Label okstring,
                                                                  Label cancelstring, Label confirmstring) {
    const QZMessageBox* box = Instance();
    if (!box) return std::make_shared<MessageBoxOperation>(MessageBoxOperation{true, MessageBoxResult::Ok});

    box->Root().Owner().SetActive(true);
    box->Write("TitleBack/Title", std::move(title));
    box->Write("MsgBack/Msg", std::move(msg));
    if (type == MessageBoxType::OkCancel || type == MessageBoxType::Confirm) {
        box->Child("OkBtn").SetActive(type == MessageBoxType::OkCancel);
        box->Child("CancelBtn").SetActive(type == MessageBoxType::OkCancel);
        box->Child("ConfirmBtn").SetActive(type == MessageBoxType::Confirm);
    }
    // All three labels are written whatever the type, so even the hidden buttons must exist. A
    // missing label gets the default, while an empty string is shown as it is.
    box->Write("OkBtn/Text", okstring.value_or("OK"));
    box->Write("CancelBtn/Text", cancelstring.value_or("Cancel"));
    box->Write("ConfirmBtn/Text", confirmstring.value_or("OK"));

    *box->m_Oper = {false, MessageBoxResult::Cancel};
    return box->m_Oper;
}

void QZMessageBox::Answer(MessageBoxResult result) {
    Root().Owner().SetActive(false);
    *m_Oper = {true, result};
}

Transform& QZMessageBox::Root() const {
    return m_Root ? *m_Root : GetTransform();
}

// Throws instead of returning null, so callers can use the result directly. The path starts at
// `Root()`, as in "OkBtn/Text".
SceneObject& QZMessageBox::Child(std::string_view path) const {
    Transform* child = Root().Find(path);
    if (!child) throw Error(Format("{0} has no child \"{1}\"", Place(), path));
    return child->Owner();
}

void QZMessageBox::Write(std::string_view path, std::string words) const {
    auto* label = Child(path).GetComponent<TextGraphic>();
    if (!label) throw Error(Format("\"{0}\" of {1} is no text", path, Place()));
    label->SetText(std::move(words));
}

}  // namespace noxa

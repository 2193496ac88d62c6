#pragma once

#include "engine/scene/component.h"

namespace noxa {

class RectTransform;

enum class MessageBoxType { OkCancel, Confirm };
enum class MessageBoxResult { Ok, Cancel, Confirm };

/// The answer to a message box; await it with `Polled`.
struct MessageBoxOperation {
    bool IsDone() const { return isDone; }
    bool MoveNext() const { return !isDone; }

    bool isDone = false;
    MessageBoxResult result = MessageBoxResult::Ok;
};

/// A modal message box for host code.
///
/// Its root holds the texts "TitleBack/Title" and "MsgBack/Msg", and the buttons "OkBtn", "CancelBtn" and "ConfirmBtn",
/// each with a label "Text". Content wires their clicks to the three handlers.
class QZMessageBox final : public Component {
public:
    using Label = std::optional<std::string>;

    static void Describe(TypeBuilder<QZMessageBox>& type);

    /// The box that was created last, or null.
    static QZMessageBox* Instance();

    /// Every showing of a box gives the same operation, so read its result before the next. Without a box it is done
    /// at once, with `Ok`.
    static std::shared_ptr<MessageBoxOperation> ShowMessageBox(std::string title, std::string msg, MessageBoxType type,
                                                               Label okstring = {}, Label cancelstring = {},
                                                               Label confirmstring = {});

    void OnOkBtnClick() { Answer(MessageBoxResult::Ok); }
    void OnCancelBtnClick() { Answer(MessageBoxResult::Cancel); }
    void OnConfirmBtnClick() { Answer(MessageBoxResult::Confirm); }

private:
    void OnCreate() override;
    Transform& Root() const;
    SceneObject& Child(std::string_view path) const;
    void Write(std::string_view path, std::string words) const;
    void Answer(MessageBoxResult result);

    Ref<RectTransform> m_Root;  // Empty: its own object.
    std::shared_ptr<MessageBoxOperation> m_Oper = std::make_shared<MessageBoxOperation>();
};

}  // namespace noxa

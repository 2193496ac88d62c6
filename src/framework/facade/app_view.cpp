#include "framework/facade/app_view.h"

namespace noxa {
namespace {

MessageNames Heard() {
    return {NotiConst::LAUNCH_SHOW_MESSAGE, NotiConst::UPDATE_EXTRACT, NotiConst::UPDATE_DOWNLOAD,
            NotiConst::LAUNCH_SHOW_PROGRESS};
}

}  // namespace

void AppView::OnCreate() {
    RemoveMessage(*this, Heard());
    RegisterMessage(*this, Heard());
}

void AppView::OnMessage(const IMessage& received) {
    if (!received.Body().IsNil() && std::ranges::count(Heard(), received.Name()) > 0) {
        message = received.Body().ToString();
    }
}

}  // namespace noxa

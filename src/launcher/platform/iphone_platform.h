#pragma once

#include "launcher/platform/platform.h"

namespace noxa {

/// An application cannot install another here: every route ends on a page.
class GP_IPhonePlatform final : public GP_Platform {
public:
    /// `market` is the store's address, with {0} for the application.
    void JumpToTheMarket(const std::string& appPkg, const std::string& market) override;
    /// Opens the server's download page, and quits.
    void RestartApplication() override;
    /// Does not return.
    void QuitApplication() override;
};

}  // namespace noxa

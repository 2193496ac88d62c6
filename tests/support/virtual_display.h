#pragma once

#include "engine/gfx/resources/picture.h"
#include "engine/os/child_process.h"

namespace noxa::test {

/// An X server of the test's own. While it lives, this process and the programs that it starts open their windows
/// there; it must outlive them.
class VirtualDisplay {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    VirtualDisplay();
    ~VirtualDisplay();

    /// What the display shows, as another program sees it.
    Picture Capture() const;

private:
    ChildProcess m_Server;
    std::string m_Name;
};

}  // namespace noxa::test

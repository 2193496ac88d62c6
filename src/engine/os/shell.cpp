#include "engine/os/shell.h"

#include <SDL.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/os/web/url.h"

namespace noxa {

namespace {

bool HasDesktop() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string Shell::Clipboard() const {
    if (!HasDesktop()) return m_Clipboard;
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Shell::SetClipboard(std::string text) {
    if (HasDesktop() && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("Cannot set the clipboard: {0}", SDL_GetError());
    }
    m_Clipboard = std::move(text);
}

void Shell::SetSleepTimeout(int seconds) {
    m_SleepTimeout = seconds;
    if (!HasDesktop()) return;
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Shell::OpenAddress(std::string address) {
    Log::Info("Opening {0}", address);
    // Addresses come from servers, and a desktop would run a local file as readily as it shows a page.
    if (HasDesktop() && IsWebAddress(address) && SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Cannot open {0}: {1}", address, SDL_GetError());
    }
    m_OpenedAddresses.push_back(std::move(address));
}

}  // namespace noxa

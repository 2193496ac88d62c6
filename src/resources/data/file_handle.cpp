/*
 * Fetches a file for whoever awaits the handle and makes it the handle's content. Request starts
 * the download, IsDone notices its end when polled and passes it to TakeResult, and parsing ends
 * in the overrides at the bottom, whose SetContent reports a change.
 */
#include "resources/data/file_handle.h"

#include "engine/core/scope_exit.h"
#include "resources/base/patcher_log.h"
#include "resources/download/request.h"

namespace noxa {

std::shared_ptr<GP_BaseFileHandle> GP_BaseFileHandle::Request(const std::string& cachePath,
                                                              const std::string& localPath,
                                                              const std::string& remotePath, bool ignoreCache,
                                                              bool autoCache) {
    ClearError();
    m_Request = GP_Request::Create(cachePath, localPath, remotePath)->RequestFile(ignoreCache, autoCache);
    SetAutoSaveState(false, cachePath.empty() ? std::nullopt : std::optional(cachePath));
    return SharedAs<GP_BaseFileHandle>();
}

bool GP_BaseFileHandle::IsDone() {
    // The request is cleared before its result is taken, so a result is taken once and a nested
    // IsDone call already answers true.
    if (m_Request && m_Request->IsDone()) TakeResult(*std::exchange(m_Request, nullptr));
    return !m_Request;
}

Vector2 GP_BaseFileHandle::Progress() const { return m_Request ? m_Request->Progress() : Vector2(0, 0); }

void GP_BaseFileHandle::TakeResult(const GP_Request& request) {
    if (!SetError(request)) return;
    // Parsing can end in ContentChanged, which with auto-save on would write the fetched content
    // straight back. The guard restores the setting after a throw too.
    const ScopeExit restore([this, autoSave = std::exchange(AutoSave, false)] { AutoSave = autoSave; });
    try {
        LoadFrom(request);
    } catch (const std::exception& error) {
        // Thrown from here it would land in the pump, and whoever awaits the handle would never hear of it.
        SetError(error);
        GP_Debug::LogError(*this);
    }
}

bool GP_ByteFileHandle::LoadFromBytes(ByteSpan bytes) {
    SetContent({bytes.begin(), bytes.end()});
    return true;
}

bool GP_TextFileHandle::LoadFromString(std::string_view text) {
    SetContent(std::string(text));
    return true;
}

}  // namespace noxa

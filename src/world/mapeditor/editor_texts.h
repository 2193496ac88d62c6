#pragma once

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace noxa {

/// The map editor's texts by key.
struct ME_L10N {
    /// The language in use; there is one, Chinese.
    static inline int Index = 0;

    /// The key itself if it, or the language, has no entry.
    static std::string Tr(std::string_view key);
    /// The caption of a control.
    static std::string GUIContent(std::string_view key) { return Tr(key); }

    template <class... Args>
    static std::string TrFormat(std::string_view key, const Args&... args) {
        return Format(Tr(key), args...);
    }

    template <class... Args>
    static void TrLogError(std::string_view key, const Args&... args) {
        SetError(key, args...);
    }

    /// Logs the text as an error, and returns it.
    template <class... Args>
    static std::string SetError(std::string_view key, const Args&... args) {
        std::string text = TrFormat(key, args...);
        Log::Error(text);
        return text;
    }
};

}  // namespace noxa

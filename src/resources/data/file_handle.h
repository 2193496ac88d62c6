#pragma once

#include <memory>
#include <string>

#include "engine/core/ordered_map.h"
#include "resources/data/file_content.h"
#include "resources/scheduling/awaitables.h"

namespace noxa {

/// An awaitable that takes a file's content when its request completes. A failed request leaves the content as it
/// was, and its error in the handle. Main thread only.
class GP_BaseFileHandle : public GP_YieldInstruction, public FileContent {
public:
    EnumDataType DataType() const override { return EnumDataType::Bytes; }

    /// Starts a `GP_Request`, turns auto-save off and makes the cache path the save path. Returns the handle.
    std::shared_ptr<GP_BaseFileHandle> Request(const std::string& cachePath, const std::string& localPath,
                                               const std::string& remotePath, bool ignoreCache, bool autoCache);
    bool IsDone() override;
    Vector2 Progress() const override;

private:
    void TakeResult(const GP_Request& request);

    std::shared_ptr<GP_Request> m_Request;
};

/// A handle whose content is a `T`, which starts out default-constructed.
template <class T>
class GP_ContentFileHandle : public GP_BaseFileHandle {
public:
    const T& Content() const { return m_Content; }
    /// Counts as a change unless the two are equal.
    void SetContent(T content) {
        if constexpr (std::equality_comparable<T>) {
            if (content == m_Content) return;
        }
        m_Content = std::move(content);
        ContentChanged();
    }

protected:
    T m_Content{};
};

class GP_ByteFileHandle final : public GP_ContentFileHandle<Bytes> {
public:
    bool LoadFromBytes(ByteSpan bytes) override;
    Bytes SaveToBytes() override { return m_Content; }
};

class GP_TextFileHandle final : public GP_ContentFileHandle<std::string> {
public:
    EnumDataType DataType() const override { return EnumDataType::String; }
    bool LoadFromString(std::string_view text) override;
    std::string SaveToString() override { return m_Content; }
};

}  // namespace noxa

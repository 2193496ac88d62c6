#pragma once

#include <optional>
#include <string>

#include "engine/core/bytes.h"

namespace noxa {

class GP_Request;

/// What the data files and the file handles share: content that is parsed from, and saved as, either bytes or text.
/// A save replaces its file atomically.
class FileContent {
public:
    enum class EnumDataType { Bytes, String };

    virtual ~FileContent() = default;

    /// Chooses which of the two forms below files are read and written in.
    virtual EnumDataType DataType() const = 0;
    /// These throw for content that cannot be parsed.
    virtual bool LoadFromBytes(ByteSpan /*bytes*/) { return true; }
    virtual bool LoadFromString(std::string_view /*text*/) { return true; }
    virtual Bytes SaveToBytes() { return {}; }
    virtual std::string SaveToString() { return {}; }

    /// Turns auto-save off and makes `path` the save path. False if there is no such file.
    bool LoadFromFile(const std::string& path);
    /// Without a path it goes to the save path; an empty one writes nothing. Missing folders are always made.
    void SaveToFile(const std::optional<std::string>& path = {}, bool autoCreateDirectory = false);

    /// Without a path, the save path stays.
    void SetAutoSaveState(bool autoSave, std::optional<std::string> savePath = {});
    const std::string& SavePath() const { return m_SavePath; }
    /// Marks it dirty, and saves it if auto-save is on.
    void ContentChanged();

    bool IsDirty = false;
    bool AutoSave = false;

protected:
    /// Parses what a request has fetched.
    void LoadFrom(const GP_Request& request);

private:
    std::string m_SavePath;
};

}  // namespace noxa

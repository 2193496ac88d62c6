#include "resources/data/file_content.h"

#include "engine/os/files.h"
#include "resources/download/request.h"

namespace noxa {

bool FileContent::LoadFromFile(const std::string& path) {
    SetAutoSaveState(false, path);
    if (!FileExists(path)) return false;
    return DataType() == EnumDataType::String ? LoadFromString(ReadTextFile(path)) : LoadFromBytes(ReadFile(path));
}

void FileContent::SaveToFile(const std::optional<std::string>& path, bool /*autoCreateDirectory*/) {
    if (const std::string target = path.value_or(m_SavePath); !target.empty()) {
        if (DataType() == EnumDataType::String) {
            WriteFileAtomically(target, SaveToString());
        } else {
            WriteFileAtomically(target, SaveToBytes());
        }
    }
    IsDirty = false;
}

void FileContent::SetAutoSaveState(bool autoSave, std::optional<std::string> savePath) {
    AutoSave = autoSave;
    if (savePath) m_SavePath = std::move(*savePath);
}

void FileContent::ContentChanged() {
    IsDirty = true;
    if (AutoSave) SaveToFile();
}

void FileContent::LoadFrom(const GP_Request& request) {
    if (DataType() == EnumDataType::String) {
        LoadFromString(request.Text().value());
    } else {
        LoadFromBytes(request.GetBytes().value());
    }
}

}  // namespace noxa

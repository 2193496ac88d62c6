#include "framework/data/simple_game_config.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/files.h"

namespace noxa {

SimpleGameConfig::SimpleGameConfig(std::string path, bool readOnly) : _path(std::move(path)), _readOnly(readOnly) {
    Parse();
}

void SimpleGameConfig::Parse() {
    _fields.clear();
    if (!FileExists(_path)) return;
    for (const std::string_view line : text::Lines(ReadTextFile(_path))) {
        if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            SetValue(line.substr(0, equals), line.substr(equals + 1));
        }
    }
}

void SimpleGameConfig::SetValue(std::string_view key, std::string_view value) {
    key = text::Trim(key);
    value = text::Trim(value);
    if (!key.empty() && !value.empty()) _fields[std::string(key)] = value;
}

std::string SimpleGameConfig::GetValue(std::string_view key, std::string_view defaultValue) const {
    const auto found = _fields.find(key);
    return found == _fields.end() ? std::string(defaultValue) : found->second;
}

int SimpleGameConfig::GetAllKeys(std::vector<std::string>& keyList) const {
    for (const auto& [key, value] : _fields) keyList.push_back(key);
    return static_cast<int>(keyList.size());
}

void SimpleGameConfig::Save() const {
    if (_readOnly) return;
    std::string content;
    for (const auto& [key, value] : _fields) content += Format("{0} = {1}\n", key, value);
    WriteFileAtomically(_path, content);
}

}  // namespace noxa

#pragma once

#include <unordered_map>

namespace noxa {

/// Where an emoji's frames lie in the sheet, side by side, in texture coordinates.
struct EmojiConfig {
    /// Width to height; 0 for a frame without height.
    float Aspect() const { return _frameHeight > 0 ? _frameWidth / _frameHeight : 0; }

    float _xOffset = 0;  ///< These two are the first frame's bottom left.
    float _yOffset = 0;
    float _frameWidth = 0;
    float _frameHeight = 0;
    int _frames = 1;
    int _height = 1;  ///< How tall it is meant to show.
};

/// The table "faces.txt" of the data folder: a line `number|x|y|width|height|frames|shown height` for each emoji.
struct EmojiTable {
    /// The default row for a number that the table lacks. The table is read on first use and then kept; while it is
    /// missing or damaged, each call tries again and throws `Error`.
    static EmojiConfig GetEmojiConfig(int number);
    /// Lines of fewer fields are skipped.
    static std::unordered_map<int, EmojiConfig> LoadEmojiConfigs();
};

}  // namespace noxa

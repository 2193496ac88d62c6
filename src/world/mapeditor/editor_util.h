#pragma once

#include <string>
#include <vector>

#include "engine/reflect/value.h"

namespace noxa {

/// Paths come back with "/" throughout.
struct ME_Util {
    /// Stands for a cell in which the selected rows differ.
    static constexpr std::string_view MultiValue = "—";
    static constexpr float NavMeshMaxDistance = 50;

    static std::string FullPath(std::string_view path);
    static void MakeSureParentDirectoryExisted(std::string_view path);
    /// The last part.
    static std::string PathName(std::string_view path);
    static std::string RaletivePath(std::string_view path, std::string_view folder);
    /// Wraps a value into a range; `min` for an empty one.
    static float FixValue(float value, float min, float max);
};

/// How far a job has come: `Min` is the step that was done last, and `Max` the final one. A new record reads as done.
struct ME_ProgressData {
    static std::vector<ME_ProgressData> CreateProgressDataArray(size_t count) { return std::vector<ME_ProgressData>(count); }

    float Value() const { return (Min + 1) / (Max + 1); }
    bool IsDone() const { return Value() >= 1; }

    std::string Text;
    float Min = 0;
    float Max = 0;
    noxa::Value UserData;
};

}  // namespace noxa

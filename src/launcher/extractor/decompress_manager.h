#pragma once

#include <string>

#include "engine/scene/component.h"

namespace noxa {

/// Unpacks the package's "compressed" files into the game folder on the first start, those that the first screens
/// need ahead of the rest. "absinfo.dat" lists them, and "decompressed.record" marks a complete extraction.
///
/// It runs where a scene carries it, once in a process. A failure tells the player and quits. Main thread only.
class DecompressManager final : public Component {
public:
    static void Describe(TypeBuilder<DecompressManager>&) {}

    static bool IsDone();
    static bool FileDecompressed(const std::string& file);
    /// From 0 to 1, over the files that are needed first.
    static float GetMustDecompressProcess();
    static bool IsMustDecompressFile(std::string_view file);
    /// Has a bundle, in the current language, extracted next. Always answers true.
    static bool AddPriorTask(const std::string& file);

    static std::string GetOutPath(const std::string& file);
    static std::string GetInPath(const std::string& file);
    /// Where the file's container starts inside the installed archive; 0 on other platforms.
    static int64_t GetAndroidOffset(const std::string& file);

private:
    void Start() override { StartRoutine(Run()); }
    void OnDestroy() override;

    Routine Run();
    static void OnCompressed(const std::string& fileName);
    void Finish() const;

    float t1 = 0;
};

}  // namespace noxa

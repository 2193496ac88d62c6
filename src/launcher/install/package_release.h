#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "resources/coders/coder.h"
#include "resources/data/file_list.h"

namespace noxa {

/// Brings the files that cannot be used from inside the package into the data folder: first the copies, then the
/// decoding. Both show their progress on the launcher screen. It must outlive its tasks. Main thread only.
class PackageRelease {
public:
    using Visitor = std::function<void(const GP_FileListItem&)>;

    /// Walks the package's list. `beforeEach` sees every runtime file that the package has, released or not. The task
    /// fails with the first copy that does.
    Task<> CopyFiles(std::shared_ptr<GP_FileListHandle> localFileList, Visitor beforeEach);
    /// Decodes what `CopyFiles` found compressed, and logs the figures under `logName`.
    Task<> DecodeFiles(std::string logName);

private:
    using Paths = OrderedMap<std::string, std::string>;

    Task<> Release(std::shared_ptr<GP_FileListItem> item);
    /// Decodes each source into its target, side by side, and fails with the first failure once all have ended.
    static Task<> DoDecompressFiles(GP_CodeType type, Paths files);

    Paths m_DecodeList;
    int64_t m_DecodeSize = 0;
};

}  // namespace noxa

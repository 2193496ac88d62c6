#pragma once

#include <memory>
#include <vector>

#include "launcher/update/downloaded_file.h"

namespace noxa {

/// What has to change to get from one file list to another.
struct UpdateSet {
    using File = std::shared_ptr<DownloadedFile>;

    /// Compares the lists and looks into the download cache, in parallel; call it off the main thread.
    static UpdateSet Between(const GP_FileListHandle& serverList, const GP_FileListHandle& localList);

    /// A file that is new to the device always is, whatever its flags and its folder.
    static bool isFileNeedUpdate(const GP_FileListItem& newItem, const GP_FileListItem* localItem);
    /// False for a sound download that an earlier attempt left in the cache, if the file kept its version.
    static bool isFileNeedDownload(DownloadedFile& file, const GP_FileListItem* localItem);

    /// Every file that is replaced, in the order of the server's list.
    std::vector<File> files;
    /// Those among them that have to be fetched, and their length together.
    std::vector<File> downloads;
    int64_t downloadSize = 0;
};

}  // namespace noxa

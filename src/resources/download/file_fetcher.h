#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/download/download_package.h"

namespace noxa {

/// Brings the files of background downloads from the mirrors into the writable folder. A file is written in place:
/// its flag in the file list says whether it is whole. Any thread may use it, and it must outlive its tasks.
class FileFetcher {
public:
    FileFetcher() = default;
    FileFetcher(std::string cacheFolder, std::vector<std::string> downloadUrls);

    const std::string& CacheFolder() const { return m_CacheFolder; }
    const std::vector<std::string>& DownloadUrls() const { return m_DownloadUrls; }

    /// Tries each mirror once, and marks the file present when it has its length, its CRC and the SHA-256 of the signed
    /// hash list. Answers whether it is; a failure is logged.
    Task<bool> DownloadSingleFile(std::shared_ptr<GP_BackDownloadRequest> request) const;
    /// Logs that a task which has failed before was taken off a stack without a download.
    void ReportDropped(const GP_BackDownloadRequest& request) const;

private:
    std::string PathOf(const GP_FileListItem& item) const { return m_CacheFolder + "/" + item.R; }
    struct Received {
        uint32_t crc = 0;
        std::string sha256;
    };
    /// Ends with the hashes of what it wrote.
    Task<Received> StartDownloadAndCacheFile(std::string url, std::shared_ptr<GP_BackDownloadRequest> request) const;
    /// A transfer that was cancelled or timed out may have delivered everything all the same.
    bool IsWholeAfterInterruption(const std::string& url, const GP_BackDownloadRequest& request) const;
    bool HasListedCrc(const GP_FileListItem& item) const;
    void OnRequestFiled(const GP_BackDownloadRequest& request, const std::vector<std::string>& errors) const;

    std::string m_CacheFolder;
    std::vector<std::string> m_DownloadUrls;
};

}  // namespace noxa

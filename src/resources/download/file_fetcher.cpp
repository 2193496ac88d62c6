#include "resources/download/file_fetcher.h"

#include "engine/core/hash.h"
#include "engine/core/text.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "engine/os/web/http.h"
#include "engine/os/web/web_error.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

constexpr std::chrono::seconds kTimeout(120);

std::string WithoutTrailingSlashes(std::string text) { return text.erase(text.find_last_not_of('/') + 1); }

bool IsInterruption(const std::exception& error) {
    const auto* transfer = dynamic_cast<const WebError*>(&error);
    return transfer ? transfer->status == WebStatus::Timeout : dynamic_cast<const Cancelled*>(&error) != nullptr;
}

/// The receiving end of one transfer.
struct FileSink {
    void Begin(const HttpResponse& response) {
        response.EnsureSuccess();
        MakeParentFolders(path);
        file.emplace(path, FileStream::Mode::Create);
    }
    void Take(ByteSpan block) {
        file->Write(block);
        crc = Crc32(block, crc);
        sha.Add(block);
        request->DownloadSize += static_cast<int64_t>(block.size());
    }

    std::shared_ptr<GP_BackDownloadRequest> request;
    std::string path;
    std::optional<FileStream> file;
    uint32_t crc = 0;
    Sha256 sha;
};

/// A file that the signed hash list does not name is not fetched at all.
bool HasSignedHash(const GP_FileListItem& item, std::string_view sha256) {
    return !item.Sha256.empty() && sha256 == item.Sha256;
}

}  // namespace

FileFetcher::FileFetcher(std::string cacheFolder, std::vector<std::string> downloadUrls)
    : m_CacheFolder(WithoutTrailingSlashes(std::move(cacheFolder))), m_DownloadUrls(std::move(downloadUrls)) {
    for (std::string& url : m_DownloadUrls) url = WithoutTrailingSlashes(std::move(url));
}

Task<bool> FileFetcher::DownloadSingleFile(std::shared_ptr<GP_BackDownloadRequest> request) const {
    GP_FileListItem& item = *request->FileListItem;
    std::vector<std::string> errors;
    for (const std::string& mirror : m_DownloadUrls) {
        const std::string url = mirror + "/" + item.V + "/" + item.R;
        bool whole = false;
        try {
            const Received received = co_await StartDownloadAndCacheFile(url, request);
            whole = request->DownloadSize == item.L && received.crc == item.C && HasSignedHash(item, received.sha256);
        } catch (const std::exception& error) {
            if (ShutdownToken().stop_requested()) co_return false;
            whole = IsInterruption(error) && IsWholeAfterInterruption(url, *request);
            if (!whole) ++request->ReTryTime;
            errors.push_back(GP_Util::GetMessage(error));
        }
        if (!whole) continue;
        item.SetExisted(true);
        co_return true;
    }
    OnRequestFiled(*request, errors);
    co_return false;
}

void FileFetcher::ReportDropped(const GP_BackDownloadRequest& request) const {
    const GP_FileListItem& item = *request.FileListItem;
    GP_Debug::LogError(
        "[GP_Backdownload] Error! The restart task was being ignore! file: {0}, localFileSize: {1}, filesize: {2}, "
        "isSame: {3}",
        item.R, GP_Util::FileLength(PathOf(item)).value_or(0), item.L, HasListedCrc(item));
}

Task<FileFetcher::Received> FileFetcher::StartDownloadAndCacheFile(
    std::string url, std::shared_ptr<GP_BackDownloadRequest> request) const {
    request->DownloadSize = 0;
    const auto sink = std::make_shared<FileSink>();
    sink->request = request;
    sink->path = PathOf(*request->FileListItem);

    HttpCall call;
    call.url = std::move(url);
    call.timeout = kTimeout;
    call.onResponse = std::bind_front(&FileSink::Begin, sink);
    call.onData = std::bind_front(&FileSink::Take, sink);
    co_await SendHttp(std::move(call));
    co_return Received{.crc = sink->crc, .sha256 = ToHex(sink->sha.Finish())};
}

bool FileFetcher::IsWholeAfterInterruption(const std::string& url, const GP_BackDownloadRequest& request) const {
    const GP_FileListItem& item = *request.FileListItem;
    GP_Debug::LogError("Download was canceled, path = {0}, exists: {1}, length: {2}, download size: {3}", url,
                       item.Existed(), item.L, request.DownloadSize.load());
    return GP_Util::FileLength(PathOf(item)) == item.L && HasListedCrc(item) &&
           HasSignedHash(item, ToHex(Sha256::OfFile(PathOf(item))));
}

bool FileFetcher::HasListedCrc(const GP_FileListItem& item) const {
    try {
        return GP_Util::CRC32(PathOf(item)) == item.C;
    } catch (const Error&) {
        return item.C == 0;
    }
}

void FileFetcher::OnRequestFiled(const GP_BackDownloadRequest& request, const std::vector<std::string>& errors) const {
    const GP_FileListItem& item = *request.FileListItem;
    const std::string mirrors = text::Join(m_DownloadUrls, "\n");
    const int64_t downloaded = request.DownloadSize;
    if (!errors.empty()) {
        GP_Debug::LogError("File download failed! baseUrl: {0}, file: {1}, error: {2}", mirrors, item.R,
                           text::Join(errors, "\n"));
    } else if (downloaded > item.L) {
        GP_Debug::LogError(
            "File download successful, But the file length is different from the preset! downloaded: {0}, preset: {1}, "
            "baseUrl: {2}, file: {3}",
            downloaded, item.L, mirrors, item.R);
    } else {
        GP_Debug::LogError(
            "File download failed!, file: {0}, exists: {1}, downloadSize: {2}, length: {3}, isSame: {4}, remoteUrls: {5}",
            item.R, item.Existed(), downloaded, item.L, HasListedCrc(item), mirrors);
    }
}

}  // namespace noxa

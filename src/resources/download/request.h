#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/core/task.h"
#include "resources/scheduling/awaitables.h"

namespace noxa {

class HttpRequest;
class WebRequest;

enum class GP_RequestType { AssetBundle, File };

/// One fetch of a file or a bundle, from the first of three places that applies: the cache (if the file is there and
/// matches the hash), the package, the network. No other place is tried when that one fails, and an empty path does
/// not apply. Await it or poll `IsDone`, then test it for an error. Main thread only.
///
/// A file reaches the cache whole or not at all, unless the request is one that resumes.
class GP_Request final : public GP_YieldInstruction {
public:
    using Handle = std::shared_ptr<GP_Request>;

    /// `hashCode` is the file's MD5; empty, nothing is checked.
    static Handle Create(std::string cachePath, std::string localPath, std::string remoteUrl,
                         std::string hashCode = {});
    static Handle CreateCrc(std::string cachePath, std::string localPath, std::string remoteUrl, uint32_t crc);
    /// A started download of a URL to a path.
    static Handle RequestFile(std::string cachePath, std::string remoteUrl, bool continueDownload);

    GP_Request();
    /// Aborts what is still running.
    ~GP_Request() override;

    /// These three start the request and return it. Without `asyncRequest` they block until it is done.
    Handle RequestFile(bool ignoreCache, bool autoCacheFile, bool asyncRequest = true, bool continueDownload = false);
    Handle RequestAssetBundle(bool asyncRequest, bool ignoreCache);
    Handle Request(GP_RequestType requestType, bool asyncRequest, bool ignoreCache, bool autoCacheFile,
                   bool continueDownload, bool autoCreateDirectory);

    /// The call that first finds the transfer over also records its error and takes its result.
    bool IsDone() override;
    Vector2 Progress() const override;
    /// A file's content; none after a failure. The text is without a byte-order mark.
    std::optional<Bytes> GetBytes() const;
    std::optional<std::string> Text() const;

    /// Aborts the transfer, and forgets the paths, the error and the result.
    void Release();

    GP_RequestType RequestType = GP_RequestType::AssetBundle;
    /// A file from the package or the network is written to `CachePath`.
    bool AutoCacheFile = false;
    bool ContinueDownload = false;
    uint32_t Crc = 0;
    std::string HashCode;
    std::string CachePath;
    std::string LocalPath;
    std::string RemoteUrl;
    /// The opened bundle, which the caller takes over.
    Ref<Bundle> AssetBundle;

private:
    bool LoadFromCache();
    bool LoadFromPackage();
    bool LoadFromNet();
    bool SavesToCache() const { return AutoCacheFile && !CachePath.empty(); }
    void Fetch(std::string address, bool saveToCache);
    void OpenBundle(const std::string& path);
    void OpenFetchedBundle();

    bool IsTransferOver();
    void OnRequestComplete();
    void KeepDownloadedFile();
    void FailTransfer(std::string_view reason);
    void AbortTransfer();

    bool m_Async = true;
    bool m_IsDone = false;
    bool m_InCacheFile = false;  // The content went to `CachePath`, not into memory.
    std::unique_ptr<WebRequest> m_WebRequest;
    std::shared_ptr<HttpRequest> m_HttpRequest;
    Task<std::shared_ptr<HttpRequest>> m_Download;
    Task<Ref<Bundle>> m_Opening;
};

}  // namespace noxa

#include "resources/download/request.h"

#include "engine/assets/bundle_cache.h"
#include "engine/core/format.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/web/web_request.h"
#include "resources/base/patcher_pools.h"
#include "resources/base/patcher_util.h"
#include "resources/download/http_connection.h"

namespace noxa {
namespace {

std::string WithForwardSlashes(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

/// A name beside `path` that no other request of this process uses.
std::string DraftPathFor(const std::string& path) {
    static int serial = 0;
    return Format("{0}.{1}.download", path, ++serial);
}

void RemoveDraft(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string PackageFile(std::string_view path) {
    constexpr std::string_view kFileScheme = "file://";
    if (path.starts_with(kFileScheme)) path.remove_prefix(kFileScheme.size());
    return JoinPath(Environment::Get().packageFolder, path);
}

}  // namespace

GP_Request::Handle GP_Request::Create(std::string cachePath, std::string localPath, std::string remoteUrl,
                                      std::string hashCode) {
    auto request = GP_ObjectPool<GP_Request>::S_Get();
    request->CachePath = WithForwardSlashes(std::move(cachePath));
    request->LocalPath = WithForwardSlashes(std::move(localPath));
    request->RemoteUrl = WithForwardSlashes(std::move(remoteUrl));
    request->HashCode = std::move(hashCode);
    return request;
}

GP_Request::Handle GP_Request::CreateCrc(std::string cachePath, std::string localPath, std::string remoteUrl,
                                         uint32_t crc) {
    auto request = Create(std::move(cachePath), std::move(localPath), std::move(remoteUrl));
    request->Crc = crc;
    return request;
}

GP_Request::Handle GP_Request::RequestFile(std::string cachePath, std::string remoteUrl, bool continueDownload) {
    return Create(std::move(cachePath), {}, std::move(remoteUrl))->RequestFile(true, true, true, continueDownload);
}

GP_Request::GP_Request() = default;
GP_Request::~GP_Request() {
    AbortTransfer();
}

GP_Request::Handle GP_Request::RequestFile(bool ignoreCache, bool autoCacheFile, bool asyncRequest,
                                           bool continueDownload) {
    return Request(GP_RequestType::File, asyncRequest, ignoreCache, autoCacheFile, continueDownload, true);
}

GP_Request::Handle GP_Request::RequestAssetBundle(bool asyncRequest, bool ignoreCache) {
    return Request(GP_RequestType::AssetBundle, asyncRequest, ignoreCache, false, false, false);
}

GP_Request::Handle GP_Request::Request(GP_RequestType requestType, bool asyncRequest, bool ignoreCache,
                                       bool autoCacheFile, bool continueDownload, bool autoCreateDirectory) {
    RequestType = requestType;
    AutoCacheFile = autoCacheFile;
    ContinueDownload = continueDownload;
    m_Async = asyncRequest;
    m_IsDone = false;
    try {
        if (autoCreateDirectory) GP_Util::AutoCreateFolder(CachePath);
        const bool started = (!ignoreCache && LoadFromCache()) || LoadFromPackage() || LoadFromNet();
        if (!started && !IsError()) SetCommonError("GP_Request>> Request do nothing!");
        while (started && !asyncRequest && !IsDone()) {
            if (!SleepFor(std::chrono::milliseconds(1))) throw Cancelled();
        }
    } catch (const std::exception& error) {
        SetError(GP_CODE::Inner_Exception, std::vector<std::string>{"GP_Request>> Request", error.what()});
    }
    return SharedAs<GP_Request>();
}

bool GP_Request::IsDone() {
    if (m_IsDone || !IsTransferOver()) return m_IsDone;
    m_IsDone = true;
    try {
        OnRequestComplete();
    } catch (const std::exception& error) {
        FailTransfer(error.what());
    }
    return true;
}

Vector2 GP_Request::Progress() const {
    if (m_WebRequest) return {std::clamp(m_WebRequest->Progress(), 0.f, 1.f), 1};
    if (m_HttpRequest) return {m_HttpRequest->ProgressX.load(), m_HttpRequest->ProgressY.load()};
    if (m_Opening) return {0, 1};
    return {m_IsDone ? 1 : 0.5f, 1};
}

std::optional<Bytes> GP_Request::GetBytes() const {
    if (IsError() || !m_IsDone) return std::nullopt;
    if (m_InCacheFile) return ReadFile(CachePath);
    if (m_HttpRequest) return m_HttpRequest->Data();
    if (m_WebRequest) return m_WebRequest->Data();
    return std::nullopt;
}

std::optional<std::string> GP_Request::Text() const {
    const auto bytes = GetBytes();
    if (!bytes) return std::nullopt;
    return std::string(text::WithoutByteOrderMark(AsText(*bytes)));
}

void GP_Request::Release() {
    AbortTransfer();
    ClearError();
    m_IsDone = false;
    m_InCacheFile = false;
    HashCode.clear();
    CachePath.clear();
    LocalPath.clear();
    RemoteUrl.clear();
    AssetBundle = nullptr;
}

bool GP_Request::LoadFromCache() {
    if (!FileExists(CachePath)) return false;
    if (RequestType == GP_RequestType::AssetBundle) {
        OpenBundle(CachePath);
        return true;
    }
    if (!GP_Util::CheckFileMD5(CachePath, HashCode)) return false;
    Fetch("file://" + AbsolutePath(CachePath), false);
    return true;
}

bool GP_Request::LoadFromPackage() {
    if (LocalPath.empty()) return false;
    if (RequestType == GP_RequestType::AssetBundle) {
        OpenBundle(PackageFile(LocalPath));
    } else {
        Fetch(LocalPath, SavesToCache());
    }
    return true;
}

bool GP_Request::LoadFromNet() {
    if (RemoteUrl.empty()) return false;
    if (RequestType == GP_RequestType::AssetBundle) {
        if (const auto kept = BundleCache::Find(RemoteUrl, Crc)) {
            OpenBundle(*kept);
        } else {
            Fetch(RemoteUrl, false);
        }
        return true;
    }
    m_InCacheFile = SavesToCache();
    std::string savePath;
    if (m_InCacheFile) savePath = ContinueDownload ? CachePath : DraftPathFor(CachePath);
    m_HttpRequest = HttpConnection::Get(RemoteUrl, std::move(savePath), ContinueDownload);
    m_Download = m_HttpRequest->Send();
    return true;
}

void GP_Request::Fetch(std::string address, bool saveToCache) {
    auto request = std::make_unique<WebRequest>(WebRequest::Get(std::move(address)));
    if (saveToCache) request->SaveTo(CachePath);
    request->Send();
    m_InCacheFile = saveToCache;
    m_WebRequest = std::move(request);
}

void GP_Request::OpenBundle(const std::string& path) {
    if (m_Async) {
        m_Opening = Bundle::OpenAsync(path, Crc);
        return;
    }
    try {
        AssetBundle = Bundle::Open(path, Crc);
    } catch (const Error& error) {
        FailTransfer(error.what());
    }
}

void GP_Request::OpenFetchedBundle() {
    Bytes file = std::exchange(m_WebRequest, nullptr)->TakeData();
    BundleCache::Keep(RemoteUrl, Crc, file);
    if (m_Async) {
        m_Opening = Bundle::OpenAsync(std::move(file), Crc);
        return;
    }
    // Opening from memory takes frames, which a blocking request does not let run.
    const std::string draft = DraftPathFor(GP_Util::TemporaryCachePath() + "/bundle");
    const ScopeExit remove([&] { RemoveDraft(draft); });
    WriteFileAtomically(draft, file);
    OpenBundle(draft);
}

bool GP_Request::IsTransferOver() {
    if (m_WebRequest && !m_WebRequest->IsDone()) return false;
    if (m_WebRequest && m_WebRequest->Succeeded() && RequestType == GP_RequestType::AssetBundle) OpenFetchedBundle();
    return m_Download.IsDone() && m_Opening.IsDone();
}

void GP_Request::OnRequestComplete() {
    if (m_WebRequest && !m_WebRequest->Succeeded()) {
        FailTransfer(m_WebRequest->ErrorMessage());
    } else if (m_Opening) {
        AssetBundle = std::exchange(m_Opening, {}).Result();
    } else if (m_HttpRequest) {
        const ScopeExit tidy([this] {
            if (!ContinueDownload) RemoveDraft(m_HttpRequest->SavePath());
        });
        if (m_HttpRequest->IsError()) {
            SetCommonError(Format("GP_Request Exception = {0}, URL: {1}",
                                  ErrorText::Of(m_HttpRequest->Exception()).ToString(), m_HttpRequest->Url()));
        } else if (m_InCacheFile) {
            KeepDownloadedFile();
        }
    }
}

void GP_Request::KeepDownloadedFile() {
    const std::string& downloaded = m_HttpRequest->SavePath();
    if (!GP_Util::CheckFileMD5(downloaded, HashCode)) {
        GP_Util::DeleteFile(downloaded);
        SetCommonError(Format("GP_Request Hash Different. {0}", CachePath));
    } else if (downloaded != CachePath) {
        FileStream(downloaded, FileStream::Mode::OpenOrCreate).Sync();
        std::filesystem::rename(downloaded, CachePath);
    }
}

void GP_Request::FailTransfer(std::string_view reason) {
    SetCommonError(Format("GP_Request Exception = {0}\n\t{1}\n\t{2}\n\t{3}", reason, LocalPath, CachePath, RemoteUrl));
}

void GP_Request::AbortTransfer() {
    m_WebRequest.reset();
    const auto download = std::exchange(m_Download, {});
    if (const auto http = std::exchange(m_HttpRequest, nullptr); http && !m_IsDone) {
        http->CancellationTokenSource.request_stop();
        if (!ContinueDownload) download.OnDone([draft = http->SavePath()] { RemoveDraft(draft); });
    }
    if (const auto opening = std::exchange(m_Opening, {}); opening && !ShutdownToken().stop_requested()) {
        // Left open, a bundle that nobody takes could never be opened again.
        opening.OnDone([opening] {
            if (!opening.Failure() && opening.Result()) opening.Result()->Unload(true);
        });
    }
}

}  // namespace noxa

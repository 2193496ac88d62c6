#include "resources/base/patcher_util.h"

#include "engine/core/log.h"
#include "engine/os/child_process.h"
#include "engine/os/device.h"
#include "engine/os/settings.h"
#include "engine/os/web/ftp.h"
#include "engine/os/web/web_error.h"
#include "resources/base/patcher_log.h"

namespace noxa {
namespace {

std::string TransferStatusLines(const WebError& error) {
    std::string lines = Format("WebStatus: {0}\n", WebStatusName(error.status));
    if (error.status == WebStatus::ProtocolError && error.statusCode != 0) {
        lines += Format("HttpStatusCode: {0}\n", HttpStatusName(error.statusCode));
        lines += Format("HttpStatusDescription: {0}\n", error.statusText);
    }
    return lines;
}

bool TryFtp(std::string_view operation, const std::function<void(const FtpClient&)>& run) {
    try {
        run(FtpClient{.password = Settings::Text("LogUploadPassword", "ZephVank")});
        return true;
    } catch (const std::exception& error) {
        GP_Debug::LogError("GP_Util.{0} Exception = {1}", operation, ErrorText::Of(error).ToString());
        return false;
    }
}

std::string_view CodeOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "eng";
        case SystemLanguage::Japanese: return "jpn";
        case SystemLanguage::Korean: return "kor";
        case SystemLanguage::Thai: return "tha";
        case SystemLanguage::Vietnamese: return "vi";
        case SystemLanguage::ChineseSimplified: return "chs";
        case SystemLanguage::ChineseTraditional: return "cht";
        default: return {};
    }
}

}  // namespace

std::string GP_Util::GetMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return GetMessage(thrown);
    }
}

std::string GP_Util::GetMessage(const std::exception& error) {
    if (const auto* aggregate = dynamic_cast<const AggregateError*>(&error)) {
        std::string joined;
        for (const std::exception_ptr& inner : aggregate->Errors()) {
            if (!joined.empty() && !joined.ends_with('\n')) joined += '\n';
            joined += GetMessage(inner);
        }
        return joined;
    }
    const std::string fullText = ErrorText::Of(error).ToString();
    const auto* transfer = dynamic_cast<const WebError*>(&error);
    return transfer ? TransferStatusLines(*transfer) + fullText + "\n" : fullText;
}

std::string GP_Util::GetMessage(const AggregateError& errors) {
    return errors.Errors().empty() ? std::string() : GetMessage(errors.Errors().front());
}

Task<> GP_Util::TryUntilSuccess(std::function<Task<>()> action, std::function<Task<>(std::exception_ptr)> onException) {
    while (true) {
        std::exception_ptr failure;
        try {
            co_await action();
            co_return;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // Everything fails once the application is going down, and no retry can mend that.
        ThrowIfCancelled(ShutdownToken());
        co_await onException(failure);
    }
}

bool GP_Util::RunCmd(const std::string& fileName, std::string_view args, const std::string& dir, bool /*noWindows*/) {
    try {
        const ProgramResult result = RunProgram({fileName, SplitArguments(args), dir});
        if (result.errors.empty() && result.status == 0) return true;
        Log::Error(result.errors.empty() ? Format("{0} ended with status {1}", fileName, result.status) : result.errors);
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
    return false;
}

bool GP_Util::FTP_ListDirectory(const std::string& uri, Texts& names) {
    return TryFtp("FTP_ListDirectory",
                  [&](const FtpClient& ftp) { std::ranges::move(ftp.List(uri).Block(), std::back_inserter(names)); });
}

bool GP_Util::FTP_MakeDirectory(const std::string& uri, const std::string& folderName) {
    return TryFtp("FTP_MakeDirectory", [&](const FtpClient& ftp) { ftp.MakeFolder(uri + "/" + folderName).Block(); });
}

bool GP_Util::FTP_UploadFile(const std::string& uri, ByteSpan bytes) {
    return TryFtp("FTP_UploadFile", [&](const FtpClient& ftp) { ftp.Upload(uri, {bytes.begin(), bytes.end()}).Block(); });
}

bool GP_Util::FTP_EnsureDirectoryExisted(const std::string& uri, const std::string& folderName) {
    Texts names;
    return FTP_ListDirectory(uri + "/", names) &&
           (std::ranges::count(names, folderName) > 0 || FTP_MakeDirectory(uri, folderName));
}

std::string GP_Util::GetDefaultLangsCode(const Texts& offered, const std::string& defaultCode) {
    const std::string code(CodeOf(Device::Language()));
    return !code.empty() && std::ranges::count(offered, code) > 0 ? code : defaultCode;
}

bool GP_Util::isKoreaChannel(int channelId) { return (channelId >= 50103 && channelId <= 50105) || channelId == 60001; }

std::string GP_Util::IdentifierName() {
    const std::string identifier = Device::ApplicationIdentifier();
    return identifier.substr(identifier.rfind('.') + 1);
}

}  // namespace noxa

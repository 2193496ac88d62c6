#include "engine/os/web/ftp.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/os/web/transfer.h"
#include "engine/os/web/url.h"

namespace noxa {

namespace {

/// `T` is the listing, or void.
template <class T>
class FtpTransfer final : public Transfer {
public:
    FtpTransfer(const FtpClient& client, const std::string& url, TaskSource<T> result)
        : Transfer(text::Replace(url, " ", "%20"), "ftp", client.timeout, {}), m_Result(std::move(result)) {
        Set(CURLOPT_USERNAME, client.user.c_str());
        Set(CURLOPT_PASSWORD, client.password.c_str());
        Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long{std::chrono::ceil<std::chrono::seconds>(client.timeout).count()});
    }

    void ListNames() { Set(CURLOPT_DIRLISTONLY, 1L); }

    /// Runs in the folder of the address.
    void Command(const std::string& command) {
        if (std::ranges::any_of(command, [](unsigned char letter) { return letter < ' '; })) {
            throw WebError(WebStatus::UnknownError, "A name on an FTP server cannot hold a control character");
        }
        Set(CURLOPT_NOBODY, 1L);
        AddLine(CURLOPT_POSTQUOTE, command);
    }

    void Store(Bytes content) {
        m_Content = std::move(content);
        Set(CURLOPT_UPLOAD, 1L);
        Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_Content.size()));
        Set(CURLOPT_READFUNCTION, &GiveContent);
        Set(CURLOPT_READDATA, this);
    }

    void OnFailure(std::exception_ptr error) override { m_Result.Fail(std::move(error)); }

private:
    static size_t GiveContent(char* buffer, size_t, size_t room, void* transfer) {
        auto& self = *static_cast<FtpTransfer*>(transfer);
        const size_t count = AsText(self.m_Content).copy(buffer, room, self.m_Given);
        self.m_Given += count;
        return count;
    }

    void OnData(ByteSpan block) override { m_Received += AsText(block); }

    void OnSuccess() override {
        if constexpr (std::is_void_v<T>) {
            m_Result.Succeed();
        } else {
            m_Result.Succeed(text::Lines(m_Received));
        }
    }

    TaskSource<T> m_Result;
    std::string m_Received;
    Bytes m_Content;
    size_t m_Given = 0;
};

template <class T, class Prepare>
Task<T> Start(const FtpClient& client, const std::string& url, Prepare prepare) {
    const TaskSource<T> result;
    try {
        auto transfer = std::make_unique<FtpTransfer<T>>(client, url, result);
        prepare(*transfer);
        StartTransfer(std::move(transfer));
    } catch (const Error&) {
        result.Fail(std::current_exception());
    }
    return result.GetTask();
}

}  // namespace

Task<std::vector<std::string>> FtpClient::List(std::string folderUrl) const {
    if (!folderUrl.ends_with('/')) folderUrl += '/';
    return Start<std::vector<std::string>>(*this, folderUrl, [](auto& transfer) { transfer.ListNames(); });
}

Task<> FtpClient::MakeFolder(std::string folderUrl) const {
    while (folderUrl.ends_with('/')) folderUrl.pop_back();
    const size_t nameStart = folderUrl.rfind('/') + 1;
    const std::string name = DecodePercents(folderUrl.substr(nameStart));
    return Start<void>(*this, folderUrl.substr(0, nameStart), [&](auto& transfer) { transfer.Command("MKD " + name); });
}

Task<> FtpClient::Upload(std::string fileUrl, Bytes content) const {
    return Start<void>(*this, fileUrl, [&](auto& transfer) { transfer.Store(std::move(content)); });
}

}  // namespace noxa

#include "launcher/side/big_file_downloader.h"

#include "engine/core/log.h"
#include "engine/os/file_stream.h"
#include "engine/os/settings.h"
#include "engine/os/web/http.h"
#include "engine/os/web/web_error.h"
#include "engine/scene/scene_object.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

constexpr int kPartialContent = 206;

/// Thrown into a transfer to end it once it has given what was wanted.
struct Enough : Error {
    Enough() : Error("The rest of the answer is not needed") {}
};

void SendUntilEnough(HttpCall call, const CancelToken& cancel) {
    try {
        SendHttp(std::move(call), cancel).Block();
    } catch (const Enough&) {
    }
}

/// A part's place in the save file, and its record beside it.
class PartFile {
public:
    PartFile(const std::string& savePath, const BigFileDownloader::threadParam& part)
        : m_Part(part),
          m_Record(Format("{0}.info{1}", savePath, part.id), FileStream::Mode::OpenOrCreate),
          m_File(savePath, FileStream::Mode::OpenOrCreate) {
        m_Written = part.forceReDownload ? 0 : RecordedCount();
        m_Record.SetLength(kRecordSize);
        SaveRecord();
        m_File.Seek(Position());
    }

    int64_t Position() const { return int64_t{m_Part.fileOffset} + m_Written; }
    int Written() const { return m_Written; }
    bool IsComplete() const { return m_Written >= m_Part.size; }

    /// What lies beyond the part is dropped.
    void Write(ByteSpan block) {
        block = block.first(std::min<size_t>(block.size(), m_Part.size - m_Written));
        m_File.Write(block);
        m_Written += static_cast<int>(block.size());
        SaveRecord();
    }

private:
    static constexpr int kRecordSize = 12;

    /// 0 unless the record is this part's, and plausible.
    int RecordedCount() {
        if (m_Record.Length() < kRecordSize) return 0;
        const Bytes record = m_Record.ReadExactly(kRecordSize);
        ByteReader reader(record);
        if (reader.Read<int32_t>() != m_Part.fileOffset || reader.Read<int32_t>() != m_Part.size) return 0;
        const auto count = reader.Read<int32_t>();
        return count >= 0 && count <= m_Part.size ? count : 0;
    }

    void SaveRecord() {
        ByteWriter writer;
        for (const int32_t field : {m_Part.fileOffset, m_Part.size, m_Written}) writer.Write(field);
        m_Record.Seek(0);
        m_Record.Write(writer.Take());
    }

    BigFileDownloader::threadParam m_Part;
    FileStream m_Record;
    FileStream m_File;
    int m_Written = 0;
};

}  // namespace

void BigFileDownloader::Describe(TypeBuilder<BigFileDownloader>& type) {
    type.Field("url", &BigFileDownloader::url, Stored)
        .Field("savePath", &BigFileDownloader::savePath, Stored)
        .Field("fatalError", &BigFileDownloader::fatalError, ByName);
}

void BigFileDownloader::Start() {
    Begin(Settings::Text("BigFileUrl", "http://127.0.0.1/client/setup.exe"),
          Settings::Text("BigFileSavePath", GP_Util::TemporaryCachePath() + "/setup.exe"));
}

void BigFileDownloader::Dispose() {
    m_Probes.clear();
    Component::Dispose();
}

void BigFileDownloader::Begin(std::string address, std::string path) {
    url = address;
    savePath = path;
    m_Probes.emplace_back([this, address, path](const CancelToken& cancel) { MainWorker(address, path, cancel); });
}

void BigFileDownloader::MainWorker(const std::string& address, const std::string& path, const CancelToken& cancel) {
    RunOrFail([&] {
        const auto length = std::make_shared<int64_t>();
        const auto takeLength = [length](const HttpResponse& response) {
            response.EnsureSuccess();
            *length = response.contentLength.value_or(0);
            throw Enough();
        };
        SendUntilEnough({.url = address, .onResponse = takeLength}, cancel);
        if (*length <= 0 || *length > std::numeric_limits<int32_t>::max()) {
            throw Error(Format("{0} cannot be fetched in parts: its length is {1}", address, *length));
        }
        if (GP_Util::FileLength(path) != *length) FileStream(path, FileStream::Mode::Create).SetLength(*length);
    });
}

void BigFileDownloader::Worker(const threadParam& part, const CancelToken& cancel) {
    RunOrFail([&] {
        const auto file = std::make_shared<PartFile>(savePath, part);
        if (file->IsComplete()) return;

        HttpCall call{.url = url, .rangeStart = file->Position()};
        call.onResponse = [file](const HttpResponse& response) {
            response.EnsureSuccess();
            if (file->Position() > 0 && response.statusCode != kPartialContent) throw Error("The server ignores ranges");
        };
        call.onData = [file](ByteSpan block) {
            file->Write(block);
            if (file->IsComplete()) throw Enough();
        };
        try {
            SendUntilEnough(std::move(call), cancel);
        } catch (const WebError& error) {
            if (error.status != WebStatus::ConnectionClosed) throw;
        }
        if (!file->IsComplete()) Log::Error("下载过程中挂了");
        OnDownInfo(part.id, file->Written());
    });
}

void BigFileDownloader::RunOrFail(const std::function<void()>& step) {
    try {
        step();
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        Log::Error(ErrorText::Of(error).ToString());
        fatalError = true;
    }
}

}  // namespace noxa

#include <zip.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <istream>
#include <ostream>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/scope_exit.h"
#include "resources/coders/coder.h"

namespace noxa {

/// Presents a stream, from its present position on, to the zip library.
class GP_ZipCoder::Source {
public:
    using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

    explicit Source(std::istream& in) : m_In(&in), m_Start(in.tellg()), m_Length(RemainingLength(in)) {}
    explicit Source(std::ostream& out) : m_Out(&out), m_Start(out.tellp()) {}
    ~Source() { zip_error_fini(&m_Error); }
    Source(const Source&) = delete;

    bool IsEmpty() const { return m_Length == 0; }

    Archive Open(int flags) {
        zip_source_t* source = zip_source_function_create(&Serve, this, &m_Error);
        Archive archive(zip_open_from_source(source, flags, &m_Error), &zip_discard);
        if (archive) return archive;
        zip_source_free(source);
        Fail(&m_Error);
    }

    /// Returns the entry's index.
    zip_uint64_t AddTo(zip_t* archive, const std::string& name) {
        zip_source_t* source = zip_source_function(archive, &Serve, this);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index >= 0) return index;
        zip_source_free(source);
        Fail(zip_get_error(archive));
    }

    [[noreturn]] void Fail(zip_error_t* error) const {
        throw Error(std::string("Zip error: ") + (m_Failure.empty() ? zip_error_strerror(error) : m_Failure.c_str()));
    }

private:
    /// No exception may pass through the library.
    static zip_int64_t Serve(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command) {
        Source& source = *static_cast<Source*>(self);
        try {
            return source.Answer(data, size, command);
        } catch (const std::exception& error) {
            source.m_Failure = ErrorText::Of(error).ToString();
            zip_error_set(&source.m_Error, source.m_In ? ZIP_ER_READ : ZIP_ER_WRITE, EIO);
            return -1;
        }
    }

    zip_int64_t Answer(void* data, zip_uint64_t size, zip_source_cmd_t command) {
        const std::span buffer(static_cast<uint8_t*>(data), size);
        switch (command) {
            case ZIP_SOURCE_SUPPORTS: return m_In ? ZIP_SOURCE_SUPPORTS_SEEKABLE : ZIP_SOURCE_SUPPORTS_WRITABLE;
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&m_Error, data, size);
            case ZIP_SOURCE_STAT: return Describe(*static_cast<zip_stat_t*>(data));
            case ZIP_SOURCE_OPEN: return MoveTo(0);
            case ZIP_SOURCE_TELL:
            case ZIP_SOURCE_TELL_WRITE: return m_Position;
            case ZIP_SOURCE_SEEK:
            case ZIP_SOURCE_SEEK_WRITE:
                return MoveTo(zip_source_seek_compute_offset(m_Position, m_Length, data, size, &m_Error));
            case ZIP_SOURCE_READ: return Advance(m_In ? ReadSome(*m_In, buffer) : 0);
            case ZIP_SOURCE_WRITE: WriteAll(*m_Out, buffer); return Advance(size);
            case ZIP_SOURCE_COMMIT_WRITE: return MoveTo(m_Length);
            default: return 0;
        }
    }

    zip_int64_t Describe(zip_stat_t& stat) const {
        stat.size = m_Length;
        stat.mtime = m_Time;
        stat.valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof stat;
    }

    zip_int64_t MoveTo(zip_int64_t position) {
        if (position < 0) return -1;
        if (m_In ? !m_In->seekg(m_Start + position) : !m_Out->seekp(m_Start + position)) {
            throw Error("The stream is not seekable");
        }
        m_Position = position;
        return 0;
    }

    zip_int64_t Advance(size_t count) {
        m_Position += count;
        m_Length = std::max(m_Length, m_Position);
        return count;
    }

    std::istream* m_In = nullptr;
    std::ostream* m_Out = nullptr;
    std::streamoff m_Start;
    int64_t m_Length = 0;
    int64_t m_Position = 0;
    std::time_t m_Time = std::time(nullptr);  // An entry's date, which is also part of its password check.
    zip_error_t m_Error{};
    std::string m_Failure;  // What a stream threw, which says more than the library's code for it.
};

void GP_ZipCoder::Encode(std::istream& in, std::ostream& out, const std::string& inName) {
    if (inName.empty()) throw Error("Zip error: an entry needs a name");
    Source content(in);
    Source target(out);
    auto archive = target.Open(ZIP_TRUNCATE);
    const zip_uint64_t entry = content.AddTo(archive.get(), inName);

    // To the library, level 0 means its default.
    const int level = std::clamp(CompressLevel, 0, 9);
    const bool written =
        zip_set_file_compression(archive.get(), entry, level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, level) == 0 &&
        (Password.empty() ||
         zip_file_set_encryption(archive.get(), entry, ZIP_EM_TRAD_PKWARE, Password.c_str()) == 0) &&
        zip_close(archive.get()) == 0;
    if (!written) content.Fail(zip_get_error(archive.get()));
    archive.release();  // Closing has freed it.
    out.flush();
}

void GP_ZipCoder::Decode(std::istream& in, std::ostream& out) {
    Source source(in);
    if (source.IsEmpty()) return;
    const auto archive = source.Open(ZIP_RDONLY);
    if (zip_get_num_entries(archive.get(), 0) == 0) return;

    zip_file_t* entry = zip_fopen_index_encrypted(archive.get(), 0, 0, Password.empty() ? nullptr : Password.c_str());
    if (!entry) source.Fail(zip_get_error(archive.get()));
    const ScopeExit close([entry] { zip_fclose(entry); });

    // An archive states each entry's size; one that gives more is damaged or made to fill the memory or the disk.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), 0, 0, &stat) != 0) source.Fail(zip_get_error(archive.get()));
    const bool sizeKnown = (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size <= uint64_t{INT64_MAX};
    const int64_t statedSize = sizeKnown ? static_cast<int64_t>(stat.size) : -1;
    if (sizeKnown) CheckDecodedSize(statedSize);

    Bytes buffer(std::max(BufferSize, 1));
    int64_t written = 0;
    while (const zip_int64_t count = zip_fread(entry, buffer.data(), buffer.size())) {
        if (count < 0) source.Fail(zip_file_get_error(entry));
        written += count;
        if (sizeKnown && written > statedSize) {
            throw Error(
                Format("Zip error: the entry holds more than the {0} bytes that the archive states", statedSize));
        }
        CheckDecodedSize(written);
        WriteAll(out, ByteSpan(buffer).first(count));
    }
    out.flush();
}

}  // namespace noxa

#include "launcher/update/stream_decoder.h"

#include <fstream>

#include "engine/core/threads.h"
#include "engine/os/system_error.h"
#include "resources/coders/coder.h"

namespace noxa {
namespace {

class BlockSink final : public std::streambuf {
public:
    explicit BlockSink(const std::function<void(ByteSpan)>& take) : m_Take(take) {}

private:
    std::streamsize xsputn(const char* block, std::streamsize size) override {
        ThrowIfCancelled(m_Shutdown);
        m_Take(AsBytes(std::string_view(block, size)));
        return size;
    }

    const std::function<void(ByteSpan)>& m_Take;
    const CancelToken m_Shutdown = ShutdownToken();
};

}  // namespace

void DecodeContainer(const std::string& path, int64_t offset, const std::function<void(ByteSpan)>& take) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.seekg(offset)) ThrowSystemError("open", path);
    BlockSink sink(take);
    std::ostream out(&sink);
    out.exceptions(std::ios::badbit);  // Lets the sink's own error through.
    GP_LZMACoder().Decode(in, out);
}

}  // namespace noxa

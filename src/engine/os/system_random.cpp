#include "engine/os/system_random.h"

#include <sys/random.h>

#include "engine/os/system_error.h"

namespace noxa {

Bytes SystemRandomBytes(size_t count) {
    Bytes bytes(count);
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowSystemError("read", "the system's random source");
        filled += static_cast<size_t>(got);
    }
    return bytes;
}

}  // namespace noxa

#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/task.h"
#include "engine/os/web/web_error.h"

namespace noxa {

/// An FTP account. Its operations take "ftp://" addresses, start from any thread, and fail with `WebError`. The
/// tasks do not refer to the account.
struct FtpClient {
    /// The names in a folder.
    Task<std::vector<std::string>> List(std::string folderUrl) const;
    Task<> MakeFolder(std::string folderUrl) const;
    Task<> Upload(std::string fileUrl, Bytes content) const;

    std::string user = "anonymous";
    std::string password;
    /// The longest time in which nothing moves.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
};

}  // namespace noxa

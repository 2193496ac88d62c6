#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"

namespace noxa {

struct WebBody {
    std::string contentType;
    Bytes content;
};

/// The fields of a POST, in order. It is sent URL-encoded, or as multipart once it holds a file.
class WebForm {
public:
    void AddField(std::string name, std::string value);
    /// Throws `Error` for a content type with a line break; an empty one means "application/octet-stream".
    void AddFile(std::string name, ByteSpan content, std::string fileName, std::string contentType = {});

    WebBody Encode() const;

private:
    struct Field {
        std::string name;
        std::string content;
        std::optional<std::string> fileName;
        std::string contentType;
    };

    WebBody UrlEncoded() const;
    WebBody Multipart() const;
    std::string UnusedBoundary() const;

    std::vector<Field> m_Fields;
};

}  // namespace noxa

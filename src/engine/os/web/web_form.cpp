/*
 * Collects form fields in order and encodes them as one request body. A single field with a file
 * name makes the whole form multipart; otherwise every field becomes a URL-encoded pair. Encoding
 * leaves the fields untouched, so it can be repeated.
 */
#include "engine/os/web/web_form.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/web/url.h"

namespace noxa {

namespace {

/// As browsers do it, so that a name cannot end its header.
std::string Quoted(std::string_view name) {
    return '"' + text::Replace(text::Replace(text::Replace(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A") + '"';
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    m_Fields.push_back({std::move(name), std::move(value)});
}

void WebForm::AddFile(std::string name, ByteSpan content, std::string fileName, std::string contentType) {
    // Multipart writes the type into a header unescaped, where a line break would begin another
    // header line. A refused file leaves the form as it was.
    if (contentType.find_first_of("\r\n") != std::string::npos) throw Error("A content type holds a line break");
    if (contentType.empty()) contentType = "application/octet-stream";
    // The file name is set even when it is an empty string, so the field still counts as a file in
    // Encode.
    m_Fields.push_back({std::move(name), std::string(AsText(content)), std::move(fileName), std::move(contentType)});
}

WebBody WebForm::Encode() const {
    const bool hasFile = std::ranges::any_of(m_Fields, [](const Field& field) { return field.fileName.has_value(); });
    return hasFile ? Multipart() : UrlEncoded();
}

WebBody WebForm::UrlEncoded() const {
    std::vector<std::string> pairs;
    for (const Field& field : m_Fields) pairs.push_back(EscapeUrl(field.name) + "=" + EscapeUrl(field.content));
    return {"application/x-www-form-urlencoded", ToBytes(text::Join(pairs, "&"))};
}

WebBody WebForm::Multipart() const {
    const std::string boundary = UnusedBoundary();
    ByteWriter body;
    for (const Field& field : m_Fields) {
        body.WriteText(Format("--{0}\r\nContent-Disposition: form-data; name={1}", boundary, Quoted(field.name)));
        if (field.fileName) {
            body.WriteText(Format("; filename={0}\r\nContent-Type: {1}", Quoted(*field.fileName), field.contentType));
        }
        // The first break ends the last header line, and the second is the empty line that parts
        // headers from content.
        body.WriteText("\r\n\r\n");
        body.WriteText(field.content);
        body.WriteText("\r\n");
    }
    body.WriteText(Format("--{0}--\r\n", boundary));
    return {"multipart/form-data; boundary=" + boundary, body.Take()};
}

std::string WebForm::UnusedBoundary() const {
    // Counts up until no field's content holds the candidate, since a boundary inside the content
    // would end that part early. Equal forms get equal boundaries.
    for (int attempt = 0;; ++attempt) {
        std::string boundary = Format("NoxaFormBoundary{0:x8}", attempt);
        const auto holdsIt = [&](const Field& field) { return text::Contains(field.content, boundary); };
        if (std::ranges::none_of(m_Fields, holdsIt)) return boundary;
    }
}

}  // namespace noxa

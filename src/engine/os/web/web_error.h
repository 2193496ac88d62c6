#pragma once

#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace noxa {

enum class WebStatus {
    NameResolutionFailure,
    ConnectFailure,
    TrustFailure,  ///< The server's certificate was refused.
    SecureChannelFailure,
    SendFailure,
    ReceiveFailure,
    ConnectionClosed,  ///< Before the whole answer had come.
    Timeout,
    ProtocolError,  ///< The server answered with an error status.
    UnknownError,
};

/// The enumerator's name.
std::string_view WebStatusName(WebStatus status);
/// "NotFound" for 404; the number for a code without a name.
std::string HttpStatusName(int code);

/// A failed transfer.
class WebError : public Error {
public:
    WebError(WebStatus status, const std::string& message, int statusCode = 0, std::string statusText = {},
             std::source_location origin = std::source_location::current())
        : Error(message, origin), status(status), statusCode(statusCode), statusText(std::move(statusText)) {}

    WebStatus status;
    int statusCode;          ///< The server's, with `ProtocolError`; 0 otherwise.
    std::string statusText;  ///< The server's own words for it.
};

}  // namespace noxa

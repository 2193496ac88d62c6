/*
 * Turns transfer outcomes and HTTP status codes into short names, through two independent switches
 * that share no state. Neither fails on an unlisted value: one falls back to a fixed name, the
 * other to the number itself.
 */
#include "engine/os/web/web_error.h"

namespace noxa {

std::string_view WebStatusName(WebStatus status) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out one without a name. A value outside the enumeration ends at the last return.
    switch (status) {
case WebStatus::NameResolutionFailure: return "NameResolutionFailure";
case WebStatus::ConnectFailure: return "ConnectFailure";
case WebStatus::TrustFailure: return "TrustFailure";
case WebStatus::SecureChannelFailure: return "SecureChannelFailure";
case WebStatus::SendFailure: return "SendFailure";
case WebStatus::ReceiveFailure: return "ReceiveFailure";
case WebStatus::ConnectionClosed: return "ConnectionClosed";
case WebStatus::Timeout: return "Timeout";
case WebStatus::ProtocolError: return "ProtocolError";
        case WebStatus::UnknownError: break;
    }
    return "UnknownError";
}

// Returns an owned string, since the default case has to build one: 418 gives "418".
std::string HttpStatusName(int code) {
    switch (code) {
case 200: return "OK";
case 204: return "NoContent";
case 206: return "PartialContent";
case 301: return "MovedPermanently";
case 302: return "Found";
case 304: return "NotModified";
case 400: return "BadRequest";
case 401: return "Unauthorized";
case 403: return "Forbidden";
case 404: return "NotFound";
case 405: return "MethodNotAllowed";
case 408: return "RequestTimeout";
case 409: return "Conflict";
case 410: return "Gone";
case 412: return "PreconditionFailed";
case 413: return "RequestEntityTooLarge";
case 416: return "RequestedRangeNotSatisfiable";
case 429: return "TooManyRequests";
case 500: return "InternalServerError";
case 501: return "NotImplemented";
case 502: return "BadGateway";
case 503: return "ServiceUnavailable";
case 504: return "GatewayTimeout";
        default: return std::to_string(code);
    }
}

}  // namespace noxa

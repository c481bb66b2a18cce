#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/exceptions.h"

// HTTP/1.1 client over TLS. Servers are always verified (certificate chain and host name) against the
// system's trust store or a configured CA file; redirects are not followed, so a body and credentials are
// only ever sent to the address the caller gave.
namespace net {

// How a request failed before a reply arrived. Callers decide on the kind, never on the message text.
enum class TransportErrorKind {
    Refused,       // nothing listens at the address
    TimedOut,      // connecting or waiting for the reply took longer than the client's time-out
    NameNotFound,  // the host name does not resolve
    Tls,           // the TLS handshake failed or the server's certificate does not verify
    TooLarge,      // the reply's body passes the client's MaxBodyBytes (nothing of it is kept)
    Other,         // anything else (bad address, connection reset, ...)
};

class ETransportError : public Exception {
    VCL_CLASS(ETransportError)
public:
    ETransportError(TransportErrorKind kind, std::string message) : Exception(std::move(message)), Kind(kind) {}
    TransportErrorKind Kind;
};

// The server replied, with a status outside 200..299. Message is the reply's status line
// ("HTTP/1.1 404 Not Found"); ErrorCode the status; ErrorMessage the reply's body; ContentType its
// Content-Type header (empty without one).
class EHttpProtocolError : public Exception {
    VCL_CLASS(EHttpProtocolError)
public:
    EHttpProtocolError(int error_code, std::string status_line, std::string error_message,
                       std::string content_type = {})
        : Exception(std::move(status_line)),
          ErrorCode(error_code),
          ErrorMessage(std::move(error_message)),
          ContentType(std::move(content_type)) {}
    int ErrorCode;
    std::string ErrorMessage;
    std::string ContentType;
};

struct HttpHeader {
    std::string Name;
    std::string Value;
};

struct HttpRequest {
    std::string Method = "GET";  // any token: GET, POST, PUT, DELETE ...; a body is sent whenever given
    std::string Url;             // http:// or https:// only
    std::vector<HttpHeader> Headers;
    std::string Body;
    // Basic authentication, sent with the first request.
    bool BasicAuthentication = false;
    std::string Username;
    std::string Password;
};

struct HttpResponse {
    int StatusCode = 0;
    std::string StatusLine;
    std::string Body;
    std::string ContentType;  // the Content-Type header, empty without one
};

class HttpClient {
public:
    // Sends the request and returns a 2xx reply; any other status raises EHttpProtocolError, a failure
    // before a reply raises ETransportError, a malformed request (a header with a line break, an
    // unsupported scheme) raises Exception before anything is sent.
    HttpResponse Send(const HttpRequest& request) const;

    // Certificate authorities in one PEM file; empty uses the system's trust store.
    std::string CaFile;
    // Whole-request time-out (connecting, TLS, sending and the reply), in milliseconds.
    long TimeoutMs = kDefaultTimeoutMs;
    // The largest reply body read, in bytes, for 2xx replies and error replies alike; a larger one
    // raises ETransportError of kind TooLarge once the limit is passed.
    std::size_t MaxBodyBytes = kDefaultMaxBodyBytes;

    static constexpr long kDefaultTimeoutMs = 30000;
    static constexpr std::size_t kDefaultMaxBodyBytes = 4 * 1024 * 1024;
};

}  // namespace net

#include "platform/net/http_client.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <string_view>

#include <curl/curl.h>

namespace net {

namespace {

// libcurl's global state belongs to the process (both plug-in libraries share one libcurl), so it is set
// up once and never torn down by either of them.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Exception("HTTP client: libcurl could not start");
    });
}

bool IsTokenChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsTokenChar(c)) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A request is checked before anything leaves the machine: a line break in a header would let a value
// from the database smuggle in headers of its own.
void CheckRequest(const HttpRequest& request) {
    if (!IsToken(request.Method)) throw Exception("HTTP client: invalid method \"" + request.Method + "\"");
    if (!StartsWithNoCase(request.Url, "http://") && !StartsWithNoCase(request.Url, "https://"))
        throw Exception("HTTP client: only http:// and https:// addresses are accepted");
    for (const auto& header : request.Headers) {
        if (!IsToken(header.Name)) throw Exception("HTTP client: invalid header name \"" + header.Name + "\"");
        if (header.Value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw Exception("HTTP client: the value of header " + header.Name + " holds a line break");
    }
    if (request.BasicAuthentication && request.Username.find(':') != std::string::npos)
        throw Exception("HTTP client: a basic-authentication user name cannot hold ':'");
}

struct BodySink {
    std::string* Body;
    std::size_t Limit;
    bool Exceeded = false;
};

// Stops the transfer (a short count) as soon as the body would pass the limit.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    if (n > sink->Limit - sink->Body->size()) {
        sink->Exceeded = true;
        return 0;
    }
    sink->Body->append(data, n);
    return n;
}

// Keeps the last status line, so an interim "100 Continue" gives way to the final reply.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        *static_cast<std::string*>(user) = std::string(line);
    }
    return size * count;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

TransportErrorKind KindOf(CURLcode code, long os_errno) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return TransportErrorKind::NameNotFound;
        case CURLE_OPERATION_TIMEDOUT:
            return TransportErrorKind::TimedOut;
        case CURLE_COULDNT_CONNECT:
            if (os_errno == ECONNREFUSED) return TransportErrorKind::Refused;
            if (os_errno == ETIMEDOUT) return TransportErrorKind::TimedOut;
            return TransportErrorKind::Other;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return TransportErrorKind::Tls;
        default:
            return TransportErrorKind::Other;
    }
}

const char* KindText(TransportErrorKind kind) {
    switch (kind) {
        case TransportErrorKind::Refused:
            return "Connection refused";
        case TransportErrorKind::TimedOut:
            return "Connection timed out";
        case TransportErrorKind::NameNotFound:
            return "Host not found";
        case TransportErrorKind::Tls:
            return "TLS failure";
        case TransportErrorKind::TooLarge:
            return "Reply too large";
        case TransportErrorKind::Other:
            break;
    }
    return "Connection failure";
}

template <typename T>
void SetOpt(CURL* curl, CURLoption option, T value) {
    if (curl_easy_setopt(curl, option, value) != CURLE_OK)
        throw Exception("HTTP client: libcurl refused an option (" + std::to_string(static_cast<int>(option)) + ")");
}

}  // namespace

HttpResponse HttpClient::Send(const HttpRequest& request) const {
    CheckRequest(request);
    EnsureCurlReady();

    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) throw Exception("HTTP client: libcurl could not create a request");
    CURL* curl = handle.get();

    HttpResponse response;
    char error_text[CURL_ERROR_SIZE] = {};

    SetOpt(curl, CURLOPT_ERRORBUFFER, error_text);
    SetOpt(curl, CURLOPT_NOSIGNAL, 1L);
    SetOpt(curl, CURLOPT_URL, request.Url.c_str());
    SetOpt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOpt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOpt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The client connects directly, as the system always has; a proxy from the environment would
    // otherwise see every body and credential.
    SetOpt(curl, CURLOPT_PROXY, "");
    SetOpt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOpt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile.empty()) {
        // A configured authority replaces the system's store rather than adding to it.
        SetOpt(curl, CURLOPT_CAINFO, CaFile.c_str());
        SetOpt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    SetOpt(curl, CURLOPT_TIMEOUT_MS, TimeoutMs);
    SetOpt(curl, CURLOPT_CONNECTTIMEOUT_MS, TimeoutMs);

    const bool sends_body =
        !request.Body.empty() || request.Method == "POST" || request.Method == "PUT" || request.Method == "PATCH";
    if (request.Method == "GET" && !sends_body) {
        SetOpt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        SetOpt(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
        if (sends_body) {
            SetOpt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
            SetOpt(curl, CURLOPT_POSTFIELDS, request.Body.data());
        }
    }

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto add_header = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) throw Exception("HTTP client: out of memory for the request headers");
        headers.release();
        headers.reset(grown);
    };
    bool has_expect = false;
    for (const auto& header : request.Headers) {
        has_expect = has_expect || StartsWithNoCase(header.Name, "expect");
        // "Name;" is libcurl's way of sending a header with an empty value.
        add_header(header.Value.empty() ? header.Name + ";" : header.Name + ": " + header.Value);
    }
    // The body goes out with the headers; waiting for "100 Continue" only delays servers that never send it.
    if (!has_expect) add_header("Expect:");
    SetOpt(curl, CURLOPT_HTTPHEADER, headers.get());

    if (request.BasicAuthentication) {
        SetOpt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        SetOpt(curl, CURLOPT_USERNAME, request.Username.c_str());
        SetOpt(curl, CURLOPT_PASSWORD, request.Password.c_str());
    }

    BodySink sink{&response.Body, MaxBodyBytes};
    SetOpt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    SetOpt(curl, CURLOPT_WRITEDATA, &sink);
    // A declared length over the limit is refused before the body is read.
    SetOpt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    SetOpt(curl, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
    SetOpt(curl, CURLOPT_HEADERDATA, &response.StatusLine);

    const CURLcode code = curl_easy_perform(curl);
    if (sink.Exceeded || code == CURLE_FILESIZE_EXCEEDED) {
        response.Body.clear();
        throw ETransportError(TransportErrorKind::TooLarge, std::string(KindText(TransportErrorKind::TooLarge)) +
                                                                ": the body passes " + std::to_string(MaxBodyBytes) +
                                                                " bytes");
    }
    if (code != CURLE_OK) {
        long os_errno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_errno);
        const TransportErrorKind kind = KindOf(code, os_errno);
        const std::string detail = error_text[0] ? error_text : curl_easy_strerror(code);
        throw ETransportError(kind, std::string(KindText(kind)) + ": " + detail);
    }

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = static_cast<int>(status);
    if (response.StatusLine.empty()) response.StatusLine = "HTTP/1.1 " + std::to_string(status);
    const char* content_type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type) == CURLE_OK && content_type)
        response.ContentType = content_type;
    if (status < 200 || status > 299)
        throw EHttpProtocolError(response.StatusCode, response.StatusLine, std::move(response.Body),
                                 response.ContentType);
    return response;
}

}  // namespace net

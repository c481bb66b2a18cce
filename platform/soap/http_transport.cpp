#include "platform/soap/http_transport.h"

#include <algorithm>

#include "platform/net/http_client.h"
#include "platform/soap/invoker.h"

namespace soap {

namespace {
// The address as a message may show it: a user name and password written in it are left out.
std::string WithoutCredentials(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t host = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t authority_end = std::min(url.find_first_of("/?#", host), url.size());
    const std::size_t at = url.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
    if (at == std::string::npos || at < host) return url;
    return url.substr(0, host) + "***" + url.substr(at);
}
}  // namespace

TransportResponse HttpTransport::Send(const TransportRequest& request) {
    if (request.url.rfind("https://", 0) != 0) {
        throw ESOAPHTTPException("the service address must begin with https://: " + WithoutCredentials(request.url));
    }
    net::HttpClient client;
    client.CaFile = CaFile;
    client.TimeoutMs = TimeoutMs;
    client.MaxBodyBytes = MaxReplyBytes;
    net::HttpRequest http;
    http.Method = "POST";
    http.Url = request.url;
    http.Headers = {{"Content-Type", request.content_type.empty() ? "text/xml; charset=utf-8" : request.content_type},
                    {"SOAPAction", "\"" + request.soap_action + "\""}};
    http.Body = request.body;
    try {
        net::HttpResponse reply = client.Send(http);
        return {reply.StatusCode, std::move(reply.ContentType), std::move(reply.Body)};
    } catch (const net::EHttpProtocolError& e) {
        return {e.ErrorCode, e.ContentType, e.ErrorMessage};
    }
}

}  // namespace soap

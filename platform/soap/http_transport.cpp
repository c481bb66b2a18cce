#include "platform/soap/http_transport.h"

#include "platform/net/http_client.h"
#include "platform/soap/invoker.h"

namespace soap {

TransportResponse HttpTransport::Send(const TransportRequest& request) {
    if (request.url.rfind("https://", 0) != 0) {
        throw ESOAPHTTPException("the service address must begin with https://: " + request.url);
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
        return {reply.StatusCode, {}, std::move(reply.Body)};
    } catch (const net::EHttpProtocolError& e) {
        return {e.ErrorCode, {}, e.ErrorMessage};
    }
}

}  // namespace soap

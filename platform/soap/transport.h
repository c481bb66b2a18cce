#pragma once

#include <string>

// How an envelope reaches a service. HTTP comes through platform/net; tests use a loopback fake.
namespace soap {

struct TransportRequest {
    std::string url;
    std::string soap_action;
    std::string content_type;  // "text/xml; charset=utf-8" or the port's encoding
    std::string body;
};

struct TransportResponse {
    int status = 200;
    std::string content_type;  // the reply's; its charset names the body's encoding where the body does not
    std::string body;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Sends one request and returns the answer; raises on a failure to reach the service.
    virtual TransportResponse Send(const TransportRequest& request) = 0;
};

}  // namespace soap

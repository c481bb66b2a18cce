#pragma once

#include <cstddef>
#include <string>

#include "platform/soap/transport.h"

// Envelopes over HTTPS through platform/net: POST with the envelope's content type and SOAP action. Only
// https:// addresses are accepted, since the envelopes carry credentials; any other is refused before
// anything is sent. The server is verified against the CA file (the system's trust store when empty). A
// reply with a status outside 2xx reaches the caller with its body, so a fault's text is what it sees.
// Bodies are never logged.

namespace soap {

class HttpTransport : public Transport {
public:
    TransportResponse Send(const TransportRequest& request) override;

    std::string CaFile;
    long TimeoutMs = 30000;
    // The largest reply read; a larger one fails naming the cap, and nothing of it is kept.
    std::size_t MaxReplyBytes = kDefaultMaxReplyBytes;

    static constexpr std::size_t kDefaultMaxReplyBytes = 32u * 1024 * 1024;
};

}  // namespace soap

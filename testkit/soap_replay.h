#pragma once

// A SOAP service for tests and for trying the SOAP bindings by hand: an HTTPS server on 127.0.0.1 that
// records each request and answers, byte for byte, the envelope recorded for the request's operation
// (the local name of the first element of its Body): REPLIES/<OPERATION>.xml, with status 500 when that
// envelope is a fault and 200 otherwise; an operation without a recorded reply gets a 500 fault
// "no recorded reply for OPERATION". Each request is also written to RECORD/<k>.request (request line,
// headers, blank line, body; k from 1) when a record folder is given.

#include <atomic>
#include <string>
#include <vector>

#include "testkit/https_test_server.h"

namespace testkit {

// The local name of the first element of a SOAP request's Body, or empty when there is none.
std::string RequestOperation(const std::string& envelope);

class SoapReplay {
public:
    SoapReplay(const TestPki& pki, std::string replies_dir, std::string record_dir = {}, int port = 0);

    std::string Url() const { return FServer.Url(); }
    int Port() const { return FServer.Port(); }
    // Requests answered and closed so far (connections that ended before a request do not count).
    int Served() const { return FServer.Answered(); }
    std::vector<RecordedRequest> Requests() const { return FServer.Requests(); }

private:
    TestReply Answer(const RecordedRequest& request);
    std::string FReplies;
    std::string FRecord;
    std::atomic<int> FCount{0};
    HttpsTestServer FServer;
};

}  // namespace testkit

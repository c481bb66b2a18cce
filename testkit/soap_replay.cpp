#include "testkit/soap_replay.h"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace testkit {

namespace {

std::string Local(const char* name) {
    std::string n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

pugi::xml_node FirstElement(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

std::string Fault(const std::string& text) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
           "<faultcode>s:Client</faultcode><faultstring>" +
           text + "</faultstring></s:Fault></s:Body></s:Envelope>";
}

// Operation names come from the request: only a plain name may become part of a file name.
bool PlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string RequestOperation(const std::string& envelope) {
    pugi::xml_document doc;
    if (!doc.load_buffer(envelope.data(), envelope.size())) return {};
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() == pugi::node_element && Local(child.name()) == "Body") {
            pugi::xml_node op = FirstElement(child);
            return op ? Local(op.name()) : std::string();
        }
    }
    return {};
}

SoapReplay::SoapReplay(const TestPki& pki, std::string replies_dir, std::string record_dir, int port)
    : FReplies(std::move(replies_dir)),
      FRecord(std::move(record_dir)),
      FServer(pki.ServerCertFile(), pki.ServerKeyFile(), port) {
    FServer.SetHandler([this](const RecordedRequest& request) { return Answer(request); });
}

TestReply SoapReplay::Answer(const RecordedRequest& request) {
    const int k = ++FCount;
    if (!FRecord.empty()) {
        std::ofstream out(FRecord + "/" + std::to_string(k) + ".request", std::ios::binary);
        out << request.Method << ' ' << request.Path << " HTTP/1.1\r\n";
        for (const auto& [name, value] : request.Headers) out << name << ": " << value << "\r\n";
        out << "\r\n" << request.Body;
    }
    const std::string op = RequestOperation(request.Body);
    std::string reply;
    if (PlainName(op)) {
        std::ifstream in(FReplies + "/" + op + ".xml", std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            reply = text.str();
        }
    }
    if (reply.empty()) {
        return TestReply{500, Fault("no recorded reply for " + (PlainName(op) ? op : std::string("?"))),
                         "text/xml; charset=utf-8"};
    }
    const bool fault = reply.find(":Fault>") != std::string::npos || reply.find("<Fault>") != std::string::npos;
    return TestReply{fault ? 500 : 200, reply, "text/xml; charset=utf-8"};
}

}  // namespace testkit

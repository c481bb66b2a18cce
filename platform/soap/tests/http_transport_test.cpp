#include "platform/soap/http_transport.h"

#include "platform/net/http_client.h"
#include "platform/soap/invoker.h"
#include "testkit/https_test_server.h"

#include <gtest/gtest.h>

namespace {

soap::TransportRequest Request(const std::string& url) {
    return {url, "http://example.test/service/IPedidos/Enviar", "text/xml; charset=utf-8", "<envelope/>"};
}

class HttpTransportTest : public ::testing::Test {
protected:
    testkit::TestPki pki;
    soap::HttpTransport transport;
    void SetUp() override {
        transport.CaFile = pki.CaFile();
        transport.TimeoutMs = 5000;
    }
};

TEST_F(HttpTransportTest, PostsTheEnvelopeWithItsActionAndReturnsAnyReply) {
    testkit::HttpsTestServer server(pki.ServerCertFile(), pki.ServerKeyFile());
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        server.SetReply(testkit::TestReply{status, "<reply/>", "text/xml; charset=ISO-8859-1"});
        const soap::TransportResponse reply = transport.Send(Request(server.Url() + "/Pedidos.svc"));
        // A fault comes with 500: its body reaches the invoker, which reads the fault's text from it, in the
        // encoding its content type may name.
        EXPECT_EQ(reply.status, status);
        EXPECT_EQ(reply.body, "<reply/>");
        EXPECT_EQ(reply.content_type, "text/xml; charset=ISO-8859-1");
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/Pedidos.svc");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[0].Header("SOAPAction"), "\"http://example.test/service/IPedidos/Enviar\"");
    EXPECT_EQ(requests[0].Body, "<envelope/>");
}

TEST_F(HttpTransportTest, RefusesWhatCannotBeTrustedAndSendsNothing) {
    testkit::HttpsTestServer server(pki.ServerCertFile(), pki.ServerKeyFile());
    testkit::HttpsTestServer elsewhere(pki.WrongNameCertFile(), pki.ServerKeyFile());
    testkit::RefusingPort refusing;
    testkit::SilentPort silent;
    struct Case {
        const char* name;
        std::string url;
        std::string ca_file;
        const char* message_part;
    };
    const Case cases[] = {
        {"a plain http address", "http://127.0.0.1:" + std::to_string(server.Port()), pki.CaFile(), "https://"},
        {"a certificate of another authority", server.Url(), pki.OtherCaFile(), ""},
        {"a certificate of another host", elsewhere.Url(), pki.CaFile(), ""},
        {"a refused connection", refusing.Url(), pki.CaFile(), ""},
        {"a service that never answers", silent.Url(), pki.CaFile(), ""},
    };
    transport.TimeoutMs = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport.CaFile = c.ca_file;
        try {
            transport.Send(Request(c.url));
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(c.message_part), std::string::npos) << e.Message;
        }
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(HttpTransportTest, TheRefusalOfAPlainAddressShowsNoPasswordWrittenInIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://user:s3cr3t@127.0.0.1:9/Cargas.svc?wsdl", "http://***@127.0.0.1:9/Cargas.svc?wsdl"},
        {"http://user:s3cr3t@127.0.0.1", "http://***@127.0.0.1"},
        {"ftp://s3cr3t@host/a@b", "ftp://***@host/a@b"},
        {"http://127.0.0.1/a@b", "http://127.0.0.1/a@b"},
    };
    for (const auto& [url, shown] : cases) {
        SCOPED_TRACE(url);
        try {
            transport.Send(Request(url));
            ADD_FAILURE() << "no exception";
        } catch (const ESOAPHTTPException& e) {
            EXPECT_EQ(e.Message, "the service address must begin with https://: " + shown);
        }
    }
}

TEST_F(HttpTransportTest, AReplyOverTheCapFailsNamingIt) {
    EXPECT_EQ(soap::HttpTransport::kDefaultMaxReplyBytes, 32u * 1024 * 1024);
    testkit::HttpsTestServer server(pki.ServerCertFile(), pki.ServerKeyFile());
    server.SetReply(testkit::TestReply{200, std::string(5000, 'x'), "text/xml"});
    transport.MaxReplyBytes = 4096;
    try {
        transport.Send(Request(server.Url()));
        ADD_FAILURE() << "no exception";
    } catch (const net::ETransportError& e) {
        EXPECT_EQ(e.Kind, net::TransportErrorKind::TooLarge);
        EXPECT_NE(e.Message.find("4096"), std::string::npos) << e.Message;
    }
}

}  // namespace

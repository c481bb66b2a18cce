#include "platform/net/http_client.h"

#include <memory>

#include "testkit/https_test_server.h"

#include <gtest/gtest.h>

namespace {

using net::EHttpProtocolError;
using net::ETransportError;
using net::HttpClient;
using net::HttpRequest;
using net::TransportErrorKind;
using testkit::HttpsTestServer;
using testkit::TestPki;

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Pki = std::make_unique<TestPki>(); }
    static void TearDownTestSuite() { Pki.reset(); }

    HttpClientTest() : Server(Pki->ServerCertFile(), Pki->ServerKeyFile()) { Client.CaFile = Pki->CaFile(); }

    HttpRequest Request(std::string method, std::string path, std::string body = {}) const {
        HttpRequest request;
        request.Method = std::move(method);
        request.Url = Server.Url() + path;
        request.Body = std::move(body);
        return request;
    }

    static std::unique_ptr<TestPki> Pki;
    HttpsTestServer Server;
    HttpClient Client;
};
std::unique_ptr<TestPki> HttpClientTest::Pki;

struct MethodCase {
    const char* name;
    std::string method;
    std::string body;
};
const MethodCase kMethodCases[] = {
    {"POST carries its body byte for byte", "POST", R"({"nome":"Ação","peso":1.5})"},
    {"PUT carries its body", "PUT", R"({"id":"7"})"},
    {"DELETE carries its body too", "DELETE", R"({"id":"7"})"},
    {"GET without a body", "GET", ""},
};

TEST_F(HttpClientTest, SendsMethodPathHeadersAndBody) {
    Server.SetReply(201, R"({"status":"OK"})");
    for (const auto& c : kMethodCases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = Request(c.method, "/api/produtos", c.body);
        request.Headers = {{"Content-Type", "application/json"},
                           {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                           {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
        const auto response = Client.Send(request);
        EXPECT_EQ(response.StatusCode, 201);
        EXPECT_EQ(response.Body, R"({"status":"OK"})");
        EXPECT_EQ(response.StatusLine, "HTTP/1.1 201 Created");

        const auto seen = Server.Requests().back();
        EXPECT_EQ(seen.Method, c.method);
        EXPECT_EQ(seen.Path, "/api/produtos");
        EXPECT_EQ(seen.Body, c.body);
        EXPECT_EQ(seen.Header("Content-Type"), "application/json");
        EXPECT_EQ(seen.Header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(seen.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(seen.Header("Expect"), "");
        EXPECT_EQ(seen.Header("Authorization"), "");
    }
    EXPECT_EQ(Server.Requests().size(), std::size(kMethodCases));
}

TEST_F(HttpClientTest, BasicAuthenticationIsSentWhenAsked) {
    HttpRequest request = Request("POST", "/x", "{}");
    request.BasicAuthentication = true;
    request.Username = "api-user";
    request.Password = "p@ss:wörd";
    Client.Send(request);
    EXPECT_EQ(Server.Requests().back().Header("Authorization"), "Basic YXBpLXVzZXI6cEBzczp3w7ZyZA==");

    request.BasicAuthentication = false;
    Client.Send(request);
    EXPECT_EQ(Server.Requests().back().Header("Authorization"), "");
}

struct StatusCase {
    const char* name;
    int status;
    std::string body;
    std::string status_line;
};
const StatusCase kErrorStatusCases[] = {
    {"404 keeps its body", 404, R"({"status":"Erro","message":"rota inexistente"})", "HTTP/1.1 404 Not Found"},
    {"403 with an empty body", 403, "", "HTTP/1.1 403 Forbidden"},
    {"500 from the server", 500, "falhou", "HTTP/1.1 500 Internal Server Error"},
    {"a redirect is not followed", 302, "", "HTTP/1.1 302 Found"},
};

TEST_F(HttpClientTest, StatusesOutsideSuccessRaiseProtocolErrorWithStatusAndBody) {
    for (const auto& c : kErrorStatusCases) {
        SCOPED_TRACE(c.name);
        Server.SetReply(c.status, c.body);
        try {
            Client.Send(Request("POST", "/x", "{}"));
            ADD_FAILURE() << "no exception";
        } catch (const EHttpProtocolError& e) {
            EXPECT_EQ(e.ErrorCode, c.status);
            EXPECT_EQ(e.ErrorMessage, c.body);
            EXPECT_EQ(e.Message, c.status_line);
        }
    }
}

TEST_F(HttpClientTest, ARepliesBodyOverTheLimitIsAFailureWhetherDeclaredOrNot) {
    Client.MaxBodyBytes = 1000;
    struct LimitCase {
        const char* name;
        int status;
        std::size_t size;
        bool declared;
        bool fits;
    };
    const LimitCase cases[] = {
        {"at the limit", 200, 1000, true, true},
        {"at the limit, undeclared", 200, 1000, false, true},
        {"one byte over, declared", 200, 1001, true, false},
        {"far over, undeclared", 200, 300000, false, false},
        {"an error reply is bounded too", 500, 300000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server.SetReply(testkit::TestReply{c.status, std::string(c.size, 'x'), "text/plain", c.declared});
        try {
            EXPECT_EQ(Client.Send(Request("POST", "/x", "{}")).Body.size(), c.size);
            EXPECT_TRUE(c.fits);
        } catch (const ETransportError& e) {
            EXPECT_FALSE(c.fits);
            EXPECT_EQ(e.Kind, TransportErrorKind::TooLarge) << e.Message;
        } catch (const EHttpProtocolError& e) {
            ADD_FAILURE() << "status " << e.ErrorCode << " with " << e.ErrorMessage.size() << " bytes";
        }
    }
}

TEST_F(HttpClientTest, UnverifiableServersAreRefusedBeforeAnythingIsSent) {
    HttpsTestServer wrong_name(Pki->WrongNameCertFile(), Pki->ServerKeyFile());
    struct TlsCase {
        const char* name;
        std::string ca_file;
        std::string url;
    };
    const TlsCase cases[] = {
        {"signed by an authority the client does not trust", Pki->OtherCaFile(), Server.Url()},
        {"the system store does not know the test authority", "", Server.Url()},
        {"trusted authority, certificate for another host", Pki->CaFile(), wrong_name.Url()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        client.CaFile = c.ca_file;
        HttpRequest request = Request("POST", "/x", R"({"segredo":1})");
        request.Url = c.url + "/x";
        request.BasicAuthentication = true;
        request.Username = "u";
        request.Password = "senha-secreta";
        try {
            client.Send(request);
            ADD_FAILURE() << "no exception";
        } catch (const ETransportError& e) {
            EXPECT_EQ(e.Kind, TransportErrorKind::Tls) << e.Message;
            EXPECT_EQ(e.Message.find("senha-secreta"), std::string::npos);
        }
    }
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(wrong_name.Requests().empty());
}

TEST(HttpClientTransport, RefusedAndTimedOutAreToldApartByKind) {
    testkit::RefusingPort refusing;
    testkit::SilentPort silent;
    struct TransportCase {
        const char* name;
        std::string url;
        TransportErrorKind kind;
    };
    const TransportCase cases[] = {
        {"nothing listens", refusing.Url() + "/x", TransportErrorKind::Refused},
        {"the server never answers", silent.Url() + "/x", TransportErrorKind::TimedOut},
    };
    HttpClient client;
    client.TimeoutMs = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.Method = "POST";
        request.Url = c.url;
        request.Body = "{}";
        try {
            client.Send(request);
            ADD_FAILURE() << "no exception";
        } catch (const ETransportError& e) {
            EXPECT_EQ(e.Kind, c.kind) << e.Message;
            EXPECT_FALSE(e.Message.empty());
        }
    }
}

TEST_F(HttpClientTest, MalformedRequestsAreRejectedWithoutSending) {
    struct BadCase {
        const char* name;
        HttpRequest request;
    };
    HttpRequest injected = Request("POST", "/x", "{}");
    injected.Headers = {{"X-Chave", "1\r\nX-Outro: 2"}};
    HttpRequest bad_name = Request("POST", "/x", "{}");
    bad_name.Headers = {{"X Chave", "1"}};
    HttpRequest bad_method = Request("PO ST", "/x", "{}");
    HttpRequest bad_scheme = Request("GET", "/x");
    bad_scheme.Url = "file:///etc/passwd";
    HttpRequest colon_user = Request("GET", "/x");
    colon_user.BasicAuthentication = true;
    colon_user.Username = "a:b";
    const BadCase cases[] = {
        {"line break in a header value", injected}, {"space in a header name", bad_name},
        {"space in the method", bad_method},        {"not an http address", bad_scheme},
        {"colon in the user name", colon_user},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Client.Send(c.request);
            ADD_FAILURE() << "no exception";
        } catch (const ETransportError&) {
            ADD_FAILURE() << "rejected as a transport failure";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find("HTTP client"), std::string::npos) << e.Message;
        }
    }
    EXPECT_TRUE(Server.Requests().empty());
}

}  // namespace

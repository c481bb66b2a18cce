#pragma once

// Tests only: a certificate authority made at run time and a small HTTPS server on 127.0.0.1 that records
// each request and answers with a reply the test chooses. Header-only so that any folder's tests can start
// one; the server handles one connection at a time and closes it after the reply.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace testkit {

namespace detail {

[[noreturn]] inline void Fail(const std::string& what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error("test PKI: " + what + " (" + text + ")");
}

inline void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail(std::string("extension ") + value);
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by `issuer`/`issuer_key` (self-signed when issuer is null); `san` names
// the hosts of a server certificate ("IP:127.0.0.1,DNS:localhost"), empty for an authority.
inline X509* MakeCertificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                             const std::string& san, long serial) {
    X509* cert = X509_new();
    if (!cert) Fail("X509_new");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ERP tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                               0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    const bool authority = san.empty();
    AddExtension(cert, &ctx, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(cert, &ctx, NID_key_usage,
                 authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    AddExtension(cert, &ctx, NID_subject_key_identifier, "hash");
    AddExtension(cert, &ctx, NID_authority_key_identifier, "keyid:always");
    if (!authority) {
        AddExtension(cert, &ctx, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, &ctx, NID_subject_alt_name, san.c_str());
    }
    if (!X509_sign(cert, issuer_key ? issuer_key : key, EVP_sha256())) Fail("X509_sign");
    return cert;
}

inline void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("test PKI: cannot write " + path.string());
    const bool ok =
        cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    if (!ok) Fail("PEM write " + path.string());
}

// A socket bound to a port of 127.0.0.1 (`wanted`, or an ephemeral one when 0), listening with that backlog
// (bound only when the backlog is negative); the port is written to `port`. Returns -1 when it cannot.
inline int BindLoopback(int backlog, int& port, int wanted = 0) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(wanted));
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (backlog >= 0 && listen(fd, backlog) != 0) ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace detail

// PEM files in a temporary folder, removed with the object: a trusted authority, server certificates it
// signed (one for 127.0.0.1, one for another host name) and a second authority that signed nothing.
class TestPki {
public:
    TestPki() {
        char pattern[] = "/tmp/erp-net-pki-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("test PKI: mkdtemp failed");
        FDir = pattern;
        EVP_PKEY* ca_key = NewKey();
        X509* ca = detail::MakeCertificate(ca_key, "ERP Test CA", nullptr, nullptr, "", 1);
        EVP_PKEY* other_key = NewKey();
        X509* other = detail::MakeCertificate(other_key, "Stranger CA", nullptr, nullptr, "", 2);
        EVP_PKEY* server_key = NewKey();
        X509* server = detail::MakeCertificate(server_key, "127.0.0.1", ca, ca_key, "IP:127.0.0.1,DNS:localhost", 3);
        X509* wrong_name = detail::MakeCertificate(server_key, "elsewhere.test", ca, ca_key, "DNS:elsewhere.test", 4);
        detail::WritePem(CaFile(), ca, nullptr);
        detail::WritePem(OtherCaFile(), other, nullptr);
        detail::WritePem(ServerCertFile(), server, nullptr);
        detail::WritePem(WrongNameCertFile(), wrong_name, nullptr);
        detail::WritePem(ServerKeyFile(), nullptr, server_key);
        for (X509* cert : {ca, other, server, wrong_name}) X509_free(cert);
        for (EVP_PKEY* key : {ca_key, other_key, server_key}) EVP_PKEY_free(key);
    }
    ~TestPki() {
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    std::string CaFile() const { return (FDir / "ca.pem").string(); }
    std::string OtherCaFile() const { return (FDir / "other-ca.pem").string(); }
    std::string ServerCertFile() const { return (FDir / "server.pem").string(); }
    std::string WrongNameCertFile() const { return (FDir / "wrong-name.pem").string(); }
    std::string ServerKeyFile() const { return (FDir / "server-key.pem").string(); }

private:
    static EVP_PKEY* NewKey() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (!key) detail::Fail("EC key");
        return key;
    }
    std::filesystem::path FDir;
};

struct RecordedRequest {
    std::string Method;
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // The first header of that name (any case), empty when absent.
    std::string Header(const std::string& name) const {
        for (const auto& [n, v] : Headers)
            if (std::equal(n.begin(), n.end(), name.begin(), name.end(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return v;
        return {};
    }
};

struct TestReply {
    int Status = 200;
    std::string Body = R"({"status":"OK","message":"ok"})";
    std::string ContentType = "application/json";
    bool DeclareLength = true;  // false: no Content-Length, the body ends when the connection closes
};

class HttpsTestServer {
public:
    using Handler = std::function<TestReply(const RecordedRequest&)>;

    HttpsTestServer(const std::string& cert_file, const std::string& key_file, int port = 0) {
        signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply must not end the test process
        FContext = SSL_CTX_new(TLS_server_method());
        if (!FContext || SSL_CTX_use_certificate_chain_file(FContext, cert_file.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(FContext, key_file.c_str(), SSL_FILETYPE_PEM) != 1)
            detail::Fail("server certificate");
        FListener = detail::BindLoopback(16, FPort, port);
        if (FListener < 0) throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        FThread = std::thread([this] { Serve(); });
    }
    ~HttpsTestServer() {
        FStop = true;
        FThread.join();
        close(FListener);
        SSL_CTX_free(FContext);
    }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int Port() const { return FPort; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(FPort); }

    void SetReply(TestReply reply) {
        SetHandler([reply](const RecordedRequest&) { return reply; });
    }
    void SetReply(int status, std::string body) { SetReply(TestReply{status, std::move(body), "application/json"}); }
    void SetHandler(Handler handler) {
        std::lock_guard lock(FMutex);
        FHandler = std::move(handler);
    }
    // Connections answered and closed so far.
    int Served() const { return FServed; }
    // Requests read and answered, their connections closed: a connection that ended before its request (a
    // handshake the client refused) is not one.
    int Answered() const { return FAnswered; }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(FMutex);
        return FRequests;
    }

private:
    void Serve() {
        while (!FStop) {
            pollfd waiting{FListener, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int client = accept(FListener, nullptr, nullptr);
            if (client < 0) continue;
            timeval limit{5, 0};  // a stalled client cannot hold the server past the test's end
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            SSL* ssl = SSL_new(FContext);
            SSL_set_fd(ssl, client);
            const bool answered = SSL_accept(ssl) == 1 && Exchange(ssl);
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ERR_clear_error();
            close(client);
            ++FServed;
            if (answered) ++FAnswered;
        }
    }

    // Whether a whole request was read and answered.
    bool Exchange(SSL* ssl) {
        std::string data;
        char buffer[4096];
        size_t header_end;
        while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) return false;
            data.append(buffer, n);
        }
        RecordedRequest request;
        const std::string head = data.substr(0, header_end);
        size_t line_end = head.find("\r\n");
        const std::string request_line = head.substr(0, line_end);
        const size_t space1 = request_line.find(' ');
        const size_t space2 = request_line.find(' ', space1 + 1);
        request.Method = request_line.substr(0, space1);
        request.Path = request_line.substr(space1 + 1, space2 - space1 - 1);
        while (line_end != std::string::npos) {
            const size_t start = line_end + 2;
            line_end = head.find("\r\n", start);
            const std::string line =
                head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            size_t value_start = colon + 1;
            while (value_start < line.size() && line[value_start] == ' ') ++value_start;
            request.Headers.emplace_back(line.substr(0, colon), line.substr(value_start));
        }
        const std::string length_text = request.Header("Content-Length");
        const size_t length = length_text.empty() ? 0 : std::stoul(length_text);
        request.Body = data.substr(header_end + 4);
        while (request.Body.size() < length) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) return false;
            request.Body.append(buffer, n);
        }
        Handler handler;
        {
            std::lock_guard lock(FMutex);
            FRequests.push_back(request);
            handler = FHandler;
        }
        const TestReply reply = handler ? handler(request) : TestReply{};
        std::string out = "HTTP/1.1 " + std::to_string(reply.Status) + " " + Reason(reply.Status) + "\r\n";
        if (!reply.ContentType.empty()) out += "Content-Type: " + reply.ContentType + "\r\n";
        if (reply.DeclareLength) out += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.Body;
        return SSL_write(ssl, out.data(), static_cast<int>(out.size())) > 0;
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 201:
                return "Created";
            case 302:
                return "Found";
            case 400:
                return "Bad Request";
            case 401:
                return "Unauthorized";
            case 403:
                return "Forbidden";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            case 503:
                return "Service Unavailable";
            default:
                return "Status";
        }
    }

    SSL_CTX* FContext = nullptr;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FServed{0};
    std::atomic<int> FAnswered{0};
    std::thread FThread;
    mutable std::mutex FMutex;
    Handler FHandler;
    std::vector<RecordedRequest> FRequests;
};

// A port on 127.0.0.1 that is held (bound, never listening) for the object's life: connecting is refused,
// and no other process can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort() {
        FSocket = detail::BindLoopback(-1, FPort);
        if (FSocket < 0) throw std::runtime_error("test: cannot bind a port on 127.0.0.1");
    }
    ~RefusingPort() { close(FSocket); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return FPort; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(FPort); }

private:
    int FSocket = -1;
    int FPort = 0;
};

// A port on 127.0.0.1 that accepts connections into its backlog and never answers: a client waits until
// its own time-out.
class SilentPort {
public:
    SilentPort() {
        FSocket = detail::BindLoopback(4, FPort);
        if (FSocket < 0) throw std::runtime_error("test: cannot listen on 127.0.0.1");
    }
    ~SilentPort() { close(FSocket); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(FPort); }

private:
    int FSocket = -1;
    int FPort = 0;
};

}  // namespace testkit

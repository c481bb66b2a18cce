// soap-replay --tls DIR --replies DIR --record DIR [--port N] [--count N]: the SOAP replay service as a
// program. Writes DIR/ca.pem (the authority that signed its certificate), prints its address as its first
// line, answers from REPLIES/<OPERATION>.xml, records each request in RECORD, and exits after N requests
// (none: runs until killed). It listens on 127.0.0.1 only.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "testkit/soap_replay.h"

namespace {
// Set by SIGTERM or SIGINT: the service stops and its temporary certificates are removed.
volatile std::sig_atomic_t g_stop = 0;

int Usage(const std::string& problem) {
    std::cerr << "soap-replay: " << problem << "\n"
              << "usage: soap-replay --tls DIR --replies DIR --record DIR [--port N] [--count N]\n";
    return 2;
}

bool Number(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--tls" && a != "--replies" && a != "--record" && a != "--port" && a != "--count") {
            return Usage("unknown option " + a);
        }
        if (i + 1 >= argc) return Usage(a + " needs a value");
        options[a] = argv[++i];
    }
    for (const char* required : {"--tls", "--replies", "--record"}) {
        if (!options.count(required)) return Usage(std::string(required) + " is required");
    }
    int port = 0, count = 0;
    if (options.count("--port") && (!Number(options["--port"], port) || port > 65535)) {
        return Usage("--port needs a port number");
    }
    if (options.count("--count") && (!Number(options["--count"], count) || count == 0)) {
        return Usage("--count needs a positive number");
    }
    try {
        testkit::TestPki pki;
        std::filesystem::create_directories(options["--tls"]);
        std::filesystem::create_directories(options["--record"]);
        std::filesystem::copy_file(pki.CaFile(), std::filesystem::path(options["--tls"]) / "ca.pem",
                                   std::filesystem::copy_options::overwrite_existing);
        testkit::SoapReplay replay(pki, options["--replies"], options["--record"], port);
        std::cout << replay.Url() << std::endl;
        std::signal(SIGTERM, [](int) { g_stop = 1; });
        std::signal(SIGINT, [](int) { g_stop = 1; });
        while (!g_stop && (count == 0 || replay.Served() < count)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } catch (const std::exception& e) {
        std::cerr << "soap-replay: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

#include "host/erp_host/soap_call.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "host/erp_host/host_app.h"
#include "host/erp_host/plugin.h"
#include "platform/hostapi/exports.h"

namespace host {

namespace {

struct Argument {
    std::string name, value;
    int source = 0;  // kSoapArgFromFile, kSoapArgFromEnvironment or 0
};

// NAME=VALUE, NAME=@FILE (the file's bytes) or NAME=env:VARIABLE (the variable's value).
Argument ReadArgument(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) throw UsageError("an argument is NAME=VALUE, not " + text);
    Argument a{text.substr(0, equals), text.substr(equals + 1)};
    if (a.value.rfind('@', 0) == 0) {
        const std::string path = a.value.substr(1);
        std::ifstream in(path, std::ios::binary);
        if (!in) throw UsageError("cannot read " + path + " for parameter " + a.name);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        a.value = bytes.str();
        a.source = kSoapArgFromFile;
    } else if (a.value.rfind("env:", 0) == 0) {
        const std::string variable = a.value.substr(4);
        const char* value = variable.empty() ? nullptr : std::getenv(variable.c_str());
        if (!value) throw UsageError("environment variable " + variable + " for parameter " + a.name + " is not set");
        a.value = value;
        a.source = kSoapArgFromEnvironment;
    }
    return a;
}

long TimeoutMs(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
        throw UsageError("--timeout needs a number of seconds, not " + text);
    }
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000)));
}

// What a peer sent, as one line of the error output: control characters shown escaped (no forged line, no
// terminal sequence) and at most kMaxPeerText bytes of it, cut where a character begins.
constexpr std::size_t kMaxPeerText = 2000;

std::string OneLine(const std::string& text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    std::size_t taken = 0;
    for (; taken < text.size() && out.size() < kMaxPeerText; ++taken) {
        const unsigned char c = static_cast<unsigned char>(text[taken]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (taken < text.size()) {
        while (taken > 0 && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80) {
            --taken;
            out.pop_back();
        }
        out += "... (" + std::to_string(text.size() - taken) + " more bytes)";
    }
    return out;
}

}  // namespace

int SoapCall(const std::vector<std::string>& args, std::ostream& out) {
    std::string library = "prodpatch", url, ca_file;
    long timeout_ms = 30000;
    std::size_t i = 1;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& a = args[i];
        if (a != "--library" && a != "--url" && a != "--ca-file" && a != "--timeout") {
            throw UsageError("soap-call does not take " + a);
        }
        if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--library") library = v;
        if (a == "--url") url = v;
        if (a == "--ca-file") ca_file = v;
        if (a == "--timeout") timeout_ms = TimeoutMs(v);
    }
    if (library != "prodpatch" && library != "recvpatch") {
        throw UsageError("unknown library " + library + " (prodpatch or recvpatch)");
    }
    if (url.empty()) throw UsageError("soap-call needs --url");
    if (i + 2 > args.size()) throw UsageError("soap-call needs a port and an operation");
    const std::string port = args[i], operation = args[i + 1];
    std::vector<Argument> arguments;
    for (i += 2; i < args.size(); ++i) arguments.push_back(ReadArgument(args[i]));

    std::vector<const char*> names, values;
    std::vector<std::size_t> lengths;
    std::vector<int> sources;
    for (const Argument& a : arguments) {
        names.push_back(a.name.c_str());
        values.push_back(a.value.data());
        lengths.push_back(a.value.size());
        sources.push_back(a.source);
    }

    Plugin plugin(PluginPath("lib" + library + ".so"));
    auto call = reinterpret_cast<SoapCallFn>(plugin.Symbol(kSoapCallSymbol));
    if (!call) throw std::runtime_error(plugin.Path() + " has no entry point " + kSoapCallSymbol);
    std::vector<std::string> lines;
    const SoapDescribeLineFn collect = [](void* context, const char* line) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
    };
    const int status =
        call(url.c_str(), ca_file.c_str(), timeout_ms, port.c_str(), operation.c_str(), static_cast<int>(names.size()),
             names.data(), values.data(), lengths.data(), sources.data(), collect, &lines);
    plugin.Get<LibExitFn>("LibExit")();
    const std::string message = lines.empty() ? std::string("the call failed") : OneLine(lines.front());
    if (status == kSoapCallUsage) throw UsageError(message);
    if (status == kSoapCallFault) throw std::runtime_error("SOAP fault " + message);
    if (status != kSoapCalled) throw std::runtime_error(message);
    for (const std::string& l : lines) out << l << '\n';
    out.flush();
    return 0;
}

}  // namespace host

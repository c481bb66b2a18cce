#pragma once
// The SoapCall export of both libraries: one operation of a port the library registered, called over
// HTTPS with arguments given as text, its result printed as dump lines. Each library compiles its own copy,
// so it calls through its own registries.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/exports.h"
#include "platform/net/http_client.h"
#include "platform/soap/describe.h"
#include "platform/soap/envelope.h"
#include "platform/soap/http_transport.h"
#include "platform/soap/invoker.h"
#include "platform/soap/wire_text.h"

namespace deliverables {

namespace detail {
inline void SendLines(const std::string& text, SoapDescribeLineFn line, void* context) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) line(context, l.c_str());
}
}  // namespace detail

inline int CallSoap(const char* url, const char* ca_file, long timeout_ms, const char* port_name, const char* operation,
                    int count, const char* const* names, const char* const* values, const std::size_t* value_lengths,
                    const int* from_file, SoapDescribeLineFn line, void* context) noexcept {
    const auto usage = [&](const std::string& message) {
        line(context, message.c_str());
        return kSoapCallUsage;
    };
    try {
        const soap::PortInfo* port = nullptr;
        for (const soap::PortInfo* p : InvRegistry()->Interfaces()) {
            if (port_name && std::string_view(p->name) == port_name) port = p;
        }
        if (!port) return usage(std::string("no SOAP port ") + (port_name ? port_name : ""));
        const soap::MethodDecl* method = port->FindMethod(operation ? operation : "");
        if (!method) return usage(std::string(port->name) + " has no operation " + (operation ? operation : ""));

        std::vector<soap::Value> arguments;
        for (const soap::ParamDecl& p : method->params) arguments.emplace_back(p.type);
        std::vector<bool> given(method->params.size(), false);
        for (int i = 0; i < count; ++i) {
            std::size_t at = 0;
            while (at < method->params.size() && std::string_view(method->params[at].name) != names[i]) ++at;
            if (at == method->params.size()) {
                return usage(std::string(port->name) + "." + method->name + " has no parameter " + names[i]);
            }
            if (given[at]) return usage(std::string("parameter ") + names[i] + " is given twice");
            given[at] = true;
            const soap::ValueType& type = method->params[at].type;
            std::string text(values[i], value_lengths[i]);
            // A byte array from a file is its raw bytes; on the line it is its wire text, base64.
            if (from_file[i] && type.kind == soap::Kind::ByteArray) {
                text = soap::Base64Encode(TByteDynArray(text.begin(), text.end()));
            }
            try {
                soap::ReadValueText(text, type, arguments[at].Data(), *RemClassRegistry());
            } catch (const Exception&) {
                // The value itself is left out: it may be a secret taken from the environment.
                return usage(std::string("the value of parameter ") + names[i] + " is not a valid " +
                             (from_file[i] ? "element content" : "value") + " of its type");
            }
        }

        soap::HttpTransport transport;
        transport.CaFile = ca_file ? ca_file : "";
        transport.TimeoutMs = timeout_ms;
        soap::Invoker invoker(transport, url ? url : "");
        std::vector<const soap::Value*> pointers;
        for (const soap::Value& v : arguments) pointers.push_back(&v);
        try {
            const soap::Value result = invoker.Invoke(*port, method->name, pointers);
            const auto entry = InvRegistry()->Find(*port);
            detail::SendLines(soap::DumpValue(soap::ReturnName(*entry, *method), result.Type(), result.Data()), line,
                              context);
            return kSoapCalled;
        } catch (const ERemotableException& e) {
            line(context, (e.FaultCode + ": " + e.Message).c_str());
            return kSoapCallFault;
        } catch (const Exception& e) {
            line(context, e.Message.c_str());
            return kSoapCallFailed;
        }
    } catch (const std::exception& e) {
        line(context, e.what());
        return kSoapCallFailed;
    } catch (...) {
        line(context, "the call failed");
        return kSoapCallFailed;
    }
}

}  // namespace deliverables

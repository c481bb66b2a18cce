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

// The remote data-provider operations that hand a service command text or data changes: registered as the
// service declares them, never called from the host.
inline bool HandsOverCommands(std::string_view operation) {
    for (std::string_view refused :
         {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_RowRequest", "AS_Execute"}) {
        if (operation == refused) return true;
    }
    return false;
}

// Why an argument was refused: what the reader says, which names the element and the value; of a value
// taken from the environment (a secret, perhaps) only the element, whose name ends before any colon.
inline std::string RefusedArgument(const char* name, int source, const std::string& reason) {
    const std::string refused = std::string("the value of parameter ") + name + " is not valid";
    if (!(source & kSoapArgFromEnvironment)) return refused + ": " + reason;
    if (reason.rfind("element ", 0) == 0) return refused + " (" + reason.substr(0, reason.find(':')) + ")";
    return refused + " for its type";
}

// The name a result is printed under: its registered element name, else "return".
inline std::string ResultRoot(const soap::PortInfo& port, const soap::MethodDecl& method) {
    const auto entry = InvRegistry()->Find(port);
    const auto* m = entry ? entry->FindMethod(method.name) : nullptr;
    return (m ? soap::OptionValue(m->options, "ReturnName") : std::nullopt).value_or("return");
}
}  // namespace detail

inline int CallSoap(const char* url, const char* ca_file, long timeout_ms, const char* port_name, const char* operation,
                    int count, const char* const* names, const char* const* values, const std::size_t* value_lengths,
                    const int* sources, SoapDescribeLineFn line, void* context) noexcept {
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
        if (detail::HandsOverCommands(method->name)) {
            return usage(std::string(port->name) + "." + method->name +
                         " is not called from here: it hands the service command text or data changes");
        }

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
            if (std::string_view(names[i]) == "customwhere" && !text.empty()) {
                return usage(std::string(port->name) + "." + method->name +
                             ": customwhere is not sent (a WHERE fragment for the service's own query)");
            }
            if (method->params[at].direction == soap::Direction::Out) {
                return usage(std::string("parameter ") + names[i] + " is out: the service gives its value");
            }
            // A byte array from a file is its raw bytes; on the line it is its wire text, base64.
            if ((sources[i] & kSoapArgFromFile) && type.kind == soap::Kind::ByteArray) {
                text = soap::Base64Encode(TByteDynArray(text.begin(), text.end()));
            }
            try {
                soap::ReadValueText(text, type, arguments[at].Data(), *RemClassRegistry());
            } catch (const Exception& e) {
                return usage(detail::RefusedArgument(names[i], sources[i], e.Message));
            }
        }

        soap::HttpTransport transport;
        transport.CaFile = ca_file ? ca_file : "";
        transport.TimeoutMs = timeout_ms;
        soap::Invoker invoker(transport, url ? url : "");
        std::vector<soap::Value*> pointers;
        for (soap::Value& v : arguments) pointers.push_back(&v);
        // A var value the reply leaves as it was sent is not printed back: it may be a secret taken from the
        // environment, and the caller has it already.
        std::vector<std::string> sent(method->params.size());
        for (std::size_t at = 0; at < method->params.size(); ++at) {
            const soap::ParamDecl& p = method->params[at];
            if (p.direction == soap::Direction::Var) sent[at] = soap::DumpValue(p.name, p.type, arguments[at].Data());
        }
        try {
            const soap::Value result = invoker.Invoke(*port, method->name, pointers);
            if (method->has_result) {
                detail::SendLines(soap::DumpValue(detail::ResultRoot(*port, *method), result.Type(), result.Data()),
                                  line, context);
            }
            for (std::size_t at = 0; at < method->params.size(); ++at) {
                const soap::ParamDecl& p = method->params[at];
                if (p.direction == soap::Direction::In) continue;
                const std::string dump = soap::DumpValue(p.name, p.type, arguments[at].Data());
                if (p.direction == soap::Direction::Var && dump == sent[at]) continue;
                detail::SendLines(dump, line, context);
            }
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

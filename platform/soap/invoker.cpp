#include "platform/soap/invoker.h"

#include <vector>

#include "platform/rtl/component.h"
#include "platform/soap/value.h"

namespace soap {

const MethodDecl& Invoker::Check(const PortInfo& port, std::string_view method, std::size_t count) const {
    const MethodDecl* decl = port.FindMethod(method);
    if (!decl) throw Exception(std::string(port.name) + " has no operation " + std::string(method));
    if (count != decl->params.size()) {
        throw Exception(std::string(port.name) + "." + decl->name + " takes " + std::to_string(decl->params.size()) +
                        " parameters");
    }
    return *decl;
}

void Invoker::Mismatch(const PortInfo& port, const MethodDecl& decl, const std::string& what) {
    throw Exception(std::string(port.name) + "." + decl.name + ": " + what + " is not of the operation's type");
}

void Invoker::InvokeChecked(const PortInfo& port, const MethodDecl& decl_ref, const void* const* values,
                            void* const* returned, void* result) {
    const MethodDecl* decl = &decl_ref;
    const auto entry = FInterfaces.Find(port);
    if (!entry) throw Exception(std::string("interface ") + port.name + " is not registered");
    const std::string_view method = decl->name;
    TransportRequest request;
    request.url = FUrl;
    request.soap_action = FInterfaces.GetActionURIOfInfo(port, method);
    request.content_type = "text/xml; charset=" + (entry->encoding.empty() ? std::string("utf-8") : entry->encoding);
    request.body = WriteRequest(*entry, *decl, values, FTypes);
    TransportResponse response = FTransport.Send(request);
    // Whatever was read before a failure belongs to no one else: it is freed, so the caller gets nothing.
    vcl::ScopeFail release([&] {
        if (decl->has_result) ReleaseValue(decl->result, result);
    });
    Receive(response, *entry, *decl, returned, result);
}

Value Invoker::Invoke(const PortInfo& port, std::string_view method, const std::vector<Value*>& args) {
    const MethodDecl& decl = Check(port, method, args.size());
    std::vector<const void*> values;
    std::vector<void*> returned;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!SameType(args[i]->Type(), decl.params[i].type)) {
            Mismatch(port, decl, std::string("parameter ") + decl.params[i].name);
        }
        values.push_back(args[i]->Data());
        returned.push_back(decl.params[i].direction == Direction::In ? nullptr : args[i]->Data());
    }
    Value result(decl.has_result ? decl.result : SimpleType(Kind::String));
    InvokeChecked(port, decl, values.data(), returned.data(), decl.has_result ? result.Data() : nullptr);
    return result;
}

void Invoker::Receive(const TransportResponse& response, const TInvokableClassRegistry::InterfaceEntry& entry,
                      const MethodDecl& decl, void* const* returned, void* result) {
    // A fault usually comes with status 500: read the envelope first, so its text is what the caller sees.
    if (response.status < 200 || response.status >= 300) {
        RaiseIfFault(response.body, response.content_type);
        throw ESOAPHTTPException("the service answered with HTTP status " + std::to_string(response.status));
    }
    ReadResponse(response.body, entry, decl, result, FTypes, returned, response.content_type);
}

}  // namespace soap

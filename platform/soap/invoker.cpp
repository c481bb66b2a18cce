#include "platform/soap/invoker.h"

#include <vector>

namespace soap {

void Invoker::Invoke(const PortInfo& port, std::string_view method, std::initializer_list<const void*> args,
                     void* result) {
    const auto entry = FInterfaces.Find(port);
    if (!entry) throw Exception(std::string("interface ") + port.name + " is not registered");
    const MethodDecl* decl = port.FindMethod(method);
    if (!decl) throw Exception(std::string(port.name) + " has no operation " + std::string(method));
    if (args.size() != decl->params.size()) {
        throw Exception(std::string(port.name) + "." + decl->name + " takes " + std::to_string(decl->params.size()) +
                        " parameters");
    }
    std::vector<const void*> values(args);
    TransportRequest request;
    request.url = FUrl;
    request.soap_action = FInterfaces.GetActionURIOfInfo(port, method);
    request.content_type = "text/xml; charset=" + (entry->encoding.empty() ? std::string("utf-8") : entry->encoding);
    request.body = WriteRequest(*entry, *decl, values.data(), FTypes);
    TransportResponse response = FTransport.Send(request);
    // A fault usually comes with status 500: read the envelope first, so its text is what the caller sees.
    if (response.status < 200 || response.status >= 300) {
        RaiseIfFault(response.body);
        throw ESOAPHTTPException("the service answered with HTTP status " + std::to_string(response.status));
    }
    ReadResponse(response.body, *entry, *decl, result, FTypes);
}

}  // namespace soap

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/soap/envelope.h"
#include "platform/soap/transport.h"

// The caller behind a port: a port's proxy method hands its arguments to
// Invoker::Call, which writes the request envelope, sends it with the operation's SOAP action and reads the
// result from the answer.

RTL_EXCEPTION_CLASS(ESOAPHTTPException, Exception);

namespace soap {

class Invoker {
public:
    Invoker(Transport& transport, std::string url, const TInvokableClassRegistry& interfaces = *InvRegistry(),
            const TRemotableTypeRegistry& types = *RemClassRegistry())
        : FTransport(transport), FUrl(std::move(url)), FInterfaces(interfaces), FTypes(types) {}

    // args point to the parameters' values in the operation's order; result points to a default-initialised
    // value of the result type, which the caller owns afterwards (a contract result included).
    void Invoke(const PortInfo& port, std::string_view method, std::initializer_list<const void*> args, void* result);

    // The typed form for proxies: R is the result's type (a contract pointer, an int ...); each argument's
    // C++ type must be the one its parameter's kind holds.
    template <class R, class... A>
    R Call(const PortInfo& port, std::string_view method, const A&... args) {
        R result{};
        Invoke(port, method, {static_cast<const void*>(&args)...}, &result);
        return result;
    }

private:
    void Receive(const TransportResponse& response, const TInvokableClassRegistry::InterfaceEntry& entry,
                 const MethodDecl& decl, void* result);
    Transport& FTransport;
    std::string FUrl;
    const TInvokableClassRegistry& FInterfaces;
    const TRemotableTypeRegistry& FTypes;
};

}  // namespace soap

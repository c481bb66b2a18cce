#pragma once

#include "platform/soap/invoker.h"
#include "services/tms_cargo/TmsContracts.h"

// The cargo port of the TMS service: document style, utf-8, the service's namespace, each operation's
// action that namespace followed by "ICargas/" and the operation's name.
class ICargas : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

// The port's proxy: one method per operation of ICargas.def, its arguments checked against the operation
// before anything is sent. The result and its whole tree belong to the caller.
class ICargasProxy {
public:
    explicit ICargasProxy(soap::Invoker& invoker) : FInvoker(invoker) {}
    static const soap::PortInfo& Info() { return ICargas::Info(); }
#define SOAP_PHASE SOAP_PHASE_PORT_METHODS
#include "platform/soap/port_phase.h"
#include "services/tms_cargo/ICargas.def"
#undef SOAP_PHASE
private:
    soap::Invoker& FInvoker;
};

// Registers the port ICargas with its operations, results and parameters.
void RegisterICargas(TInvokableClassRegistry& inv);

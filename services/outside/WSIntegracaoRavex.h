#pragma once

#include "platform/soap/contract_macros.h"
#include "services/outside/ServiceHosts.h"

// The trip-monitoring binding: the SOAP port SiviraFullWebServiceSoap of the Ravex service and its two HTTP
// twins SiviraFullWebServiceHttpGet and SiviraFullWebServiceHttpPost (rpc, empty action), which return the
// element classes and element arrays where the SOAP port returns the type classes and type arrays.
namespace WSIntegracaoRavex {
#define OUTSIDE_CONTRACTS "services/outside/RavexContracts.def"
#include "services/outside/ContractModule.inc"
#undef OUTSIDE_CONTRACTS
#define SOAP_PHASE SOAP_PHASE_ELEMENT_CLASSES
#include "platform/soap/contract_phase.h"
#include "services/outside/RavexContracts.def"
#undef SOAP_PHASE

class SiviraFullWebServiceSoap : public IInvokable {
public:
    static const soap::PortInfo& Info();
};
class SiviraFullWebServiceHttpGet : public IInvokable {
public:
    static const soap::PortInfo& Info();
};
class SiviraFullWebServiceHttpPost : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace WSIntegracaoRavex

// Registers the module once per library, into the library's registries (a second call does nothing).
void WSIntegracaoRavex_Initialization();
void WSIntegracaoRavex_Finalization();
// The registrations into the given registries: the three ports, then the contracts.
void RegisterWSIntegracaoRavex(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

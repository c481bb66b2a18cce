#pragma once

#include "platform/soap/contract_macros.h"

// The postal-code look-up: the port ISDMCep (rpc), an address by postal code or by street, after the seven
// operations of the remote data-provider interface.
namespace WS_CEP {
#define OUTSIDE_CONTRACTS "services/outside/CepContracts.def"
#include "services/outside/ContractModule.inc"
#undef OUTSIDE_CONTRACTS

class ISDMCep : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace WS_CEP

// Registers the module once per library, into the library's registries (a second call does nothing).
void WS_CEP_Initialization();
void WS_CEP_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterWS_CEP(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

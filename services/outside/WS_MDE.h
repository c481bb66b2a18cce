#pragma once

#include "platform/soap/contract_macros.h"

// The look-up of NF-e addressed to the firm and of stored NF-e XML: the port ISDM (rpc), after the seven
// operations of the remote data-provider interface.
namespace WS_MDE {
#define OUTSIDE_CONTRACTS "services/outside/MdeContracts.def"
#include "services/outside/ContractModule.inc"
#undef OUTSIDE_CONTRACTS

class ISDM : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace WS_MDE

// Registers the module once per library, into the library's registries (a second call does nothing).
void WS_MDE_Initialization();
void WS_MDE_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterWS_MDE(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

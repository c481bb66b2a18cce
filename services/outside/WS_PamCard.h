#pragma once

#include "platform/soap/contract_macros.h"
#include "services/outside/ServiceHosts.h"

// The freight-payment binding: the port WSTransacional of the PamCard service, its request and answer
// contracts. Only this port registers method and parameter information.
namespace WS_PamCard {
#define OUTSIDE_CONTRACTS "services/outside/PamCardContracts.def"
#include "services/outside/ContractModule.inc"
#undef OUTSIDE_CONTRACTS

class WSTransacional : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace WS_PamCard

// Registers the module once per library, into the library's registries (a second call does nothing).
void WS_PamCard_Initialization();
void WS_PamCard_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterWS_PamCard(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

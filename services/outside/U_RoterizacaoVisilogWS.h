#pragma once

#include "platform/soap/contract_macros.h"

// The route-planning binding: the port VisiLog_Rotas_PRO_WSSoap of the VisiLog service, routes of an order
// batch by day or period and the batch's withdrawal.
namespace U_RoterizacaoVisilogWS {
class VisiLog_Rotas_PRO_WSSoap : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace U_RoterizacaoVisilogWS

// Registers the module once per library, into the library's registries (a second call does nothing).
void U_RoterizacaoVisilogWS_Initialization();
void U_RoterizacaoVisilogWS_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterU_RoterizacaoVisilogWS(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

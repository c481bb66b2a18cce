#pragma once

#include "platform/soap/contract_macros.h"

// The cargo-insurance endorsement binding: the port ATMWebSvrPortType of the ATM service (rpc, ISO-8859-1);
// every operation takes the user, password and ATM code first, and every value is a text.
namespace U_AverbacaoSeguroATM {
class ATMWebSvrPortType : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace U_AverbacaoSeguroATM

// Registers the module once per library, into the library's registries (a second call does nothing).
void U_AverbacaoSeguroATM_Initialization();
void U_AverbacaoSeguroATM_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterU_AverbacaoSeguroATM(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

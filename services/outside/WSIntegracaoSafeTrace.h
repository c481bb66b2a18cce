#pragma once

#include "platform/soap/contract_macros.h"

// The meat-traceability binding: the port LeitorCarnesWS of the SafeTrace service, one operation sending
// an XML text.
namespace WSIntegracaoSafeTrace {
class LeitorCarnesWS : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace WSIntegracaoSafeTrace

// Registers the module once per library, into the library's registries (a second call does nothing).
void WSIntegracaoSafeTrace_Initialization();
void WSIntegracaoSafeTrace_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterWSIntegracaoSafeTrace(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);

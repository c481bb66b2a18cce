#include "services/tms_cargo/WSCargas.h"

#include "services/tms_cargo/ICargas.h"

namespace {
// Starts at 0; the initialization runs only when it finds 0, so a second run registers nothing.
int InitializationCounter = 0;
}  // namespace

void RegisterWSCargasTypes(TRemotableTypeRegistry& reg) {
#define SOAP_PHASE SOAP_PHASE_REGISTER
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE
}

void RegisterWSCargas(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types) {
    RegisterICargas(interfaces);
    RegisterWSCargasTypes(types);
}

void WSCargas_Initialization() {
    if (InitializationCounter-- != 0) return;
    RegisterWSCargas(*InvRegistry(), *RemClassRegistry());
}

void WSCargas_Finalization() {
    ++InitializationCounter;
}

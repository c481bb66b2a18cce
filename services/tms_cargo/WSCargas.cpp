#include "services/tms_cargo/WSCargas.h"

#include "services/tms_cargo/ICargas.h"

namespace {
// Starts at 0; the initialization runs only when it finds 0, so a second run registers nothing.
int InitializationCounter = 0;
}  // namespace

// Two passes: the enumerations and arrays, then the contract classes.
void RegisterWSCargasTypes(TRemotableTypeRegistry& reg) {
#define SOAP_PHASE SOAP_PHASE_REGISTER_TYPES
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE
#define SOAP_PHASE SOAP_PHASE_REGISTER_CLASSES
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

#include "services/outside/WSMDFe.h"

namespace WSMDFe {
#define TMS_MODULE_GROUPS "services/outside/WSMDFeGroups.def"
#define TMS_MODULE_PORT "services/outside/IMDFe.def"
#define TMS_PORT IMDFe
#define TMS_PORT_NAME "IMDFe"
#define TMS_PORT_GUID "{5C66A51F-2581-396D-29FE-2EF0CA825275}"
#include "services/outside/ModuleImpl.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_NAME
#undef TMS_PORT_GUID
}  // namespace WSMDFe

namespace {
// Starts at 0; the initialization runs only when it finds 0, so a second run registers nothing.
int InitializationCounter = 0;
}  // namespace

void RegisterWSMDFe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types) {
    WSMDFe::RegisterPort(interfaces);
    WSMDFe::RegisterTypes(types);
}

void WSMDFe_Initialization() {
    if (InitializationCounter-- != 0) return;
    RegisterWSMDFe(*InvRegistry(), *RemClassRegistry());
}

void WSMDFe_Finalization() {
    ++InitializationCounter;
}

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

void RegisterWSMDFe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types) {
    WSMDFe::RegisterPort(interfaces);
    WSMDFe::RegisterTypes(types);
}

#define OUTSIDE_MODULE WSMDFe
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

/*
 * Expands the ICTe port and its contract types inside namespace WSCTe from definition files,
 * steered by the TMS_ macros, then registers the port before the types. The macros are undefined
 * afterwards so that they cannot leak.
 */
#include "services/outside/WSCTe.h"

namespace WSCTe {
#define TMS_MODULE_GROUPS "services/outside/WSCTeGroups.def"
#define TMS_MODULE_PORT "services/outside/ICTe.def"
#define TMS_PORT ICTe
#define TMS_PORT_NAME "ICTe"
#define TMS_PORT_GUID "{34419398-8DEB-8BCA-3692-08ABF2F5E622}"
#include "services/outside/ModuleImpl.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_NAME
#undef TMS_PORT_GUID
}  // namespace WSCTe

void RegisterWSCTe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types) {
    WSCTe::RegisterPort(interfaces);
    WSCTe::RegisterTypes(types);
}

#define OUTSIDE_MODULE WSCTe
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

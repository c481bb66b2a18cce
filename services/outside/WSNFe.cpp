#include "services/outside/WSNFe.h"

namespace WSNFe {
#define TMS_MODULE_GROUPS "services/outside/WSNFeGroups.def"
#define TMS_MODULE_PORT "services/outside/INFe.def"
#define TMS_PORT INFe
#define TMS_PORT_NAME "INFe"
#define TMS_PORT_GUID "{962A44B6-80C1-3A54-84D7-09A893F36BCC}"
#include "services/outside/ModuleImpl.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_NAME
#undef TMS_PORT_GUID
}  // namespace WSNFe

void RegisterWSNFe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types) {
    WSNFe::RegisterPort(interfaces);
    WSNFe::RegisterTypes(types);
}

#define OUTSIDE_MODULE WSNFe
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

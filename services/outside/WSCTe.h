#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/contract_macros.h"
#include "platform/soap/invoker.h"
#include "services/tms_cargo/TmsNamespaces.h"

// The CT-e module of the TMS binding: the port ICTe (the electronic transport documents) with every contract class,
// array and enumeration it reaches, in namespace WSCTe. The types it shares with the cargo module are expanded again
// from the cargo module's definition files, under the same class names; WSCTeGroups.def lists them.
namespace WSCTe {

#define TMS_MODULE_GROUPS "services/outside/WSCTeGroups.def"
#define TMS_MODULE_PORT "services/outside/ICTe.def"
#define TMS_PORT ICTe
#define TMS_PORT_PROXY ICTeProxy
#include "services/outside/ModuleHeader.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_PROXY

}  // namespace WSCTe

// Registers the module once per library, into the library's registries (a second call does nothing); the
// plug-in library's start-up calls it after WSCargas_Initialization. The finalization unregisters nothing.
void WSCTe_Initialization();
void WSCTe_Finalization();
// The registrations into the given registries: the port, then the types.
void RegisterWSCTe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types);

#pragma once

#include "platform/soap/registry.h"
#include "services/tms_cargo/TmsContracts.h"

// The cargo module of the TMS binding. Its initialization registers the module's types with the library's
// SOAP registries, once: the plug-in library's start-up calls WSCargas_Initialization before the start block
// (before WSNFe, WSCTe and WSMDFe), and its unloading calls WSCargas_Finalization, which unregisters nothing.
// An explicit call rather than a static initialiser, since the linker drops unreferenced objects of a static
// library together with their initialisers.

void WSCargas_Initialization();
void WSCargas_Finalization();

// The registrations themselves, into the given registries: the port first, then the types in the order of
// TmsGroups.def, in two passes (enumerations and arrays, then classes).
void RegisterWSCargas(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types);
void RegisterWSCargasTypes(TRemotableTypeRegistry& reg);

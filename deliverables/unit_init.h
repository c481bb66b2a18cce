#pragma once

#include "services/outside/WSCTe.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/tms_cargo/WSCargas.h"

// What the units' initialisation and finalisation sections do when a library loads and unloads: the
// service bindings register their contracts, and the list forms and band reports get their listing print
// and viewer. Each library defines its own pair.
void InicializaUnidades();
void FinalizaUnidades();

// The SOAP modules' registrations, each once, in the TMS service's order: the cargo module first, then
// the NF-e, CT-e and MDF-e modules (a shared type found by name is the first module's).
inline void InicializaModulosSoap() {
    WSCargas_Initialization();
    WSNFe_Initialization();
    WSCTe_Initialization();
    WSMDFe_Initialization();
}

inline void FinalizaModulosSoap() {
    WSCargas_Finalization();
    WSNFe_Finalization();
    WSCTe_Finalization();
    WSMDFe_Finalization();
}

#pragma once

#include "services/outside/InvoiceCareServices1.h"
#include "services/outside/U_AverbacaoSeguroATM.h"
#include "services/outside/U_RoterizacaoVisilogWS.h"
#include "services/outside/WSCTe.h"
#include "services/outside/WSIntegracaoRavex.h"
#include "services/outside/WSIntegracaoSafeTrace.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/outside/WS_CEP.h"
#include "services/outside/WS_MDE.h"
#include "services/outside/WS_PamCard.h"
#include "services/tms_cargo/WSCargas.h"

// What the units' initialisation and finalisation sections do when a library loads and unloads: the
// service bindings register their contracts, and the list forms and band reports get their listing print
// and viewer. Each library defines its own pair.
void InicializaUnidades();
void FinalizaUnidades();

// The SOAP modules' registrations, each once, in the TMS service's order: the cargo module first, then
// the NF-e, CT-e and MDF-e modules (a shared type found by name is the first module's); then the small
// outside services' modules.
inline void InicializaModulosSoap() {
    WSCargas_Initialization();
    WSNFe_Initialization();
    WSCTe_Initialization();
    WSMDFe_Initialization();
    WSIntegracaoRavex_Initialization();
    WS_PamCard_Initialization();
    WS_CEP_Initialization();
    WS_MDE_Initialization();
    WSIntegracaoSafeTrace_Initialization();
    InvoiceCareServices1_Initialization();
    U_RoterizacaoVisilogWS_Initialization();
    U_AverbacaoSeguroATM_Initialization();
}

inline void FinalizaModulosSoap() {
    WSCargas_Finalization();
    WSNFe_Finalization();
    WSCTe_Finalization();
    WSMDFe_Finalization();
    WSIntegracaoRavex_Finalization();
    WS_PamCard_Finalization();
    WS_CEP_Finalization();
    WS_MDE_Finalization();
    WSIntegracaoSafeTrace_Finalization();
    InvoiceCareServices1_Finalization();
    U_RoterizacaoVisilogWS_Finalization();
    U_AverbacaoSeguroATM_Finalization();
}

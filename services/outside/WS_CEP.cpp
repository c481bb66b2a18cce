#include "services/outside/WS_CEP.h"

#include "services/outside/PortTables.h"

namespace WS_CEP {

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/outside/CepContracts.def"
#undef SOAP_PHASE

const soap::PortInfo& ISDMCep::Info() {
    static const soap::PortInfo info{
        "ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}",
        outside::DataProviderOperations(
            {outside::Returns("ConsultaCep", SOAP_VTYPE_ARRAY(CepStructArray),
                              {outside::Text("pHashAut"), outside::Text("cep"), outside::Text("pInfo")}),
             outside::Returns(
                 "ConsultaEndereco", SOAP_VTYPE_ARRAY(CepStructArray),
                 {outside::Text("pHashAut"), outside::Text("endereco"), outside::Text("bairro"),
                  outside::Text("nome_munic"), outside::Text("uf"), outside::Int("limit"), outside::Text("pInfo")})})};
    return info;
}

}  // namespace WS_CEP

void RegisterWS_CEP(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace WS_CEP;
    const soap::PortInfo& port = ISDMCep::Info();
    outside::RegisterPort(inv, port, "urn:U_SDM-ISDMCep", "utf-8", "urn:U_SDM-ISDMCep#%operationName%",
                          outside::Style::Rpc);
    TRemotableTypeRegistry& reg = types;
#define SOAP_PHASE SOAP_PHASE_REGISTER
#include "platform/soap/contract_phase.h"
#include "services/outside/CepContracts.def"
#undef SOAP_PHASE
}

#define OUTSIDE_MODULE WS_CEP
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

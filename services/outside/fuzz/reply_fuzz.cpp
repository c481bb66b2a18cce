// The reply reader of the outside-service ports on arbitrary bytes: the first byte picks a port and one of
// its operations (the operations of INFe, IMDFe, ICTe, of the seven small ports in the libraries' order,
// then of the three trip-monitoring ports, counted as one list), the rest is the reply, read with its var and out
// values. Whatever the bytes, the reader returns a result, which is freed, or refuses with an exception of the
// runtime's family; it never crashes, leaks or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/soap/envelope.h"
#include "platform/soap/value.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TInvokableClassRegistry interfaces;
    static TRemotableTypeRegistry types;
    static const std::vector<const soap::PortInfo*> ports = [] {
        RegisterWSCargas(interfaces, types);
        RegisterWSNFe(interfaces, types);
        RegisterWSCTe(interfaces, types);
        RegisterWSMDFe(interfaces, types);
        RegisterWSIntegracaoRavex(interfaces, types);
        for (auto reg :
             {&RegisterWS_PamCard, &RegisterWS_CEP, &RegisterWS_MDE, &RegisterWSIntegracaoSafeTrace,
              &RegisterInvoiceCareServices1, &RegisterU_RoterizacaoVisilogWS, &RegisterU_AverbacaoSeguroATM}) {
            reg(interfaces, types);
        }
        return std::vector<const soap::PortInfo*>{&WSNFe::INFe::Info(),
                                                  &WSMDFe::IMDFe::Info(),
                                                  &WSCTe::ICTe::Info(),
                                                  &WS_PamCard::WSTransacional::Info(),
                                                  &WS_CEP::ISDMCep::Info(),
                                                  &WS_MDE::ISDM::Info(),
                                                  &WSIntegracaoSafeTrace::LeitorCarnesWS::Info(),
                                                  &InvoiceCareServices1::InvoiceCareServicesSoap::Info(),
                                                  &U_RoterizacaoVisilogWS::VisiLog_Rotas_PRO_WSSoap::Info(),
                                                  &U_AverbacaoSeguroATM::ATMWebSvrPortType::Info(),
                                                  &WSIntegracaoRavex::SiviraFullWebServiceSoap::Info(),
                                                  &WSIntegracaoRavex::SiviraFullWebServiceHttpGet::Info(),
                                                  &WSIntegracaoRavex::SiviraFullWebServiceHttpPost::Info()};
    }();
    if (size == 0) return 0;
    std::size_t total = 0;
    for (const soap::PortInfo* p : ports) total += p->methods.size();
    std::size_t pick = data[0] % total;
    const soap::PortInfo* port = ports.front();
    for (const soap::PortInfo* p : ports) {
        port = p;
        if (pick < p->methods.size()) break;
        pick -= p->methods.size();
    }
    const soap::MethodDecl& method = port->methods[pick];
    const TInvokableClassRegistry::InterfaceEntry entry = *interfaces.Find(*port);
    soap::Value result(method.has_result ? method.result : soap::SimpleType(soap::Kind::String));
    std::vector<soap::Value> params;
    std::vector<void*> slots;
    for (const soap::ParamDecl& p : method.params) slots.push_back(params.emplace_back(p.type).Data());
    try {
        soap::ReadResponse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), entry, method,
                           result.Data(), types, slots.data());
    } catch (const Exception&) {
    }
    return 0;
}

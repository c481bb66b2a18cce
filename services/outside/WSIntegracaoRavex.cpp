/*
 * Holds the operation tables of the three Ravex ports and registers them with their contract
 * types. The SOAP port declares 27 operations with typed parameters; the two HTTP twins share one
 * list of eleven, with texts for parameters. Each Info() builds its table once, and the
 * registration function enters the ports first and the contracts after them. Several C++ types
 * stand for one XML name, so the XML name is passed explicitly at each registration. A contract
 * added to a table therefore also needs its entry in the registration list.
 */
#include "services/outside/WSIntegracaoRavex.h"

#include "services/outside/PortTables.h"

namespace WSIntegracaoRavex {

// The header expands the same definition file for the declarations; this phase expands it again
// for the implementations. The phase macro has to be set before contract_phase.h is included and
// is cleared afterwards, so that a later expansion can choose its own phase.
#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/outside/RavexContracts.def"
#undef SOAP_PHASE

namespace {

using outside::Int;
using outside::Returns;
using outside::Text;
using soap::ParamDecl;

// The shared building blocks cover string, int and any only, so the date and boolean parameters
// get their helpers here. Both leave the direction at its default, as Text does.
ParamDecl DateTime(const char* name) {
    return {name, soap::SimpleType(soap::Kind::DateTime)};
}
ParamDecl Boolean(const char* name) {
    return {name, soap::SimpleType(soap::Kind::Boolean)};
}
// Every operation takes the caller's Login and Senha first.
std::vector<ParamDecl> Credenciais(std::vector<ParamDecl> own) {
    // The list is taken by value so its entries can be moved behind the two credentials.
    // Credenciais({Text("Placa")}) gives Login, Senha, Placa; an empty list, as for Autenticar,
    // gives the credentials alone.
    std::vector<ParamDecl> params = {Text("Login"), Text("Senha")};
    for (ParamDecl& p : own) params.push_back(std::move(p));
    return params;
}
// A twin's parameters: all texts.
std::vector<ParamDecl> Textos(std::initializer_list<const char*> own) {
    // Takes bare names, because no type has to be stated. The same parameter can thus differ
    // between ports: IdUnidade is an int on the SOAP port and a text here, and dtInicial,
    // viagemFechadas and periodoHoras likewise lose their date, boolean and int types.
    std::vector<ParamDecl> params = {Text("Login"), Text("Senha")};
    for (const char* name : own) params.push_back(Text(name));
    return params;
}

// The eleven operations both HTTP twins declare, with their element-class results.
std::vector<soap::MethodDecl> TwinOperations() {
    // Left out are the SOAP port's operations that take a contract object, and
    // ConsultaIndicadores. Watch the digit in the result types, which runs in opposite directions:
    // for classes the plain name is the element class used here (Retorno) and the SOAP port uses
    // Retorno2, while for arrays the name ending in 2 is the element array used here
    // (ArrayOfAnomalia2) and the SOAP port uses ArrayOfAnomalia.
    return {
        Returns("sgrCancelaProgramacao", SOAP_VTYPE_OBJECT(sgrCancelaProgramacaoResult),
                Textos({"CNPJUnidade", "IdUnidade", "cdProgramacao", "cdMotivoCancelaProg", "dsDetalhamentoCancela",
                        "dsEmail"})),
        Returns("sgrRetornaReservasCliente", SOAP_VTYPE_OBJECT(sgrRetornaReservasClienteResult),
                Textos({"CNPJUnidade", "IdUnidade", "dtInicial", "dtFinal"})),
        Returns("Autenticar", SOAP_VTYPE_OBJECT(Retorno), Textos({})),
        outside::WithoutResult("GravarLog", Textos({"Texto", "Arquivo"})),
        Returns("RetornarViagemDevolucao", SOAP_VTYPE_ARRAY(ArrayOfRetornoDevolucao2),
                Textos({"CNPJEmissor", "viagemFechadas", "viagensCanceladas", "periodoHoras"})),
        Returns("CancelarViagem", SOAP_VTYPE_OBJECT(Retorno),
                Textos({"IdViagem", "Identificador", "Cnpj", "Anomalia"})),
        Returns("RetornarAnomalias", SOAP_VTYPE_ARRAY(ArrayOfAnomalia2),
                Textos({"CNPJEmissor", "viagemFechadas", "viagensCanceladas", "periodoHoras"})),
        Returns("RetornarNFsEntregues", SOAP_VTYPE_ARRAY(ArrayOfNotaEntregue2),
                Textos({"CNPJEmissor", "viagemFechadas", "periodoHoras"})),
        Returns("RetornarStatusVeiculo", SOAP_VTYPE_OBJECT(StatusVeiculo), Textos({"Placa"})),
        Returns("ConsultarPlacaDisponivel", SOAP_VTYPE_OBJECT(StatusVeiculo), Textos({"Placa"})),
        Returns("CancelarViagemPlanejada", SOAP_VTYPE_OBJECT(Retorno),
                Textos({"IdViagem", "Identificador", "Anomalia"})),
    };
}

}  // namespace

// The table of the SOAP port. Three local helpers keep repeated parameter lists and the common
// result in one place; a change to one of them changes every operation that uses it.
const soap::PortInfo& SiviraFullWebServiceSoap::Info() {
    // Shared by the import, add and edit operations of a programacao, which thus take the same
    // five parameters: Login, Senha, CNPJUnidade, IdUnidade and the programacao object.
    const auto programacao = [] {
        return Credenciais({Text("CNPJUnidade"), Int("IdUnidade"), {"programacao", SOAP_VTYPE_OBJECT(programacao2)}});
    };
    // The result of all the ImportarX operations, of Autenticar and of both cancellations of a
    // trip.
    const auto retorno = SOAP_VTYPE_OBJECT(Retorno2);
    // The filter of the three period queries. With true the list is Login, Senha, CNPJEmissor,
    // viagemFechadas, viagensCanceladas, periodoHoras; with false, used by RetornarNFsEntregues,
    // viagensCanceladas is missing. The flag is inserted before periodoHoras to keep the order
    // that the twins also declare.
    const auto periodo = [](bool canceladas) {
        std::vector<ParamDecl> own = {Text("CNPJEmissor"), Boolean("viagemFechadas")};
        if (canceladas) own.push_back(Boolean("viagensCanceladas"));
        own.push_back(Int("periodoHoras"));
        return Credenciais(std::move(own));
    };
    // Initialized on the first call only. The helpers above are created again on each call, but
    // their lists are built only while this table is being filled, and the table does not refer
    // back to them.
    static const soap::PortInfo info{
        "SiviraFullWebServiceSoap",
        "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}",
        {
            Returns("sgrImportarProgramacao", SOAP_VTYPE_OBJECT(sgrAdicionarProgramacaoResult2), programacao()),
            Returns("sgrAdicionarProgramacao", SOAP_VTYPE_OBJECT(sgrAdicionarProgramacaoResult2), programacao()),
            Returns("sgrCancelaProgramacao", SOAP_VTYPE_OBJECT(sgrCancelaProgramacaoResult2),
                    Credenciais({Text("CNPJUnidade"), Int("IdUnidade"), Text("cdProgramacao"),
                                 Text("cdMotivoCancelaProg"), Text("dsDetalhamentoCancela"), Text("dsEmail")})),
            Returns("sgrEditarProgramacao", SOAP_VTYPE_OBJECT(sgrEditarProgramacaoResult2), programacao()),
            Returns("sgrRetornaReservasCliente", SOAP_VTYPE_OBJECT(sgrRetornaReservasClienteResult2),
                    Credenciais({Text("CNPJUnidade"), Int("IdUnidade"), DateTime("dtInicial"), DateTime("dtFinal")})),
            Returns("Autenticar", retorno, Credenciais({})),
            Returns("ImportarViagem", retorno, Credenciais({{"Viagem", SOAP_VTYPE_OBJECT(Viagem2)}})),
            Returns("ImportarVendedor", retorno, Credenciais({{"Vendedor", SOAP_VTYPE_OBJECT(Pessoa2)}})),
            Returns("ImportarGerente", retorno, Credenciais({{"Gerente", SOAP_VTYPE_OBJECT(Pessoa2)}})),
            Returns("ImportarSupervisor", retorno, Credenciais({{"Supervisor", SOAP_VTYPE_OBJECT(Pessoa2)}})),
            Returns("ImportarPromotor", retorno, Credenciais({{"Promotor", SOAP_VTYPE_OBJECT(Pessoa2)}})),
            Returns("ImportarMotorista", retorno, Credenciais({{"Motorista", SOAP_VTYPE_OBJECT(Motorista2)}})),
            outside::WithoutResult("GravarLog", Credenciais({Text("Texto"), Text("Arquivo")})),
            Returns("ImportarCliente", retorno, Credenciais({{"Cliente", SOAP_VTYPE_OBJECT(Cliente2)}})),
            Returns("ImportarTransportadora", retorno,
                    Credenciais({{"Transportadora", SOAP_VTYPE_OBJECT(Transportadora2)}})),
            Returns("ImportarProduto", retorno, Credenciais({{"Produto", SOAP_VTYPE_OBJECT(Produto2)}})),
            Returns("RetornarViagemDevolucao", SOAP_VTYPE_ARRAY(ArrayOfRetornoDevolucao), periodo(true)),
            Returns("CancelarViagem", retorno,
                    Credenciais({Int("IdViagem"), Text("Identificador"), Text("Cnpj"), Text("Anomalia")})),
            Returns("ConsultaIndicadores", SOAP_VTYPE_ARRAY(ArrayOfIndicadores),
                    Credenciais({Int("IdUnidade"), Text("TipoRetorno"), Text("CNPJTransportadora"),
                                 DateTime("InicioPeriodo"), DateTime("FimPeriodo")})),
            Returns("ImportarRoteiroViagem", retorno, Credenciais({{"Roteiro", SOAP_VTYPE_OBJECT(RoteiroViagem2)}})),
            Returns("RetornarAnomalias", SOAP_VTYPE_ARRAY(ArrayOfAnomalia), periodo(true)),
            Returns("RetornarNFsEntregues", SOAP_VTYPE_ARRAY(ArrayOfNotaEntregue), periodo(false)),
            Returns("RetornarStatusVeiculo", SOAP_VTYPE_OBJECT(StatusVeiculo2), Credenciais({Text("Placa")})),
            Returns("ConsultarPlacaDisponivel", SOAP_VTYPE_OBJECT(StatusVeiculo2), Credenciais({Text("Placa")})),
            Returns("ImportarViagemFaturada", retorno, Credenciais({{"Viagem", SOAP_VTYPE_OBJECT(Viagem2)}})),
            Returns("ImportarViagemPlanejada", retorno,
                    Credenciais({{"ViagemPlanejada", SOAP_VTYPE_OBJECT(ViagemPlanejada2)}})),
            Returns("CancelarViagemPlanejada", retorno,
                    Credenciais({Int("IdViagem"), Text("Identificador"), Text("Anomalia")})),
        }};
    return info;
}

const soap::PortInfo& SiviraFullWebServiceHttpGet::Info() {
    // Each twin calls TwinOperations() for a vector of its own, so the tables have equal content
    // but share no storage. An operation added there appears on both twins.
    static const soap::PortInfo info{"SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}",
                                     TwinOperations()};
    return info;
}

const soap::PortInfo& SiviraFullWebServiceHttpPost::Info() {
    // Apart from the port name and the GUID this equals the Get twin; the GUIDs must stay distinct
    // because they identify the interfaces.
    static const soap::PortInfo info{"SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}",
                                     TwinOperations()};
    return info;
}

}  // namespace WSIntegracaoRavex

// The three ports (no method or parameter information), then the contracts in the service's order: each
// element class after its type class, each element array after its type array, the item names of six array
// elements right after their class.
void RegisterWSIntegracaoRavex(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types) {
    using namespace WSIntegracaoRavex;
    // kRavexNs ends in its path without a slash, so the pattern adds one: the action for
    // Autenticar ends in Service.asmx/Autenticar.
    outside::RegisterPort(inv, SiviraFullWebServiceSoap::Info(), kRavexNs, "utf-8", kRavexNs + "/%operationName%",
                          outside::Style::Document);
    // The twins are called like every rpc port: a SOAP envelope by POST, so Login and Senha never travel in
    // a URL.
    outside::RegisterPort(inv, SiviraFullWebServiceHttpGet::Info(), kRavexNs, "utf-8", "", outside::Style::Rpc);
    outside::RegisterPort(inv, SiviraFullWebServiceHttpPost::Info(), kRavexNs, "utf-8", "", outside::Style::Rpc);
    // The digit belongs to the C++ name only; the XML name is written without it. The element
    // class registered a little further down carries the same XML name in the same namespace, so
    // the two entries differ only in their class.
    types.RegisterXSClass(sgrRetornaReservasClienteResult2::StaticClassInfo(), kRavexNs,
                          "sgrRetornaReservasClienteResult");
    // Both numbered classes map to the one XML name ReturnDataset; there is no unnumbered class
    // among the registrations.
    types.RegisterXSClass(ReturnDataset2::StaticClassInfo(), kRavexNs, "ReturnDataset");
    types.RegisterXSClass(ReturnDataset3::StaticClassInfo(), kRavexNs, "ReturnDataset");
    // Arrays have no class of their own to pass, so they are registered through their type
    // information with RegisterXSInfo instead of RegisterXSClass.
    types.RegisterXSInfo(TypeInfo_ArrayOfEntrega(), kRavexNs, "ArrayOfEntrega");
    types.RegisterXSInfo(TypeInfo_ArrayOfTable1(), kRavexNs, "ArrayOfTable1");
    types.RegisterXSClass(sgrRetornaReservasCliente2::StaticClassInfo(), kRavexNs, "sgrRetornaReservasCliente");
    // Tells the registry that the items inside the Table property are elements named Table1. The
    // property is looked up by its name as text, so renaming it in the contract means changing
    // this string as well.
    types.RegisterExternalPropName(sgrRetornaReservasCliente2::StaticClassInfo(), "Table",
                                   "[ArrayItemName=\"Table1\"]");
    types.RegisterXSClass(sgrRetornaReservasClienteResult::StaticClassInfo(), kRavexNs,
                          "sgrRetornaReservasClienteResult");
    types.RegisterXSInfo(TypeInfo_ArrayOfDestinatarioProgramacao(), kRavexNs, "ArrayOfDestinatarioProgramacao");
    types.RegisterXSClass(sgrAdicionarProgramacaoResult2::StaticClassInfo(), kRavexNs, "sgrAdicionarProgramacaoResult");
    // Retorno2 is what the SOAP port returns and Retorno what the twins return; both read and
    // write the XML type Retorno.
    types.RegisterXSClass(Retorno2::StaticClassInfo(), kRavexNs, "Retorno");
    types.RegisterXSClass(Retorno::StaticClassInfo(), kRavexNs, "Retorno");
    // The name reads as Table1 followed by the digit 2, not as a twelfth table, hence the XML name
    // Table1.
    types.RegisterXSClass(Table12::StaticClassInfo(), kRavexNs, "Table1");
    types.RegisterXSClass(sgrCancelaProgramacaoResult2::StaticClassInfo(), kRavexNs, "sgrCancelaProgramacaoResult");
    types.RegisterXSClass(sgrCancelaProgramacaoResult::StaticClassInfo(), kRavexNs, "sgrCancelaProgramacaoResult");
    types.RegisterXSClass(sgrEditarProgramacaoResult2::StaticClassInfo(), kRavexNs, "sgrEditarProgramacaoResult");
    // The XML name begins with a small letter, and XML names are case-sensitive, so it must not be
    // adjusted to match its neighbours.
    types.RegisterXSClass(programacao2::StaticClassInfo(), kRavexNs, "programacao");
    types.RegisterExternalPropName(programacao2::StaticClassInfo(), "destinatarios",
                                   "[ArrayItemName=\"DestinatarioProgramacao\"]");
    types.RegisterXSClass(DestinatarioProgramacao2::StaticClassInfo(), kRavexNs, "DestinatarioProgramacao");
    types.RegisterXSClass(Viagem2::StaticClassInfo(), kRavexNs, "Viagem");
    // The type array of the SOAP port comes first, then the element array of the twins, under one
    // XML name.
    types.RegisterXSInfo(TypeInfo_ArrayOfAnomalia(), kRavexNs, "ArrayOfAnomalia");
    types.RegisterXSInfo(TypeInfo_ArrayOfAnomalia2(), kRavexNs, "ArrayOfAnomalia");
    types.RegisterXSInfo(TypeInfo_ArrayOfItemAnomalia(), kRavexNs, "ArrayOfItemAnomalia");
    types.RegisterXSClass(Anomalia2::StaticClassInfo(), kRavexNs, "Anomalia");
    // The item name is registered per class, which matters here: ItensDevolvidos of Anomalia2
    // holds ItemAnomalia elements, while the property of the same name in RetornoDevolucao2 holds
    // ItemDevolucao elements.
    types.RegisterExternalPropName(Anomalia2::StaticClassInfo(), "ItensDevolvidos", "[ArrayItemName=\"ItemAnomalia\"]");
    types.RegisterXSClass(CoordenadaRoteiro2::StaticClassInfo(), kRavexNs, "CoordenadaRoteiro");
    types.RegisterXSClass(Indicadores2::StaticClassInfo(), kRavexNs, "Indicadores");
    types.RegisterXSInfo(TypeInfo_ArrayOfCoordenadaRoteiro(), kRavexNs, "ArrayOfCoordenadaRoteiro");
    types.RegisterXSClass(RoteiroViagem2::StaticClassInfo(), kRavexNs, "RoteiroViagem");
    types.RegisterExternalPropName(RoteiroViagem2::StaticClassInfo(), "Coordenadas",
                                   "[ArrayItemName=\"CoordenadaRoteiro\"]");
    types.RegisterXSInfo(TypeInfo_ArrayOfEntregaPlanejada(), kRavexNs, "ArrayOfEntregaPlanejada");
    types.RegisterXSClass(ViagemPlanejada2::StaticClassInfo(), kRavexNs, "ViagemPlanejada");
    // The items are called EntregaPlanejada although the property is called Entregas; Entrega is a
    // separate contract. Only the XML name is given here, as text, and the item class itself is
    // registered next.
    types.RegisterExternalPropName(ViagemPlanejada2::StaticClassInfo(), "Entregas",
                                   "[ArrayItemName=\"EntregaPlanejada\"]");
    types.RegisterXSClass(EntregaPlanejada2::StaticClassInfo(), kRavexNs, "EntregaPlanejada");
    types.RegisterXSClass(StatusVeiculo2::StaticClassInfo(), kRavexNs, "StatusVeiculo");
    types.RegisterXSClass(StatusVeiculo::StaticClassInfo(), kRavexNs, "StatusVeiculo");
    types.RegisterXSClass(ItemAnomalia2::StaticClassInfo(), kRavexNs, "ItemAnomalia");
    types.RegisterXSInfo(TypeInfo_ArrayOfNotaEntregue(), kRavexNs, "ArrayOfNotaEntregue");
    types.RegisterXSInfo(TypeInfo_ArrayOfNotaEntregue2(), kRavexNs, "ArrayOfNotaEntregue");
    types.RegisterXSClass(NotaEntregue2::StaticClassInfo(), kRavexNs, "NotaEntregue");
    // Registered once, without an element array beside it, because only the SOAP port declares
    // ConsultaIndicadores.
    types.RegisterXSInfo(TypeInfo_ArrayOfIndicadores(), kRavexNs, "ArrayOfIndicadores");
    // One contract serves four imports: the parameters Vendedor, Gerente, Supervisor and Promotor
    // all have the type Pessoa. Motorista has a class of its own.
    types.RegisterXSClass(Pessoa2::StaticClassInfo(), kRavexNs, "Pessoa");
    types.RegisterXSClass(Motorista2::StaticClassInfo(), kRavexNs, "Motorista");
    types.RegisterXSClass(Item2::StaticClassInfo(), kRavexNs, "Item");
    types.RegisterXSInfo(TypeInfo_ArrayOfNotaFiscal(), kRavexNs, "ArrayOfNotaFiscal");
    types.RegisterXSClass(Entrega2::StaticClassInfo(), kRavexNs, "Entrega");
    types.RegisterXSInfo(TypeInfo_ArrayOfItem(), kRavexNs, "ArrayOfItem");
    types.RegisterXSClass(NotaFiscal2::StaticClassInfo(), kRavexNs, "NotaFiscal");
    types.RegisterXSInfo(TypeInfo_ArrayOfItemDevolucao(), kRavexNs, "ArrayOfItemDevolucao");
    types.RegisterXSClass(RetornoDevolucao2::StaticClassInfo(), kRavexNs, "RetornoDevolucao");
    types.RegisterExternalPropName(RetornoDevolucao2::StaticClassInfo(), "ItensDevolvidos",
                                   "[ArrayItemName=\"ItemDevolucao\"]");
    types.RegisterXSClass(ItemDevolucao2::StaticClassInfo(), kRavexNs, "ItemDevolucao");
    // As with the anomalies, the name without the digit is the SOAP port's array and the one with
    // it the twins'.
    types.RegisterXSInfo(TypeInfo_ArrayOfRetornoDevolucao(), kRavexNs, "ArrayOfRetornoDevolucao");
    types.RegisterXSInfo(TypeInfo_ArrayOfRetornoDevolucao2(), kRavexNs, "ArrayOfRetornoDevolucao");
    types.RegisterXSClass(Cliente2::StaticClassInfo(), kRavexNs, "Cliente");
    types.RegisterXSClass(Transportadora2::StaticClassInfo(), kRavexNs, "Transportadora");
    types.RegisterXSClass(Produto2::StaticClassInfo(), kRavexNs, "Produto");
}

// Expanded after the registration function and outside the namespace, since the header declares
// the module's start and end functions at global scope.
#define OUTSIDE_MODULE WSIntegracaoRavex
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

/*
 * Describes the ATM endorsement port as a table of seven text-only operations and enters it into a
 * registry. Credenciais puts the same three leading parameters before each operation's own names,
 * Info() builds the table once from those lists, and the registration function passes it to
 * outside::RegisterPort with the rpc style. The registration can run against whichever registry
 * the caller supplies, because the table itself holds no registry state.
 */
#include "services/outside/U_AverbacaoSeguroATM.h"

#include "services/outside/PortTables.h"

namespace U_AverbacaoSeguroATM {

namespace {
// The parameters of an operation: the user, password and ATM code, then the operation's own.
std::vector<soap::ParamDecl> Credenciais(std::initializer_list<const char*> own) {
    // The three shared names come first and the operation's own follow in the order given. For
    // averbaCTe the list {"xmlCTe"} yields usuario, senha, codatm, xmlCTe; an empty list, as for
    // listaErros, yields just the three.
    std::vector<soap::ParamDecl> params = {outside::Text("usuario"), outside::Text("senha"), outside::Text("codatm")};
    for (const char* name : own) params.push_back(outside::Text(name));
    return params;
}
}  // namespace

// Returns one table for the life of the program, so callers may keep the reference. The parameter
// names are part of the contract with the service and stay exactly as spelled, including forms
// such as ValorContainner and the mixed case of Serie next to usuario.
const soap::PortInfo& ATMWebSvrPortType::Info() {
    // Built on the first call and reused afterwards; C++ guards the initialization of a local
    // static against concurrent first calls. The longest entry, averbaATM, adds 46 names to the
    // three shared ones and so declares 49 parameters, while AddBackMail adds seven and declares
    // ten. Amounts, dates and flags are declared as texts too, so a caller formats them before the
    // call.
    static const soap::PortInfo info{
        "ATMWebSvrPortType",
        "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}",
        {outside::ReturnsText("averbaCTe", Credenciais({"xmlCTe"})),
         outside::ReturnsText("averbaCTe20", Credenciais({"xmlCTe"})),
         outside::ReturnsText("averbaNFe", Credenciais({"xmlNFe"})),
         outside::ReturnsText("averbaNFe20", Credenciais({"xmlNFe"})),
         outside::ReturnsText("averbaATM", Credenciais({"Serie",
                                                        "Numero",
                                                        "UFOrigem",
                                                        "UFDestino",
                                                        "Urbano",
                                                        "TipoMercadoria",
                                                        "ValorMercadoria",
                                                        "Placa",
                                                        "CodigoLiberacao",
                                                        "CPFMotorista",
                                                        "CNPJEmissor",
                                                        "OCD",
                                                        "IC",
                                                        "RI",
                                                        "TranspProprio",
                                                        "DataEmissao",
                                                        "TipoDocto",
                                                        "TipoTransporte",
                                                        "TipoMovimento",
                                                        "TaxaRCFDC",
                                                        "PercursoComplementar",
                                                        "PercursoComplementarTransporte",
                                                        "PercursoComplementarUFOrigem",
                                                        "PercursoComplementarUFDestino",
                                                        "RGMotorista",
                                                        "Ramo",
                                                        "Filial",
                                                        "Rastreado",
                                                        "Escolta",
                                                        "Observacoes",
                                                        "ValorContainner",
                                                        "ValorAcessorios",
                                                        "MeiosProprios",
                                                        "DataEmbarque",
                                                        "ValorFrete",
                                                        "ValorDespesas",
                                                        "ValorImpostos",
                                                        "ValorLucrosEsperados",
                                                        "ValorAvarias",
                                                        "CodigoDaMercadoria",
                                                        "HoraEmbarque",
                                                        "CEPOrigem",
                                                        "CEPDestino",
                                                        "CNPJDDR",
                                                        "MercadoriaNova",
                                                        "TipoDeViagem"})),
         outside::ReturnsText("listaErros", Credenciais({})),
         outside::ReturnsText("AddBackMail", Credenciais({"aplicacao", "assunto", "remetentes", "destinatarios",
                                                          "corpo", "chave", "chaveresp"}))}};
    return info;
}

}  // namespace U_AverbacaoSeguroATM

// The types registry stays untouched: results and parameters are all plain strings, so there is no
// contract class or array to register.
void RegisterU_AverbacaoSeguroATM(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace U_AverbacaoSeguroATM;
    const soap::PortInfo& port = ATMWebSvrPortType::Info();
    // The action pattern separates namespace and operation with "#", so averbaCTe is called with
    // the action urn:ATMWebSvr#averbaCTe.
    outside::RegisterPort(inv, port, "urn:ATMWebSvr", "ISO-8859-1", "urn:ATMWebSvr#%operationName%",
                          outside::Style::Rpc);
}

// The include reads the module name from this macro and is expanded at global scope, where the
// header declares the Initialization and Finalization functions.
#define OUTSIDE_MODULE U_AverbacaoSeguroATM
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE

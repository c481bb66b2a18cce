#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

// The stored functions the certificate prints call.
void RegisterCertificateFunctions(dbengine::Database& db) {
    // KORVA_FRO.DESCRICAO_EQUIPAMENTO(code): the equipment's DESCRICAO, null when there is none.
    db.RegisterRoutine(
        {"KORVA_FRO.DESCRICAO_EQUIPAMENTO", true, {dbengine::ArgMode::In}, [](Session& s, std::vector<Value>& a) {
             if (a[0].IsNull()) return Value();
             return s.QueryValue("SELECT MAX(DESCRICAO) FROM KORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :CODIGO",
                                 {{"CODIGO", a[0]}});
         }});
    // KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(company): the company's billing date in its sales
    // parameters, null when it has none.
    db.RegisterRoutine(
        {"KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO",
         true,
         {dbengine::ArgMode::In},
         [](Session& s, std::vector<Value>& a) {
             if (a[0].IsNull()) return Value();
             return s.QueryValue(
                 "SELECT MAX(DATA_FATURAMENTO) FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
                 {{"EMPRESA", a[0]}});
         }});
}

}  // namespace host

#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

// KORVA_FRO.DESCRICAO_EQUIPAMENTO(code): the equipment's DESCRICAO, null when there is none.
void RegisterCertificateFunctions(dbengine::Database& db) {
    db.RegisterRoutine(
        {"KORVA_FRO.DESCRICAO_EQUIPAMENTO", true, {dbengine::ArgMode::In}, [](Session& s, std::vector<Value>& a) {
             if (a[0].IsNull()) return Value();
             return s.QueryValue("SELECT MAX(DESCRICAO) FROM KORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :CODIGO",
                                 {{"CODIGO", a[0]}});
         }});
}

}  // namespace host

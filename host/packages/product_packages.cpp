#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

// The product registry's package: a technical-sheet revision recorded as the product's next number.
void RegisterProductPackages(dbengine::Database& db) {
    db.RegisterRoutine({"KORVA_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT",
                        false,
                        {dbengine::ArgMode::In},
                        [](Session& s, std::vector<Value>& a) {
                            s.Execute(
                                "INSERT INTO KORVA_PCP.REVISAO_FICHA_TECNICA (ID_REVISAO_FICHA_TECNICA, "
                                "SEQUENCIAL_PRODUTO, NUMERO_REVISAO, DATA_REVISAO, USUARIO) "
                                "SELECT KORVA_PCP.SQ_REVISAO_FICHA_TECNICA.NEXTVAL, :SEQUENCIAL, "
                                "NVL(MAX(R.NUMERO_REVISAO), 0) + 1, SYSDATE, USER "
                                "FROM KORVA_PCP.REVISAO_FICHA_TECNICA R WHERE R.SEQUENCIAL_PRODUTO = :SEQUENCIAL",
                                {{"SEQUENCIAL", a[0]}});
                            return Value();
                        }});
}

}  // namespace host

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
    // The sector an unblock request of the material goes to: fiscal ("F") when only fiscal changes wait for
    // approval, development ("P") when only technical-sheet revisions do, none (every sector) otherwise.
    db.RegisterRoutine(
        {"KORVA_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO",
         true,
         {dbengine::ArgMode::In},
         [](Session& s, std::vector<Value>& a) {
             auto pendentes = [&](const char* tabela) {
                 return s
                     .QueryValue(
                         std::string("SELECT COUNT(*) FROM ") + tabela +
                             " L, KORVA_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
                             "AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL AND NVL(L.SITUACAO_APROVACAO, 'A') = 'P'",
                         {{"CODIGO_MATERIAL", a[0]}})
                     .AsInteger();
             };
             const bool fiscal = pendentes("KORVA_VEN.LOG_PRODUTO_FISCAL") > 0;
             const bool ficha = pendentes("KORVA_PCP.REVISAO_FICHA_TECNICA") > 0;
             if (fiscal && !ficha) return Value::Text("F");
             if (ficha && !fiscal) return Value::Text("P");
             return Value();
         }});
}

}  // namespace host

#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

namespace {

// One value of the invoice given as the only argument.
Value DaNota(Session& s, const std::vector<Value>& a, const char* sql) {
    if (a[0].IsNull()) return Value();
    return s.QueryValue(sql, {{"NOTA", a[0]}});
}

void Funcao(dbengine::Database& db, const char* nome, const char* sql) {
    db.RegisterRoutine(
        {nome, true, {dbengine::ArgMode::In}, [sql](Session& s, std::vector<Value>& a) { return DaNota(s, a, sql); }});
}

}  // namespace

// The invoice functions of KORVA_MAT the invoice prints read: the nature of operation of the invoice's
// category, and its tax totals from the items.
void RegisterNotaEntradaFunctions(dbengine::Database& db) {
    constexpr const char* kNatureza =
        "SELECT C.CODIGO_NATUREZA_OPERACAO FROM KORVA_MAT.NOTA_ENTRADA N, KORVA_MAT.CATEGORIA_NOTA_ENTRADA C "
        "WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA AND N.SEQUENCIAL_NOTA_ENTRADA = :NOTA";
    Funcao(db, "KORVA_MAT.F_NATUREZA_OPERACAO", kNatureza);
    Funcao(db, "KORVA_MAT.NATUREZA_DEVOLUCAO", kNatureza);
    Funcao(db, "KORVA_MAT.F_BASE_ICMS",
           "SELECT NVL(SUM(VALOR_TOTAL), 0) FROM KORVA_MAT.ITEM_ENTRADA "
           "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND ICMS > 0");
    Funcao(db, "KORVA_MAT.F_VALOR_ICMS",
           "SELECT ROUND(NVL(SUM(VALOR_TOTAL * ICMS / 100), 0), 2) FROM KORVA_MAT.ITEM_ENTRADA "
           "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
    Funcao(db, "KORVA_MAT.F_VALOR_IPI",
           "SELECT NVL(SUM(VALOR_IPI), 0) FROM KORVA_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
    Funcao(db, "KORVA_MAT.F_ALIQUOTA_ICMS",
           "SELECT MAX(ICMS) FROM KORVA_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA");
}

}  // namespace host

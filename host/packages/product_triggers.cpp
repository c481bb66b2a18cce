#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::TriggerRow;
using dbengine::TriggerTiming;
using dbengine::Value;

namespace {

// A product's material is the row of KORVA_MAT.MATERIAL of its CODIGO_MATERIAL; a material registered before
// the product (a purchase item that becomes a product) is taken over as it stands.
constexpr const char* kInsertMaterial =
    "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,\n"
    "    CODIGO_ALMOXARIFADO, DATA_CRIACAO, USUARIO_CRIACAO)\n"
    "SELECT :CODIGO_MATERIAL, :DESCRICAO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_FAMILIA, :CODIGO_GRUPO, "
    ":CODIGO_ALMOXARIFADO,\n"
    "       SYSDATE, USER\n"
    "  FROM DUAL\n"
    " WHERE NOT EXISTS (SELECT 1 FROM KORVA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL)";

constexpr const char* kUpdateMaterial =
    "UPDATE KORVA_MAT.MATERIAL\n"
    "   SET DESCRICAO = :DESCRICAO,\n"
    "       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,\n"
    "       CODIGO_FAMILIA = :CODIGO_FAMILIA,\n"
    "       CODIGO_GRUPO = :CODIGO_GRUPO,\n"
    "       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,\n"
    "       DATA_ALTERACAO = SYSDATE,\n"
    "       USUARIO_ALTERACAO = USER\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL";

// Under the company's approval workflow a new product waits for approval: an unblock request of every
// sector, pending.
constexpr const char* kPendingRequest =
    "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, DATA, TIPO,\n"
    "    USUARIO, SITUACAO_APROVACAO, SETOR_APROVACAO, CODIGO_EMPRESA)\n"
    "SELECT KORVA_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL.NEXTVAL, :CODIGO_MATERIAL, SYSDATE, 'D', USER, 'P', 'A',\n"
    "       P.CODIGO_EMPRESA\n"
    "  FROM KORVA_MAT.PARAMETRO_MATERIAIS P\n"
    " WHERE P.CODIGO_EMPRESA = NVL(KORVA.PKG_KORVA.GET_EMPRESA, 0)\n"
    "   AND NVL(P.UTILIZA_WORKFLOW_PRODUTOS, 0) = 1";

// Who writes a product and when: the creation stamp on insert, the change stamp on update.
void StampProduct(Session& s, TriggerRow& row) {
    auto q = s.Prepare("SELECT SYSDATE, USER FROM DUAL");
    q->Open();
    q->Next();
    row.SetNew(row.Inserting() ? "DATA_CRIACAO" : "DATA_ALTERACAO", q->Get(0));
    row.SetNew(row.Inserting() ? "USUARIO_CRIACAO" : "USUARIO_ALTERACAO", q->Get(1));
}

constexpr const char* kLogChange =
    "INSERT INTO KORVA.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, NOME_CAMPO, VALOR_ANTERIOR,\n"
    "    VALOR_ATUAL, DATA_ALTERACAO, USUARIO_ALTERACAO)\n"
    "VALUES (KORVA.SQ_PARAMETRO_LOG.NEXTVAL, 'KORVA_VEN.PRODUTO', :CHAVE, :CAMPO, :ANTERIOR, :ATUAL, SYSDATE, USER)";

// The change log: one row per column whose value the update changed, keyed by the product's sequential. Values
// are compared as the shell renders them, so a number written back as the same number is no change; large
// objects are not logged.
void LogChanges(Session& s, const TriggerRow& row) {
    const Value chave = Value::Text(row.New("SEQUENCIAL_PRODUTO").ToString());
    for (const std::string& column : row.Columns()) {
        const Value antes = row.Old(column), depois = row.New(column);
        if (antes.Type() == dbengine::ValueType::Blob || depois.Type() == dbengine::ValueType::Blob) continue;
        const std::string anterior = antes.ToString(), atual = depois.ToString();
        if (anterior == atual) continue;
        s.Execute(kLogChange, {{"CHAVE", chave},
                               {"CAMPO", Value::Text(column)},
                               {"ANTERIOR", Value::Text(anterior)},
                               {"ATUAL", Value::Text(atual)}});
    }
}

void KeepMaterial(Session& s, TriggerRow& row) {
    if (row.Updating()) LogChanges(s, row);
    if (row.New("CODIGO_MATERIAL").IsNull()) return;
    std::vector<std::pair<std::string, Value>> binds;
    for (const char* column : {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "CODIGO_FAMILIA",
                               "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO"})
        binds.emplace_back(column, row.New(column));
    if (row.Updating()) {
        s.Execute(kUpdateMaterial, binds);
        return;
    }
    s.Execute(kInsertMaterial, binds);
    s.Execute(kPendingRequest, {binds.front()});
}

}  // namespace

void RegisterProductTriggers(dbengine::Database& db) {
    db.RegisterTrigger(
        {"KORVA_VEN.TBIU_PRODUTO", "KORVA_VEN.PRODUTO", TriggerTiming::Before, true, true, StampProduct});
    db.RegisterTrigger({"KORVA_VEN.TAIU_PRODUTO", "KORVA_VEN.PRODUTO", TriggerTiming::After, true, true, KeepMaterial});
}

}  // namespace host

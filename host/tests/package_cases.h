/*
 * Keeps the cases as plain data and turns one case at a time into a single string, so a test needs
 * no more than a string comparison. A case goes through RunPackageCase in a fixed order: its
 * optional C++ hook, its steps, then its bound query, whose rows or error become the text to
 * compare. The SQL constants above the table are shared building blocks, and several belong
 * together through fixed keys such as product 7 and code 4001, so a key changed in one has to
 * change in the others and in the expected texts. What the packages remember, such as the company,
 * belongs to the session and outlives a rollback, so a rollback alone would not separate two
 * cases.
 */
#pragma once
// The stored packages' cases, run against whichever database is given: the C++ stand-ins on the embedded
// engine (packages_cases_test.cpp) and the server's own routines and triggers (packages_server_test.cpp), so
// the two cannot drift. Each case runs in a session and a transaction of its own, rolled back at its end.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/packages/korva_packages.h"

namespace host_test {

using dbengine::Value;

// The table fills these fields by position and leaves out the last one where it has no use for it.
// A new field therefore belongs at the end with a default value; put anywhere else, it would shift
// the values of the existing entries.
struct PackageCase {
    const char* name;
    std::vector<std::string> steps;  // statements and blocks in order; "ROLLBACK" rolls the transaction back
    std::string query;               // its rows: columns joined by "|", rows by "\n"; an error as its ORA text
    std::vector<std::pair<std::string, Value>> binds;  // the query's
    std::string expected;
    // Runs inside the case's transaction and ahead of the steps, for state that is set up by a C++
    // call and not by a statement. Null means there is nothing to do.
    std::function<void(dbengine::Session&)> before = nullptr;  // what the program does first
};

// NVL reads a right that comes back NULL as 0, so a user with no row for the module, or a session
// with no module, gives 0|0|0 and not empty columns.
inline const std::string kRights =
    "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";
// Denies insert and delete but not update, for user KORVA in module 7. The uneven pattern 1, 0, 1
// would show up two rights that were swapped, and the same row read under module 8 has to give
// 0|0|0.
inline const std::string kRightsRow =
    "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('KORVA', 7, "
    "1, 0, 1)";
// The -1 stands for NULL, so a session without a company gives a visible value and cannot be
// mistaken for a query that returned no rows.
inline const std::string kEmpresa = "SELECT NVL(KORVA.PKG_KORVA.GET_EMPRESA, -1) FROM DUAL";
// The creator 'FORJADO' is there to be overwritten: the case expects the session's user KORVA in
// its place. The gross weight 1.5 matters too, because the change log case writes 1.5 back and
// expects no log row for it.
inline const std::string kProduct =
    "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
    "CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_ALMOXARIFADO, PESO_BRUTO, USUARIO_CRIACAO) "
    "VALUES (7, '4001', 4001, 'PICANHA', 'KG', 10, 1, 1, 1.5, 'FORJADO')";
// The copy case expects a new description, format 'F' in place of 'P', and USO_INTERNO 0 although
// it is 1 here. EXPEDICAO, RECEPCAO and ATIVO are expected to come through as they are.
inline const std::string kLayout =
    "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, RECEPCAO, "
    "FORMATO, ATIVO, USO_INTERNO) VALUES (40, 'Origem', 1, 1, 'P', 1, 1)";
// Stops after VALUES; the case adds the row's own list in parentheses, as in (101, 40,
// 'NUMERO_CAIXA', 'XX', 1), where 40 ties the field to kLayout.
inline const std::string kLayoutField =
    "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, "
    "ORDEM) VALUES ";
// Also completed by its user. The values follow in the order item, invoice, total, ICMS rate, IPI
// amount.
inline const std::string kItem =
    "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, ICMS, "
    "VALOR_IPI) VALUES ";
// Must stay below kItem, which it reads while it is initialised. Invoice 1 has three items: the
// ICMS base is 100.10 + 33.33 = 133.43, as the 50 has rate 0; the IPI is 5 + 1.5 = 6.5, as NULL
// adds nothing; the highest rate is 12. Invoice 2 is there to be ignored: if its item counted, the
// rate would be 18. Invoice 3, which a case also asks for, is left out on purpose.
inline const std::vector<std::string> kInvoice = {
    "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, SEQUENCIAL_CATEGORIA_ENTRADA, "
    "CODIGO_NATUREZA_OPERACAO) VALUES (1, 1, '1101')",
    "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (1, 1)",
    "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (2)",
    kItem + "(1, 1, 100.10, 12, 5)",
    kItem + "(2, 1, 33.33, 7, NULL)",
    kItem + "(3, 1, 50, 0, 1.5)",
    kItem + "(4, 2, 1000, 18, 9)"};
inline std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}
// Puts one entry on the session's list of inconsistencies without writing any row; the rows come
// from the grava_inconsistencia step. The day number 45366 is the date that the case reads back as
// 2024-03-15.
inline void Nota(dbengine::Session& s) {
    host::NotaInconsistencia(s, {1, 45366, "NF 10", "NFE", "10", "Conta contábil não informada"});
}
// Refers to the product by its key 7 while kSetor asks with 4001, so kProduct has to be among the
// steps: its row is what connects the two.
inline const std::string kPendingFiscal =
    "INSERT INTO KORVA_VEN.LOG_PRODUTO_FISCAL (ID_LOG_PRODUTO_FISCAL, SEQUENCIAL_PRODUTO, SITUACAO_APROVACAO) VALUES "
    "(1, 7, 'P')";
// The counterpart of kPendingFiscal for a sheet revision, tied to product 7 in the same way.
// Having both rows pending is a case of its own, with the answer 'A'.
inline const std::string kPendingRevision =
    "INSERT INTO KORVA_PCP.REVISAO_FICHA_TECNICA (ID_REVISAO_FICHA_TECNICA, SEQUENCIAL_PRODUTO, NUMERO_REVISAO, "
    "SITUACAO_APROVACAO) VALUES (1, 7, 1, 'P')";
// NVL turns a NULL answer into 'A', so the result 'A' does not tell whether the function gave NULL
// or 'A' itself.
inline const std::string kSetor =
    "SELECT NVL(KORVA_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO(4001), 'A') FROM DUAL";
// The two stamp columns are left out because an update of the product sets them as well, which
// would add rows to the expected text. The time of a change differs from run to run, so it is
// reduced to 'dated'. Ordering by column and then by log id keeps two changes of one column in the
// order they were made.
inline const std::string kLog =
    "SELECT CHAVE_TABELA, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, USUARIO_ALTERACAO, NVL2(DATA_ALTERACAO, 'dated', "
    "'-') FROM KORVA.PARAMETRO_LOG WHERE NOME_TABELA = 'KORVA_VEN.PRODUTO' AND NOME_CAMPO NOT IN ('DATA_ALTERACAO', "
    "'USUARIO_ALTERACAO') ORDER BY NOME_CAMPO, ID_PARAMETRO_LOG";

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The cases do not depend on each other's order, and each must bring its own rows. In
// the expected texts a NULL column is empty: "|999" is a NULL followed by 999, and "||0|0|0|"
// starts with two NULLs and ends with one.
inline const std::vector<PackageCase>& PackageCases() {
    // The check digits follow the GS1 rule, with weights 3 and 1 alternating from the right. For
    // 789100010010 the digits weighted 3 add up to 10 and the others to 17, so 30 + 17 = 47 and 3
    // more reach 50. For 9638507 it is 3 * 24 + 14 = 86, and 4 more reach 90. In the change log
    // case the first update sets three columns but logs two, since 1.5 was already there, and the
    // second adds two more, which makes four rows.
    static const std::vector<PackageCase> kCases = {
        {"the company is the session's", {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;"}, kEmpresa, {}, "3"},
        {"a new session has no company", {}, kEmpresa, {}, "-1"},
        {"the company outlives a rollback",
         {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;", "ROLLBACK"},
         kEmpresa,
         {},
         "5"},
        {"the company reads in a statement's rows",
         {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(2); END;",
          "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('A', 1)",
          "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('B', 2)"},
         "SELECT USUARIO FROM KORVA.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA",
         {},
         "B"},
        {"rights answer for the user and the module",
         {kRightsRow, "BEGIN KORVA.PKG_KORVA.SET_MODULO(7); END;"},
         kRights,
         {},
         "1|0|1"},
        {"rights of another module deny nothing",
         {kRightsRow, "BEGIN KORVA.PKG_KORVA.SET_MODULO(8); END;"},
         kRights,
         {},
         "0|0|0"},
        {"without a module nothing is denied", {kRightsRow}, kRights, {}, "0|0|0"},
        {"an application error gives its own text",
         {},
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL",
         {{"1", Value::Text("ORA-20001: Produto bloqueado\nORA-06512: at line 3")}},
         "Produto bloqueado"},
        {"a server error loses its code",
         {},
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL",
         {{"1", Value::Text("ORA-00001: unique constraint (KORVA_MAT.PK_PRODUTO) violated")}},
         "unique constraint (KORVA_MAT.PK_PRODUTO) violated"},
        {"a text without a code stays",
         {},
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL",
         {{"1", Value::Text("Sequence SQ_X não existe!")}},
         "Sequence SQ_X não existe!"},
        {"the NLS parameters set the session's date format",
         {"BEGIN KORVA.SET_NLS_PARAMETERS; END;"},
         "SELECT TO_CHAR(TO_DATE('2024-03-15', 'YYYY-MM-DD')) FROM DUAL",
         {},
         "15/03/2024"},
        {"characters and digits of a text",
         {},
         "SELECT KORVA.SO_CARACTER(:T), KORVA.SO_NUMERO(:T) FROM DUAL",
         {{"T", Value::Text("9ç9.-1")}},
         "ç.-|991"},
        {"a text of digits only has no characters",
         {},
         "SELECT KORVA.SO_CARACTER(:T), KORVA.SO_NUMERO(:T) FROM DUAL",
         {{"T", Value::Text("999")}},
         "|999"},
        {"characters and digits of NULL",
         {},
         "SELECT KORVA.SO_CARACTER(:T), KORVA.SO_NUMERO(:T) FROM DUAL",
         {{"T", Value()}},
         "|"},
        {"the companies the user may see, by a column",
         {"INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1)",
          "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OUTRO', 2)"},
         "SELECT CODIGO_EMPRESA, KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA), KORVA.PERMISSAO_EMPRESA(NULL) FROM "
         "KORVA.USUARIO_EMPRESA ORDER BY 1",
         {},
         "1|1|0\n2|0|0"},
        {"a GTIN-13's check digit",
         {},
         "SELECT KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) FROM DUAL",
         {{"P_TIPO", Value::Integer(13)}, {"P_BARCODE", Value::Text("789100010010")}},
         "3"},
        {"a GTIN-8's check digit",
         {},
         "SELECT KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) FROM DUAL",
         {{"P_TIPO", Value::Integer(8)}, {"P_BARCODE", Value::Text("9638507")}},
         "4"},
        {"an unknown bar code type is refused",
         {},
         "SELECT KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) FROM DUAL",
         {{"P_TIPO", Value::Integer(9)}, {"P_BARCODE", Value::Text("12345678")}},
         "ORA-20001: Tipo de código de barras inválido: 9"},
        {"a code of the wrong length is refused",
         {},
         "SELECT KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) FROM DUAL",
         {{"P_TIPO", Value::Integer(13)}, {"P_BARCODE", Value::Text("12345")}},
         "ORA-20001: Código de barras inválido para o tipo 13: 12345"},
        {"a layout is copied with its fields",
         {kLayout, kLayoutField + "(101, 40, 'NUMERO_CAIXA', 'XX', 1)", kLayoutField + "(102, 40, 'PESO', 'XX', 2)",
          "BEGIN KORVA_VEN.PKG_LAYOUT_ARQUIVO_EXP_REC.COPIARLAYOUTARQUIVO(40, 'Destino', 'F'); END;"},
         "SELECT L.DESCRICAO, L.FORMATO, L.EXPEDICAO, L.RECEPCAO, L.ATIVO, L.USO_INTERNO, C.CAMPO, C.FORMATO, C.ORDEM "
         "FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L, KORVA_VEN.LAYOUT_EXP_REC_CAMPOS C "
         "WHERE C.ID_LAYOUT_ARQUIVO_EXP_REC = L.ID_LAYOUT_ARQUIVO_EXP_REC AND L.ID_LAYOUT_ARQUIVO_EXP_REC <> 40 "
         "ORDER BY C.ORDEM",
         {},
         "Destino|F|1|1|1|0|NUMERO_CAIXA|XX|1\nDestino|F|1|1|1|0|PESO|XX|2"},
        {"the session's inconsistencies are written",
         {"BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"},
         "SELECT CODIGO_EMPRESA, TO_CHAR(DATA, 'YYYY-MM-DD'), CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM "
         "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO",
         {},
         "1|2024-03-15|NF 10|NFE|10|Conta contábil não informada",
         Nota},
        {"cleared inconsistencies write nothing",
         {"BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;",
          "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"},
         "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO",
         {},
         "0",
         Nota},
        {"a received item's entry batches go",
         {"INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_RECEPCAO_PRODUTO) VALUES (1, 10)",
          "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_RECEPCAO_PRODUTO) VALUES (2, 10)",
          "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_RECEPCAO_PRODUTO) VALUES (3, 11)",
          "BEGIN KORVA_PCP.PKG_LOTE_ENTRADA.ESTORNA_CONSUMO_OORDEM_CARGMTO(10); END;"},
         "SELECT ID_LOTE_ENTRADA FROM KORVA_PCP.LOTE_ENTRADA ORDER BY 1",
         {},
         "3"},
        {"an invoice's nature of operation and taxes",
         kInvoice,
         "SELECT KORVA_MAT.F_NATUREZA_OPERACAO(1), KORVA_MAT.NATUREZA_DEVOLUCAO(1), KORVA_MAT.F_BASE_ICMS(1), "
         "KORVA_MAT.F_VALOR_ICMS(1), KORVA_MAT.F_VALOR_IPI(1), KORVA_MAT.F_ALIQUOTA_ICMS(1) FROM DUAL",
         {},
         "1101|1101|133.43|14.35|6.5|12"},
        {"an invoice without items or category",
         kInvoice,
         "SELECT KORVA_MAT.F_NATUREZA_OPERACAO(3), KORVA_MAT.NATUREZA_DEVOLUCAO(3), KORVA_MAT.F_BASE_ICMS(3), "
         "KORVA_MAT.F_VALOR_ICMS(3), KORVA_MAT.F_VALOR_IPI(3), KORVA_MAT.F_ALIQUOTA_ICMS(3) FROM DUAL",
         {},
         "||0|0|0|"},
        {"a sheet revision takes the next number",
         {"BEGIN KORVA_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(7); END;",
          "BEGIN KORVA_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(7); END;"},
         "SELECT NUMERO_REVISAO, USUARIO, NVL2(DATA_REVISAO, 'dated', '-') FROM KORVA_PCP.REVISAO_FICHA_TECNICA "
         "ORDER BY 1",
         {},
         "1|KORVA|dated\n2|KORVA|dated"},
        {"nothing pending goes to every sector", {kProduct}, kSetor, {}, "A"},
        {"only fiscal changes pending go to fiscal", {kProduct, kPendingFiscal}, kSetor, {}, "F"},
        {"only sheet revisions pending go to development", {kProduct, kPendingRevision}, kSetor, {}, "P"},
        {"both pending go to every sector", {kProduct, kPendingFiscal, kPendingRevision}, kSetor, {}, "A"},
        {"an equipment's description",
         {"INSERT INTO KORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (5, 'CAMINHAO BAU')"},
         "SELECT KORVA_FRO.DESCRICAO_EQUIPAMENTO(5), KORVA_FRO.DESCRICAO_EQUIPAMENTO(6) FROM DUAL",
         {},
         "CAMINHAO BAU|"},
        {"a company's billing date",
         {"INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, DATA_FATURAMENTO) VALUES (1, TO_DATE('2024-03-15', "
          "'YYYY-MM-DD'))"},
         "SELECT TO_CHAR(KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(1), 'YYYY-MM-DD'), "
         "KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(2) FROM DUAL",
         {},
         "2024-03-15|"},
        {"a new product is stamped and gets its material",
         {kProduct},
         "SELECT P.USUARIO_CRIACAO, NVL2(P.DATA_CRIACAO, 'dated', '-'), NVL(P.USUARIO_ALTERACAO, '-'), "
         "M.CODIGO_MATERIAL, M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, "
         "M.CODIGO_ALMOXARIFADO, M.USUARIO_CRIACAO, NVL2(M.DATA_CRIACAO, 'dated', '-') FROM KORVA_VEN.PRODUTO P, "
         "KORVA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
         {},
         "KORVA|dated|-|4001|PICANHA|KG|10|1|1|KORVA|dated"},
        {"a material registered before is taken over",
         {"INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (4001, 'AVULSO')", kProduct,
          "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO) VALUES (8, 'COURO')"},
         "SELECT CODIGO_MATERIAL, DESCRICAO FROM KORVA_MAT.MATERIAL ORDER BY 1",
         {},
         "4001|AVULSO"},
        {"under the approval workflow a new product waits",
         {"INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_WORKFLOW_PRODUTOS) VALUES (1, 1)",
          "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;", kProduct},
         "SELECT CODIGO_MATERIAL, TIPO, SITUACAO_APROVACAO, SETOR_APROVACAO, CODIGO_EMPRESA, USUARIO, NVL2(DATA, "
         "'dated', '-') FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL",
         {},
         "4001|D|P|A|1|KORVA|dated"},
        {"a changed product is stamped and its material follows",
         {kProduct,
          "UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'PICANHA NOBRE', CODIGO_GRUPO = 2, USUARIO_ALTERACAO = "
          "'FORJADO'"},
         "SELECT P.USUARIO_ALTERACAO, NVL2(P.DATA_ALTERACAO, 'dated', '-'), M.DESCRICAO, M.CODIGO_GRUPO, "
         "M.USUARIO_ALTERACAO, NVL2(M.DATA_ALTERACAO, 'dated', '-') FROM KORVA_VEN.PRODUTO P, KORVA_MAT.MATERIAL M "
         "WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
         {},
         "KORVA|dated|PICANHA NOBRE|2|KORVA|dated"},
        {"a change logs each changed column once",
         {kProduct, "UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'PICANHA NOBRE', PESO_BRUTO = 1.5, PESO_LIQUIDO = 1",
          "UPDATE KORVA_VEN.PRODUTO SET PESO_LIQUIDO = NULL, DESCRICAO = 'PICANHA'"},
         kLog,
         {},
         "7|DESCRICAO|PICANHA|PICANHA NOBRE|KORVA|dated\n7|DESCRICAO|PICANHA NOBRE|PICANHA|KORVA|dated\n"
         "7|PESO_LIQUIDO||1|KORVA|dated\n7|PESO_LIQUIDO|1||KORVA|dated"},
    };
    return kCases;
}

// What the case's query gives on the database (its error's text when it fails).
inline std::string RunPackageCase(dbengine::Database& db, const PackageCase& c) {
    // A session of its own is needed on top of the rollback. With a shared one, a company set by
    // one case would still be there for the case that expects -1 from a new session.
    auto s = db.ConnectOwner();
    s->StartTransaction();
    std::string out;
    try {
        // Stands inside the try so that a failure in the hook also ends up as the case's text.
        if (c.before) c.before(*s);
        for (const std::string& step : c.steps) {
            // Matched exactly, as a marker and not as SQL: the session's own Rollback is called,
            // and a new transaction is started so that the later steps and the query again run
            // inside one. The company case uses it to show that 5 is still set after the rollback.
            if (step != "ROLLBACK") {
                s->Execute(step);
                continue;
            }
            s->Rollback();
            s->StartTransaction();
        }
        auto q = s->Prepare(c.query);
        // The binds go to the query alone; the steps are executed without any, so their values
        // have to be written into their text.
        for (const auto& [name, v] : c.binds) q->Bind(name, v);
        q->Open();
        // The separators go before each row and column except the first, so nothing trails: two
        // rows of three columns give "1|1|0\n2|0|0". No rows at all give an empty string, and so
        // does a single NULL, which is why queries that may give NULL wrap it in NVL or select
        // further columns.
        for (int row = 0; q->Next(); ++row) {
            out += row ? "\n" : "";
            for (int i = 0; i < q->ColumnCount(); ++i) out += (i ? "|" : "") + q->Get(i).ToString();
        }
    } catch (const dbengine::Error& e) {
        // Assigned and not appended, so rows read before the failure are dropped and the error's
        // text stands alone. An error in a step lands here too, and the query is then not run.
        out = e.Text();
    }
    // Reached after success and after a database error alike. The cases share one database and
    // reuse the same keys, so a row left behind here would collide with a later case's insert.
    s->Rollback();
    return out;
}

}  // namespace host_test

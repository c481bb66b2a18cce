// The stored packages' stand-ins, driven by the statements the framework sends.
#include "host/packages/korva_packages.h"
#include "host/schema/schema_loader.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;

// GoogleTest makes a new fixture object for each test, so every test starts with its own database
// and an owner session on it. That is why the tests can reuse keys such as product 7 or layout 40
// and need not clean up at their end.
class PackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = host::NewProjectDatabase();
        s = db->ConnectOwner();
    }
    std::unique_ptr<dbengine::Database> db;
    // Declared after the database on purpose: members are destroyed in reverse order, so the
    // session goes before the database that it was opened on.
    std::unique_ptr<dbengine::Session> s;
};

TEST_F(PackagesTest, CompanyIsKeptPerSession) {
    s->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Value::Number(3)}});
    EXPECT_EQ(s->QueryValue("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual").AsInteger(), 3);
    s->Execute("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Frigorífico Três')");
    // The function stands in the WHERE clause without parentheses or arguments, and the row is
    // found only if it gives the 3 set by the block before.
    EXPECT_EQ(
        s->QueryValue("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")
            .AsText(),
        "Frigorífico Três");
    // A second session on the same database must see NULL. A company kept in a table or in a
    // variable shared by the sessions would show 3 here.
    auto other = db->ConnectOwner();
    EXPECT_TRUE(other->QueryValue("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual").IsNull());
}

TEST_F(PackagesTest, RightsAnswerForTheSessionsUserAndModule) {
    const char* rights =
        "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";
    // The row is for user KORVA, the owner that the fixture's session is connected as, and for
    // module 7 alone.
    s->Execute(
        "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('KORVA', "
        "7, 1, 0, 1)");
    // Joins the three rights into one text in the order insert, update, delete, so "101" means
    // that insert and delete are denied and update is not. The query is prepared anew at each
    // call, after the module has been changed.
    auto read = [&] {
        auto q = s->Prepare(rights);
        q->Open();
        q->Next();
        return q->Get(0).ToString() + q->Get(1).ToString() + q->Get(2).ToString();
    };
    EXPECT_EQ(read(), "000") << "no module: nothing denied";
    s->Execute("BEGIN KORVA.PKG_KORVA.SET_MODULO(7); END;");
    EXPECT_EQ(read(), "101");
    // There is no row for module 8, so the rights found for module 7 must not linger once the
    // module changes.
    s->Execute("BEGIN KORVA.PKG_KORVA.SET_MODULO(8); END;");
    EXPECT_EQ(read(), "000");
}

struct MessageCase {
    const char* name;
    std::string in, out;
};
// In the first case two things go: the code in front and the whole ORA-06512 line that follows,
// which leaves "Produto bloqueado". The second loses its code alone, and its text in parentheses
// stays. The third has no code and must come back unchanged, accents included.
const MessageCase kMessages[] = {
    {"application error gives its own text", "ORA-20001: Produto bloqueado\nORA-06512: at line 3", "Produto bloqueado"},
    {"server error without its code", "ORA-00001: unique constraint (KORVA_MAT.PK_PRODUTO) violated",
     "unique constraint (KORVA_MAT.PK_PRODUTO) violated"},
    {"text without a code stays as it is", "Sequence SQ_X não existe!", "Sequence SQ_X não existe!"},
};

TEST_F(PackagesTest, ErrorMessageForTheUser) {
    for (const auto& c : kMessages) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            s->QueryValue("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", Value::Text(c.in)}})
                .AsText(),
            c.out);
    }
}

TEST_F(PackagesTest, NlsParametersDecideHowBoundTextIsRead) {
    // Has to come first, because the inserts below bind plain text to a date and a number column
    // and leave the conversion to the session's settings.
    s->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    s->Execute("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", Value::Integer(0)}});
    s->Execute("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )",
               {{"CHAVE", Value::Integer(0)}, {"DADOS", Value::Text("15/03/2024")}});
    // With the decimal comma in force "2,5" is two and a half, and doubling it gives 5. The
    // doubling also shows that a number was stored, not the text.
    s->Execute("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
               {{"CHAVE", Value::Integer(0)}, {"DADOS", Value::Text("2,5")}});
    EXPECT_EQ(
        s->QueryValue("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') FROM KORVA.CLAUSULA_IN WHERE DATA IS NOT NULL").AsText(),
        "2024-03-15");
    EXPECT_EQ(s->QueryValue("SELECT NUMERO * 2 FROM KORVA.CLAUSULA_IN WHERE NUMERO IS NOT NULL").ToString(), "5");
    // The same setting works in the other direction: without a mask the date is written day first
    // again.
    EXPECT_EQ(s->QueryValue("SELECT TO_CHAR(DATA) FROM KORVA.CLAUSULA_IN WHERE DATA IS NOT NULL").AsText(),
              "15/03/2024");
}

TEST_F(PackagesTest, InconsistenciesAreWrittenThenCleared) {
    // Fills the list through the C++ call; the table stays empty until the block writes the list
    // out.
    host::NotaInconsistencia(*s, {1, 45366, "NF 10", "NFE", "10", "Conta contábil não informada"});
    s->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(s->QueryValue("SELECT DESCRICAO_ERRO FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").AsText(),
              "Conta contábil não informada");
    auto other = db->ConnectOwner();
    EXPECT_EQ(other->QueryValue("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(), 0)
        << "the list belongs to the session that failed";
    // One block with two statements: the first empties the session's list, the second the table.
    // Emptying one does not empty the other.
    s->Execute(
        "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; DELETE "
        "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(), 0);
    // Writing once more tests the list and not the table. An entry still on it would bring the
    // count back to 1.
    s->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(), 0);
}

TEST_F(PackagesTest, SessionParametersAreReadAndDeletedByTheSameSession) {
    // Inserted in the opposite order to N_VALUE, so the expected order of names can come only from
    // the ORDER BY. In the LIKE pattern the asterisks are ordinary characters and just the percent
    // sign is a wildcard.
    s->Execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*USER NAME', 'joao', 2)");
    s->Execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*SERVER NAME', 'ORCL', 1)");
    auto q = s->Prepare("select * from korva.korva_session where name like '*BDE*%' order by n_value");
    q->Open();
    std::vector<std::string> names;
    while (q->Next()) names.push_back(q->Get(0).AsText());
    EXPECT_EQ(names, (std::vector<std::string>{"*BDE*SERVER NAME", "*BDE*USER NAME"}));
    // Execute returns the number of rows that it touched, here both parameters.
    EXPECT_EQ(s->Execute("delete korva.korva_session where name like '*BDE*%'"), 2);
}

TEST_F(PackagesTest, SchemaHasTheFrameworksObjects) {
    // Each statement fails if its table or sequence is not there, so running it is the real check.
    // The tables are empty in a fresh database and count 0; the sequence starts at 1, so one is
    // taken off to give the same 0.
    for (const char* sql :
         {"SELECT COUNT(*) FROM KORVA.CONFIG_KORVA", "SELECT COUNT(*) FROM KORVA_VEN.ENTIDADE",
          "SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_API", "SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_RECURSO",
          "SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG",
          "SELECT KORVA_MAT.SQ_INTEGRACAO_LOG.NEXTVAL - 1 FROM DUAL"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(s->QueryValue(sql).AsInteger(), 0);
    }
}

TEST_F(PackagesTest, SoCaracterKeepsWhatIsNotADigit) {
    // The function is used on number and date masks as well as on data: removing the nines of
    // "999999,99" leaves its decimal comma, while a date mask has no digits to lose.
    const struct {
        const char* name;
        Value in;
        const char* out;  // nullptr: NULL
    } cases[] = {
        {"decimal comma of a number mask", Value::Text("999999,99"), ","},
        {"a date mask", Value::Text("DD/MM/YYYY"), "DD/MM/YYYY"},
        {"digits only leave nothing", Value::Text("999"), nullptr},
        {"accents kept", Value::Text("9ç9."), "ç."},
        {"NULL", Value(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value v = s->QueryValue("SELECT KORVA.SO_CARACTER(:T) FROM DUAL", {{"T", c.in}});
        // A text made up of digits leaves nothing, and under Oracle's rules an empty text is NULL,
        // so these cases are checked with IsNull and not by comparing texts.
        if (c.out)
            EXPECT_EQ(v.AsText(), c.out);
        else
            EXPECT_TRUE(v.IsNull());
    }
}

TEST_F(PackagesTest, PermissaoEmpresaAnswersForTheSessionsUser) {
    s->Execute("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1)");
    s->Execute("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OUTRO', 2)");
    // Company 1 is granted to the session's user, 2 to somebody else and 3 to nobody. Everything
    // but the first must answer 0, and so must a NULL company, for which a NULL answer would be
    // easy to give by mistake.
    const struct {
        Value empresa;
        int64_t permitida;
    } cases[] = {{Value::Number(1), 1}, {Value::Number(2), 0}, {Value::Number(3), 0}, {Value(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empresa.ToString());
        EXPECT_EQ(s->QueryValue("SELECT KORVA.PERMISSAO_EMPRESA(:E) FROM DUAL", {{"E", c.empresa}}).AsInteger(),
                  c.permitida);
    }
}

TEST_F(PackagesTest, CopiarLayoutArquivoMakesANewLayoutWithCopiesOfTheFields) {
    s->Execute(
        "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, RECEPCAO, "
        "FORMATO, ATIVO, USO_INTERNO) VALUES (40, 'Origem', 1, 1, 'P', 1, 1)");
    // Makes fields 101 and 102 of layout 40, in places 1 and 2.
    for (int i = 1; i <= 2; ++i)
        s->Execute(
            "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, "
            "FORMATO, ORDEM) VALUES (:ID, 40, :CAMPO, 'XX', :ORDEM)",
            {{"ID", Value::Integer(100 + i)},
             {"CAMPO", Value::Text(i == 1 ? "NUMERO_CAIXA" : "PESO")},
             {"ORDEM", Value::Integer(i)}});
    s->Execute("BEGIN KORVA_VEN.PKG_LAYOUT_ARQUIVO_EXP_REC.COPIARLAYOUTARQUIVO(:ORIGEM, :DESCRICAO, :FORMATO); END;",
               {{"ORIGEM", Value::Integer(40)}, {"DESCRICAO", Value::Text("Destino")}, {"FORMATO", Value::Text("F")}});
    // The new layout's id is not known here, so the copy is found as the layout that is not 40. In
    // "Destino/F/1110" the description and the F come from the call, and the digits are EXPEDICAO,
    // RECEPCAO, ATIVO and USO_INTERNO; the last is 0 in the copy although the source has 1. The
    // fields keep their own format 'XX', which the F does not replace.
    auto q = s->Prepare(
        "SELECT L.DESCRICAO || '/' || L.FORMATO || '/' || L.EXPEDICAO || L.RECEPCAO || L.ATIVO || "
        "L.USO_INTERNO || '/' || C.CAMPO || '/' || C.FORMATO || '/' || C.ORDEM "
        "FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L, KORVA_VEN.LAYOUT_EXP_REC_CAMPOS C "
        "WHERE C.ID_LAYOUT_ARQUIVO_EXP_REC = L.ID_LAYOUT_ARQUIVO_EXP_REC AND L.ID_LAYOUT_ARQUIVO_EXP_REC <> 40 "
        "ORDER BY C.ORDEM");
    q->Open();
    std::vector<std::string> rows;
    while (q->Next()) rows.push_back(q->Get(0).ToString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Destino/F/1110/NUMERO_CAIXA/XX/1", "Destino/F/1110/PESO/XX/2"}));
}

}  // namespace

namespace {

// The invoice functions over the items of one invoice; another invoice's items do not count.
TEST_F(PackagesTest, InvoiceFunctions) {
    s->Execute(
        "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, SEQUENCIAL_CATEGORIA_ENTRADA, "
        "CODIGO_NATUREZA_OPERACAO) VALUES (1, 1, '1101')");
    s->Execute(
        "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (1, 1)");
    // Invoice 2 has no category and a single large item at rate 18. If the functions did not
    // filter by invoice, its 1000 would show in the base and its 18 as the highest rate.
    s->Execute("INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (2)");
    const char* item =
        "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL, "
        "ICMS, VALOR_IPI) VALUES (:I, :N, :T, :C, :P)";
    const struct {
        int id, nota;
        double total, icms;
        // A Value and not a double like its neighbours, so that the second item can have NULL
        // here.
        Value ipi;
    } items[] = {{1, 1, 100.10, 12, Value::Number(5)},
                 {2, 1, 33.33, 7, Value()},
                 {3, 1, 50, 0, Value::Number(1.5)},
                 {4, 2, 1000, 18, Value::Number(9)}};
    for (const auto& i : items)
        s->Execute(item, {{"I", Value::Integer(i.id)},
                          {"N", Value::Integer(i.nota)},
                          {"T", Value::Number(i.total)},
                          {"C", Value::Number(i.icms)},
                          {"P", i.ipi}});
    // An empty string stands for a NULL result. No invoice 3 is inserted, so its column shows
    // which functions answer 0 and which answer NULL when there is nothing to work on.
    struct Case {
        const char* call;
        std::string invoice1, invoice3;
    };
    // The item of 50 has rate 0 and stays out of the base. The ICMS is rounded once, after adding
    // up: the sum 14.3451 becomes 14.35, while rounding each item first would give 12.01 + 2.33 =
    // 14.34.
    const Case cases[] = {
        {"KORVA_MAT.F_NATUREZA_OPERACAO", "1101", ""}, {"KORVA_MAT.NATUREZA_DEVOLUCAO", "1101", ""},
        {"KORVA_MAT.F_BASE_ICMS", "133.43", "0"},  // items with ICMS above zero
        {"KORVA_MAT.F_VALOR_ICMS", "14.35", "0"},  // 12.012 + 2.3331, to cents
        {"KORVA_MAT.F_VALOR_IPI", "6.5", "0"},     // an item without IPI adds nothing
        {"KORVA_MAT.F_ALIQUOTA_ICMS", "12", ""},   // the highest rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The function's name is joined into the statement because a name cannot be bound; the
        // invoice number is bound as usual.
        auto value = [&](int nota) {
            return s->QueryValue(std::string("SELECT ") + c.call + "(:N) FROM DUAL", {{"N", Value::Number(nota)}})
                .ToString();
        };
        EXPECT_EQ(value(1), c.invoice1);
        EXPECT_EQ(value(3), c.invoice3) << "an invoice without items or category";
    }
}

// The product table's triggers, as a product is created, changed and written without a material.
TEST_F(PackagesTest, ProductTriggersStampTheProductAndKeepItsMaterial) {
    // The workflow setting below is stored for company 1, and the expected request names company
    // 1, so the session must have that company before the first product is inserted.
    s->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    // Every row's columns joined by "|", rows by ";".
    auto rows = [&](const std::string& columns, const std::string& from) {
        // Gathers all the rows into one value, sorted by their own text, so the result does not
        // depend on the order of insertion. Without rows LISTAGG gives NULL, which reads as an
        // empty string; the case that expects no request relies on that.
        return s
            ->QueryValue("SELECT LISTAGG(" + columns + ", ';') WITHIN GROUP (ORDER BY " + columns + ") FROM " + from)
            .ToString();
    };
    // The parameter :C is used twice, so the product code and the material code are the same. The
    // creator 'FORJADO' must not survive the insert.
    const char* insert =
        "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
        "CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_ALMOXARIFADO, USUARIO_CRIACAO) "
        "VALUES (:S, :C, :C, 'PICANHA', 'KG', 10, 1, 1, 'FORJADO')";
    struct Case {
        const char* name;
        int workflow;
        const char* request;
    };
    const Case cases[] = {
        {"workflow off: no request", 0, ""},
        {"workflow on: a pending unblock request of every sector", 1, "4001|D|P|A|1|KORVA|dated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use product 1 and material 4001, so the tables are emptied before each. A
        // material left over from the first case would be taken over as it stands, and the second
        // would no longer show that one is created.
        s->Execute("DELETE KORVA_VEN.PRODUTO");
        s->Execute("DELETE KORVA_MAT.MATERIAL");
        s->Execute("DELETE KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL");
        s->Execute("DELETE KORVA_MAT.PARAMETRO_MATERIAIS");
        // Written before the product, because the request is expected as a result of the product's
        // insert.
        s->Execute(
            "INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_WORKFLOW_PRODUTOS) VALUES (1, :W)",
            {{"W", Value::Integer(c.workflow)}});
        s->Execute(insert, {{"S", Value::Integer(1)}, {"C", Value::Integer(4001)}});
        // The creator is the session's user and not 'FORJADO', and the "-" shows that an insert
        // leaves the changing user empty.
        EXPECT_EQ(
            rows("USUARIO_CRIACAO || '|' || NVL2(DATA_CRIACAO, 'dated', '-') || '|' || NVL(USUARIO_ALTERACAO, '-')",
                 "KORVA_VEN.PRODUTO"),
            "KORVA|dated|-");
        EXPECT_EQ(rows("CODIGO_MATERIAL || '|' || DESCRICAO || '|' || CODIGO_UNIDADE_MEDIDA || '|' || CODIGO_FAMILIA "
                       "|| '|' || "
                       "CODIGO_GRUPO || '|' || CODIGO_ALMOXARIFADO || '|' || USUARIO_CRIACAO || '|' || "
                       "NVL2(DATA_CRIACAO, 'dated', '-')",
                       "KORVA_MAT.MATERIAL"),
                  "4001|PICANHA|KG|10|1|1|KORVA|dated");
        EXPECT_EQ(
            rows("CODIGO_MATERIAL || '|' || TIPO || '|' || SITUACAO_APROVACAO || '|' || SETOR_APROVACAO || '|' || "
                 "CODIGO_EMPRESA || '|' || USUARIO || '|' || NVL2(DATA, 'dated', '-')",
                 "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL"),
            c.request);
        // With the pending request the view gives P|B. Without any request it still gives the
        // product a state, A|D, and not an empty one.
        EXPECT_EQ(rows("SITUACAO_APROVACAO_HISTORICO || '|' || ATIVO", "KORVA_VEN.V_PRODUTO"),
                  c.workflow ? "P|B" : "A|D");
    }

    // Works on what the last pass of the loop left: product 1, with the workflow on and one
    // request written. The cases' order therefore matters to the checks below.
    s->Execute(
        "UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'PICANHA NOBRE', CODIGO_GRUPO = 2, USUARIO_ALTERACAO = 'FORJADO'");
    EXPECT_EQ(rows("USUARIO_CRIACAO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-')",
                   "KORVA_VEN.PRODUTO"),
              "KORVA|KORVA|dated");
    EXPECT_EQ(
        rows(
            "DESCRICAO || '|' || CODIGO_GRUPO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-')",
            "KORVA_MAT.MATERIAL"),
        "PICANHA NOBRE|2|KORVA|dated");
    // The one row is the request from the insert in the last case; a second would mean that the
    // update had asked as well.
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL").AsInteger(), 1)
        << "a change asks for no approval";

    // A material registered before its product is taken over as it stands; a product without a material
    // code (the shipment's own rows) gets none.
    s->Execute("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (5000, 'AVULSO')");
    // This product's description is PICANHA, yet material 5000 must keep AVULSO: an insert fills
    // in a missing material but does not overwrite one.
    s->Execute(insert, {{"S", Value::Integer(2)}, {"C", Value::Integer(5000)}});
    s->Execute("INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO) VALUES (3, 'COURO')");
    EXPECT_EQ(rows("CODIGO_MATERIAL || '|' || DESCRICAO", "KORVA_MAT.MATERIAL"), "4001|PICANHA NOBRE;5000|AVULSO");
}

}  // namespace

namespace {

// The product's change log and the sector an unblock request goes to.
TEST_F(PackagesTest, ProductUpdatesAreLoggedAndPendingChangesNameTheSector) {
    // The gross weight is set and the net weight left NULL, so the updates below can write back an
    // equal value, fill an empty column and empty it again.
    s->Execute(
        "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, PESO_BRUTO) "
        "VALUES (7, '4001', 4001, 'PICANHA', 1.5)");
    // Leaves out the two stamp columns, which change with each update. The rows are sorted by
    // column name alone, so two changes of the same column have no fixed order between them.
    auto log = [&] {
        return s
            ->QueryValue(
                "SELECT LISTAGG(NOME_TABELA || '|' || CHAVE_TABELA || '|' || NOME_CAMPO || '|' || VALOR_ANTERIOR || "
                "'|' || VALOR_ATUAL || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-'), ';') "
                "WITHIN GROUP (ORDER BY NOME_CAMPO) FROM KORVA.PARAMETRO_LOG WHERE NOME_CAMPO NOT IN "
                "('DATA_ALTERACAO', 'USUARIO_ALTERACAO')")
            .ToString();
    };
    EXPECT_EQ(log(), "") << "an insert is no change";
    s->Execute("UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'PICANHA NOBRE', PESO_BRUTO = 1.5, PESO_LIQUIDO = 1");
    EXPECT_EQ(log(),
              "KORVA_VEN.PRODUTO|7|DESCRICAO|PICANHA|PICANHA NOBRE|KORVA|dated;"
              "KORVA_VEN.PRODUTO|7|PESO_LIQUIDO||1|KORVA|dated")
        << "one row per changed column; the same value written back is no change";
    s->Execute("UPDATE KORVA_VEN.PRODUTO SET PESO_LIQUIDO = NULL");
    // Searched for and not compared whole, since PESO_LIQUIDO now has two rows that may come in
    // either order. The old value stands first: "|1||" is 1 changed to NULL, while the earlier
    // change from NULL reads "||1|".
    EXPECT_NE(log().find("PESO_LIQUIDO|1||KORVA"), std::string::npos) << "emptying a column is a change";

    auto setor = [&] {
        return s
            ->QueryValue(
                "SELECT NVL(KORVA_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO(4001), 'A') "
                "FROM DUAL")
            .ToString();
    };
    // The letters mean different things by column. As a state, "A" is approved and "P" pending; as
    // the expected answer, "A" is every sector, "F" fiscal and "P" development.
    struct Case {
        const char* name;
        const char* fiscal;   // the fiscal log row's state, or null for none
        const char* revisao;  // the sheet revision's state
        const char* expected;
    } const cases[] = {
        {"nothing pending", nullptr, nullptr, "A"},
        {"an approved fiscal change", "A", nullptr, "A"},
        {"only fiscal changes pending", "P", nullptr, "F"},
        {"only sheet revisions pending", nullptr, "P", "P"},
        {"both pending", "P", "P", "A"},
        {"a pending revision, the fiscal change approved", "A", "P", "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both inserts use id 1, and a pending row from an earlier case would still count, so the
        // two tables are emptied on each pass.
        s->Execute("DELETE KORVA_VEN.LOG_PRODUTO_FISCAL");
        s->Execute("DELETE KORVA_PCP.REVISAO_FICHA_TECNICA");
        if (c.fiscal)
            s->Execute(
                "INSERT INTO KORVA_VEN.LOG_PRODUTO_FISCAL (ID_LOG_PRODUTO_FISCAL, SEQUENCIAL_PRODUTO, "
                "SITUACAO_APROVACAO) VALUES (1, 7, :S)",
                {{"S", Value::Text(c.fiscal)}});
        if (c.revisao)
            s->Execute(
                "INSERT INTO KORVA_PCP.REVISAO_FICHA_TECNICA (ID_REVISAO_FICHA_TECNICA, SEQUENCIAL_PRODUTO, "
                "NUMERO_REVISAO, SITUACAO_APROVACAO) VALUES (1, 7, 1, :S)",
                {{"S", Value::Text(c.revisao)}});
        // Only pending rows count: an approved fiscal change gives the same answer as none at all,
        // so with a pending revision beside it the answer is "P" and not "A".
        EXPECT_EQ(setor(), c.expected);
    }
}

}  // namespace

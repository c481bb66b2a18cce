/*
 * Checks the free functions behind framework/U_KORVA.h in three settings. Text and hexadecimal
 * conversions run as tables of cases without a database. The KorvaDb tests put rows in place
 * through `fresh`, call the function, then look at its result, at the rows left behind or, through
 * Recorded, at the statements it sent. The toolbar test builds its controls in memory, and the
 * FormularioRegistro tests lay a form with a query in edit state over the database fixture, so
 * focus, page changes and messages can be checked as well.
 */
#include "framework/U_KORVA.h"

#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/rtl/sysutils.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;

// One row of text in and text out, shared by the JuntaLinhas and StringParaHex tables.
// SubstituiTexto takes three inputs and so declares its own row type.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// In the first case the three letters of "aaa" become "aa" one by one, which gives six. Scanning
// the inserted text again would find a new "a" every time and never end. An empty search text has
// no position to replace at, so the text must come back as it went in.
TEST(SubstituiTexto, Cases) {
    struct Case {
        const char* name;
        std::string text, search, replacement, expected;
    };
    const Case kCases[] = {
        {"the replacement is not scanned again", "aaa", "a", "aa", "aaaaaa"},
        {"case-sensitive", "Abc abc", "abc", "x", "Abc x"},
        {"empty search leaves the text", "abc", "", "x", "abc"},
        {"no occurrence", "abc", "z", "x", "abc"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstituiTexto(c.text, c.search, c.replacement), c.expected);
    }
}

// CR LF counts as one break: " a \r\n\r\nb " splits into " a ", "" and "b ". Trimmed and joined
// with one blank between neighbours, the empty middle line leaves two blanks between a and b.
// Counting CR and LF apart would leave four.
TEST(JuntaLinhas, Cases) {
    const TextCase kCases[] = {
        {"an empty line leaves two blanks", " a \r\n\r\nb ", "a  b"},
        {"lone CR and lone LF split too", "a\rb\nc", "a b c"},
        {"one line comes back trimmed", "  abc\t", "abc"},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JuntaLinhas(c.input), c.expected);
    }
}

// "A" is the unit 0041, written low byte first as 41 00. The last character lies above FFFF, so
// UTF-16 holds it as the pair D83D DC02; each unit is turned round by itself, giving 3DD8 02DC,
// and the order of the two units stays.
TEST(StringParaHex, FourDigitsPerUtf16UnitLowByteFirst) {
    const TextCase kCases[] = {
        {"A", "A", "4100"},
        {"accented letter", "ç", "E700"},
        {"outside the basic plane: a surrogate pair", "\xF0\x9F\x90\x82", "3DD802DC"},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringParaHex(c.input), c.expected);
        // The same row read backwards, so the two functions must stay exact inverses, surrogate
        // pairs included.
        EXPECT_EQ(HexParaString(c.expected), c.input);
    }
    // 4100 is one whole unit; the remaining 42 is only half of one and yields no character.
    EXPECT_EQ(HexParaString("410042"), "A") << "digits beyond the last whole unit are ignored";
}

TEST(IIF, ChoosesByTheCondition) {
    EXPECT_EQ(IIF(true, 1, "x"), Variant(1));
    // The condition may be a number, with 0 counting as false. The two alternatives differ in
    // type, which is why the result is compared as a Variant.
    EXPECT_EQ(IIF(0, 1, "x"), Variant("x"));
}

using KorvaDb = testkit::HostDatabaseTest;

// A code of zero or below is answered without touching the database; only a positive code costs a
// statement. The capitals must cover accented letters too: the í of the stored name comes back as
// Í.
TEST_F(KorvaDb, RetornaNomeEmpresa) {
    fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
    struct Case {
        const char* name;
        double code;
        std::string expected;
        size_t statements;
    };
    const Case kCases[] = {
        {"zero is every company, without a query", 0, "<Todas>", 0},
        {"negative likewise", -3, "<Todas>", 0},
        {"the legal name in capitals", 1, "FRIGORÍFICO MODELO", 1},
        {"an unknown code gives empty text", 9, "", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string name;
        // The call runs inside Recorded, which hands back the statements sent meanwhile. The name
        // leaves the lambda through the captured variable.
        EXPECT_EQ(Recorded([&] { name = RetornaNomeEmpresa(c.code); }).size(), c.statements);
        EXPECT_EQ(name, c.expected);
    }
}

TEST_F(KorvaDb, RetornaCampoBindsTheKeyAndAddsTheCondition) {
    fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (7, 'Fornecedor', 1)");
    // The key 7 finds the row. The next two calls give Null for different reasons: no row has key
    // 8, and row 7 exists but fails the added condition ATIVA = 0.
    EXPECT_EQ(RetornaCampo("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 7), Variant("Fornecedor"));
    EXPECT_TRUE(VarIsNull(RetornaCampo("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 8)));
    EXPECT_TRUE(VarIsNull(RetornaCampo("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "ATIVA = 0", 7)));

    Variant count;
    // The key value holds quotes and an OR. Pasted into the statement it would match the stored
    // row and count 1; sent as a bound value it is just a name that nobody has.
    auto sent = Recorded(
        [&] { count = RetornaCampo("KORVA_VEN.ENTIDADE e", "count(1)", "e.NOME", "e.ATIVA = 1", "x' or '1'='1"); });
    // An aggregate returns a row even when nothing matches, so the answer here is 0 and not Null.
    EXPECT_EQ(count.AsInteger(), 0);
    ASSERT_EQ(sent.size(), 1u);
    // The added condition stands in parentheses, so an OR inside it cannot loosen the comparison
    // with the key. The table alias and the count expression go into the text as given; only the
    // key travels as a bind.
    EXPECT_EQ(sent[0].Text, "SELECT count(1) FROM KORVA_VEN.ENTIDADE e WHERE e.NOME = :1\r\nAND (e.ATIVA = 1)\r\n");
    ASSERT_EQ(sent[0].Binds.size(), 1u);
    EXPECT_EQ(sent[0].Binds[0].Val, Value::Text("x' or '1'='1"));
}

// The parameters follow the order of the column list. A row that is missing and a column that is
// NULL must stay distinguishable: the first gives a null pointer, the second a parameter with
// empty text.
TEST_F(KorvaDb, RetornaCamposGivesOneParameterPerColumn) {
    fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (7, 'Fornecedor', NULL)");
    auto params = RetornaCampos("KORVA_VEN.ENTIDADE", "NOME, ATIVA", "ID_ENTIDADE", "", 7);
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->Count(), 2);
    EXPECT_EQ(params->Items(0)->Name, "NOME");
    EXPECT_EQ(params->Items(0)->DataType, ftString);
    EXPECT_EQ(params->Items(0)->ParamType, ptInputOutput);
    EXPECT_EQ(params->Items(0)->AsString(), "Fornecedor");
    EXPECT_EQ(params->Items(1)->Name, "ATIVA");
    EXPECT_EQ(params->Items(1)->AsString(), "") << "a NULL column gives empty text";
    EXPECT_EQ(RetornaCampos("KORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 8), nullptr);
}

TEST_F(KorvaDb, SettingsCompanyUserAndClock) {
    // Has to run before the insert below: an empty settings table gives Null instead of an error.
    EXPECT_TRUE(VarIsNull(RetornaConfiguracao("VALIDAR_EAN_PRODUTO"))) << "the settings table has no row yet";
    fresh.Exec("INSERT INTO KORVA.CONFIG_KORVA (VALIDAR_EAN_PRODUTO, TIPO_DOCUMENTO_RECEPCAO) VALUES (1, 'NFE')");
    EXPECT_EQ(RetornaConfiguracao("VALIDAR_EAN_PRODUTO").AsInteger(), 1);
    EXPECT_EQ(RetornaConfiguracao("TIPO_DOCUMENTO_RECEPCAO"), Variant("NFE"));

    const Variant empresa = RetornaEmpresa();
    EXPECT_EQ(VarType(empresa), varInteger);
    EXPECT_EQ(empresa.AsInteger(), 1);
    EXPECT_EQ(RetornaUsuario(), testkit::FreshDatabase::kUser);

    // The expected time is read after the offset is set, so the function must follow the session's
    // shifted clock.
    fresh.Session().SetClockOffset(1.5);
    const double expected = fresh.Session().ServerNow();
    // Date values count in days, so 2.0 / 86400 allows two seconds between the two readings.
    EXPECT_NEAR(RetornaDataServidor(), expected, 2.0 / 86400);
}

// The padded name draws 1 and the clean one draws 2, which shows that both reached the same
// sequence.
TEST_F(KorvaDb, ProximoSequencialTrimsTheNameAndNamesAMissingSequence) {
    EXPECT_EQ(ProximoSequencial("  KORVA_MAT.SQ_INTEGRACAO_LOG "), 1);
    EXPECT_EQ(ProximoSequencial("KORVA_MAT.SQ_INTEGRACAO_LOG"), 2);
    // The message must carry the trimmed name, without the blanks passed in.
    try {
        ProximoSequencial(" KORVA.SQ_NADA ");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Sequence KORVA.SQ_NADA não existe!");
    }
}

// A value goes to NUMERO, DATA or CARACTER according to its Variant type. Reading it back from the
// expected column shows both the choice of column and the conversion; 1.5 must arrive as a number
// whatever decimal sign the local settings use.
TEST_F(KorvaDb, ClausulaInStoresEachKindInItsColumn) {
    struct Case {
        const char* name;
        Variant value;
        const char* column;
        std::string stored;
    };
    const Case kCases[] = {
        {"integer", Variant(42), "NUMERO", "42"},
        {"double with the local decimal comma", Variant(1.5), "NUMERO", "1.5"},
        {"date", Variant(EncodeDate(2026, 3, 9)), "DATA", "2026-03-09 00:00:00"},
        {"date and time", Variant(EncodeDateTime(2026, 3, 9, 10, 30, 0, 0)), "DATA", "2026-03-09 10:30:00"},
        {"text", Variant("abc"), "CARACTER", "abc"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Key 5 is emptied before each insert, so the query below finds just the row of the
        // current case.
        LimpaClausulaIn(5);
        InsereClausulaIn(5, c.value);
        EXPECT_EQ(fresh.Value(std::string("SELECT ") + c.column + " FROM KORVA.CLAUSULA_IN WHERE CHAVE = 5").ToString(),
                  c.stored);
    }
    // The last case left one row under key 5. With this one under key 6 there are two, and
    // clearing 5 must leave one.
    InsereClausulaIn(6, Variant("x"));
    LimpaClausulaIn(5);
    EXPECT_EQ(fresh.Value("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").AsInteger(), 1) << "only key 5 is cleared";

    // Types without a column are refused. That includes the 64-bit integer, although a plain
    // integer is accepted above, and also Null and arrays.
    for (const Variant& bad : {Variant(true), Null(), Variant::MakeInt64(1), VarArrayOf({1, 2})}) {
        try {
            InsereClausulaIn(7, bad);
            ADD_FAILURE() << "accepted type " << VarType(bad);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Tipo de dado inválido!");
        }
    }
    // A refused value leaves no row behind.
    EXPECT_EQ(fresh.Value("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7").AsInteger(), 0);
}

// Rows whose name carries *BDE* are handed over as NAME=value lines and deleted; the others stay.
// Each *BDE* is cut out of the name, not just the leading one, so "*BDE*A*BDE*B" becomes AB. There
// is no line break after the last pair.
TEST_F(KorvaDb, LeParametrosSessaoConsumesTheHostsRows) {
    // The order numbers differ from the order of insertion, so the expected text comes out right
    // only if the rows are sorted by N_VALUE.
    const struct {
        const char* name;
        const char* value;
        int order;
    } kRows[] = {
        {"*BDE*USER NAME", "DEMO", 2},
        {"*BDE*SERVER NAME", "KORVA", 1},
        {"*BDE*A*BDE*B", "v", 3},
        {"OUTRO", "fica", 0},
    };
    for (const auto& r : kRows)
        fresh.Exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, :O)",
                   {{"N", Value::Text(r.name)}, {"V", Value::Text(r.value)}, {"O", Value::Integer(r.order)}});
    std::string texto;
    LeParametrosSessao(texto);
    EXPECT_EQ(texto, "SERVER NAME=KORVA\r\nUSER NAME=DEMO\r\nAB=v");
    // The row left is OUTRO, whose name lacks the marker.
    EXPECT_EQ(fresh.Value("SELECT COUNT(*) FROM KORVA.KORVA_SESSION").AsInteger(), 1);
    // The variable still holds the first result, so this also shows that the call replaces the
    // text and does not append to it.
    LeParametrosSessao(texto);
    EXPECT_EQ(texto, "") << "the rows are consumed";
}

// Three things must hold together: part of an API's name matches, that API has a URL, and a
// resource of that name belongs to it. API 2 has the resource Produto as well, so only its NULL
// URL can make the "sem url" case false.
TEST_F(KorvaDb, RecursoApiHabilitado) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (1, 'Hub Produtos', "
        "'https://hub')");
    fresh.Exec("INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) VALUES (2, 'Sem Url', NULL)");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (1, "
        "1, 'Produto')");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) VALUES (2, "
        "2, 'Produto')");
    struct Case {
        const char* name;
        const char* api;
        const char* resource;
        bool expected;
    };
    const Case kCases[] = {
        {"part of the API name, any case", "produtos", "PRODUTO", true},
        {"another resource", "hub", "Familia", false},
        {"an API without URL", "sem url", "produto", false},
        {"the name is a bound value, not a pattern of the statement", "' or 1=1 --", "produto", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecursoApiHabilitado(c.api, c.resource), c.expected);
    }
}

// No company row, a NULL logo and a failing database all end in a null pointer, so a caller cannot
// tell them apart and need not catch anything.
TEST_F(KorvaDb, RetornaLogotipoEmpresaOfTheSessionsCompany) {
    EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr) << "no company";
    fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Sem logo')");
    EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr) << "a NULL logo";
    fresh.Exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1",
               {{"L", Value::Blob({'B', 'M', 1, 2, 3})}});
    auto logo = RetornaLogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Data, (std::vector<std::uint8_t>{'B', 'M', 1, 2, 3}));
    // Without a handle the query inside fails. This comes last because the database is of no use
    // to the test afterwards.
    db->SetHandle(nullptr);
    EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr) << "a database error gives no logo";
}

TEST_F(KorvaDb, AbreConsultaAndSubstituiTextoLinhas) {
    TQuery* q = nullptr;
    // With a null pointer going in, the call creates the query and gives it back twice, as its
    // result and through the reference. EXPECT_EQ takes q by reference as well, so the comparison
    // sees the new pointer.
    EXPECT_EQ(AbreConsulta(q, "select 'a' X from dual"), q);
    // The created query belongs to the caller.
    std::unique_ptr<TQuery> own(q);
    EXPECT_EQ(q->FieldByName("X")->AsString(), "a");
    q->Close();
    q->SQL().Clear();
    q->SQL().Add("select 'a' X from dual");
    q->SQL().Add("/* Clausula WHERE */ where 1 = 1");
    SubstituiTextoLinhas(*q, "1 = 1", "2 = 2");
    EXPECT_EQ(q->SQL()[1], "/* Clausula WHERE */ where 2 = 2");
    // When the statement fails to open, the pointer stays null and the caller has nothing to free.
    TQuery* bad = nullptr;
    EXPECT_ANY_THROW(AbreConsulta(bad, "select from"));
    EXPECT_EQ(bad, nullptr);
}

// Walks one query through its states. A change means a value that differs from the stored one:
// being in edit or insert state is not enough, and neither is assigning "A" over "A".
TEST_F(KorvaDb, RegistroAlterado) {
    fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, 'A', 1)");
    EXPECT_FALSE(RegistroAlterado(nullptr));
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT ID_ENTIDADE, NOME, ATIVA FROM KORVA_VEN.ENTIDADE");
    EXPECT_FALSE(RegistroAlterado(&q)) << "closed";
    q.SetCachedUpdates(true);
    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q)) << "browsing";
    q.Edit();
    EXPECT_FALSE(RegistroAlterado(&q)) << "editing without a change";
    q.FieldByName("NOME")->SetAsString("A");
    EXPECT_FALSE(RegistroAlterado(&q)) << "the same value again";
    q.FieldByName("NOME")->SetAsString("B");
    EXPECT_TRUE(RegistroAlterado(&q));
    // Drops the pending "B", so the new record starts with no edit outstanding.
    q.Cancel();
    q.Append();
    EXPECT_FALSE(RegistroAlterado(&q)) << "a new record with nothing typed";
    // Zero still counts as a typed value in a field that was empty.
    q.FieldByName("ATIVA")->SetAsInteger(0);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
}

// Controls are placed side by side in the order of their tags: widths 10, 20 and 30 put B0 at 0,
// B1 at 10, B2 at 30 and B4 at 60. The hidden control takes its place in the numbering but no
// room, and a negative tag leaves a control where it was.
TEST(OrdenaBotoesToolBar, PlacesVisibleControlsByTag) {
    TForm form(nullptr);
    auto* bar = form.Own<TToolBar>("ToolBar1", &form);
    struct B {
        const char* name;
        int tag;
        int width;
        bool visible;
        int expected_left;
    };
    // B2 is created before B1, so creation order alone would give the wrong positions.
    const B kButtons[] = {
        {"B0", 0, 10, true, 0},        {"B2", 2, 30, true, 30}, {"B1", 1, 20, true, 10},
        {"Hidden", 3, 50, false, 999}, {"B4", 4, 5, true, 60},  {"Negative", -1, 7, true, 999},
    };
    std::vector<TControl*> controls;
    for (const auto& b : kButtons) {
        auto* c = form.Own<TToolButton>(b.name, bar);
        c->Tag = b.tag;
        c->Width = b.width;
        // A position the layout would not produce here; finding it afterwards means the control
        // was not moved.
        c->Left = 999;
        c->SetVisible(b.visible);
        controls.push_back(c);
    }
    OrdenaBotoesToolBar(bar);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(kButtons[i].name);
        EXPECT_EQ(controls[i]->Left, kButtons[i].expected_left);
    }
}

// A record form: a page control whose second page holds the edit of NOME, with its label.
struct FormularioRegistro : testkit::HostDatabaseTest {
    void SetUp() override {
        testkit::HostDatabaseTest::SetUp();
        // NOME is NULL so that the check for required fields has something to report.
        fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, NULL, 1)");
        form = std::make_unique<TForm>(nullptr);
        form->SetName("F_Registro");
        q = form->Own<TQuery>("Q_Entidade");
        q->SetDatabaseName("Data_Base");
        q->SQL().Add("SELECT ID_ENTIDADE, NOME, ATIVA FROM KORVA_VEN.ENTIDADE");
        q->SetCachedUpdates(true);
        ds = form->Own<TDataSource>("DS_Entidade");
        ds->SetDataSet(q);
        pages = form->Own<TPageControl>("PageControl1", form.get());
        geral = form->Own<TTabSheet>("TabGeral", pages);
        geral->SetPageControl(pages);
        detalhe = form->Own<TTabSheet>("TabDetalhe", pages);
        detalhe->SetPageControl(pages);
        edit = form->Own<TDBEdit>("DBEditNome", detalhe);
        edit->SetDataSource(ds);
        edit->SetDataField("NOME");
        rotulo = form->Own<TLabel>("LabelNome", detalhe);
        rotulo->Caption = "Razão Social";
        // Ties the label to the edit. Its caption is the name the error message shows for the
        // field.
        rotulo->FocusControl = edit;
        // The edit starts on the page that is not showing, so giving it the focus requires a page
        // change.
        pages->SetActivePage(geral);
        q->Open();
        // The query is left in edit state so that the tests can assign fields straight away.
        q->Edit();
        form->Show();
    }
    void TearDown() override {
        // The form goes first: its query works on the database that the base fixture then takes
        // down.
        form.reset();
        testkit::HostDatabaseTest::TearDown();
    }
    std::unique_ptr<TForm> form;
    // These point to objects made through the form and must not be used once it is reset.
    TQuery* q = nullptr;
    TDataSource* ds = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet *geral = nullptr, *detalhe = nullptr;
    TDBEdit* edit = nullptr;
    TLabel* rotulo = nullptr;
};

TEST_F(FormularioRegistro, ControlAndLabelOfAField) {
    EXPECT_EQ(LocalizaControleCampo(form.get(), "NOME"), edit);
    EXPECT_EQ(LocalizaControleCampo(form.get(), "nome"), nullptr) << "the field name is matched exactly";
    EXPECT_EQ(LocalizaLabelControle(form.get(), edit), rotulo);
    // A control on a hidden page cannot take the focus, so the page must be brought forward first.
    FocaControle(edit);
    EXPECT_EQ(pages->ActivePage(), detalhe);
    EXPECT_EQ(form->FocusedControl(), edit);
}

// The first call finds both fields filled and stays silent. The next stops at NOME, shows the
// label's caption and moves the focus there. Without a form there is no label to look up, so the
// message falls back on the field name.
TEST_F(FormularioRegistro, ValidaCamposObrigatoriosNamesTheFirstEmptyField) {
    testkit::ScriptedUser user;
    // One answer for each of the two error boxes expected below.
    user.Answer(mrOk).Answer(mrOk);
    q->FieldByName("ATIVA")->SetAsInteger(1);
    EXPECT_NO_THROW(ValidaCamposObrigatorios(q, {"ATIVA", "ID_ENTIDADE"}, form.get()));
    EXPECT_THROW(ValidaCamposObrigatorios(q, {"ATIVA", "NOME"}, form.get()), EAbort);
    EXPECT_EQ(form->FocusedControl(), edit);
    EXPECT_EQ(pages->ActivePage(), detalhe);
    q->FieldByName("NOME")->SetAsString("");
    // ATIVA is now empty too but is missing from the list passed next, so it must not be reported.
    q->FieldByName("ATIVA")->Clear();
    EXPECT_THROW(ValidaCamposObrigatorios(q, {"NOME"}, nullptr), EAbort) << "empty text counts as empty";
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].kind, mtError);
    EXPECT_EQ(user.Messages[0].text, "Atenção! O Campo Razão Social deve ser preenchido. Por favor verifique!");
    EXPECT_EQ(user.Messages[1].text, "Atenção! O Campo NOME deve ser preenchido. Por favor verifique!");
    // A name the query does not have is an error of the caller and raises a database error, not
    // the EAbort used for an empty field.
    EXPECT_THROW(ValidaCamposObrigatorios(q, {"NAO_EXISTE"}, form.get()), EDatabaseError);
}

}  // namespace

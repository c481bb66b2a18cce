/*
 * Runs the filter dialog under a scripted user and checks the statement it returns, the parameters
 * it carries and the messages it shows. The fixture opens a query with one bound marker, and the
 * dialog is built from that query's text, optionally with a criterion already typed. Scripted
 * steps and answers are queued before Filtro is called: with false as second argument it goes
 * through the dialog, with true it needs no user step unless a message comes up. The statement
 * sent to try a criterion is found among the recorded SQL by its 1 = 0 condition.
 */
#include "framework/C_FiltroGlobal.h"

#include "framework/tests/form_bases_fixture.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;

// The expected statements repeat this text letter for letter, followed by the line break that ends
// the query's SQL text.
const char* const kInicial = "SELECT CODIGO, NOME, DATA, VALOR FROM KORVA.TESTE_ITEM WHERE CODIGO > :MINIMO";

class FiltroGlobalTest : public bases_test::BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        Item(1, "Picanha", "10/01/2026", 10.5);
        Item(2, "Costela d'Ouro", "", 30);
        Owner = new TComponent(Application);
        Q = Owner->Own<TQuery>("Q_Lista");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText(kInicial);
        // The marker needs its value before Open; with 0, both codes (1 and 2) pass the condition.
        Q->ParamByName("MINIMO")->SetAsInteger(0);
        Q->Open();
    }
    // The form belongs to Owner, so callers hold a plain pointer. SQL_MAINTABLE and the memo are
    // filled before Filtro runs, which wraps the first and checks the second.
    TF_FiltroGlobal* Dialog(const std::string& criterio = "") {
        auto* f = vcl::CreateForm<TF_FiltroGlobal>(Owner);
        f->SQL_MAINTABLE = Q->SQL().Text();
        f->MemoWhere->SetText(criterio);
        return f;
    }
    // The test statement the dialog sent, without its line break.
    std::string TestStatement(const std::vector<dbengine::RecordedStatement>& sent) {
        // The first match wins; an empty result means that no test statement was sent, and the
        // comparison in the caller then fails.
        for (const auto& s : sent)
            if (s.Text.find("1 = 0") != std::string::npos) return s.Text.substr(0, s.Text.find_last_not_of("\r\n") + 1);
        return "";
    }
    TComponent* Owner = nullptr;
    TQuery* Q = nullptr;
};

// With an empty memo the test condition has to open its own where clause; once a criterion exists
// it is joined with and instead.
TEST_F(FiltroGlobalTest, WithoutCriterionTheStatementIsWrappedAndTestedEmpty) {
    auto* f = Dialog();
    std::string result;
    // Recorded hands back the statements, so the dialog's own result leaves the lambda through the
    // captured string.
    auto sent = Recorded([&] { result = f->Filtro(Q, true); });
    std::string wrapped = std::string("SELECT * FROM ( ") + kInicial + "\r\n) X";
    EXPECT_EQ(result, wrapped);
    EXPECT_EQ(TestStatement(sent), wrapped + " where 1 = 0");
    ASSERT_EQ(f->ParametersCount(), 1) << "the list's own parameter is carried";
    EXPECT_EQ(f->ParametersValues[0].Nome, "MINIMO");
}

// The typed values stay out of the SQL text. Choosing NOME, pressing SpeedButton3 and entering a
// name writes "NOME" = :FILTRO_1; SpeedButton9 adds AND; VALOR with SpeedButton16 and 25 writes
// "VALOR" > :FILTRO_2. On the order page VALOR is added while ckDesc is on and NOME after it is
// switched off, by double click instead of the button.
TEST_F(FiltroGlobalTest, OperatorButtonsBuildBoundComparisonsAndTheOrderPageTheOrder) {
    auto* f = Dialog();
    user.In("F_FiltroGlobal")
        .Select("ListFieldWhere", "NOME")
        .Click("SpeedButton3")
        .Input("Costela d'Ouro")
        .Click("SpeedButton9")
        .Select("ListFieldWhere", "VALOR")
        .Click("SpeedButton16")
        .Input("25")
        .Select("PageControl1", "Classificação")
        .Click("ckDesc")
        .Select("ListFieldOrder", "VALOR")
        .Click("B_adiciona")
        .Click("ckDesc")
        .Select("ListFieldOrder", "NOME")
        .DblClick("ListFieldOrder")
        .Click("B_OK");
    std::string result;
    auto sent = Recorded([&] { result = f->Filtro(Q, false); });
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.InputCaptions, (std::vector<std::string>{"Valor igual a", "Maior que"}));
    // The memo keeps its leading space, while the statement below has none after the opening
    // parenthesis.
    EXPECT_EQ(f->MemoWhere->Text(), " \"NOME\" = :FILTRO_1 AND  \"VALOR\" > :FILTRO_2");
    std::string head =
        std::string("SELECT * FROM ( ") + kInicial + "\r\n) X where (\"NOME\" = :FILTRO_1 AND  \"VALOR\" > :FILTRO_2)";
    EXPECT_EQ(result, head + "/* Clausula ORDER BY */ order by \"VALOR\" desc,NOME");
    // The test condition has to stand before the order clause, so it is inserted there and not
    // appended at the end.
    EXPECT_EQ(TestStatement(sent), head + " and 1 = 0/* Clausula ORDER BY */ order by \"VALOR\" desc,NOME");
    // MINIMO stays at index 0 and the two typed values follow it. The type follows the chosen
    // column: 25 was typed as text but is bound as a float for VALOR.
    ASSERT_EQ(f->ParametersCount(), 3);
    EXPECT_EQ(f->ParametersValues[1].Nome, "FILTRO_1");
    EXPECT_EQ(f->ParametersValues[1].Valor.AsString(), "Costela d'Ouro");
    EXPECT_EQ(f->ParametersValues[1].Tipo, ftString);
    EXPECT_EQ(f->ParametersValues[2].Tipo, ftFloat);

    // Back on the order page, an entry goes back without its direction.
    f->ListFieldOrderSelect->SetItemIndex(0);
    // The dialog has already returned, so the handler is called directly; entry 0 is VALOR, the
    // first one added.
    f->B_RemoveClick(nullptr);
    EXPECT_NE(f->ListFieldOrder->Items.IndexOf("VALOR"), -1);
}

// Marker numbers are not reused after the memo is cleared: the 7 took FILTRO_1, so the pattern
// becomes FILTRO_2. Filtro then carries just the markers still present in the text, leaving MINIMO
// and FILTRO_2.
TEST_F(FiltroGlobalTest, PatternsAreBoundAsTextAndUnusedValuesAreDropped) {
    auto* f = Dialog();
    user.In("F_FiltroGlobal")
        .Select("ListFieldWhere", "VALOR")
        .Click("SpeedButton3")
        .Input("7")
        .Click("SpeedButton1")  // Limpar
        .Select("ListFieldWhere", "NOME")
        .Click("SpeedButton11")
        .Input(" Ouro ")
        .Click("B_OK");
    std::string result = f->Filtro(Q, false);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(f->MemoWhere->Text(), " \"NOME\" like :FILTRO_2");
    ASSERT_EQ(f->ParametersCount(), 2) << "the value cleared from the memo is not bound";
    // The blanks around the typed word are trimmed before the percent signs are put on both sides.
    EXPECT_EQ(f->ParametersValues[1].Valor.AsString(), "%Ouro%");
    EXPECT_EQ(f->ParametersValues[1].Tipo, ftString);
}

TEST_F(FiltroGlobalTest, ButtonsWithoutAFieldOrWithABadDateAppendNothing) {
    auto* f = Dialog();
    // The value is asked for before the missing field is noticed, so an Input step has to come
    // ahead of the answer to the message. SpeedButton7 and SpeedButton12 complain without asking
    // for a value.
    user.In("F_FiltroGlobal").Click("SpeedButton3").Input("5");
    user.Answer(mrOk);
    user.In("F_FiltroGlobal").Click("SpeedButton7");
    user.Answer(mrOk);
    user.In("F_FiltroGlobal").Click("SpeedButton12");
    user.Answer(mrOk);
    user.In("F_FiltroGlobal").Select("ListFieldWhere", "DATA").Click("SpeedButton3").Input("31/02/2026");
    user.Answer(mrOk);
    user.In("F_FiltroGlobal").Click("B_Cancela");
    // Cancelling gives back the query's text as it was, without the SELECT * FROM wrapper.
    EXPECT_EQ(f->Filtro(Q, false), Q->SQL().Text());
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"Selecione um campo disponível!", "Nenhum campo foi selecionado !",
                                  "Selecione um campo disponível!", "Data Inválida!\r\nEstilo válido : DD/MM/AAAA"}));
    EXPECT_EQ(f->MemoWhere->Text(), "");
}

// An accepted criterion must reach the statement unchanged; a refused one must end in EAbort.
struct TypedCase {
    const char* name;
    std::string criterio;
    bool accepted;
};
// The rule is a list of what may appear: available fields, markers the query has, plain numbers,
// operators and a few keywords. Parentheses are checked in order, not just counted: NOME = NOME)
// OR (NOME = NOME has one of each, and would even look balanced inside the pair that Filtro adds,
// yet it is refused.
const TypedCase kTyped[] = {
    {"quoted field against the list's own marker", "\"VALOR\" > :MINIMO", true},
    {"bare field names, parentheses and keywords", "( NOME like NOME ) and (VALOR between VALOR and VALOR)", true},
    {"alternatives", "VALOR <= :MINIMO or VALOR >= :MINIMO", true},
    {"numbers typed by hand", "\"VALOR\" > 5 and VALOR < 10.5 and VALOR <> -1", true},
    {"IS NULL and IS NOT NULL", "DATA IS NULL OR NOME is not null", true},
    {"NOT", "NOT (NOME = :MINIMO) and not VALOR between 1 and 2", true},
    {"IN of bound values and numbers", "VALOR IN (:MINIMO, 5,-2.5) OR VALOR not in (7)", true},
    {"IN of a field", "VALOR IN (VALOR)", false},
    {"IN without parentheses", "VALOR IN :MINIMO", false},
    {"an IN list left open", "VALOR IN (5, 6", false},
    {"a comma outside IN", "VALOR = 5, 6", false},
    {"a number run into letters", "VALOR > 5e3", false},
    {"a minus that is not a sign", "VALOR - VALOR = 0", false},
    {"a parenthesis closed that was not opened", "NOME = NOME) OR (NOME = NOME", false},
    {"a parenthesis left open", "(NOME = NOME", false},
    {"a text literal", "NOME = 'x'", false},
    {"a function", "UPPER(NOME) = NOME", false},
    {"a column that is not listed", "SENHA = NOME", false},
    {"an unknown marker", "NOME = :OUTRO", false},
    {"a comment", "NOME = NOME --", false},
    {"a statement separator", "NOME = NOME; DELETE KORVA.TESTE_ITEM", false},
    {"a quoted name that is not listed", "\"NOME\"\"X\" = NOME", false},
};

TEST_F(FiltroGlobalTest, ATypedCriterionMayHoldOnlyFieldsOperatorsAndBoundValues) {
    for (const auto& c : kTyped) {
        SCOPED_TRACE(c.name);
        auto* f = Dialog(c.criterio);
        if (c.accepted) {
            std::string result = f->Filtro(Q, true);
            EXPECT_NE(result.find(") X where (" + c.criterio + ")"), std::string::npos) << result;
        } else {
            // The answer is queued first because the message appears inside Filtro, before the
            // exception reaches the test.
            user.Answer(mrOk);
            EXPECT_THROW(f->Filtro(Q, true), EAbort);
            ASSERT_FALSE(user.Messages.empty());
            ASSERT_GE(user.Messages.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this compares
            // the beginning of the message and leaves the rest open.
            EXPECT_EQ(user.Messages.back().text.rfind(
                          "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"
                          "O critério aceita somente os campos disponíveis",
                          0),
                      0u);
            EXPECT_EQ(f->ResultCommand, "");
        }
        EXPECT_TRUE(user.Finished());
        f->Free();
    }
    // Both rows are still there, so the DELETE typed in one of the cases was not carried out.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA.TESTE_ITEM"), "2");
}

// The criterion consists of permitted words, so it passes the dialog's own check and fails at the
// database, whose ORA- text ends up in the message. The dialog stays open: the script clears the
// memo and presses B_OK again, which succeeds without a where clause.
TEST_F(FiltroGlobalTest, ACriterionTheDatabaseRejectsKeepsTheDialogOpen) {
    auto* f = Dialog("NOME = NOME AND");
    user.In("F_FiltroGlobal").Click("B_OK");
    user.Answer(mrOk);
    user.In("F_FiltroGlobal").Click("SpeedButton1").Click("B_OK");
    std::string result = f->Filtro(Q, false);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(
        user.Messages[0].text.rfind("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rORA-", 0),
        0u);
    EXPECT_EQ(result, std::string("SELECT * FROM ( ") + kInicial + "\r\n) X");
}

}  // namespace

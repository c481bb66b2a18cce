/*
 * Exercises the multiple-choice search dialog: its filter by situation, the ticking of rows, the
 * colours of the grid and the ways it closes. The caller fills parametrosPesquisa, queues the
 * user's acts and calls Open, which returns the codes of the ticked rows as text, or null on
 * cancel. Open puts the parameters back to their defaults, so they have to be filled again before
 * the next call. Three of the four stored entities are active, and most row numbers and results
 * below follow from that.
 */
#include "framework/U_PesquisaGlobal5Report.h"

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// The constant 0 SEL gives every row an unticked tick column that the table itself does not have.
const char* const kEntidades = "SELECT ID_ENTIDADE, NOME, ATIVA, 0 SEL FROM KORVA_VEN.ENTIDADE";

class PesquisaGlobal5ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        const std::vector<std::tuple<int, const char*, int>> linhas = {
            {1, "Abacate Ltda", 1}, {2, "Cabana Carnes", 1}, {3, "Frigorífico Sul", 0}, {4, "Abrigo", 1}};
        for (const auto& [id, nome, ativa] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, :3)",
                       {{"1", dbengine::Value::Integer(id)},
                        {"2", dbengine::Value::Text(nome)},
                        {"3", dbengine::Value::Integer(ativa)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobal5Report>(nullptr));
    }

    // Called before every Open in these tests, since the previous use has emptied the parameters.
    void Parametros() {
        F->parametrosPesquisa.Sql = kEntidades;
        F->parametrosPesquisa.nomeCampoAtivo = "ATIVA";
        F->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobal5Report> F;
};

TEST_F(PesquisaGlobal5ReportTest, OpensFilteredToActiveRowsAndReturnsTheTickedOnes) {
    std::string texto;
    int linhas = 0, linha_atual = 0;
    bool painel = false;
    User.In("F_PesquisaGlobal5Report")
        .Do("reads",
            [&](TCustomForm&) {
                texto = F->Query->SQL().Text();
                linhas = F->Query->RecordCount();
                painel = F->Panel_Ativos->Visible();
            })
        .ChooseRow("DBGrid1", 1)
        .Click("B_SelecionarTodos")
        .Click("B_DesmarcarTodos")
        .Click("B_InverterSelecao")
        .Do("reads", [&](TCustomForm&) { linha_atual = F->Query->RecNo(); })
        .Click("B_OK");
    Parametros();
    auto escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    // The situation is joined to the search condition with AND, which keeps entity 3, stored with
    // ATIVA 0, out of the list.
    EXPECT_EQ(texto, std::string("SELECT T.*  FROM (\r\n") + kEntidades +
                         "\r\n) T \r\n/* Clausula WHERE */\r\nWHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA AND ATIVA = 1 "
                         "\r\n/* Clausula ORDER BY */\r\n");
    EXPECT_EQ(linhas, 3);
    EXPECT_TRUE(painel);
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(linha_atual, 2);  // the buttons return to the row that was current
    EXPECT_TRUE(User.Finished()) << User.Pending();
    // Back to the defaults after the use.
    EXPECT_TRUE(F->parametrosPesquisa.Sql.empty());
    EXPECT_FALSE(F->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(F->parametrosPesquisa.DefaultOperator.AsInteger(), 3);
}

TEST_F(PesquisaGlobal5ReportTest, SelIsACheckBoxColumnAndRowsAreColouredBySituation) {
    struct Tinta {
        TColor fonte = 0, fundo = 0;
        std::string texto;
    };
    Tinta atual, inativa, ativa, marcada;
    bool so_sel_editavel = false;
    User.In("F_PesquisaGlobal5Report")
        .Click("CheckBox_Inativos")
        .Key("F3")  // both situations: the four rows
        .Do("ticks and draws",
            [&](TCustomForm&) {
                TDBGrid* g = F->DBGrid1;
                // The columns are looked up by field name, so the drawing checks do not depend on
                // their order in the grid.
                int sel = -1, nome = -1;
                // Starts true and is combined over all columns: one column that breaks the rule
                // turns it false for good.
                so_sel_editavel = true;
                for (int i = 0; i < g->Columns.Count(); ++i) {
                    const TColumn* c = g->Columns[i];
                    if (c->FieldName == "SEL") sel = i;
                    if (c->FieldName == "NOME") nome = i;
                    so_sel_editavel = so_sel_editavel && c->CheckBox.Enabled == (c->FieldName == "SEL") &&
                                      c->ReadOnly == (c->FieldName != "SEL");
                }
                g->UserClickCell(1, "SEL");
                g->UserClickCell(3, "SEL");
                g->UserClickCell(3, "SEL");  // ticked and unticked again
                // A click outside SEL ticks nothing but makes row 2, the inactive one, current for
                // the first drawing.
                g->UserClickCell(2, "NOME");
                auto tinta = [&](int row, int column) {
                    auto canvas = g->DrawCell(row, column);
                    Tinta t{canvas->Font.Color, canvas->Brush.Color, ""};
                    // The last text drawn in the cell is kept; the colours are those left on the
                    // canvas after drawing.
                    for (const auto& op : canvas->Drawn())
                        if (op.kind == TCanvas::DrawOp::Text) t.texto = op.text;
                    return t;
                };
                atual = tinta(2, nome);  // the inactive row, current
                // Moves the current row away, so that row 2 shows its own colours and not those of
                // the selection.
                g->UserChooseRow(0);
                inativa = tinta(2, nome);
                ativa = tinta(1, nome);
                marcada = tinta(1, sel);
            })
        .Click("B_OK");
    Parametros();
    auto escolhidos = F->Open();
    EXPECT_TRUE(User.Finished()) << User.Pending();
    ASSERT_NE(escolhidos, nullptr);
    // Row 1 was clicked once and holds entity 2; row 3 was clicked twice and so drops out.
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(so_sel_editavel);
    // Being current wins over being inactive: the same cell is white here and red once the
    // selection has moved.
    EXPECT_EQ(atual.fonte, clWhite);
    EXPECT_EQ(atual.fundo, 6956042);
    EXPECT_EQ(atual.texto, "Frigorífico Sul");
    EXPECT_EQ(inativa.fonte, clRed);
    EXPECT_EQ(inativa.fundo, clWindow);
    EXPECT_EQ(ativa.fonte, clWindowText);
    EXPECT_EQ(ativa.texto, "Cabana Carnes");
    EXPECT_EQ(marcada.texto, "[X]");
}

TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksAndClosesAndInactiveRowsCanBeChosen) {
    User.In("F_PesquisaGlobal5Report")
        .Click("B_SelecionarTodos")
        .ChooseRow("DBGrid1", 1)
        .Click("CheckBox_Ativos")  // neither situation: refused with a message
        .Key("F3");
    // The refusal opens a message box over the dialog, so its answer is queued between the two
    // groups of acts.
    User.Answer(mrOk);
    User.In("F_PesquisaGlobal5Report")
        .Click("CheckBox_Inativos")
        .Key("F3");  // the single inactive row closes the dialog
    Parametros();
    F->Word_Search->SetText("");
    auto escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    // The three active rows ticked at first are not returned: the new search lists only entity 3,
    // and the ticks of the earlier list are gone.
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"3"}));
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].kind, mtInformation);
    EXPECT_NE(F->Query->SQL().Text().find("LIKE :VALOR_PESQUISA AND ATIVA = 0 \r\n"), std::string::npos);
    EXPECT_TRUE(User.Finished()) << User.Pending();

    User.In("F_PesquisaGlobal5Report").ChooseRow("DBGrid1", 2).DblClick("DBGrid1");
    Parametros();
    escolhidos = F->Open();
    ASSERT_NE(escolhidos, nullptr);
    // Index 2 gives entity 4 because the list again holds 1, 2 and 4. The inactive filter of the
    // previous use did not carry over.
    EXPECT_EQ(escolhidos->ToVector(), (std::vector<std::string>{"4"}));

    User.In("F_PesquisaGlobal5Report").Key(VK_ESCAPE);
    Parametros();
    // Cancelling gives a null result, not an empty list.
    EXPECT_EQ(F->Open(), nullptr);
}

}  // namespace

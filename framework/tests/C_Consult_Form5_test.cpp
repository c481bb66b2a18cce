/*
 * Runs a small consult form through a scripted user to check searching, sorting and closing. The
 * form logs its edit's exit and its search, so the log shows in which order they ran. The query
 * text and the row order then show what the title click did.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/tests/form_bases_fixture.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;
using bases_test::Lines;

// A consult of items: a period edit checked on exit and a grid sorting on title clicks.
class TF_ConsultaItens : public TF_Consult_Form5 {
    VCL_CLASS(TF_ConsultaItens)
public:
    explicit TF_ConsultaItens(TComponent* AOwner) : TF_Consult_Form5(AOwner) {
        SetName("F_ConsultaItens");
        Q_Consulta = Own<TQuery>("Q_Consulta");
        Q_Consulta->SetDatabaseName("Data_Base");
        Q_Consulta->SQL().SetText("SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM");
        DS_Consulta = Own<TDataSource>("DS_Consulta");
        DS_Consulta->SetDataSet(Q_Consulta);
        E_Periodo = Own<TEdit>("E_Periodo", this);
        E_Periodo->TabStop = true;
        E_Periodo->OnExit = [this](TObject*) { Log.push_back("exit " + E_Periodo->Text()); };
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(DS_Consulta);
        DBGrid1->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
    }
    void B_LocalizaClick(TObject* Sender) override {
        // The base handler goes first, so an exit check still pending is logged ahead of the
        // search and can act before the query opens.
        TF_Consult_Form5::B_LocalizaClick(Sender);
        Log.push_back("search");
        Q_Consulta->Open();
    }
    TQuery* Q_Consulta = nullptr;
    TDataSource* DS_Consulta = nullptr;
    TEdit* E_Periodo = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    std::vector<std::string> Log;
};

using ConsultForm5Test = bases_test::BasesTest;

TEST_F(ConsultForm5Test, FindRunsThePendingExitFirstAndTitlesSortTheConsult) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    auto* f = vcl::CreateForm<TF_ConsultaItens>(Application);
    EXPECT_FALSE(f->b_grafico->Visible());
    EXPECT_EQ(f->B_Sair->Hint, "Fechar a janela");
    // The steps are queued beforehand because ShowModal returns only once the form has closed.
    user.In("F_ConsultaItens")
        .Type("E_Periodo", "01/2026")
        .Click("B_Localiza")
        .ClickTitle("DBGrid1", "NOME")
        .Key("Esc");
    f->ShowModal();
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(f->Log, (std::vector<std::string>{"exit 01/2026", "search"}));
    // The query started without markers, so the title click had to add both before its ORDER BY
    // line.
    EXPECT_EQ(Lines(f->Q_Consulta->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // Picanha has code 1 and Alcatra code 2, so this order can only come from sorting by name.
    EXPECT_EQ(Column(f->Q_Consulta, "NOME"), "Alcatra|Picanha");
}

}  // namespace

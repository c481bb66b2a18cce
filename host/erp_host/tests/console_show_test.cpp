// The console's show and select: one control's state as the contract prints it.

#include <sstream>

#include "host/erp_host/console_presenter.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/presenter.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treelist.h"

#include <gtest/gtest.h>

namespace {

class TF_Show : public TForm {
    VCL_CLASS(TF_Show)
public:
    explicit TF_Show(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Show");
        B_Grava = Own<TSpeedButton>("B_Grava", this);
        B_Grava->Caption = "&Grava";
        Obs = Own<TMemo>("Obs", this);
        Obs->SetText("linha 1\r\nlinha 2");
        Obs->ReadOnly = true;
        Ativo = Own<TCheckBox>("Ativo", this);
        Ativo->SetChecked(true);
        Ativo->SetEnabled(false);
        Oculto = Own<TEdit>("Oculto", this);
        Oculto->SetText("x");
        Oculto->SetVisible(false);
        Forma = Own<TRadioGroup>("Forma", this);
        for (const char* item : {" Com Código ", "Sem Código", "Lote "}) Forma->Items.Add(item);
        Forma->SetItemIndex(1);
        Forma->Buttons(2)->SetEnabled(false);
        Pages = Own<TPageControl>("Pages", this);
        for (const char* caption : {"Geral", "Fiscal"}) {
            auto* t = Own<TTabSheet>(caption);
            t->Caption = caption;
            t->SetPageControl(Pages);
        }
        Pages->SetActivePageIndex(1);
        Tipo = Own<TComboBox>("Tipo", this);
        Tipo->Style = csDropDownList;
        Tipo->Items.Add("  Contendo  ");
        Tipo->Items.Add("=");
    }
    TSpeedButton* B_Grava = nullptr;
    TMemo* Obs = nullptr;
    TCheckBox* Ativo = nullptr;
    TEdit* Oculto = nullptr;
    TRadioGroup* Forma = nullptr;
    TPageControl* Pages = nullptr;
    TComboBox* Tipo = nullptr;
};

TEST(ConsolePresenter, ShowPrintsOneControlAndSelectMatchesItemsWithoutOuterBlanks) {
    std::istringstream script(
        "show B_Grava\n"
        "show Obs\n"
        "show Ativo\n"
        "show Oculto\n"
        "show Forma\n"
        "show Pages\n"
        "show Nada\n"
        "select Tipo Contendo\n"
        "select Forma Com Código\n"
        "show Forma\n"
        "close\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    vcl::PresenterScope scope(console);
    vcl::Owned<TF_Show> f(vcl::CreateForm<TF_Show>(nullptr));
    f->ShowModal();
    EXPECT_EQ(f->Tipo->ItemIndex(), 0);
    EXPECT_EQ(f->Forma->ItemIndex(), 0);
    const std::string text = out.str();
    for (const char* line : {
             "control B_Grava: &Grava\n",
             "control Obs: linha 1 | linha 2 [read-only]\n",
             "control Ativo: checked [disabled]\n",
             "control Oculto: x [hidden]\n",
             "control Forma: Com Código | (x) Sem Código | Lote (disabled)\n",
             "control Pages: Fiscal\n",
             "cannot: no control Nada in F_Show\n",
             "control Forma: (x) Com Código | Sem Código | Lote (disabled)\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// A banded grid shows its band row above the titles: each band with the columns it spans.
TEST(ConsolePresenter, ABandedGridShowsItsBandsAboveTheTitles) {
    hostapi::ControlView grid;
    grid.kind = hostapi::ControlKind::Grid;
    grid.name = "Grade";
    grid.columns = {
        {"ID", "Número", 50, 0}, {"NOME", "Origem", 80, 0}, {"DATA", "Data", 60, 1}, {"OBS", "Obs", 40, -1}};
    grid.bands = {{"Ordem de Recebimento", 130}, {"Encerramento", 60}};
    grid.rows = {{"7", "Fornecedor", "01/02/2027", ""}};
    grid.current_row = 0;
    hostapi::FormView view;
    view.name = "F_Grade";
    view.controls = {grid};

    std::vector<std::string> lines;
    for (const auto& [name, line] : host::RenderView(view)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "  grid Grade",
                         "    ^ Ordem de Recebimento (2 columns) | Encerramento (1 column) | (1 column)",
                         "    # Número | Origem | Data | Obs",
                         "    > 7 | Fornecedor | 01/02/2027 | ",
                     }));

    // The grid shows by its own name or by its view's, under the name it was asked by.
    view.controls[0].grid_view = "GradeDBBandedTableView1";
    std::istringstream script("show Grade\nshow GradeDBBandedTableView1\nclose\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    EXPECT_EQ(console.ModalStep(view).kind, hostapi::ActKind::Close);
    auto shown = [](const std::string& nome) {
        return "bands " + nome + ": Ordem de Recebimento (2 columns) | Encerramento (1 column) | (1 column)\n" +
               "grid " + nome + ": Número | Origem | Data | Obs\n" + "row 0: 7 | Fornecedor | 01/02/2027 | \n";
    };
    EXPECT_EQ(out.str(), shown("Grade") + shown("GradeDBBandedTableView1"));

    // Without bands the grid's text has no band row.
    view.controls[0].bands.clear();
    EXPECT_EQ(host::RenderView(view).size(), 3u);
}

// help lists every verb with its arguments; a verb for a question that is not open says so, and the form
// goes on to the next line.
TEST(ConsolePresenter, HelpListsTheVerbsAndAVerbNothingAsksForSaysSo) {
    hostapi::FormView view;
    view.name = "F_Vazio";
    std::istringstream script("help\nanswer yes\nfile /tmp/x.txt\ninput abc\nprint ok\nsetup ok\nclose\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    EXPECT_EQ(console.ModalStep(view).kind, hostapi::ActKind::Close);
    const std::string text = out.str();
    for (const char* line :
         {"answer yes|no|ok|cancel|abort|retry|ignore|all|notoall|yestoall\n", "type NAME TEXT\n",
          "rows NAME N,M,...\n", "show NAME\n", "help\n", "no message is open\n", "no file dialog is open\n",
          "no input box is open\n", "no print dialog is open\n", "no printer set-up is open\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("unknown command"), std::string::npos) << text;

    // Inside a question, help too; a form's verb is told what the question takes.
    std::istringstream answers("help\nclick B_OK\nanswer no\n");
    std::ostringstream asked;
    host::ConsolePresenter at_message(answers, asked);
    hostapi::MessageRequest request;
    request.text = "Gravar?";
    request.buttons = hostapi::kButtonYes | hostapi::kButtonNo;
    EXPECT_EQ(at_message.MessageBox(request), hostapi::kResultNo);
    EXPECT_NE(asked.str().find("click NAME\n"), std::string::npos) << asked.str();
    EXPECT_NE(asked.str().find("expected: answer Yes,No"), std::string::npos) << asked.str();
}

}  // namespace

namespace {

class TF_Arvore : public TForm {
    VCL_CLASS(TF_Arvore)
public:
    explicit TF_Arvore(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Arvore");
        Arvore = Own<TTreeList>("Arvore", this);
        Arvore->Columns = {{"Item", 100, taLeftJustify}, {"Qtd", 40, taRightJustify}};
        TTreeNode* grupo = Arvore->Items().AddChild(nullptr, "EMBALAGENS; ");
        Arvore->Items().AddChild(grupo, "CAIXA;1");
        Arvore->Items().AddChild(nullptr, "SAL;0,02");
    }
    TTreeList* Arvore = nullptr;
};

TEST(ConsolePresenter, ShowPrintsATreesNodesAndRowChoosesOne) {
    std::istringstream script(
        "show Arvore\n"
        "row Arvore 1\n"
        "close\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    vcl::PresenterScope scope(console);
    vcl::Owned<TF_Arvore> f(vcl::CreateForm<TF_Arvore>(nullptr));
    f->ShowModal();
    const std::string text = out.str();
    EXPECT_NE(text.find("tree Arvore:\nnode 0: EMBALAGENS; \nnode 1:   CAIXA;1\nnode 2: SAL;0,02\n"), std::string::npos)
        << text;
    // The form's listing carries the same lines under the tree's control line.
    EXPECT_NE(text.find("  tree Arvore (focus)\nnode 0: EMBALAGENS; \n"), std::string::npos) << text;
    ASSERT_NE(f->Arvore->Selected(), nullptr);
    EXPECT_EQ(f->Arvore->Selected()->Text, "CAIXA;1");
}

}  // namespace

TEST(ConsolePresenter, AGridWithAFooterPrintsItsCellsAfterTheRows) {
    hostapi::ControlView grid;
    grid.kind = hostapi::ControlKind::Grid;
    grid.name = "Grade";
    grid.columns = {{"NUMERO_CAIXA", "Número Caixa", 50, -1}, {"PESO", "Peso", 80, -1}};
    grid.rows = {{"C1", "10,000"}, {"C2", "5,500"}};
    grid.footer = {"2", "15,500"};
    hostapi::FormView view;
    view.name = "F_Grade";
    view.controls = {grid};
    std::vector<std::string> lines;
    for (const auto& [name, line] : host::RenderView(view)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"  grid Grade", "    # Número Caixa | Peso", "      C1 | 10,000",
                                               "      C2 | 5,500", "    = 2 | 15,500"}));

    std::istringstream script("show Grade\nclose\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    EXPECT_EQ(console.ModalStep(view).kind, hostapi::ActKind::Close);
    EXPECT_EQ(out.str(),
              "grid Grade: Número Caixa | Peso\nrow 0: C1 | 10,000\nrow 1: C2 | 5,500\nfooter: 2 | 15,500\n");
}

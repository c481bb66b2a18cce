#include "host/erp_host/console_presenter.h"

#include <sstream>

#include "platform/report/viewer.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

#include <gtest/gtest.h>

namespace {

class TF_Num : public TForm {
    VCL_CLASS(TF_Num)
public:
    explicit TF_Num(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Num");
        Caption = "Número";
        Edit2 = Own<TEdit>("Edit2", this);
        Senha = Own<TEdit>("Senha", this);
        Senha->PasswordChar = "*";
        Senha->SetText("segredo");
        Pages = Own<TPageControl>("Pages", this);
        Geral = Own<TTabSheet>("Geral");
        Geral->Caption = "Geral";
        Geral->SetPageControl(Pages);
        Ativo = Own<TCheckBox>("Ativo", Geral);
        Ativo->Caption = "Ativo";
        Outros = Own<TTabSheet>("Outros");
        Outros->Caption = "Outros";
        Outros->SetPageControl(Pages);
        Tipo = Own<TComboBox>("Tipo", Outros);
        Tipo->Items.Add("A");
        Tipo->Items.Add("B");
        B_OK = Own<TButton>("B_OK", this);
        B_OK->Caption = "OK";
        B_OK->SetEnabled(false);
        Pages->SetActivePage(Geral);
    }
    TEdit* Edit2 = nullptr;
    TEdit* Senha = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Geral = nullptr;
    TCheckBox* Ativo = nullptr;
    TTabSheet* Outros = nullptr;
    TComboBox* Tipo = nullptr;
    TButton* B_OK = nullptr;
};

TEST(ConsolePresenter, PrintsWhatIsShownAndAnswersFromTheScript) {
    std::istringstream script(
        "# answers\n"
        "answer no\n"
        "type Edit2 abc\n"
        "click Missing\n"
        "page Pages Outros\n"
        "close\n"
        "input 42\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    vcl::PresenterScope scope(console);
    EXPECT_EQ(MessageDlg("Deseja gravar?", mtConfirmation, mbYes | mbNo), mrNo);
    ShowMessage("Linha 1\r\nLinha 2");  // OK only: nothing to answer
    vcl::Owned<TF_Num> f(vcl::CreateForm<TF_Num>(nullptr));
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->Edit2->Text(), "abc");
    EXPECT_EQ(f->Pages->ActivePage(), f->Outros);
    EXPECT_EQ(InputBox("Valor igual a", "Valor", ""), "42");
    EXPECT_THROW(MessageDlg("Mais?", mtConfirmation, mbYes | mbNo), vcl::ScriptFailure);  // input ran out
    std::string text = out.str();
    EXPECT_NE(text.find("message confirmation: Deseja gravar? [Yes,No]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("message custom: Linha 1 | Linha 2 [OK]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cannot: the form F_Num has no component named Missing"), std::string::npos) << text;
    // The form as shown: the page in front only, the password masked, the focus on the first edit.
    EXPECT_NE(text.find("form F_Num: Número (modal)\n"
                        "  edit Edit2 (focus)\n"
                        "  edit Senha \"*******\"\n"
                        "  pages Pages {*Geral, Outros}\n"
                        "  page Geral \"Geral\"\n"
                        "  checkbox Ativo \"Ativo\" [ ]\n"
                        "  button B_OK \"OK\" (disabled)\n"),
              std::string::npos)
        << text;
    // Then only what changed.
    EXPECT_NE(text.find("form F_Num changed: Número\n"
                        "  edit Edit2 \"abc\" (focus)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("form F_Num changed: Número\n"
                        "  edit Edit2 \"abc\"\n"
                        "  pages Pages {Geral, *Outros} (focus)\n"
                        "  page Outros \"Outros\"\n"
                        "  combobox Tipo {A, B}\n"
                        "  hidden Geral\n"
                        "  hidden Ativo\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("segredo"), std::string::npos);
}

class TF_Pagina : public TForm {
    VCL_CLASS(TF_Pagina)
public:
    explicit TF_Pagina(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Pagina");
        Viewer = Own<TppViewer>("Viewer", this);
    }
    TppViewer* Viewer = nullptr;
};

// A row that is not a whole number is refused with the line expected, and the next line is read.
TEST(ConsolePresenter, RefusesARowThatIsNotANumber) {
    for (const char* bad : {"row Viewer abc\n", "row Viewer 2x\n", "row Viewer\n", "row Viewer 1 2\n"}) {
        std::istringstream script(std::string(bad) + "close\n");
        std::ostringstream out;
        host::ConsolePresenter console(script, out);
        vcl::PresenterScope scope(console);
        vcl::Owned<TF_Pagina> f(vcl::CreateForm<TF_Pagina>(nullptr));
        f->ShowModal();
        EXPECT_NE(out.str().find("expected: row NAME NUMBER\n"), std::string::npos) << bad << out.str();
    }
}

TEST(ConsolePresenter, ScrollsAndSizesAViewerFromTheScript) {
    std::istringstream script(
        "scroll Viewer 50\n"
        "resize Viewer 400 x\n"
        "resize Viewer 400 300\n"
        "scroll Viewer 120 7\n"
        "close\n");
    std::ostringstream out;
    host::ConsolePresenter console(script, out);
    vcl::PresenterScope scope(console);
    vcl::Owned<TF_Pagina> f(vcl::CreateForm<TF_Pagina>(nullptr));
    f->ShowModal();
    EXPECT_EQ(f->Viewer->ClientWidth(), 400);
    EXPECT_EQ(f->Viewer->ClientHeight(), 300);
    EXPECT_EQ(f->Viewer->VertPosition(), 120);
    EXPECT_EQ(f->Viewer->HorzPosition(), 0) << "the page fits the width: nothing to scroll across";
    const std::string text = out.str();
    EXPECT_NE(text.find("expected: scroll NAME VERTICAL HORIZONTAL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("expected: resize NAME WIDTH HEIGHT\n"), std::string::npos) << text;
}

}  // namespace

// A cell act's line must name the grid, a row from 0 and the column (and, for `cell`, the text); anything else
// is answered with the line expected, and a control without cells is refused, the next line read either way.
TEST(ConsolePresenter, ReadsTheCellActsAndRefusesMalformedOnes) {
    const std::string script =
        "cellclick Viewer\n"
        "cellclick Viewer x SELECIONA\n"
        "cellbutton Viewer 0 CODIGO mais\n"
        "cell Viewer -1 BANDA 2\n"
        "cell Viewer\n"
        "cellclick Viewer 0 SELECIONA\n"
        "close\n";
    std::istringstream in(script);
    std::ostringstream out;
    host::ConsolePresenter console(in, out);
    vcl::PresenterScope scope(console);
    vcl::Owned<TF_Pagina> f(vcl::CreateForm<TF_Pagina>(nullptr));
    f->ShowModal();
    const std::string text = out.str();
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("expected: cellclick GRID ROW COLUMN\n"), 2u) << text;
    EXPECT_EQ(count("expected: cellbutton GRID ROW COLUMN\n"), 1u) << text;
    EXPECT_EQ(count("expected: cell GRID ROW COLUMN TEXT\n"), 2u) << text;
    EXPECT_NE(text.find("cannot: Viewer of F_Pagina has no cells to edit"), std::string::npos) << text;
}

// `help` names every verb the console takes; with echo each command line read is printed before what it does,
// so a script's output shows the line it stopped at; a file dialog says how it is answered.
TEST(ConsolePresenter, HelpNamesEveryVerbAndEchoShowsEachLine) {
    std::istringstream in(
        "help\n"
        "# a comment is not a command\n"
        "file-cancel\n");
    std::ostringstream out;
    host::ConsolePresenter console(in, out, true);
    vcl::PresenterScope scope(console);
    hostapi::FileDialogRequest request;
    request.title = "Arquivo";
    request.filter = "*.txt";
    EXPECT_EQ(console.FileDialog(request), std::nullopt);
    const std::string text = out.str();
    EXPECT_EQ(text.find("open file: Arquivo [*.txt] (answer: file PATH or file-cancel)\n> help\n"), 0u) << text;
    for (const char* verb : {"answer ",
                             "input ",
                             "input-cancel\n",
                             "file ",
                             "file-cancel\n",
                             "print ",
                             "setup ",
                             "click ",
                             "dblclick ",
                             "mouseenter ",
                             "mouseleave ",
                             "focus ",
                             "type ",
                             "key ",
                             "select ",
                             "row ",
                             "rows ",
                             "title ",
                             "page ",
                             "cell GRID ROW COLUMN TEXT\n",
                             "cellclick GRID ROW COLUMN\n",
                             "cellbutton GRID ROW COLUMN\n",
                             "scroll ",
                             "resize ",
                             "show ",
                             "close\n",
                             "help\n"})
        EXPECT_NE(text.find("\n" + std::string(verb)), std::string::npos) << verb << text;
    EXPECT_NE(text.find("\n> file-cancel\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("> #"), std::string::npos) << text;
}

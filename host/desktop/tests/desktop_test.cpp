/*
 * Drives the desktop's windows under gtest and checks both what the widgets show and what the form
 * ends up holding. In the fixture's tests a form runs its modal loop on a second thread, while the
 * test's own thread keeps the Qt event loop turning, finds widgets by control name, and clicks and
 * types into them. Results are copied out of the form into the test's locals and read after the
 * done flag is set. The tests without the fixture build a window straight from a hand-made view,
 * with no form and no second thread, and look at layout, sizes, glyphs and the acts sent.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Erro.h"
#include "framework/U_PesquisaGlobal5.h"
#include "host/desktop/desktop_presenter.h"
#include "host/desktop/form_window.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/presenter.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/fresh_database.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using host::desktop::DesktopPresenter;
using host::desktop::FormWindow;

// Makes the one QApplication on first use and hands the same one to later tests. The argument
// count and array are static because QApplication keeps referring to them as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "host_desktop_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform has to be chosen before the QApplication is built, since it loads the
        // plugin then. A value already in the environment is kept, so the tests can also be
        // watched on a real screen.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* a = new QApplication(argc, argv);
        // Tests close their window and later ones go on using this application, so the last window
        // closing must not quit it.
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// Processes the windows' events until the condition holds (a few seconds at most).
bool WaitFor(const std::function<bool()>& done) {
    // The steady clock keeps the limit right when the system's time is changed during a test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before events are processed, so one that already holds returns at
    // once. It runs again on each pass, which is why several callers look their widget up inside
    // it: the pointer they keep is then the one from the latest pass.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Views from the other thread can show only while this thread processes events, so a plain
        // sleep here would wait in vain. A pass takes events for about 20 ms at most before the
        // condition is tried again.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Saves a picture of the window beside the test's output, to look at.
void Screenshot(QWidget& window, const std::string& name) {
    // The picture lands in the working directory as "desktop-" plus the name. Whether the save
    // worked is not checked, so a directory that takes no files does not fail a test.
    window.grab().save(
        QString::fromStdString((std::filesystem::current_path() / ("desktop-" + name + ".png")).string()));
}

class TF_Cadastro : public TForm {
    VCL_CLASS(TF_Cadastro)
public:
    // The declaration order matters to the tests: Nome is the first field and gets the focus, and
    // Cidade is the next one that Enter or Tab moves to.
    explicit TF_Cadastro(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Cadastro");
        Caption = "Cadastro de Teste";
        // With KeyPreview the form's own OnKeyPress sees a key before the focused control does,
        // which the Enter handling below relies on.
        KeyPreview = true;
        Label1 = Own<TLabel>("Label1", this);
        Label1->Caption = "Nome:";
        Nome = Own<TEdit>("Nome", this);
        Label2 = Own<TLabel>("Label2", this);
        Label2->Caption = "Cidade:";
        Cidade = Own<TEdit>("Cidade", this);
        Ativo = Own<TCheckBox>("Ativo", this);
        Ativo->Caption = "Ativo";
        Unidade = Own<TComboBox>("Unidade", this);
        Unidade->Items.Add("KG");
        Unidade->Items.Add("UN");
        Unidade->SetItemIndex(0);
        Pages = Own<TPageControl>("Pages", this);
        Geral = Own<TTabSheet>("Geral");
        Geral->Caption = "Geral";
        // A sheet is owned by the form without a parent and joins the pages here, so the order of
        // these calls gives the tab order: Geral at index 0, Obs at index 1.
        Geral->SetPageControl(Pages);
        Obs = Own<TTabSheet>("Obs");
        Obs->Caption = "Observação";
        Obs->SetPageControl(Pages);
        // This label sits on the page that is not in front at first, so a test can tell whether a
        // hidden page's contents are hidden with it.
        Nota = Own<TLabel>("Nota", Obs);
        Nota->Caption = "Sem observações";
        Pages->SetActivePage(Geral);
        B_Gravar = Own<TButton>("B_Gravar", this);
        B_Gravar->Caption = "&Gravar";
        // The button starts disabled to match the empty Nome. From then on only Nome's OnChange
        // below switches it.
        B_Gravar->SetEnabled(false);
        B_OK = Own<TButton>("B_OK", this);
        B_OK->Caption = "OK";
        // Clicking this button ends ShowModal with mrOk, without a handler of its own.
        B_OK->ModalResult = mrOk;
        Menu = Own<TMainMenu>("MainMenu1");
        Arquivo = Own<TMenuItem>("Arquivo1", Menu.get());
        Arquivo->Caption = "&Arquivo";
        Limpar = Own<TMenuItem>("Limpar1", Arquivo);
        Limpar->Caption = "Limpar";
        // Enter moves to the next field; a filled name enables the save.
        OnKeyPress = [this](TObject*, char32_t& key) {
            if (key != U'\r') return;
            // Zeroing the key uses it up, so the edit does not get the Enter as well. The focus
            // then moves forward to the next control that is a tab stop.
            key = 0;
            SelectNext(ActiveControl(), true, true);
        };
        // Follows the text both ways: "Picanha" enables the save, and the empty text set by Limpar
        // disables it again.
        Nome->OnChange = [this](TObject*) { B_Gravar->SetEnabled(!Nome->Text().empty()); };
        Limpar->OnClick = [this](TObject*) { Nome->SetText(""); };
    }
    TLabel* Label1;
    TEdit* Nome;
    TLabel* Label2;
    TEdit* Cidade;
    TCheckBox* Ativo;
    TComboBox* Unidade;
    TPageControl* Pages;
    TTabSheet* Geral;
    TTabSheet* Obs;
    TLabel* Nota;
    TButton* B_Gravar;
    TButton* B_OK;
    TMenuItem* Arquivo;
    TMenuItem* Limpar;
};

// A look-up's field, its label and its search button, whose name does not tie it to the field.
class TF_Busca : public TForm {
    VCL_CLASS(TF_Busca)
public:
    explicit TF_Busca(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Busca");
        Caption = "Busca de Teste";
        Codigo = Own<TEdit>("Codigo", this);
        Rotulo = Own<TLabel>("Rotulo", this);
        Rotulo->Caption = "Produto";
        // The label is declared after the edit, so this link, not the order, is what ties the two
        // together.
        Rotulo->FocusControl = Codigo;
        b_material = Own<TSpeedButton>("b_material", this);
        b_material->Hint = "Pesquisa Produto";
        // A second field after the button gives it two neighbours, so the test can tell that it
        // went to Codigo, the one before it.
        Quantidade = Own<TEdit>("Quantidade", this);
    }
    TEdit* Codigo;
    TLabel* Rotulo;
    TSpeedButton* b_material;
    TEdit* Quantidade;
};

// Runs a form's modal loop on the libraries' thread, as erp-host does, while the test drives its window.
class DesktopTest : public ::testing::Test {
protected:
    // The application has to exist before the presenter, which makes widgets. The presenter
    // installed before is kept so that TearDown can put it back.
    void SetUp() override {
        App();
        presenter = std::make_unique<DesktopPresenter>();
        previous = vcl::SetPresenter(presenter.get());
    }
    // Also cleans up after a test that stopped halfway with its form still open. The order
    // matters: closing the presenter makes a waiting form fail and its thread end, and only after
    // the join are the old presenter restored and this one destroyed.
    void TearDown() override {
        presenter->Close();
        if (libraries.joinable()) {
            // Events are processed until the work is done, because a join at once would stop this
            // thread while the form may still need it to answer.
            WaitFor([&] { return done.load(); });
            libraries.join();
        }
        vcl::SetPresenter(previous);
        presenter.reset();
        // Handles what the windows left in the event queue, so that it does not run in the middle
        // of the next test.
        QApplication::processEvents();
    }
    // Starts the work on its own thread and returns at once. A test calls it once: assigning to a
    // thread that is still joinable would end the program. The work is copied into the thread, but
    // what its lambda holds by reference must outlive it.
    void Run(std::function<void()> work) {
        libraries = std::thread([this, work] {
            try {
                work();
            } catch (const std::exception& e) {
                // An exception leaving the thread's function would end the whole program, so its
                // text is kept for the test to compare. An empty text means the work ended without
                // a standard exception.
                failure = e.what();
            }
            // Set last, after the results and any failure text are written. A test that has seen
            // done become true may therefore read them without a lock.
            done = true;
        });
    }
    // Waits until the form named so has a visible window. The form is created on the other thread,
    // so a plain look-up right after Run could come too early. The result is null when no such
    // window turned up in time, so callers assert on it before going on.
    FormWindow* WindowOf(const std::string& form) {
        FormWindow* w = nullptr;
        WaitFor([&] { return (w = presenter->Window(form)) != nullptr && w->isVisible(); });
        return w;
    }
    template <class W>
    W* Widget(FormWindow* window, const std::string& name) {
        // Gives null both when the window has no such control and when its widget is of another
        // class, so a non-null answer also proves which kind of widget was made.
        return qobject_cast<W*>(window->WidgetOf(name));
    }
    // The search dialog over the entities on the libraries' thread, its answer into chosen; once its grid
    // shows the rows, its window is search and the grid search_grid.
    void OpenEntitySearch(Variant& chosen) {
        // The answer is written on the other thread when the dialog closes, so the caller's
        // variable has to live until then and is read after done.
        Run([&chosen] {
            vcl::Owned<TF_PesquisaGlobal5> f(vcl::CreateForm<TF_PesquisaGlobal5>(nullptr));
            chosen = f->Open("SELECT ID_ENTIDADE CODIGO, NOME FROM KORVA_VEN.ENTIDADE", 2, 2, 3, pgSingle, " NOME ");
        });
        search = WindowOf("F_PesquisaGlobal5");
        // A fatal assertion in a helper leaves just the helper. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, which stops the test too, before it uses a null window or grid.
        ASSERT_NE(search, nullptr);
        ASSERT_TRUE(WaitFor(
            [&] { return (search_grid = Widget<QTableWidget>(search, "DBGrid1")) && search_grid->rowCount() >= 3; }));
    }

    // Shared by the two threads: the libraries' thread reaches it through vcl::SetPresenter, and
    // the test asks it for the windows.
    std::unique_ptr<DesktopPresenter> presenter;
    hostapi::Presenter* previous = nullptr;
    std::thread libraries;
    // Atomic because one thread sets it while the other polls it. It also orders the plain fields:
    // the failure text is written before it is set and read after it is seen.
    std::atomic<bool> done{false};
    std::string failure;
    FormWindow* search = nullptr;
    QTableWidget* search_grid = nullptr;
};

TEST_F(DesktopTest, AFormIsAWindowWithItsControlsAndTheUsersActsChangeTheForm) {
    TModalResult result = mrNone;
    std::string nome, cidade, unidade;
    bool ativo = false;
    TTabSheet* page = nullptr;
    Run([&] {
        vcl::Owned<TF_Cadastro> f(vcl::CreateForm<TF_Cadastro>(nullptr));
        result = f->ShowModal();
        // The form lives inside this lambda, so what the test wants to know is copied out here,
        // after ShowModal has returned and before the form goes.
        nome = f->Nome->Text();
        cidade = f->Cidade->Text();
        ativo = f->Ativo->Checked();
        unidade = f->Unidade->Text();
        page = f->Pages->ActivePage();
        // Outside the lambda the pointer is compared with null and not followed: non-null means
        // that Obs was the active page at the end.
        if (page != f->Obs) page = nullptr;
    });
    FormWindow* w = WindowOf("F_Cadastro");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Cadastro de Teste");
    EXPECT_TRUE(w->isModal());
    auto* gravar = Widget<QPushButton>(w, "B_Gravar");
    ASSERT_NE(gravar, nullptr);
    EXPECT_EQ(gravar->text().toStdString(), "&Gravar");
    EXPECT_FALSE(gravar->isEnabled());
    ASSERT_NE(Widget<QLabel>(w, "Label1"), nullptr);
    EXPECT_EQ(Widget<QLabel>(w, "Label1")->text().toStdString(), "Nome:");
    ASSERT_NE(Widget<QComboBox>(w, "Unidade"), nullptr);
    EXPECT_EQ(Widget<QComboBox>(w, "Unidade")->currentText().toStdString(), "KG");
    ASSERT_NE(Widget<QTabWidget>(w, "Pages"), nullptr);
    EXPECT_EQ(Widget<QTabWidget>(w, "Pages")->count(), 2);

    // The first field has the focus; typing and Enter reach the form, which moves on and enables the save.
    auto* name_edit = Widget<QLineEdit>(w, "Nome");
    ASSERT_NE(name_edit, nullptr);
    // The focus comes from the form's view, so it may arrive after the window is visible. Keys
    // sent earlier might not be taken as typed into the focused field.
    ASSERT_TRUE(WaitFor([&] { return name_edit->hasFocus(); }));
    QTest::keyClicks(name_edit, "Picanha");
    QTest::keyClick(name_edit, Qt::Key_Return);
    // Proves the whole round trip: the text reached the form, its OnChange enabled the button, and
    // the next view brought that back to the widget.
    ASSERT_TRUE(WaitFor([&] { return gravar->isEnabled(); }));
    auto* city_edit = Widget<QLineEdit>(w, "Cidade");
    ASSERT_TRUE(WaitFor([&] { return city_edit->hasFocus(); }));
    QTest::keyClicks(city_edit, "Chapec");
    // QTest's keyClicks turns characters into keys by way of ASCII, which has no ó. That letter is
    // therefore sent as an unknown key carrying its own text.
    QTest::sendKeyEvent(QTest::Click, city_edit, Qt::Key_unknown, QString::fromUtf8("ó"), Qt::NoModifier);

    // A click on the box ticks it as the form answers; a choice and a tab go through the form.
    auto* box = Widget<QCheckBox>(w, "Ativo");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on the box itself
    // The box is looked up again on each pass, since a view with other controls makes the window
    // rebuild its widgets.
    ASSERT_TRUE(WaitFor([&] { return Widget<QCheckBox>(w, "Ativo")->isChecked(); }));
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The next line emits it by hand to stand for the clerk picking "UN".
    Widget<QComboBox>(w, "Unidade")->setCurrentIndex(1);
    emit Widget<QComboBox>(w, "Unidade")->activated(1);
    auto* tabs = Widget<QTabWidget>(w, "Pages");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // The tab changes once the form has answered with a view in which the second page is in front,
    // so this is waited for and not checked at once.
    ASSERT_TRUE(WaitFor([&] { return tabs->currentIndex() == 1; }));
    Screenshot(*w, "F_Cadastro");

    QTest::mouseClick(Widget<QPushButton>(w, "B_OK"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the form did not close";
    EXPECT_EQ(failure, "");
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(nome, "Picanha");
    // The city was left without an Enter, unlike the name, so this also shows that text typed
    // without one still reaches the form.
    EXPECT_EQ(cidade, "Chapecó");
    EXPECT_TRUE(ativo);
    EXPECT_EQ(unidade, "UN");
    EXPECT_NE(page, nullptr);
}

// A label stands on the row of the control it names, as that control's buddy (its accelerator underlined);
// only the page in front shows, until the form brings another; a refused act says why in the status line.
TEST_F(DesktopTest, LabelsStandBesideTheirControlsAndOnlyTheFrontPageShows) {
    Run([&] {
        vcl::Owned<TF_Cadastro> f(vcl::CreateForm<TF_Cadastro>(nullptr));
        // Each label names the field of the other's place.
        f->Label1->Caption = "&Cidade:";
        // Label1 was declared just before Nome but now names Cidade, and Label2 the reverse. A
        // layout that went by order alone would pair them wrongly and fail the row checks below.
        f->Label1->FocusControl = f->Cidade;
        f->Label2->Caption = "Nome:";
        f->Label2->FocusControl = f->Nome;
        f->ShowModal();
    });
    FormWindow* w = WindowOf("F_Cadastro");
    ASSERT_NE(w, nullptr);
    auto* cidade_label = Widget<QLabel>(w, "Label1");
    auto* nome_label = Widget<QLabel>(w, "Label2");
    ASSERT_NE(cidade_label, nullptr);
    ASSERT_NE(nome_label, nullptr);
    // The vertical middle of a widget in the window's coordinates. Widgets sit in different
    // parents, so their own positions cannot be compared directly.
    auto row_of = [&](QWidget* x) { return x->mapTo(w, QPoint(0, x->height() / 2)).y(); };
    QWidget* cidade = w->WidgetOf("Cidade");
    QWidget* nome = w->WidgetOf("Nome");
    EXPECT_EQ(cidade_label->buddy(), cidade);
    EXPECT_EQ(cidade_label->text().toStdString(), "&Cidade:");  // shown as its accelerator
    // The middles may differ by up to half the field's height. A field 24 high allows 12 pixels,
    // which is less than the distance to a row of equally high fields below it.
    EXPECT_NEAR(row_of(cidade_label), row_of(cidade), cidade->height() / 2);
    EXPECT_NEAR(row_of(nome_label), row_of(nome), nome->height() / 2);
    // The label's right edge may touch the field's left edge but not pass it: with both at 80 the
    // check reads 80 < 81 and holds, and with the label ending at 81 it fails.
    EXPECT_LT(cidade_label->mapTo(w, QPoint(cidade_label->width(), 0)).x(), cidade->mapTo(w, QPoint(0, 0)).x() + 1);

    // The page not in front and what it holds do not show; a click on its tab is the form's to carry out.
    auto* tabs = Widget<QTabWidget>(w, "Pages");
    QWidget* nota = w->WidgetOf("Nota");
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(w->WidgetOf("Geral")->isVisible());
    EXPECT_FALSE(w->WidgetOf("Obs")->isVisible());
    EXPECT_FALSE(nota->isVisible());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_TRUE(WaitFor([&] { return nota->isVisible(); }));
    EXPECT_FALSE(w->WidgetOf("Geral")->isVisible());

    // A refused act says why in the window's status line.
    auto* status = w->findChild<QLabel*>("F_Cadastro_status");
    ASSERT_NE(status, nullptr);
    // Called straight from this thread, which owns the widgets, so the status text can be checked
    // on the next line without waiting.
    presenter->ActRefused(w->View(), "Nome is hidden");
    EXPECT_EQ(status->text().toStdString(), "Nome is hidden");
    Screenshot(*w, "F_Cadastro-labels");
    // Asks the form to close. ShowModal returns on the other thread some time later, hence the
    // wait for done.
    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(failure, "");
}

TEST_F(DesktopTest, AGlyphButtonStandsBesideTheFieldDeclaredBeforeIt) {
    Run([&] {
        vcl::Owned<TF_Busca> f(vcl::CreateForm<TF_Busca>(nullptr));
        f->ShowModal();
    });
    FormWindow* w = WindowOf("F_Busca");
    ASSERT_NE(w, nullptr);
    QWidget* codigo = w->WidgetOf("Codigo");
    QWidget* botao = w->WidgetOf("b_material");
    ASSERT_NE(codigo, nullptr);
    ASSERT_NE(botao, nullptr);
    auto row_of = [&](QWidget* x) { return x->mapTo(w, QPoint(0, x->height() / 2)).y(); };
    EXPECT_NEAR(row_of(botao), row_of(codigo), codigo->height() / 2);
    // The button's left edge is at or past the field's right edge, so together with the row check
    // it stands directly to the right and not over the field.
    EXPECT_GE(botao->mapTo(w, QPoint(0, 0)).x(), codigo->mapTo(w, QPoint(codigo->width(), 0)).x());
    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(failure, "");
}

// The keys a clerk expects: Alt and a label's underlined letter focus its control, Ctrl+A selects what an edit
// holds so typing replaces it, and what is typed right after Tab reaches the field Tab moved to.
TEST_F(DesktopTest, AltLettersEditKeysAndTypingAfterTabReachTheirControls) {
    Run([&] {
        vcl::Owned<TF_Cadastro> f(vcl::CreateForm<TF_Cadastro>(nullptr));
        f->Label2->Caption = "Ci&dade:";
        f->Label2->FocusControl = f->Cidade;
        f->Nome->SetText("0,000");
        // Another control's context menu with Ctrl+A (a picture's "open"): no menu of the edit's.
        auto* fotos = f->Own<TPopupMenu>("PopupMenuFotos");
        // The shortcut belongs to the pages' context menu, and Nome is not inside the pages. Were
        // the menu consulted all the same, Ctrl+A would not reach the edit and the text check
        // below would fail.
        f->Own<TMenuItem>("AbrirImagem1", fotos)->ShortCut = TextToShortCut("Ctrl+A");
        f->Pages->PopupMenu = fotos;
        f->ShowModal();
    });
    FormWindow* w = WindowOf("F_Cadastro");
    ASSERT_NE(w, nullptr);
    // Reads a control's text from the view last shown, which is the form's side, while the
    // widget's own text can run ahead of it. An unknown name gives an empty text.
    auto text_of = [&](const std::string& name) {
        for (const auto& c : w->View().controls)
            if (c.name == name) return c.text;
        return std::string();
    };
    auto* nome = Widget<QLineEdit>(w, "Nome");
    auto* cidade = Widget<QLineEdit>(w, "Cidade");
    // Waits for both sides, the form's idea of the focus and the widget's, so that the shortcut
    // below starts from a settled state.
    ASSERT_TRUE(WaitFor([&] { return w->View().focused == "Nome" && nome->hasFocus(); }));

    // The D comes from the caption "Ci&dade:", whose letter after the ampersand is the
    // accelerator, and the label names Cidade as its control.
    QTest::keyClick(nome, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return w->View().focused == "Cidade" && cidade->hasFocus(); }))
        << "Alt+D focuses the field its label underlines the letter of";

    nome->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return w->View().focused == "Nome"; }));
    // Puts the cursor after the five characters of "0,000". If Ctrl+A selected nothing, the typing
    // would give "0,0001,2" instead of "1,2".
    nome->setCursorPosition(5);
    QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nome, "1,2");
    EXPECT_EQ(nome->text().toStdString(), "1,2") << "Ctrl+A selected what the edit held";

    QTest::keyClick(nome, Qt::Key_Tab);
    // The form has not yet answered the Tab, so the widget focused now may still be Nome. The keys
    // go there on purpose, and the window has to hold them for the field the form moves to.
    QTest::keyClicks(QApplication::focusWidget(), "34");
    EXPECT_TRUE(WaitFor([&] { return cidade->text() == "34"; })) << "typed after Tab, before the form moved";
    // Checks that the held keys were not typed into the old field as well, which would have made
    // it "1,234".
    EXPECT_EQ(text_of("Nome"), "1,2");
    EXPECT_TRUE(cidade->testAttribute(Qt::WA_KeyboardFocusChange) || w->testAttribute(Qt::WA_KeyboardFocusChange))
        << "the focus moved by the keyboard shows";
    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(failure, "");
}

TEST_F(DesktopTest, MenusEscapeAndClosingTheWindowAreTheFormsToHandle) {
    TModalResult result = mrNone;
    // Starts as something the form never holds here, so the empty text expected at the end must
    // have come from the form.
    std::string nome = "x";
    Run([&] {
        vcl::Owned<TF_Cadastro> f(vcl::CreateForm<TF_Cadastro>(nullptr));
        f->Nome->SetText("Alcatra");
        result = f->ShowModal();
        nome = f->Nome->Text();
    });
    FormWindow* w = WindowOf("F_Cadastro");
    ASSERT_NE(w, nullptr);
    auto* name_edit = Widget<QLineEdit>(w, "Nome");
    ASSERT_TRUE(WaitFor([&] { return name_edit->text() == "Alcatra"; }));
    QAction* limpar = w->findChild<QAction*>("Limpar1");
    ASSERT_NE(limpar, nullptr);
    // The menu item is found as an action under its own name. Triggering it runs the form's
    // OnClick, and the emptied name comes back with a view.
    limpar->trigger();
    ASSERT_TRUE(WaitFor([&] { return name_edit->text().isEmpty(); }));
    w->close();  // the window's close button: the form closes itself
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(failure, "");
    // Closing the window counts as cancelling: the modal result is mrCancel although no button was
    // pressed.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(nome, "");
}

TEST_F(DesktopTest, MessageBoxesAreDialogsAnsweredByTheirButtons) {
    int answer = 0;
    std::string text;
    bool had_no = false;
    // The dialog runs its own loop on this thread, so the answer comes from a timer inside that loop.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // The box is made by the presenter and the test has no pointer to it, so each tick
        // searches the top-level widgets for a visible message box.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            // Stopped before the click, so that a later tick cannot answer the same box twice.
            answerer.stop();
            text = box->text().toStdString();
            Screenshot(*box, "MessageDlg");
            // The button is found by its Portuguese caption with its accelerator, so this checks
            // the translation of the button as well as the answer it gives.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "&Não") {
                    had_no = true;
                    QTest::mouseClick(b, Qt::LeftButton);
                }
        }
    });
    answerer.start(20);
    // MessageDlg holds the libraries' thread until the box is answered, while the box itself is
    // shown and clicked on this one.
    Run([&] { answer = MessageDlg("Gravar as alterações?", mtConfirmation, mbYes | mbNo); });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(text, "Gravar as alterações?");
    EXPECT_TRUE(had_no);
    EXPECT_EQ(answer, mrNo);
}

// The print dialog lists the printers it is given, then the PDF file; the proposed printer is chosen, and
// the clerk's choice goes back as the printer or as the PDF file.
TEST_F(DesktopTest, ThePrintDialogListsThePrintersAndAPdfFile) {
    // One choice for each dialog in turn: the first names a real printer, the second the entry
    // that stands for the PDF file.
    const std::vector<std::string> chosen_by_clerk = {"Expedicao", "Arquivo PDF"};
    std::vector<std::vector<std::string>> listed;
    std::vector<std::string> proposed;
    size_t answered = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            // Several dialogs could be open at top level, so the title picks the print dialog out.
            if (!dialog || !dialog->isVisible() || dialog->windowTitle() != "Imprimir") continue;
            auto* printers = dialog->findChild<QComboBox*>("printers");
            if (!printers || answered >= chosen_by_clerk.size()) return;
            std::vector<std::string> items;
            for (int i = 0; i < printers->count(); ++i) items.push_back(printers->itemText(i).toStdString());
            listed.push_back(items);
            // Read before the choice is changed, so it records what the dialog itself proposed.
            proposed.push_back(printers->currentText().toStdString());
            if (answered == 0) Screenshot(*dialog, "PrintDialog");
            // Moves on to the next choice as it sets this one. The timer keeps running, so the
            // same handler answers the second dialog with the entry at index 1.
            printers->setCurrentText(QString::fromStdString(chosen_by_clerk[answered++]));
            dialog->accept();
        }
    });
    answerer.start(20);
    std::vector<hostapi::PrintDialogRequest> answers;
    Run([&] {
        // Each turn starts from a fresh request, so the printer chosen the first time cannot show
        // up as the second dialog's proposal.
        for (size_t i = 0; i < chosen_by_clerk.size(); ++i) {
            hostapi::PrintDialogRequest r;
            r.printers = {"Expedicao", "Escritorio"};
            r.printer = "Escritorio";
            r.pdf_file = true;
            if (presenter->PrintDialog(r)) answers.push_back(r);
        }
    });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    const std::vector<std::string> offered = {"Expedicao", "Escritorio", "Arquivo PDF"};
    // Both dialogs offered the printers in the order given, with the PDF entry last, and the
    // second list was not changed by the first answer.
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{offered, offered}));
    EXPECT_EQ(proposed, (std::vector<std::string>{"Escritorio", "Escritorio"}));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].printer, "Expedicao");
    // A real printer leaves the PDF flag off. For the second answer only the flag is checked, as
    // the printer's name then says nothing.
    EXPECT_FALSE(answers[0].to_pdf_file);
    EXPECT_TRUE(answers[1].to_pdf_file);
}

TEST_F(DesktopTest, AWaitingFormFailsWhenTheDesktopCloses) {
    Run([&] {
        vcl::Owned<TF_Cadastro> f(vcl::CreateForm<TF_Cadastro>(nullptr));
        f->ShowModal();
    });
    ASSERT_NE(WindowOf("F_Cadastro"), nullptr);
    // The form is still inside ShowModal on the other thread. TearDown closes the presenter once
    // more afterwards, so Close has to stand a second call.
    presenter->Close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    // The waiting ShowModal ends with an exception, which Run catches and keeps. Its text names
    // the form, so the reason can be read from it.
    EXPECT_NE(failure.find("the desktop closed while F_Cadastro was open"), std::string::npos) << failure;
}

// Three entities under "Data_Base" on a fresh database.
struct Entities {
    Entities() {
        db.SetDatabaseName("Data_Base");
        // Ties the name to the fresh database's session. The queries in these tests ask for
        // "Data_Base" by name and so run on these rows.
        db.SetHandle(&fresh.Session());
        for (const auto& [id, nome] : std::vector<std::pair<int, const char*>>{
                 {1, "Abacate Ltda"}, {2, "Cabana Carnes"}, {3, "Frigorífico Sul"}})
            fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, 1)",
                       {{"1", dbengine::Value::Integer(id)}, {"2", dbengine::Value::Text(nome)}});
    }
    // Declared before the TDatabase that uses its session, so it is destroyed after it.
    testkit::FreshDatabase fresh;
    TDatabase db{nullptr};
};

TEST_F(DesktopTest, TheSearchDialogShowsItsRowsAndAChosenRowIsTheAnswer) {
    Entities demo;
    Variant chosen;
    ASSERT_NO_FATAL_FAILURE(OpenEntitySearch(chosen));
    FormWindow* w = search;
    QTableWidget* grid = search_grid;
    // Rows and columns count from 0, so this is the second entity's NOME. The null check comes
    // first because the next line follows the pointer.
    ASSERT_NE(grid->item(1, 1), nullptr);
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "Cabana Carnes");
    Screenshot(*w, "F_PesquisaGlobal5");
    // The click goes to the viewport, since a table's cells are painted there and visualItemRect
    // gives its coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    ASSERT_TRUE(WaitFor([&] { return grid->currentRow() == 1 || grid->selectionModel()->isRowSelected(1); }));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the dialog did not close";
    EXPECT_EQ(failure, "");
    // The answer is the chosen row's name and not its code 2, which shows that the right column
    // came back too.
    EXPECT_EQ(chosen, Variant("Cabana Carnes"));
}

// The wheel over the focused grid moves the form's current row, a row a step (small turns add up).
TEST_F(DesktopTest, TheWheelOverTheFocusedGridMovesItsCurrentRow) {
    Entities demo;
    Variant chosen;
    ASSERT_NO_FATAL_FAILURE(OpenEntitySearch(chosen));
    FormWindow* w = search;
    QTableWidget* grid = search_grid;
    // Sends one vertical wheel turn to the middle of the grid. Qt counts 120 for a whole step of a
    // common wheel, and a negative value turns towards the user, which moves down.
    auto wheel = [&](int delta) {
        const QPointF at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    // The first selected row, or -1 while none is selected, so a grid without a selection is not
    // mistaken for one on row 0.
    auto current = [&] {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->selectionModel()->isRowSelected(r)) return r;
        return -1;
    };
    // The test needs the grid focused and on its first row, or the expected row 1 would not prove
    // a single step.
    ASSERT_TRUE(WaitFor([&] { return w->View().focused == "DBGrid1" && current() == 0; }));
    wheel(-60);  // half a step, then the other half
    // The two turns of -60 add up to -120, one whole step, so the row goes from 0 to 1. If each
    // counted as a step, Enter would answer with the third entity.
    wheel(-60);
    ASSERT_TRUE(WaitFor([&] { return current() == 1; }));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the dialog did not close";
    EXPECT_EQ(failure, "");
    EXPECT_EQ(chosen, Variant("Cabana Carnes"));
}

// The list bases' filter dialog: a criterion row made with the navigator, its field and operator chosen,
// its value typed; OK reopens the list's query with the criterion.
TEST_F(DesktopTest, TheFilterDialogsCriterionFiltersTheList) {
    Entities demo;
    TComponent owner(nullptr);
    // The query belongs to an owner outside the dialog, so it is still there to be read after the
    // dialog has closed.
    auto* q = owner.Own<TQuery>("Q_Lista");
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText("SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE\n/* Clausula ORDER BY */\nORDER BY ID_ENTIDADE");
    q->Open();
    bool ok = false;
    std::vector<std::string> names;
    Run([&] {
        vcl::Owned<TF_FiltroGlobal2> f(vcl::CreateForm<TF_FiltroGlobal2>(&owner));
        // Returns when the dialog is closed, so the lines after it see the query as the dialog
        // left it, whether reopened with the criterion or not.
        f->Filtro(q);
        ok = f->OK;
        for (q->First(); !q->Eof(); q->Next()) names.push_back(q->FieldByName("NOME")->AsString());
    });
    FormWindow* w = WindowOf("F_FiltroGlobal2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Filtro");
    ASSERT_NE(Widget<QLabel>(w, "Label2"), nullptr);
    EXPECT_EQ(Widget<QLabel>(w, "Label2")->text().toStdString(), "Operador");
    // The navigator's Insert, drawn by its glyph, makes a criterion row, whose field combo lists the query's
    // fields.
    auto* insert = w->WidgetOf("DBNavigator1")->findChild<QToolButton*>("Insert");
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->text().toStdString(), "+");
    EXPECT_EQ(insert->toolTip().toStdString(), "Inserir registro");
    QTest::mouseClick(insert, Qt::LeftButton);
    auto* campo = Widget<QComboBox>(w, "DBComboBox1");
    ASSERT_NE(campo, nullptr);
    // The new row starts on the query's first field. Waiting for it also makes sure that the form
    // has made the row before anything is chosen in it.
    ASSERT_TRUE(WaitFor([&] { return campo->currentText() == "ID_ENTIDADE"; })) << campo->currentText().toStdString();
    // The criterion's controls stand side by side, each title right above its own: "Campo" over the field,
    // "Operador" over the operator, "Valor" over both values; the connector has none.
    auto box = [&](const char* name) {
        QWidget* c = w->WidgetOf(name);
        return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
    };
    // The title ends above the control, with a gap smaller than twice its own height, and starts
    // within the control's width. For a title 20 high whose bottom is at 39, the control's top may
    // lie from 40 to 78.
    auto stands_over = [&](const char* title, const char* control) {
        const QRect t = box(title), c = box(control);
        return t.bottom() < c.top() && c.top() - t.bottom() < 2 * t.height() && t.left() >= c.left() &&
               t.left() <= c.right();
    };
    EXPECT_TRUE(stands_over("Label1", "DBComboBox1"));
    EXPECT_TRUE(stands_over("Label2", "DBComboBox2"));
    EXPECT_TRUE(stands_over("Label3", "DBEdit1"));
    EXPECT_EQ(box("DBComboBox3").top(), box("DBEdit2").top());
    // The connector stands left of the field it joins to the row before, and the check above puts
    // it on the same line as the second value.
    EXPECT_LT(box("DBComboBox3").right(), box("DBComboBox1").left());
    // Picks an item as the clerk would and waits until the form's answer shows it. A failed
    // assertion leaves just this lambda, and the test goes on after it.
    auto choose = [&](const char* combo, const char* item) {
        auto* c = Widget<QComboBox>(w, combo);
        const int index = c->findText(item);
        ASSERT_GE(index, 0) << combo << " has no " << item;
        c->setCurrentIndex(index);
        emit c->activated(index);
        ASSERT_TRUE(WaitFor([&] { return Widget<QComboBox>(w, combo)->currentText() == item; })) << combo;
    };
    choose("DBComboBox1", "NOME");
    choose("DBComboBox2", "CONTENDO");
    auto* valor = Widget<QLineEdit>(w, "DBEdit1");
    ASSERT_NE(valor, nullptr);
    valor->setFocus();
    // The value is typed and OK clicked with no Enter between, so the text has to reach the form
    // before the click closes it.
    QTest::keyClicks(valor, "Carnes");
    Screenshot(*w, "F_FiltroGlobal2");
    QTest::mouseClick(Widget<QPushButton>(w, "B_OK"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the dialog did not close";
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(ok);
    // Of the three names only "Cabana Carnes" contains "Carnes", so one row is left. The
    // unfiltered list would have given all three.
    EXPECT_EQ(names, (std::vector<std::string>{"Cabana Carnes"}));
}

// The error dialog shows the database's text for an error in its colours and closes with its button.
TEST_F(DesktopTest, TheErrorDialogShowsTheDatabasesTextInItsColours) {
    Entities demo;
    Run([&] {
        vcl::Owned<TF_Erro> erro(vcl::CreateForm<TF_Erro>(nullptr));
        erro->Translate(nullptr, Exception("ORA-00001: unique constraint (KORVA_VEN.PK_ENTIDADE) violated"));
    });
    FormWindow* w = WindowOf("F_Erro");
    ASSERT_NE(w, nullptr);
    auto* memo = Widget<QPlainTextEdit>(w, "Memo1");
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(WaitFor([&] { return memo->toPlainText().contains("unique constraint"); }));
    // The code and the colon in front of the database's message are gone. Trimming allows for line
    // ends the memo may add around the text.
    EXPECT_EQ(memo->toPlainText().trimmed().toStdString(), "unique constraint (KORVA_VEN.PK_ENTIDADE) violated");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(0, 0, 128)) << "navy text";
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
    Screenshot(*w, "F_Erro");
    QTest::mouseClick(Widget<QPushButton>(w, "SpeedButton1"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the dialog did not close";
    EXPECT_EQ(failure, "");
}

// A list whose view takes several rows and draws a supplier's row in red.
class TF_Grade : public TForm {
    VCL_CLASS(TF_Grade)
public:
    explicit TF_Grade(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Grade");
        Caption = "Entidades";
        Q = Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText("SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
        DS = Own<TDataSource>("DS");
        // The grid reads its rows through this source, so it has to be linked to the query before
        // the view can show anything.
        DS->SetDataSet(Q);
        Grade = Own<TcxGrid>("Grade", this);
        TV = Own<TcxGridDBTableView>("TV");
        TV->SetParent(Grade);
        TV->DataController.DataSource = DS;
        // The window shows this as Qt's extended selection, in which Ctrl and a click add a row to
        // those chosen.
        TV->OptionsSelection.MultiSelect = true;
        for (const char* field : {"ID_ENTIDADE", "NOME"}) {
            auto* c = Own<TcxGridDBColumn>(std::string("Col") + field);
            c->SetParent(TV);
            c->Caption = field;
            c->DataBinding.FieldName = field;
        }
        TV->OnCustomDrawCell = [](TcxGridDBTableView*, TCanvas* canvas, TcxGridTableDataCellViewInfo* info, bool&) {
            // Values(1) is the row's NOME whichever cell is being drawn, so the whole row turns
            // red. A selected row is left out and keeps its usual colours.
            if (!info->Selected && info->Values(1).AsString() == "Cabana Carnes") canvas->Font.Color = clRed;
        };
        Q->Open();
    }
    TQuery* Q;
    TDataSource* DS;
    TcxGrid* Grade;
    TcxGridDBTableView* TV;
};

TEST_F(DesktopTest, GridRowsShowTheFormsColoursAndSeveralRowsAreChosenTogether) {
    Entities demo;
    std::vector<int> selected;
    Run([&] {
        vcl::Owned<TF_Grade> f(vcl::CreateForm<TF_Grade>(nullptr));
        f->ShowModal();
        // Read after ShowModal has returned, so it is the selection as the clerk left it, in row
        // indices counted from 0.
        selected = f->TV->Controller.Selected();
    });
    FormWindow* w = WindowOf("F_Grade");
    ASSERT_NE(w, nullptr);
    QTableWidget* grid = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (grid = Widget<QTableWidget>(w, "Grade")) && grid->rowCount() == 3; }));
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(Qt::red)) << "the supplier's row as the form draws it";
    // An unset role gives an invalid QVariant. Comparing with that shows that no colour was set at
    // all, which a comparison with black could not.
    EXPECT_EQ(grid->item(2, 1)->data(Qt::ForegroundRole), QVariant()) << "a row in the desktop's own colours";

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
    // The plain click before chose row 0 alone. With Ctrl held, row 2 joins it while row 1 between
    // them stays out, as it would not with Shift.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualItemRect(grid->item(2, 1)).center());
    ASSERT_TRUE(WaitFor([&] {
        return grid->selectionModel()->isRowSelected(0) && grid->selectionModel()->isRowSelected(2) &&
               !grid->selectionModel()->isRowSelected(1);
    }));
    Screenshot(*w, "F_Grade");
    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the form did not close";
    EXPECT_EQ(failure, "");
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
}

// A window built from a view alone places by what the view declares: a search button beside the field it
// searches, a label that names no control never beside a check box, a panel aligned to the free area laid over
// an earlier one there, what is aligned to the bottom below the rest.
TEST(DesktopPlacement, ByTheRelationsAndAlignmentsTheViewDeclares) {
    App();
    hostapi::FormView view;
    view.handle = 9;
    view.name = "F_Lugares";
    // Adds a control and returns it so that one more property can be set in the same statement.
    // The reference is good until the next call, as the vector may then move its elements.
    auto add = [&](hostapi::ControlKind kind, const std::string& name, const std::string& parent,
                   const std::string& text = "") -> hostapi::ControlView& {
        hostapi::ControlView c;
        c.kind = kind;
        c.name = name;
        c.parent = parent;
        c.text = text;
        view.controls.push_back(c);
        return view.controls.back();
    };
    using K = hostapi::ControlKind;
    // Align 2 is the bottom and 5 the free area. The footer is declared first on purpose, so the
    // order alone would put it at the top.
    add(K::Group, "pnlRodape", "").align = 2;
    add(K::Edit, "edtRodape", "pnlRodape");
    add(K::Group, "pnlCampos", "").align = 5;
    add(K::Edit, "edtUnidade", "pnlCampos");
    add(K::Label, "lblUnidade", "pnlCampos", "Unidade").focus_control = "edtUnidade";
    add(K::Edit, "edtOutro", "pnlCampos");
    add(K::Label, "lblOutro", "pnlCampos", "Outro").focus_control = "edtOutro";
    // Declared after edtOutro but searching edtUnidade, so the relation has to win over the order
    // for the button to land in the right row.
    add(K::Button, "SpeedButton1", "pnlCampos").searches = {"edtUnidade"};
    add(K::Label, "txtNCM", "pnlCampos", "0201.30.00");  // a display-only value
    add(K::Label, "lblNCM", "pnlCampos", "Código NCM").value_control = "txtNCM";
    // The check box follows a label that names another control, so a layout pairing each label
    // with the next control would put the two in one row.
    add(K::CheckBox, "chkDestaca", "pnlCampos", "Destaca IPI");
    // A year and a number searched as one: both on the row of the label before them, the search after them.
    add(K::Label, "lblOrdem", "pnlCampos", "Ordem de Compra");
    add(K::Edit, "edtAno", "pnlCampos");
    add(K::Edit, "edtNumero", "pnlCampos");
    // Both fields are named, so the button belongs after the last of them. The label before them
    // names no control and takes its place by order.
    add(K::Button, "btnOrdem", "pnlCampos").searches = {"edtAno", "edtNumero"};
    // A second panel on the free area, declared later, lies over pnlCampos. That one must
    // therefore be hidden until this one goes.
    add(K::Group, "pnlSobre", "").align = 5;
    add(K::Edit, "edtSobre", "pnlSobre");
    // The sink drops the acts, since nothing here answers them. The view is changed by hand and
    // applied again instead.
    FormWindow window(view, [](std::uint64_t, const hostapi::UserAct&) {});
    window.show();
    // Qt lays out when a posted request is handled. Sending those requests now settles the
    // positions without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto row_of = [&](QWidget* x) { return x->mapTo(&window, QPoint(0, x->height() / 2)).y(); };
    EXPECT_FALSE(window.WidgetOf("pnlCampos")->isVisible()) << "under the panel laid over it";
    EXPECT_TRUE(window.WidgetOf("pnlSobre")->isVisible());
    EXPECT_GT(row_of(window.WidgetOf("pnlRodape")), row_of(window.WidgetOf("pnlSobre"))) << "at the bottom";
    for (auto& c : view.controls)
        if (c.name == "pnlSobre") c.visible = false;
    // The same controls with one hidden: the window has to work out again which panel covers
    // which, not just hide one widget.
    window.Apply(view);
    EXPECT_TRUE(window.WidgetOf("pnlCampos")->isVisible()) << "the area is its own again";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(row_of(window.WidgetOf("pnlRodape")), row_of(window.WidgetOf("pnlCampos")));

    QWidget* unidade = window.WidgetOf("edtUnidade");
    QWidget* botao = window.WidgetOf("SpeedButton1");
    EXPECT_NEAR(row_of(botao), row_of(unidade), unidade->height() / 2) << "beside the field it searches";
    EXPECT_GE(botao->mapTo(&window, QPoint(0, 0)).x(), unidade->mapTo(&window, QPoint(unidade->width(), 0)).x());
    QWidget* ncm = window.WidgetOf("lblNCM");
    QWidget* destaca = window.WidgetOf("chkDestaca");
    EXPECT_GT(std::abs(row_of(ncm) - row_of(destaca)), destaca->height() / 2) << "a box carries its own caption";
    QWidget* valor = window.WidgetOf("txtNCM");
    EXPECT_NEAR(row_of(ncm), row_of(valor), valor->height() / 2 + 1) << "beside the value it names";
    EXPECT_LT(ncm->mapTo(&window, QPoint(ncm->width(), 0)).x(), valor->mapTo(&window, QPoint(0, 0)).x());
    auto left_of = [&](QWidget* x) { return x->mapTo(&window, QPoint(0, 0)).x(); };
    QWidget* ordem = window.WidgetOf("lblOrdem");
    QWidget* ano = window.WidgetOf("edtAno");
    QWidget* numero = window.WidgetOf("edtNumero");
    QWidget* pesquisa = window.WidgetOf("btnOrdem");
    // Year, number and button all stand in the label's row. The comparisons after the loop then
    // fix their order from left to right.
    for (QWidget* x : {ano, numero, pesquisa})
        EXPECT_NEAR(row_of(x), row_of(ordem), ano->height() / 2) << x->objectName().toStdString();
    EXPECT_LT(left_of(ordem), left_of(ano));
    EXPECT_LT(left_of(ano), left_of(numero));
    EXPECT_LT(left_of(numero), left_of(pesquisa));
}

// A code field with its label and a description the form fills in.
hostapi::FormView SizingView() {
    hostapi::FormView view;
    view.handle = 11;
    view.name = "F_Tamanho";
    auto add = [&](hostapi::ControlKind kind, const std::string& name, const std::string& text = "") {
        hostapi::ControlView c;
        c.kind = kind;
        c.name = name;
        c.text = text;
        // Just the edit is a tab stop, as a label takes no focus.
        c.tab_stop = kind == hostapi::ControlKind::Edit;
        view.controls.push_back(c);
    };
    add(hostapi::ControlKind::Edit, "edtCodigo");
    add(hostapi::ControlKind::Label, "lblEmpresa", "Código Empresa");
    view.controls.back().focus_control = "edtCodigo";
    // Starts empty so that the window opens narrow. The tests fill it through controls[2], so its
    // place in the list must stay third.
    add(hostapi::ControlKind::Label, "lblDescricao", "");
    return view;
}

// A window opens at the size its fields need, not a fixed one; it grows for what the form fills in as it
// opens (a look-up's description) and keeps its size once the clerk works in it.
TEST(DesktopSizing, TheWindowShowsItsFieldsAndKeepsItsSizeOnceTheClerkWorks) {
    App();
    hostapi::FormView view = SizingView();
    std::vector<hostapi::UserAct> acts;
    FormWindow window(view, [&](std::uint64_t, const hostapi::UserAct& a) { acts.push_back(a); });
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The scroll area that holds the fields. Its bars appear when the window is smaller than what
    // it holds, so they tell whether everything fits.
    auto* body = window.findChild<QScrollArea*>("F_Tamanho_body");
    ASSERT_NE(body, nullptr);
    // Lays out first and then looks at the bars, which would otherwise still show the state before
    // the last change.
    auto no_bars = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return !body->horizontalScrollBar()->isVisible() && !body->verticalScrollBar()->isVisible();
    };
    // The form's show fills in the company's name: the window grows to show it whole.
    view.controls[2].text = "Frigorífico Modelo Unidade Lomvarra Indústria e Comércio de Carnes Ltda";
    window.Apply(view);
    EXPECT_TRUE(no_bars());
    // The window is at least as wide as the whole name, so it grew and did not merely cut the text
    // short.
    EXPECT_GE(window.width(), window.WidgetOf("lblDescricao")->sizeHint().width());
    // Once the clerk has typed in the window, a longer description leaves its size as the clerk has it.
    QLineEdit* codigo = qobject_cast<QLineEdit*>(window.WidgetOf("edtCodigo"));
    ASSERT_NE(codigo, nullptr);
    codigo->setFocus();
    QTest::keyClicks(codigo, "12");
    QTest::keyClick(codigo, Qt::Key_Tab);
    // The window stops growing with the first act of the clerk's. Without an act the size check
    // below would test the opening state instead.
    ASSERT_FALSE(acts.empty());
    const QSize working = window.size();
    view.controls[2].text += " e Derivados de Origem Animal do Estado";
    window.Apply(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The text is longer than before, so a window still growing would have become wider.
    EXPECT_EQ(window.size(), working);
}

// A window the clerk sizes before acting in it keeps that size: what the form fills in next (a viewer's
// page, a description) does not grow it back under the clerk's hand.
TEST(DesktopSizing, AWindowTheClerkSizedKeepsThatSize) {
    App();
    hostapi::FormView view = SizingView();
    FormWindow window(view, [](std::uint64_t, const hostapi::UserAct&) {});
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Differs from the size the window gave itself, which is how it can tell the clerk's resize
    // from its own.
    const QSize sized(window.width() + 40, window.height() + 30);
    // No act is sent before the view is applied, so the resize alone has to stop the growing.
    window.resize(sized);
    view.controls[2].text = "Frigorífico Modelo Unidade Lomvarra Indústria e Comércio de Carnes Ltda";
    window.Apply(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(window.size(), sized);
}

// Glyph buttons side by side that do different things show different glyphs: the report viewer's page
// buttons, the traceability tab's import, layout and selection buttons; one no glyph fits shows its hint.
TEST(DesktopGlyphs, EachButtonKindHasAGlyphOfItsOwn) {
    App();
    hostapi::FormView view;
    view.handle = 10;
    view.name = "F_Glifos";
    const std::vector<std::string> hints = {"Primeira página",  "Página anterior",  "Próxima página",
                                            "Última página",    "Selecionar Todos", "Desmarcar Todos",
                                            "Inverter Seleção", "Layout",           "Importação dos Itens Rastreados",
                                            "Pesquisa Produto", "Confere o lote"};
    for (size_t i = 0; i < hints.size(); ++i) {
        hostapi::ControlView b;
        b.kind = hostapi::ControlKind::Button;
        b.name = "SpeedButton" + std::to_string(i + 1);
        // The buttons have names that say nothing and no caption, so the hint is what tells them
        // apart.
        b.hint = hints[i];
        view.controls.push_back(b);
    }
    FormWindow window(view, [](std::uint64_t, const hostapi::UserAct&) {});
    std::vector<QImage> glyphs;
    for (size_t i = 0; i < hints.size(); ++i) {
        SCOPED_TRACE(hints[i]);
        auto* b = qobject_cast<QPushButton*>(window.WidgetOf("SpeedButton" + std::to_string(i + 1)));
        ASSERT_NE(b, nullptr);
        // The last hint is the one that no glyph fits, so its button has to show the words instead
        // of an icon.
        if (i + 1 == hints.size()) {
            EXPECT_TRUE(b->icon().isNull());
            EXPECT_EQ(b->text().toStdString(), "Confere o lote");
            continue;
        }
        ASSERT_FALSE(b->icon().isNull());
        // Icons cannot be compared with each other, so each is drawn at 16 by 16 and the pixels
        // are compared.
        const QImage glyph = b->icon().pixmap(16, 16).toImage();
        // Compared with every glyph kept so far, so the ten buttons with one are checked in all 45
        // pairs.
        for (const QImage& other : glyphs) EXPECT_NE(glyph, other);
        glyphs.push_back(glyph);
    }
}

// A scrolling picture's bars follow its view without answering it, and the user's scrolling and the area's
// size go back once each, when they settle.
// A radio group's switched-off items show greyed and take no click; the others follow the view.
TEST(DesktopRadioGroup, SwitchedOffItemsAreGreyed) {
    App();
    hostapi::FormView view;
    view.handle = 8;
    view.name = "F_Regras";
    hostapi::ControlView group;
    group.name = "rgForma";
    group.kind = hostapi::ControlKind::RadioGroup;
    group.enabled = true;
    group.visible = true;
    group.items = {"Manual", "Balança", "Leitor"};
    group.item_index = 0;
    // Items are switched off by their text and not by their index, so the text here has to match
    // the item's exactly.
    group.disabled_items = {"Balança"};
    view.controls.push_back(group);
    FormWindow window(view, [](std::uint64_t, const hostapi::UserAct&) {});
    window.show();
    const auto buttons = window.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_TRUE(buttons[2]->isEnabled());
    // One view both switches an item back on and another off, so a window that only ever greyed
    // items would fail.
    view.controls[0].disabled_items = {"Leitor"};
    window.Apply(view);
    // Searched again, as applying the view may have put new buttons in place of the old ones. The
    // count shows that none were left over.
    const auto again = window.findChildren<QRadioButton*>();
    ASSERT_EQ(again.size(), 3);
    EXPECT_TRUE(again[1]->isEnabled());
    EXPECT_FALSE(again[2]->isEnabled());
}

TEST(DesktopPicture, ViewPositionsSendNothingAndTheUsersScrollingSettlesIntoOneAct) {
    App();
    QImage page(400, 1940, QImage::Format_RGB32);  // a page amid 30 pixels of dead space
    page.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    hostapi::FormView view;
    view.handle = 7;
    view.name = "F_Pagina";
    hostapi::ControlView viewer;
    viewer.name = "Viewer";
    // The view carries the picture as the bytes of a PNG in a string, which may hold zero bytes.
    viewer.image = png.toStdString();
    // The range is larger than the page by 60 each way: 460 against 400 and 2000 against 1940.
    // That leaves the 30 pixels around the page.
    viewer.horz_range = 460;
    viewer.vert_range = 2000;
    view.controls.push_back(viewer);
    std::vector<hostapi::UserAct> acts;
    FormWindow window(view, [&](std::uint64_t, const hostapi::UserAct& a) { acts.push_back(a); });
    window.show();
    auto* area = window.findChild<QScrollArea*>("Viewer_area");
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !acts.empty(); }));
    // Waits on after the first act, so that a second Resize sent late would be counted too.
    QTest::qWait(300);
    ASSERT_EQ(acts.size(), 1u) << "one Resize when the window shows";
    EXPECT_EQ(acts[0].kind, hostapi::ActKind::Resize);
    // The size sent is the viewport's, which is what can be seen of the picture without the frame
    // or the bars.
    EXPECT_EQ(acts[0].client_width, area->viewport()->width());
    EXPECT_EQ(acts[0].client_height, area->viewport()->height());

    // Gives the size back as a form that took the act would, so that the view and the window agree
    // from here on.
    view.controls[0].client_width = acts[0].client_width;
    view.controls[0].client_height = acts[0].client_height;
    view.controls[0].vert_position = 300;
    window.Apply(view);
    EXPECT_EQ(area->verticalScrollBar()->value(), 300);
    EXPECT_EQ(area->widget()->size(), QSize(460, 2000)) << "the picture amid the viewer's whole range";
    // A scroll is sent with a delay, once it has settled, so an echo of the view's position would
    // show up only after a pause.
    QTest::qWait(300);
    EXPECT_EQ(acts.size(), 1u) << "a position from the view is not sent back";

    // Three steps with no event processing between them. Only the last position, 350, counts for
    // the act.
    for (int v : {310, 330, 350}) area->verticalScrollBar()->setValue(v);
    ASSERT_TRUE(WaitFor([&] { return acts.size() > 1; }));
    QTest::qWait(300);
    ASSERT_EQ(acts.size(), 2u) << "the steps of one scroll are one act";
    EXPECT_EQ(acts[1].kind, hostapi::ActKind::Scroll);
    EXPECT_EQ(acts[1].control, "Viewer");
    EXPECT_EQ(acts[1].vert_position, 350);
    EXPECT_EQ(acts[1].horz_position, 0);
    // A view the form made before it took the scroll still says 300: the user's position stays. The view
    // that took it, and any later one, place the bar again.
    window.Apply(view);
    EXPECT_EQ(area->verticalScrollBar()->value(), 350) << "an older view moved the bar back";
    // This view carries the position the user scrolled to, so the window knows its scroll was
    // taken. From then on positions in a view move the bar again.
    view.controls[0].vert_position = 350;
    window.Apply(view);
    view.controls[0].vert_position = 300;
    window.Apply(view);
    // The same 300 that was ignored above is followed now: what changed is that the view with 350
    // came between.
    EXPECT_EQ(area->verticalScrollBar()->value(), 300) << "the form's own later position";
    Screenshot(window, "picture");
}

// A banded list: the entity's band, its situation's band (switched by a button), and a band never shown.
class TF_Bandas : public TForm {
    VCL_CLASS(TF_Bandas)
public:
    explicit TF_Bandas(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Bandas");
        Caption = "Entidades por banda";
        Q = Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText("SELECT ID_ENTIDADE, NOME, ATIVA FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
        DS = Own<TDataSource>("DS");
        DS->SetDataSet(Q);
        B_Situacao = Own<TButton>("B_Situacao", this);
        B_Situacao->Caption = "Situação";
        // Switches the band on and off, so one click hides it from its first state.
        B_Situacao->OnClick = [this](TObject*) { View->Bands[1].Visible = !View->Bands[1].Visible; };
        B_SemBandas = Own<TButton>("B_SemBandas", this);
        B_SemBandas->Caption = "Sem bandas";
        B_SemBandas->OnClick = [this](TObject*) { View->OptionsView.BandHeaders = false; };
        Bandas = Own<TcxGrid>("Bandas", this);
        View = Own<TcxGridDBBandedTableView>("View");
        View->SetParent(Bandas);
        View->DataController.DataSource = DS;
        for (const char* caption : {"Entidade", "Situação", "Oculta"}) View->Bands.Add().Caption = caption;
        // Hidden from the start and never shown, so neither this band nor its column may appear in
        // the window.
        View->Bands[2].Visible = false;
        View->Bands[1].Styles.Header.Color = clMaroon;
        View->Bands[1].Styles.Header.TextColor = clWhite;
        const struct {
            const char* field;
            int band, width;
        } columns[] = {{"ID_ENTIDADE", 0, 80}, {"NOME", 0, 260}, {"ATIVA", 1, 90}, {"NOME", 2, 100}};
        for (const auto& c : columns) {
            // NOME is shown in two bands, so the band's number is added to keep the component
            // names apart: ColNOME0 and ColNOME2.
            auto* column = Own<TcxGridDBBandedColumn>(std::string("Col") + c.field + std::to_string(c.band));
            column->SetParent(View);
            column->Caption = c.field;
            column->DataBinding.FieldName = c.field;
            column->Position.BandIndex = c.band;
            column->Width = c.width;
        }
        // Records the names of the columns whose titles were clicked, so the test can tell which
        // column a click was taken for.
        View->OnColumnHeaderClick = [this](TcxGridDBTableView*, TcxGridDBColumn* c) { Titles.push_back(c->Name()); };
        Q->Open();
    }
    TQuery* Q;
    TDataSource* DS;
    TButton* B_Situacao;
    TButton* B_SemBandas;
    TcxGrid* Bandas;
    TcxGridDBBandedTableView* View;
    std::vector<std::string> Titles;
};

TEST_F(DesktopTest, ABandedGridShowsItsBandsOverTheirColumns) {
    Entities demo;
    std::vector<std::string> titles;
    Run([&] {
        vcl::Owned<TF_Bandas> f(vcl::CreateForm<TF_Bandas>(nullptr));
        f->ShowModal();
        titles = f->Titles;
    });
    FormWindow* w = WindowOf("F_Bandas");
    ASSERT_NE(w, nullptr);
    QTableWidget* grid = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (grid = Widget<QTableWidget>(w, "Bandas")) && grid->rowCount() == 3; }));
    // The bands are a header of their own beside the grid's, found by the grid's name with
    // "_bands" added.
    auto* bands = w->findChild<QHeaderView*>("Bandas_bands");
    ASSERT_NE(bands, nullptr);
    auto caption = [&](int section) {
        return bands->model()->headerData(section, Qt::Horizontal).toString().toStdString();
    };
    ASSERT_EQ(bands->count(), 2) << "the band never shown has no section";
    EXPECT_EQ(caption(0), "Entidade");
    EXPECT_EQ(caption(1), "Situação");
    // Of the four columns declared, the one in the hidden band is left out.
    EXPECT_EQ(grid->columnCount(), 3);
    // A band's style paints its header; the default style leaves the desktop's.
    auto brush = [&](int section, int role) { return bands->model()->headerData(section, Qt::Horizontal, role); };
    // The form's clMaroon as red, green and blue: 128, 0, 0.
    EXPECT_EQ(brush(1, Qt::BackgroundRole).value<QBrush>().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(brush(1, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(brush(0, Qt::BackgroundRole).isValid());

    // Each band starts over its first column and is as wide as its columns together, as they are resized
    // and scrolled.
    QHeaderView* header = grid->horizontalHeader();
    // For each band its first column and how many it has: the first covers columns 0 and 1, the
    // second column 2 alone.
    const std::vector<std::pair<int, int>> spans{{0, 2}, {2, 1}};
    // True when each band is as wide as its columns' sum and starts where the first of them does.
    // Columns of 80 and 260 need a band of 340. It is polled, as the bands may follow a change of
    // the columns a little later.
    auto over_columns = [&] {
        for (int b = 0; b < bands->count(); ++b) {
            const auto [first, count] = spans[static_cast<size_t>(b)];
            int width = 0;
            for (int k = first; k < first + count; ++k) width += header->sectionSize(k);
            // The two headers scroll in viewports of their own, so both left edges are taken to
            // the window's coordinates before they are compared.
            const int band_left = bands->viewport()->mapTo(w, QPoint(bands->sectionViewportPosition(b), 0)).x();
            const int column_left = header->viewport()->mapTo(w, QPoint(header->sectionViewportPosition(first), 0)).x();
            if (bands->sectionSize(b) != width || band_left != column_left) return false;
        }
        return bands->y() + bands->height() <= grid->y();
    };
    EXPECT_TRUE(WaitFor(over_columns));
    Screenshot(*w, "bands");
    header->resizeSection(0, 300);
    EXPECT_TRUE(WaitFor(over_columns)) << "a column resized";
    // Made too narrow for the columns, so that the grid gets a horizontal range to scroll in.
    w->resize(420, 300);
    ASSERT_TRUE(WaitFor([&] { return grid->horizontalScrollBar()->maximum() > 0; }));
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // The offset is checked as well, since the bands would also line up if nothing had scrolled.
    EXPECT_TRUE(WaitFor([&] { return header->offset() > 0 && over_columns(); })) << "scrolled to the right";

    // The titles still take clicks under the band row.
    grid->horizontalScrollBar()->setValue(0);
    // Section 1 is the NOME column of the first band, which gives the one entry ColNOME0 compared
    // at the end.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));

    // The form hides the situation's band, with its column; then it shows no band row at all.
    QTest::mouseClick(Widget<QPushButton>(w, "B_Situacao"), Qt::LeftButton);
    // The band goes together with its column, ATIVA: one band and two columns are left.
    ASSERT_TRUE(WaitFor([&] { return bands->count() == 1 && grid->columnCount() == 2; }));
    EXPECT_EQ(caption(0), "Entidade");
    QTest::mouseClick(Widget<QPushButton>(w, "B_SemBandas"), Qt::LeftButton);
    // The band header is destroyed here, so the bands pointer must not be used after this line.
    ASSERT_TRUE(WaitFor([&] { return w->findChild<QHeaderView*>("Bandas_bands") == nullptr; }));
    grid = Widget<QTableWidget>(w, "Bandas");
    ASSERT_NE(grid, nullptr);
    // Doing without the band row does not bring back the columns of hidden bands.
    EXPECT_EQ(grid->columnCount(), 2);

    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the form did not close";
    EXPECT_EQ(failure, "");
    EXPECT_EQ(titles, (std::vector<std::string>{"ColNOME0"}));
}

// A grid with a check column, a column typed into and a column with a search button, over the entities kept
// in the dataset's change log.
class TF_Celulas : public TForm {
    VCL_CLASS(TF_Celulas)
public:
    explicit TF_Celulas(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Celulas");
        Caption = "Células";
        Q = Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        // The first column is the constant 0, not a field of the table. A tick in it has no place
        // in the table to go to.
        Q->SQL().SetText("SELECT 0 SELECIONA, ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
        // Set before the query is opened, so that edits gather in the change log and are not
        // written to the table one by one.
        Q->SetCachedUpdates(true);
        DS = Own<TDataSource>("DS");
        DS->SetDataSet(Q);
        Grade = Own<TcxGrid>("Grade", this);
        TV = Own<TcxGridDBTableView>("TV");
        TV->SetParent(Grade);
        TV->DataController.DataSource = DS;
        for (const char* field : {"SELECIONA", "ID_ENTIDADE", "NOME"}) {
            auto* c = Own<TcxGridDBColumn>(std::string("Col") + field);
            c->SetParent(TV);
            c->Caption = field;
            c->DataBinding.FieldName = field;
        }
        // The field's value is 1 when ticked and 0 when not, which is how the ticks read back as
        // "1" and "0".
        TV->Columns(0)->CheckBox = {true, 1, 0};
        TV->Columns(1)->Properties.Kind = ekButtonEdit;
        // The cell's text cannot be typed over, so its button is the way to change it.
        TV->Columns(1)->Properties.ReadOnly = true;
        // RecNo counts from 1, so a press on the second row records 2.
        TV->Columns(1)->Properties.OnButtonClick = [this](TObject*, int) { Botoes.push_back(Q->RecNo()); };
        TV->OnCustomDrawCell = [](TcxGridDBTableView*, TCanvas* canvas, TcxGridTableDataCellViewInfo* info, bool&) {
            // A TColor holds blue, green and red from the high byte down: CE is blue 206, FF green
            // 255, FF red 255. The test therefore expects QColor(255, 255, 206).
            if (info->Item->DataBinding.FieldName == "NOME") canvas->Brush.Color = 0x00CEFFFF;
        };
        Q->Open();
    }
    TQuery* Q;
    TDataSource* DS;
    TcxGrid* Grade;
    TcxGridDBTableView* TV;
    std::vector<int> Botoes;
};

TEST_F(DesktopTest, GridCellsAreTickedTypedIntoAndTheirButtonsPressed) {
    Entities demo;
    std::vector<std::string> nomes, marcas;
    std::vector<int> botoes;
    Run([&] {
        vcl::Owned<TF_Celulas> f(vcl::CreateForm<TF_Celulas>(nullptr));
        f->ShowModal();
        // Closes an edit that is still open, so the walk below reads rows that are complete.
        if (IsEditState(f->Q->State())) f->Q->Post();
        for (f->Q->First(); !f->Q->Eof(); f->Q->Next()) {
            nomes.push_back(f->Q->FieldByName("NOME")->AsString());
            marcas.push_back(f->Q->FieldByName("SELECIONA")->AsString());
        }
        botoes = f->Botoes;
    });
    FormWindow* w = WindowOf("F_Celulas");
    ASSERT_NE(w, nullptr);
    QTableWidget* grid = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (grid = Widget<QTableWidget>(w, "Grade")) && grid->rowCount() == 3; }));
    EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Unchecked) << "the check column shows check boxes";
    EXPECT_EQ(grid->item(1, 2)->background().color(), QColor(255, 255, 206)) << "the cell as the form draws it";
    EXPECT_EQ(grid->item(1, 1)->data(Qt::BackgroundRole), QVariant()) << "its neighbour in the desktop's colours";

    // A click on the check box of the second row flips it; that row becomes the current one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 0)).center());
    // The grid is looked up on each pass and its items checked for null, as an answer to the click
    // may rebuild the rows.
    ASSERT_TRUE(WaitFor([&] {
        grid = Widget<QTableWidget>(w, "Grade");
        return grid && grid->item(1, 0) && grid->item(1, 0)->checkState() == Qt::Checked;
    }));
    // Just the current row takes typing, so the click on the check box above is also what opened
    // this row's name.
    EXPECT_TRUE(grid->item(1, 2)->flags() & Qt::ItemIsEditable) << "the current row's name takes typing";
    EXPECT_FALSE(grid->item(0, 2)->flags() & Qt::ItemIsEditable) << "another row's does not";
    EXPECT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable) << "a search column takes its value from its button";

    // The name typed into the current row's cell goes to the form when the user leaves it with Enter.
    grid->setFocus();
    grid->setCurrentCell(1, 2);
    QTest::keyClick(grid, Qt::Key_C);  // a typed key opens the cell's editor
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = grid->findChild<QLineEdit*>()) != nullptr; }));
    // The key that opened the editor may already have put its letter in the text, so everything is
    // selected and typed over.
    editor->selectAll();
    QTest::keyClicks(editor, "Cabana Bovinos");
    // A view that comes while the editor is open (the form's answer to an earlier act) leaves it as it is.
    w->Apply(w->View());
    // The same editor object is still there, so it was left alone and not closed and opened again,
    // which would lose the cursor and the selection.
    ASSERT_EQ(grid->findChild<QLineEdit*>(), editor);
    EXPECT_TRUE(editor->isVisible() && editor->hasFocus()) << "the editor stays open with the focus";
    EXPECT_EQ(editor->text(), "Cabana Bovinos");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] {
        grid = Widget<QTableWidget>(w, "Grade");
        // The grid shows the new name after the form has taken it, so the wait covers the way to
        // the dataset and back.
        return grid && grid->item(1, 2) && grid->item(1, 2)->text() == "Cabana Bovinos";
    }));

    // The search button of the current row's cell is the form's button editor.
    QToolButton* botao = nullptr;
    // The button stands in the current row's cell alone, so finding one by this name is enough to
    // know which row it belongs to.
    ASSERT_TRUE(WaitFor([&] { return (botao = w->findChild<QToolButton*>("Grade_ID_ENTIDADE_button")) != nullptr; }));
    QTest::mouseClick(botao, Qt::LeftButton);
    Screenshot(*w, "F_Celulas");
    w->close();
    ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the form did not close";
    EXPECT_EQ(failure, "");
    // Only the second name changed. Enter in the editor put it in the dataset without touching the
    // rows beside it.
    EXPECT_EQ(nomes, (std::vector<std::string>{"Abacate Ltda", "Cabana Bovinos", "Frigorífico Sul"}));
    EXPECT_EQ(marcas, (std::vector<std::string>{"0", "1", "0"}));
    // One press recorded once, on record 2, the row made current by the click on its check box.
    EXPECT_EQ(botoes, (std::vector<int>{2}));
}

}  // namespace

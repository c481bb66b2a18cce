// The host's main window on the desktop: its menu opens a module of the real library as windows.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/erp_host/host_app.h"
#include "host/erp_host/print_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void Screenshot(QWidget& w, const std::string& name) {
    w.grab().save(QString::fromStdString((std::filesystem::current_path() / ("desktop-" + name + ".png")).string()));
}

// The shown window of a form, by the form's name.
QWidget* FormWindowOf(const std::string& form) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().toStdString() == form) return w;
    return nullptr;
}

// The product list's window and grid as they show now; false while there is none. The window rebuilds its
// widgets when the view changes, so a step finds them anew instead of keeping them from an earlier step.
bool FindProductGrid(QWidget*& list, QTableWidget*& grid) {
    list = FormWindowOf("F_Produtos");
    grid = list ? list->findChild<QTableWidget*>("grdMaterial") : nullptr;
    return grid != nullptr;
}

QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// The main window's menu entry whose caption starts so, or nullptr.
QAction* MenuEntry(QMainWindow& main, const std::string& caption_start) {
    for (QAction* a : main.findChildren<QAction*>())
        if (a->text().toStdString().rfind(caption_start, 0) == 0) return a;
    return nullptr;
}

// Chooses that entry; false when there is none or it is disabled (while a command runs, or before the
// window has heard that the last one ended).
bool Trigger(QMainWindow& main, const std::string& caption_start) {
    QAction* a = MenuEntry(main, caption_start);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

// Whether the main window's last command has ended, with its status and what the window shows; a printer
// set-up it asks is confirmed.
bool CommandEnded(QMainWindow& main, std::string& status, std::string& log) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Configurar impressão") {
            Screenshot(*d, "PrinterSetup");
            d->accept();
        }
    status = main.statusBar()->currentMessage().toStdString();
    if (status != "Concluído." && status != "Terminou com erro.") return false;
    log = main.findChild<QPlainTextEdit*>()->toPlainText().toStdString();
    return true;
}

// Types the words into the product list's search and runs it.
void SearchProducts(QWidget& list, const char* words) {
    QTest::keyClicks(list.findChild<QLineEdit*>("Word_Search"), words);
    QTest::mouseClick(list.findChild<QPushButton*>("btnLocalizar"), Qt::LeftButton);
}

TEST(DesktopMainWindow, ItsMenuOpensTheReceiptOrderListAsAWindow) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("DISPLAY", ":erp-host-test", 1);
    std::string form_title, log, status_text;
    bool triggered = false, form_closed = false;
    QTimer* driver = nullptr;
    // The window's loop runs inside RunHost; the test acts from a timer inside it.
    auto drive = [&] {
        QMainWindow* main = MainWindow();
        if (!main) return;
        if (!triggered) {
            triggered = Trigger(*main, "Ordem de Recebimento");
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible() || qobject_cast<QMessageBox*>(w)) continue;
            if (w->objectName().isEmpty() || w->windowTitle().isEmpty()) continue;
            if (form_title.empty()) {
                form_title = w->windowTitle().toStdString();
                w->grab().save(QString::fromStdString(
                    (std::filesystem::current_path() / "desktop-main-window-form.png").string()));
            }
            w->close();  // the form's own close: its list goes away
            return;
        }
        if (!form_title.empty()) {
            // The command has ended when the main window says so.
            const std::string said = main->statusBar()->currentMessage().toStdString();
            if (said == "Concluído." || said == "Terminou com erro.") {
                form_closed = true;
                status_text = said;
                if (auto* text = main->findChild<QPlainTextEdit*>()) log = text->toPlainText().toStdString();
                main->grab().save(
                    QString::fromStdString((std::filesystem::current_path() / "desktop-main-window.png").string()));
                main->close();
                driver->stop();
            }
        }
    };
    // The host uses the application that exists; the driver acts from a timer inside the host's loop.
    static int argc = 1;
    static char name[] = "erp_host_tests";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    driver = new QTimer;
    QObject::connect(driver, &QTimer::timeout, drive);
    driver->start(50);
    // Never waits for ever, but gives a print on a loaded machine (ten times as slow) its time.
    QTimer::singleShot(240000, [] { QApplication::closeAllWindows(); });
    std::ostringstream out, err;
    std::istringstream in;
    const int status = host::RunHost({"--presenter", "desktop"}, in, out, err);
    delete driver;
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(triggered);
    EXPECT_FALSE(form_title.empty());
    EXPECT_TRUE(form_closed);
    EXPECT_EQ(status_text, "Concluído.") << log;
}

// Runs erp-host with the arguments on the desktop and takes the steps one after the other from a timer
// inside its loop, each once it returns true; steps_taken tells how far it came.
int RunSteps(const std::vector<std::string>& args, const std::vector<std::function<bool()>>& steps, size_t& steps_taken,
             std::string& err_text) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "erp_host_tests";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    steps_taken = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (steps_taken < steps.size() && steps[steps_taken]()) ++steps_taken;
    });
    driver.start(50);
    // Never waits for ever, but gives a print on a loaded machine (ten times as slow) its time.
    QTimer::singleShot(240000, [] { QApplication::closeAllWindows(); });
    std::ostringstream out, err;
    std::istringstream in;
    const int status = host::RunHost(args, in, out, err);
    driver.stop();
    err_text = err.str();
    return status;
}

// The host's main window (erp-host on the desktop without a command), taking the steps; it ends well.
void RunMainWindowSteps(const std::vector<std::function<bool()>>& steps) {
    size_t taken = 0;
    std::string err;
    setenv("DISPLAY", ":erp-host-test", 1);
    const int status = RunSteps({"--presenter", "desktop"}, steps, taken, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(taken, steps.size()) << "stopped at step " << taken << "\n" << err;
}

// erp-host open produtos on the desktop: the product list's grid with the demo products, a search typed
// and run, and its listing in the report viewer, whose page shows as an image that follows the zoom.
TEST(DesktopProductList, SearchesAndShowsItsListingInTheViewer) {
    std::vector<std::string> rows_before, rows_after;
    QSize page_width, half_size;
    QScrollArea* area = nullptr;
    QLineEdit* page_box = nullptr;
    int fitted = 0, area_width = 0, across = -1, after_page_down = 0, after_scroll = 0;
    bool blocked_in_red = false, closed = false;
    QWidget* list = nullptr;
    QTableWidget* grid = nullptr;
    auto rows_of = [](QTableWidget* g) {
        std::vector<std::string> out;
        for (int r = 0; r < g->rowCount(); ++r) out.push_back(g->item(r, 2) ? g->item(r, 2)->text().toStdString() : "");
        return out;
    };
    auto page_label = [] {
        QWidget* preview = FormWindowOf("F_Preview");
        auto* page = preview ? preview->findChild<QLabel*>("ppViewer1") : nullptr;
        return page && !page->pixmap().isNull() ? page : nullptr;
    };
    // The viewer's picture area and page box as they show now (found anew at each step, as the grid is).
    const auto find_viewer = [&] {
        QWidget* preview = FormWindowOf("F_Preview");
        area = preview ? preview->findChild<QScrollArea*>("ppViewer1_area") : nullptr;
        page_box = preview ? preview->findChild<QLineEdit*>("NumEdit1") : nullptr;
        return area && page_box;
    };
    const std::vector<std::function<bool()>> steps = {
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() < 2) return false;
            rows_before = rows_of(grid);
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, 0) && grid->item(r, 0)->text() == "Bloqueado" &&
                    !grid->selectionModel()->isRowSelected(r))
                    blocked_in_red = grid->item(r, 0)->foreground().color() == QColor(Qt::red);
            Screenshot(*list, "F_Produtos");
            if (!list->findChild<QLineEdit*>("Word_Search")) return false;
            SearchProducts(*list, "alcatra");
            return true;
        },
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() != 1) return false;
            rows_after = rows_of(grid);
            QTest::mouseClick(list->findChild<QPushButton*>("B_Print"), Qt::LeftButton);
            return true;
        },
        // A window wider than high, so the page fitted to its width is taller than the area shows.
        [&] {
            if (!page_label() || !find_viewer()) return false;
            area->window()->resize(900, 420);
            return true;
        },
        // The page fitted to the width of the area the window gives it, once the viewer has heard of it.
        [&] {
            QLabel* page = page_label();
            if (!page || !find_viewer() || page->width() != area->viewport()->width() ||
                area->verticalScrollBar()->maximum() == 0)
                return false;
            fitted = page->pixmap().width();
            area_width = area->viewport()->width();
            across = area->horizontalScrollBar()->maximum();
            // The clerk clicks into the page box and pages down from there.
            page_box->window()->activateWindow();
            page_box->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(page_box, Qt::Key_PageDown);
            return true;
        },
        // Page Down in the page box scrolls the picture; the user's own scrolling then reaches the viewer.
        [&] {
            if (!find_viewer() || area->verticalScrollBar()->value() == 0) return false;
            after_page_down = area->verticalScrollBar()->value();
            area->verticalScrollBar()->setValue(100);  // the listing's landscape page leaves room for 100 + 80
            return true;
        },
        [&] {
            if (!find_viewer() || area->findChild<QTimer*>("scrolled")->isActive()) return false;
            QTest::keyClick(page_box, Qt::Key_PageDown);  // after the scroll act, in order
            return true;
        },
        [&] {
            if (!find_viewer() || area->verticalScrollBar()->value() == 100) return false;
            after_scroll = area->verticalScrollBar()->value();
            Screenshot(*FormWindowOf("F_Preview"), "F_Preview-scrolled");
            return true;
        },
        [&] {
            QLabel* page = page_label();
            if (!page) return false;
            page_width = page->pixmap().size();
            Screenshot(*FormWindowOf("F_Preview"), "F_Preview");
            auto* zoom = FormWindowOf("F_Preview")->findChild<QComboBox*>("AdrockComboBox1");
            const int half = zoom->findText("50%");
            zoom->setCurrentIndex(half);
            emit zoom->activated(half);
            return true;
        },
        [&] {
            QLabel* page = page_label();
            if (!page || page->pixmap().size() == page_width) return false;
            half_size = page->pixmap().size();
            QTest::mouseClick(FormWindowOf("F_Preview")->findChild<QPushButton*>("B_Sair"), Qt::LeftButton);
            return true;
        },
        [&] {
            if (FormWindowOf("F_Preview") || !FindProductGrid(list, grid)) return false;
            list->close();
            closed = true;
            return true;
        },
    };
    size_t taken = 0;
    std::string err;
    const int status = RunSteps({"--presenter", "desktop", "open", "produtos"}, steps, taken, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(taken, steps.size()) << "stopped at step " << taken << "\n" << err;
    EXPECT_TRUE(closed);
    EXPECT_GE(rows_before.size(), 2u);
    EXPECT_EQ(rows_after, (std::vector<std::string>{"ALCATRA BOVINA CONGELADA"}));
    EXPECT_TRUE(blocked_in_red) << "a blocked product's row as the list draws it";
    EXPECT_GT(page_width.width(), half_size.width())
        << "the page at half its size is narrower than at the page's width";
    EXPECT_NEAR(fitted, area_width - 2 * 30, 1) << "the page's width and the dead space fill the area";
    EXPECT_EQ(across, 0) << "nothing to scroll across at the page's width";
    EXPECT_EQ(after_page_down, 80) << "ten scroll steps";
    EXPECT_EQ(after_scroll, 180) << "Page Down continues from where the user scrolled";
}

// The sections of an export's kept prints (tests/prints/FAMILY/EXPORT.txt), by the document or invoice
// each prints.
std::vector<std::pair<std::string, std::string>> KeptPrints(const std::string& family, const std::string& name) {
    std::ifstream in(std::filesystem::path(std::getenv("ERP_SOURCE_DIR")) / "host/erp_host/tests/prints" / family /
                     (name + ".txt"));
    std::vector<std::pair<std::string, std::string>> sections;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0)
            sections.emplace_back(line.substr(3), "");
        else if (!sections.empty())
            sections.back().second += "\n" + line;
    }
    return sections;
}

// The "Impressões" menu offers every invoice print of prodpatch (ordinals 5 to 22, whatever the style of
// its name) over each demo invoice, in a submenu named after its layout.
TEST(DesktopMainWindow, ItsPrintMenuListsEveryInvoiceLayout) {
    std::map<std::string, std::string> submenus;
    std::map<std::string, std::vector<std::string>> keys;
    for (const auto& e : host::PrintMenu(host::PrintTarget{.printer = "demo", .file = {}, .format = {}})) {
        if (e.command.at(0) != "print-invoice") continue;
        EXPECT_EQ(e.menu, "&Impressões");
        EXPECT_EQ(e.command,
                  (std::vector<std::string>{"print-invoice", e.command[1], e.command[2], "--printer", "demo"}));
        EXPECT_EQ(e.caption, "Nota de entrada " + e.command[2]);
        submenus[e.command[1]] = e.submenu;
        keys[e.command[1]].push_back(e.command[2]);
    }
    EXPECT_EQ(submenus, (std::map<std::string, std::string>{
                            {"ex_imprime_nota_entrada_brestova", "Brestova"},
                            {"ex_imprime_nota_entrada_brestova_tremanta", "Brestova Tremanta"},
                            {"ex_imprime_nota_entrada_brestova_lomvarra", "Brestova Lomvarra"},
                            {"ex_imprime_nota_entrada_marvessa", "Marvessa"},
                            {"ex_imprime_nota_entrada_vastrel", "Vastrel"},
                            {"ex_imprime_nota_entrada_calvosta", "Calvosta"},
                            {"ex_ImprimeNotaEntradaPelmoro", "Pelmoro"},
                            {"ex_ImpressaoNotaEntradaRuvestal", "Ruvestal"},
                            {"ex_imprime_nota_entrada_pontavel", "Pontavel"},
                            {"ex_imprime_nota_entrada_zenthari", "Zenthari"},
                            {"ex_imprime_nota_entrada_trundale", "Trundale"},
                            {"ex_imprime_nota_entrada_brestova_continuo", "Brestova Continuo"},
                            {"ex_imprime_nota_entrada_brestova_sardovel", "Brestova Sardovel"},
                            {"ex_imprime_nota_entrada_brestova_ventrosa", "Brestova Ventrosa"},
                            {"ex_ImpressaoNotaEntradaFendariKelvora", "Fendari Kelvora"},
                            {"ex_imprime_nota_entrada_dorvanel", "Dorvanel"},
                            {"ex_ImprimeNotaEntradaDorvanelNovo", "Dorvanel Novo"},
                            {"ex_imprime_nota_entrada_quelmira", "Quelmira"},
                        }));
    // Under each layout the demo invoices its kept prints show printed, and no other (invoice 8, which the
    // kept prints leave out, as the layout prints it).
    for (const auto& [name, demo] : keys) {
        std::vector<std::string> printed;
        for (const auto& [key, section] : KeptPrints("invoice", name))
            if (section.find("\nprinted: ") != std::string::npos || section.find("\npreview: ") != std::string::npos)
                printed.push_back(key);
        std::vector<std::string> offered = demo;
        offered.erase(std::remove(offered.begin(), offered.end(), "8"), offered.end());
        EXPECT_EQ(offered, printed) << name;
    }
}

// The main window's prints: an invoice layout over the demo invoices (the printer set-up answered) to a
// PDF, a certificate of a demo document as text in the window, and the invoices again: the library a
// command released is still there for the next one.
TEST(DesktopMainWindow, ItsPrintMenuPrintsTheDemoDocuments) {
    std::string invoice_log, certificate_log, invoice_status, certificate_status, again_log, again_status;
    QMainWindow* main = nullptr;
    auto trigger = [&](const std::string& caption_start) { return Trigger(*main, caption_start); };
    // The printer set-up is confirmed; the command's end shows in the status bar.
    auto ended = [&](std::string& status, std::string& log) { return CommandEnded(*main, status, log); };
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && trigger("Nota de entrada "); },
        [&] { return ended(invoice_status, invoice_log) && trigger("Certificado sanitário: comestivel"); },
        [&] { return ended(certificate_status, certificate_log) && trigger("Nota de entrada "); },
        [&] {
            if (!ended(again_status, again_log)) return false;
            Screenshot(*main, "main-window-prints");
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_EQ(invoice_status, "Concluído.") << invoice_log;
    // The log tells the clerk where each print went, in Portuguese, and nothing of the command's own report.
    EXPECT_EQ(invoice_log.rfind("Brestova › Nota de entrada 1: Impresso em ", 0), 0u) << invoice_log;
    EXPECT_NE(invoice_log.find(".pdf (1 página)."), std::string::npos) << invoice_log;
    EXPECT_EQ(certificate_status, "Concluído.") << certificate_log;
    EXPECT_NE(certificate_log.find("erp-host-ex_impressao_certificado_sanitario_"), std::string::npos)
        << certificate_log;
    for (const char* internal : {"printed", "pages", "relatorio", "colunaInicial", "erp-host:"})
        EXPECT_EQ(again_log.find(internal), std::string::npos) << internal << "\n" << again_log;
    EXPECT_EQ(again_status, "Concluído.") << again_log;
}

// A module the main window opens is not modal: its list stays open in the host's message loop, which hands
// the library each act (a search typed and run) until the list closes.
TEST(DesktopMainWindow, ItsModulesStayOpenInTheHostsLoopAndTakeActs) {
    QMainWindow* main = nullptr;
    QWidget* list = nullptr;
    QTableWidget* grid = nullptr;
    bool modal = true;
    int rows_found = -1;
    std::string status_text;
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && Trigger(*main, "Cadastro de Produtos"); },
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() < 2) return false;
            modal = list->isModal();
            SearchProducts(*list, "alcatra");
            return true;
        },
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() != 1) return false;
            rows_found = grid->rowCount();
            list->close();
            return true;
        },
        [&] {
            status_text = main->statusBar()->currentMessage().toStdString();
            if (status_text != "Concluído." && status_text != "Terminou com erro.") return false;
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_FALSE(modal);
    EXPECT_EQ(rows_found, 1);
    EXPECT_EQ(status_text, "Concluído.");
}

// Two modules open at once from the main window: each list takes its acts while the other stays open, the
// entry of an open module is disabled until its list closes, and the last one closing ends the commands.
TEST(DesktopMainWindow, TwoModulesStayOpenTogether) {
    QMainWindow* main = nullptr;
    QWidget *products = nullptr, *orders = nullptr;
    QTableWidget* grid = nullptr;
    auto action = [&](const char* caption) { return MenuEntry(*main, caption); };
    bool products_entry_disabled = false, orders_entry_disabled = false, orders_entry_again = false;
    bool products_open_after = false;
    int rows_found = -1;
    std::string status_open, status_text;
    const std::vector<std::function<bool()>> steps = {
        [&] {
            if (!(main = MainWindow())) return false;
            action("Cadastro de Produtos")->trigger();
            return true;
        },
        [&] {
            if (!FindProductGrid(products, grid) || grid->rowCount() < 2 ||
                !action("Ordem de Recebimento")->isEnabled())
                return false;
            products_entry_disabled = !action("Cadastro de Produtos")->isEnabled();
            status_open = main->statusBar()->currentMessage().toStdString();
            action("Ordem de Recebimento")->trigger();
            return true;
        },
        [&] {
            if (!(orders = FormWindowOf("F_OrdemRecebimento")) || action("Cadastro de Produtos")->isEnabled() ||
                action("Ordem de Recebimento")->isEnabled())
                return false;
            orders_entry_disabled = true;
            // The product list, opened first, still takes acts.
            if (!FindProductGrid(products, grid)) return false;
            SearchProducts(*products, "alcatra");
            return true;
        },
        [&] {
            if (!FindProductGrid(products, grid) || grid->rowCount() != 1) return false;
            rows_found = grid->rowCount();
            Screenshot(*main, "main-window-two-modules");
            if (!(orders = FormWindowOf("F_OrdemRecebimento"))) return false;
            orders->close();
            return true;
        },
        [&] {
            if (FormWindowOf("F_OrdemRecebimento") || !action("Ordem de Recebimento")->isEnabled()) return false;
            orders_entry_again = true;
            products_open_after = FormWindowOf("F_Produtos") != nullptr && !action("Cadastro de Produtos")->isEnabled();
            if (!(products = FormWindowOf("F_Produtos"))) return false;
            products->close();
            return true;
        },
        [&] {
            if (FormWindowOf("F_Produtos") || !action("Cadastro de Produtos")->isEnabled()) return false;
            status_text = main->statusBar()->currentMessage().toStdString();
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_TRUE(products_entry_disabled);
    EXPECT_EQ(status_open, "Janela aberta: Cadastro de Produtos");
    EXPECT_TRUE(orders_entry_disabled);
    EXPECT_EQ(rows_found, 1);
    EXPECT_TRUE(orders_entry_again);
    EXPECT_TRUE(products_open_after);
    EXPECT_EQ(status_text, "Concluído.");
}

// A print of the library that shows an open module runs beside it: the list still takes acts afterwards
// (the library is not handed the connection again, which would close the list's datasets).
TEST(DesktopMainWindow, APrintRunsBesideAnOpenModuleOfItsLibrary) {
    QMainWindow* main = nullptr;
    QWidget* list = nullptr;
    QTableWidget* grid = nullptr;
    std::string print_status, print_log;
    int rows_before = -1, rows_after_print = -1, rows_found = -1;
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && Trigger(*main, "Cadastro de Produtos"); },
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() < 2) return false;
            rows_before = grid->rowCount();
            return Trigger(*main, "Nota de entrada ");
        },
        [&] {
            if (!FindProductGrid(list, grid) || !CommandEnded(*main, print_status, print_log)) return false;
            // A row chosen shows the list as its datasets hold it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 2)).center());
            return true;
        },
        [&] {
            if (!FindProductGrid(list, grid) || !grid->selectionModel()->isRowSelected(1)) return false;
            rows_after_print = grid->rowCount();
            SearchProducts(*list, "alcatra");
            return true;
        },
        [&] {
            if (!FindProductGrid(list, grid) || grid->rowCount() != 1) return false;
            rows_found = grid->rowCount();
            list->close();
            return true;
        },
        [&] {
            if (FormWindowOf("F_Produtos")) return false;
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_EQ(print_status, "Concluído.") << print_log;
    EXPECT_NE(print_log.find("Impresso em "), std::string::npos) << print_log;
    EXPECT_EQ(rows_after_print, rows_before) << "the list's rows after the print";
    EXPECT_EQ(rows_found, 1);
}

// Closing the main window with a module open ends the host: the list goes with it, and erp-host returns.
TEST(DesktopMainWindow, ClosingItWithAModuleOpenEndsTheHost) {
    QMainWindow* main = nullptr;
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && Trigger(*main, "Ordem de Recebimento"); },
        [&] {
            if (!FormWindowOf("F_OrdemRecebimento")) return false;
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);  // and the host returned
}

// The numbering prints from the main window: Dorvanel's form numbers and prints invoice 8; Quelmira's asks
// its set-up (the desktop's dialog) before numbering invoice 1; invoice 7 with its set-up cancelled prints
// nothing, and the window says so.
TEST(DesktopMainWindow, ItsNumberingPrintsShowTheirOutcome) {
    QMainWindow* main = nullptr;
    std::string dorvanel_status, dorvanel_log, quelmira_status, quelmira_log, falha_status, falha_log;
    bool setup = false;
    auto entry = [&](const std::string& submenu, const std::string& caption) {
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->title().toStdString() == submenu)
                for (QAction* a : m->actions())
                    if (a->text().toStdString() == caption) {
                        a->trigger();
                        return true;
                    }
        return false;
    };
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && entry("Dorvanel", "Nota de entrada 8"); },
        [&] { return CommandEnded(*main, dorvanel_status, dorvanel_log) && entry("Quelmira", "Nota de entrada 1"); },
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w);
                    d && d->isVisible() && d->windowTitle() == "Configurar impressão") {
                    d->accept();
                    return setup = true;
                }
            return false;
        },
        [&] { return CommandEnded(*main, quelmira_status, quelmira_log) && entry("Quelmira", "Nota de entrada 7"); },
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w);
                    d && d->isVisible() && d->windowTitle() == "Configurar impressão") {
                    d->reject();
                    return true;
                }
            return false;
        },
        [&] {
            if (!CommandEnded(*main, falha_status, falha_log)) return false;
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_EQ(dorvanel_status, "Concluído.") << dorvanel_log;
    EXPECT_NE(dorvanel_log.find(".pdf (2 páginas)."), std::string::npos) << dorvanel_log;
    EXPECT_EQ(quelmira_status, "Concluído.") << quelmira_log;
    EXPECT_TRUE(setup) << "the set-up is the desktop's dialog";
    EXPECT_NE(falha_log.find("\nQuelmira › Nota de entrada 7: Nada foi impresso."), std::string::npos) << falha_log;
}

// The full-form transit guides in the "Impressões" menu, each in its layout's submenu over the demo documents
// of its family, and Fendari's guide printed from the window on the page it sets.
TEST(DesktopMainWindow, ItsPrintMenuOffersTheFullFormGuides) {
    const std::map<std::string, std::string> guias = {
        {"ex_impressao_guia_transito_fendari", "Fendari"},
        {"ex_impressao_guia_transito_brestova", "Brestova"},
        {"ex_impressao_guia_transito_brestova_sardovel", "Brestova Sardovel"},
        {"ex_ImpressaoGuiaTransitoBrestovaGaldrin", "Brestova Galdrin"},
    };
    std::map<std::string, std::string> submenus;
    std::map<std::string, std::vector<std::string>> documents;
    for (const auto& e : host::PrintMenu(host::PrintTarget{.printer = "demo", .file = {}, .format = {}})) {
        if (e.command.at(0) != "certificate" || !guias.count(e.command.at(1))) continue;
        EXPECT_EQ(e.caption, "Guia de trânsito: " + e.command.at(2));
        submenus[e.command[1]] = e.submenu;
        documents[e.command[1]].push_back(e.command[2]);
    }
    EXPECT_EQ(submenus, guias);
    EXPECT_EQ(documents["ex_impressao_guia_transito_fendari"], std::vector<std::string>{"fendari-guia"});
    EXPECT_EQ(documents["ex_impressao_guia_transito_brestova_sardovel"],
              (std::vector<std::string>{"sardovel-comestivel", "sardovel-guia", "sardovel-outros"}));
    EXPECT_EQ(
        documents["ex_ImpressaoGuiaTransitoBrestovaGaldrin"],
        (std::vector<std::string>{"brestova-galdrin-comestivel", "brestova-galdrin-guia", "brestova-galdrin-outros"}));
    const auto& brestova = documents["ex_impressao_guia_transito_brestova"];
    for (const char* d : {"comestivel", "guia-brestova", "outros"})
        EXPECT_NE(std::find(brestova.begin(), brestova.end(), d), brestova.end()) << d;
    // Each certificate and guide offered prints, as its kept prints show; the order without an invoice is
    // not offered.
    for (const auto& e : host::PrintMenu(host::PrintTarget{.printer = "demo", .file = {}, .format = {}})) {
        if (e.command.at(0) != "certificate") continue;
        EXPECT_NE(e.command[2], "sem-produtos") << e.command[1];
        for (const auto& [document, section] : KeptPrints("certificate", e.command[1])) {
            if (document == e.command[2]) {
                EXPECT_EQ(section.rfind("\nstatus 0\n", 0), 0u) << e.command[1] << " " << document << section;
            }
        }
    }

    std::string log, status;
    QMainWindow* main = nullptr;
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && Trigger(*main, "Guia de trânsito: fendari-guia"); },
        [&] {
            if (!CommandEnded(*main, status, log)) return false;
            Screenshot(*main, "main-window-fendari-guide");
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_EQ(status, "Concluído.") << log;
    EXPECT_NE(log.find("erp-host-ex_impressao_guia_transito_fendari-fendari-guia.pdf (1 página)."), std::string::npos)
        << log;
}

// The single-routine layouts of Nuvendo, Zenthari, Selvardo and Dorvanel each under its submenu, over the
// demo documents of its family; the Dorvanel guide printed from the menu tells the page it set.
TEST(DesktopMainWindow, ItsPrintMenuOffersTheSingleRoutineLayouts) {
    std::map<std::string, std::vector<std::string>> documents;
    std::map<std::string, std::string> submenus;
    for (const auto& e : host::PrintMenu(host::PrintTarget{.printer = "demo", .file = {}, .format = {}})) {
        if (e.command.at(0) != "certificate") continue;
        documents[e.command[1]].push_back(e.command[2]);
        submenus[e.command[1]] = e.submenu;
    }
    const std::vector<std::string> nuvendo = {"nuvendo-certificado", "nuvendo-guia"};
    const std::vector<std::string> para = {"nuvendo-para-certificado", "nuvendo-para-guia"};
    const std::map<std::string, std::pair<std::string, std::vector<std::string>>> expected = {
        {"ex_impressao_certificado_sanitario_nuvendo", {"Nuvendo", nuvendo}},
        {"ex_impressao_guia_transito_nuvendo", {"Nuvendo", nuvendo}},
        {"ex_impressao_certificado_sanitario_nuvendo_para", {"Nuvendo Para", para}},
        {"ex_impressao_guia_transito_nuvendo_para", {"Nuvendo Para", para}},
        {"ex_impressao_certificado_sanitario_zenthari", {"Zenthari", {"zenthari-certificado"}}},
        {"ex_impressao_guia_transito_selvardo", {"Selvardo", {"selvardo-guia"}}},
        {"ex_impressao_guia_transito_dorvanel", {"Dorvanel", {"dorvanel-guia"}}},
    };
    for (const auto& [name, menu] : expected) {
        EXPECT_EQ(submenus[name], menu.first) << name;
        EXPECT_EQ(documents[name], menu.second) << name;
    }

    std::string log, status;
    QMainWindow* main = nullptr;
    const std::vector<std::function<bool()>> steps = {
        [&] { return (main = MainWindow()) && Trigger(*main, "Guia de trânsito: dorvanel-guia"); },
        [&] {
            if (!CommandEnded(*main, status, log)) return false;
            Screenshot(*main, "main-window-dorvanel");
            main->close();
            return true;
        },
    };
    RunMainWindowSteps(steps);
    EXPECT_EQ(status, "Concluído.") << log;
    EXPECT_NE(log.find("erp-host-ex_impressao_guia_transito_dorvanel-dorvanel-guia.pdf (1 página)."), std::string::npos)
        << log;
}

}  // namespace

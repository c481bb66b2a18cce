// The host's main window on the desktop: its menu opens a module of the real library as windows.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/erp_host/host_app.h"

namespace {

QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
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
            for (QAction* a : main->findChildren<QAction*>())
                if (a->text() == "Ordem de Recebimento") {
                    triggered = true;
                    a->trigger();
                }
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible() || qobject_cast<QMessageBox*>(w)) continue;
            if (w->objectName().isEmpty() || w->windowTitle().isEmpty()) continue;
            if (form_title.empty()) {
                form_title = w->windowTitle().toStdString();
                w->grab().save(QString::fromStdString((std::filesystem::current_path() / "desktop-main-window-form.png").string()));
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
                main->grab().save(QString::fromStdString((std::filesystem::current_path() / "desktop-main-window.png").string()));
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
    QTimer::singleShot(120000, [] { QApplication::closeAllWindows(); });  // never waits for ever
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

}  // namespace

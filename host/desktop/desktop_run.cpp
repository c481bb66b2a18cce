#include "host/desktop/desktop_run.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "host/desktop/desktop_presenter.h"

namespace host::desktop {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The application object that exists (a caller's may come and go), else one made for the process on the
// calling thread.
QApplication& App() {
    static int argc = 1;
    static char name[] = "erp-host";
    static char* argv[] = {name, nullptr};
    auto* app = qApp ? static_cast<QApplication*>(qApp) : new QApplication(argc, argv);
    // Only the end of the libraries' work ends the loop: a form's window closing does not.
    app->setQuitOnLastWindowClosed(false);
    return *app;
}

}  // namespace

std::optional<std::pair<std::uint64_t, hostapi::UserAct>> NextFormAct(hostapi::Presenter& desktop) {
    return static_cast<DesktopPresenter&>(desktop).NextAct();
}

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunOnDesktop(const std::function<int(hostapi::Presenter&)>& work) {
    QApplication& app = App();
    DesktopPresenter presenter;
    int status = 1;
    std::thread libraries([&] {
        status = work(presenter);
        QMetaObject::invokeMethod(&app, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    libraries.join();
    return status;
}

int RunMainWindow(const std::vector<MenuEntry>& entries, const CommandRunner& run) {
    QApplication& app = App();
    auto presenter = std::make_unique<DesktopPresenter>();
    QMainWindow window;
    window.setObjectName("F_Principal");
    window.setWindowTitle("Korva");
    auto* log = new QPlainTextEdit(&window);
    log->setReadOnly(true);
    window.setCentralWidget(log);
    window.resize(720, 420);
    std::map<std::string, QMenu*> menus;
    std::unique_ptr<std::thread> running;
    std::vector<QAction*> actions;
    auto finished = [&](int status, const std::string& printed) {
        if (running) running->join();
        running.reset();
        log->appendPlainText(Q(printed));
        window.statusBar()->showMessage(status == 0 ? "Concluído." : "Terminou com erro.");
        for (QAction* a : actions) a->setEnabled(true);
    };
    for (const MenuEntry& e : entries) {
        QMenu*& menu = menus[e.menu];
        if (!menu) menu = window.menuBar()->addMenu(Q(e.menu));
        QAction* action = menu->addAction(Q(e.caption));
        actions.push_back(action);
        QObject::connect(action, &QAction::triggered, &window, [&, e] {
            if (running) return;
            for (QAction* a : actions) a->setEnabled(false);
            window.statusBar()->showMessage(Q(e.caption + "..."));
            running = std::make_unique<std::thread>([&, e] {
                std::ostringstream out;
                int status = 1;
                try {
                    status = run(e.command, *presenter, out, out);
                } catch (const std::exception& ex) {
                    out << "erp-host: " << ex.what() << "\n";
                }
                const std::string printed = out.str();
                QMetaObject::invokeMethod(&window, [&, status, printed] { finished(status, printed); },
                                          Qt::QueuedConnection);
            });
        });
    }
    QMenu* sair = window.menuBar()->addMenu("&Sistema");
    QObject::connect(sair->addAction("Sai&r"), &QAction::triggered, &window, &QMainWindow::close);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, [&] {
        if (!window.isVisible()) QApplication::quit();
    });
    app.exec();
    // Closing the main window while a command runs ends the forms' waits, so the command unwinds.
    presenter->Close();
    if (running) {
        while (running) app.processEvents(QEventLoop::AllEvents, 50);
    }
    return 0;
}

}  // namespace host::desktop

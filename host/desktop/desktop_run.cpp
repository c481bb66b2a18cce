#include "host/desktop/desktop_run.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/desktop/desktop_presenter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTranslator>
#include <QUrl>

namespace host::desktop {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The application object that exists (a caller's may come and go), else one made for the process on the
// calling thread.
QApplication& App() {
    static int argc = 1;
    static char name[] = "erp-host";
    static char* argv[] = {name, nullptr};
    auto* app = qApp ? static_cast<QApplication*>(qApp) : new QApplication(argc, argv);
    // Only the end of the libraries' work ends the loop: a form's window closing does not.
    app->setQuitOnLastWindowClosed(false);
    InstallTranslations(*app);
    return *app;
}

}  // namespace

void InstallTranslations(QApplication& app) {
    // Once per application: Qt's own dialogs (the file dialog) in Portuguese, where the system has them.
    // The translator lives as long as the process (a heap one owned by an application that outlives the
    // leak check was reported as lost).
    static QTranslator qt;
    static bool loaded = qt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || app.property("korva_pt_BR").toBool()) return;
    app.setProperty("korva_pt_BR", true);
    QApplication::installTranslator(&qt);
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
        QMetaObject::invokeMethod(
            &app, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    libraries.join();
    return status;
}

int RunMainWindow(const std::vector<MenuEntry>& entries, MainWindowHost& host) {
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
    std::vector<QAction*> actions;

    // The entries the menu asked for, which the libraries' thread runs in order.
    std::mutex lock;
    std::deque<size_t> requested;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        QMenu*& menu = menus[e.menu];
        if (!menu) menu = window.menuBar()->addMenu(Q(e.menu));
        QMenu* in = menu;
        if (!e.submenu.empty()) {
            QMenu*& sub = menus[e.menu + "\n" + e.submenu];
            if (!sub) sub = menu->addMenu(Q(e.submenu));
            in = sub;
        }
        QAction* action = in->addAction(Q(e.caption));
        actions.push_back(action);
        QObject::connect(action, &QAction::triggered, &window, [&, i] {
            for (QAction* a : actions) a->setEnabled(false);
            window.statusBar()->showMessage(Q(entries[i].caption + "..."));
            {
                std::lock_guard<std::mutex> guard(lock);
                requested.push_back(i);
            }
            presenter->Wake();
        });
    }
    QMenu* sair = window.menuBar()->addMenu("&Sistema");
    QObject::connect(sair->addAction("Sai&r"), &QAction::triggered, &window, &QMainWindow::close);

    // What the libraries' thread tells the window: what a command printed, the status, and which entries
    // stay disabled as open.
    auto tell = [&](const std::string& printed, const QString& status, const std::vector<bool>& open,
                    const std::string& opens = {}) {
        QMetaObject::invokeMethod(
            &window,
            [&, printed, status, open, opens] {
                if (!printed.empty()) log->appendPlainText(Q(printed));
                // What a print wrote opens in the desktop's viewer; the log has named the file.
                if (!opens.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(Q(opens)));
                window.statusBar()->showMessage(status);
                for (size_t i = 0; i < actions.size(); ++i) actions[i]->setEnabled(!open[i]);
            },
            Qt::QueuedConnection);
    };
    std::atomic<bool> ended = false;
    std::thread libraries([&] {
        std::vector<bool> open(entries.size(), false);
        auto still_open = [&] {
            for (size_t i = 0; i < entries.size(); ++i) open[i] = host.Open(entries[i].command);
        };
        while (auto act = presenter->NextAct()) {
            if (act->first != 0) {
                const std::vector<bool> before = open;
                host.Perform(act->first, act->second, *presenter);
                still_open();
                // A module whose last form closed has ended.
                if (open != before) tell("", "Concluído.", open);
                continue;
            }
            for (;;) {
                size_t i;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (requested.empty()) break;
                    i = requested.front();
                    requested.pop_front();
                }
                std::ostringstream out;
                int status = 1;
                // The file a print writes is opened only where this run wrote it.
                std::error_code gone;
                if (!entries[i].opens.empty()) std::filesystem::remove(entries[i].opens, gone);
                try {
                    status = host.Run(entries[i].command, *presenter, out, out);
                } catch (const std::exception& e) {
                    out << "erp-host: " << e.what() << "\n";
                }
                still_open();
                // The entry, then what its command told the clerk.
                std::string told = out.str();
                while (!told.empty() && told.back() == '\n') told.pop_back();
                const MenuEntry& e = entries[i];
                if (!told.empty()) told = (e.submenu.empty() ? e.caption : e.submenu + " › " + e.caption) + ": " + told;
                tell(told,
                     open[i] ? Q("Janela aberta: " + entries[i].caption)
                             : QString(status == 0 ? "Concluído." : "Terminou com erro."),
                     open,
                     status == 0 && std::filesystem::exists(entries[i].opens, gone) ? entries[i].opens : std::string());
            }
        }
        host.CloseAll();
        ended = true;
    });

    window.show();
    // Closing the main window ends the host: the forms still open go with it. (quit() would first ask
    // every window to close, which a form's window leaves to its form.)
    struct Closing : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close)
                QMetaObject::invokeMethod(
                    qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
            return false;
        }
    } closing;
    window.installEventFilter(&closing);
    app.exec();
    window.removeEventFilter(&closing);
    // The waits of the forms end, so a command or an open module unwinds; the windows keep answering the
    // libraries' calls meanwhile.
    presenter->Close();
    while (!ended) app.processEvents(QEventLoop::AllEvents, 50);
    libraries.join();
    app.processEvents();  // what the libraries' thread told the window last
    return 0;
}

}  // namespace host::desktop

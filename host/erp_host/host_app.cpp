#include "host/erp_host/host_app.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "host/desktop/desktop_run.h"
#include "host/erp_host/certificate_command.h"
#include "host/erp_host/console_presenter.h"
#include "host/erp_host/demo_data.h"
#include "host/erp_host/input_file.h"
#include "host/erp_host/open_command.h"
#include "host/erp_host/plugin.h"
#include "host/erp_host/print_invoice.h"
#include "host/erp_host/print_menu.h"
#include "host/erp_host/soap_call.h"
#include "host/erp_host/soap_describe.h"
#include "host/login/login.h"
#include "host/packages/korva_packages.h"
#include "host/schema/schema_loader.h"
#include "platform/db/database.h"
#include "platform/dbengine/engine.h"
#include "platform/hostapi/exports.h"
#include "platform/os/installation.h"
#include "platform/os/printers.h"
#include "platform/vcl/presenter.h"

extern char** environ;

namespace host {

namespace {

constexpr const char* kMarker = "*BDE*";
constexpr const char* kDemoServer = "KORVA_DEMO";

struct Options {
    std::optional<std::string> folder;
    std::string user = "DEMO";
    std::string language = "1";
    std::optional<std::string> script;
    bool echo = false;      // the console prints each command line it reads
    std::string presenter;  // "desktop", "console", or empty: the desktop when a display is there
    double clock_offset_hours = 0;
    PrintTarget print;
    std::vector<std::string> command;
};

Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--db") {
            o.folder = value();
        } else if (a == "--user") {
            o.user = value();
        } else if (a == "--language") {
            o.language = value();
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--echo") {
            o.echo = true;
        } else if (a == "--presenter") {
            o.presenter = value();
            if (o.presenter != "desktop" && o.presenter != "console")
                throw UsageError("--presenter takes desktop or console, not '" + o.presenter + "'");
        } else if (a == "--clock-offset") {
            const std::string v = value();
            char* end = nullptr;
            o.clock_offset_hours = std::strtod(v.c_str(), &end);
            if (!IsDecimalNumber(v)) throw UsageError("--clock-offset needs a number of hours, not '" + v + "'");
        } else if (a == "--printer") {
            o.print.printer = value();
        } else if (a == "--out") {
            o.print.file = value();
        } else if (a == "--format") {
            o.print.format = value();
            if (o.print.format != "text" && o.print.format != "escp" && o.print.format != "pdf")
                throw UsageError("--format is text, escp or pdf, not '" + o.print.format + "'");
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + a);
        } else {
            o.command.push_back(a);
            // A command with options of its own takes the rest of the line.
            if (o.command.size() == 1 && a == "print-invoice") {
                o.command.insert(o.command.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                break;
            }
        }
    }
    if (o.print.printer && o.print.file) throw UsageError("--printer and --out exclude each other");
    return o;
}

// The role password as the installation sets it, where the libraries read it too.
std::optional<std::string> RolePasswordSetting() {
    return os::InstallationSetting("ROLE_PASSWORD", "KORVA_ROLE_PASSWORD");
}

// How long a write waits for another session's lock before ORA-00054: LOCK_WAIT_MS= in korva.conf or
// KORVA_LOCK_WAIT_MS, 2000 unless set.
int LockWaitSetting() {
    auto text = os::InstallationSetting("LOCK_WAIT_MS", "KORVA_LOCK_WAIT_MS");
    if (!text) return 2000;
    int ms = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), ms);
    if (ec != std::errc() || end != text->data() + text->size() || ms < 0 || ms > 3600000)
        throw UsageError(
            "the lock wait LOCK_WAIT_MS (KORVA_LOCK_WAIT_MS) must be a whole number of milliseconds "
            "from 0 to 3600000, not '" +
            *text + "'");
    return ms;
}

std::string RequiredRolePassword() {
    auto p = RolePasswordSetting();
    if (!p)
        throw UsageError(
            "the password of the role KORVA_USER is not configured: set KORVA_ROLE_PASSWORD or "
            "ROLE_PASSWORD in korva.conf beside erp-host");
    return *p;
}

std::string RequiredUserPassword(const std::string& user) {
    const char* env = std::getenv("KORVA_PASSWORD");
    if (!env || !*env) throw UsageError("the password of " + user + " is read from KORVA_PASSWORD, which is not set");
    return env;
}

struct Row {
    std::string name;  // without the marker
    std::string value;
};

// The connection parameters as the host leaves them. The password goes along because the webhook
// client of the libraries opens a connection of its own from these parameters; the table is private
// to this session and DBSync deletes the rows.
std::vector<Row> SessionRows(const Options& o, const std::string& server, const std::string& password) {
    return {
        {"SERVER NAME", server},  {"USER NAME", o.user},    {"PASSWORD", password},
        {"LANGUAGE", o.language}, {"DEFAULT COMPANY", "1"},
    };
}

void WriteRows(dbengine::Session& s, const std::vector<Row>& rows) {
    using dbengine::Value;
    int n = 1;
    for (const auto& r : rows)
        s.Execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)",
                  {{"NAME", Value::Text(std::string(kMarker) + r.name)},
                   {"C_VALUE", Value::Text(r.value)},
                   {"N_VALUE", Value::Integer(n++)}});
}

// What the library took at DBSync, read back from it, one NAME=VALUE line each.
void TellReceived(const Plugin& p, std::ostream& out) {
    auto received = reinterpret_cast<ReceivedParametersFn>(p.Symbol(kReceivedParametersSymbol));
    if (!received) throw std::runtime_error(p.Path() + " has no entry point " + kReceivedParametersSymbol);
    const ReceivedParameterFn print = [](void* context, const char* line) {
        *static_cast<std::ostream*>(context) << line << '\n';
    };
    received(print, &out);
    out.flush();
}

int64_t RowsLeft(dbengine::Session& s) {
    return s.QueryValue("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'").AsInteger();
}

// What an init that did not end leaves in its folder: the private folder it was building in.
constexpr const char* kInitStaging = ".init-";

std::vector<std::filesystem::path> StagingFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(kInitStaging, 0) == 0) found.push_back(e.path());
    return found;
}

// init is all or nothing: the database is built in a private folder inside the target and its files are
// moved up once it is whole, the catalog last, since a folder without a catalog holds no database. A
// failure removes what it made; a kill leaves only the private folder, which the next init sweeps and
// check reports. The target must be new or empty, and ends up readable by its owner only.
// On a server: an empty database gets the schema and the demo data, all or nothing (the engine refuses one
// that holds them, changing nothing).
int InitServer(const Options& o, const std::string& role_password, const std::string& user_password,
               std::ostream& out) {
    dbengine::Database::CreateServer(*o.folder, ProjectDatabaseConfig(), [&](dbengine::Database& db) {
        LoadProjectSchema(db);
        InstallServerPackages(db);
        RegisterProjectPackages(db);
        LoadDemoData(db, o.user, user_password, role_password);
    });
    out << "created the schema and the demo data in the " << dbengine::Database::ServerDisplayName(*o.folder)
        << "; user " << o.user << std::endl;
    return 0;
}

int Init(const Options& o, std::ostream& out) {
    namespace fs = std::filesystem;
    if (!o.folder) throw UsageError("init needs --db FOLDER");
    const std::string role_password = RequiredRolePassword();
    const std::string user_password = RequiredUserPassword(o.user);
    if (dbengine::Database::IsServerConnection(*o.folder)) return InitServer(o, role_password, user_password, out);
    const fs::path target(*o.folder);
    std::error_code ec;
    if (fs::exists(target / "_catalog.db", ec)) throw std::runtime_error(*o.folder + " already holds a database");
    const auto status = fs::status(target, ec);
    const bool made = !fs::exists(status);
    if (made) {
        fs::create_directories(target, ec);
        if (ec) throw std::runtime_error("cannot create " + *o.folder + ": " + ec.message());
    } else if (!fs::is_directory(status)) {
        throw std::runtime_error(*o.folder + " is not a folder");
    } else {
        for (const auto& stale : StagingFolders(target)) fs::remove_all(stale, ec);
        if (!fs::is_empty(target, ec))
            throw std::runtime_error(*o.folder + " is not empty: init makes a database in a new or empty folder");
    }
    // The files hold password hashes: another user who may write the folder could swap them.
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) throw std::runtime_error("cannot make " + *o.folder + " private: " + ec.message());

    std::string pattern = (target / (std::string(kInitStaging) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + *o.folder);
    const fs::path staging(pattern);
    std::vector<fs::path> moved;
    {
        vcl::ScopeFail cleanup([&] {
            fs::remove_all(staging, ec);
            for (const auto& f : moved) fs::remove(f, ec);
            if (made) fs::remove(target, ec);
        });
        {
            auto db = dbengine::Database::CreateFolder(staging.string(), ProjectDatabaseConfig());
            RegisterProjectPackages(*db);
            LoadProjectSchema(*db);
            LoadDemoData(*db, o.user, user_password, role_password);
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(staging))
            if (e.path().filename() != "_catalog.db") files.push_back(e.path().filename());
        files.push_back("_catalog.db");
        for (const auto& f : files) {
            fs::rename(staging / f, target / f);
            moved.push_back(target / f);
        }
        fs::remove(staging);
    }
    out << "created " << *o.folder << " with the schema and the demo data; user " << o.user << std::endl;
    return 0;
}

// Reports every problem of the folder's files with its file, and an init that did not end; the status says
// whether there was any.
int Check(const Options& o, std::ostream& out) {
    if (!o.folder) throw UsageError("check needs --db FOLDER");
    if (dbengine::Database::IsServerConnection(*o.folder))
        throw UsageError("check reads a folder's files; a database on a server is checked by the server");
    auto problems = dbengine::Database::CheckFolder(*o.folder, ProjectDatabaseConfig());
    for (const auto& stale : StagingFolders(*o.folder))
        problems.insert(problems.begin(), "unfinished: an init did not end (" + stale.filename().string() +
                                              "); run init again on an empty folder");
    for (const auto& p : problems) out << p << "\n";
    if (problems.empty()) out << *o.folder << ": no problems found" << std::endl;
    return problems.empty() ? 0 : 1;
}

// The database a run works on, logged in, with what the libraries' hand-over names.
struct Connection {
    std::unique_ptr<dbengine::Database> db;
    std::unique_ptr<dbengine::Session> session;
    std::string server, user_password;
};

// The demo database the lines of a batch start from: made for the first line that runs on one and copied for
// each, so every line has a fresh database of its own, as when it runs alone.
struct DemoOriginal {
    std::string user;
    std::optional<std::string> role_setting;
    std::string user_password, role_password;
    std::unique_ptr<dbengine::Database> db;
};

Connection Connect(const Options& o, DemoOriginal* original = nullptr) {
    Connection c;
    std::string role_password;
    if (o.folder) {
        role_password = RequiredRolePassword();
        c.user_password = RequiredUserPassword(o.user);
        c.db = OpenProjectDatabase(*o.folder);
        // The name the libraries are handed: a server's is shown, never its whole connection string.
        c.server = dbengine::Database::IsServerConnection(*o.folder) ? dbengine::Database::ServerDisplayName(*o.folder)
                                                                     : *o.folder;
    } else {
        // A fresh demo database for this run; the passwords exist only while it runs. A role password the
        // installation sets is used as it is; otherwise this run's one is set where the libraries read it.
        auto configured = RolePasswordSetting();
        if (original && original->db && original->user == o.user && original->role_setting == configured) {
            role_password = original->role_password;
            c.user_password = original->user_password;
            c.db = original->db->CopyToMemory();
        } else {
            role_password = configured ? *configured : RandomSecret();
            c.user_password = RandomSecret();
            c.db = NewProjectDatabase();
            LoadDemoData(*c.db, o.user, c.user_password, role_password);
            if (original) *original = {o.user, configured, c.user_password, role_password, c.db->CopyToMemory()};
        }
        if (!configured) setenv("KORVA_ROLE_PASSWORD", role_password.c_str(), 1);
        c.server = kDemoServer;
    }
    // Every connection of this process by the name the libraries are handed reaches this database, so
    // the libraries' own connections (the webhook client's) never open the folder a second time.
    db::RegisterServer(c.server, c.db.get());
    c.db->SetBusyTimeout(LockWaitSetting());
    c.session = Login(*c.db, o.user, c.user_password, role_password);
    c.session->SetClockOffset(o.clock_offset_hours / 24.0);
    return c;
}

// What the main window's commands share: one database (what one changes the next sees), the modules they
// left open, and the libraries handed the connection. A library is handed it once: another DBSync would
// close the datasets of the forms it shows.
struct MainWindowState {
    Connection connection;
    OpenModules modules{};
    std::set<std::string> synced{};
};

// The forms of a run go to the given presenter, or to the console's (answers read from --script or in).
// The run works on the main window's connection, when given, or on its own.
int Run(const Options& o, std::istream& in, std::ostream& out, std::ostream& err, hostapi::Presenter* shown = nullptr,
        MainWindowState* window = nullptr) {
    std::optional<PrintInvoiceRequest> print_invoice;
    if (o.command.front() == "print-invoice")
        print_invoice = ParsePrintInvoice({o.command.begin() + 1, o.command.end()});

    Connection own;
    if (!window) own = Connect(o);
    Connection& connection = window ? window->connection : own;
    dbengine::Session* session = connection.session.get();
    const std::string& server = connection.server;
    const std::string& user_password = connection.user_password;

    std::istringstream script;
    if (o.script) script.str(ReadInputFile(*o.script));
    ConsolePresenter console(o.script ? static_cast<std::istream&>(script) : in, out, o.echo);
    hostapi::Presenter& presenter = shown ? *shown : console;

    // The run's default printer: a queue, or with '/' a file each job replaces.
    if (o.print.printer) os::SetProcessDefaultPrinter(*o.print.printer);

    const std::string& command = o.command.front();
    // The hand-over of sync, for the commands that load a library themselves.
    const auto session_rows = SessionRows(o, server, user_password);
    const auto handed_over = [&](Plugin& p) { return window && !window->synced.insert(p.Path()).second; };
    const auto hand_over = [&](Plugin& p) {
        if (handed_over(p)) return;
        WriteRows(*session, session_rows);
        p.Get<DBSyncFn>("DBSync")(nullptr, session, nullptr);
    };
    if (command == "open")
        return window ? window->modules.Open(o.command, presenter, hand_over, err)
                      : OpenModule(o.command, presenter, hand_over, err);
    if (command == "certificate") return RunCertificate(o.command, o.print, *session, presenter, hand_over, out, err);
    if (print_invoice) {
        vcl::PresenterScope host_dialogs(presenter);  // the host's own: the printer set-up, the error box
        return PrintInvoice(
            *print_invoice, *session,
            [&](Plugin& p) {
                p.SetPresenter(&presenter);
                hand_over(p);
            },
            out, err);
    }
    if (command != "sync") throw UsageError("unknown command " + command);

    int status = 0;
    {
        std::vector<std::unique_ptr<Plugin>> plugins;
        plugins.push_back(std::make_unique<Plugin>(PluginPath("libprodpatch.so")));
        plugins.push_back(std::make_unique<Plugin>(PluginPath("librecvpatch.so")));
        try {
            for (auto& p : plugins) {
                p->SetPresenter(&presenter);
                hand_over(*p);
                // What the library holds now, read back from it.
                out << p->Path().substr(p->Path().rfind('/') + 1) << " received:" << std::endl;
                TellReceived(*p, out);
            }
            out << "rows left: " << RowsLeft(*session) << std::endl;
        } catch (const std::exception& e) {
            err << "erp-host: " << e.what() << std::endl;
            status = 1;
        }
        for (auto& p : plugins) Release(*p);
        plugins.clear();
    }
    try {
        session->QueryValue("SELECT 1 FROM DUAL");
        out << "host connection: open" << std::endl;
    } catch (const std::exception& e) {
        err << "erp-host: the host's connection no longer answers: " << e.what() << std::endl;
        status = 1;
    }
    return status;
}

// The desktop shows the forms when asked, or by default when a display is there and no script answers.
bool OnDesktop(const Options& o) {
    if (o.presenter.empty()) return !o.script && desktop::DisplayAvailable();
    return o.presenter == "desktop";
}

// What the host's main window offers: each module the host opens, the prints with the demo documents and
// the hand-over of the connection.
std::vector<desktop::MenuEntry> MainMenu(const PrintTarget& print) {
    static const std::map<std::string, std::string> kCaptions = {
        {"produtos", "Cadastro de Produtos"},
        {"ordem-recebimento", "Ordem de Recebimento"},
    };
    std::vector<desktop::MenuEntry> entries;
    for (const ModuleEntry& m : Modules()) {
        auto caption = kCaptions.find(m.Name);
        entries.push_back({"&Módulos", caption != kCaptions.end() ? caption->second : m.Name, {"open", m.Name}});
    }
    for (desktop::MenuEntry& e : PrintMenu(print)) entries.push_back(std::move(e));
    entries.push_back({"&Bibliotecas", "Sincronizar as bibliotecas", {"sync"}});
    return entries;
}

}  // namespace

std::string HostUsage() {
    // The module names come from the open command's table.
    auto ModuleNames = [] {
        std::string names;
        for (const auto& m : Modules()) names += (names.empty() ? "" : ", ") + std::string(m.Name);
        return names;
    };
    return "usage: erp-host init --db FOLDER|postgresql://...|service=NAME\n"
           "       erp-host check --db FOLDER\n"
           "       erp-host [--db FOLDER|postgresql://...|service=NAME] [--user NAME] [--language N] [--script FILE "
           "[--echo]] [--clock-offset HOURS] "
           "[--presenter desktop|console] [--printer NAME] COMMAND\n"
           "commands:\n"
           "  sync    hands the connection to both libraries and shows the parameters they received\n"
           "  open NAME  opens a module's list form: " +
           ModuleNames() +
           "\n"
           "  [--printer NAME | --out FILE [--format text|escp|pdf]] certificate EXPORT DOCUMENT | certificate list\n"
           "          prints a certificate or guide of a document (a demo name or a file) through recvpatch\n"
           "  print-invoice EXPORT KEY [EXPORT KEY ...] (--printer NAME | --out FILE.txt|.prn|.pdf) [--cliente N]\n"
           "          [--transportadora N] [--propriedade N] [--no-invoice]   prints goods-receipt invoices\n"
           "  soap-describe [--library prodpatch|recvpatch] [--module NAME]\n"
           "          prints a library's SOAP registrations (NAME: that service module alone); opens no database\n"
           "  soap-call [--library prodpatch|recvpatch] --url URL [--ca-file FILE] [--timeout SECONDS] PORT\n"
           "          OPERATION [NAME=VALUE | NAME=@FILE | NAME=env:VARIABLE]...   calls a SOAP operation over\n"
           "          HTTPS and prints its result; opens no database\n"
           "  batch LIST  runs each line of LIST, a certificate or print-invoice command line, as erp-host would run\n"
           "          it alone, the libraries started once; the Nth line's output goes to LIST.N.out and LIST.N.err\n"
           "Forms show as windows with --presenter desktop, the default when DISPLAY or WAYLAND_DISPLAY is set and\n"
           "no --script answers them; on the desktop erp-host without a command opens the host's main window.\n"
           "Without --db a fresh demo database in memory is used. With --db the user's password is read from\n"
           "KORVA_PASSWORD and the role password from KORVA_ROLE_PASSWORD or korva.conf beside erp-host.\n"
           "A server's password is libpq's: its password file (~/.pgpass, PGPASSFILE) or PGPASSWORD, never --db.\n";
}

namespace {

// Runs a command, answering a refused command line with its usage (status 2) and a failure with its message.
int Guarded(std::ostream& err, const std::function<int()>& command) {
    try {
        return command();
    } catch (const UsageError& e) {
        err << "erp-host: " << e.what() << "\n" << HostUsage();
        return 2;
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        return 1;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// What the main window tells the clerk of a command: where each print went and its pages. The command
// line's own report (a certificate's variables, the parameters sync handed over) is not the clerk's.
std::string ClerkAccount(const std::vector<std::string>& command, int status, const std::string& report) {
    std::string told;
    for (const std::string& line : Lines(report)) {
        const bool preview = line.rfind("preview: ", 0) == 0;
        const size_t pages = line.rfind(", pages: ");
        if ((!preview && line.rfind("printed: ", 0) != 0) || pages == std::string::npos) continue;
        const std::string where = line.substr(9, pages - 9), count = line.substr(pages + 9);
        told += std::string(preview ? "Visualização gravada em " : "Impresso em ") + where + " (" + count +
                (count == "1" ? " página" : " páginas") + ").\n";
    }
    const bool prints = !command.empty() && (command[0] == "print-invoice" || command[0] == "certificate");
    if (prints && status == 0 && told.empty()) told = "Nada foi impresso.\n";
    return told;
}

// Why a command failed, as the libraries and the host said it, without the host's name before each line.
std::string ClerkReasons(const std::string& errors) {
    std::string told;
    for (std::string line : Lines(errors)) {
        if (line.rfind("erp-host: ", 0) == 0) line.erase(0, 10);
        told += line + "\n";
    }
    return told;
}

// The host's side of the main window: its commands run with the window's options on its state.
class MainWindow : public desktop::MainWindowHost {
public:
    MainWindow(const Options& options, std::istream& in, MainWindowState& state)
        : FOptions(options), FIn(in), FState(state) {}

    int Run(const std::vector<std::string>& command, hostapi::Presenter& presenter, std::ostream& out,
            std::ostream& err) override {
        std::ostringstream report, errors;
        const int status = Guarded(errors, [&] {
            // A menu's command line may carry print options of its own (a certificate's --out), read as
            // the command line reads them.
            const Options asked = Parse(command);
            Options run = FOptions;
            run.command = asked.command;
            if (asked.print.printer || asked.print.file) run.print = asked.print;
            return host::Run(run, FIn, report, errors, &presenter, &FState);
        });
        out << ClerkAccount(command, status, report.str());
        err << ClerkReasons(errors.str());
        return status;
    }
    bool Open(const std::vector<std::string>& command) const override {
        return command.size() == 2 && command[0] == "open" && FState.modules.IsOpen(command[1]);
    }
    void Perform(std::uint64_t form, const hostapi::UserAct& act, hostapi::Presenter& presenter) override {
        FState.modules.Perform(form, act, presenter);
    }
    void CloseAll() override { FState.modules.CloseAll(); }

private:
    const Options& FOptions;
    std::istream& FIn;
    MainWindowState& FState;
};

// The process's standard output and error output go to files while it lives (everything a run writes there,
// the libraries' own lines too), and back where they were after.
class StandardStreamsTo {
public:
    StandardStreamsTo(const std::string& out, const std::string& err) {
        Flush();
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) FSaved.push_back(dup(fd));
        if (!To(STDOUT_FILENO, out) || !To(STDERR_FILENO, err)) {
            const std::string reason = std::strerror(errno);
            Restore();
            throw std::runtime_error("batch: cannot write " + out + " or " + err + ": " + reason);
        }
    }
    ~StandardStreamsTo() { Restore(); }
    StandardStreamsTo(const StandardStreamsTo&) = delete;
    StandardStreamsTo& operator=(const StandardStreamsTo&) = delete;

private:
    static void Flush() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    static bool To(int fd, const std::string& path) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) return false;
        const bool ok = dup2(file, fd) == fd;
        close(file);
        return ok;
    }
    void Restore() {
        Flush();
        for (std::size_t i = 0; i < FSaved.size(); ++i)
            if (FSaved[i] >= 0) {
                dup2(FSaved[i], i == 0 ? STDOUT_FILENO : STDERR_FILENO);
                close(FSaved[i]);
            }
        FSaved.clear();
    }
    std::vector<int> FSaved;
};

// The process's environment, put back as it was when the scope ends (a line's --printer, the demo
// database's role password).
class EnvironmentKept {
public:
    EnvironmentKept() {
        for (char** e = environ; e && *e; ++e) FSaved.emplace_back(*e);
    }
    ~EnvironmentKept() {
        clearenv();
        for (const std::string& entry : FSaved) {
            const std::size_t eq = entry.find('=');
            if (eq != std::string::npos) setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
    }
    EnvironmentKept(const EnvironmentKept&) = delete;
    EnvironmentKept& operator=(const EnvironmentKept&) = delete;

private:
    std::vector<std::string> FSaved;
};

// erp-host batch LIST: each line of LIST that is not blank is a certificate or print-invoice command line (its
// arguments split at blanks), run in turn as erp-host alone would run it (on its own --db, or on a fresh demo
// database of its own, in the environment batch was given) with the libraries started once for the whole
// list. The Nth command's standard output goes to LIST.N.out and its error output to LIST.N.err, and batch
// prints "N STATUS" for each.
int Batch(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
    if (args.size() != 2) throw UsageError("batch takes one file of command lines: batch LIST");
    const std::string& list = args[1];
    std::vector<Options> lines;
    std::istringstream text(ReadInputFile(list));
    int number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> command;
        for (std::string w; words >> w;) command.push_back(w);
        if (command.empty()) continue;
        const std::string where = list + ":" + std::to_string(number) + ": ";
        try {
            lines.push_back(Parse(command));
        } catch (const UsageError& e) {
            throw UsageError(where + e.what());
        }
        const auto& c = lines.back().command;
        if (c.empty() || (c.front() != "certificate" && c.front() != "print-invoice"))
            throw UsageError(where + "a batch runs certificate and print-invoice command lines");
    }
    // Each line's database stays until the next line has handed the libraries its own, and the last one
    // until the libraries are released, before it.
    DemoOriginal demo;
    std::unique_ptr<MainWindowState> handed;
    KeepLibrariesStarted keep;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const Options& o = lines[n - 1];
        const std::string output = list + "." + std::to_string(n);
        int status = 0;
        {
            const EnvironmentKept environment;
            const StandardStreamsTo streams(output + ".out", output + ".err");
            status = Guarded(std::cerr, [&] {
                std::unique_ptr<MainWindowState> state(new MainWindowState{Connect(o, &demo)});
                MainWindowState& own = *state;
                std::swap(handed, state);
                return Run(o, in, std::cout, std::cerr, nullptr, &own);
            });
        }
        out << n << ' ' << status << std::endl;
    }
    return 0;
}

}  // namespace

int RunHost(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        if (!args.empty() && args.front() == "soap-describe") return SoapDescribe(args, out);
        if (!args.empty() && args.front() == "soap-call") return SoapCall(args, out);
        if (!args.empty() && args.front() == "batch") return Batch(args, in, out);
        Options o = Parse(args);
        if (o.command.empty() && OnDesktop(o)) {
            // The main window; its commands run with the options given here. The libraries stay started
            // between them (released when the window closes, before the database goes).
            MainWindowState state{Connect(o)};
            KeepLibrariesStarted keep;
            MainWindow window(o, in, state);
            return desktop::RunMainWindow(MainMenu(o.print), window);
        }
        if (args.empty()) {
            out << HostUsage() << "\nrunning: erp-host sync" << std::endl;
            return Run(Parse({"sync"}), in, out, err);
        }
        if (o.command.empty()) throw UsageError("no command given");
        if (o.command.front() == "init") return Init(o, out);
        if (o.command.front() == "check") return Check(o, out);
        if (OnDesktop(o))
            return desktop::RunOnDesktop([&](hostapi::Presenter& presenter) {
                return Guarded(err, [&] { return Run(o, in, out, err, &presenter); });
            });
        return Run(o, in, out, err);
    });
}

}  // namespace host

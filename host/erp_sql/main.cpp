// erp-sql: the database's shell. Runs a script (or standard input) on a database folder, or on a fresh
// in-memory database with the project's schema; one output line per row, values separated by "|".
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "host/schema/schema_loader.h"
#include "host/script/script.h"
#include "platform/dbengine/engine.h"

namespace {

void Usage() {
    std::cerr << "usage: erp-sql [--db FOLDER|postgresql://...|service=NAME] [--user NAME] [FILE]\n";
}

// The longest statement a script may hold (its lines together); the project's longest is about 10 KB.
constexpr std::size_t kMaxStatementBytes = 1u << 20;

enum class LineRead { Line, End, TooLong, Failed };

// One line of the script without its end, at most `room` bytes. A read that fails is told apart from the
// input's end, so a script cut short is never taken for a whole one.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t room) {
    line.clear();
    char c;
    while (in.get(c)) {
        if (c == '\n') return LineRead::Line;
        if (line.size() >= room) return LineRead::TooLong;
        line += c;
    }
    if (in.bad()) return LineRead::Failed;
    return line.empty() ? LineRead::End : LineRead::Line;
}

std::string Upper(std::string s) {
    for (auto& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

// The password never comes from the command line (it would show in the process list): it is read from
// ERP_SQL_PASSWORD or typed without echo.
std::string ReadPassword() {
    if (const char* env = std::getenv("ERP_SQL_PASSWORD")) return env;
    std::string pw;
    if (!isatty(STDIN_FILENO)) return pw;
    std::cerr << "Password: ";
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= tcflag_t(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::getline(std::cin, pw);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
    return pw;
}

// Commands of the server's shell that only shape its own screen output mean nothing here.
bool ShellOnly(const std::string& text) {
    std::string u = Upper(text);
    static const char* const kSet[] = {"SERVEROUTPUT", "ECHO",   "FEEDBACK", "LINESIZE", "PAGESIZE",
                                       "HEADING",      "DEFINE", "VERIFY",   "TERMOUT",  "TIMING",
                                       "TRIMSPOOL",    "COLSEP", "NULL"};
    if (u.rfind("SET ", 0) == 0) {
        std::string rest = u.substr(4);
        for (const char* k : kSet)
            if (rest.rfind(k, 0) == 0) return true;
    }
    return u.rfind("SPOOL", 0) == 0 || u.rfind("WHENEVER OSERROR", 0) == 0;
}

// WHENEVER SQLERROR, as the server's shell reads it: EXIT [SUCCESS | FAILURE | n | SQL.SQLCODE]
// [COMMIT | ROLLBACK] (EXIT commits unless told otherwise) or CONTINUE [COMMIT | ROLLBACK | NONE].
struct OnSqlError {
    bool Exit = false;
    int Status = 1;
    bool StatusIsCode = false;  // SQL.SQLCODE: the failing statement's ORA number, modulo 256 as a status is
    enum Then_t { None, Commit, Rollback } Then = None;
};

bool ParseWhenever(const std::string& upper, OnSqlError& policy) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < upper.size()) {
        size_t b = upper.find_first_not_of(' ', i);
        if (b == std::string::npos) break;
        size_t e = upper.find(' ', b);
        words.push_back(upper.substr(b, e == std::string::npos ? std::string::npos : e - b));
        i = e == std::string::npos ? upper.size() : e;
    }
    if (words.size() < 3 || words[0] != "WHENEVER" || words[1] != "SQLERROR") return false;
    OnSqlError p;
    size_t k = 3;
    if (words[2] == "EXIT") {
        p.Exit = true;
        p.Then = OnSqlError::Commit;
        if (k < words.size() && (words[k] == "SUCCESS" || words[k] == "FAILURE")) {
            p.Status = words[k++] == "SUCCESS" ? 0 : 1;
        } else if (k < words.size() && words[k] == "SQL.SQLCODE") {
            p.StatusIsCode = true;
            ++k;
        } else if (k < words.size() && !words[k].empty() &&
                   words[k].find_first_not_of("0123456789") == std::string::npos && words[k].size() <= 9) {
            p.Status = std::stoi(words[k++]) & 255;
        }
    } else if (words[2] != "CONTINUE") {
        return false;
    }
    if (k < words.size()) {
        if (words[k] == "COMMIT")
            p.Then = OnSqlError::Commit;
        else if (words[k] == "ROLLBACK")
            p.Then = OnSqlError::Rollback;
        else if (words[k] == "NONE" && !p.Exit)
            p.Then = OnSqlError::None;
        else
            return false;
        ++k;
    }
    if (k != words.size()) return false;
    policy = p;
    return true;
}

bool gServerOutput = false;

// What DBMS_OUTPUT gathered during the command, shown when the server output is on.
void ShowServerOutput(dbengine::Session& s) {
    dbengine::Value out = s.GetState("DBMS_OUTPUT");
    if (out.IsNull()) return;
    s.SetState("DBMS_OUTPUT", dbengine::Value());
    if (gServerOutput) std::cout << out.AsText();
}

// Runs one command and shows its rows or its error; 0 when it ran, else the error's ORA number.
int Run(dbengine::Session& s, const host::ScriptCommand& cmd) {
    try {
        auto st = s.Prepare(cmd.Text);
        if (!st->IsQuery()) {
            st->Execute();
            ShowServerOutput(s);
            return 0;
        }
        st->Open();
        int n = st->ColumnCount();
        std::string line;
        while (st->Next()) {
            line.clear();
            for (int i = 0; i < n; ++i) {
                if (i) line += '|';
                line += st->Get(i).ToString();
            }
            std::cout << line << '\n';
        }
    } catch (const dbengine::Error& e) {
        std::cout << e.what() << '\n';
        ShowServerOutput(s);
        return e.Code() != 0 ? e.Code() : 1;
    }
    ShowServerOutput(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, user, file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--db" && i + 1 < argc)
            folder = argv[++i];
        else if (a == "--user" && i + 1 < argc)
            user = argv[++i];
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            Usage();
            return 2;
        } else if (file.empty())
            file = a;
        else {
            Usage();
            return 2;
        }
    }
    std::unique_ptr<dbengine::Database> db;
    std::unique_ptr<dbengine::Session> session;
    try {
        if (folder.empty()) {
            db = host::NewProjectDatabase();
        } else {
            db = host::OpenProjectDatabase(folder);
        }
        if (!folder.empty() && !user.empty())
            session = db->Connect(user, ReadPassword());
        else
            session = db->ConnectOwner();
    } catch (const dbengine::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    // As in the server's shell, changes wait for COMMIT; leaving the shell commits them.
    session->SetAutoCommit(false);

    std::ifstream in_file;
    std::istream* in = &std::cin;
    if (!file.empty()) {
        in_file.open(file);
        if (!in_file) {
            std::cerr << "erp-sql: cannot open " << file << '\n';
            return 1;
        }
        in = &in_file;
    }
    bool interactive = file.empty() && isatty(STDIN_FILENO);
    host::ScriptReader reader;
    std::string line;
    // Without WHENEVER SQLERROR the script goes on after an error, and the exit status tells it failed.
    OnSqlError policy;
    bool failed = false, told = false;
    auto finish = [&](OnSqlError::Then_t then, int status) {
        try {
            if (then == OnSqlError::Rollback)
                session->Rollback();
            else if (then == OnSqlError::Commit)
                session->Commit();
        } catch (const dbengine::Error& e) {
            std::cout << e.what() << '\n';
            if (status == 0) status = 1;
        }
        return status;
    };
    int last_code = 0;
    auto run = [&](const host::ScriptCommand& cmd) {
        last_code = Run(*session, cmd);
        if (last_code == 0) return true;
        failed = true;
        if (!policy.Exit && policy.Then == OnSqlError::Rollback) session->Rollback();
        if (!policy.Exit && policy.Then == OnSqlError::Commit) session->Commit();
        return !policy.Exit;
    };
    // An ORA number that is a multiple of 256 would exit with 0, a failure told as success: it exits with 1.
    const auto exit_status = [&] {
        if (!policy.StatusIsCode) return policy.Status;
        return last_code % 256 != 0 ? last_code % 256 : 1;
    };
    // A statement past the bound, or input that cannot be read, ends the script: what it did since its last
    // COMMIT is rolled back.
    std::size_t number = 0, statement_bytes = 0;
    const std::string source = file.empty() ? "the standard input" : file;
    for (;;) {
        if (interactive) std::cout << (reader.Pending() ? "  > " : "SQL> ") << std::flush;
        if (!reader.Pending()) statement_bytes = 0;
        const std::size_t room = statement_bytes < kMaxStatementBytes ? kMaxStatementBytes - statement_bytes : 0;
        const LineRead read = ReadLine(*in, line, room);
        if (read == LineRead::End) break;
        ++number;
        if (read != LineRead::Line) {
            std::cerr << "erp-sql: " << source << ", line " << number << ": "
                      << (read == LineRead::Failed
                              ? "cannot be read"
                              : "a statement longer than " + std::to_string(kMaxStatementBytes) + " bytes")
                      << "; nothing more is committed\n";
            return finish(OnSqlError::Rollback, 1);
        }
        statement_bytes += line.size() + 1;
        if (!reader.Pending()) {
            std::string u = Upper(line);
            while (!u.empty() && (u.back() == ' ' || u.back() == ';' || u.back() == '\r')) u.pop_back();
            size_t b = u.find_first_not_of(' ');
            u = b == std::string::npos ? "" : u.substr(b);
            if (u == "EXIT" || u == "QUIT") break;
            if (u.rfind("SET SERVEROUTPUT ", 0) == 0) {
                gServerOutput = u.find(" ON", 16) != std::string::npos;
                continue;
            }
            if (u.rfind("WHENEVER SQLERROR", 0) == 0) {
                // An action the shell does not know stops the script: running on would apply a policy the
                // script did not ask for. What ran so far is committed, as leaving the shell does.
                if (!ParseWhenever(u, policy)) {
                    std::cout << "SP2-0591: unknown WHENEVER SQLERROR action: " << line << '\n';
                    return finish(OnSqlError::Commit, 1);
                }
                told = true;
                continue;
            }
            if (ShellOnly(u)) continue;
            if (u.rfind("PROMPT", 0) == 0 && (u.size() == 6 || u[6] == ' ')) {
                std::string rest = line.substr(line.find_first_not_of(' ') + 6);
                size_t rb = rest.find_first_not_of(' ');
                std::cout << (rb == std::string::npos ? "" : rest.substr(rb)) << '\n';
                continue;
            }
        }
        if (reader.Feed(line) && !run(reader.Take())) return finish(policy.Then, exit_status());
    }
    host::ScriptCommand rest;
    if (reader.Finish(rest) && !run(rest)) return finish(policy.Then, exit_status());
    // Told to continue, the script ends as the server's shell ends it: successfully.
    return finish(OnSqlError::Commit, failed && !told ? 1 : 0);
}

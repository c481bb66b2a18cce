#pragma once
// Runs the dialect's SQL-script files (tests/sql/*.test) on a database of either backend. A record is one of
//   statement ok | statement error ORA-nnnnn[: text]   followed by the statement,
//   query                                               followed by the statement, "----" and the rows,
//   session NAME                                        switches to (or opens) another owner session,
//   autocommit on|off
// Records are separated by blank lines; lines starting with "#" are comments. A record's statement is read
// as the database's shell reads a script (one command, its ";" or "/" optional). Rows are written as the
// shell writes them: values separated by "|", NULL as nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/dbengine/engine.h"
#include "testkit/host.h"

#include <gtest/gtest.h>

namespace dbengine::testing {

namespace fs = std::filesystem;
using dbengine::Value;

inline fs::path ScriptDir() {
    return DBENGINE_SQL_DIR;
}

inline std::vector<std::string> ScriptFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(ScriptDir(), ec))
        if (e.path().extension() == ".test") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Routines the scripts call: a function, a procedure with an OUT argument and one that fails.
inline void RegisterTestRoutines(dbengine::Database& db) {
    db.RegisterRoutine(
        {"KORVA.PKG_TESTE.DOBRO", true, {dbengine::ArgMode::In}, [](dbengine::Session&, std::vector<Value>& a) {
             return a[0].IsNull() ? Value() : Value::Number(a[0].AsNumber() * 2);
         }});
    db.RegisterRoutine({"KORVA.PKG_TESTE.QUADRADO",
                        false,
                        {dbengine::ArgMode::In, dbengine::ArgMode::Out},
                        [](dbengine::Session&, std::vector<Value>& a) {
                            a[1] = Value::Number(a[0].AsNumber() * a[0].AsNumber());
                            return Value();
                        }});
    db.RegisterRoutine({"KORVA.PKG_TESTE.FALHA", false, {}, [](dbengine::Session&, std::vector<Value>&) -> Value {
                            throw dbengine::Error(20001, "falha pedida");
                        }});
}

// The same routines as the server's functions, for a database on a server (installed before the scripts run).
inline void InstallTestRoutines(dbengine::Database& db) {
    db.RunServerScript("test routines", R"SQL(
CREATE OR REPLACE FUNCTION "KORVA"."PKG_TESTE.DOBRO"(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$ SELECT v * 2 $$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_TESTE.QUADRADO"(v numeric, OUT q numeric) LANGUAGE sql IMMUTABLE AS
  $$ SELECT v * v $$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_TESTE.FALHA"() RETURNS void LANGUAGE plpgsql AS
  $$ BEGIN RAISE EXCEPTION 'ORA-20001: falha pedida'; END $$;
)SQL");
}

struct Record {
    int Line = 0;
    std::string Kind, Arg, Sql;
    std::vector<std::string> Expected;
};

inline std::vector<Record> Parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Record> out;
    std::string line;
    int n = 0;
    Record cur;
    bool in_rows = false;
    auto flush = [&] {
        if (cur.Kind.empty()) return;
        if (!cur.Sql.empty()) {
            auto commands = host::SplitScript(cur.Sql);
            if (commands.size() != 1)
                throw std::runtime_error(path + ":" + std::to_string(cur.Line) + ": a record holds one statement");
            cur.Sql = commands.front().Text;
        }
        out.push_back(cur);
        cur = Record();
        in_rows = false;
    };
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) {
            flush();
            continue;
        }
        if (cur.Kind.empty()) {
            if (line[0] == '#') continue;
            cur.Line = n;
            size_t sp = line.find(' ');
            cur.Kind = line.substr(0, sp);
            cur.Arg = sp == std::string::npos ? "" : line.substr(sp + 1);
            continue;
        }
        if (line == "----") {
            in_rows = true;
            continue;
        }
        if (in_rows)
            cur.Expected.push_back(line);
        else
            cur.Sql += (cur.Sql.empty() ? "" : "\n") + line;
    }
    flush();
    return out;
}

// Runs the script named name (tests/sql/NAME.test) on db; each record's failure is the test's.
inline void RunScript(dbengine::Database& db, const std::string& name) {
    std::string path = (ScriptDir() / (name + ".test")).string();
    db.SetBusyTimeout(50);

    RegisterTestRoutines(db);
    std::map<std::string, std::unique_ptr<dbengine::Session>> sessions;
    sessions["main"] = db.ConnectOwner();
    dbengine::Session* s = sessions["main"].get();
    for (const Record& r : Parse(path)) {
        SCOPED_TRACE(name + ".test:" + std::to_string(r.Line) + ": " + r.Sql);
        if (r.Kind == "session") {
            auto& slot = sessions[r.Arg];
            if (!slot) slot = db.ConnectOwner();
            s = slot.get();
        } else if (r.Kind == "autocommit") {
            s->SetAutoCommit(r.Arg == "on");
        } else if (r.Kind == "statement") {
            try {
                s->Execute(r.Sql);
                EXPECT_EQ(r.Arg, "ok") << "the statement succeeded";
            } catch (const dbengine::Error& e) {
                if (r.Arg == "ok")
                    ADD_FAILURE() << e.what();
                else
                    EXPECT_EQ(std::string(e.what()).substr(0, r.Arg.size() - 6), r.Arg.substr(6)) << e.what();
            }
        } else if (r.Kind == "query") {
            std::vector<std::string> rows;
            try {
                auto st = s->Prepare(r.Sql);
                st->Open();
                while (st->Next()) {
                    std::string line;
                    for (int i = 0; i < st->ColumnCount(); ++i) line += (i ? "|" : "") + st->Get(i).ToString();
                    rows.push_back(line);
                }
            } catch (const dbengine::Error& e) {
                rows.push_back(e.what());
            }
            EXPECT_EQ(rows, r.Expected);
        } else {
            ADD_FAILURE() << "unknown record " << r.Kind;
        }
    }
}

}  // namespace dbengine::testing

// The shell, run as people run it: a script in, one line per row out.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "host/schema/schema_loader.h"
#include "host/script/script.h"
#include "platform/dbengine/engine.h"

#include <gtest/gtest.h>

namespace {

// erp-sql with these arguments: its output and error output together.
std::string RunShellWith(const std::string& args, int* status) {
    const std::string cmd = std::string(ERP_SQL_PATH) + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int st = pclose(p);
        if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return out;
}

std::string RunShell(const std::string& script, int* status = nullptr, const std::string& options = "") {
    auto path = std::filesystem::temp_directory_path() / ("erp_sql_test_" + std::to_string(getpid()) + ".sql");
    std::ofstream(path) << script;
    std::string out = RunShellWith(options + " " + path.string(), status);
    std::filesystem::remove(path);
    return out;
}

// A new database folder holding the empty table KORVA_MAT.T.
void NewFolderWithTable(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    dbengine::Database::CreateFolder(folder.string(), host::ProjectDatabaseConfig())
        ->ConnectOwner()
        ->Execute("CREATE TABLE KORVA_MAT.T (ID NUMBER)");
}

TEST(ErpSql, RunsAScriptAndGoesOnAfterErrors) {
    std::string out = RunShell(
        "-- a comment line\n"
        "CREATE TABLE KORVA_MAT.T (ID NUMBER, NOME VARCHAR2(20), VALOR NUMBER(12,2), DIA DATE);\n"
        "INSERT INTO KORVA_MAT.T VALUES (1, 'um', 0.5, TO_DATE('15/03/2024 08:09:10', 'DD/MM/YYYY HH24:MI:SS'));\n"
        "INSERT INTO KORVA_MAT.T (ID, NOME)\n"
        "  VALUES (2, NULL);\n"
        "SELECT * FROM KORVA_MAT.NADA;\n"
        "BEGIN\n"
        "  UPDATE KORVA_MAT.T SET VALOR = 10 WHERE ID = 2;\n"
        "END;\n"
        "/\n"
        "SELECT ID, NOME, VALOR, DIA FROM KORVA_MAT.T ORDER BY ID;\n"
        "SELECT 1/3, 100, -0.25 FROM DUAL;\n");
    EXPECT_EQ(out,
              "ORA-00942: table or view does not exist\n"
              "1|um|0.5|2024-03-15 08:09:10\n"
              "2||10|\n"
              "0.333333333333333|100|-0.25\n");
}

TEST(ErpSql, ShowsServerOutputWhenAskedFor) {
    std::string block = "BEGIN\n  DBMS_OUTPUT.PUT_LINE('linha ' || 1);\nEND;\n/\n";
    EXPECT_EQ(RunShell(block), "");
    EXPECT_EQ(RunShell("SET SERVEROUTPUT ON\n" + block + "SELECT 2 FROM DUAL;\n"), "linha 1\n2\n");
}

struct WheneverCase {
    const char* name;
    std::string head;  // the script's first lines
    int status;
    std::string output;  // what the script shows
    int64_t rows;        // rows of KORVA_MAT.T left in the database
};

// The script inserts a row, fails, then inserts another one and selects.
TEST(ErpSql, WheneverSqlerrorDecidesWhatAFailureDoes) {
    const std::string body =
        "INSERT INTO KORVA_MAT.T VALUES (1);\n"
        "SELECT * FROM KORVA_MAT.NADA;\n"
        "INSERT INTO KORVA_MAT.T VALUES (2);\n"
        "SELECT COUNT(*) FROM KORVA_MAT.T;\n";
    const std::string error = "ORA-00942: table or view does not exist\n";
    const WheneverCase cases[] = {
        {"without it the script goes on, commits and fails", "", 1, error + "2\n", 2},
        {"exit fails and commits what was done", "WHENEVER SQLERROR EXIT\n", 1, error, 1},
        {"exit with rollback", "WHENEVER SQLERROR EXIT FAILURE ROLLBACK\n", 1, error, 0},
        {"exit with a number", "whenever sqlerror exit 7 rollback;\n", 7, error, 0},
        {"exit with success", "WHENEVER SQLERROR EXIT SUCCESS COMMIT\n", 0, error, 1},
        {"continue", "WHENEVER SQLERROR CONTINUE\n", 0, error + "2\n", 2},
        {"continue with rollback", "WHENEVER SQLERROR CONTINUE ROLLBACK\n", 0, error + "1\n", 1},
        {"told to exit, then to continue", "WHENEVER SQLERROR EXIT\nWHENEVER SQLERROR CONTINUE NONE\n", 0,
         error + "2\n", 2},
        {"exit with the error's number modulo 256", "WHENEVER SQLERROR EXIT SQL.SQLCODE\n", 942 % 256, error, 1},
        {"exit with the error's number, rolling back", "whenever sqlerror exit sql.sqlcode rollback\n", 942 % 256,
         error, 0},
        {"an unknown action stops the script, committing what ran",
         "INSERT INTO KORVA_MAT.T VALUES (9);\nWHENEVER SQLERROR EXIT SOON\n", 1,
         "SP2-0591: unknown WHENEVER SQLERROR action: WHENEVER SQLERROR EXIT SOON\n", 1},
    };
    auto folder = std::filesystem::temp_directory_path() / ("erp_sql_whenever_" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewFolderWithTable(folder);
        int status = -1;
        EXPECT_EQ(RunShell(c.head + body, &status, "--db " + folder.string()), c.output);
        EXPECT_EQ(status, c.status);
        auto db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
        EXPECT_EQ(db->ConnectOwner()->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.T").AsInteger(), c.rows);
    }
    // The error's number as the status, except that a multiple of 256 may not read as success.
    for (const auto& [code, expected] : {std::pair{20010, 20010 % 256}, std::pair{20480, 1}}) {
        SCOPED_TRACE(code);
        int status = -1;
        RunShell("WHENEVER SQLERROR EXIT SQL.SQLCODE\nBEGIN\n  RAISE_APPLICATION_ERROR(-" + std::to_string(code) +
                     ", 'x');\nEND;\n/\n",
                 &status);
        EXPECT_EQ(status, expected);
    }
    int status = -1;
    EXPECT_NE(RunShell("WHENEVER SQLERROR EXIT LATER\nSELECT 1 FROM DUAL;\n", &status).find("SP2-0591"),
              std::string::npos);
    EXPECT_EQ(status, 1);
    std::filesystem::remove_all(folder);
}

// A statement past the shell's bound, or a script that cannot be read (a folder given as the script), ends the
// run with an error naming the line, and what it did is rolled back rather than committed on leaving.
TEST(ErpSql, AnOverlongStatementOrAnUnreadableScriptCommitsNothing) {
    auto folder = std::filesystem::temp_directory_path() / ("erp_sql_bounds_" + std::to_string(getpid()));
    const std::string insert = "INSERT INTO KORVA_MAT.T VALUES (1);\n";
    struct Case {
        const char* name;
        std::string script;  // empty: the folder itself is given as the script
        std::string error;
    };
    const Case cases[] = {
        {"one line past the bound", insert + "SELECT '" + std::string(1 << 20, 'x') + "' FROM DUAL;\n",
         ", line 2: a statement longer than 1048576 bytes; nothing more is committed\n"},
        {"many lines past the bound",
         insert + "SELECT 1\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i < 1100; ++i) lines += "  + 1 -- " + std::string(1000, 'y') + "\n";
                 return lines;
             }() +
             "FROM DUAL;\n",
         ": a statement longer than 1048576 bytes; nothing more is committed\n"},
        {"a folder as the script", "", ", line 1: cannot be read; nothing more is committed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewFolderWithTable(folder);
        int status = -1;
        std::string out;
        if (c.script.empty()) {
            out = RunShellWith("--db " + folder.string() + " " + folder.string(), &status);
            EXPECT_EQ(out, "erp-sql: " + folder.string() + c.error);
        } else {
            out = RunShell(c.script, &status, "--db " + folder.string());
            EXPECT_EQ(out.rfind("erp-sql: "), 0u) << out.substr(0, 200);
            EXPECT_NE(out.find(c.error), std::string::npos) << out.substr(0, 200);
        }
        EXPECT_EQ(status, 1);
        auto db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
        EXPECT_EQ(db->ConnectOwner()->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.T").AsInteger(), 0);
    }
    std::filesystem::remove_all(folder);
}

struct SplitCase {
    const char* name;
    std::string script;
    std::vector<std::string> commands;
};
const SplitCase kSplitCases[] = {
    {"a statement ends at a semicolon at the end of a line",
     "SELECT 1\nFROM DUAL;\nSELECT 2 FROM DUAL;",
     {"SELECT 1\nFROM DUAL", "SELECT 2 FROM DUAL"}},
    {"a semicolon inside a line does not end it", "SELECT ';' ||\n'x' FROM DUAL;", {"SELECT ';' ||\n'x' FROM DUAL"}},
    {"a block ends at a slash line",
     "DECLARE\n  V NUMBER;\nBEGIN\n  NULL;\nEND;\n/\nSELECT 1 FROM DUAL;",
     {"DECLARE\n  V NUMBER;\nBEGIN\n  NULL;\nEND;", "SELECT 1 FROM DUAL"}},
    {"stored code ends at a slash line",
     "CREATE OR REPLACE PROCEDURE P IS\nBEGIN\n  NULL;\nEND;\n/\nSELECT 1 FROM DUAL;",
     {"CREATE OR REPLACE PROCEDURE P IS\nBEGIN\n  NULL;\nEND;", "SELECT 1 FROM DUAL"}},
    {"a comment after the semicolon",
     "SELECT 1 FROM DUAL; -- one\nSELECT 2 FROM DUAL;",
     {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
    {"comment lines are skipped", "-- SELECT 0 FROM DUAL;\nSELECT 1 FROM DUAL;", {"SELECT 1 FROM DUAL"}},
    {"an unterminated last statement still runs", "SELECT 1 FROM DUAL", {"SELECT 1 FROM DUAL"}},
};

TEST(ScriptReader, SplitsAsTheServersShell) {
    for (const auto& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        for (auto& cmd : host::SplitScript(c.script)) got.push_back(cmd.Text);
        EXPECT_EQ(got, c.commands);
    }
}

}  // namespace

// What the engine does with text and files it did not write itself: deep nesting, a damaged catalog.
#include "platform/dbengine/engine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

namespace {

using dbengine::Database;
using dbengine::Error;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct NestCase {
    const char* name;
    std::string sql;
    int code;  // 0: runs
};

TEST(Nesting, DeepTextIsRefusedInsteadOfExhaustingTheStack) {
    const NestCase cases[] = {
        {"parentheses within the limit", "SELECT " + Repeat("(", 50) + "1" + Repeat(")", 50) + " FROM DUAL", 0},
        {"parentheses beyond what SQLite reads", "SELECT " + Repeat("(", 200) + "1" + Repeat(")", 200) + " FROM DUAL", 3001},
        {"parentheses", "SELECT " + Repeat("(", 2500) + "1" + Repeat(")", 2500) + " FROM DUAL", 3001},
        {"subqueries", Repeat("SELECT * FROM (", 2500) + "SELECT 1 FROM DUAL" + Repeat(")", 2500), 3001},
        {"signs", "SELECT " + Repeat("- ", 5000) + "1 FROM DUAL", 3001},
        {"negations", "SELECT 1 FROM DUAL WHERE " + Repeat("NOT ", 5000) + "1 = 1", 3001},
        {"blocks within the limit", Repeat("BEGIN ", 100) + "NULL;" + Repeat(" END;", 100), 0},
        {"blocks", Repeat("BEGIN ", 7000) + "NULL;" + Repeat(" END;", 7000), 6550},
        {"IF statements", "BEGIN " + Repeat("IF 1 = 1 THEN ", 7000) + "NULL;" + Repeat(" END IF;", 7000) + " END;", 6550},
    };
    auto db = Database::OpenMemory();
    auto s = db->ConnectOwner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        try {
            s->Execute(c.sql);
        } catch (const Error& e) {
            code = e.Code();
        }
        EXPECT_EQ(code, c.code);
    }
}

// A view's text is stored and run again by every later session: a literal that tries to smuggle a
// statement of its own must not write a file, then or later.
TEST(Injection, AViewCannotSmuggleAStatement) {
    auto target = std::filesystem::temp_directory_path() / ("dbengine_smuggled_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(target);
    std::string path = target.string();
    const std::string texts[] = {
        "CREATE VIEW KORVA_MAT.V1 AS SELECT DATE '2024-01-01'', ''YYYY-MM-DD''); ATTACH DATABASE ''" + path +
            "'' AS X; --' D FROM DUAL",
        "CREATE VIEW KORVA_MAT.V2 AS SELECT \"SQ'); ATTACH DATABASE '" + path + "' AS X; --\".NEXTVAL N FROM DUAL",
        "CREATE VIEW KORVA_MAT.V3 AS SELECT 1 UM FROM DUAL; ATTACH DATABASE '" + path + "' AS X",
    };
    auto db = Database::OpenMemory();
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        try {
            db->ConnectOwner()->Execute(text);
        } catch (const Error&) {
        }
        for (const char* view : {"KORVA_MAT.V1", "KORVA_MAT.V2", "KORVA_MAT.V3"}) {
            try {
                db->ConnectOwner()->Execute(std::string("SELECT * FROM ") + view);
            } catch (const Error&) {
            }
        }
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    std::filesystem::remove(target);
}

void SetCatalogPayload(const std::filesystem::path& dir, const char* name, const char* payload) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "_catalog.db").c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "UPDATE ORA_CATALOG SET PAYLOAD = ?2 WHERE KIND = 'sequence' AND NAME = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    if (payload) sqlite3_bind_text(st, 2, payload, -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// A damaged sequence row answers with an error naming the sequence, whether it was damaged before the
// database opened or while it was open; the rest of the database keeps working and the sequence can be
// created again.
TEST(Catalog, DamagedSequenceIsReportedByName) {
    auto dir = std::filesystem::temp_directory_path() / ("dbengine_seq_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_LOTE");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_BOM");
    }
    const char* payloads[] = {"abc", "1|1|1", "1|x|1|9|0", "1|1|1|9|0|7", "", nullptr};
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload ? payload : "NULL");
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", payload);
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        try {
            s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL");
            ADD_FAILURE() << "a damaged sequence gave a number";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find("KORVA_MAT.SQ_LOTE"), std::string::npos) << e.what();
        }
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_BOM.NEXTVAL FROM DUAL").AsInteger(), 1);
        s->Execute("DROP SEQUENCE KORVA_MAT.SQ_BOM");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_BOM");
    }
    {
        // damaged while open: another program wrote the row
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", "1|1|1|9223372036854775807|0");
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL").AsInteger(), 1);
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", "2|1|1|oops|0");
        try {
            s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL");
            ADD_FAILURE() << "a damaged sequence gave a number";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find("KORVA_MAT.SQ_LOTE"), std::string::npos) << e.what();
        }
        s->Execute("DROP SEQUENCE KORVA_MAT.SQ_LOTE");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_LOTE START WITH 5");
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL").AsInteger(), 5);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

// What the engine does with text and files it did not write itself: deep nesting, a damaged catalog.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using dbengine::Database;
using dbengine::Error;
using dbengine::Value;

// Appends s to an empty string n times, so Repeat("(", 3) gives "(((" and a count of zero or less
// gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// One statement and the error code it must end with. Zero doubles as the value the test keeps when
// nothing is thrown, so a single comparison covers both the statements that run and those that are
// refused.
struct NestCase {
    const char* name;
    std::string sql;
    int code;  // 0: runs
};

// All cases share one session and run in order, so the test also shows that a refusal leaves the
// session usable: "blocks within the limit" must run after five refused statements.
TEST(Nesting, DeepTextIsRefusedInsteadOfExhaustingTheStack) {
    // Expression and query nesting must end in 3001, block and IF nesting in 6550. The two cases
    // "within the limit" guard against a limit set too low. The signs are written "- " with a
    // space because "--" would start an SQL comment and swallow the rest of the text.
    const NestCase cases[] = {
        {"parentheses within the limit", "SELECT " + Repeat("(", 50) + "1" + Repeat(")", 50) + " FROM DUAL", 0},
        {"parentheses beyond what SQLite reads", "SELECT " + Repeat("(", 200) + "1" + Repeat(")", 200) + " FROM DUAL",
         3001},
        {"parentheses", "SELECT " + Repeat("(", 2500) + "1" + Repeat(")", 2500) + " FROM DUAL", 3001},
        {"subqueries", Repeat("SELECT * FROM (", 2500) + "SELECT 1 FROM DUAL" + Repeat(")", 2500), 3001},
        {"signs", "SELECT " + Repeat("- ", 5000) + "1 FROM DUAL", 3001},
        {"negations", "SELECT 1 FROM DUAL WHERE " + Repeat("NOT ", 5000) + "1 = 1", 3001},
        {"blocks within the limit", Repeat("BEGIN ", 100) + "NULL;" + Repeat(" END;", 100), 0},
        {"blocks", Repeat("BEGIN ", 7000) + "NULL;" + Repeat(" END;", 7000), 6550},
        {"IF statements", "BEGIN " + Repeat("IF 1 = 1 THEN ", 7000) + "NULL;" + Repeat(" END IF;", 7000) + " END;",
         6550},
    };
    auto db = Database::OpenMemory(dbengine::testing::Config());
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
    // The process id keeps runs at the same time apart. The file is removed first because a
    // leftover from an earlier run would look like a successful ATTACH.
    auto target = std::filesystem::temp_directory_path() / ("dbengine_smuggled_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(target);
    std::string path = target.string();
    // Three ways in: V1 doubles its quotes so that the value of the date literal itself contains a
    // closing quote, V2 puts the quote inside a quoted sequence name, and V3 simply adds a second
    // statement after a semicolon.
    const std::string texts[] = {
        "CREATE VIEW KORVA_MAT.V1 AS SELECT DATE '2024-01-01'', ''YYYY-MM-DD''); ATTACH DATABASE ''" + path +
            "'' AS X; --' D FROM DUAL",
        "CREATE VIEW KORVA_MAT.V2 AS SELECT \"SQ'); ATTACH DATABASE '" + path + "' AS X; --\".NEXTVAL N FROM DUAL",
        "CREATE VIEW KORVA_MAT.V3 AS SELECT 1 UM FROM DUAL; ATTACH DATABASE '" + path + "' AS X",
    };
    auto db = Database::OpenMemory(dbengine::testing::Config());
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // Refusing the text and storing it harmlessly are both acceptable, so the error is
        // dropped; what counts is whether the file exists afterwards.
        try {
            db->ConnectOwner()->Execute(text);
        } catch (const Error&) {
        }
        // Each SELECT runs in a session of its own, so the view's text is taken from what was
        // stored and not from the session that created it. Views that do not exist at this point
        // only raise an error, which is dropped too.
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

// Writes straight into the catalog file through SQLite, past the engine, as another program would.
// A null payload leaves ?2 unbound, which SQLite stores as NULL.
void SetCatalogPayload(const std::filesystem::path& dir, const char* name, const char* payload) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "_catalog.db").c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "UPDATE ORA_CATALOG SET PAYLOAD = ?2 WHERE KIND = 'sequence' AND NAME = ?1", -1, &st,
                       nullptr);
    // SQLITE_STATIC tells SQLite not to copy the text, so name and payload must stay valid until
    // the statement is finalized; the caller's strings do.
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    if (payload) sqlite3_bind_text(st, 2, payload, -1, SQLITE_STATIC);
    // An UPDATE returns no rows, so a single step runs it to its end. A locked catalog or a
    // statement that failed to prepare shows up here as another code.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// A damaged sequence row answers with an error naming the sequence, whether it was damaged before the
// database opened or while it was open, and the folder's check names it; the rest of the database keeps working and the
// sequence can be created again.
TEST(Catalog, DamagedSequenceIsReportedByName) {
    auto dir = std::filesystem::temp_directory_path() / ("dbengine_seq_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        // The enclosing block closes the database before the loop starts to edit its catalog.
        auto db = Database::CreateFolder(dir.string(), dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_LOTE");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_BOM");
    }
    // The payload accepted further down has five fields, "1|1|1|9223372036854775807|0". These
    // break that form with one, three, six and seven fields, a letter in place of a number, an
    // empty text and NULL.
    const char* payloads[] = {"abc", "1|1|1", "1|x|1|9|0", "1|1|1|9|0|7|7", "1|1|1|9|0|1", "", nullptr};
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload ? payload : "NULL");
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", payload);
        EXPECT_EQ(Database::CheckFolder(dir.string(), dbengine::testing::Config()),
                  (std::vector<std::string>{
                      "_catalog.db: internal error: the catalog entry of sequence KORVA_MAT.SQ_LOTE is damaged"}));
        // Opening must succeed in spite of the damaged row; the error is due only when the
        // sequence is used.
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        try {
            s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL");
            // Reached only when NEXTVAL did not throw. A recorded failure is not an Error, so the
            // catch below cannot hide it.
            ADD_FAILURE() << "a damaged sequence gave a number";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find("KORVA_MAT.SQ_LOTE"), std::string::npos) << e.what();
        }
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_BOM.NEXTVAL FROM DUAL").AsInteger(), 1);
        // Dropping and creating the healthy sequence shows that the catalog can still be written,
        // and starts it afresh so that the next round gets 1 again.
        s->Execute("DROP SEQUENCE KORVA_MAT.SQ_BOM");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_BOM");
    }
    {
        // damaged while open: another program wrote the row
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", "1|1|1|9223372036854775807|0");
        // The loop left the row as NULL, so a well-formed payload was put back first; the sequence
        // has to work once before it is damaged under the open database.
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL").AsInteger(), 1);
        // This write comes from a second connection while the engine has the folder open. The next
        // NEXTVAL must notice it and not go on from what was read before.
        SetCatalogPayload(dir, "KORVA_MAT.SQ_LOTE", "2|1|1|oops|0");
        try {
            s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL");
            ADD_FAILURE() << "a damaged sequence gave a number";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find("KORVA_MAT.SQ_LOTE"), std::string::npos) << e.what();
        }
        // The DROP must work on the damaged row, since an Error here would fail the test. START
        // WITH 5 makes the new sequence distinguishable from the old one, which began at 1.
        s->Execute("DROP SEQUENCE KORVA_MAT.SQ_LOTE");
        s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_LOTE START WITH 5");
        EXPECT_EQ(s->QueryValue("SELECT KORVA_MAT.SQ_LOTE.NEXTVAL FROM DUAL").AsInteger(), 5);
    }
    std::filesystem::remove_all(dir);
}

// With a small cache, texts come and go: an open cursor and a statement prepared before are never
// dropped from under their owner, and every text still runs as it did.
TEST(Caches, StayBoundedWithoutLosingWhatIsInUse) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    db->SetStatementCacheSize(2);
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.NUMERO (N NUMBER)");
    for (int i = 1; i <= 5; ++i) s->Execute("INSERT INTO KORVA_MAT.NUMERO VALUES (" + std::to_string(i) + ")");
    // One statement is opened and stopped in the middle of its rows, the other is prepared but not
    // yet opened: two different states that must both survive the cache turning over.
    auto cursor = s->Prepare("SELECT N FROM KORVA_MAT.NUMERO ORDER BY N");
    auto kept = s->Prepare("SELECT COUNT(*) FROM KORVA_MAT.NUMERO WHERE N > :N");
    cursor->Open();
    ASSERT_TRUE(cursor->Next());
    // Fifty different texts pass through a cache of two. Each has its own answer, for example 1 +
    // 7 = 8 for i = 7, so a mix-up between cached statements would show.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(s->QueryValue("SELECT N + " + std::to_string(i) + " FROM KORVA_MAT.NUMERO WHERE N = 1").AsInteger(),
                  1 + i);
    // The first value is read only now, so the row reached before the fifty queries must still be
    // current; the loop then collects the other four.
    std::vector<int64_t> rest{cursor->Get(0).AsInteger()};
    while (cursor->Next()) rest.push_back(cursor->Get(0).AsInteger());
    EXPECT_EQ(rest, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    // Of the rows 1 to 5, N > 3 leaves 4 and 5, hence the count of 2.
    kept->Bind("N", Value::Integer(3));
    kept->Open();
    ASSERT_TRUE(kept->Next());
    EXPECT_EQ(kept->Get(0).AsInteger(), 2);
    EXPECT_EQ(s->QueryValue("SELECT N FROM KORVA_MAT.NUMERO WHERE N = 4").AsInteger(), 4);
}

// Long IN lists of literals and of bind names: every literal is compared, every name is numbered once.
TEST(Binds, LongListsOfLiteralsAndNames) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.ITEM (N NUMBER, T VARCHAR2(10))");
    s->Execute("INSERT INTO KORVA_MAT.ITEM VALUES (4999, 'k4999')");
    std::string numbers, texts;
    // The first item has no separator, giving "0, 1, 2" and "'k0', 'k1', 'k2'". The table's only
    // row matches the last item, 4999, so a list cut short would count 0.
    for (int i = 0; i < 5000; ++i) {
        numbers += (i ? ", " : "") + std::to_string(i);
        texts += (i ? ", 'k" : "'k") + std::to_string(i) + "'";
    }
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.ITEM WHERE N IN (" + numbers + ")").AsInteger(), 1);
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.ITEM WHERE T IN (" + texts + ")").AsInteger(), 1);
    std::string names;
    for (int i = 0; i < 5000; ++i) names += (i ? ", :P" : ":P") + std::to_string(i);
    // :P4999 is written twice, which makes 5001 places but 5000 distinct names.
    auto st = s->Prepare("SELECT COUNT(*) FROM KORVA_MAT.ITEM WHERE N IN (" + names + ", :P4999)");
    EXPECT_EQ(st->ParamNames().size(), 5000u);
    // Positions start at 1, so position 1 gives :P0 the value 0 and position 5000 gives :P4999 the
    // value 4999. Position 5001 must be refused with 1036, since the repeated name has no number
    // of its own.
    for (int i = 1; i <= 5000; ++i) st->Bind(i, Value::Integer(i - 1));
    EXPECT_EQ(dbengine::testing::CodeOf([&] { st->Bind(5001, Value::Integer(1)); }), 1036);
    st->Open();
    ASSERT_TRUE(st->Next());
    EXPECT_EQ(st->Get(0).AsInteger(), 1);
}

namespace fs = std::filesystem;

// Returns a path where nothing exists; the folder itself is left for the caller to create.
fs::path NewFolder(const std::string& tag) {
    auto dir = fs::temp_directory_path() / ("dbengine_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

// Puts a table in each of KORVA, KORVA_MAT and the tablespace KORVA_LOG, so that each has its
// file. The database is closed on return, which lets callers alter the files.
void MakeDatabase(const fs::path& dir) {
    auto db = Database::CreateFolder(dir.string(), dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), SENHA_SAL "
        "VARCHAR2(64))");
    s->Execute("CREATE TABLE KORVA_MAT.LOTE (ID NUMBER PRIMARY KEY)");
    s->Execute("CREATE TABLE KORVA_MAT.LOG (TEXTO VARCHAR2(30)) TABLESPACE KORVA_LOG");
    s->Execute("CREATE SEQUENCE KORVA_MAT.SQ_LOTE");
    s->Execute("INSERT INTO KORVA_MAT.LOTE VALUES (1)");
}

// Returns 0 when both the opening and a first query work, otherwise the error's code; message is
// written only on failure. Database and session are temporaries, closed before the function
// returns.
int OpenCode(const fs::path& dir, std::string* message = nullptr) {
    try {
        Database::OpenFolder(dir.string())->ConnectOwner()->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.LOTE");
    } catch (const Error& e) {
        if (message) *message = e.Message();
        return e.Code();
    }
    return 0;
}

// A file that is missing or not a database is reported by name when the folder opens, and nothing is
// created in its place; erp-host check's routine lists every problem with its file.
TEST(Folder, MissingOrDamagedFilesAreNamedNotRecreated) {
    struct Case {
        const char* name;
        const char* file;
        enum { Removed, Emptied, Fifo, Copied } how;  // a FIFO would keep a reader waiting for ever
        const char* copy_of = nullptr;                // Copied: the folder's file put in its place
    };
    const Case cases[] = {
        {"missing schema file", "KORVA_MAT.db", Case::Removed},
        {"empty schema file", "KORVA_MAT.db", Case::Emptied},
        {"FIFO as schema file", "KORVA_MAT.db", Case::Fifo},
        {"missing tablespace file", "KORVA_LOG.db", Case::Removed},
        {"FIFO as tablespace file", "KORVA_LOG.db", Case::Fifo},
        {"empty KORVA file", "KORVA.db", Case::Emptied},
        {"missing KORVA file", "KORVA.db", Case::Removed},
        {"FIFO as KORVA file", "KORVA.db", Case::Fifo},
        {"empty catalog", "_catalog.db", Case::Emptied},
        {"FIFO as catalog", "_catalog.db", Case::Fifo},
        {"schema file replaced by a copy of another file", "KORVA_MAT.db", Case::Copied, "KORVA_LOG.db"},
        {"tablespace file replaced by a copy of KORVA's", "KORVA_LOG.db", Case::Copied, "KORVA.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = NewFolder("damaged");
        MakeDatabase(dir);
        // The untouched folder must pass the check, so that the single problem found later can
        // only come from the damage.
        EXPECT_TRUE(Database::CheckFolder(dir.string(), dbengine::testing::Config()).empty());
        if (c.how == Case::Emptied) {
            // Opening with trunc is enough to cut the file to zero bytes; the temporary stream
            // closes at once.
            std::ofstream(dir / c.file, std::ios::trunc);
        } else if (c.how == Case::Copied) {
            fs::copy_file(dir / c.copy_of, dir / c.file, fs::copy_options::overwrite_existing);
        } else {
            // mkfifo fails when the name is already taken, so the file is removed for the FIFO
            // cases too.
            fs::remove(dir / c.file);
            if (c.how == Case::Fifo) {
                ASSERT_EQ(::mkfifo((dir / c.file).c_str(), 0600), 0);
            }
        }
        std::string message;
        EXPECT_EQ(OpenCode(dir, &message), 1157);
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        // A copy is a valid database, so naming the file is not enough: the message must also say
        // whose tables it holds.
        if (c.copy_of) {
            EXPECT_NE(message.find(std::string("holds the tables of ") + c.copy_of), std::string::npos) << message;
        }
        // The failed opening must leave the name as the damage left it: absent, still a FIFO, or
        // still zero bytes long.
        if (c.how == Case::Removed) {
            EXPECT_FALSE(fs::exists(dir / c.file)) << "nothing is created in its place";
        } else if (c.how == Case::Fifo) {
            EXPECT_TRUE(fs::is_fifo(dir / c.file)) << "nothing is created in its place";
        } else if (c.how == Case::Emptied) {
            EXPECT_EQ(fs::file_size(dir / c.file), 0u);
        }
        auto problems = Database::CheckFolder(dir.string(), dbengine::testing::Config());
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.file), std::string::npos) << problems[0];
        fs::remove_all(dir);
    }
    auto none = NewFolder("none");
    // A folder that does not exist answers 1034, unlike the 1157 for a bad file within an existing
    // folder.
    EXPECT_EQ(OpenCode(none), 1034) << "opening never creates a database";
    EXPECT_FALSE(fs::exists(none));
}

TEST(Folder, IntegrityProblemsAreReportedWithTheirFile) {
    auto dir = NewFolder("integrity");
    MakeDatabase(dir);
    {
        // Damage a page in the middle of the schema's file, past its header.
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        // Ids start at 2 because MakeDatabase already inserted 1 and ID is the primary key.
        for (int i = 2; i < 400; ++i) s->Execute("INSERT INTO KORVA_MAT.LOTE VALUES (" + std::to_string(i) + ")");
    }
    {
        // Opening with both in and out keeps the existing content; out alone would empty the file.
        std::fstream f(dir / "KORVA_MAT.db", std::ios::in | std::ios::out | std::ios::binary);
        // The junk covers bytes 4104 to 5103. The start of the file stays intact, so it is still
        // recognised as a database and the damage has to be found by the integrity check.
        f.seekp(4096 + 8);
        std::string junk(1000, '\x55');
        f.write(junk.data(), junk.size());
    }
    auto problems = Database::CheckFolder(dir.string(), dbengine::testing::Config());
    ASSERT_FALSE(problems.empty());
    // rfind with position 0 tests for a prefix. The number of problems is left open; each must
    // start with the file's name.
    for (const auto& p : problems) EXPECT_EQ(p.rfind("KORVA_MAT.db: ", 0), 0u) << p;
    fs::remove_all(dir);
}

// A process that dies cannot remove its in-memory database's folder; the next in-memory database removes
// it, and leaves the folders of live databases and of one still opening (no lock file yet).
TEST(Memory, FoldersOfDeadProcessesAreSweptByTheNextDatabase) {
    namespace fs = std::filesystem;
    // A temporary folder of the test's own keeps databases of other processes out of the counts
    // below. The path is worked out before TMPDIR changes, because temp_directory_path reads that
    // variable.
    const fs::path tmp = fs::temp_directory_path() / ("dbengine_sweep_" + std::to_string(getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "dbengine-opening");
    const char* old_tmpdir = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards
    // old_tmpdir only tells whether the variable was set.
    const std::string saved = old_tmpdir ? old_tmpdir : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    auto folders = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp)) names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const pid_t child = fork();
    if (child == 0) {
        // release gives up ownership without running the destructor, and _exit skips exit handlers
        // and static destructors, so nothing gets to clean up the folder.
        Database::OpenMemory(dbengine::testing::Config()).release();
        _exit(0);  // dies without closing it
    }
    int status = 0;
    // Waiting makes sure the child is gone before its folder is listed and the next database looks
    // for dead ones.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const auto dead = folders();
    ASSERT_EQ(dead.size(), 2u) << "the dead process's folder and the opening one";
    auto live = Database::OpenMemory(dbengine::testing::Config());
    auto after = folders();
    // One of the two names is the opening folder, so the other belongs to the dead process; that
    // one must be gone.
    EXPECT_EQ(std::count(after.begin(), after.end(), dead[0] == "dbengine-opening" ? dead[1] : dead[0]), 0);
    EXPECT_EQ(after.size(), 2u) << "the live database's folder and the opening one";
    // This opening sweeps as well, and must spare the first database: two live folders and the
    // opening one make three.
    auto second = Database::OpenMemory(dbengine::testing::Config());
    EXPECT_EQ(folders().size(), 3u) << "a live database's folder stays";
    live.reset();
    second.reset();
    EXPECT_EQ(folders(), (std::vector<std::string>{"dbengine-opening"}));
    if (old_tmpdir)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    fs::remove_all(tmp);
}

TEST(Folder, FilesAreTheOwnersOnlyAndAnyFolderNameWorks) {
    auto parent = NewFolder("names");
    // "#", "?" and "%" have a meaning in a file URI, so these names would lead to another path if
    // they were put into one unescaped.
    for (const char* name : {"plain", "a#b", "what?x=1", "100%25", "sp ace"}) {
        SCOPED_TRACE(name);
        auto dir = parent / name;
        MakeDatabase(dir);
        EXPECT_EQ(OpenCode(dir), 0);
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission bits: 0700 for the folder and 0600
        // for its files, nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir)) {
            files.push_back(e.path().filename().string());
            ASSERT_EQ(stat(e.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files,
                  (std::vector<std::string>{"KORVA.db", "KORVA_LOG.db", "KORVA_MAT.db", "_catalog.db", "_turns.lock"}))
            << "every file lands in the folder itself";
    }
    // Five names must give exactly five entries; a name cut short at "#", for example, would leave
    // an extra "a" here.
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 5);
    fs::remove_all(parent);
}

}  // namespace

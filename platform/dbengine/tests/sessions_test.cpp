// Several processes on one folder: readers beside an open write, writers taking turns, the lock wait,
// a commit killed half-way, sequences shared between programs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/child_process.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using dbengine::Database;
using dbengine::Error;
using dbengine::Session;
using dbengine::Value;
using dbengine::testing::Fork;
using dbengine::testing::Join;
using dbengine::testing::Signal;

struct Folder {
    std::string Path;
    explicit Folder(const std::string& name)
        : Path((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string()) {
        std::filesystem::remove_all(Path);
        auto db = Database::CreateFolder(Path, dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE KORVA.PEDIDO (ID NUMBER(10), ORIGEM NUMBER(3))");
        s->Execute("CREATE TABLE KORVA_MAT.ITEM (ID NUMBER(10))");
        s->Execute("CREATE TABLE KORVA_VEN.VENDA (ID NUMBER(10))");
        s->Execute("CREATE TABLE KORVA_VEN.NOTA (TEXTO VARCHAR2(4000))");
        s->Execute("CREATE SEQUENCE KORVA.SQ_PEDIDO START WITH 1");
        s->Execute("CREATE SEQUENCE KORVA.SQ_LOTE CACHE 7");
        s->Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (1, 0)");
    }
    ~Folder() { std::filesystem::remove_all(Path); }
};

// A child process that opens the folder itself and runs `body`; its status is body's result.
pid_t Spawn(const std::string& folder, int wait_ms, const std::function<int(Session&)>& body) {
    return Fork([&] {
        auto db = Database::OpenFolder(folder, dbengine::testing::Config());
        db->SetBusyTimeout(wait_ms);
        auto s = db->ConnectOwner();
        return body(*s);
    });
}

int CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Code();
    }
    return 0;
}

int64_t Count(Session& s, const std::string& table) {
    return s.QueryValue("SELECT COUNT(*) FROM " + table).AsInteger();
}

TEST(Sessions, AReaderOpensAndReadsBesideAnOpenWriteAtOnce) {
    Folder f("dbengine_reader");
    Signal held;
    // No lock wait at all: opening or reading that had to wait would fail at once.
    pid_t reader = Spawn(f.Path, 0, [&](Session& s) {
        held.Wait();
        auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
        db->SetBusyTimeout(0);
        auto opened = db->ConnectOwner();
        if (Count(*opened, "KORVA.PEDIDO") != 1 || Count(s, "KORVA.PEDIDO") != 1) return 1;
        return s.QueryValue("SELECT ORIGEM FROM KORVA.PEDIDO WHERE ID = 1").AsInteger() == 0 ? 0 : 2;
    });
    auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
    auto writer = db->ConnectOwner();
    writer->StartTransaction();
    writer->Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (2, 0)");
    writer->Execute("UPDATE KORVA.PEDIDO SET ORIGEM = 7 WHERE ID = 1");
    held.Give();
    EXPECT_EQ(Join(reader), 0);
    writer->Commit();
}

TEST(Sessions, TwoWritersOfOneFileTakeTurnsAndBothCommit) {
    Folder f("dbengine_turns");
    // Each transaction reads the file before writing it, the case SQLite refuses without waiting.
    auto work = [](int origin) {
        return [origin](Session& s) {
            for (int i = 0; i < 150; ++i) {
                s.StartTransaction();
                Count(s, "KORVA.PEDIDO");
                s.Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (:ID, :O)",
                          {{"ID", Value::Integer(1000 * origin + i)}, {"O", Value::Integer(origin)}});
                s.Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (:ID)", {{"ID", Value::Integer(1000 * origin + i)}});
                s.Commit();
            }
            return 0;
        };
    };
    pid_t a = Spawn(f.Path, 2000, work(1)), b = Spawn(f.Path, 2000, work(2));
    EXPECT_EQ(Join(a), 0);
    EXPECT_EQ(Join(b), 0);
    auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
    auto s = db->ConnectOwner();
    EXPECT_EQ(Count(*s, "KORVA.PEDIDO"), 301);
    EXPECT_EQ(Count(*s, "KORVA_MAT.ITEM"), 300);
}

// A child forks before the parent opens the folder: SQLite's connections and its record of this process's
// locks must not cross a fork.
TEST(Sessions, AWriterPastTheLockWaitGetsOra00054AndKeepsItsTransaction) {
    Folder f("dbengine_wait");
    Signal held, refused, committed;
    pid_t child = Spawn(f.Path, 100, [&](Session& s) {
        held.Wait();
        s.StartTransaction();
        s.Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (5)");
        int code = CodeOf([&] { s.Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (3, 1)"); });
        if (code != 54 || !s.InTransaction()) return 1;
        refused.Give();
        committed.Wait();
        s.Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (3, 1)");
        s.Commit();
        return 0;
    });
    auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
    auto holder = db->ConnectOwner();
    holder->StartTransaction();
    holder->Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (2, 0)");
    held.Give();
    refused.Wait();
    holder->Commit();
    committed.Give();
    EXPECT_EQ(Join(child), 0);
    EXPECT_EQ(Count(*holder, "KORVA.PEDIDO"), 3);
    EXPECT_EQ(Count(*holder, "KORVA_MAT.ITEM"), 1);
}

TEST(Sessions, LockTableNowaitDoesNotWait) {
    Folder f("dbengine_nowait");
    Signal held;
    pid_t child = Spawn(f.Path, 60000, [&](Session& s) {
        held.Wait();
        s.StartTransaction();
        return CodeOf([&] { s.Execute("LOCK TABLE KORVA.PEDIDO IN EXCLUSIVE MODE NOWAIT"); }) == 54 ? 0 : 1;
    });
    auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
    auto holder = db->ConnectOwner();
    holder->StartTransaction();
    holder->Execute("INSERT INTO KORVA.PEDIDO (ID, ORIGEM) VALUES (2, 0)");
    held.Give();
    EXPECT_EQ(Join(child, std::chrono::seconds(30)), 0);
    holder->Rollback();
}

TEST(Sessions, ACommitKilledHalfWayLeavesAllOfItsFilesOrNone) {
    Folder f("dbengine_kill");
    for (int trial = 1; trial <= 6; ++trial) {
        SCOPED_TRACE(trial);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const int64_t first = trial * 100000;
        pid_t child = Spawn(f.Path, 2000, [&](Session& s) {
            for (int64_t id = first;; ++id) {
                s.StartTransaction();
                for (const char* t : {"KORVA.PEDIDO", "KORVA_MAT.ITEM", "KORVA_VEN.VENDA"})
                    s.Execute(std::string("INSERT INTO ") + t + " (ID) VALUES (:ID)", {{"ID", Value::Integer(id)}});
                s.Commit();
                char c = 'c';
                if (id == first && write(started[1], &c, 1) != 1) return 1;
            }
        });
        char c = 0;
        ASSERT_EQ(read(started[0], &c, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 23 * trial));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        auto db = Database::OpenFolder(f.Path, dbengine::testing::Config());
        auto s = db->ConnectOwner();
        auto rows = [&](const char* table) {
            return s
                ->QueryValue(std::string("SELECT COUNT(*) FROM ") + table + " WHERE ID BETWEEN :A AND :B",
                             {{"A", Value::Integer(first)}, {"B", Value::Integer(first + 99999)}})
                .AsInteger();
        };
        const int64_t orders = rows("KORVA.PEDIDO");
        EXPECT_GT(orders, 0);
        EXPECT_EQ(rows("KORVA_MAT.ITEM"), orders);
        EXPECT_EQ(rows("KORVA_VEN.VENDA"), orders);
        s.reset();
        db.reset();
        // Reading each file rolled its interrupted transaction back; the files are whole.
        EXPECT_EQ(Database::CheckFolder(f.Path, dbengine::testing::Config()), std::vector<std::string>{});
    }
}

// A process that dies at a commit of several files just before its commit point, where SQLite deletes the
// super-journal: every file is written and every journal still there, so the commit must be undone.
void DieAtTheCommitPoint(const std::string& folder) {
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs dying = *real;
    dying.zName = "dying";
    dying.xDelete = [](sqlite3_vfs*, const char* path, int sync) {
        if (std::string(path).find("-mj") != std::string::npos) _exit(9);
        return real->xDelete(real, path, sync);
    };
    sqlite3_vfs_register(&dying, 1);
    auto db = Database::OpenFolder(folder, dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->StartTransaction();
    for (const char* t : {"KORVA.PEDIDO", "KORVA_MAT.ITEM", "KORVA_VEN.VENDA"})
        s->Execute(std::string("INSERT INTO ") + t + " (ID) VALUES (7)");
    s->Commit();
    _exit(0);
}

// Wherever the folder is opened or checked next, the interrupted commit is undone in all its files.
TEST(Sessions, ACommitKilledAtItsCommitPointIsUndoneWhereverTheFolderIsOpened) {
    struct Case {
        const char* name;
        bool moved, checked;
    };
    for (const Case& c : {Case{"opened where it was", false, false}, Case{"checked before any open", false, true},
                          Case{"moved", true, false}, Case{"moved and checked", true, true}}) {
        SCOPED_TRACE(c.name);
        Folder f("dbengine_moved");
        const pid_t child = fork();
        if (child == 0) DieAtTheCommitPoint(f.Path);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        // The super-journal left behind is as private as the folder.
        int super_journals = 0;
        for (const auto& e : std::filesystem::directory_iterator(f.Path)) {
            if (e.path().string().find("-mj") == std::string::npos) continue;
            ++super_journals;
            EXPECT_EQ(e.status().permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        EXPECT_EQ(super_journals, 1);
        std::string path = f.Path;
        if (c.moved) {
            path = f.Path + "_moved";
            std::filesystem::remove_all(path);
            std::filesystem::rename(f.Path, path);
        }
        if (c.checked) {
            EXPECT_EQ(Database::CheckFolder(path, dbengine::testing::Config()), std::vector<std::string>{});
        }
        {
            auto db = Database::OpenFolder(path, dbengine::testing::Config());
            auto s = db->ConnectOwner();
            for (const char* t : {"KORVA.PEDIDO", "KORVA_MAT.ITEM", "KORVA_VEN.VENDA"})
                EXPECT_EQ(s->QueryValue(std::string("SELECT COUNT(*) FROM ") + t + " WHERE ID = 7").AsInteger(), 0)
                    << t;
        }
        EXPECT_EQ(Database::CheckFolder(path, dbengine::testing::Config()), std::vector<std::string>{});
        for (const auto& e : std::filesystem::directory_iterator(path))
            EXPECT_EQ(e.path().string().find("journal"), std::string::npos) << e.path();
        if (c.moved) std::filesystem::rename(path, f.Path);
    }
}

TEST(Sessions, TwoProgramsTakingNumbersGetDistinctOnes) {
    Folder f("dbengine_numbers");
    // Each number written to the catalog, and numbers reserved seven at a time.
    for (const char* sequence : {"KORVA.SQ_PEDIDO", "KORVA.SQ_LOTE"}) {
        SCOPED_TRACE(sequence);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const std::string next = std::string("SELECT ") + sequence + ".NEXTVAL FROM DUAL";
        auto take = [&](Session& s) {
            for (int i = 0; i < 1000; ++i) {
                int64_t n = s.QueryValue(next).AsInteger();
                if (write(out[1], &n, sizeof n) != sizeof n) return 1;
            }
            return 0;
        };
        pid_t a = Spawn(f.Path, 2000, take), b = Spawn(f.Path, 2000, take);
        close(out[1]);
        std::set<int64_t> numbers;
        int64_t n = 0;
        size_t read_count = 0;
        while (read(out[0], &n, sizeof n) == sizeof n) {
            numbers.insert(n);
            ++read_count;
        }
        close(out[0]);
        EXPECT_EQ(Join(a), 0);
        EXPECT_EQ(Join(b), 0);
        EXPECT_EQ(read_count, 2000u);
        EXPECT_EQ(numbers.size(), 2000u);
    }
}

// A file that may not grow: the commit fails, SQLite rolls the transaction back on its own, and the session
// says so instead of committing later statements one by one; once COMMIT has told it, the session goes on.
TEST(Sessions, ATransactionSqliteEndedIsRefusedUntilCommitTellsIt) {
    Folder f("dbengine_lost");
    pid_t child = Spawn(f.Path, 2000, [](Session& s) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const std::string text(3000, 'x');
        int lost = 0;
        bool at_commit = false;
        s.StartTransaction();
        s.Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (7)");
        try {
            for (int i = 0; i < 400; ++i)
                s.Execute("INSERT INTO KORVA_VEN.NOTA (TEXTO) VALUES (:T)", {{"T", Value::Text(text)}});
            at_commit = true;
            s.Commit();
        } catch (const Error& e) {
            lost = e.Code();
        }
        if (lost != 2091) return 10 + (lost % 50);
        if (s.InTransaction()) return 2;
        if (!at_commit) {
            // Lost under a statement: the transaction's later statements are refused until COMMIT says so.
            if (CodeOf([&] { s.Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (8)"); }) != 25402) return 3;
            if (CodeOf([&] { s.Commit(); }) != 2091) return 4;
        }
        // ORA-02091 at COMMIT ended the transaction: the session goes on without a ROLLBACK.
        setrlimit(RLIMIT_FSIZE, &old);
        if (Count(s, "KORVA_VEN.NOTA") != 0 || Count(s, "KORVA_MAT.ITEM") != 0) return 5;
        s.Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (9)");
        return Count(s, "KORVA_MAT.ITEM") == 1 ? 0 : 6;
    });
    EXPECT_EQ(Join(child), 0);
}

}  // namespace

// Databases in folders and in memory: creating, opening and checking their files, the configuration their catalog
// keeps.
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"
#include "platform/dbengine/sqlite_writer.h"

namespace dbengine {

void ExecRaw(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw OraError(ora::kResourceBusy);
        throw OraError(ora::kInternalError, {m});
    }
}

std::string Split(const std::string& s, char sep, size_t index) {
    size_t b = 0;
    for (size_t i = 0; i < index; ++i) {
        b = s.find(sep, b);
        if (b == std::string::npos) return "";
        ++b;
    }
    size_t e = s.find(sep, b);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// A schema, file, table or column name the engine pastes into SQLite text quoted: letters, digits, "_", "$"
// and "#" only, as Oracle's unquoted names.
bool IsPlainName(const std::string& name, size_t max_length) {
    if (name.empty() || name.size() > max_length) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

// The mark of a folder's file: a hash of its name, never 0 (a file of an older folder, unmarked).
static int32_t FileMark(const std::string& path) {
    uint32_t h = 2166136261u;
    for (unsigned char c : "dbengine file " + std::filesystem::path(path).filename().string()) h = (h ^ c) * 16777619u;
    return int32_t(h == 0 ? 1 : h);
}

// The files of a database hold password hashes and the installation's data: readable by their owner only.
// SQLite gives a file's journal the file's own permissions. A symbolic link in the file's place is refused, so
// the database's data never lands where the link points.
// Opening never waits: a FIFO in the file's place is refused at once, as anything else that is no regular file.
// A new file is marked with its name (SQLite's application id), so a file of the folder copied over
// another is told from the one that belongs there.
void CreatePrivateFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) throw OraError(ora::kOracleNotAvailableCannotCreate, {path});
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) throw OraError(ora::kOracleNotAvailableCannotCreate, {path});
    if (st.st_size > 0) return;
    sqlite3* h = nullptr;
    const bool marked = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(h, ("PRAGMA application_id = " + std::to_string(FileMark(path))).c_str(), nullptr,
                                     nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(h);
    if (!marked) throw OraError(ora::kOracleNotAvailableCannotCreate, {path});
}

// What a file must be for the database to use it: present, a regular file (a FIFO would keep its reader
// waiting for ever), an SQLite database, and, when it is marked, the file of its name. Returns the problem.
std::string DataFileProblem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    const std::string refused = "cannot identify/lock data file " + path + ": ";
    if (!std::filesystem::exists(status)) return refused + "it does not exist";
    if (!std::filesystem::is_regular_file(status)) return refused + "it is not a regular file";
    unsigned char head[72] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), 16) || std::memcmp(head, "SQLite format 3", 16) != 0)
        return refused + "it is not a database file";
    if (!in.read(reinterpret_cast<char*>(head) + 16, sizeof head - 16)) return "";  // SQLite tells what is short
    const int32_t mark =
        int32_t(uint32_t(head[68]) << 24 | uint32_t(head[69]) << 16 | uint32_t(head[70]) << 8 | head[71]);
    if (mark == 0 || mark == FileMark(path)) return "";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".db" && FileMark(e.path().string()) == mark)
            return refused + "it holds the tables of " + e.path().filename().string();
    return refused + "it holds the tables of another file";
}

// Runs `make` under the file's write lock unless `present` (a read) finds a row; the read is repeated
// under the lock, so two programs opening an older folder at once make it once.
static void WriteOnce(sqlite3* h, const char* present, const char* make) {
    auto found = [&] {
        sqlite3_stmt* st = nullptr;
        bool row = sqlite3_prepare_v2(h, present, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return row;
    };
    if (found()) return;
    ExecRaw(h, "BEGIN IMMEDIATE");
    try {
        if (!found()) ExecRaw(h, make);
        ExecRaw(h, "COMMIT");
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// SQLite makes a super-journal (the list of a commit's journals) with its default mode, readable by all,
// where a file's journal takes the file's mode. So the default file system is wrapped once: a super-journal
// just made, still empty, is given the mode of the folder it is in (without the execute bits), never wider
// than SQLite made it. The wrapper is the default, so a file system a program puts over it still wraps it.
static void UseFolderModes() {
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs* const base = sqlite3_vfs_find(nullptr);
        if (!base) return;
        static sqlite3_vfs wrapper = *base;
        wrapper.zName = "dbengine-folder";
        wrapper.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
            const int rc = base->xOpen(base, name, file, flags, out_flags);
            if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_SUPER_JOURNAL) || !name) return rc;
            struct stat folder {
            }, made{};
            const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) return rc;
            if (::stat(std::filesystem::path(name).parent_path().c_str(), &folder) == 0 && ::fstat(fd, &made) == 0)
                ::fchmod(fd, made.st_mode & folder.st_mode & 0666);
            ::close(fd);
            return rc;
        };
        sqlite3_vfs_register(&wrapper, 1);
    });
}

// The super-journal a file's journal names (the last record of a commit of several files: the name, its
// length, the sum of its bytes and the journal's magic number), empty when it names none.
static std::string SuperJournalOf(const std::filesystem::path& journal) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(journal, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    unsigned char tail[16] = {};
    if (size < 20 || !in.seekg(size - 16) || !in.read(reinterpret_cast<char*>(tail), 16) ||
        std::memcmp(tail + 8, kMagic, 8) != 0)
        return "";
    auto word = [&](int at) {
        return uint32_t(tail[at]) << 24 | uint32_t(tail[at + 1]) << 16 | uint32_t(tail[at + 2]) << 8 | tail[at + 3];
    };
    const uint32_t length = word(0), sum = word(4);
    if (length == 0 || length > 65536 || std::streamoff(length) + 20 > size) return "";
    std::string name(length, '\0');
    if (!in.seekg(size - 16 - length) || !in.read(name.data(), length)) return "";
    uint32_t total = 0;
    for (unsigned char c : name) total += c;
    if (total != sum) return "";
    return name.substr(0, name.find('\0'));
}

// Whether a program holds the file's reserved lock (SQLite's byte after its pending byte), so the file's
// journal belongs to a commit under way and is not a crash's leftover.
static bool Reserved(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000001;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Writes a file whole through a temporary beside it, so a crash leaves the old text or the new one.
static bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// Points a journal at another super-journal: its last record is rewritten with the new name.
static bool RenameSuperJournal(const std::filesystem::path& journal, const std::string& old_name,
                               const std::string& new_name) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(journal, ec);
    if (ec || size < old_name.size() + 16) return false;
    std::string record = new_name;
    uint32_t sum = 0;
    for (unsigned char c : new_name) sum += c;
    for (uint32_t word : {uint32_t(new_name.size()), sum})
        for (int shift = 24; shift >= 0; shift -= 8) record += char((word >> shift) & 0xff);
    record += std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const off_t at = off_t(size - old_name.size() - 16);
    const bool written = ::pwrite(fd, record.data(), record.size(), at) == ssize_t(record.size()) &&
                         ::ftruncate(fd, at + off_t(record.size())) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return written;
}

// A commit of several files is undone, after a crash, through its super-journal (it lists the files'
// journals, and each journal names it), which SQLite names by the folder's path at the time. Opened
// anywhere else SQLite would find no super-journal, take every journal for a finished commit and delete it,
// keeping the files the commit had written and the rest without it. So before a moved, renamed or restored
// folder is opened, a super-journal it holds is pointed at where the folder is now, its list first, then
// each journal (a crash in between is mended the same way at the next open), and SQLite undoes the commit
// as where it was written. A journal whose file is reserved belongs to a commit under way and is left
// alone; one naming a super-journal the folder does not hold finished its commit, as SQLite takes it.
static std::string MendMovedJournals(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 8 || name.compare(name.size() - 8, 8, "-journal") != 0 || !e.is_regular_file(ec)) continue;
        const std::string super = SuperJournalOf(e.path());
        if (super.empty()) continue;
        const std::filesystem::path was = std::filesystem::path(super).parent_path();
        std::error_code same_ec;
        if (std::filesystem::equivalent(was, folder, same_ec)) continue;
        const std::filesystem::path here = std::filesystem::path(folder) / std::filesystem::path(super).filename();
        const std::string file = (std::filesystem::path(folder) / name.substr(0, name.size() - 8)).string();
        if (!std::filesystem::is_regular_file(here, ec) || Reserved(file)) continue;
        auto refused = [&] {
            return "file " + file + " needs media recovery: a commit a crash interrupted while the folder was " +
                   was.string() + " cannot be undone here; move the folder back there and open it once";
        };
        std::ifstream in(here, std::ios::binary);
        std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), moved;
        for (size_t at = 0; at < list.size();) {
            size_t end = list.find('\0', at);
            if (end == std::string::npos) end = list.size();
            if (end > at)
                moved += (std::filesystem::path(folder) / std::filesystem::path(list.substr(at, end - at)).filename())
                             .string() +
                         '\0';
            at = end + 1;
        }
        if (here.string().size() >= 512 || !WriteWhole(here, moved)) return refused();
        for (const auto& j : std::filesystem::directory_iterator(folder, ec))
            if (j.is_regular_file(ec) && SuperJournalOf(j.path()) == super &&
                !RenameSuperJournal(j.path(), super, here.string()))
                return refused();
    }
    return "";
}

static void CheckDataFile(const std::string& path) {
    std::string problem = DataFileProblem(path);
    if (!problem.empty()) throw OraError(ora::kCannotIdentifyDataFile, {problem});
}

// Copies one SQLite database into another, the one given by name in the error.
static void Backup(sqlite3* from, sqlite3* to, const std::string& name) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    const int rc = b ? (sqlite3_backup_step(b, -1), sqlite3_backup_finish(b)) : sqlite3_errcode(to);
    if (rc != SQLITE_OK) throw OraError(ora::kOracleNotAvailableCannotOpen, {name});
}

static void CopyDataFile(const std::string& from, const std::string& to, int busy_timeout) {
    sqlite3 *source = nullptr, *target = nullptr;
    struct Close {
        sqlite3*& H;
        ~Close() { sqlite3_close_v2(H); }
    } close_source{source}, close_target{target};
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw OraError(ora::kOracleNotAvailableCannotOpen, {from});
    if (sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw OraError(ora::kOracleNotAvailableCannotOpen, {to});
    sqlite3_busy_timeout(source, busy_timeout);
    Backup(source, target, from);
}

// A file just created is empty until SQLite writes it; one that was there must be a database.
static void CheckOrEmpty(const std::string& path, bool created) {
    std::error_code ec;
    if (created && std::filesystem::file_size(path, ec) == 0 && !ec) return;
    CheckDataFile(path);
}

// ---- Database ----

Database::Database() : FImpl(std::make_unique<DatabaseImpl>()) {}

Database::~Database() {
    ForgetServer(this);
    // Sessions left open lose their database: they close with it instead of reaching into freed memory.
    for (Session* s : FImpl->Sessions) {
        SessionImpl& si = s->Impl();
        for (StatementImpl* m : si.Live) {
            m->Cur.reset();
            m->S = nullptr;
        }
        si.Live.clear();
        si.Idle.Clear();
        si.Backend.reset();
        si.Db = nullptr;
    }
    for (auto& [sql, st] : FImpl->CatalogStatements) sqlite3_finalize(st);
    FImpl->CatalogStatements.clear();
    if (FImpl->Keeper) sqlite3_close_v2(FImpl->Keeper);
    if (FImpl->Temporary) {
        std::error_code ec;
        std::filesystem::remove_all(FImpl->Folder, ec);
        if (FImpl->TemporaryLock >= 0) ::close(FImpl->TemporaryLock);
    }
}

std::vector<CatalogRow> ReadCatalog(DatabaseImpl& d) {
    if (!d.Server.empty()) return ServerCatalogRows(d);
    std::vector<CatalogRow> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.Keeper, "SELECT KIND, NAME, PAYLOAD FROM ORA_CATALOG", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text_of = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        rows.push_back({text_of(0), text_of(1), text_of(2)});
    }
    sqlite3_finalize(st);
    return rows;
}

static std::string LoginsText(const LoginTables& l) {
    return l.Users + "|" + l.Roles + "|" + l.Grants + "|" + l.UserColumn + "|" + l.RoleColumn + "|" + l.HashColumn +
           "|" + l.SaltColumn + "|" + l.ActiveColumn;
}

static LoginTables LoginsOf(const std::string& text) {
    return {Split(text, '|', 0), Split(text, '|', 1), Split(text, '|', 2), Split(text, '|', 3),
            Split(text, '|', 4), Split(text, '|', 5), Split(text, '|', 6), Split(text, '|', 7)};
}

// The configuration a database opens with, merged with what its catalog keeps: a schema keeps the file
// it was given first (in a folder written before schemas could share a file, the file of its own name),
// and what the configuration adds is recorded, so a program that opens the folder without one sees the
// same placement.
void ApplyConfig(DatabaseImpl& d, const DatabaseConfig* config) {
    std::string main, logins;
    std::map<std::string, std::string> files;
    std::set<std::string> file_rows;
    for (const CatalogRow& row : ReadCatalog(d)) {
        const std::string &kind = row[0], &name = row[1], &payload = row[2];
        if (kind == "config" && name == "main")
            main = payload;
        else if (kind == "config" && name == "logins")
            logins = payload;
        else if (kind == "schema")
            files[name] = payload;
        else if (kind == "file")
            file_rows.insert(name);
    }
    std::string where = !d.Server.empty() ? "the " + ServerName(d.Server)
                        : d.Temporary     ? std::string("the database")
                                          : "the database in " + d.Folder;
    if (!config && main.empty()) throw OraError(ora::kOracleNotAvailableNoConfiguration, {where});
    if (config) {
        std::string wanted = UpperAscii(config->MainSchema);
        if (!main.empty() && main != wanted)
            throw OraError(ora::kOracleNotAvailableOtherMainSchema, {where, main, wanted});
        std::vector<std::pair<std::string, std::string>> changed;
        if (main.empty()) changed.push_back({"main", wanted});
        main = wanted;
        for (const SchemaFile& sf : config->Schemas) {
            std::string name = UpperAscii(sf.Schema), file = sf.File.empty() ? name : UpperAscii(sf.File);
            if (files.count(name) || name == main) continue;
            std::error_code ec;
            // On a server every schema is a schema of its own.
            if (!d.Server.empty() || file_rows.count(name) ||
                (std::filesystem::file_size(d.Folder + "/" + name + ".db", ec) > 0 && !ec))
                file = name;
            files[name] = file;
            d.Persist("schema", name, file);
        }
        std::string text = LoginsText(config->Logins);
        if (text != logins) changed.push_back({"logins", text});
        logins = text;
        for (auto& [name, payload] : changed) d.Persist("config", name, payload);
    }
    d.Main = main;
    d.Logins = LoginsOf(logins);
    d.Schemas = {main};
    d.SchemaFiles = {{main, "main"}};
    for (auto& [name, file] : files) {
        d.Schemas.push_back(name);
        d.SchemaFiles[name] = file;
    }
    // Every name is pasted into SQLite text, and a file named as a schema holds that schema only.
    auto refuse = [&](const std::string& what) {
        throw OraError(ora::kOracleNotAvailableBadConfiguration, {where, what});
    };
    for (auto& [name, file] : d.SchemaFiles) {
        if (!IsPlainName(name, 30)) refuse("the schema name '" + name + "' is not a plain name");
        if (file == "main") continue;
        if (!IsPlainName(file, 30) || file == "MAIN" || file == "TEMP")
            refuse("the file name '" + file + "' of schema " + name + " is not a plain name");
        if (file != name && d.SchemaFiles.count(file))
            refuse("schema " + name + " cannot live in the file of schema " + file);
    }
    const LoginTables& l = d.Logins;
    for (const std::string* table : {&l.Users, &l.Roles, &l.Grants}) {
        size_t dot = table->find('.');
        if (dot == std::string::npos || !d.SchemaFiles.count(table->substr(0, dot)) ||
            !IsPlainName(table->substr(dot + 1), 30))
            refuse("the login table '" + *table + "' is not a table of its schemas");
    }
    for (const std::string* column : {&l.UserColumn, &l.RoleColumn, &l.HashColumn, &l.SaltColumn, &l.ActiveColumn})
        if (!IsPlainName(*column, 30)) refuse("the login column '" + *column + "' is not a plain name");
}

// The catalog's sequences, session objects, placements, files and constraints.
void LoadCatalog(DatabaseImpl& d) {
    for (const CatalogRow& row : ReadCatalog(d)) {
        const std::string &kind = row[0], &name = row[1], &payload = row[2];
        if (kind == "sequence") {
            try {
                d.Sequences[name] = ParseSequence(name, payload.c_str());
            } catch (const Error&) {
                d.Sequences[name].Damaged = true;
            }
        } else if (kind == "object") {
            SessionObject o;
            o.Name = name;
            o.TempName = Split(payload, '\x1f', 0);
            o.IsView = Split(payload, '\x1f', 1) == "1";
            o.DeleteOnCommit = Split(payload, '\x1f', 2) == "1";
            std::string needs = Split(payload, '\x1f', 3);
            for (size_t i = 0; !needs.empty(); ++i) {
                std::string n = Split(needs, ',', i);
                if (n.empty()) break;
                o.Needs.insert(n);
            }
            o.CreateSql = Split(payload, '\x1f', 4);
            d.Objects[name] = o;
        } else if (kind == "placement") {
            d.Placement[name] = payload;
            if (std::find(d.Files.begin(), d.Files.end(), payload) == d.Files.end()) d.Files.push_back(payload);
        } else if (kind == "file") {
            if (std::find(d.Files.begin(), d.Files.end(), name) == d.Files.end()) d.Files.push_back(name);
        } else if (kind == "constraint") {
            d.Constraints.push_back({name, Split(payload, '|', 0), {}});
            std::string cols = Split(payload, '|', 1);
            for (size_t i = 0;; ++i) {
                std::string c = Split(cols, ',', i);
                if (c.empty()) break;
                d.Constraints.back().Columns.push_back(c);
            }
        }
    }
}

// Creating writes the catalog and the main schema's file; opening finds them and every file the catalog
// knows, or fails naming the file, so a lost or damaged file is never silently replaced by an empty one.
// A copy starts its catalog from the given one's (copied before anything is read).
static void InitDatabase(DatabaseImpl& d, bool create, const DatabaseConfig* config, sqlite3* catalog_of = nullptr) {
    UseFolderModes();
    d.Writer = std::make_unique<SqliteWriter>();
    d.Rewriter = std::make_unique<DialectRewriter>(d, *d.Writer);
    std::string catalog = d.Temporary ? ":memory:" : d.Folder + "/_catalog.db";
    if (!d.Temporary) {
        if (create) CreatePrivateFile(catalog);
        CheckOrEmpty(catalog, create);
    }
    if (sqlite3_open_v2(catalog.c_str(), &d.Keeper, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw OraError(ora::kOracleNotAvailableCannotOpen, {catalog});
    if (catalog_of) Backup(catalog_of, d.Keeper, catalog);
    if (!d.Temporary) d.WriterTurns.Open(d.Folder);
    d.KeeperWait.Of = &d.WriterTurns;
    d.KeeperWait.Timeout = &d.CatalogTimeout;
    sqlite3_busy_handler(d.Keeper, Turns::Wait, &d.KeeperWait);
    ExecRaw(d.Keeper, "PRAGMA synchronous = NORMAL");
    // Opening writes nothing, so it never waits on another session's open transaction: what a database
    // needs is made when it is created (or once, under the write lock, for a folder made before).
    WriteOnce(d.Keeper, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ORA_CATALOG'",
              "CREATE TABLE IF NOT EXISTS ORA_CATALOG (KIND TEXT, NAME TEXT, PAYLOAD TEXT, PRIMARY KEY (KIND, NAME))");
    ApplyConfig(d, config);
    if (create) CreatePrivateFile(d.FilePath("main"));
    CheckOrEmpty(d.FilePath("main"), create);
    {
        sqlite3* h = nullptr;
        std::string uri = d.FileUri("main");
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(h);
            throw OraError(ora::kOracleNotAvailableCannotOpenSchema, {d.Main});
        }
        sqlite3_busy_timeout(h, 5000);
        try {
            WriteOnce(
                h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'DUAL' AND EXISTS (SELECT 1 FROM DUAL)",
                "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1)); "
                "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)");
        } catch (...) {
            sqlite3_close_v2(h);
            throw;
        }
        sqlite3_close_v2(h);
    }
    // A schema's file takes part once it holds a table (folders written before the catalog named its
    // files are read the same way).
    for (const auto& [schema, file] : d.SchemaFiles) {
        std::error_code ec;
        if (file != "main" && std::filesystem::file_size(d.FilePath(file), ec) > 0 && !ec &&
            std::find(d.Files.begin(), d.Files.end(), file) == d.Files.end())
            d.Files.push_back(file);
    }
    LoadCatalog(d);
    for (const auto& f : d.Files) CheckDataFile(d.FilePath(f));
    if (d.Files.size() > kMaxSchemas - 1)
        throw OraError(ora::kFolderHoldsTooManyFiles, {d.Folder, std::to_string(kMaxSchemas)});
}

std::unique_ptr<Database> Database::OpenWith(const std::string& folder, const DatabaseConfig* config) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) ||
        !std::filesystem::exists(std::filesystem::path(folder) / "_catalog.db", ec))
        throw OraError(ora::kOracleNotAvailableNoDatabase, {folder});
    std::unique_ptr<Database> db(new Database());
    db->Impl().Folder = std::filesystem::absolute(folder).string();
    if (std::string moved = MendMovedJournals(db->Impl().Folder); !moved.empty())
        throw OraError(ora::kFileNeedsMediaRecovery, {moved});
    InitDatabase(db->Impl(), false, config);
    return db;
}

std::unique_ptr<Database> Database::OpenFolder(const std::string& folder, const DatabaseConfig& config) {
    return OpenWith(folder, &config);
}

std::unique_ptr<Database> Database::OpenFolder(const std::string& folder) {
    return OpenWith(folder, nullptr);
}

std::unique_ptr<Database> Database::CreateFolder(const std::string& folder, const DatabaseConfig& config) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / "_catalog.db", ec)) return OpenFolder(folder, config);
    bool made = std::filesystem::create_directories(folder, ec);
    if (ec) throw OraError(ora::kOracleNotAvailableCannotCreate, {folder});
    if (made)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     ec);
    std::unique_ptr<Database> db(new Database());
    db->FImpl->Folder = std::filesystem::absolute(folder).string();
    InitDatabase(*db->FImpl, true, &config);
    return db;
}

// Every problem of a folder's files, each naming its file: a file the catalog knows that is missing or
// not a database, a commit that can be undone only where the folder was, and what SQLite's integrity check
// finds in each. Nothing is created or changed, but a commit a crash interrupted is undone first, as an
// open undoes it (the files are opened for writing, so SQLite may roll their journals back).
std::vector<std::string> Database::CheckFolder(const std::string& folder_in, const DatabaseConfig& config) {
    std::vector<std::string> problems;
    DatabaseImpl d;
    d.Folder = std::filesystem::absolute(folder_in).string();
    d.Main = UpperAscii(config.MainSchema);
    std::vector<std::string> legacy;  // files of a schema's own name, which folders of old did not list
    for (const SchemaFile& sf : config.Schemas) legacy.push_back(UpperAscii(sf.Schema));
    std::vector<std::string> files = {"_catalog", "main"};
    std::string catalog = d.Folder + "/_catalog.db";
    std::string problem = DataFileProblem(catalog);
    if (!problem.empty()) return {problem};
    if (problem = MendMovedJournals(d.Folder); !problem.empty()) return {problem};
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(catalog.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(
                h,
                "SELECT KIND, NAME, PAYLOAD FROM ORA_CATALOG WHERE KIND IN ('file', 'placement', 'schema', 'config', "
                "'sequence')",
                -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text_of = [&](int i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                std::string kind = text_of(0), name = text_of(1), payload = text_of(2);
                if (kind == "sequence") {
                    try {
                        ParseSequence(name, reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                    } catch (const Error& e) {
                        problems.push_back("_catalog.db: " + e.Message());
                    }
                    continue;
                }
                if (kind == "config") {
                    if (name == "main" && !payload.empty()) d.Main = payload;
                    continue;
                }
                if (kind == "schema") {
                    legacy.push_back(payload);
                    continue;
                }
                std::string f = kind == "file" ? name : payload;
                if (!f.empty() && std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    for (const auto& schema : legacy) {
        std::error_code ec;
        if (schema != d.Main && std::filesystem::file_size(d.FilePath(schema), ec) > 0 && !ec &&
            std::find(files.begin(), files.end(), schema) == files.end())
            files.push_back(schema);
    }
    for (const auto& f : files) {
        std::string path = f == "_catalog" ? catalog : d.FilePath(f);
        std::string name = std::filesystem::path(path).filename().string();
        problem = DataFileProblem(path);
        if (!problem.empty()) {
            problems.push_back(problem);
            continue;
        }
        sqlite3* fh = nullptr;
        if (sqlite3_open_v2(path.c_str(), &fh, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            problems.push_back(name + ": " + sqlite3_errmsg(fh));
            sqlite3_close_v2(fh);
            continue;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(fh, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            problems.push_back(name + ": " + sqlite3_errmsg(fh));
        } else {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* row = sqlite3_column_text(st, 0);
                std::string text = row ? (const char*)row : "";
                if (text != "ok") problems.push_back(name + ": " + text);
            }
            if (rc != SQLITE_DONE) problems.push_back(name + ": " + sqlite3_errmsg(fh));
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(fh);
    }
    return problems;
}

namespace {

constexpr const char* kTemporaryLock = ".lock";

// The temporary folders of in-memory databases whose process died without removing them. A live database
// holds the lock of its folder's lock file; a folder whose lock can be taken has no owner any more. A folder
// without a lock file is left alone: its database may be opening.
void SweepDeadTemporaryFolders(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("dbengine-", 0) != 0) continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const int fd = ::open((e.path() / kTemporaryLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove_all(e.path(), ec);
        ::close(fd);
    }
}

}  // namespace

// An in-memory database keeps its files in a private temporary folder, removed when it closes, so a
// second session locks as it does on a folder database (one writer per file, readers beside it). Its
// journals stay in memory and nothing is synced: the data does not outlive the process anyway. A process
// that dies cannot remove its folder, so the folder holds a lock file that the database keeps locked, and
// each new in-memory database removes the folders whose lock is free.
static void MakeTemporaryFolder(DatabaseImpl& d) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    SweepDeadTemporaryFolders(base);
    std::string pattern = (base / "dbengine-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw OraError(ora::kOracleNotAvailableCannotCreateTemporaryFolder, {base.string()});
    d.Folder = buf.data();
    d.Temporary = true;
    // Locked under another name first, so no sweep ever sees the lock file unlocked.
    const std::string lock = d.Folder + "/" + kTemporaryLock;
    const int fd = ::open((lock + ".new").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename((lock + ".new").c_str(), lock.c_str()) != 0) {
        if (fd >= 0) ::close(fd);
        throw OraError(ora::kOracleNotAvailableCannotCreateTemporaryFolder, {base.string()});
    }
    d.TemporaryLock = fd;
}

std::unique_ptr<Database> Database::OpenMemory(const DatabaseConfig& config) {
    std::unique_ptr<Database> db(new Database());
    MakeTemporaryFolder(*db->FImpl);
    InitDatabase(*db->FImpl, true, &config);
    return db;
}

// The files are copied through SQLite, which reads each one as a whole committed state; a file SQLite has not
// written yet (a schema's file before its first table) stays empty, as it is. The catalog is read back as
// opening a folder reads it; what only this process knows (numbers of cached sequences it reserved, routines
// and triggers, the waits and cache size set) is copied.
std::unique_ptr<Database> Database::CopyToMemory() {
    const DatabaseImpl& from = *FImpl;
    std::lock_guard<std::recursive_mutex> g(from.Lock);
    std::unique_ptr<Database> db(new Database());
    DatabaseImpl& to = *db->FImpl;
    MakeTemporaryFolder(to);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(from.Folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".db" || name == "_catalog.db") continue;
        const std::string target = to.Folder + "/" + name;
        CreatePrivateFile(target);
        if (std::filesystem::file_size(e.path(), ec) > 0 && !ec)
            CopyDataFile(e.path().string(), target, from.BusyTimeout);
    }
    if (ec) throw OraError(ora::kOracleNotAvailableCannotOpen, {from.Folder});
    InitDatabase(to, false, nullptr, from.Keeper);
    to.Reserved = from.Reserved;
    to.Routines = from.Routines;
    to.Triggers = from.Triggers;
    to.BusyTimeout = from.BusyTimeout;
    to.CatalogTimeout = from.CatalogTimeout;
    to.CacheSize = from.CacheSize;
    return db;
}

}  // namespace dbengine

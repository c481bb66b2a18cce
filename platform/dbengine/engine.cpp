// Databases, sessions and statements over SQLite.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/dbengine/internal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace dbengine {

namespace {

// The main file and the files attached beside it (SQLite attaches at most ten).
constexpr size_t kMaxSchemas = 11;
// The count is not stored beside a hash, so changing it makes the hashes already in the login
// tables stop matching, and those users and roles would need new passwords.
constexpr int kHashIterations = 20000;

// Writes two digits per byte, high half first, so the byte 0xAF becomes "af". The digits must stay
// lower case because SameHash compares stored and computed hashes as plain text.
std::string Hex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Derives 32 bytes with PBKDF2 over HMAC-SHA-256 and returns them as 64 hex digits. The salt goes
// in as the text it is stored as, not as the bytes its hex digits stand for, so both writing and
// checking must pass the stored text unchanged.
std::string HashSecret(const std::string& secret, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      int(salt.size()), kHashIterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

// Draws 16 random bytes and gives them as 32 hex digits, a form that fits a text column. When the
// random source fails it throws, so no secret is stored with a predictable salt.
std::string NewSalt() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw Error(600, "internal error: no random source for password salt");
    return Hex(b, sizeof b);
}

// The comparison takes the same time wherever the first difference lies. CRYPTO_memcmp needs equal
// lengths, so the sizes are tested first; an empty stored hash therefore does not match a computed
// one of 64 digits.
bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Gives the machine's local time, to the whole second, as the engine's date number. The C calendar
// counts years from 1900 and months from 0, hence the two corrections before EncodeDate.
double LocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return EncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
}

// Runs the engine's own SQL on a bare connection, several statements in one text if need be.
// Failures become error 600 instead of going through ThrowSqlite, because the connections served
// here may belong to no session.
void ExecRaw(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases it, since the exception outlives
        // SQLite's buffer.
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw Error(600, "internal error: " + m);
    }
}

// Returns the field at a position counted from 0: for "a|b|c" and index 1 the loop moves past the
// first bar and the result is "b". A missing field and an empty one both give "", so the callers
// that loop until "" stop at the first empty field.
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

}  // namespace

// A schema, file, table or column name the engine pastes into SQLite text quoted: letters, digits, "_", "$"
// and "#" only, as Oracle's unquoted names.
bool IsPlainName(const std::string& name, size_t max_length) {
    // The length is counted in bytes. Lower-case letters fail the test below, so callers turn a
    // name to upper case before they ask.
    if (name.empty() || name.size() > max_length) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

// The files of a database hold password hashes and the installation's data: readable by their owner only.
// SQLite gives a file's journal the file's own permissions.
void CreatePrivateFile(const std::string& path) {
    // With neither O_EXCL nor O_TRUNC a file that already exists keeps its content and its
    // permissions; the mode 0600 applies when this call makes the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw Error(1034, "ORACLE not available: cannot create " + path);
    ::close(fd);
}

// What a file must be for the database to use it: present, and an SQLite database. Returns the problem.
std::string DataFileProblem(const std::string& path) {
    // The error_code form keeps a failing file system call from throwing, so a path that cannot be
    // looked at is reported as a problem text like the others.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "cannot identify/lock data file " + path + ": it does not exist";
    char head[16] = {};
    std::ifstream in(path, std::ios::binary);
    // The sixteen bytes compared are the fifteen characters of the text and its closing zero byte,
    // which the SQLite header holds too. A file shorter than that, an empty one included, fails at
    // the read.
    if (!in.read(head, sizeof head) || std::memcmp(head, "SQLite format 3", 16) != 0)
        return "cannot identify/lock data file " + path + ": it is not a database file";
    return "";
}

static void CheckDataFile(const std::string& path) {
    std::string problem = DataFileProblem(path);
    if (!problem.empty()) throw Error(1157, problem);
}

// A file just created is empty until SQLite writes it; one that was there must be a database.
static void CheckOrEmpty(const std::string& path, bool created) {
    std::error_code ec;
    // If the size cannot be read, ec is set and the check below reports the file. A file that was
    // there before the create call has a size above zero and must pass the same check.
    if (created && std::filesystem::file_size(path, ec) == 0 && !ec) return;
    CheckDataFile(path);
}

// ---- catalog ----

const SessionObject* DatabaseImpl::FindSessionObject(const std::string& qualified) const {
    // A name without a dot is tried a second time in the main schema. The pointer leads into the
    // catalog's own map and belongs to it, so a caller that goes on to run SQL copies the object
    // first, as EnsureObjects does.
    std::lock_guard<std::recursive_mutex> g(Lock);
    auto it = Objects.find(qualified);
    if (it == Objects.end() && qualified.find('.') == std::string::npos) it = Objects.find(Main + "." + qualified);
    return it == Objects.end() ? nullptr : &it->second;
}

// RegisterRoutine stores names in upper case, so the name asked for is raised the same way before
// the lookup.
bool DatabaseImpl::IsRoutine(const std::string& qualified) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    return Routines.count(UpperAscii(qualified)) > 0;
}

// A table of a schema that shares its file is found through its placement only; without one the schema's
// own name is given, which no file is attached as, so the table "does not exist".
std::string DatabaseImpl::StorageOf(const std::string& schema, const std::string& table) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    // A placement wins over the schema's file, because a table created in a tablespace lives
    // outside the file its schema otherwise uses.
    if (!Placement.empty()) {
        auto it = Placement.find(schema + "." + table);
        if (it != Placement.end()) return it->second;
    }
    return SharesFile(schema) ? schema : FileOf(schema);
}

// Gives the name a file is attached under: "main" for the main schema, the configured file for
// another schema, and the name itself for a schema the map does not know.
std::string DatabaseImpl::FileOf(const std::string& schema) const {
    auto it = SchemaFiles.find(schema);
    return it == SchemaFiles.end() ? schema : it->second;
}

// True when the schema's tables sit in a file named after something else. The main schema and a
// schema with a file of its own name do not count, since their tables are found without a
// placement row.
bool DatabaseImpl::SharesFile(const std::string& schema) const {
    auto it = SchemaFiles.find(schema);
    return it != SchemaFiles.end() && it->second != "main" && it->second != schema;
}

// SQLite calls the first file of a connection "main", while on disk it carries the main schema's
// name: with Main set to APP, the storage "main" becomes APP.db in the folder.
std::string DatabaseImpl::FilePath(const std::string& storage) const {
    return Folder + "/" + (storage == "main" ? Main : storage) + ".db";
}

// The path is percent-encoded, so a folder holding "#", "?" or "%" names itself and not a URI's parts;
// mode=rw opens only a file that exists, since files are created on purpose, never by a mistyped open.
std::string DatabaseImpl::FileUri(const std::string& storage) const {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes are taken as unsigned so that those above 127 pick a valid digit and are legal for
    // isalnum. A "#", which is 0x23, is written as "%23".
    for (unsigned char c : FilePath(storage)) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=rw";
}

// Brings a new file into the database; calling it again for a known file does nothing. The order
// matters: the file must exist before a session can attach it with mode=rw, and it is recorded in
// the catalog before sessions learn of it through Files.
void DatabaseImpl::UseFile(const std::string& storage) {
    std::lock_guard<std::recursive_mutex> g(Lock);
    if (storage == "main" || std::find(Files.begin(), Files.end(), storage) != Files.end()) return;
    // Files leaves out the main file, so the limit here is one less than kMaxSchemas: with ten
    // attached files listed, an eleventh is refused.
    if (Files.size() >= kMaxSchemas - 1)
        throw Error(3001, "unimplemented feature: a database holds at most " + std::to_string(kMaxSchemas) +
                              " schema and tablespace files; " + storage +
                              " would be one more (place the tables of small schemas in a shared TABLESPACE)");
    CreatePrivateFile(FilePath(storage));
    Persist("file", storage, "");
    Files.push_back(storage);
    // Session::Prepare compares this number with the one its session attached at, and a difference
    // makes that session attach the new file.
    ++FilesGeneration;
}

// Writes one catalog row through the Keeper connection, so the write does not belong to the
// transaction of the session that caused it. KIND and NAME form the key, and an existing row with
// the same pair is replaced.
void DatabaseImpl::Persist(const std::string& kind, const std::string& name, const std::string& payload) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Keeper, "INSERT OR REPLACE INTO ORA_CATALOG (KIND, NAME, PAYLOAD) VALUES (?1, ?2, ?3)", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, payload.c_str(), int(payload.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    // The statement is finalized before the result is looked at, so the throw below leaks nothing.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw Error(600, "internal error: catalog not written");
}

// Removes the row with this KIND and NAME through the Keeper connection. A pair that has no row
// deletes nothing.
void DatabaseImpl::Unpersist(const std::string& kind, const std::string& name) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Keeper, "DELETE FROM ORA_CATALOG WHERE KIND = ?1 AND NAME = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// The five fields are the next number, step, lowest, highest and cycle flag, for example
// "1|1|1|9|0". ParseSequence reads them by position, so a change of order here must be made there
// too.
static std::string SequencePayload(const Sequence& s) {
    return std::to_string(s.Next) + "|" + std::to_string(s.Increment) + "|" + std::to_string(s.MinValue) + "|" +
           std::to_string(s.MaxValue) + "|" + (s.Cycle ? "1" : "0");
}

// A catalog row that does not read back as five whole numbers is damaged: the sequence answers with an
// error naming it, while the rest of the database opens and the sequence can be dropped or re-created.
static Error DamagedSequence(const std::string& name) {
    return Error(600, "internal error: the catalog entry of sequence " + name + " is damaged");
}

static Sequence ParseSequence(const std::string& name, const char* payload) {
    if (!payload) throw DamagedSequence(name);
    std::string text = payload;
    int64_t f[4];
    for (size_t i = 0; i < 4; ++i) {
        std::string part = Split(text, '|', i);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), f[i]);
        // The number must use up its whole field, so "12x" counts as damage although from_chars
        // would read 12 from it.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) throw DamagedSequence(name);
    }
    std::string cycle = Split(text, '|', 4);
    // A step of zero is refused because NextVal would then hand out one number for ever without
    // meeting a limit. Counting the bars catches extra fields, which reading by position would
    // pass over.
    if ((cycle != "0" && cycle != "1") || f[1] == 0 || std::count(text.begin(), text.end(), '|') != 4)
        throw DamagedSequence(name);
    Sequence q;
    q.Next = f[0];
    q.Increment = f[1];
    q.MinValue = f[2];
    q.MaxValue = f[3];
    q.Cycle = cycle == "1";
    return q;
}

// Sequences live outside every transaction: a number once handed out is never handed out again.
int64_t DatabaseImpl::NextVal(const std::string& name) {
    std::lock_guard<std::recursive_mutex> g(Lock);
    auto it = Sequences.find(name);
    if (it == Sequences.end()) throw Error(2289, "sequence does not exist");
    Sequence& s = it->second;
    // A sequence marked damaged when the database opened has no usable numbers, so it is refused
    // before the catalog lock is taken.
    if (s.Damaged) throw DamagedSequence(name);
    // Another program may use the same folder: the number is taken under the catalog's write lock.
    bool shared = !Temporary;
    // BEGIN IMMEDIATE takes the write lock before the row is read. With a plain BEGIN two programs
    // could both read the same next number and each hand it out.
    if (shared && sqlite3_exec(Keeper, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    // The destructor ends the catalog transaction on each way out of the method, exceptions
    // included. Without it a thrown limit error would leave the catalog locked for other programs.
    struct Done {
        sqlite3* K;
        bool On;
        ~Done() {
            if (On) sqlite3_exec(K, "COMMIT", nullptr, nullptr, nullptr);
        }
    } done{Keeper, shared};
    // The copy in memory may be behind what another program has taken, so the row is read again
    // under the lock and replaces it. If the row is missing, the copy in memory is used.
    if (shared) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Keeper, "SELECT PAYLOAD FROM ORA_CATALOG WHERE KIND = 'sequence' AND NAME = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        try {
            if (sqlite3_step(st) == SQLITE_ROW)
                s = ParseSequence(name, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } catch (...) {
            // The read must be finished before the transaction's COMMIT, which runs while the
            // exception leaves the method.
            sqlite3_finalize(st);
            throw;
        }
        sqlite3_finalize(st);
    }
    // The stored number may already lie past the limit, and that is noticed here. With limits 1 to
    // 9, step 1 and Next at 10, a cycling sequence gives 1 and stores 2; one that does not cycle
    // throws and keeps 10, so the next call fails as well.
    int64_t v = s.Next;
    if ((s.Increment > 0 && v > s.MaxValue) || (s.Increment < 0 && v < s.MinValue)) {
        if (!s.Cycle)
            throw Error(8004, "sequence " + name + ".NEXTVAL exceeds " + (s.Increment > 0 ? "MAXVALUE" : "MINVALUE") +
                                  " and cannot be instantiated");
        v = s.Increment > 0 ? s.MinValue : s.MaxValue;
    }
    s.Next = v + s.Increment;
    // The new state is written while the catalog lock is still held, so another program sees
    // either the old number or the one after this.
    Persist("sequence", name, SequencePayload(s));
    return v;
}

// Tries the name as given, then, if it has no dot, looks for a sequence of that name in the
// schemas. For "S1" the key "APP.S1" matches because its tail is ".S1"; including the dot keeps
// "APP.XS1" from matching.
std::string DatabaseImpl::ResolveSequence(const std::string& name_in) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    std::string name = UpperAscii(name_in);
    if (Sequences.count(name)) return name;
    if (name.find('.') == std::string::npos) {
        std::string found;
        for (auto& [k, v] : Sequences)
            if (k.size() > name.size() && k.compare(k.size() - name.size() - 1, std::string::npos, "." + name) == 0) {
                // A short name that fits sequences of two schemas is refused instead of picking
                // one of them.
                if (!found.empty()) throw Error(2289, "sequence does not exist");
                found = k;
            }
        if (!found.empty()) return found;
    }
    throw Error(2289, "sequence does not exist");
}

// A text's tokens with the values of its literals left out (an empty text literal, which is NULL, apart).
static std::string ShapeOf(const std::vector<Token>& tokens) {
    // Builds the key of the Shapes cache. Two texts that differ in the values of their numbers and
    // non-empty text literals get the same key, and so the same number and order of tokens, which
    // Refill relies on.
    std::string key;
    for (const Token& t : tokens) {
        // A number adds just its kind letter. Other tokens add their length before their text, as
        // in "2:AB", so neighbouring tokens cannot run together into the key of a different
        // statement.
        key += char('A' + int(t.Kind));
        if (t.Kind == Tok::String)
            key += t.Text.empty() ? '0' : '1';
        else if (t.Kind != Tok::Number)
            key += std::to_string(t.Text.size()) + ":" + t.Text;
    }
    return key;
}

// A statement whose every literal travels as a hidden bound value translates alike for every text of
// its shape: its translation serves them all, with their own values.
static bool ServesItsShape(const Translation& t, const std::vector<Token>& tokens) {
    // NamedByValue rules a translation out because its result depends on the literal values
    // themselves, which another text of the same shape would not share.
    if ((t.Kind != StmtKind::Query && t.Kind != StmtKind::Dml) || t.NamedByValue) return false;
    std::vector<bool> hidden(tokens.size(), false);
    for (size_t i : t.LiteralTokens) hidden.at(i) = true;
    for (size_t i : t.NumberTokens) hidden.at(i) = true;
    // A literal that is not bound was written into the SQL or otherwise used up in translating.
    // Reusing the translation would carry that value into a statement that wrote a different one.
    for (size_t i = 0; i < tokens.size(); ++i)
        if ((tokens[i].Kind == Tok::String || tokens[i].Kind == Tok::Number) && !hidden[i]) return false;
    return true;
}

// The translation of a text of the shape's, with the text's own literal values.
static bool Refill(Translation& t, const std::vector<Token>& tokens) {
    // LiteralTokens holds, for each literal, the position of the token it came from. Texts of one
    // shape have the same tokens in the same places, so the positions found for the first text
    // serve this one.
    for (size_t i = 0; i < t.Literals.size(); ++i) t.Literals[i] = tokens[t.LiteralTokens[i]].Text;
    try {
        for (size_t i = 0; i < t.Numbers.size(); ++i) t.Numbers[i] = NumberLiteral(tokens[t.NumberTokens[i]].Text);
    } catch (const Error&) {
        return false;  // a number the rewriter would leave as written
    }
    // The bind variables belong to the text the translation was first made for, so they are
    // emptied here and Translate fills them from the current text.
    t.Occurrences.clear();
    t.Names.clear();
    return true;
}

// Looks for the exact text first, then for its shape, and rewrites the statement when neither
// helps. The lock is held for the lookups and the final store but not while tokenising and
// rewriting, so two threads may translate one text at the same time, each getting a result it can
// use.
std::shared_ptr<const Translation> DatabaseImpl::Translate(const std::string& sql) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock);
        if (auto* found = Cache.Texts.Find(sql)) return *found;
    }
    std::vector<Token> tokens = Tokenize(sql);
    std::string shape = ShapeOf(tokens);
    std::shared_ptr<const Translation> shaped;
    {
        std::lock_guard<std::recursive_mutex> g(Lock);
        if (auto* found = Cache.Shapes.Find(shape)) shaped = *found;
    }
    Translation tr;
    bool serves = false;
    if (shaped) {
        tr = *shaped;
        // When a value does not fit the cached translation, the shape is given up and the text is
        // rewritten from its tokens, which replaces the half-filled copy.
        if (!Refill(tr, tokens)) shaped.reset();
    }
    if (!shaped) {
        tr = Rewriter->Translate(tokens);
        // This is asked of a fresh translation; one that came from the Shapes cache leaves the
        // flag false, as its shape is already stored.
        serves = ServesItsShape(tr, tokens);
    }
    // Occurrences keeps repeats and Names holds each name once in order of first use: occurrences
    // A, B, A give the names A, B. Binding by position counts in Names.
    tr.Occurrences = ScanParams(sql);
    for (auto& n : tr.Occurrences)
        if (std::find(tr.Names.begin(), tr.Names.end(), n) == tr.Names.end()) tr.Names.push_back(n);
    // The result is shared and constant, so a statement that still runs keeps its translation
    // after the cache has dropped it.
    auto t = std::make_shared<const Translation>(std::move(tr));
    std::lock_guard<std::recursive_mutex> g(Lock);
    Cache.Texts.Put(sql, t, CacheSize);
    if (serves) Cache.Shapes.Put(shape, t, CacheSize);
    return t;
}

// The state behind one Statement. Its session lists it in Live, which lets a closing session or
// database finalize St and clear S; the statement's destructor reads a null S as a sign that
// nothing is left to give back.
struct StatementImpl {
    Session* S = nullptr;
    std::string Text;
    std::shared_ptr<const Translation> Tr;
    std::vector<std::pair<std::string, Value>> Binds;     // few, so searched in order
    // Slot 0 is unused because SQLite counts parameters from 1. The pointer stays null when the
    // statement has no parameter with a known target column.
    std::shared_ptr<const std::vector<ColumnInfo>> Conv;  // per SQLite parameter: the column it is written into
    Value* Find(const std::string& name) {
        for (auto& [n, v] : Binds)
            if (n == name) return &v;
        return nullptr;
    }
    // Returns the place of a bind value, adding an empty one for a new name. The reference holds
    // until the next new name is added, since the vector may then move its elements.
    Value& Slot(const std::string& name) {
        if (Value* v = Find(name)) return *v;
        Binds.emplace_back(name, Value());
        return Binds.back().second;
    }  // per SQLite parameter: the column kind it is written into
    // Set for queries and DML; the other kinds run from the translation. It is on loan from the
    // session's idle pool and goes back there through Release.
    sqlite3_stmt* St = nullptr;
    bool IsOpen = false;
    bool Done = false;
    int Savepoint = 0;
    std::vector<ColumnInfo> Cols;
    bool ColsKnown = false;
    // Counts the rows a query has fetched, or holds the rows a DML statement changed.
    int64_t Rows = 0;
};

// ---- Database ----

Database::Database() : FImpl(std::make_unique<DatabaseImpl>()) {}

// Each open session has its statements finalized and its connection closed here, and its Db
// pointer cleared. The session's own destructor sees the null pointer and returns early, so either
// object may be destroyed first.
Database::~Database() {
    // Sessions left open lose their database: they close with it instead of reaching into freed memory.
    for (Session* s : FImpl->Sessions) {
        SessionImpl& si = s->Impl();
        // Statements must go before their connection: sqlite3_close_v2 keeps a connection alive in
        // the background as long as one of its statements exists, and the files would stay open.
        for (StatementImpl* m : si.Live) {
            if (m->St) sqlite3_finalize(m->St);
            m->St = nullptr;
            m->S = nullptr;
        }
        si.Live.clear();
        si.Idle.ForEach([](std::vector<sqlite3_stmt*>& list) {
            for (sqlite3_stmt* st : list) sqlite3_finalize(st);
        });
        si.Idle.Clear();
        if (si.Conn) sqlite3_close_v2(si.Conn);
        si.Conn = nullptr;
        si.Db = nullptr;
    }
    if (FImpl->Keeper) sqlite3_close_v2(FImpl->Keeper);
    // The folder of a temporary database goes last, when the connections that used its files have
    // been closed.
    if (FImpl->Temporary) {
        std::error_code ec;
        std::filesystem::remove_all(FImpl->Folder, ec);
    }
}

// Joins the eight login names into one catalog value. LoginsOf reads them back by position, and
// ApplyConfig compares the whole text to see whether the configuration differs from what is
// stored.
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
static void ApplyConfig(DatabaseImpl& d, const DatabaseConfig* config) {
    std::string main, logins;
    std::map<std::string, std::string> files;
    // Names from the catalog's 'file' rows. They show which files the database already uses, and
    // that decides below whether a schema keeps a file of its own.
    std::set<std::string> file_rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.Keeper,
                       "SELECT KIND, NAME, PAYLOAD FROM ORA_CATALOG WHERE KIND IN ('config', 'schema', 'file')", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text_of = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string kind = text_of(0), name = text_of(1), payload = text_of(2);
        if (kind == "config" && name == "main")
            main = payload;
        else if (kind == "config" && name == "logins")
            logins = payload;
        else if (kind == "schema")
            files[name] = payload;
        else if (kind == "file")
            file_rows.insert(name);
    }
    sqlite3_finalize(st);
    std::string where = d.Temporary ? std::string("the database") : "the database in " + d.Folder;
    // Opening without a configuration depends on the catalog naming the main schema; without that
    // name the path of the main file cannot be formed.
    if (!config && main.empty())
        throw Error(1034,
                    "ORACLE not available: " + where + " keeps no configuration of its schemas; open it with one");
    if (config) {
        std::string wanted = UpperAscii(config->MainSchema);
        // The main file on disk is named after the main schema, so a different name would point to
        // another file. The mismatch is refused before a configuration row is written.
        if (!main.empty() && main != wanted)
            throw Error(1034, "ORACLE not available: " + where + " keeps " + main + " in its main file, not " + wanted);
        std::vector<std::pair<std::string, std::string>> changed;
        if (main.empty()) changed.push_back({"main", wanted});
        main = wanted;
        for (const SchemaFile& sf : config->Schemas) {
            // A schema configured without a file gets one of its own name.
            std::string name = UpperAscii(sf.Schema), file = sf.File.empty() ? name : UpperAscii(sf.File);
            // A schema the catalog already knows keeps its recorded file whatever the
            // configuration says, since its tables are there. The main schema is skipped because
            // it is mapped to "main" further down.
            if (files.count(name) || name == main) continue;
            std::error_code ec;
            // A schema new to the catalog may still have a file of its own name with data in it.
            // If SALES is configured to share POOL but SALES.db is not empty, SALES is recorded
            // with its own file, so its tables stay reachable.
            if (file_rows.count(name) || (std::filesystem::file_size(d.Folder + "/" + name + ".db", ec) > 0 && !ec))
                file = name;
            files[name] = file;
            d.Persist("schema", name, file);
        }
        std::string text = LoginsText(config->Logins);
        // The login names follow the configuration at each opening and are written again only when
        // they differ from the stored text.
        if (text != logins) changed.push_back({"logins", text});
        logins = text;
        for (auto& [name, payload] : changed) d.Persist("config", name, payload);
    }
    d.Main = main;
    d.Logins = LoginsOf(logins);
    d.Schemas = {main};
    // The main schema is put in by hand under SQLite's own name "main", and the rest follow from
    // the merged catalog rows.
    d.SchemaFiles = {{main, "main"}};
    for (auto& [name, file] : files) {
        d.Schemas.push_back(name);
        d.SchemaFiles[name] = file;
    }
    // Every name is pasted into SQLite text, and a file named as a schema holds that schema only.
    auto refuse = [&](const std::string& what) { throw Error(1034, "ORACLE not available: " + where + ": " + what); };
    for (auto& [name, file] : d.SchemaFiles) {
        if (!IsPlainName(name, 30)) refuse("the schema name '" + name + "' is not a plain name");
        // The main schema needs no test of its file name, as "main" was set above and did not come
        // from the configuration.
        if (file == "main") continue;
        // SQLite reserves the names main and temp on each connection and ignores case in them, so
        // a file attached under either would clash.
        if (!IsPlainName(file, 30) || file == "MAIN" || file == "TEMP")
            refuse("the file name '" + file + "' of schema " + name + " is not a plain name");
        // StorageOf answers with the schema's name for an unplaced table of a shared schema and
        // counts on no file being attached under it. A shared file named like a schema would break
        // that.
        if (file != name && d.SchemaFiles.count(file))
            refuse("schema " + name + " cannot live in the file of schema " + file);
    }
    const LoginTables& l = d.Logins;
    // Each login table must read SCHEMA.TABLE with a schema this database has, because Connect,
    // SetRole and the user and role commands paste the name into their SQL.
    for (const std::string* table : {&l.Users, &l.Roles, &l.Grants}) {
        size_t dot = table->find('.');
        if (dot == std::string::npos || !d.SchemaFiles.count(table->substr(0, dot)) ||
            !IsPlainName(table->substr(dot + 1), 30))
            refuse("the login table '" + *table + "' is not a table of its schemas");
    }
    for (const std::string* column : {&l.UserColumn, &l.RoleColumn, &l.HashColumn, &l.SaltColumn, &l.ActiveColumn})
        if (!IsPlainName(*column, 30)) refuse("the login column '" + *column + "' is not a plain name");
}

// Creating writes the catalog and the main schema's file; opening finds them and every file the catalog
// knows, or fails naming the file, so a lost or damaged file is never silently replaced by an empty one.
static void InitDatabase(DatabaseImpl& d, bool create, const DatabaseConfig* config) {
    // Sets up a DatabaseImpl whose Folder and Temporary are already filled in. The catalog is
    // opened first, then the configuration merged, then the main file prepared, and last the
    // catalog rows are loaded into memory.
    d.Rewriter = std::make_unique<DialectRewriter>(d);
    std::string catalog = d.Temporary ? ":memory:" : d.Folder + "/_catalog.db";
    if (!d.Temporary) {
        if (create) CreatePrivateFile(catalog);
        CheckOrEmpty(catalog, create);
    }
    if (sqlite3_open_v2(catalog.c_str(), &d.Keeper, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw Error(1034, "ORACLE not available: cannot open " + catalog);
    // A catalog write that meets another program's lock waits up to five seconds before it fails.
    sqlite3_busy_timeout(d.Keeper, 5000);
    ExecRaw(d.Keeper,
            "PRAGMA synchronous = NORMAL; CREATE TABLE IF NOT EXISTS ORA_CATALOG (KIND TEXT, NAME TEXT, PAYLOAD TEXT, "
            "PRIMARY KEY (KIND, NAME))");
    // This sets Main, so it must run before FilePath is asked for the path of "main".
    ApplyConfig(d, config);
    if (create) CreatePrivateFile(d.FilePath("main"));
    CheckOrEmpty(d.FilePath("main"), create);
    {
        // A short-lived connection makes sure the main file holds DUAL with its one row. The row
        // is inserted if the table is empty, so opening the database again does not add a second
        // one.
        sqlite3* h = nullptr;
        std::string uri = d.FileUri("main");
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            // SQLite hands back a handle even when opening fails, and it has to be closed as well.
            sqlite3_close_v2(h);
            throw Error(1034, "ORACLE not available: cannot open schema " + d.Main);
        }
        sqlite3_busy_timeout(h, 5000);
        try {
            ExecRaw(h,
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
        // Several schemas may name the same file, hence the search before adding it. A schema
        // whose file is missing or empty is passed over and gets its file with its first table.
        if (file != "main" && std::filesystem::file_size(d.FilePath(file), ec) > 0 && !ec &&
            std::find(d.Files.begin(), d.Files.end(), file) == d.Files.end())
            d.Files.push_back(file);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.Keeper, "SELECT KIND, NAME, PAYLOAD FROM ORA_CATALOG", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text_of = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string kind = text_of(0), name = text_of(1);
        const char* payload_text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        std::string payload = payload_text ? payload_text : "";
        if (kind == "sequence") {
            try {
                d.Sequences[name] = ParseSequence(name, payload_text);
            } catch (const Error&) {
                // The entry is kept and marked so that NextVal can name the damage and a DROP
                // SEQUENCE still finds it.
                d.Sequences[name].Damaged = true;
            }
        } else if (kind == "object") {
            SessionObject o;
            o.Name = name;
            // An object's fields are separated by the control character 0x1F, since its SQL may
            // contain bars and commas. The order is temporary name, view flag, delete-on-commit
            // flag, needed objects and creating SQL, as RunDdl writes them.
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
            // The payload is "SCHEMA.TABLE|COL,COL". The columns keep their order, because
            // ThrowSqlite finds a constraint's name by comparing the whole list with the one in
            // SQLite's message.
            d.Constraints.push_back({name, Split(payload, '|', 0), {}});
            std::string cols = Split(payload, '|', 1);
            for (size_t i = 0;; ++i) {
                std::string c = Split(cols, ',', i);
                if (c.empty()) break;
                d.Constraints.back().Columns.push_back(c);
            }
        }
    }
    sqlite3_finalize(st);
    // A file listed by the catalog that is missing or is not a database stops the opening here,
    // before a session can be made.
    for (const auto& f : d.Files) CheckDataFile(d.FilePath(f));
    if (d.Files.size() > kMaxSchemas - 1)
        throw Error(3001, "unimplemented feature: the database in " + d.Folder + " holds more than " +
                              std::to_string(kMaxSchemas) + " schema and tablespace files");
}

// The shared path of both OpenFolder forms; a null configuration means the one in the catalog is
// used. The folder is made absolute, so a later change of the working directory does not move the
// database.
std::unique_ptr<Database> Database::OpenWith(const std::string& folder, const DatabaseConfig* config) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) ||
        !std::filesystem::exists(std::filesystem::path(folder) / "_catalog.db", ec))
        throw Error(1034, "ORACLE not available: no database in " + folder + " (its _catalog.db is missing)");
    std::unique_ptr<Database> db(new Database());
    db->Impl().Folder = std::filesystem::absolute(folder).string();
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
    // A folder that already holds a catalog is opened as it is, so calling this twice does not
    // start a database over.
    if (std::filesystem::exists(std::filesystem::path(folder) / "_catalog.db", ec)) return OpenFolder(folder, config);
    bool made = std::filesystem::create_directories(folder, ec);
    if (ec) throw Error(1034, "ORACLE not available: cannot create " + folder);
    // Just a folder made by this call is closed to other users; one that existed keeps the
    // permissions its owner gave it.
    if (made)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     ec);
    std::unique_ptr<Database> db(new Database());
    db->FImpl->Folder = std::filesystem::absolute(folder).string();
    InitDatabase(*db->FImpl, true, &config);
    return db;
}

// Every problem of a folder's files, each naming its file: a file the catalog knows that is missing or
// not a database, and what SQLite's integrity check finds in each. Nothing is created or changed.
std::vector<std::string> Database::CheckFolder(const std::string& folder_in, const DatabaseConfig& config) {
    std::vector<std::string> problems;
    // This object is never opened. It lends its Folder and Main to FilePath, so paths are formed
    // the same way as for a live database.
    DatabaseImpl d;
    d.Folder = std::filesystem::absolute(folder_in).string();
    d.Main = UpperAscii(config.MainSchema);
    std::vector<std::string> legacy;  // files of a schema's own name, which folders of old did not list
    for (const SchemaFile& sf : config.Schemas) legacy.push_back(UpperAscii(sf.Schema));
    std::vector<std::string> files = {"_catalog", "main"};
    std::string catalog = d.Folder + "/_catalog.db";
    std::string problem = DataFileProblem(catalog);
    // Without a readable catalog the other files cannot be known, so its problem is the whole
    // answer.
    if (!problem.empty()) return {problem};
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(catalog.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(
                h,
                "SELECT KIND, NAME, PAYLOAD FROM ORA_CATALOG WHERE KIND IN ('file', 'placement', 'schema', 'config')",
                -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text_of = [&](int i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                std::string kind = text_of(0), name = text_of(1), payload = text_of(2);
                if (kind == "config") {
                    // The main schema recorded in the catalog wins over the one passed in, as it
                    // decides the name of the main file on disk.
                    if (name == "main" && !payload.empty()) d.Main = payload;
                    continue;
                }
                if (kind == "schema") {
                    legacy.push_back(payload);
                    continue;
                }
                // A 'file' row carries the file in its name, while a 'placement' row names the
                // table and carries the file in its payload.
                std::string f = kind == "file" ? name : payload;
                if (!f.empty() && std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    for (const auto& schema : legacy) {
        std::error_code ec;
        // A schema's file counts once it holds something. A configured schema without tables may
        // have no file yet, and that is not a problem to report.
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
            // A missing or foreign file gets one report, and the integrity check is skipped for
            // it.
            continue;
        }
        sqlite3* fh = nullptr;
        if (sqlite3_open_v2(path.c_str(), &fh, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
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

// An in-memory database keeps its files in a private temporary folder, removed when it closes, so a
// second session locks as it does on a folder database (one writer per file, readers beside it). Its
// journals stay in memory and nothing is synced: the data does not outlive the process anyway.
std::unique_ptr<Database> Database::OpenMemory(const DatabaseConfig& config) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "dbengine-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X characters, so it needs a writable buffer
    // with its own closing zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw Error(1034, "ORACLE not available: cannot create a temporary folder in " + base.string());
    std::unique_ptr<Database> db(new Database());
    db->FImpl->Folder = buf.data();
    // The flag must be set before InitDatabase, which keeps the catalog in memory because of it.
    // It also makes the destructor remove the folder if the set-up throws.
    db->FImpl->Temporary = true;
    InitDatabase(*db->FImpl, true, &config);
    return db;
}

bool Database::HasSchema(const std::string& name) const {
    return FImpl->SchemaFiles.count(UpperAscii(name)) > 0;
}

const std::string& Database::MainSchema() const {
    return FImpl->Main;
}

// Stores the routine under its upper-case name, replacing one already there. Cached translations
// and blocks are dropped since they may have been built when the name meant something else.
void Database::RegisterRoutine(Routine routine) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    routine.Name = UpperAscii(routine.Name);
    FImpl->Routines[routine.Name] = std::move(routine);
    FImpl->Cache.Clear();
    FImpl->Blocks.clear();
}

const Routine* Database::FindRoutine(const std::string& qualified_name) const {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    auto it = FImpl->Routines.find(UpperAscii(qualified_name));
    return it == FImpl->Routines.end() ? nullptr : &it->second;
}

// A session takes this value when it opens; sessions already open keep the one they started with.
void Database::SetBusyTimeout(int milliseconds) {
    FImpl->BusyTimeout = milliseconds;
}

void Database::SetStatementCacheSize(size_t texts) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    // A size of 0 is raised to 1, so the caches can hold at least the entry being stored.
    FImpl->CacheSize = std::max<size_t>(texts, 1);
}

static std::unique_ptr<Session> OpenSession(std::unique_ptr<Session> session, Database& db, const std::string& user,
                                            bool owner);

// Opens a session as the main schema without asking for a password. It is what the engine uses for
// its own work on the login tables, and SetRole does not ask such a session for a grant.
std::unique_ptr<Session> Database::ConnectOwner() {
    return OpenSession(std::unique_ptr<Session>(new Session()), *this, FImpl->Main, true);
}

// A wrong password costs the same work whether the user exists or not, so names cannot be found out by
// timing; an inactive user does not log in; an error reading the user row is reported as itself.
std::unique_ptr<Session> Database::Connect(const std::string& user_in, const std::string& password) {
    // Made once per process and used when the user has no row, so that HashSecret below does its
    // full work in that case too.
    static const std::string kNoSalt = NewSalt();
    std::string user = UpperAscii(user_in);
    // The session is opened before the password is known to be right, because the user row is read
    // through it. If a check below throws, the session is destroyed and the caller does not
    // receive it.
    auto s = OpenSession(std::unique_ptr<Session>(new Session()), *this, user, false);
    std::string hash, salt = kNoSalt;
    bool found = false, active = true;
    {
        const LoginTables& l = FImpl->Logins;
        auto st = s->Prepare("SELECT * FROM " + l.Users + " WHERE " + l.UserColumn + " = :U");
        st->Bind("U", Value::Text(user));
        st->Open();
        if (st->Next()) {
            found = true;
            // Columns are picked by name from the whole row, so a user table without the active
            // column still works and its users count as active. A null in that column counts as
            // active as well; a zero does not.
            for (int i = 0; i < st->ColumnCount(); ++i) {
                const std::string& c = st->Column(i).Name;
                if (c == l.HashColumn)
                    hash = st->Get(i).AsText();
                else if (c == l.SaltColumn)
                    salt = st->Get(i).AsText();
                else if (c == l.ActiveColumn)
                    active = st->Get(i).IsNull() || st->Get(i).AsNumber() != 0;
            }
        }
    }
    std::string computed = HashSecret(password, salt);
    if (!found || !SameHash(hash, computed)) throw Error(1017, "invalid username/password; logon denied");
    // This comes after the password test, so the state of an account is told to someone who gave
    // the right password.
    if (!active) throw Error(28000, "the account is locked");
    return s;
}

// A new user or role: an existing one keeps its row (its other columns are the installation's data).
static void StoreSecret(Database& db, const std::string& table, const std::string& key_col, const std::string& key,
                        const std::string& secret, int taken_code, const char* kind) {
    const LoginTables& l = db.Impl().Logins;
    auto s = db.ConnectOwner();
    // Taken names are looked for in the one table passed in, and the caller supplies the error
    // number: 1920 for users, 1921 for roles. The insert names just the key, hash and salt,
    // leaving other columns to their defaults.
    if (s->QueryValue("SELECT COUNT(*) FROM " + table + " WHERE " + key_col + " = :K", {{"K", Value::Text(key)}})
            .AsInteger() > 0)
        throw Error(taken_code, std::string(kind) + " name '" + key + "' conflicts with another user or role name");
    std::string salt = NewSalt();
    s->Execute(
        "INSERT INTO " + table + " (" + key_col + ", " + l.HashColumn + ", " + l.SaltColumn + ") VALUES (:K, :H, :S)",
        {{"K", Value::Text(key)}, {"H", Value::Text(HashSecret(secret, salt))}, {"S", Value::Text(salt)}});
}

// The name is stored in upper case because Connect raises the name it is given before looking it
// up.
void Database::CreateUser(const std::string& user, const std::string& password) {
    StoreSecret(*this, FImpl->Logins.Users, FImpl->Logins.UserColumn, UpperAscii(user), password, 1920, "user");
}
void Database::CreateRole(const std::string& role, const std::string& password) {
    StoreSecret(*this, FImpl->Logins.Roles, FImpl->Logins.RoleColumn, UpperAscii(role), password, 1921, "role");
}
void Database::GrantRole(const std::string& user, const std::string& role) {
    const LoginTables& l = FImpl->Logins;
    auto s = ConnectOwner();
    std::vector<std::pair<std::string, Value>> keys = {{"U", Value::Text(UpperAscii(user))},
                                                       {"P", Value::Text(UpperAscii(role))}};
    // Deleting before inserting leaves one row for the pair when the same role is granted twice,
    // without needing a unique key on the table.
    s->Execute("DELETE FROM " + l.Grants + " WHERE " + l.UserColumn + " = :U AND " + l.RoleColumn + " = :P", keys);
    s->Execute("INSERT INTO " + l.Grants + " (" + l.UserColumn + ", " + l.RoleColumn + ") VALUES (:U, :P)", keys);
}

// ---- errors ----

static std::string AfterColon(const std::string& m) {
    size_t c = m.find(": ");
    return c == std::string::npos ? "" : m.substr(c + 2);
}

// Turns a failed SQLite call into the matching Oracle error by reading the message on the
// connection, and does not return normally. It must be called before other work on the connection
// replaces that message.
void ThrowSqlite(SessionImpl& s, int rc, const std::string& sql) {
    // An error noted in the session's pending fields is more exact than SQLite's text and wins. It
    // is cleared before the throw, or the next unrelated failure would be reported as this one.
    if (s.PendingCode) {
        int code = s.PendingCode;
        std::string text = s.PendingText;
        s.PendingCode = 0;
        s.PendingText.clear();
        throw Error(code, text);
    }
    std::string m = sqlite3_errmsg(s.Conn);
    // Sessions turn on extended result codes, whose low byte is the basic code: 2067 for a unique
    // violation gives 19, which is SQLITE_CONSTRAINT.
    int base = rc & 0xff;
    DatabaseImpl& d = s.Db->Impl();
    // SQLite names the table without its schema, so the schema is taken from the first known table
    // whose name ends in a dot and this name: "ITEM" finds "APP.ITEM" and gives "APP". A table not
    // listed is taken to be in the main schema.
    auto schema_of = [&](const std::string& table) {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        for (auto& c : d.Constraints)
            if (c.Table.size() > table.size() &&
                c.Table.compare(c.Table.size() - table.size(), std::string::npos, table) == 0 &&
                c.Table[c.Table.size() - table.size() - 1] == '.')
                return c.Table.substr(0, c.Table.size() - table.size() - 1);
        return d.Main;
    };
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (base == SQLITE_CONSTRAINT) {
        if (m.rfind("NOT NULL constraint failed: ", 0) == 0) {
            // The message ends in TABLE.COLUMN, and the two parts are quoted separately in the
            // Oracle text.
            std::string tc = AfterColon(m);
            std::string table = tc.substr(0, tc.find('.')), col = tc.substr(tc.find('.') + 1);
            std::string where = "(\"" + schema_of(table) + "\".\"" + table + "\".\"" + col + "\")";
            std::string verb = UpperAscii(sql.substr(0, 6));
            if (verb == "UPDATE") throw Error(1407, "cannot update " + where + " to NULL");
            throw Error(1400, "cannot insert NULL into " + where);
        }
        if (m.rfind("UNIQUE constraint failed: ", 0) == 0 || m.rfind("PRIMARY KEY constraint failed", 0) == 0) {
            std::string tc = AfterColon(m);
            std::string table = tc.substr(0, tc.find('.'));
            std::vector<std::string> cols;
            // A message ending in "T.A, T.B" is cut at the commas, stripped of leading blanks and
            // freed of the table name, leaving the columns A and B to compare with the recorded
            // constraints.
            for (size_t i = 0;; ++i) {
                std::string part = Split(tc, ',', i);
                if (part.empty()) break;
                while (!part.empty() && part[0] == ' ') part.erase(0, 1);
                cols.push_back(part.substr(part.find('.') + 1));
            }
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            for (auto& c : d.Constraints) {
                std::string ct = c.Table.substr(c.Table.find('.') + 1);
                // The name is found when the table and the full column list agree, order included.
                // When none fits, the table's name stands in for the constraint's below.
                if (ct == table && c.Columns == cols) throw Error(1, "unique constraint (" + c.Name + ") violated");
            }
            throw Error(1, "unique constraint (" + schema_of(table) + "." + table + ") violated");
        }
        if (m.rfind("CHECK constraint failed: ", 0) == 0) {
            // Length and precision checks carry their Oracle error in the constraint's name. From
            // "ORA12899|APP.T.C|10" come the column "APP"."T"."C" and the maximum 10; a name
            // without such a prefix is an ordinary check constraint.
            std::string name = AfterColon(m);
            if (name.rfind("ORA01438|", 0) == 0)
                throw Error(1438, "value larger than specified precision allowed for this column");
            if (name.rfind("ORA12899|", 0) == 0) {
                // "SCHEMA.TABLE.COLUMN" (tables made before kept the column alone)
                std::string where, column = Split(name, '|', 1);
                for (size_t i = 0;; ++i) {
                    std::string part = Split(column, '.', i);
                    if (part.empty()) break;
                    where += (where.empty() ? "\"" : ".\"") + part + "\"";
                }
                throw Error(12899, "value too large for column " + where + " (maximum: " + Split(name, '|', 2) + ")");
            }
            throw Error(2290, "check constraint (" + name + ") violated");
        }
        throw Error(1, "constraint violated: " + m);
    }
    if (m.rfind("no such table: ", 0) == 0 || m.rfind("no such view", 0) == 0)
        throw Error(942, "table or view does not exist");
    if (m.rfind("no such column: ", 0) == 0) {
        std::string c = UpperAscii(AfterColon(m)), quoted;
        for (size_t i = 0;; ++i) {
            std::string part = Split(c, '.', i);
            if (part.empty()) break;
            quoted += (quoted.empty() ? "\"" : ".\"") + part + "\"";
        }
        throw Error(904, quoted + ": invalid identifier");
    }
    if (m.find("values were supplied") != std::string::npos) {
        // "table T has 3 columns but 2 values were supplied"
        int cols = std::atoi(m.c_str() + m.find(" has ") + 5);
        int vals = std::atoi(m.c_str() + m.find(" but ") + 5);
        // In "table T has 3 columns but 2 values were supplied", the offset of 5 steps over " has
        // " and " but " to the numbers 3 and 2. Two is less than three, so the error is 947.
        if (vals < cols) throw Error(947, "not enough values");
        throw Error(913, "too many values");
    }
    if (m.find("values for") != std::string::npos && m.find("columns") != std::string::npos)
        throw Error(913, "too many values");
    if (m.rfind("no such function: ", 0) == 0)
        throw Error(904, "\"" + UpperAscii(AfterColon(m)) + "\": invalid identifier");
    if (m.rfind("no such index", 0) == 0) throw Error(1418, "specified index does not exist");
    if (m.find("ambiguous column name") != std::string::npos) throw Error(918, "column ambiguously defined");
    if (m.find("already exists") != std::string::npos) throw Error(955, "name is already used by an existing object");
    if (m.find("unknown database") != std::string::npos) throw Error(942, "table or view does not exist");
    if (m.find("syntax error") != std::string::npos || m.find("incomplete input") != std::string::npos)
        throw Error(900, "invalid SQL statement (" + m + ")");
    if (m.find("misuse of aggregate") != std::string::npos || m.find("GROUP BY") != std::string::npos)
        throw Error(979, "not a GROUP BY expression");
    if (m.find("wrong number of arguments") != std::string::npos) throw Error(909, "invalid number of arguments");
    if (m.find("parser stack overflow") != std::string::npos ||
        m.find("Expression tree is too large") != std::string::npos)
        throw Error(3001, "unimplemented feature: expressions or queries nested this deeply");
    if (m.find("SELECTs to the left and right") != std::string::npos)
        throw Error(1789, "query block has incorrect number of result columns");
    throw Error(600, "internal error: " + m);
}

// ---- sessions ----

Session::Session() : FImpl(std::make_unique<SessionImpl>()) {}

// Order matters here: statements are finalized first, an open transaction is rolled back, idle
// statements are finalized, and then the connection closes. The session leaves the database's list
// last.
Session::~Session() {
    SessionImpl& s = *FImpl;
    for (StatementImpl* m : s.Live) {
        // A statement that outlives its session keeps nothing of it.
        if (m->St) sqlite3_finalize(m->St);
        m->St = nullptr;
        m->S = nullptr;
    }
    // The database was closed before the session and has already taken care of the connection and
    // the idle statements.
    if (!s.Db) return;
    // An exception must not leave a destructor, so a rollback that fails is dropped; closing the
    // connection ends the transaction in that case.
    try {
        if (s.InTx) s.RollbackNow();  // an open transaction does not survive its session, as on the server
    } catch (...) {
    }
    s.Idle.ForEach([](std::vector<sqlite3_stmt*>& list) {
        for (sqlite3_stmt* st : list) sqlite3_finalize(st);
    });
    if (s.Conn) sqlite3_close_v2(s.Conn);
    std::lock_guard<std::recursive_mutex> g(s.Db->Impl().Lock);
    s.Db->Impl().Sessions.erase(this);
}

static std::unique_ptr<Session> OpenSession(std::unique_ptr<Session> session, Database& db, const std::string& user,
                                            bool owner) {
    SessionImpl& s = session->Impl();
    DatabaseImpl& d = db.Impl();
    // Db is set before the first step that can fail, so if one throws, the session's destructor
    // goes through its normal clean-up and closes the connection.
    s.Db = &db;
    s.Self = session.get();
    s.User = user;
    s.Owner = owner;
    std::string main = d.FileUri("main");
    // The URI's mode=rw overrides the create flag given here, so a main file that has vanished
    // makes the opening fail.
    if (sqlite3_open_v2(main.c_str(), &s.Conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        throw Error(1034, "ORACLE not available");
    sqlite3_busy_timeout(s.Conn, d.BusyTimeout);
    sqlite3_extended_result_codes(s.Conn, 1);
    if (d.Temporary) ExecRaw(s.Conn, "PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF");
    s.AttachFiles();
    // AttachFiles records its generation after the last file is attached. A negative value means
    // that it stopped early, and the session would be missing tables.
    if (s.AttachedGeneration < 0) throw Error(1034, "ORACLE not available: cannot attach the schema files");
    // LIKE is case-sensitive in Oracle; temporary objects stay in memory.
    ExecRaw(s.Conn, "PRAGMA case_sensitive_like = ON; PRAGMA temp_store = MEMORY; PRAGMA foreign_keys = OFF");
    RegisterFunctions(s.Conn, &s);
    s.State["NLS_DATE_FORMAT"] = Value::Text("DD-MON-RR");
    s.State["NLS_NUMERIC_CHARACTERS"] = Value::Text(".,");
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    // The session is listed last, when it is ready: from then on DDL in other sessions may run
    // statements on it and clear its caches.
    d.Sessions.insert(session.get());
    return session;
}

// Files are attached between transactions only (SQLite refuses it inside one); a file that another
// session brought in meanwhile is attached before this session's next statement outside a transaction.
void SessionImpl::AttachFiles() {
    if (InTx) return;
    DatabaseImpl& d = Db->Impl();
    std::vector<std::string> files;
    int generation;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        // The list and its generation are copied together under the lock, so that the attaching
        // itself, which touches files, runs without holding it.
        files = d.Files;
        generation = d.FilesGeneration;
    }
    for (const auto& f : files) {
        if (Attached.count(f)) continue;
        // The file name is bound, so any folder name is taken as it is.
        sqlite3_stmt* at = nullptr;
        // The alias cannot be bound and is pasted in, quoted. Names of schema files and
        // tablespaces have passed IsPlainName, so they contain no quote.
        std::string sql = "ATTACH DATABASE ?1 AS \"" + f + "\"", uri = d.FileUri(f);
        sqlite3_prepare_v2(Conn, sql.c_str(), -1, &at, nullptr);
        sqlite3_bind_text(at, 1, uri.c_str(), int(uri.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(at);
        sqlite3_finalize(at);
        // The generation is left as it was, so the next Prepare sees a difference and tries the
        // missing files again; those attached so far are remembered in Attached.
        if (rc != SQLITE_DONE) return;
        if (d.Temporary)
            ExecRaw(Conn, "PRAGMA \"" + f + "\".journal_mode = MEMORY; PRAGMA \"" + f + "\".synchronous = OFF");
        Attached.insert(f);
    }
    // The number read with the list is stored, not the current one. A file added while this loop
    // ran then still shows up as a difference.
    AttachedGeneration = generation;
}

Database& Session::Db() {
    return *FImpl->Db;
}
const std::string& Session::User() const {
    return FImpl->User;
}
Recorder& Session::StatementRecorder() {
    return FImpl->Rec;
}

// The offset is in days, the unit of the engine's date numbers, so 0.5 moves the session's clock
// twelve hours ahead.
double SessionImpl::Now() const {
    return LocalNow() + ClockOffset;
}
// The setting holds two characters, the decimal sign and then the group separator: ",." gives a
// comma here and a point in GroupChar. A missing or empty setting falls back to the point, and
// GroupChar to the comma.
char SessionImpl::DecimalChar() const {
    auto it = State.find("NLS_NUMERIC_CHARACTERS");
    std::string v = it == State.end() ? "" : it->second.AsText();
    return v.empty() ? '.' : v[0];
}
char SessionImpl::GroupChar() const {
    auto it = State.find("NLS_NUMERIC_CHARACTERS");
    std::string v = it == State.end() ? "" : it->second.AsText();
    return v.size() < 2 ? ',' : v[1];
}
std::string SessionImpl::DateFormat() const {
    auto it = State.find("NLS_DATE_FORMAT");
    return it == State.end() || it->second.IsNull() ? "DD-MON-RR" : it->second.AsText();
}

// NLS_DATE_LANGUAGE is asked first and NLS_LANGUAGE when that one is missing or null. The result
// is 1 if the name contains PORTUGUESE and 0 for other languages.
int SessionImpl::DateLanguage() const {
    auto it = State.find("NLS_DATE_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) it = State.find("NLS_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) return 0;
    return UpperAscii(it->second.AsText()).find("PORTUGUESE") != std::string::npos ? 1 : 0;
}

// Text after the first statement is refused, never run: whatever part of a caller's text reaches SQLite
// stays inside the one statement the engine built.
static void RefuseTail(SessionImpl& s, const char* tail, sqlite3_stmt* st) {
    if (!tail) return;
    while (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == '\r') ++tail;
    if (!*tail) return;
    // The rest is compiled but not run. A lone semicolon or a comment compiles to no statement
    // without an error and is let through; a real statement or a syntax error is refused.
    sqlite3_stmt* next = nullptr;
    int rc = sqlite3_prepare_v2(s.Conn, tail, -1, &next, nullptr);
    bool more = next != nullptr || rc != SQLITE_OK;
    sqlite3_finalize(next);
    if (more) {
        // The caller has not yet returned or stored the first statement, so it has to be released
        // here before the throw.
        sqlite3_finalize(st);
        throw Error(933, "SQL command not properly ended");
    }
}

// Compiles and runs one statement to its end, discarding rows. Transaction control, savepoints,
// DDL and the session's own housekeeping go through it, and its failures come out as Oracle
// errors.
void SessionImpl::Exec(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(Conn, sql.c_str(), int(sql.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        ThrowSqlite(*this, rc, sql);
    }
    RefuseTail(*this, tail, st);
    // Empty text or a mere comment compiles to a null statement and counts as done.
    if (!st) return;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // The statement is released first because ThrowSqlite leaves by exception.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) ThrowSqlite(*this, rc, sql);
}

// Hands out a compiled statement for this SQL, taking it out of the idle list so that two open
// statements with the same text do not share a cursor. Release is its counterpart.
sqlite3_stmt* SessionImpl::Acquire(const std::string& sql) {
    auto* idle = Idle.Find(sql);
    if (idle && !idle->empty()) {
        sqlite3_stmt* st = idle->back();
        idle->pop_back();
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
    int rc = sqlite3_prepare_v3(Conn, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        ThrowSqlite(*this, rc, sql);
    }
    RefuseTail(*this, tail, st);
    return st;
}

void SessionImpl::Release(const std::string& sql, sqlite3_stmt* st) {
    if (!st) return;
    // The reset ends the statement's read, which would otherwise keep its lock on the file while
    // it lies idle. Clearing the bindings keeps old values from reaching the next user.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    auto* list = Idle.Find(sql);
    if (!list)
        list = &Idle.Put(sql, {}, Db ? Db->Impl().CacheSize : 1, [](std::vector<sqlite3_stmt*>& dropped) {
            for (sqlite3_stmt* old : dropped) sqlite3_finalize(old);
        });
    // Up to four idle copies are kept for each SQL text, and a further one is finalized. Lists
    // pushed out of the cache have their statements finalized by the function given to Put.
    if (list->size() < 4)
        list->push_back(st);
    else
        sqlite3_finalize(st);
}

// Creates, in this session's temp schema, the temporary tables and views a statement uses and the
// session has not made yet. This is how an object defined by one session comes to exist in the
// others.
void SessionImpl::EnsureObjects(const std::set<std::string>& names) {
    for (const auto& n : names) {
        if (CreatedObjects.count(n)) continue;
        const SessionObject* o = Db->Impl().FindSessionObject(n);
        if (!o) continue;
        // A copy is taken because the pointer leads into the shared catalog and the SQL below
        // takes time.
        SessionObject copy = *o;
        // What a view needs is created first, so a view over another view or a temporary table
        // finds it in place.
        EnsureObjects(copy.Needs);
        Exec(copy.CreateSql);
        CreatedObjects.insert(n);
        // SQLite undoes a CREATE with the transaction around it, so RollbackNow must know which
        // objects to forget.
        if (InTx) CreatedInTx.insert(n);
    }
}

// Every change runs under its own savepoint, so a failing statement leaves nothing behind; outside a
// transaction a change commits by itself unless auto-commit is off.
int SessionImpl::BeginStmt(bool savepoint) {
    // The result tells EndStmt what to undo: 0 means the statement commits by itself, -1 that it
    // runs in a transaction without a savepoint, and a positive number is the savepoint's id.
    if (!InTx) {
        // Inside a block a transaction is opened even with auto-commit on, so that the block's
        // statements stand or fall together.
        if (AutoCommit && BlockDepth == 0) return 0;
        Exec("BEGIN");
        InTx = true;
    }
    if (!savepoint) return -1;
    // Ids keep rising for the life of the session, so EndStmt can tell that its savepoint is gone
    // even if newer ones have been set.
    int id = ++NextSavepoint;
    Exec("SAVEPOINT s" + std::to_string(id));
    Savepoints.push_back(id);
    return id;
}

void SessionImpl::EndStmt(int id, bool ok) {
    if (id == 0) {
        // The statement has committed on its own, so temporary tables that empty at commit are
        // cleared now.
        if (ok) ClearOnCommit();
        return;
    }
    if (id < 0) return;
    auto it = std::find(Savepoints.begin(), Savepoints.end(), id);
    if (it == Savepoints.end()) return;  // a COMMIT or ROLLBACK inside ended it
    // Savepoints set after this one go too, because SQLite's RELEASE ends the inner ones along
    // with the outer.
    Savepoints.erase(it, Savepoints.end());
    // ROLLBACK TO undoes the work but leaves the savepoint standing, so the RELEASE below is
    // needed after success and failure alike.
    if (!ok) Exec("ROLLBACK TO s" + std::to_string(id));
    Exec("RELEASE s" + std::to_string(id));
}

// LOCK TABLE a, b: one write per table, joined by ";" in the translation, taking each file's write lock
// in one statement that either takes them all or leaves nothing.
void SessionImpl::RunLock(const std::string& sql) {
    int sp = BeginStmt(false);
    try {
        size_t b = 0;
        // The text is cut at each semicolon and the pieces run one by one, since Exec refuses a
        // second statement in one text: "x;y" runs x and then y. The translation must therefore
        // contain no semicolon inside a literal.
        while (b <= sql.size()) {
            size_t e = sql.find(';', b);
            Exec(sql.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        EndStmt(sp, true);
    } catch (...) {
        // An error while undoing is swallowed so that the caller gets the one that stopped the
        // lock.
        try {
            EndStmt(sp, false);
        } catch (...) {
        }
        throw;
    }
}

// SQLite's temporary tables keep their rows past a commit, so tables declared to empty at commit
// are cleared by hand. This works on those the session has created; the others hold nothing here.
void SessionImpl::ClearOnCommit() {
    for (const auto& n : CreatedObjects) {
        const SessionObject* o = Db->Impl().FindSessionObject(n);
        if (o && o->DeleteOnCommit && !o->IsView) Exec("DELETE FROM temp.\"" + o->TempName + "\"");
    }
}

void SessionImpl::CommitNow() {
    if (!InTx) return;
    Exec("COMMIT");
    // The flag changes after COMMIT has succeeded; if that throws, the session still counts as
    // being in its transaction. It must be false before ClearOnCommit, whose deletes then commit
    // by themselves.
    InTx = false;
    Savepoints.clear();
    CreatedInTx.clear();
    ClearOnCommit();
    // A commit in the middle of a block starts a new transaction, so the rest of the block is
    // again held together. With auto-commit off, BeginStmt opens one when the next change needs
    // it.
    if (BlockDepth > 0 && AutoCommit) {
        Exec("BEGIN");
        InTx = true;
    }
}

void SessionImpl::RollbackNow() {
    if (!InTx) return;
    Exec("ROLLBACK");
    InTx = false;
    Savepoints.clear();
    // Objects created in the transaction vanished with it. Forgetting them lets EnsureObjects
    // create them again at their next use.
    for (auto& n : CreatedInTx) CreatedObjects.erase(n);
    CreatedInTx.clear();
    ClearOnCommit();
    if (BlockDepth > 0 && AutoCommit) {
        Exec("BEGIN");
        InTx = true;
    }
}

void Session::StartTransaction() {
    SessionImpl& s = *FImpl;
    // A transaction already open simply continues, as SQLite would refuse a BEGIN inside another.
    if (s.InTx) return;
    s.Exec("BEGIN");
    s.InTx = true;
}
void Session::Commit() {
    FImpl->CommitNow();
}
void Session::Rollback() {
    FImpl->RollbackNow();
}
bool Session::InTransaction() const {
    return FImpl->InTx;
}
// Changes what BeginStmt does from the next statement on; an open transaction is neither committed
// nor rolled back.
void Session::SetAutoCommit(bool on) {
    FImpl->AutoCommit = on;
}
bool Session::AutoCommit() const {
    return FImpl->AutoCommit;
}

// Enables a role after three tests in this order: the role exists (1919), it is granted to the
// user unless this is an owner session (1924), and the password fits (1979). The inner blocks end
// each read before the next step.
void Session::SetRole(const std::string& role_in, const std::string& password) {
    std::string role = UpperAscii(role_in);
    SessionImpl& s = *FImpl;
    std::string hash, salt;
    {
        const LoginTables& l = s.Db->Impl().Logins;
        auto st = Prepare("SELECT " + l.HashColumn + ", " + l.SaltColumn + " FROM " + l.Roles + " WHERE " +
                          l.RoleColumn + " = :P");
        st->Bind("P", Value::Text(role));
        st->Open();
        if (!st->Next()) throw Error(1919, "role '" + role + "' does not exist");
        hash = st->Get(0).AsText();
        salt = st->Get(1).AsText();
    }
    if (!s.Owner) {
        const LoginTables& l = s.Db->Impl().Logins;
        auto st =
            Prepare("SELECT 1 FROM " + l.Grants + " WHERE " + l.UserColumn + " = :U AND " + l.RoleColumn + " = :P");
        st->Bind("U", Value::Text(s.User));
        st->Bind("P", Value::Text(role));
        st->Open();
        if (!st->Next()) throw Error(1924, "role '" + role + "' not granted or does not exist");
    }
    // A role stored without a hash needs no password. Otherwise the password is hashed with the
    // role's own salt and compared.
    if (!hash.empty() && !SameHash(hash, HashSecret(password, salt)))
        throw Error(1979, "missing or invalid password for role '" + role + "'");
    s.Roles.insert(role);
}

bool Session::RoleEnabled(const std::string& role) const {
    return FImpl->Roles.count(UpperAscii(role)) > 0;
}
void Session::SetClockOffset(double days) {
    FImpl->ClockOffset = days;
}
double Session::ClockOffset() const {
    return FImpl->ClockOffset;
}
double Session::ServerNow() const {
    return FImpl->Now();
}
void Session::SetState(const std::string& name, const Value& value) {
    FImpl->State[UpperAscii(name)] = value;
}
// A name that was not set gives a null value, not an error; names are compared in upper case, as
// SetState stores them.
Value Session::GetState(const std::string& name) const {
    auto it = FImpl->State.find(UpperAscii(name));
    return it == FImpl->State.end() ? Value() : it->second;
}

// ---- DDL ----

void SessionImpl::RunDdl(const Translation& t, const std::string& oracle_sql) {
    (void)oracle_sql;
    DatabaseImpl& d = Db->Impl();
    CommitNow();  // DDL commits what the session had pending, as on the server
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        // Column descriptions are cached under the SQL text and may describe a table this DDL
        // changes, so each session's cached ones are dropped.
        for (Session* other : d.Sessions) {
            other->Impl().Columns.Clear();
            other->Impl().ParamColumns.Clear();
        }
    }
    const std::string op = t.Options.count("op") ? t.Options.at("op") : "";
    auto qualify = [&](const std::string& name) {
        return name.find('.') == std::string::npos ? d.Main + "." + name : name;
    };
    auto schema_ok = [&](const std::string& qualified) {
        std::string schema = qualified.substr(0, qualified.find('.'));
        if (!Db->HasSchema(schema)) throw Error(1918, "user '" + schema + "' does not exist");
    };
    // Covers temporary tables, views and sequences, which SQLite does not see as tables of a file.
    // An ordinary table of the same name is found by SQLite itself, whose message ThrowSqlite
    // turns into 955.
    auto exists = [&](const std::string& qualified) {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        return d.Objects.count(qualified) || d.Sequences.count(qualified);
    };
    if (op == "table") {
        std::string name = qualify(t.Target);
        schema_ok(name);
        if (exists(name)) throw Error(955, "name is already used by an existing object");
        std::string schema = name.substr(0, name.find('.')), table = name.substr(name.find('.') + 1);
        if (t.Options.count("temporary")) {
            SessionObject o;
            o.Name = name;
            // SQLite has one flat temp schema, so the schema becomes part of the name: APP.T is
            // created as APP$T, and tables of two schemas do not collide.
            o.TempName = schema + "$" + table;
            o.CreateSql = "CREATE TEMP TABLE \"" + o.TempName + "\" (" + t.Sql + ")";
            // A temporary table without an ON COMMIT clause loses its rows at commit, which is
            // Oracle's default too.
            o.DeleteOnCommit = !t.Options.count("on_commit") || t.Options.at("on_commit") == "DELETE";
            {
                std::lock_guard<std::recursive_mutex> g(d.Lock);
                d.Objects[name] = o;
                // Translations made before may still take the name for an ordinary table, so they
                // are dropped together with the parsed blocks.
                d.Cache.Clear();
                d.Blocks.clear();
            }
            d.Persist(
                "object", name,
                o.TempName + "\x1f" + "0" + "\x1f" + (o.DeleteOnCommit ? "1" : "0") + "\x1f" + "\x1f" + o.CreateSql);
            // This session gets the table at once; the others create it when they first use it.
            EnsureObjects({name});
        } else {
            std::string storage = d.FileOf(schema);
            std::string space = t.Options.count("tablespace") ? t.Options.at("tablespace") : "";
            // Naming the schema's own name as tablespace means its usual file, so no separate
            // placement is made.
            if (space == schema) space.clear();
            if (!space.empty()) {
                // A tablespace is a file of its own: a second session writes it while another session's
                // transaction holds the schema's file.
                if (!IsPlainName(space, 30) || Db->HasSchema(space) || space == "MAIN" || space == "TEMP" ||
                    space == "SYSTEM")
                    throw Error(
                        959,
                        "tablespace '" + space +
                            "' does not exist (a tablespace is named with letters, digits and _ and not as a schema)");
                storage = space;
            }
            // SQLite looks for a duplicate in the file the table is created in, so a table of the
            // same name in another file has to be searched for here.
            if (std::string where = d.StorageOf(schema, table); where != storage) {
                // Already a table of the schema in another file: the name is taken.
                if (where == "main" || Attached.count(where)) {
                    sqlite3_stmt* q = nullptr;
                    std::string sql =
                        "SELECT 1 FROM \"" + where + "\".sqlite_master WHERE type = 'table' AND name = ?1";
                    sqlite3_prepare_v2(Conn, sql.c_str(), -1, &q, nullptr);
                    sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                    bool taken = sqlite3_step(q) == SQLITE_ROW;
                    sqlite3_finalize(q);
                    if (taken) throw Error(955, "name is already used by an existing object");
                }
            }
            if (storage != "main" && !Attached.count(storage)) {
                d.UseFile(storage);
                // The DDL committed above; a block goes on in a fresh transaction after the file is attached.
                bool reopen = InTx;
                if (reopen) {
                    Exec("COMMIT");
                    // AttachFiles returns at once while InTx is set, so the flag has to be cleared
                    // before the call and not just the transaction ended.
                    InTx = false;
                }
                AttachFiles();
                if (reopen) {
                    Exec("BEGIN");
                    InTx = true;
                }
                // AttachFiles does not throw when a file cannot be attached, so success is read
                // from Attached.
                if (!Attached.count(storage)) throw Error(1034, "ORACLE not available: cannot attach " + storage);
            }
            Exec("CREATE TABLE \"" + storage + "\".\"" + table + "\" (" + t.Sql + ")");
            // StorageOf finds a table outside its schema's own file through this entry alone, so a
            // table in a tablespace or a shared file gets one, in memory and in the catalog.
            if (!space.empty() || d.SharesFile(schema)) {
                std::lock_guard<std::recursive_mutex> g(d.Lock);
                d.Placement[name] = storage;
                d.Persist("placement", name, storage);
                d.Cache.Clear();
                d.Blocks.clear();
            }
        }
        for (auto& [k, v] : t.Options) {
            if (k.rfind("constraint:", 0) != 0) continue;
            std::string cname = Split(v, '|', 0);
            // A constraint name without a schema belongs to the table's schema. The option's value
            // reads "NAME|COL,COL", and an empty part ends the column list.
            std::string qualified_c = cname.find('.') == std::string::npos ? schema + "." + cname : cname;
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            ConstraintInfo c{qualified_c, name, {}};
            std::string cols = Split(v, '|', 1);
            for (size_t i = 0;; ++i) {
                std::string col = Split(cols, ',', i);
                if (col.empty()) break;
                c.Columns.push_back(col);
            }
            d.Constraints.push_back(c);
            d.Persist("constraint", qualified_c, name + "|" + cols);
        }
        if (!t.Options.count("constraint:0")) {
            // The table's schema is still known for error texts.
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            // The entry has no name and no columns, so it cannot match a unique violation, but
            // ThrowSqlite can read the table's schema from it.
            d.Constraints.push_back({"", name, {}});
        }
        return;
    }
    if (op == "sequence") {
        std::string name = qualify(t.Target);
        schema_ok(name);
        if (exists(name)) throw Error(955, "name is already used by an existing object");
        Sequence q;
        if (t.Options.count("increment")) q.Increment = std::stoll(t.Options.at("increment"));
        if (t.Options.count("min")) q.MinValue = std::stoll(t.Options.at("min"));
        if (t.Options.count("max")) q.MaxValue = std::stoll(t.Options.at("max"));
        // Without a START WITH, an ascending sequence begins at its lowest number and a descending
        // one at its highest, so the limits have to be read first.
        q.Next =
            t.Options.count("start") ? std::stoll(t.Options.at("start")) : (q.Increment > 0 ? q.MinValue : q.MaxValue);
        q.Cycle = t.Options.count("cycle") > 0;
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        d.Sequences[name] = q;
        d.Persist("sequence", name, SequencePayload(q));
        return;
    }
    if (op == "view") {
        std::string name = qualify(t.Target);
        schema_ok(name);
        SessionObject o;
        o.Name = name;
        o.TempName = name.substr(0, name.find('.')) + "$" + name.substr(name.find('.') + 1);
        o.IsView = true;
        o.Needs = t.SessionObjects;
        o.CreateSql = "CREATE TEMP VIEW \"" + o.TempName + "\" AS " + t.Sql;
        bool replace = t.Options.count("replace") > 0;
        {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            // A view may replace a session object of the same name when OR REPLACE was given;
            // otherwise the name is taken.
            if (d.Objects.count(name) && !replace) throw Error(955, "name is already used by an existing object");
        }
        // A view is checked where it is defined, so a wrong one fails at CREATE and not at its first use.
        EnsureObjects(o.Needs);
        // This session's copy has to go before the new view can be created under the same
        // temporary name.
        if (CreatedObjects.count(name)) {
            Exec("DROP VIEW IF EXISTS temp.\"" + o.TempName + "\"");
            CreatedObjects.erase(name);
        }
        // The view is created before the catalog changes, so a definition SQLite rejects leaves
        // the stored one in place.
        Exec(o.CreateSql);
        CreatedObjects.insert(name);
        std::string needs;
        for (auto& n : o.Needs) needs += (needs.empty() ? "" : ",") + n;
        {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            d.Objects[name] = o;
            d.Cache.Clear();
            d.Blocks.clear();
            // Other sessions drop their outdated copies. EnsureObjects gives them the new
            // definition at their next use, since the name is gone from their CreatedObjects.
            for (Session* other : d.Sessions)
                if (&other->Impl() != this && other->Impl().CreatedObjects.count(name)) {
                    other->Impl().Exec("DROP VIEW IF EXISTS temp.\"" + o.TempName + "\"");
                    other->Impl().CreatedObjects.erase(name);
                }
        }
        d.Persist("object", name, o.TempName + "\x1f" + "1" + "\x1f" + "0" + "\x1f" + needs + "\x1f" + o.CreateSql);
        return;
    }
    if (op == "index") {
        Exec(t.Sql);
        return;
    }
    if (op == "drop") {
        std::string what = t.Options.at("what");
        std::string name = qualify(t.Target);
        if (what == "SEQUENCE") {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            if (!d.Sequences.erase(name)) throw Error(2289, "sequence does not exist");
            d.Unpersist("sequence", name);
            return;
        }
        if (what == "TABLE" || what == "VIEW") {
            std::lock_guard<std::recursive_mutex> g(d.Lock);
            // Session objects are looked up before the tables of the files. Whether a view or a
            // table is dropped follows from the stored object, not from the word in the statement.
            auto it = d.Objects.find(name);
            if (it != d.Objects.end()) {
                std::string temp = it->second.TempName;
                bool view = it->second.IsView;
                // Each session that has made the object drops its own copy; erase returns 0 for
                // the others, and they are left alone.
                for (Session* other : d.Sessions)
                    if (other->Impl().CreatedObjects.erase(name))
                        other->Impl().Exec(std::string("DROP ") + (view ? "VIEW" : "TABLE") + " IF EXISTS temp.\"" +
                                           temp + "\"");
                d.Objects.erase(it);
                d.Unpersist("object", name);
                d.Cache.Clear();
                d.Blocks.clear();
                return;
            }
            if (what == "VIEW") throw Error(942, "table or view does not exist");
            std::string schema = name.substr(0, name.find('.')), table = name.substr(name.find('.') + 1);
            std::string storage = d.StorageOf(schema, table);
            if (storage != "main" && !Attached.count(storage)) throw Error(942, "table or view does not exist");
            Exec("DROP TABLE \"" + storage + "\".\"" + table + "\"");
            // The placement is removed after the DROP has succeeded, so a failing one leaves the
            // table reachable.
            if (d.Placement.erase(name)) {
                d.Unpersist("placement", name);
                d.Cache.Clear();
                d.Blocks.clear();
            }
            return;
        }
        if (what == "INDEX") {
            // An index lives in its table's file: the schema's own, or a tablespace's. A file holds the
            // tables of other schemas too, so the index is the schema's only when its table is.
            std::string schema = name.substr(0, name.find('.')), index = name.substr(name.find('.') + 1);
            // With an empty table name StorageOf gives the schema's usual storage. For a schema
            // that shares its file this is just the schema's name, which is not attached and is
            // passed over below; its files come from the placements.
            std::vector<std::string> candidates = {d.StorageOf(schema, "")};
            {
                std::lock_guard<std::recursive_mutex> g(d.Lock);
                for (auto& [table, space] : d.Placement)
                    if (table.rfind(schema + ".", 0) == 0 &&
                        std::find(candidates.begin(), candidates.end(), space) == candidates.end())
                        candidates.push_back(space);
            }
            // If the index is found in none of the files, the DROP below goes to the first
            // candidate and SQLite's "no such index" becomes error 1418.
            std::string storage = candidates[0];
            for (const auto& c : candidates) {
                if (c != "main" && !Attached.count(c)) continue;
                sqlite3_stmt* q = nullptr;
                std::string sql = "SELECT tbl_name FROM \"" + c + "\".sqlite_master WHERE type = 'index' AND name = ?1";
                sqlite3_prepare_v2(Conn, sql.c_str(), -1, &q, nullptr);
                sqlite3_bind_text(q, 1, index.c_str(), -1, SQLITE_TRANSIENT);
                bool found = false;
                if (sqlite3_step(q) == SQLITE_ROW) {
                    const unsigned char* of = sqlite3_column_text(q, 0);
                    // Suppose a shared file F holds A.T1 and B.T2. For an index on T2, StorageOf
                    // of A and T2 finds no placement and gives "A", which is not F, so schema A
                    // cannot drop it.
                    found = of && d.StorageOf(schema, reinterpret_cast<const char*>(of)) == c;
                }
                sqlite3_finalize(q);
                if (found) {
                    storage = c;
                    break;
                }
            }
            if (storage != "main" && !Attached.count(storage)) throw Error(1418, "specified index does not exist");
            Exec("DROP INDEX \"" + storage + "\".\"" + index + "\"");
            return;
        }
        throw Error(3001, "unimplemented feature: DROP " + what + " is not understood by this database");
    }
    if (op == "user") {
        Db->CreateUser(t.Target, t.Secret);
        return;
    }
    if (op == "alter_user") {
        // Only the secret changes: the user's other columns (name, ATIVO) stay as they are.
        std::string user = UpperAscii(t.Target), salt = NewSalt();
        auto owner = Db->ConnectOwner();
        const LoginTables& l = d.Logins;
        // The change runs in a separate owner session, not in the one that issued the statement.
        // The new hash and its new salt are written together, as one is useless without the other.
        int64_t n = owner->Execute(
            "UPDATE " + l.Users + " SET " + l.HashColumn + " = :H, " + l.SaltColumn + " = :S WHERE " + l.UserColumn +
                " = :K",
            {{"K", Value::Text(user)}, {"H", Value::Text(HashSecret(t.Secret, salt))}, {"S", Value::Text(salt)}});
        // No row matched the key, so the user does not exist; ALTER USER does not create one.
        if (n == 0) throw Error(1918, "user '" + user + "' does not exist");
        return;
    }
    if (op == "role") {
        Db->CreateRole(t.Target, t.Secret);
        return;
    }
    if (op == "grant") {
        Db->GrantRole(t.Target, t.Options.at("role"));
        return;
    }
    throw Error(900, "invalid SQL statement");
}

// ---- statements ----

Statement::Statement() : FImpl(std::make_unique<StatementImpl>()) {}
// Returns the compiled statement to the session's idle pool. A null S means the session or
// database closed first and has finalized it already.
Statement::~Statement() {
    StatementImpl& m = *FImpl;
    if (!m.S) return;
    m.S->Impl().Live.erase(&m);
    if (m.St) m.S->Impl().Release(m.Tr->Sql, m.St);
}

// Finds, for each parameter written into or compared with a column, that column's declared type,
// which BindAll uses to convert, round and pad. The result is cached by SQL text for the session
// until a DDL clears it.
static void ColumnKinds(SessionImpl& s, StatementImpl& m) {
    // Text written into DATE and NUMBER columns is converted in the session's formats, as the server does.
    auto* cached = s.ParamColumns.Find(m.Tr->Sql);
    if (cached) {
        m.Conv = *cached;
        return;
    }
    std::vector<ColumnInfo> conv(m.Tr->ParamNames.size() + 1, ColumnInfo());
    for (auto& [index, target_text] : m.Tr->ParamTargets) {
        // A leading "=" marks a parameter that is compared with the column instead of being stored
        // in it.
        bool compared = !target_text.empty() && target_text[0] == '=';
        std::string target = compared ? target_text.substr(1) : target_text;
        std::string schema = s.Db->Impl().Main, table = target, col;
        // The target is cut at its last dot and the rest at its first: APP.ITEM.QTY gives the
        // schema APP, the table ITEM and the column QTY, while ITEM.QTY is looked for without a
        // schema.
        size_t a = target.rfind('.');
        col = target.substr(a + 1);
        table = target.substr(0, a);
        bool qualified = table.find('.') != std::string::npos;
        if (qualified) {
            schema = table.substr(0, table.find('.'));
            table = table.substr(table.find('.') + 1);
        }
        const char* decl = nullptr;
        std::string db = s.Db->Impl().StorageOf(schema, table);
        bool any_file = !qualified;  // an unqualified table is found where SQLite finds it
        // A temporary table or view lives in the temp schema under its combined name, so both the
        // database and the table name are exchanged before asking SQLite.
        if (const SessionObject* o = s.Db->Impl().FindSessionObject(schema + "." + table)) {
            db = "temp";
            table = o->TempName;
            any_file = false;
        }
        // A column given as "#n" is named by its position, counted from 0: "#2" skips two columns
        // and takes the third. The name is read from SQLite's table description.
        if (!col.empty() && col[0] == '#') {
            sqlite3_stmt* info = nullptr;
            // In the first form ?2 is left unbound and so is null, which makes the condition true.
            // It is there so that the position is parameter 3 in both forms.
            sqlite3_prepare_v2(s.Conn,
                               any_file ? "SELECT name FROM pragma_table_info(?1) WHERE ?2 IS NULL LIMIT 1 OFFSET ?3"
                                        : "SELECT name FROM pragma_table_info(?1, ?2) LIMIT 1 OFFSET ?3",
                               -1, &info, nullptr);
            sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            if (!any_file) sqlite3_bind_text(info, 2, db.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(info, 3, std::atoi(col.c_str() + 1));
            col = sqlite3_step(info) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) : "";
            sqlite3_finalize(info);
            // A position past the table's last column leaves the parameter without a conversion;
            // SQLite reports the wrong number of values itself.
            if (col.empty()) continue;
        }
        if (sqlite3_table_column_metadata(s.Conn, any_file ? nullptr : db.c_str(), table.c_str(), col.c_str(), &decl,
                                          nullptr, nullptr, nullptr, nullptr) == SQLITE_OK &&
            decl && index < int(conv.size()) && conv[size_t(index)].Kind == ColumnKind::Unknown) {
            conv[size_t(index)] = ParseDeclaredType(col, decl);
            // Scale doubles as a switch for BindAll: -1 turns off rounding and padding, and 0 on a
            // CHAR column that is written asks for padding.
            if (compared)
                conv[size_t(index)].Scale = -1;  // a compared value is never rounded nor padded
            else if (conv[size_t(index)].Kind == ColumnKind::Char)
                conv[size_t(index)].Scale = 0;
        }
    }
    m.Conv = std::make_shared<const std::vector<ColumnInfo>>(std::move(conv));
    s.ParamColumns.Put(m.Tr->Sql, m.Conv, s.Db->Impl().CacheSize);
}

// Translates the text and, for queries and DML, takes a compiled statement from the session. Other
// kinds get no SQLite statement and do their work in Execute.
std::unique_ptr<Statement> Session::Prepare(const std::string& oracle_sql) {
    SessionImpl& s = *FImpl;
    std::unique_ptr<Statement> st(new Statement());
    StatementImpl& m = st->Impl();
    // A session whose database has been closed has lost both pointers and is refused here.
    if (!s.Db || !s.Conn) throw Error(3114, "not connected to ORACLE");
    if (s.AttachedGeneration != s.Db->Impl().FilesGeneration) s.AttachFiles();
    m.S = this;
    // The statement is listed before the steps that can throw; if one does, its destructor takes
    // it off the list again.
    s.Live.insert(&m);
    m.Text = oracle_sql;
    m.Tr = s.Db->Impl().Translate(oracle_sql);
    if (m.Tr->Kind == StmtKind::Query || m.Tr->Kind == StmtKind::Dml) {
        // SQLite checks table names when it compiles, so temporary tables and views must exist
        // before Acquire.
        s.EnsureObjects(m.Tr->SessionObjects);
        m.St = s.Acquire(m.Tr->Sql);
        if (!m.Tr->ParamTargets.empty()) ColumnKinds(s, m);
    }
    return st;
}

const std::string& Statement::Text() const {
    return FImpl->Text;
}
const std::vector<std::string>& Statement::ParamOccurrences() const {
    return FImpl->Tr->Occurrences;
}
const std::vector<std::string>& Statement::ParamNames() const {
    return FImpl->Tr->Names;
}
// Brings a bind name to the form used in Binds: ":id" becomes "ID". A name with no colon in front
// and no lower-case letter is returned as it is, which saves the work in the usual case.
static std::string BindName(const std::string& name) {
    bool plain = !name.empty() && name[0] != ':';
    for (char c : name)
        if (c >= 'a' && c <= 'z') plain = false;
    if (plain) return name;
    std::string n = name;
    if (!n.empty() && n[0] == ':') n.erase(0, 1);
    return UpperAscii(n);
}
void Statement::Bind(const std::string& name, const Value& value) {
    FImpl->Slot(BindName(name)) = value;
}
void Statement::Bind(const std::string& name, Value&& value) {
    FImpl->Slot(BindName(name)) = std::move(value);
}
// Positions start at 1 and count distinct names, not occurrences. With the names A and B, position
// 2 is B even if A appears again later in the text.
void Statement::Bind(int position, const Value& value) {
    if (position < 1 || position > int(FImpl->Tr->Names.size())) throw Error(1036, "illegal variable name/number");
    FImpl->Slot(FImpl->Tr->Names[size_t(position - 1)]) = value;
}
void Statement::ClearBindings() {
    FImpl->Binds.clear();
}
// Also the way to read what a block assigned, since Execute copies its variables back into the
// binds. A name that was not bound gives a null value.
Value Statement::Param(const std::string& name) const {
    Value* v = FImpl->Find(BindName(name));
    return v ? *v : Value();
}
bool Statement::IsQuery() const {
    return FImpl->Tr->Kind == StmtKind::Query;
}
int64_t Statement::RowsAffected() const {
    return FImpl->Rows;
}

void BindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.Type()) {
        case ValueType::Null:
            sqlite3_bind_null(st, index);
            break;
        case ValueType::Integer:
            sqlite3_bind_int64(st, index, v.AsInteger());
            break;
        case ValueType::Number: {
            // A whole number travels as an integer, so a text column it is written into holds "4001", as
            // the server writes it, not "4001.0".
            const double d = v.AsNumber();
            // Below 9.0e15 a double holds whole numbers exactly, as the exact range ends at 2 to
            // the 53rd, about 9.007e15. Larger and fractional values go as doubles.
            if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
                sqlite3_bind_int64(st, index, static_cast<sqlite3_int64>(d));
            else
                sqlite3_bind_double(st, index, d);
            break;
        }
        case ValueType::Date: {
            // Dates are stored as text. IsoToDate in ReadValue turns that text back into a date,
            // so both sides must agree on the form.
            std::string s = FormatDate(v.AsDate());
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the local
            // string is gone before the statement is stepped.
            sqlite3_bind_text(st, index, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Text: {
            const std::string* s = v.TextPtr();
            sqlite3_bind_text(st, index, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Blob:
            sqlite3_bind_blob(st, index, v.AsBlob().data(), int(v.AsBlob().size()), SQLITE_TRANSIENT);
            break;
    }
}

// Hides a password in text meant for the recorder, in two passes: each exact occurrence of the
// secret, and then the word after IDENTIFIED BY.
static std::string Redacted(const Translation& t, const std::string& text) {
    if (t.Secret.empty()) return text;
    std::string s = text;
    size_t p = s.find(t.Secret);
    while (p != std::string::npos) {
        s.replace(p, t.Secret.size(), "***");
        // The search goes on after the three stars, so a secret that is itself a star does not
        // match its own replacement for ever.
        p = s.find(t.Secret, p + 3);
    }
    // The secret may be written in another case than it was tokenised in.
    std::string up = UpperAscii(s);
    // The position found in the upper-case copy is used in the original, which works because the
    // two have the same length. The 13 is the length of the phrase, and the word ends at a blank,
    // a semicolon or a line end.
    size_t q = up.find("IDENTIFIED BY");
    if (q != std::string::npos) {
        size_t b = q + 13;
        while (b < s.size() && s[b] == ' ') ++b;
        size_t e = b;
        while (e < s.size() && s[e] != ' ' && s[e] != ';' && s[e] != '\n') ++e;
        s.replace(b, e - b, "***");
    }
    return s;
}

static void Record(SessionImpl& s, StatementImpl& m) {
    if (!s.Rec.Recording()) return;
    RecordedStatement r;
    r.Text = Redacted(*m.Tr, m.Text);
    // Values are listed in the order of the text's names, with null for one that is not bound, so
    // the record can be made before BindAll refuses it.
    for (auto& n : m.Tr->Names) {
        Value* v = m.Find(n);
        r.Binds.push_back({n, v ? *v : Value()});
    }
    s.Rec.Add(std::move(r));
}

// Fills the compiled statement's parameters. Hidden ones come from the translation and named ones
// from Binds; a value written into a column of known type is first brought to that type, as Oracle
// would on storing it.
static void BindAll(SessionImpl& s, StatementImpl& m) {
    sqlite3_reset(m.St);
    const auto& names = m.Tr->ParamNames;
    // Lives outside the loop's branches because bound points at it until the value has been handed
    // to SQLite.
    Value literal;
    static const std::vector<ColumnInfo> kNoColumns;
    const std::vector<ColumnInfo>& conv = m.Conv ? *m.Conv : kNoColumns;
    for (size_t i = 0; i < names.size(); ++i) {
        const Value* bound;
        // The first character of a hidden name tells its source and the digits after it give the
        // index: 0x01 a text literal, 0x03 a number, 0x02 the scale of a target column.
        if (names[i][0] == '\x01') {
            literal = Value::Text(m.Tr->Literals[size_t(std::atoi(names[i].c_str() + 1))]);
            bound = &literal;
        } else if (names[i][0] == '\x03') {
            bound = &m.Tr->Numbers[size_t(std::atoi(names[i].c_str() + 1))];
        } else if (names[i][0] == '\x02') {
            // the scale of the NUMBER(p,s) column an expression is written into
            const ColumnInfo* c = i + 1 < conv.size() ? &conv[i + 1] : nullptr;
            // A column without a fixed scale, or one that is not a number, gives null here, so the
            // expression can tell that there is no scale to apply.
            BindValue(m.St, int(i + 1),
                      c && c->Kind == ColumnKind::Number && c->Scale >= 0 ? Value::Integer(c->Scale) : Value());
            continue;
        } else {
            bound = m.Find(names[i]);
        }
        // A variable bound to null is a value and passes; this error is for a name that was not
        // bound at all.
        if (!bound) throw Error(1008, "not all variables bound");
        ColumnKind k = i + 1 < conv.size() ? conv[i + 1].Kind : ColumnKind::Unknown;
        Value converted;
        if (bound->Type() == ValueType::Text && k == ColumnKind::Date) {
            double d;
            const std::string& t = *bound->TextPtr();
            // The stored form is tried before the session's date format, so text that came out of
            // the database is accepted whatever NLS_DATE_FORMAT says.
            if (!IsoToDate(t, d)) {
                // The client writes a date with its time only when the time is not midnight.
                try {
                    d = CharToDate(t, s.DateFormat());
                } catch (const Error& e) {
                    // Error 1830 means the text goes on after the format has ended, and that is
                    // the case worth a second try with a time added. Other errors mean the text is
                    // wrong and are passed on.
                    if (e.Code() != 1830) throw;
                    d = CharToDate(t, s.DateFormat() + " HH24:MI:SS");
                }
            }
            converted = Value::Date(d);
            bound = &converted;
        } else if (bound->Type() == ValueType::Text && k == ColumnKind::Number) {
            double n;
            try {
                // The session's decimal sign is tried first. If that fails, the point is accepted,
                // so "1.5" still works in a session that uses a comma.
                n = CharToNumber(*bound->TextPtr(), s.DecimalChar());
            } catch (const Error&) {
                n = CharToNumber(*bound->TextPtr(), '.');
            }
            converted = Value::Number(n);
            bound = &converted;
        }
        if (k == ColumnKind::Number && bound->Type() == ValueType::Number && conv[i + 1].Scale >= 0) {
            // A NUMBER(p,s) column keeps s decimals, rounded as the server rounds.
            double v = bound->AsNumber(), scale = std::pow(10.0, conv[i + 1].Scale);
            double scaled = v * scale;
            // For 12.347 and two decimals, scaled is 1234.7, which rounds to 1235, and 12.35 is
            // bound. For 12.34 the product is a whole number within the tolerance, and the value
            // goes on unchanged.
            if (std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::fabs(scaled))) {
                BindValue(m.St, int(i + 1), Value::Number(Round15(std::round(Round15(scaled)) / scale)));
                continue;
            }
        }
        if (k == ColumnKind::Char && bound->Type() == ValueType::Text && conv[i + 1].Scale == 0) {
            // CHAR(n) keeps its value padded with blanks to n characters.
            const std::string& t = *bound->TextPtr();
            size_t chars = 0;
            // Counts characters by skipping the continuation bytes of UTF-8. "é" takes two bytes
            // but is one character, so in CHAR(3) it gets two blanks. A value already long enough
            // is bound as it is.
            for (unsigned char c : t) chars += (c & 0xC0) != 0x80;
            if (chars < size_t(conv[i + 1].Length)) {
                BindValue(m.St, int(i + 1), Value::Text(t + std::string(size_t(conv[i + 1].Length) - chars, ' ')));
                continue;
            }
        }
        BindValue(m.St, int(i + 1), *bound);
    }
}

// Reads a declared type such as NUMBER(10,2) into kind, length, precision and scale. An expression
// has no declared type, and a null or unfamiliar one leaves the kind as ColumnInfo sets it.
ColumnInfo ParseDeclaredType(const std::string& name, const char* decl) {
    ColumnInfo c;
    c.Name = name;
    if (!decl) return c;
    std::string d = UpperAscii(decl);
    c.DeclaredType = d;
    std::string base = d.substr(0, d.find('('));
    int a = 0, b = -1;
    size_t open = d.find('(');
    if (open != std::string::npos) {
        a = std::atoi(d.c_str() + open + 1);
        size_t comma = d.find(',', open);
        if (comma != std::string::npos) b = std::atoi(d.c_str() + comma + 1);
    }
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT" || base == "INTEGER" ||
        base == "INT" || base == "SMALLINT" || base == "BINARY_DOUBLE" || base == "BINARY_FLOAT" || base == "REAL") {
        c.Kind = ColumnKind::Number;
        c.Precision = a;
        // NUMBER without brackets gives -1, meaning that no rounding applies; NUMBER(5) gives 0
        // and so keeps whole numbers; NUMBER(10,2) gives 2.
        c.Scale = open == std::string::npos ? -1 : (b < 0 ? 0 : b);
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") c.Precision = 38, c.Scale = 0;
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2") {
        c.Kind = ColumnKind::Varchar;
        c.Length = a;
    } else if (base == "CHAR" || base == "NCHAR") {
        c.Kind = ColumnKind::Char;
        // CHAR without a length holds one character, as in Oracle, so a length of 0 is replaced by
        // 1.
        c.Length = a ? a : 1;
    } else if (base == "DATE" || base.rfind("TIMESTAMP", 0) == 0) {
        c.Kind = ColumnKind::Date;
    } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
        c.Kind = ColumnKind::Blob;
        c.Length = a;
    } else if (base == "CLOB" || base == "NCLOB" || base == "LONG") {
        c.Kind = ColumnKind::Clob;
    }
    return c;
}

Value ReadValue(sqlite3_stmt* st, int i, ColumnKind kind) {
    return ReadValue(sqlite3_column_value(st, i), kind);
}

// SQLite stores a type with each value, so that decides first and the column's kind settles the
// cases it leaves open. The value returned holds its own copy of the data, which SQLite may
// discard at the next step.
Value ReadValue(sqlite3_value* v, ColumnKind kind) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Value();
        case SQLITE_INTEGER:
            return Value::Integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return Value::Number(Round15(sqlite3_value_double(v)));
        case SQLITE_BLOB: {
            const uint8_t* b = static_cast<const uint8_t*>(sqlite3_value_blob(v));
            int n = sqlite3_value_bytes(v);
            // Bytes found in a CLOB or VARCHAR column are given as text, since the column's type
            // says that is what they are.
            if (kind == ColumnKind::Clob || kind == ColumnKind::Varchar)
                return Value::Text(std::string(reinterpret_cast<const char*>(b), size_t(n)));
            return Value::Blob(std::vector<uint8_t>(b, b + n));
        }
        default: {
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            std::string s(t, size_t(sqlite3_value_bytes(v)));
            // Text in the stored date form becomes a date in a date column and also where the type
            // is unknown, as for an expression. In a text column it stays text, even if it looks
            // like a date.
            if (kind == ColumnKind::Date || kind == ColumnKind::Unknown || kind == ColumnKind::Number) {
                double d;
                if (IsoToDate(s, d)) return Value::Date(d);
            }
            if (kind == ColumnKind::Blob) return Value::Blob(std::vector<uint8_t>(s.begin(), s.end()));
            return Value::Text(s);
        }
    }
}

// Works out name, type and nullability of the result columns once for each statement, taking them
// from the session's cache when the same SQL was described before. It is called from several
// methods and returns at once when the columns are known.
static void DescribeColumns(SessionImpl& s, StatementImpl& m) {
    if (m.ColsKnown) return;
    auto* cached = s.Columns.Find(m.Tr->Sql);
    if (cached) {
        m.Cols = *cached;
        m.ColsKnown = true;
        return;
    }
    int n = sqlite3_column_count(m.St);
    // An item without a name is a star, which stands for several columns. The translator's item
    // kinds then no longer line up with SQLite's columns and are not used.
    bool stars = false;
    for (auto& name : m.Tr->ItemNames)
        if (name.empty()) stars = true;
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(m.St, i);
        ColumnInfo c = ParseDeclaredType(name ? name : "", sqlite3_column_decltype(m.St, i));
        if (c.DeclaredType.empty() && !stars && size_t(i) < m.Tr->ItemKinds.size()) c.Kind = m.Tr->ItemKinds[size_t(i)];
        const char* db = sqlite3_column_database_name(m.St, i);
        const char* table = sqlite3_column_table_name(m.St, i);
        const char* origin = sqlite3_column_origin_name(m.St, i);
        // Only a column that comes straight from a table has these three names. It may be null
        // unless it is declared NOT NULL or belongs to the primary key.
        if (db && table && origin) {
            int notnull = 0, pk = 0;
            if (sqlite3_table_column_metadata(s.Conn, db, table, origin, nullptr, nullptr, &notnull, &pk, nullptr) ==
                SQLITE_OK)
                c.Nullable = !notnull && !pk;
        }
        m.Cols.push_back(c);
    }
    m.ColsKnown = true;
    s.Columns.Put(m.Tr->Sql, m.Cols, s.Db->Impl().CacheSize);
}

// Runs the statement according to its kind. DML returns the number of rows changed and the other
// kinds return 0; a query is read through to its end and its rows are dropped.
int64_t Statement::Execute() {
    StatementImpl& m = *FImpl;
    SessionImpl& s = FImpl->S->Impl();
    if (m.Tr->Kind != StmtKind::Query) Record(s, m);  // a query records itself when it opens
    m.Rows = 0;
    switch (m.Tr->Kind) {
        case StmtKind::Query: {
            Open();
            while (Next()) {
            }
            Close();
            return 0;
        }
        case StmtKind::Dml: {
            // NowDepth counts statements running inside one another. The outermost clears
            // StatementNow, so statements run by its block or routines share one time with it.
            bool outer = s.NowDepth == 0;
            if (outer) s.StatementNow = 0;
            ++s.NowDepth;
            try {
                BindAll(s, m);
                m.Rows = StepDml(s, m.St, m.Tr->Sql);
            } catch (...) {
                --s.NowDepth;
                // Without the reset the failed statement would stay active and keep its locks.
                sqlite3_reset(m.St);
                throw;
            }
            --s.NowDepth;
            return m.Rows;
        }
        case StmtKind::Block: {
            bool outer = s.NowDepth == 0;
            if (outer) s.StatementNow = 0;
            ++s.NowDepth;
            try {
                // The block works on a copy of the binds. They are written back after it succeeds,
                // so a failing block leaves the caller's values untouched.
                std::map<std::string, Value> binds(m.Binds.begin(), m.Binds.end());
                s.RunBlock(m.Text, binds);
                for (auto& [n, v] : binds) m.Slot(n) = v;
            } catch (...) {
                --s.NowDepth;
                throw;
            }
            --s.NowDepth;
            return 0;
        }
        case StmtKind::Commit:
            s.CommitNow();
            return 0;
        case StmtKind::Rollback:
            s.RollbackNow();
            return 0;
        case StmtKind::SetRole:
            m.S->SetRole(m.Tr->Target, m.Tr->Secret);
            return 0;
        case StmtKind::Lock:
            s.RunLock(m.Tr->Sql);
            return 0;
        case StmtKind::Session:
            // ALTER SESSION settings go into State, where DateFormat, DecimalChar and the other
            // readers look them up at each use.
            for (auto& [k, v] : m.Tr->Options) s.State[k] = Value::Text(v);
            return 0;
        case StmtKind::Ddl:
            s.RunDdl(*m.Tr, m.Text);
            return 0;
        case StmtKind::Noop:
            return 0;
    }
    return 0;
}

// Binds the current values and readies the first row, without stepping yet. A statement that is
// not a query is executed instead and stays closed, so Next then answers false.
void Statement::Open() {
    StatementImpl& m = *FImpl;
    SessionImpl& s = m.S->Impl();
    if (m.Tr->Kind != StmtKind::Query) {
        Execute();
        m.IsOpen = false;
        return;
    }
    Record(s, m);
    if (s.NowDepth == 0) s.StatementNow = 0;
    BindAll(s, m);
    DescribeColumns(s, m);
    m.IsOpen = true;
    m.Done = false;
}

bool Statement::Next() {
    StatementImpl& m = *FImpl;
    if (!m.IsOpen || m.Done) return false;
    SessionImpl& s = m.S->Impl();
    int rc = sqlite3_step(m.St);
    if (rc == SQLITE_ROW) {
        ++m.Rows;
        return true;
    }
    // SQLite starts a finished statement over when it is stepped again, so Done is what keeps
    // further calls answering false.
    m.Done = true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(m.St);
        ThrowSqlite(s, rc, m.Tr->Sql);
    }
    return false;
}

void Statement::Close() {
    StatementImpl& m = *FImpl;
    // The reset ends the read and frees its lock. The bound values stay in Binds, so the query can
    // be opened again with the same ones.
    if (m.St) sqlite3_reset(m.St);
    m.IsOpen = false;
}

// The columns can be described before the query is opened. A statement without a compiled form has
// none and gives 0.
int Statement::ColumnCount() const {
    StatementImpl& m = *FImpl;
    if (!m.St) return 0;
    DescribeColumns(m.S->Impl(), m);
    return int(m.Cols.size());
}
const ColumnInfo& Statement::Column(int index) const {
    StatementImpl& m = *FImpl;
    DescribeColumns(m.S->Impl(), m);
    if (index < 0 || index >= int(m.Cols.size())) throw Error(1007, "variable not in select list");
    return m.Cols[size_t(index)];
}
// Reads from the row SQLite stands on, so it is valid after Next has returned true and until the
// next step. It relies on Open having described the columns and refuses an index outside them.
Value Statement::Get(int index) const {
    StatementImpl& m = *FImpl;
    if (index < 0 || index >= int(m.Cols.size())) throw Error(1007, "variable not in select list");
    return ReadValue(m.St, index, m.Cols[size_t(index)].Kind);
}

int64_t Session::Execute(const std::string& sql, const std::vector<std::pair<std::string, Value>>& binds) {
    auto st = Prepare(sql);
    for (auto& [n, v] : binds) st->Bind(n, v);
    return st->Execute();
}

// Gives the first column of the first row, or null when there is no row, so a caller cannot tell
// an empty result from a stored null. Further rows are not read; the statement goes back to the
// pool on return.
Value Session::QueryValue(const std::string& sql, const std::vector<std::pair<std::string, Value>>& binds) {
    auto st = Prepare(sql);
    for (auto& [n, v] : binds) st->Bind(n, v);
    st->Open();
    if (!st->Next() || st->ColumnCount() == 0) return Value();
    return st->Get(0);
}

}  // namespace dbengine

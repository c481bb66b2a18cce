// The catalog: session objects, routines, where each schema's tables live, the catalog table itself.
#include <algorithm>
#include <cctype>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/pg_server.h"

namespace dbengine {

// The key is looked up exactly as given, with no change of case. The pointer leads into Objects
// itself and outlives the lock taken here, so it holds only while that entry stays in place.
const SessionObject* DatabaseImpl::FindSessionObject(const std::string& qualified) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    auto it = Objects.find(qualified);
    return it == Objects.end() ? nullptr : &it->second;
}

// Upper-cases the name because RegisterRoutine stores its keys that way.
bool DatabaseImpl::IsRoutine(const std::string& qualified) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    return Routines.count(UpperAscii(qualified)) > 0;
}

// A table of a schema that shares its file is found through its placement only; without one the schema's
// own name is given, which no file is attached as, so the table "does not exist".
std::string DatabaseImpl::StorageOf(const std::string& schema, const std::string& table) const {
    std::lock_guard<std::recursive_mutex> g(Lock);
    if (!Placement.empty()) {
        auto it = Placement.find(schema + "." + table);
        if (it != Placement.end()) return it->second;
    }
    return SharesFile(schema) ? schema : FileOf(schema);
}

// A schema with no entry gets its own name back, not an error.
std::string DatabaseImpl::FileOf(const std::string& schema) const {
    auto it = SchemaFiles.find(schema);
    return it == SchemaFiles.end() ? schema : it->second;
}

// True only for a schema kept in another schema's file: with A mapped to A, B to A and C to main,
// only B shares. An unknown schema does not.
bool DatabaseImpl::SharesFile(const std::string& schema) const {
    auto it = SchemaFiles.find(schema);
    return it != SchemaFiles.end() && it->second != "main" && it->second != schema;
}

// The main schema is called "main" as a storage, but its file on disk bears the schema's name.
std::string DatabaseImpl::FilePath(const std::string& storage) const {
    return Folder + "/" + (storage == "main" ? Main : storage) + ".db";
}

// The path is percent-encoded, so a folder holding "#", "?" or "%" names itself and not a URI's parts;
// mode=rw opens only a file that exists, since files are created on purpose, never by a mistyped open.
std::string DatabaseImpl::FileUri(const std::string& storage) const {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The bytes are taken unsigned, since isalnum and the kHex index both need a value that is not
    // negative. '#' is 0x23, so it becomes "%23".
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

void DatabaseImpl::UseFile(const std::string& storage) {
    std::lock_guard<std::recursive_mutex> g(Lock);
    if (storage == "main" || std::find(Files.begin(), Files.end(), storage) != Files.end()) return;
    // Files leaves out "main", which takes up one of the kMaxSchemas places; hence the minus one.
    if (Files.size() >= kMaxSchemas - 1) throw OraError(ora::kTooManyFiles, {std::to_string(kMaxSchemas), storage});
    CreatePrivateFile(FilePath(storage));
    // Recorded before Files changes, so a failed write throws with the list and its generation as
    // they were.
    Persist("file", storage, "");
    Files.push_back(storage);
    ++FilesGeneration;
}

// Compiles each text once and keeps it for later calls. The map owns the statement: a caller
// resets it after use and must not finalize it.
sqlite3_stmt* DatabaseImpl::CatalogStatement(const std::string& sql) {
    sqlite3_stmt*& st = CatalogStatements[sql];
    if (!st && sqlite3_prepare_v3(Keeper, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
                   SQLITE_OK) {
        // st refers to the map's own slot, so it must not be touched after the erase. Without the
        // erase, an empty entry would remain for this text.
        sqlite3_finalize(st);
        st = nullptr;
        CatalogStatements.erase(sql);
        throw OraError(ora::kCatalogNotWritten);
    }
    return st;
}

void DatabaseImpl::Persist(const std::string& kind, const std::string& name, const std::string& payload) {
    if (!Server.empty()) return ServerPersist(*this, kind, name, payload);
    sqlite3_stmt* st = CatalogStatement("INSERT OR REPLACE INTO ORA_CATALOG (KIND, NAME, PAYLOAD) VALUES (?1, ?2, ?3)");
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    // The payload is bound with its length, so it may hold zero bytes; kind and name end at their
    // first one.
    sqlite3_bind_text(st, 3, payload.c_str(), int(payload.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    // The statement is shared with the next call, so it is reset and its values dropped before a
    // failure is thrown.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) throw OraError(ora::kCatalogNotWritten);
}

void DatabaseImpl::Unpersist(const std::string& kind, const std::string& name) {
    if (!Server.empty()) return ServerUnpersist(*this, kind, name);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Keeper, "DELETE FROM ORA_CATALOG WHERE KIND = ?1 AND NAME = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

bool Database::HasSchema(const std::string& name) const {
    return FImpl->SchemaFiles.count(UpperAscii(name)) > 0;
}

const std::string& Database::MainSchema() const {
    return FImpl->Main;
}

void Database::RegisterRoutine(Routine routine) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    routine.Name = UpperAscii(routine.Name);
    if (!FImpl->Server.empty()) CheckServerRoutine(*FImpl, routine.Name);
    // std::move is only a cast here: the key is read from routine.Name before the assignment
    // empties it.
    FImpl->Routines[routine.Name] = std::move(routine);
    // Translations cached earlier were made without this routine, so they are dropped and made
    // anew.
    FImpl->Cache.Clear();
    FImpl->Blocks.clear();
}

const Routine* Database::FindRoutine(const std::string& qualified_name) const {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    auto it = FImpl->Routines.find(UpperAscii(qualified_name));
    return it == FImpl->Routines.end() ? nullptr : &it->second;
}

void Database::SetBusyTimeout(int milliseconds) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    FImpl->BusyTimeout = milliseconds;  // every connection's busy handler reads it
}

void Database::SetStatementCacheSize(size_t texts) {
    std::lock_guard<std::recursive_mutex> g(FImpl->Lock);
    // Zero becomes 1. Nothing is evicted here; the new size reaches a cache with its next Put.
    FImpl->CacheSize = std::max<size_t>(texts, 1);
}

}  // namespace dbengine

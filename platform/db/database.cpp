#include "platform/db/database.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/db/db_internal.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/strutils.h"

namespace {

struct Directory {
    std::map<std::string, std::unique_ptr<dbengine::Database>> Folders;
    // Connections a database of this layer opened, with the session that owns them.
    std::map<const dbengine::Session*, TSession*> OpenedBy;
    std::vector<TSession*> Sessions;
};

Directory& Dir() {
    static Directory* directory = new Directory();  // lives as long as the process
    return *directory;
}

using vcl::Fire;

}  // namespace

namespace db {

// The names live in the shared engine, so what the host registers a library finds too.
void RegisterServer(std::string_view server_name, dbengine::Database* database) {
    dbengine::Database::RegisterServer(NameKey(server_name), database);
}

void UnregisterServer(std::string_view server_name) {
    dbengine::Database::UnregisterServer(NameKey(server_name));
}

dbengine::Database* FindServer(std::string_view server_name) {
    auto& dir = Dir();
    if (auto* registered = dbengine::Database::FindServer(NameKey(server_name))) return registered;
    std::string folder(server_name);
    if (folder.empty()) return nullptr;
    auto open = dir.Folders.find(folder);
    if (open != dir.Folders.end()) return open->second.get();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return nullptr;
    auto database = EngineCall([&] { return dbengine::Database::OpenFolder(folder); });
    auto* raw = database.get();
    dir.Folders.emplace(folder, std::move(database));
    return raw;
}

}  // namespace db

// ---- TSession ----

TSession::TSession(TComponent* AOwner, std::string_view session_name) : TComponent(AOwner), FSessionName(session_name) {
    Dir().Sessions.push_back(this);
}

TSession::~TSession() {
    auto& sessions = Dir().Sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
    for (auto& [connection, owner] : Dir().OpenedBy)
        if (owner == this) owner = nullptr;
    for (TDatabase* database : FDatabases) database->FSession = nullptr;
}

TSession* TSession::Find(std::string_view session_name) {
    TSession* fallback = ::Session();
    if (session_name.empty() || SameText(session_name, "Default")) return fallback;
    for (TSession* s : Dir().Sessions)
        if (SameText(s->FSessionName, session_name)) return s;
    return nullptr;
}

TDatabase* TSession::FindDatabase(std::string_view database_name) const {
    for (TDatabase* database : FDatabases)
        if (SameText(database->DatabaseName(), database_name)) return database;
    return nullptr;
}

TDatabase* TSession::OpenDatabase(std::string_view database_name) {
    TDatabase* database = FindDatabase(database_name);
    if (!database) DatabaseError(db::FormatMessage(db::msg::kUnknownDatabase, database_name));
    database->Open();
    return database;
}

void TSession::AddDatabase(TDatabase* database) {
    FDatabases.push_back(database);
}

void TSession::RemoveDatabase(TDatabase* database) {
    FDatabases.erase(std::remove(FDatabases.begin(), FDatabases.end(), database), FDatabases.end());
}

TSession* Session() {
    static TSession* session = new TSession(nullptr, "Default");  // the process's session, never freed
    return session;
}

// ---- TDatabase ----

TDatabase::TDatabase(TComponent* AOwner) : TComponent(AOwner), FSession(::Session()) {}

TDatabase::~TDatabase() {
    ReleaseDataSets();
    for (TDBDataSet* data_set : std::vector<TDBDataSet*>(FDataSets)) data_set->DatabaseGone();
    FDataSets.clear();
    // A borrowed connection stays open: it belongs to whoever handed it over.
    if (FOwned && FConnection) Dir().OpenedBy.erase(FConnection);
    FOwnedConnection.reset();
    FConnection = nullptr;
    if (FSession && !FDatabaseName.empty()) FSession->RemoveDatabase(this);
}

void TDatabase::SetDatabaseName(std::string_view name) {
    if (SameText(name, FDatabaseName) && name == FDatabaseName) return;
    if (Connected()) DatabaseError(db::msg::kDatabaseOpen, this);
    if (FSession && !name.empty()) {
        TDatabase* other = FSession->FindDatabase(name);
        if (other && other != this) DatabaseError(db::FormatMessage(db::msg::kDuplicateDatabaseName, name), this);
    }
    if (FSession && !FDatabaseName.empty()) FSession->RemoveDatabase(this);
    FDatabaseName = std::string(name);
    if (FSession && !FDatabaseName.empty()) FSession->AddDatabase(this);
}

void TDatabase::SetSessionName(std::string_view session_name) {
    if (Connected()) DatabaseError(db::msg::kDatabaseOpen, this);
    TSession* session = TSession::Find(session_name);
    if (!session) DatabaseError("Unknown session: '" + std::string(session_name) + "'", this);
    if (session == FSession) return;
    if (!FDatabaseName.empty() && session->FindDatabase(FDatabaseName))
        DatabaseError(db::FormatMessage(db::msg::kDuplicateDatabaseName, FDatabaseName), this);
    if (FSession && !FDatabaseName.empty()) FSession->RemoveDatabase(this);
    FSession = session;
    if (!FDatabaseName.empty()) FSession->AddDatabase(this);
}

void TDatabase::SetConnected(bool value) {
    if (value == Connected()) return;
    if (value)
        Connect();
    else
        Disconnect();
}

void TDatabase::Connect() {
    Fire(BeforeConnect, this);
    std::string server = FParams.Values("SERVER NAME");
    dbengine::Database* database = db::FindServer(server);
    if (!database) DatabaseError("Cannot connect to server '" + server + "'", this);
    std::string user = FParams.Values("USER NAME");
    std::string password = FParams.Values("PASSWORD");
    FOwnedConnection = db::EngineCall([&] { return database->Connect(user, password); });
    FConnection = FOwnedConnection.get();
    FOwned = true;
    Dir().OpenedBy[FConnection] = FSession;
    Fire(AfterConnect, this);
}

void TDatabase::Disconnect() {
    Fire(BeforeDisconnect, this);
    ReleaseDataSets();
    if (FOwned) Dir().OpenedBy.erase(FConnection);
    FOwnedConnection.reset();
    FConnection = nullptr;
    FOwned = false;
    Fire(AfterDisconnect, this);
}

void TDatabase::ReleaseDataSets() {
    // Statements prepared on a connection must not outlive it.
    for (TDBDataSet* data_set : std::vector<TDBDataSet*>(FDataSets)) {
        data_set->Close();
        data_set->ReleaseStatement();
    }
}

void TDatabase::CloseDataSets() {
    for (TDBDataSet* data_set : std::vector<TDBDataSet*>(FDataSets)) data_set->Close();
}

void TDatabase::SetHandle(dbengine::Session* handle) {
    if (handle == FConnection) return;
    if (!handle) {
        if (FOwned) {
            Disconnect();
            return;
        }
        ReleaseDataSets();
        FConnection = nullptr;
        return;
    }
    if (FOwned) DatabaseError(db::msg::kDatabaseOpen, this);
    auto& opened = Dir().OpenedBy;
    auto it = opened.find(handle);
    if (it != opened.end() && it->second != FSession) DatabaseError(db::msg::kHandleOfOtherSession, this);
    if (FConnection) ReleaseDataSets();
    FConnection = handle;
    FOwned = false;
}

dbengine::Session& TDatabase::Connection() {
    if (!Connected()) Open();
    return *FConnection;
}

bool TDatabase::InTransaction() const {
    return FConnection && FConnection->InTransaction();
}

void TDatabase::StartTransaction() {
    auto& connection = Connection();
    db::EngineCall([&] { connection.StartTransaction(); });
}

void TDatabase::Commit() {
    if (!Connected()) DatabaseError(db::msg::kDatabaseClosed, this);
    db::EngineCall([&] { FConnection->Commit(); });
}

void TDatabase::Rollback() {
    if (!Connected()) DatabaseError(db::msg::kDatabaseClosed, this);
    db::EngineCall([&] { FConnection->Rollback(); });
}

void TDatabase::AddDataSet(TDBDataSet* data_set) {
    if (std::find(FDataSets.begin(), FDataSets.end(), data_set) == FDataSets.end()) FDataSets.push_back(data_set);
}

void TDatabase::RemoveDataSet(TDBDataSet* data_set) {
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), data_set), FDataSets.end());
}

void TDatabase::ParamList::Changing() {
    if (FOwner->Connected()) DatabaseError(db::msg::kDatabaseOpen, FOwner);
    TStringList::Changing();
}

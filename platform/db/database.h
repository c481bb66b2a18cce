#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db_types.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/component.h"

namespace dbengine {
class Database;
class Session;
}  // namespace dbengine

class TDatabase;
class TDBDataSet;

namespace db {
// Where the parameter "SERVER NAME" of a database leads: engine databases registered under a name (the
// host registers its own, tests their in-memory ones), else a folder holding a database on disk.
void RegisterServer(std::string_view server_name, dbengine::Database* database);
void UnregisterServer(std::string_view server_name);
// The registered database, else the folder opened once for the process; nullptr when neither exists.
dbengine::Database* FindServer(std::string_view server_name);
}  // namespace db

// The process's database sessions hold databases by name; names match without regard to case, so
// "Data_Base", "data_base" and "Data_base" are one database.
class TSession : public TComponent {
    VCL_CLASS(TSession)
public:
    explicit TSession(TComponent* AOwner, std::string_view session_name = "Default");
    ~TSession() override;

    const std::string& SessionName() const { return FSessionName; }
    TDatabase* FindDatabase(std::string_view database_name) const;
    // The database of that name, connected; "Unknown database: 'X'" when there is none.
    TDatabase* OpenDatabase(std::string_view database_name);

    // Sessions by name; the default one always exists.
    static TSession* Find(std::string_view session_name);

private:
    friend class TDatabase;
    void AddDatabase(TDatabase* database);
    void RemoveDatabase(TDatabase* database);
    std::string FSessionName;
    std::vector<TDatabase*> FDatabases;
};

// The process's session "Default".
TSession* Session();

// A database connection under a name that queries refer to. It either connects by itself from its
// parameters ("SERVER NAME", "USER NAME", "PASSWORD"), running AfterConnect, or adopts a connection handle
// that someone else owns: a borrowed handle is never closed by closing or freeing the database.
class TDatabase : public TComponent {
    VCL_CLASS(TDatabase)
public:
    explicit TDatabase(TComponent* AOwner);
    ~TDatabase() override;

    const std::string& DatabaseName() const { return FDatabaseName; }
    // Raises "Duplicate database name 'X'" when the session already holds that name.
    void SetDatabaseName(std::string_view name);
    std::string DriverName;
    bool LoginPrompt = true;
    bool KeepConnection = true;
    // Name=value lines; they can be changed only while the database is not connected.
    TStringList& Params() { return FParams; }
    const TStringList& Params() const { return FParams; }
    TSession* Session() const { return FSession; }
    // Moves the database to another session (while closed).
    void SetSessionName(std::string_view session_name);

    bool Connected() const { return FConnection != nullptr; }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    void CloseDataSets();

    // The engine connection. Setting one adopts it as borrowed (AfterConnect does not run); nullptr
    // releases it. A connection that a database of another session opened is refused.
    dbengine::Session* Handle() const { return FConnection; }
    void SetHandle(dbengine::Session* handle);
    bool Borrowed() const { return FConnection != nullptr && !FOwned; }

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    TNotifyEvent BeforeConnect;
    // Runs only when the database connects by itself, never when it adopts a handle.
    TNotifyEvent AfterConnect;
    TNotifyEvent BeforeDisconnect;
    TNotifyEvent AfterDisconnect;

    // The connection, connecting first when needed (datasets call this).
    dbengine::Session& Connection();

private:
    friend class TDBDataSet;
    friend class TSession;
    void AddDataSet(TDBDataSet* data_set);
    void RemoveDataSet(TDBDataSet* data_set);
    void Connect();
    void Disconnect();
    void ReleaseDataSets();
    class ParamList : public TStringList {
    public:
        explicit ParamList(TDatabase* owner) : FOwner(owner) {}

    protected:
        void Changing() override;

    private:
        TDatabase* FOwner;
    };

    std::string FDatabaseName;
    ParamList FParams{this};
    TSession* FSession = nullptr;
    dbengine::Session* FConnection = nullptr;
    std::unique_ptr<dbengine::Session> FOwnedConnection;
    bool FOwned = false;
    std::vector<TDBDataSet*> FDataSets;
};

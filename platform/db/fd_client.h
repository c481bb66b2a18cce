#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/component.h"

namespace dbengine {
class Session;
class Statement;
}  // namespace dbengine

class TFDQuery;

// The second data-access layer: a connection of its own, built from connection parameters, and queries on
// it. The webhook client keeps its configuration reads and its log on such a connection, so log rows are
// committed independently of the transaction the caller has open on the host's connection.
//
// Params: "DriverID" (kept), "Database" (the server name, see db::FindServer), "User_Name", "Password",
// and any other name=value line (read by the application, for example "DEFAULT COMPANY").
class TFDConnection : public TComponent {
    VCL_CLASS(TFDConnection)
public:
    explicit TFDConnection(TComponent* AOwner);
    ~TFDConnection() override;

    TStringList& Params() { return FParams; }
    const TStringList& Params() const { return FParams; }
    std::string DriverName;
    bool LoginPrompt = true;
    // Reconnects a lost connection on the next use.
    bool AutoReconnect = false;

    bool Connected() const { return FSession != nullptr; }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    // Runs a statement or block on the connection; rows affected.
    std::int64_t ExecSQL(const std::string& sql);
    std::int64_t ExecSQL(const std::string& sql, const TParams& params);

    TNotifyEvent BeforeConnect;
    TNotifyEvent AfterConnect;
    TNotifyEvent BeforeDisconnect;
    TNotifyEvent AfterDisconnect;

    dbengine::Session& Session();

private:
    friend class TFDQuery;
    void AddQuery(TFDQuery* query);
    void RemoveQuery(TFDQuery* query);
    std::unique_ptr<dbengine::Session> FSession;
    TStringList FParams;
    std::vector<TFDQuery*> FQueries;
};

// Which table a query's changes are written to, and by which key. Without a table name the first table
// after FROM is used; without key fields every column of the old row identifies it.
struct TFDUpdateOptions {
    std::string UpdateTableName;
    std::string KeyFields;  // "A;B"
};

// A query on an TFDConnection. With CachedUpdates on, changes wait in the change log until ApplyUpdates;
// the statements are generated from the update options: INSERT of the record's columns, UPDATE of the
// changed columns and DELETE, both by the key fields' old values.
class TFDQuery : public TDataSet {
    VCL_CLASS(TFDQuery)
public:
    explicit TFDQuery(TComponent* AOwner);
    ~TFDQuery() override;

    TFDConnection* Connection() const { return FConnection; }
    void SetConnection(TFDConnection* connection);

    TStringList& SQL() { return FSQL; }
    const TStringList& SQL() const { return FSQL; }
    TParams& Params() { return FParams; }
    TParam* ParamByName(std::string_view name) const { return FParams.ParamByName(name); }

    void ExecSQL();
    std::int64_t RowsAffected() const { return FRowsAffected; }

    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool value);
    bool UpdatesPending() const { return LogPending(); }
    // Writes the log in one transaction unless one is open; returns the number of errors (0), and on
    // failure raises with nothing written and the log kept.
    int ApplyUpdates(int max_errors = -1);
    void CommitUpdates() { CommitLog(); }
    void CancelUpdates() { CancelLog(); }
    TFDUpdateOptions UpdateOptions;

protected:
    void InternalOpen() override;
    void InternalApply(TUpdateKind kind, const std::vector<Variant>& new_values,
                       const std::vector<Variant>& old_values) override;
    bool ApplyOnPost() const override { return !FCachedUpdates; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TFDConnection;
    class SQLList : public TStringList {
    public:
        explicit SQLList(TFDQuery* owner) : FOwner(owner) {}

    protected:
        void Changed() override;

    private:
        TFDQuery* FOwner;
    };
    std::string UpdateTable() const;
    SQLList FSQL{this};
    TParams FParams;
    TFDConnection* FConnection = nullptr;
    bool FCachedUpdates = false;
    std::int64_t FRowsAffected = -1;  // -1 until a statement ran
};

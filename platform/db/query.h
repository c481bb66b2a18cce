#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/params.h"
#include "platform/rtl/classes.h"

namespace dbengine {
class Statement;
}

class TUpdateSQL;

// A dataset on a database of a session, found by DatabaseName (any case). With CachedUpdates on, changes
// stay in the change log until ApplyUpdates writes them and CommitUpdates forgets them; the log is kept
// until then, so a rollback between the two loses no edit.
class TDBDataSet : public TDataSet {
    VCL_CLASS(TDBDataSet)
public:
    explicit TDBDataSet(TComponent* AOwner);
    ~TDBDataSet() override;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(std::string_view name);  // the dataset must be closed
    std::string SessionName = "Default";
    // The database the name leads to; "Unknown database: 'X'" when there is none.
    TDatabase* Database() const;

    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool value);  // the dataset must be closed
    bool UpdatesPending() const { return LogPending(); }
    // Writes the logged changes through the update object, in one transaction of its own unless the
    // caller has one open; on failure nothing is written and the log stays as it was.
    void ApplyUpdates();
    // Forgets the log once the changes are in the database.
    void CommitUpdates();
    // Undoes every change of the log.
    void CancelUpdates();

    TUpdateSQL* UpdateObject() const { return FUpdateObject; }
    void SetUpdateObject(TUpdateSQL* update_object);

    bool CanModify() const override;

protected:
    void InternalApply(TUpdateKind kind, const std::vector<Variant>& new_values,
                       const std::vector<Variant>& old_values) override;
    bool ApplyOnPost() const override { return !FCachedUpdates; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void InternalClose() override;
    // Registers with the database while open or holding a prepared statement.
    void AttachDatabase(TDatabase* database);
    void DetachDatabase();
    TDatabase* AttachedDatabase() const { return FAttached; }
    // The connection is going away: drop what was prepared on it.
    virtual void ReleaseStatement() {}

private:
    friend class TDatabase;
    friend class TUpdateSQL;
    void DatabaseGone();
    std::string FDatabaseName;
    bool FCachedUpdates = false;
    TUpdateSQL* FUpdateObject = nullptr;
    TDatabase* FAttached = nullptr;
};

// A query: SQL in the Oracle dialect, parameters rebuilt whenever the text changes (which also closes the
// query). A query with a DataSource is a detail: its unbound parameters take the values of the master's
// fields of the same names, and it reopens when the master moves.
class TQuery : public TDBDataSet {
    VCL_CLASS(TQuery)
public:
    explicit TQuery(TComponent* AOwner);
    ~TQuery() override;

    TStringList& SQL() { return FSQL; }
    const TStringList& SQL() const { return FSQL; }
    void SetSQL(const TStrings& sql) { FSQL.Assign(sql); }

    TParams& Params() { return FParams; }
    const TParams& Params() const { return FParams; }
    int ParamCount() const { return FParams.Count(); }
    TParam* ParamByName(std::string_view name) const { return FParams.ParamByName(name); }
    // Parameters are rebuilt from the text only while ParamCheck is on.
    bool ParamCheck = true;

    TDataSource* DataSource() const { return FMasterLink.DataSource(); }
    void SetDataSource(TDataSource* source);

    void Prepare();
    void UnPrepare();
    // True when the text is one statement that returns rows (prepares it): Open of anything else runs it.
    bool IsQuery();
    // Runs a statement that returns no rows (or a block).
    void ExecSQL();
    // Rows the last ExecSQL inserted, updated or deleted.
    std::int64_t RowsAffected() const { return FRowsAffected; }
    // Parameters of a block after ExecSQL: output parameters receive what the block assigned.
    bool RequestLive = false;

protected:
    void InternalOpen() override;
    void InternalFetch(std::size_t count) override;
    void InternalClose() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class SQLList : public TStringList {
    public:
        explicit SQLList(TQuery* owner) : FOwner(owner) {}

    protected:
        void Changed() override;

    private:
        TQuery* FOwner;
    };
    class MasterLink : public TDataLink {
    public:
        explicit MasterLink(TQuery* owner) : FOwner(owner) {}

    protected:
        void ActiveChanged() override;
        void RecordChanged(TField* field) override;
        void CheckBrowseMode() override;

    private:
        TQuery* FOwner;
    };
    void QueryChanged();
    void RefreshParams();
    std::vector<Variant> MasterValues() const;
    void ReleaseStatement() override;
    dbengine::Statement& PreparedStatement();
    void BindParams(dbengine::Statement& statement);

    SQLList FSQL{this};
    TParams FParams;
    MasterLink FMasterLink{this};
    std::unique_ptr<dbengine::Statement> FStatement;
    dbengine::Session* FStatementSession = nullptr;
    std::int64_t FRowsAffected = -1;   // -1 until a statement ran
    std::vector<Variant> FOpenedWith;  // the master's values the rows were read with
};

// The update statements of a cached-updates query: ":X" binds the record's new value of field X and
// ":OLD_X" its old value. A statement that is only a comment does nothing, so rows of a dataset whose
// statements are comments live only in its cache.
class TUpdateSQL : public TComponent {
    VCL_CLASS(TUpdateSQL)
public:
    explicit TUpdateSQL(TComponent* AOwner);
    ~TUpdateSQL() override;

    TStringList& ModifySQL() { return FSQL[ukModify]; }
    TStringList& InsertSQL() { return FSQL[ukInsert]; }
    TStringList& DeleteSQL() { return FSQL[ukDelete]; }
    TStringList& SQL(TUpdateKind kind) { return FSQL[kind]; }
    const TStringList& SQL(TUpdateKind kind) const { return FSQL[kind]; }

    // Runs the statement of one kind for a record of the dataset, on the dataset's database.
    void Apply(TUpdateKind kind, TDBDataSet& data_set, const std::vector<Variant>& new_values,
               const std::vector<Variant>& old_values) const;

private:
    TStringList FSQL[3];
};

// True when the statement holds nothing but comments and blanks.
bool IsCommentOnlySQL(std::string_view sql);

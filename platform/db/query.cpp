#include "platform/db/query.h"

#include <algorithm>
#include <cmath>

#include "platform/db/db_internal.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/strutils.h"

namespace db {

TFieldType FieldTypeOfColumn(const dbengine::ColumnInfo& column) {
    using dbengine::ColumnKind;
    switch (column.Kind) {
        case ColumnKind::Number:
            if (column.Scale == 0 && column.Precision > 0) {
                if (column.Precision <= 4) return ftSmallint;
                if (column.Precision <= 9) return ftInteger;
                if (column.Precision <= 18) return ftLargeint;
            }
            return ftFloat;
        case ColumnKind::Varchar:
        case ColumnKind::Char:
            return ftString;
        case ColumnKind::Date:
            return ftDateTime;
        case ColumnKind::Blob:
            return ftBlob;
        case ColumnKind::Clob:
            return ftMemo;
        case ColumnKind::Unknown:
            return ftUnknown;
    }
    return ftUnknown;
}

namespace {
Variant TextVariant(const dbengine::Value& value) {
    if (value.Type() == dbengine::ValueType::Blob) {
        const auto& bytes = value.AsBlob();
        return Variant(std::string(bytes.begin(), bytes.end()));
    }
    return Variant(value.AsText());
}
}  // namespace

Variant VariantOfValue(const dbengine::Value& value, TFieldType type) {
    using dbengine::ValueType;
    if (value.IsNull()) return Null();
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
            if (value.Type() == ValueType::Number) return Variant(static_cast<int>(std::llround(value.AsNumber())));
            return Variant(static_cast<int>(value.AsInteger()));
        case ftLargeint:
            if (value.Type() == ValueType::Number)
                return Variant(static_cast<long long>(std::llround(value.AsNumber())));
            return Variant(static_cast<long long>(value.AsInteger()));
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            return Variant(value.AsNumber());
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            return Variant(TDateTime(value.AsDate()));
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftMemo:
        case ftFmtMemo:
        case ftBlob:
        case ftGraphic:
        case ftOraBlob:
        case ftOraClob:
            return TextVariant(value);
        default:
            break;
    }
    switch (value.Type()) {
        case ValueType::Integer:
            return Variant(static_cast<long long>(value.AsInteger()));
        case ValueType::Number:
            return Variant(value.AsNumber());
        case ValueType::Date:
            return Variant(TDateTime(value.AsDate()));
        default:
            return TextVariant(value);
    }
}

}  // namespace db

bool IsCommentOnlySQL(std::string_view sql) {
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c <= ' ') {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            std::size_t e = sql.find('\n', i);
            i = e == std::string_view::npos ? n : e + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// Rows a query reads when it opens: more than a grid shows, so a list's first view needs no second read.
constexpr std::size_t kFirstFetch = 100;

// The first word of a statement after its comments, in capitals.
std::string LeadingWord(std::string_view sql) {
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c <= ' ') {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            std::size_t e = sql.find('\n', i);
            i = e == std::string_view::npos ? n : e + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else {
            break;
        }
    }
    std::size_t b = i;
    while (i < n && std::isalpha(static_cast<unsigned char>(sql[i]))) ++i;
    return UpperCase(sql.substr(b, i - b));
}

}  // namespace

// ---- loading rows ----

void TDataSet::LoadFromStatement(dbengine::Statement& statement, std::size_t first_rows) {
    db::EngineCall([&] {
        int count = statement.ColumnCount();
        std::vector<db::ColumnDef> columns;
        columns.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const dbengine::ColumnInfo& info = statement.Column(i);
            db::ColumnDef def;
            def.Name = info.Name;
            def.DataType = db::FieldTypeOfColumn(info);
            def.Size = (info.Kind == dbengine::ColumnKind::Varchar || info.Kind == dbengine::ColumnKind::Char)
                           ? info.Length
                           : 0;
            columns.push_back(std::move(def));
        }
        std::vector<TFieldType> kinds(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) kinds[i] = columns[i].DataType;
        const std::vector<TField*>& fields = SetColumns(std::move(columns));
        // Each column's conversion is decided once, from its field's kind, not per row.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i]) kinds[i] = fields[i]->DataType();
        FKinds = std::move(kinds);
    });
    ReadRows(statement, FKinds, first_rows);
}

void TDataSet::ReadRows(dbengine::Statement& statement, const std::vector<TFieldType>& kinds, std::size_t limit) {
    db::EngineCall([&] {
        const int count = static_cast<int>(kinds.size());
        // The cursor is not kept open between fetches: a reader parked on a list holds no lock that would
        // keep another session from committing.
        vcl::ScopeExit close([&] { statement.Close(); });
        std::size_t read = 0;
        bool more = true;
        while (more && (limit == 0 || read < limit)) {
            more = statement.Next();
            if (!more) break;
            Variant* row = AddRow();
            for (int i = 0; i < count; ++i)
                row[i] = db::VariantOfValue(statement.Get(i), kinds[static_cast<std::size_t>(i)]);
            ++read;
        }
        FMoreRows = more;
        if (more && read > 0) FLastRow = FRecords.back()->Values.ToVector();
    });
}

void TDataSet::ResumeStatement(dbengine::Statement& statement, std::size_t count) {
    // The source is read again from its start. The rows delivered before come first again, unless other
    // sessions committed meanwhile: the last row delivered is looked for where it was, then among the rows
    // just before it (rows removed ahead of it), then after it (rows added ahead of it), so no row is read
    // twice or passed over for such changes; a row that changed itself leaves only its position to go by.
    constexpr std::size_t kWindow = 32;
    const std::size_t delivered = FDelivered;
    const std::size_t last = delivered - 1;
    const std::size_t window_start = last > kWindow ? last - kWindow : 0;
    const int width = static_cast<int>(FKinds.size());
    auto read_row = [&] {
        std::vector<Variant> row(FKinds.size());
        for (int i = 0; i < width; ++i)
            row[static_cast<std::size_t>(i)] =
                db::VariantOfValue(statement.Get(i), FKinds[static_cast<std::size_t>(i)]);
        return row;
    };
    auto same = [](const std::vector<Variant>& a, const std::vector<Variant>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].IsNull() != b[i].IsNull() || (!a[i].IsNull() && VarCompareValue(a[i], b[i]) != vrEqual))
                return false;
        return true;
    };
    auto add = [&](const std::vector<Variant>& values) {
        Variant* row = AddRow();
        std::copy(values.begin(), values.end(), row);
    };
    std::size_t added = 0;
    bool placed = false;
    db::EngineCall([&] {
        vcl::ScopeFail undo([&] { statement.Close(); });
        statement.Open();
        std::size_t position = 0;
        for (; position < window_start; ++position)
            if (!statement.Next()) break;
        // The window before the last row: rows read, and the latest that matched it.
        std::vector<std::vector<Variant>> window;
        int matched = -1;
        while (!placed && statement.Next()) {
            std::vector<Variant> row = read_row();
            const bool match = same(row, FLastRow);
            if (position < last) {
                if (match) matched = static_cast<int>(window.size());
                window.push_back(std::move(row));
            } else if (position == last && match) {
                placed = true;
            } else if (matched >= 0) {
                for (std::size_t i = static_cast<std::size_t>(matched) + 1; i < window.size(); ++i) add(window[i]);
                add(row);
                added += window.size() - static_cast<std::size_t>(matched);
                placed = true;
            } else if (match) {
                placed = true;
            }
            ++position;
        }
        if (!placed) {
            // Not found: go on after as many rows as were delivered.
            statement.Close();
            statement.Open();
            for (std::size_t i = 0; i < delivered; ++i)
                if (!statement.Next()) break;
        }
    });
    if (count != 0 && added >= count) {
        // The window alone gave the rows asked for; the source still has the rows after them.
        FLastRow = FRecords.back()->Values.ToVector();
        FMoreRows = true;
        db::EngineCall([&] { statement.Close(); });
        return;
    }
    ReadRows(statement, FKinds, count == 0 ? 0 : count - added);
}

// ---- TDBDataSet ----

TDBDataSet::TDBDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TDBDataSet::~TDBDataSet() {
    DetachDatabase();
}

void TDBDataSet::SetDatabaseName(std::string_view name) {
    if (name == FDatabaseName) return;
    CheckInactive();
    ReleaseStatement();
    DetachDatabase();
    FDatabaseName = std::string(name);
}

TDatabase* TDBDataSet::Database() const {
    TSession* session = TSession::Find(SessionName);
    TDatabase* database = session ? session->FindDatabase(FDatabaseName) : nullptr;
    if (!database) DatabaseError(db::FormatMessage(db::msg::kUnknownDatabase, FDatabaseName), this);
    return database;
}

void TDBDataSet::SetCachedUpdates(bool value) {
    if (value == FCachedUpdates) return;
    if (LogPending()) DatabaseError("Cannot change the cached-update mode while updates are pending", this);
    FCachedUpdates = value;
}

void TDBDataSet::ApplyUpdates() {
    CheckActive();
    if (!FCachedUpdates) DatabaseError(db::msg::kNotCachedUpdates, this);
    CheckBrowseMode();
    if (!LogPending()) return;
    if (!FUpdateObject) DatabaseError(db::FormatMessage(db::msg::kNoUpdateObject, Name()), this);
    TDatabase* database = FAttached ? FAttached : Database();
    // A transaction of its own unless the caller holds one, so a failing statement takes the earlier
    // ones with it; the caller that holds one rolls it back.
    bool own = !database->InTransaction();
    if (own) database->StartTransaction();
    {
        // A failing apply rolls back its own transaction; that error, not the rollback's, is the one reported.
        vcl::ScopeFail rollback([&] {
            if (own) database->Rollback();
        });
        ApplyLog();
    }
    if (own) database->Commit();
}

void TDBDataSet::CommitUpdates() {
    if (!FCachedUpdates) DatabaseError(db::msg::kNotCachedUpdates, this);
    CommitLog();
}

void TDBDataSet::CancelUpdates() {
    if (!FCachedUpdates) return;
    CancelLog();
}

void TDBDataSet::SetUpdateObject(TUpdateSQL* update_object) {
    if (update_object == FUpdateObject) return;
    if (FUpdateObject) RemoveFreeNotification(FUpdateObject);
    FUpdateObject = update_object;
    if (FUpdateObject) FreeNotification(FUpdateObject);
}

bool TDBDataSet::CanModify() const {
    return FCachedUpdates || FUpdateObject != nullptr;
}

void TDBDataSet::InternalApply(TUpdateKind kind, const std::vector<Variant>& new_values,
                               const std::vector<Variant>& old_values) {
    if (!FUpdateObject) DatabaseError(db::FormatMessage(db::msg::kNoUpdateObject, Name()), this);
    FUpdateObject->Apply(kind, *this, new_values, old_values);
}

void TDBDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FUpdateObject) FUpdateObject = nullptr;
}

void TDBDataSet::InternalClose() {}

void TDBDataSet::AttachDatabase(TDatabase* database) {
    if (FAttached == database) return;
    DetachDatabase();
    FAttached = database;
    if (FAttached) FAttached->AddDataSet(this);
}

void TDBDataSet::DetachDatabase() {
    if (FAttached) FAttached->RemoveDataSet(this);
    FAttached = nullptr;
}

void TDBDataSet::DatabaseGone() {
    ReleaseStatement();
    FAttached = nullptr;
}

// ---- TQuery ----

void TQuery::SQLList::Changed() {
    TStringList::Changed();
    FOwner->QueryChanged();
}

void TQuery::MasterLink::ActiveChanged() {
    if (Active() && FOwner->Active()) FOwner->RefreshParams();
}

void TQuery::MasterLink::RecordChanged(TField* field) {
    if (!field && FOwner->Active()) FOwner->RefreshParams();
}

void TQuery::MasterLink::CheckBrowseMode() {
    if (FOwner->Active()) FOwner->CheckBrowseMode();
}

TQuery::TQuery(TComponent* AOwner) : TDBDataSet(AOwner) {}

TQuery::~TQuery() {
    FMasterLink.SetDataSource(nullptr);
    ReleaseStatement();
}

void TQuery::QueryChanged() {
    Close();
    UnPrepare();
    if (ParamCheck) FParams.ParseAndKeep(FSQL.Text());
}

void TQuery::SetDataSource(TDataSource* source) {
    if (source && source->DataSet() == this) DatabaseError(db::msg::kCircularDataLink, this);
    FMasterLink.SetDataSource(source);
}

void TQuery::Notification(TComponent* AComponent, TOperation Operation) {
    TDBDataSet::Notification(AComponent, Operation);
}

void TQuery::Prepare() {
    PreparedStatement();
}

bool TQuery::IsQuery() {
    return PreparedStatement().IsQuery();
}

void TQuery::UnPrepare() {
    FStatement.reset();
    FStatementSession = nullptr;
    if (!Active()) DetachDatabase();
}

void TQuery::ReleaseStatement() {
    FStatement.reset();
    FStatementSession = nullptr;
}

dbengine::Statement& TQuery::PreparedStatement() {
    TDatabase* database = Database();
    dbengine::Session& connection = database->Connection();
    if (!FStatement || FStatementSession != &connection) {
        FStatement.reset();
        std::string text = FSQL.Text();
        if (Trim(text).empty()) DatabaseError(db::msg::kNoSQLStatement, this);
        FStatement = db::EngineCall([&] { return connection.Prepare(text); });
        FStatementSession = &connection;
    }
    AttachDatabase(database);
    return *FStatement;
}

void TQuery::BindParams(dbengine::Statement& statement) {
    statement.ClearBindings();
    TDataSet* master = DataSource() ? DataSource()->DataSet() : nullptr;
    for (const std::string& name : statement.ParamNames()) {
        TParam* param = FParams.FindParam(name);
        if (!param) DatabaseError(db::FormatMessage(db::msg::kNoParameterValue, name), this);
        dbengine::Value value;
        if (param->Bound) {
            value = param->EngineValue();
        } else if (master && master->Active()) {
            TParam from_master;
            from_master.AssignField(master->FieldByName(param->Name));
            value = from_master.EngineValue();
        } else {
            DatabaseError(db::FormatMessage(db::msg::kNoParameterValue, param->Name), this);
        }
        db::EngineCall([&] { statement.Bind(name, value); });
    }
}

std::vector<Variant> TQuery::MasterValues() const {
    std::vector<Variant> values;
    TDataSet* master = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!master || !master->Active()) return values;
    for (int i = 0; i < FParams.Count(); ++i) {
        const TParam* param = FParams[i];
        if (!param->Bound) values.push_back(master->FieldByName(param->Name)->Value());
    }
    return values;
}

void TQuery::RefreshParams() {
    TDataSet* master = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!master || !master->Active()) return;
    // Only a move to a record with other key values reopens the detail, so entering edit state on the
    // master does not throw away what the detail holds.
    std::vector<Variant> values = MasterValues();
    if (values.size() == FOpenedWith.size() &&
        std::equal(values.begin(), values.end(), FOpenedWith.begin(),
                   [](const Variant& a, const Variant& b) { return VarIsClear(a) ? VarIsClear(b) : a == b; }))
        return;
    Close();
    Open();
}

void TQuery::InternalOpen() {
    dbengine::Statement& statement = PreparedStatement();
    BindParams(statement);
    FOpenedWith = MasterValues();
    db::EngineCall([&] { statement.Open(); });
    LoadFromStatement(statement, kFirstFetch);
}

void TQuery::InternalFetch(std::size_t count) {
    // A statement released with its connection has nothing more to give.
    if (!FStatement) {
        TDBDataSet::InternalFetch(count);
        return;
    }
    ResumeStatement(*FStatement, count);
}

void TQuery::InternalClose() {
    if (!FStatement) DetachDatabase();
}

void TQuery::ExecSQL() {
    CheckInactive();
    dbengine::Statement& statement = PreparedStatement();
    BindParams(statement);
    FRowsAffected = db::EngineCall([&] { return statement.Execute(); });
    for (int i = 0; i < FParams.Count(); ++i) {
        TParam* param = FParams[i];
        if (param->ParamType == ptOutput || param->ParamType == ptInputOutput || param->ParamType == ptResult) {
            dbengine::Value out = db::EngineCall([&] { return statement.Param(db::NameKey(param->Name)); });
            TFieldType type = param->DataType;
            param->SetValue(db::VariantOfValue(out, type));
            param->DataType = type;
        }
    }
}

// ---- TUpdateSQL ----

TUpdateSQL::TUpdateSQL(TComponent* AOwner) : TComponent(AOwner) {}

TUpdateSQL::~TUpdateSQL() = default;

void TUpdateSQL::Apply(TUpdateKind kind, TDBDataSet& data_set, const std::vector<Variant>& new_values,
                       const std::vector<Variant>& old_values) const {
    std::string sql = FSQL[kind].Text();
    if (Trim(sql).empty()) DatabaseError(db::msg::kNoSQLStatement, this);
    // Comment statements make a dataset editable in memory only.
    if (IsCommentOnlySQL(sql)) return;
    TDatabase* database = data_set.AttachedDatabase() ? data_set.AttachedDatabase() : data_set.Database();
    dbengine::Session& connection = database->Connection();
    auto statement = db::EngineCall([&] { return connection.Prepare(sql); });
    for (const std::string& name : statement->ParamNames()) {
        bool old = name.size() > 4 && SameText(name.substr(0, 4), "OLD_");
        TField* field = old ? data_set.FindField(name.substr(4)) : nullptr;
        if (!field) {
            old = false;
            field = data_set.FindField(name);
        }
        if (!field) DatabaseError(db::FormatMessage(db::msg::kFieldNotFound, name), &data_set);
        auto column = static_cast<std::size_t>(field->FieldNo() - 1);
        const Variant& value = (old ? old_values : new_values).at(column);
        TParam param;
        param.AssignFieldValue(field, value);
        dbengine::Value bound = param.EngineValue();
        db::EngineCall([&] { statement->Bind(name, bound); });
    }
    std::int64_t rows = db::EngineCall([&] { return statement->Execute(); });
    // A plain statement that finds no row means the record is no longer as it was read: report it
    // rather than let the change vanish.
    std::string word = LeadingWord(sql);
    if ((word == "UPDATE" || word == "DELETE" || word == "INSERT") && rows != 1)
        DatabaseError("Update failed", &data_set);
}

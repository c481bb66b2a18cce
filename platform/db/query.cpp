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

dbengine::Value ValueOfVariant(const Variant& value) {
    TParam param;
    param.SetValue(value);
    return param.EngineValue();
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

void TDataSet::LoadFromStatement(dbengine::Statement& statement) {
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
        while (statement.Next()) {
            Variant* row = AddRow();
            for (int i = 0; i < count; ++i)
                row[i] = db::VariantOfValue(statement.Get(i), kinds[static_cast<std::size_t>(i)]);
        }
        statement.Close();
    });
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
    try {
        ApplyLog();
    } catch (...) {
        if (own) {
            try {
                database->Rollback();
            } catch (const std::exception&) {
                // the apply's own error is the one to report
            }
        }
        throw;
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

void TDBDataSet::RevertRecord() {
    if (!FCachedUpdates) DatabaseError(db::msg::kNotCachedUpdates, this);
    RevertCurrent();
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
    LoadFromStatement(statement);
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

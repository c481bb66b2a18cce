#include "platform/db/fd_client.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/strutils.h"

namespace {

using vcl::Fire;

void BindByName(dbengine::Statement& statement, const TParams& params, const TComponent* owner) {
    statement.ClearBindings();
    for (const std::string& name : statement.ParamNames()) {
        const TParam* param = params.FindParam(name);
        if (!param || !param->Bound) DatabaseError(db::FormatMessage(db::msg::kNoParameterValue, name), owner);
        dbengine::Value value = param->EngineValue();
        db::EngineCall([&] { statement.Bind(name, value); });
    }
}

bool SameValue(const Variant& a, const Variant& b) {
    if (VarIsClear(a) || VarIsClear(b)) return VarIsClear(a) && VarIsClear(b);
    return a == b;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

// ---- TFDConnection ----

TFDConnection::TFDConnection(TComponent* AOwner) : TComponent(AOwner) {}

TFDConnection::~TFDConnection() {
    for (TFDQuery* query : std::vector<TFDQuery*>(FQueries)) {
        query->Close();
        query->FConnection = nullptr;
    }
    FQueries.clear();
    FSession.reset();
}

void TFDConnection::SetConnected(bool value) {
    if (value == Connected()) return;
    if (value) {
        Fire(BeforeConnect, this);
        std::string server = FParams.Values("Database");
        dbengine::Database* database = db::FindServer(server);
        if (!database) DatabaseError("Cannot connect to server '" + server + "'", this);
        std::string user = FParams.Values("User_Name");
        std::string password = FParams.Values("Password");
        FSession = db::EngineCall([&] { return database->Connect(user, password); });
        Fire(AfterConnect, this);
    } else {
        Fire(BeforeDisconnect, this);
        for (TFDQuery* query : std::vector<TFDQuery*>(FQueries)) query->Close();
        FSession.reset();
        Fire(AfterDisconnect, this);
    }
}

dbengine::Session& TFDConnection::Session() {
    if (!FSession) Open();
    return *FSession;
}

bool TFDConnection::InTransaction() const {
    return FSession && FSession->InTransaction();
}

void TFDConnection::StartTransaction() {
    auto& session = Session();
    db::EngineCall([&] { session.StartTransaction(); });
}

void TFDConnection::Commit() {
    if (!FSession) DatabaseError(db::msg::kDatabaseClosed, this);
    db::EngineCall([&] { FSession->Commit(); });
}

void TFDConnection::Rollback() {
    if (!FSession) DatabaseError(db::msg::kDatabaseClosed, this);
    db::EngineCall([&] { FSession->Rollback(); });
}

std::int64_t TFDConnection::ExecSQL(const std::string& sql) {
    return ExecSQL(sql, TParams());
}

std::int64_t TFDConnection::ExecSQL(const std::string& sql, const TParams& params) {
    auto& session = Session();
    auto statement = db::EngineCall([&] { return session.Prepare(sql); });
    BindByName(*statement, params, this);
    return db::EngineCall([&] { return statement->Execute(); });
}

void TFDConnection::AddQuery(TFDQuery* query) {
    if (std::find(FQueries.begin(), FQueries.end(), query) == FQueries.end()) FQueries.push_back(query);
}

void TFDConnection::RemoveQuery(TFDQuery* query) {
    FQueries.erase(std::remove(FQueries.begin(), FQueries.end(), query), FQueries.end());
}

// ---- TFDQuery ----

void TFDQuery::SQLList::Changed() {
    TStringList::Changed();
    FOwner->Close();
    FOwner->FParams.ParseAndKeep(FOwner->FSQL.Text());
}

TFDQuery::TFDQuery(TComponent* AOwner) : TDataSet(AOwner) {}

TFDQuery::~TFDQuery() {
    if (FConnection) FConnection->RemoveQuery(this);
}

void TFDQuery::SetConnection(TFDConnection* connection) {
    if (connection == FConnection) return;
    CheckInactive();
    if (FConnection) FConnection->RemoveQuery(this);
    FConnection = connection;
    if (FConnection) FConnection->AddQuery(this);
}

void TFDQuery::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
}

void TFDQuery::SetCachedUpdates(bool value) {
    if (value == FCachedUpdates) return;
    if (LogPending()) DatabaseError("Cannot change the cached-update mode while updates are pending", this);
    FCachedUpdates = value;
}

void TFDQuery::InternalOpen() {
    if (!FConnection) DatabaseError("Connection is not defined", this);
    auto& session = FConnection->Session();
    std::string text = FSQL.Text();
    if (Trim(text).empty()) DatabaseError(db::msg::kNoSQLStatement, this);
    auto statement = db::EngineCall([&] { return session.Prepare(text); });
    BindByName(*statement, FParams, this);
    db::EngineCall([&] { statement->Open(); });
    LoadFromStatement(*statement);
}

void TFDQuery::ExecSQL() {
    CheckInactive();
    if (!FConnection) DatabaseError("Connection is not defined", this);
    auto& session = FConnection->Session();
    auto statement = db::EngineCall([&] { return session.Prepare(FSQL.Text()); });
    BindByName(*statement, FParams, this);
    FRowsAffected = db::EngineCall([&] { return statement->Execute(); });
}

int TFDQuery::ApplyUpdates(int /*max_errors*/) {
    CheckActive();
    CheckBrowseMode();
    if (!LogPending()) return 0;
    if (!FConnection) DatabaseError("Connection is not defined", this);
    bool own = !FConnection->InTransaction();
    if (own) FConnection->StartTransaction();
    {
        // A failing apply rolls back its own transaction; that error, not the rollback's, is the one reported.
        vcl::ScopeFail rollback([&] {
            if (own) FConnection->Rollback();
        });
        ApplyLog();
    }
    if (own) FConnection->Commit();
    return 0;
}

std::string TFDQuery::UpdateTable() const {
    if (!UpdateOptions.UpdateTableName.empty()) return UpdateOptions.UpdateTableName;
    // The first name after FROM, outside literals and comments.
    std::string sql = FSQL.Text();
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t e = sql.find(c, i + 1);
            i = e == std::string::npos ? n : e + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            std::size_t e = sql.find('\n', i);
            i = e == std::string::npos ? n : e + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t e = sql.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (IsNameChar(c)) {
            std::size_t b = i;
            while (i < n && IsNameChar(sql[i])) ++i;
            if (SameText(sql.substr(b, i - b), "FROM")) {
                while (i < n && static_cast<unsigned char>(sql[i]) <= ' ') ++i;
                std::size_t t = i;
                while (i < n && IsNameChar(sql[i])) ++i;
                return sql.substr(t, i - t);
            }
        } else {
            ++i;
        }
    }
    return {};
}

void TFDQuery::InternalApply(TUpdateKind kind, const std::vector<Variant>& new_values,
                             const std::vector<Variant>& old_values) {
    if (!FConnection) DatabaseError("Connection is not defined", this);
    std::string table = UpdateTable();
    if (table.empty()) DatabaseError("Cannot tell which table to update", this);
    const std::vector<TField*>& fields = ColumnFields();
    TParams binds;
    int next = 0;
    auto bind = [&](const TField* field, const Variant& value) {
        std::string name = "P" + std::to_string(++next);
        binds.CreateParam(ftUnknown, name)->AssignFieldValue(field, value);
        return ":" + name;
    };
    auto value_of = [](const std::vector<Variant>& values, const TField* field) -> const Variant& {
        return values.at(static_cast<std::size_t>(field->FieldNo() - 1));
    };
    auto where = [&]() {
        std::vector<const TField*> keys;
        if (!UpdateOptions.KeyFields.empty()) {
            std::string list = UpdateOptions.KeyFields;
            std::size_t start = 0;
            while (start <= list.size()) {
                std::size_t semi = list.find(';', start);
                if (semi == std::string::npos) semi = list.size();
                std::string name = Trim(list.substr(start, semi - start));
                if (!name.empty()) keys.push_back(FieldByName(name));
                start = semi + 1;
            }
        } else {
            for (const TField* f : fields)
                if (f && !f->IsBlob()) keys.push_back(f);
        }
        std::string out;
        for (const TField* f : keys) {
            out += out.empty() ? " WHERE " : " AND ";
            const Variant& old = value_of(old_values, f);
            out += VarIsClear(old) ? f->FieldName() + " IS NULL" : f->FieldName() + " = " + bind(f, old);
        }
        return out;
    };
    std::string sql;
    if (kind == ukInsert) {
        std::string names, values;
        for (const TField* f : fields) {
            if (!f || VarIsClear(value_of(new_values, f))) continue;
            names += (names.empty() ? "" : ", ") + f->FieldName();
            values += (values.empty() ? "" : ", ") + bind(f, value_of(new_values, f));
        }
        if (names.empty()) return;
        sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
    } else if (kind == ukModify) {
        std::string sets;
        for (const TField* f : fields) {
            if (!f || SameValue(value_of(new_values, f), value_of(old_values, f))) continue;
            sets += (sets.empty() ? "" : ", ") + f->FieldName() + " = " + bind(f, value_of(new_values, f));
        }
        if (sets.empty()) return;
        sql = "UPDATE " + table + " SET " + sets + where();
    } else {
        sql = "DELETE FROM " + table + where();
    }
    std::int64_t rows = FConnection->ExecSQL(sql, binds);
    if (rows != 1) DatabaseError("Update command updated [" + std::to_string(rows) + "] instead of [1] record", this);
}

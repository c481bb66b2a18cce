// Statements: prepare, bind, execute, cursors; the one-statement rule; what the recorder sees.
#include "platform/dbengine/internal.h"

namespace dbengine {

void SessionImpl::EnsureObjects(const std::set<std::string>& names) {
    for (const auto& n : names) {
        if (CreatedObjects.count(n)) continue;
        const SessionObject* o = Db->Impl().FindSessionObject(n);
        if (!o) continue;
        SessionObject copy = *o;
        EnsureObjects(copy.Needs);
        Exec(copy.CreateSql);
        CreatedObjects.insert(n);
        if (InTx) CreatedInTx.insert(n);
    }
}

std::pair<std::string, std::string> SessionImpl::Located(const std::string& table) {
    DatabaseImpl& d = Db->Impl();
    size_t dot = table.find('.');
    std::string schema = dot == std::string::npos ? d.Main : table.substr(0, dot);
    std::string name = dot == std::string::npos ? table : table.substr(dot + 1);
    if (const SessionObject* o = d.FindSessionObject(schema + "." + name)) {
        EnsureObjects({o->Name});
        return {"temp", o->TempName};
    }
    return {d.StorageOf(schema, name), name};
}

ColumnKind SessionImpl::DeclaredKind(const std::string& table, const std::string& column) {
    auto [db, name] = Located(table);
    return Backend->DeclaredColumn(db, name, column).Kind;
}

Statement::Statement() : FImpl(std::make_unique<StatementImpl>()) {}
Statement::~Statement() {
    StatementImpl& m = *FImpl;
    if (!m.S) return;
    m.S->Impl().Live.erase(&m);
    if (m.Cur) m.S->Impl().Release(m.Tr->Sql, std::move(m.Cur));
}

std::unique_ptr<Statement> Session::Prepare(const std::string& oracle_sql) {
    SessionImpl& s = *FImpl;
    std::unique_ptr<Statement> st(new Statement());
    StatementImpl& m = st->Impl();
    if (!s.Db || !s.Backend) throw OraError(ora::kNotConnectedToORACLE);
    if (s.AttachedGeneration != s.Db->Impl().FilesGeneration) s.Backend->AttachFiles();
    m.S = this;
    s.Live.insert(&m);
    m.Text = oracle_sql;
    const ColumnKindLookup kinds = [&s](const std::string& table, const std::string& column) {
        return s.DeclaredKind(table, column);
    };
    m.Tr = s.Db->Impl().Translate(oracle_sql, &kinds);
    if (m.Tr->Kind == StmtKind::Query || m.Tr->Kind == StmtKind::Dml) {
        s.EnsureObjects(m.Tr->SessionObjects);
        m.Cur = s.Acquire(m.Tr->Sql);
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
void Statement::Bind(int position, const Value& value) {
    if (position < 1 || position > int(FImpl->Tr->Names.size())) throw OraError(ora::kIllegalVariableNameNumber);
    FImpl->Slot(FImpl->Tr->Names[size_t(position - 1)]) = value;
}
void Statement::ClearBindings() {
    FImpl->Binds.clear();
}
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

static std::string Redacted(const Translation& t, const std::string& text) {
    if (t.Secret.empty()) return text;
    std::string s = text;
    size_t p = s.find(t.Secret);
    while (p != std::string::npos) {
        s.replace(p, t.Secret.size(), "***");
        p = s.find(t.Secret, p + 3);
    }
    // The secret may be written in another case than it was tokenised in.
    std::string up = UpperAscii(s);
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
    for (auto& n : m.Tr->Names) {
        Value* v = m.Find(n);
        r.Binds.push_back({n, v ? *v : Value()});
    }
    s.Rec.Add(std::move(r));
}

// After SQLite ended a transaction on its own only ROLLBACK is taken (COMMIT answers ORA-02091 itself).
static void RefuseAfterLostTransaction(const SessionImpl& s, StmtKind kind) {
    if (s.MustRollBack && kind != StmtKind::Rollback && kind != StmtKind::Commit)
        throw OraError(ora::kTransactionMustRollBack);
}

int64_t Statement::Execute() {
    StatementImpl& m = *FImpl;
    SessionImpl& s = FImpl->S->Impl();
    RefuseAfterLostTransaction(s, m.Tr->Kind);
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
            bool outer = s.NowDepth == 0;
            if (outer) s.StatementNow = 0;
            ++s.NowDepth;
            try {
                BindAll(s, m);
                m.Rows = s.Backend->RunDml(*m.Cur, m.Tr->Sql, m.Tr->Written);
            } catch (const Error& e) {
                --s.NowDepth;
                m.Cur->Reset();
                NameTooLongColumn(m, e);
                throw;
            } catch (...) {
                --s.NowDepth;
                m.Cur->Reset();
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

void Statement::Open() {
    StatementImpl& m = *FImpl;
    SessionImpl& s = m.S->Impl();
    if (m.Tr->Kind != StmtKind::Query) {
        Execute();
        m.IsOpen = false;
        return;
    }
    RefuseAfterLostTransaction(s, m.Tr->Kind);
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
    bool row;
    try {
        row = m.Cur->Step();
    } catch (...) {
        m.Done = true;
        throw;
    }
    if (row) {
        ++m.Rows;
        return true;
    }
    m.Done = true;
    return false;
}

void Statement::Close() {
    StatementImpl& m = *FImpl;
    if (m.Cur) m.Cur->Reset();
    m.IsOpen = false;
}

int Statement::ColumnCount() const {
    StatementImpl& m = *FImpl;
    if (!m.Cur) return 0;
    DescribeColumns(m.S->Impl(), m);
    return int(m.Cols.size());
}
const ColumnInfo& Statement::Column(int index) const {
    StatementImpl& m = *FImpl;
    DescribeColumns(m.S->Impl(), m);
    if (index < 0 || index >= int(m.Cols.size())) throw OraError(ora::kVariableNotInSelectList);
    return m.Cols[size_t(index)];
}
Value Statement::Get(int index) const {
    StatementImpl& m = *FImpl;
    if (index < 0 || index >= int(m.Cols.size())) throw OraError(ora::kVariableNotInSelectList);
    return m.Cur->Read(index, m.Cols[size_t(index)].Kind);
}

int64_t Session::Execute(const std::string& sql, const std::vector<std::pair<std::string, Value>>& binds) {
    auto st = Prepare(sql);
    for (auto& [n, v] : binds) st->Bind(n, v);
    return st->Execute();
}

Value Session::QueryValue(const std::string& sql, const std::vector<std::pair<std::string, Value>>& binds) {
    auto st = Prepare(sql);
    for (auto& [n, v] : binds) st->Bind(n, v);
    st->Open();
    if (!st->Next() || st->ColumnCount() == 0) return Value();
    return st->Get(0);
}

}  // namespace dbengine

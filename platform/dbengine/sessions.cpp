// Sessions and transactions: each session's connection (its executor), statement savepoints, COMMIT and ROLLBACK,
// its NLS state.
#include <chrono>
#include <ctime>

#include "platform/dbengine/internal.h"
#include "platform/dbengine/sqlite_executor.h"

namespace dbengine {

namespace {

double LocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return EncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
}

}  // namespace

Session::Session() : FImpl(std::make_unique<SessionImpl>()) {}

Session::~Session() {
    SessionImpl& s = *FImpl;
    for (StatementImpl* m : s.Live) {
        // A statement that outlives its session keeps nothing of it.
        m->Cur.reset();
        m->S = nullptr;
    }
    if (!s.Db) return;
    try {
        if (s.InTx) s.RollbackNow();  // an open transaction does not survive its session, as on the server
    } catch (...) {
    }
    s.Idle.Clear();
    s.Backend.reset();
    std::lock_guard<std::recursive_mutex> g(s.Db->Impl().Lock);
    s.Db->Impl().Sessions.erase(this);
}

std::unique_ptr<Session> OpenSession(std::unique_ptr<Session> session, Database& db, const std::string& user,
                                     bool owner, const std::string* password) {
    SessionImpl& s = session->Impl();
    DatabaseImpl& d = db.Impl();
    s.Db = &db;
    s.Self = session.get();
    s.User = user;
    s.Owner = owner;
    if (d.Server.empty())
        s.Backend = std::make_unique<SqliteExecutor>(s);
    else
        s.Backend = OpenPgExecutor(s, password);
    s.State["NLS_DATE_FORMAT"] = Value::Text("DD-MON-RR");
    s.State["NLS_NUMERIC_CHARACTERS"] = Value::Text(".,");
    std::lock_guard<std::recursive_mutex> g(d.Lock);
    d.Sessions.insert(session.get());
    return session;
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

double SessionImpl::Now() const {
    return LocalNow() + ClockOffset;
}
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

int SessionImpl::DateLanguage() const {
    auto it = State.find("NLS_DATE_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) it = State.find("NLS_LANGUAGE");
    if (it == State.end() || it->second.IsNull()) return 0;
    return UpperAscii(it->second.AsText()).find("PORTUGUESE") != std::string::npos ? 1 : 0;
}

// Every change runs under its own savepoint, so a failing statement leaves nothing behind; outside a
// transaction a change commits by itself unless auto-commit is off.
int SessionImpl::BeginStmt(bool savepoint) {
    if (!InTx) {
        if (AutoCommit && BlockDepth == 0) return 0;
        Backend->Begin();
        InTx = true;
    }
    if (!savepoint) return -1;
    // The id tells statements apart; the backend's name is the depth, so the same few names come back.
    int id = ++NextSavepoint;
    Backend->Savepoint(int(Savepoints.size()) + 1);
    Savepoints.push_back(id);
    return id;
}

void SessionImpl::EndStmt(int id, bool ok) {
    Db->Impl().WriterTurns.Unclaim();
    Db->Impl().WriterTurns.StopSleeping(Wait);
    if (id == 0) {
        if (ok) ClearOnCommit();
        return;
    }
    if (id < 0) return;
    auto it = std::find(Savepoints.begin(), Savepoints.end(), id);
    if (it == Savepoints.end()) return;  // a COMMIT or ROLLBACK inside ended it
    const int depth = int(it - Savepoints.begin()) + 1;
    Savepoints.erase(it, Savepoints.end());
    if (!ok) Backend->RollbackTo(depth);
    Backend->ReleaseSavepoint(depth);
}

void SessionImpl::ClearOnCommit() {
    for (const auto& n : CreatedObjects) {
        const SessionObject* o = Db->Impl().FindSessionObject(n);
        if (o && o->DeleteOnCommit && !o->IsView) Exec("DELETE FROM " + Db->Impl().Writer->SessionTable(o->TempName));
    }
}

void SessionImpl::CommitNow() {
    // A trigger's work belongs to the statement that fired it, which must be able to undo it.
    if (Capture.Depth > 0) throw OraError(ora::kCannotCOMMITInATrigger);
    // ORA-02091 at COMMIT tells the caller the transaction is gone, and ends it there: what follows runs in a
    // new one, as on the server.
    if (MustRollBack) {
        MustRollBack = false;
        throw OraError(ora::kTransactionRolledBack);
    }
    if (!InTx) return;
    try {
        Backend->Commit();
    } catch (const Error&) {
        MustRollBack = false;
        throw;
    }
    Db->Impl().WriterTurns.Unclaim();
    Db->Impl().WriterTurns.StopSleeping(Wait);
    InTx = false;
    Savepoints.clear();
    CreatedInTx.clear();
    ClearOnCommit();
    if (BlockDepth > 0 && AutoCommit) {
        Backend->Begin();
        InTx = true;
    }
}

void SessionImpl::RollbackNow() {
    if (Capture.Depth > 0) throw OraError(ora::kCannotROLLBACKInATrigger);
    MustRollBack = false;
    if (!InTx) return;
    Backend->Rollback();
    Db->Impl().WriterTurns.Unclaim();
    Db->Impl().WriterTurns.StopSleeping(Wait);
    InTx = false;
    Savepoints.clear();
    for (auto& n : CreatedInTx) CreatedObjects.erase(n);
    CreatedInTx.clear();
    ClearOnCommit();
    if (BlockDepth > 0 && AutoCommit) {
        Backend->Begin();
        InTx = true;
    }
}

void SessionImpl::GiveWayBeforeWriting() {
    Turns& turns = Db->Impl().WriterTurns;
    if (Backend->Writing() || !turns.OthersWait()) return;
    RestartUnwritten();
    turns.GiveWay();
}

bool SessionImpl::RestartUnwritten() {
    if (!InTx || Backend->TransactionLost() || Backend->Writing()) return false;
    std::vector<int> depths(Savepoints.size());
    for (size_t i = 0; i < depths.size(); ++i) depths[i] = int(i) + 1;
    return Backend->RestartUnwritten(depths);
}

void SessionImpl::CheckTransactionKept() {
    if (!InTx || !Backend->TransactionLost()) return;
    InTx = false;
    Savepoints.clear();
    for (auto& n : CreatedInTx) CreatedObjects.erase(n);
    CreatedInTx.clear();
    MustRollBack = true;
}

void Session::StartTransaction() {
    SessionImpl& s = *FImpl;
    if (s.MustRollBack) throw OraError(ora::kTransactionRolledBack);
    if (s.InTx) return;
    s.Backend->Begin();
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
void Session::SetAutoCommit(bool on) {
    FImpl->AutoCommit = on;
}
bool Session::AutoCommit() const {
    return FImpl->AutoCommit;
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
Value Session::GetState(const std::string& name) const {
    auto it = FImpl->State.find(UpperAscii(name));
    return it == FImpl->State.end() ? Value() : it->second;
}

}  // namespace dbengine

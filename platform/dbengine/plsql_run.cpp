// Running compiled PL/SQL blocks: a block is one statement that succeeds entirely or leaves nothing behind.
#include <algorithm>
#include <cmath>

#include "platform/dbengine/plsql.h"

namespace dbengine {

namespace plsql {

namespace {

struct ExitLoop {};
struct ReturnBlock {};

class Runner {
public:
    Runner(SessionImpl& s, std::map<std::string, Value>& binds) : S(s), Binds(binds) {}
    SessionImpl& S;
    std::map<std::string, Value>& Binds;
    std::vector<std::map<std::string, Value>> Frames;
    std::vector<Error> Active;  // the exception a handler is handling

    Value* Find(const std::string& name) {
        for (auto it = Frames.rbegin(); it != Frames.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return &f->second;
        }
        return nullptr;
    }
    Value Get(const std::string& key) {
        if (key[0] == '#') {
            std::string name = key.substr(1);
            if (Value* v = Find(name)) return *v;
            if (name == "SQLERRM")
                return Active.empty() ? Value::Text("ORA-0000: normal, successful completion")
                                      : Value::Text(Active.back().Text());
            if (name == "SQLCODE") return Value::Integer(Active.empty() ? 0 : -Active.back().Code());
            return Value();
        }
        auto it = Binds.find(key);
        if (it == Binds.end()) throw OraError(ora::kNotAllVariablesBound);
        return it->second;
    }
    void Set(const std::string& target, const Value& v) {
        if (!target.empty() && target[0] == ':') {
            Binds[target.substr(1)] = v;
            return;
        }
        if (Value* slot = Find(target)) {
            *slot = v;
            return;
        }
        throw OraError(ora::kPlsIdentifierMustBeDeclared, {target});
    }

    // A statement of the session's cache, given back however the scope ends.
    struct Held {
        SessionImpl& S;
        const std::string& Sql;
        std::unique_ptr<Cursor> C;
        Held(SessionImpl& s, const std::string& sql) : S(s), Sql(sql), C(s.Acquire(sql)) {}
        Held(Held&&) = default;
        ~Held() { S.Release(Sql, std::move(C)); }
        Cursor* operator->() const { return C.get(); }
    };
    Held Bound(const Piece& p) {
        S.EnsureObjects(p.Objects);
        Held held(S, p.Sql);
        for (size_t i = 0; i < p.Names.size(); ++i) held->Bind(int(i + 1), Get(p.Names[i]));
        return held;
    }
    Value Eval(const Piece& p) {
        struct Expression {
            bool& On;
            bool Was;
            ~Expression() { On = Was; }
        } expression{S.PlsqlExpression, S.PlsqlExpression};
        S.PlsqlExpression = true;
        Held st = Bound(p);
        return st->Step() ? st->Read(0, ColumnKind::Unknown) : Value();
    }
    bool True(const Piece& p) { return Eval(p).AsInteger() == 1; }

    void RunSql(const Piece& p) {
        if (p.Kind == StmtKind::Lock) return S.RunLock(p.Sql);
        if (p.Kind == StmtKind::Query) {
            std::vector<Value> row;
            bool more = false;
            {
                Held st = Bound(p);
                if (!st->Step()) throw OraError(ora::kNoDataFound);
                for (int i = 0; i < st->ColumnCount(); ++i) row.push_back(st->Read(i, ColumnKind::Unknown));
                // Only a second row matters here; a failure reading on past the first leaves the row taken.
                try {
                    more = st->Step();
                } catch (const Error&) {
                }
            }
            if (more) throw OraError(ora::kExactFetchReturnsMoreRows);
            if (row.size() != p.Into.size()) throw OraError(ora::kPlsWrongNumberOfIntoValues);
            for (size_t i = 0; i < row.size(); ++i) Set(p.Into[i], row[i]);
            return;
        }
        Held st = Bound(p);
        S.Backend->RunDml(*st.C, p.Sql, p.Written);
    }

    void RunBody(const Body& b) {
        for (const Node& n : b) Run(n);
    }

    void Call(const Node& n) {
        std::string name = UpperAscii(n.Name);
        if (name == "RAISE_APPLICATION_ERROR") {
            if (n.Exprs.size() < 2) throw OraError(ora::kPlsWrongArgumentsToRaiseApplicationError);
            int64_t code = Eval(n.Exprs[0]).AsInteger();
            if (code > -20000 || code < -20999)
                throw OraError(ora::kRaiseApplicationErrorNumberOutOfRange, {std::to_string(code)});
            throw Error(int(-code), Eval(n.Exprs[1]).AsText());
        }
        if (name == "DBMS_OUTPUT.PUT_LINE" || name == "DBMS_OUTPUT.PUT") {
            // Kept for the shell, which shows it when its server output is on.
            std::string text = n.Exprs.empty() ? "" : Eval(n.Exprs[0]).AsText();
            Value& buf = S.State["DBMS_OUTPUT"];
            buf = Value::Text(buf.AsText() + text + (name == "DBMS_OUTPUT.PUT_LINE" ? "\n" : ""));
            return;
        }
        if (name == "DBMS_OUTPUT.ENABLE" || name == "DBMS_OUTPUT.DISABLE") return;
        const Routine* r = S.Db->FindRoutine(name);
        if (!r) throw OraError(ora::kPlsIdentifierMustBeDeclared, {name});
        std::vector<Value> args;
        for (const Piece& p : n.Exprs) {
            size_t i = args.size();
            bool out = i < r->Modes.size() && r->Modes[i] == ArgMode::Out;
            args.push_back(out ? Value() : Eval(p));
        }
        if (!r->Modes.empty() && r->Modes.size() != args.size()) throw OraError(ora::kPlsWrongArgumentsInCall, {name});
        S.Backend->CallRoutine(*r, args);
        for (size_t i = 0; i < r->Modes.size() && i < args.size(); ++i)
            if (r->Modes[i] != ArgMode::In) {
                if (n.Exprs[i].Target.empty()) throw OraError(ora::kPlsNotAnAssignmentTarget);
                Set(n.Exprs[i].Target, args[i]);
            }
    }

    static int64_t LoopBound(const Value& v) {
        double d = v.AsNumber();
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw OraError(ora::kNumericOverflow);
        return int64_t(std::llround(d));
    }

    static bool Matches(const Handler& h, const Error& e) {
        for (const auto& name : h.Names) {
            if (name == "OTHERS") return true;
            if (name == "NO_DATA_FOUND" && e.Code() == 1403) return true;
            if (name == "TOO_MANY_ROWS" && e.Code() == 1422) return true;
            if (name == "DUP_VAL_ON_INDEX" && e.Code() == 1) return true;
            if (name == "ZERO_DIVIDE" && e.Code() == 1476) return true;
            if (name == "INVALID_NUMBER" && e.Code() == 1722) return true;
            if (name == "VALUE_ERROR" && (e.Code() == 6502 || e.Code() == 1722)) return true;
        }
        return false;
    }

    void Run(const Node& n) {
        switch (n.K) {
            case Node::Null:
                return;
            case Node::Block: {
                Frames.emplace_back();
                try {
                    for (auto& [name, init] : n.Decls) Frames.back()[name] = init.Sql.empty() ? Value() : Eval(init);
                    RunBody(n.Bodies[0]);
                } catch (const Error& e) {
                    for (const Handler& h : n.Handlers)
                        if (Matches(h, e)) {
                            Active.push_back(e);
                            try {
                                RunBody(h.Stmts);
                            } catch (...) {
                                Active.pop_back();
                                Frames.pop_back();
                                throw;
                            }
                            Active.pop_back();
                            Frames.pop_back();
                            return;
                        }
                    Frames.pop_back();
                    throw;
                } catch (...) {
                    Frames.pop_back();
                    throw;
                }
                Frames.pop_back();
                return;
            }
            case Node::If: {
                for (size_t i = 0; i < n.Exprs.size(); ++i)
                    if (True(n.Exprs[i])) return RunBody(n.Bodies[i]);
                if (n.HasElse) RunBody(n.Bodies.back());
                return;
            }
            case Node::ForQuery: {
                // The rows are read first, so the loop's own changes do not disturb its cursor.
                std::vector<std::vector<std::pair<std::string, Value>>> rows;
                {
                    Held st = Bound(n.Stmt);
                    while (st->Step()) {
                        std::vector<std::pair<std::string, Value>> row;
                        for (int i = 0; i < st->ColumnCount(); ++i)
                            row.emplace_back(UpperAscii(st->ColumnName(i)), st->Read(i, ColumnKind::Unknown));
                        rows.push_back(std::move(row));
                    }
                }
                for (auto& row : rows) {
                    Frames.emplace_back();
                    for (auto& [col, v] : row) Frames.back()[n.Name + "." + col] = v;
                    Frames.back()[n.Name] = Value();
                    try {
                        RunBody(n.Bodies[0]);
                    } catch (const ExitLoop&) {
                        Frames.pop_back();
                        break;
                    } catch (...) {
                        Frames.pop_back();
                        throw;
                    }
                    Frames.pop_back();
                }
                return;
            }
            case Node::ForRange: {
                // The bounds are PLS_INTEGER values, as on the server; the counter never steps past b.
                int64_t a = LoopBound(Eval(n.Exprs[0])), b = LoopBound(Eval(n.Exprs[1]));
                for (int64_t i = a; i <= b; ++i) {
                    Frames.emplace_back();
                    Frames.back()[n.Name] = Value::Integer(i);
                    try {
                        RunBody(n.Bodies[0]);
                    } catch (const ExitLoop&) {
                        Frames.pop_back();
                        break;
                    } catch (...) {
                        Frames.pop_back();
                        throw;
                    }
                    Frames.pop_back();
                    if (i == b) break;
                }
                return;
            }
            case Node::While:
            case Node::Loop: {
                for (;;) {
                    if (n.K == Node::While && !True(n.Exprs[0])) break;
                    try {
                        RunBody(n.Bodies[0]);
                    } catch (const ExitLoop&) {
                        break;
                    }
                }
                return;
            }
            case Node::Exit:
                if (n.Exprs.empty() || True(n.Exprs[0])) throw ExitLoop{};
                return;
            case Node::Sql:
                RunSql(n.Stmt);
                return;
            case Node::Assign:
                Set(n.Name, Eval(n.Exprs[0]));
                return;
            case Node::Call:
                Call(n);
                return;
            case Node::Commit:
                S.CommitNow();
                return;
            case Node::Rollback:
                S.RollbackNow();
                return;
            case Node::Raise:
                if (n.Name.empty()) {
                    if (Active.empty()) throw OraError(ora::kPlsRaiseOutsideHandler);
                    throw Active.back();
                }
                if (n.Name == "NO_DATA_FOUND") throw OraError(ora::kNoDataFound);
                if (n.Name == "TOO_MANY_ROWS") throw OraError(ora::kExactFetchReturnsMoreRows);
                if (n.Name == "ZERO_DIVIDE") throw OraError(ora::kDivisorIsEqualToZero);
                if (n.Name == "DUP_VAL_ON_INDEX") throw OraError(ora::kUniqueConstraintViolatedUnnamed);
                throw OraError(ora::kUnhandledUserDefinedException);
            case Node::Return:
                throw ReturnBlock{};
        }
    }
};

}  // namespace

void Run(SessionImpl& s, const Node& root, std::map<std::string, Value>& binds) {
    Runner r(s, binds);
    try {
        r.Run(root);
    } catch (const ReturnBlock&) {
    } catch (const ExitLoop&) {
    }
}

}  // namespace plsql

void SessionImpl::RunBlock(const std::string& text, std::map<std::string, Value>& binds) {
    DatabaseImpl& d = Db->Impl();
    std::shared_ptr<CachedPlan> plan;
    {
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        auto it = d.Blocks.find(text);
        if (it != d.Blocks.end()) plan = it->second;
    }
    if (!plan) {
        // Column names as this session's connection sees the tables, so a column hides a variable.
        auto columns = [this](const std::string& table, const std::string& column) {
            auto [db, name] = Located(table);
            return Backend->HasColumn(db, name, column);
        };
        auto kinds = [this](const std::string& table, const std::string& column) {
            return DeclaredKind(table, column);
        };
        plan = std::make_shared<CachedPlan>();
        plan->Root = plsql::Compile(text, *d.Rewriter, columns, kinds);
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        if (d.Blocks.size() > 5000) d.Blocks.clear();
        d.Blocks[text] = plan;
    }
    // The whole block is one statement: it succeeds entirely or leaves nothing behind.
    bool owns = !InTx && AutoCommit;
    ++BlockDepth;
    int sp = 0;
    try {
        sp = BeginStmt();
        plsql::Run(*this, plan->Root, binds);
        EndStmt(sp, true);
        --BlockDepth;
        if (owns) CommitNow();
    } catch (...) {
        PendingCode = 0;
        try {
            EndStmt(sp, false);
        } catch (...) {
        }
        --BlockDepth;
        if (owns) {
            try {
                RollbackNow();
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace dbengine

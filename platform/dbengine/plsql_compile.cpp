// Compiling anonymous PL/SQL blocks of the kinds the system sends: declarations, assignments, IF, loops over
// queries and ranges, SQL statements, COMMIT/ROLLBACK, calls of the registered stored routines and exception
// handlers. Each SQL piece is translated once, with the block's variables as parameters.
#include <algorithm>

#include "platform/dbengine/plsql.h"

namespace dbengine::plsql {

namespace {

class Compiler : public NameResolver {
public:
    Compiler(const std::string& text, const DialectRewriter& rw, ColumnLookup columns, ColumnKindLookup kinds)
        : Text(text), T(Tokenize(text)), Rw(rw), Columns(std::move(columns)), Kinds(std::move(kinds)) {}
    const std::string& Text;
    std::vector<Token> T;
    const DialectRewriter& Rw;
    ColumnLookup Columns;
    ColumnKindLookup Kinds;
    std::map<std::pair<std::string, std::string>, bool> Known;  // columns already looked up

    bool IsColumn(const std::string& table, const std::string& column) override {
        auto key = std::make_pair(table, column);
        auto it = Known.find(key);
        if (it == Known.end()) it = Known.emplace(key, Columns(table, column)).first;
        return it->second;
    }
    ColumnKind KindOf(const std::string& table, const std::string& column) override { return Kinds(table, column); }
    size_t P = 0;
    std::vector<std::set<std::string>> Scopes;
    std::set<std::string> Records;
    std::vector<std::string>* CurNames = nullptr;

    int Variable(const std::string& name) override {
        bool known = false;
        size_t dot = name.find('.');
        if (dot != std::string::npos) {
            std::string first = name.substr(0, dot);
            for (auto& sc : Scopes)
                if (sc.count(first) && Records.count(first)) known = true;
        } else {
            for (auto& sc : Scopes)
                if (sc.count(name)) known = true;
            if (name == "SQLERRM" || name == "SQLCODE") known = true;
        }
        if (!known || !CurNames) return 0;
        std::string key = "#" + name;
        for (size_t i = 0; i < CurNames->size(); ++i)
            if ((*CurNames)[i] == key) return int(i + 1);
        CurNames->push_back(key);
        return int(CurNames->size());
    }

    const Token& Peek(size_t k = 0) const { return T[std::min(P + k, T.size() - 1)]; }
    bool IsKw(const char* w, size_t k = 0) const { return Peek(k).Kind == Tok::Ident && Peek(k).Text == w; }
    bool IsOp(const char* o, size_t k = 0) const { return Peek(k).Kind == Tok::Op && Peek(k).Text == o; }
    // A compilation error at the current token: the row's text after its line and column.
    [[noreturn]] void Fail(const OraErrorRow& row, std::initializer_list<std::string> args = {}) const {
        const std::string what = OraError(row, args).Message();
        int line = 1, col = 1;
        size_t pos = Peek().Pos;
        for (size_t i = 0; i < pos && i < Text.size(); ++i) {
            if (Text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw OraError(ora::kPlsqlCompilationError, {std::to_string(line), std::to_string(col), what});
    }
    void Expect(const char* w) {
        if (IsKw(w) || IsOp(w)) {
            ++P;
            return;
        }
        Fail(ora::kPlsEncounteredExpecting, {Peek().Kind == Tok::End ? std::string("end-of-file") : Peek().Text, w});
    }
    bool Accept(const char* w) {
        if (IsKw(w) || IsOp(w)) {
            ++P;
            return true;
        }
        return false;
    }
    // The end of a statement: the next ";" outside parentheses.
    size_t StatementEnd(size_t from) const {
        int depth = 0;
        for (size_t i = from; i < T.size(); ++i) {
            const Token& t = T[i];
            if (t.Kind == Tok::End) return i;
            if (t.Kind == Tok::Op && t.Text == "(") ++depth;
            if (t.Kind == Tok::Op && t.Text == ")") --depth;
            if (depth == 0 && t.Kind == Tok::Op && t.Text == ";") return i;
        }
        return T.size() - 1;
    }
    // Up to the first of the given keywords outside parentheses.
    size_t Until(size_t from, std::initializer_list<const char*> words) const {
        int depth = 0;
        for (size_t i = from; i < T.size(); ++i) {
            const Token& t = T[i];
            if (t.Kind == Tok::End) return i;
            if (t.Kind == Tok::Op && t.Text == "(") ++depth;
            if (t.Kind == Tok::Op && t.Text == ")") --depth;
            if (depth == 0 && t.Kind == Tok::Ident)
                for (const char* w : words)
                    if (t.Text == w) return i;
        }
        return T.size() - 1;
    }

    Piece Expr(size_t b, size_t e) {
        Piece p;
        CurNames = &p.Names;
        if (e - b == 1 && (T[b].Kind == Tok::Param || T[b].Kind == Tok::Ident))
            p.Target = T[b].Kind == Tok::Param ? ":" + T[b].Text : T[b].Text;
        p.Sql = Rw.TranslateExpr(T, b, e, this, p.Names, p.Objects);
        CurNames = nullptr;
        return p;
    }
    Piece Condition(size_t b, size_t e) {
        Piece p = Expr(b, e);
        p.Sql = "SELECT CASE WHEN " + p.Sql.substr(7) + " THEN 1 ELSE 0 END";
        return p;
    }
    Piece SqlPiece(size_t b, size_t e) {
        Piece p;
        CurNames = &p.Names;
        Translation tr = Rw.TranslateIn(T, b, e, this, p.Names);
        CurNames = nullptr;
        p.Sql = tr.Sql;
        p.Kind = tr.Kind;
        p.Objects = tr.SessionObjects;
        p.Into = tr.IntoTargets;
        p.Written = std::move(tr.Written);
        return p;
    }

    Node Block() {
        Node n;
        n.K = Node::Block;
        Scopes.emplace_back();
        if (Accept("DECLARE")) {
            while (!IsKw("BEGIN")) {
                if (Peek().Kind == Tok::End) Fail(ora::kPlsEncountered, {"end-of-file"});
                if (IsKw("CURSOR") || IsKw("TYPE") || IsKw("PROCEDURE") || IsKw("FUNCTION") || IsKw("PRAGMA"))
                    Fail(ora::kPlsDeclarationsNotUnderstood, {Peek().Text});
                std::string name = Peek().Text;
                ++P;
                size_t end = StatementEnd(P);
                size_t init = end;
                for (size_t i = P; i < end; ++i)
                    if ((T[i].Kind == Tok::Op && T[i].Text == ":=") ||
                        (T[i].Kind == Tok::Ident && T[i].Text == "DEFAULT")) {
                        init = i;
                        break;
                    }
                if (IsKw("EXCEPTION")) {
                    P = end + 1;
                    Scopes.back().insert(name);
                    continue;
                }
                Piece value;
                if (init < end) value = Expr(init + 1, end);
                Scopes.back().insert(name);
                n.Decls.emplace_back(name, value);
                P = end + 1;
            }
        }
        Expect("BEGIN");
        n.Bodies.push_back(Statements({"END", "EXCEPTION"}));
        if (Accept("EXCEPTION")) {
            while (Accept("WHEN")) {
                Handler h;
                do {
                    h.Names.push_back(Peek().Text);
                    ++P;
                } while (Accept("OR"));
                Expect("THEN");
                h.Stmts = Statements({"WHEN", "END"});
                n.Handlers.push_back(std::move(h));
            }
        }
        Expect("END");
        if (Peek().Kind == Tok::Ident) ++P;
        Accept(";");
        Scopes.pop_back();
        return n;
    }

    Body Statements(std::initializer_list<const char*> stops) {
        Body body;
        for (;;) {
            if (Peek().Kind == Tok::End) Fail(ora::kPlsEncounteredExpecting, {"end-of-file", "END"});
            bool stop = false;
            for (const char* w : stops)
                if (IsKw(w)) stop = true;
            if (stop) break;
            body.push_back(Statement());
        }
        return body;
    }

    int Depth = 0;
    static constexpr int kMaxBlockNesting = 255;

    Node Statement() {
        // Nesting is bounded, so a deep text is refused instead of exhausting the stack.
        struct Nested {
            int& D;
            ~Nested() { --D; }
        } nested{++Depth};
        if (Depth > kMaxBlockNesting) Fail(ora::kPlsProgramTooLarge, {std::to_string(kMaxBlockNesting)});
        Node n;
        const Token& t = Peek();
        if (t.Kind == Tok::Op && t.Text == ";") {
            ++P;
            n.K = Node::Null;
            return n;
        }
        if (IsKw("NULL") && IsOp(";", 1)) {
            P += 2;
            return n;
        }
        if (IsKw("BEGIN") || IsKw("DECLARE")) return Block();
        if (Accept("IF")) {
            n.K = Node::If;
            for (;;) {
                size_t then = Until(P, {"THEN"});
                n.Exprs.push_back(Condition(P, then));
                P = then + 1;
                n.Bodies.push_back(Statements({"ELSIF", "ELSE", "END"}));
                if (Accept("ELSIF")) continue;
                if (Accept("ELSE")) {
                    n.Bodies.push_back(Statements({"END"}));
                    n.HasElse = true;
                }
                break;
            }
            Expect("END");
            Expect("IF");
            Expect(";");
            return n;
        }
        if (Accept("FOR")) {
            std::string var = Peek().Text;
            ++P;
            Expect("IN");
            if (IsOp("(") && (IsKw("SELECT", 1) || IsKw("WITH", 1))) {
                n.K = Node::ForQuery;
                size_t close = P;
                int depth = 0;
                for (; close < T.size(); ++close) {
                    if (T[close].Kind == Tok::Op && T[close].Text == "(") ++depth;
                    if (T[close].Kind == Tok::Op && T[close].Text == ")" && --depth == 0) break;
                }
                n.Stmt = SqlPiece(P + 1, close);
                P = close + 1;
                Records.insert(var);
            } else {
                n.K = Node::ForRange;
                bool reverse = Accept("REVERSE");
                if (reverse) Fail(ora::kPlsNotUnderstood, {"FOR ... REVERSE"});
                size_t dots = P;
                while (dots < T.size() && !(T[dots].Kind == Tok::Op && T[dots].Text == "..")) ++dots;
                size_t loop = Until(dots, {"LOOP"});
                n.Exprs.push_back(Expr(P, dots));
                n.Exprs.push_back(Expr(dots + 1, loop));
                P = loop;
            }
            n.Name = var;
            Scopes.emplace_back();
            Scopes.back().insert(var);
            Expect("LOOP");
            n.Bodies.push_back(Statements({"END"}));
            Expect("END");
            Expect("LOOP");
            Expect(";");
            Scopes.pop_back();
            return n;
        }
        if (Accept("WHILE")) {
            n.K = Node::While;
            size_t loop = Until(P, {"LOOP"});
            n.Exprs.push_back(Condition(P, loop));
            P = loop + 1;
            n.Bodies.push_back(Statements({"END"}));
            Expect("END");
            Expect("LOOP");
            Expect(";");
            return n;
        }
        if (Accept("LOOP")) {
            n.K = Node::Loop;
            n.Bodies.push_back(Statements({"END"}));
            Expect("END");
            Expect("LOOP");
            Expect(";");
            return n;
        }
        if (Accept("EXIT")) {
            n.K = Node::Exit;
            if (Accept("WHEN")) {
                size_t end = StatementEnd(P);
                n.Exprs.push_back(Condition(P, end));
                P = end;
            }
            Expect(";");
            return n;
        }
        if (IsKw("COMMIT") || IsKw("ROLLBACK")) {
            n.K = IsKw("COMMIT") ? Node::Commit : Node::Rollback;
            P = StatementEnd(P) + 1;
            return n;
        }
        if (Accept("RAISE")) {
            n.K = Node::Raise;
            if (!IsOp(";")) {
                n.Name = Peek().Text;
                ++P;
            }
            Expect(";");
            return n;
        }
        if (Accept("RETURN")) {
            n.K = Node::Return;
            Expect(";");
            return n;
        }
        if (IsKw("EXECUTE") || IsKw("OPEN") || IsKw("FETCH") || IsKw("CLOSE") || IsKw("GOTO") || IsKw("FORALL") ||
            IsKw("CASE"))
            Fail(ora::kPlsNotUnderstood, {Peek().Text});
        if (IsKw("SELECT") || IsKw("INSERT") || IsKw("UPDATE") || IsKw("DELETE") || IsKw("LOCK") || IsKw("WITH") ||
            IsKw("MERGE")) {
            n.K = Node::Sql;
            size_t end = StatementEnd(P);
            n.Stmt = SqlPiece(P, end);
            if (n.Stmt.Kind == StmtKind::Query && n.Stmt.Into.empty()) Fail(ora::kPlsIntoClauseExpected);
            P = end + 1;
            return n;
        }
        // assignment or call
        size_t b = P;
        size_t end = StatementEnd(P);
        if (Peek().Kind == Tok::Param || Peek().Kind == Tok::Ident || Peek().Kind == Tok::Quoted) {
            std::string name = Peek().Kind == Tok::Param ? ":" + Peek().Text : Peek().Text;
            ++P;
            while (IsOp(".") && (Peek(1).Kind == Tok::Ident || Peek(1).Kind == Tok::Quoted)) {
                name += "." + Peek(1).Text;
                P += 2;
            }
            if (Accept(":=")) {
                n.K = Node::Assign;
                n.Name = name;
                n.Exprs.push_back(Expr(P, end));
                P = end + 1;
                return n;
            }
            n.K = Node::Call;
            n.Name = name;
            if (Accept("(")) {
                // arguments, split at top-level commas
                size_t close = end;
                while (close > P && !(T[close - 1].Kind == Tok::Op && T[close - 1].Text == ")")) --close;
                size_t arg_b = P;
                int depth = 0;
                for (size_t i = P; i < close - 1; ++i) {
                    if (T[i].Kind == Tok::Op && T[i].Text == "(") ++depth;
                    if (T[i].Kind == Tok::Op && T[i].Text == ")") --depth;
                    if (depth == 0 && T[i].Kind == Tok::Op && T[i].Text == ",") {
                        n.Exprs.push_back(Expr(arg_b, i));
                        arg_b = i + 1;
                    }
                }
                if (close - 1 > arg_b) n.Exprs.push_back(Expr(arg_b, close - 1));
            }
            P = end + 1;
            return n;
        }
        P = b;
        Fail(ora::kPlsEncountered, {Peek().Text});
    }
};

}  // namespace

Node Compile(const std::string& text, const DialectRewriter& rw, ColumnLookup columns, ColumnKindLookup kinds) {
    Compiler c(text, rw, std::move(columns), std::move(kinds));
    Node root = c.Block();
    if (c.Peek().Kind != Tok::End && !(c.Peek().Kind == Tok::Op && c.Peek().Text == "/"))
        c.Fail(ora::kPlsEncountered, {c.Peek().Text});
    return root;
}

}  // namespace dbengine::plsql

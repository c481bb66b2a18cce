// Anonymous PL/SQL blocks of the kinds the system sends: declarations, assignments, IF, loops over
// queries and ranges, SQL statements, COMMIT/ROLLBACK, calls of the registered stored routines and
// exception handlers. A block is compiled once per text; each SQL piece is translated once.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

// Compiler cuts a block into SQL texts, each held in a Piece inside a tree of Nodes, and Runner
// later walks that tree and lets SQLite compute the values. Names[i] supplies SQL parameter i + 1:
// a plain name is looked up in the caller's binds and a "#" name in the running block's variables.
// Compilation decides only that a name is a variable, while the slot it refers to is found at run
// time. RunBlock joins the two halves, keeping finished trees by block text and wrapping each run
// in one statement scope.
struct Piece {  // one translated SQL text with its parameter names ("#VAR" for variables)
    std::string Sql;
    std::vector<std::string> Names;
    std::set<std::string> Objects;
    std::vector<std::string> Into;
    StmtKind Kind = StmtKind::Query;
    std::string Target;  // a simple variable or :bind the expression is (for OUT arguments)
};

// Node is declared ahead because Handler and Node both hold lists of nodes. This relies on
// std::vector accepting an incomplete element type as a member, which C++17 allows.
struct Node;
using Body = std::vector<Node>;

struct Handler {
    std::vector<std::string> Names;
    Body Stmts;
};

struct Node {
    enum Kind {
        Null,
        Block,
        If,
        ForQuery,
        ForRange,
        While,
        Loop,
        Exit,
        Sql,
        Assign,
        Call,
        Commit,
        Rollback,
        Raise,
        Return
    };
    // The default kind is Null, so a freshly made Node already does nothing when run, and the NULL
    // statement is returned without setting anything.
    Kind K = Null;
    std::vector<Piece> Exprs;  // conditions, arguments, ranges, the assigned value
    // For IF, Bodies[i] belongs to Exprs[i]. With IF, ELSIF and ELSE there are two Exprs and three
    // Bodies, and HasElse tells that the extra body at the back is to run when no condition holds.
    std::vector<Body> Bodies;  // IF branches (the last one is ELSE when HasElse), loop body
    bool HasElse = false;
    std::string Name;  // assignment target, loop variable, routine, raised exception
    Piece Stmt;        // SQL statement or loop query
    // blocks
    std::vector<std::pair<std::string, Piece>> Decls;  // variable and its initial value ("" when none)
    // Tried in source order, and the first one that matches handles the error, so an OTHERS placed
    // first would hide the handlers after it.
    std::vector<Handler> Handlers;
    int Line = 1, Column = 1;
};

}  // namespace

// The tree is only read while it runs, and everything that changes lives in Runner. That is what
// lets one plan serve several runs of the same text, so do not store run-time state in Node.
struct CachedPlan {
    Node Root;
};

namespace {

// A recursive descent parser over the token list, with P as the single read position. It is also
// the resolver the translator calls back into: while a piece is translated, IsColumn and Variable
// decide what each identifier means. One instance compiles one text.
class Compiler : public NameResolver {
public:
    using ColumnLookup = std::function<bool(const std::string& table, const std::string& column)>;
    Compiler(const std::string& text, const DialectRewriter& rw, ColumnLookup columns)
        : Text(text), T(Tokenize(text)), Rw(rw), Columns(std::move(columns)) {}
    // Held by reference, so the text must outlive the compiler. It is kept only to turn a token
    // position into a line and column in Fail.
    const std::string& Text;
    std::vector<Token> T;
    const DialectRewriter& Rw;
    ColumnLookup Columns;
    // Saves repeated catalog lookups when the same table and column pair occurs in several
    // statements of the block. Negative answers are kept too.
    std::map<std::pair<std::string, std::string>, bool> Known;  // columns already looked up

    bool IsColumn(const std::string& table, const std::string& column) override {
        auto key = std::make_pair(table, column);
        auto it = Known.find(key);
        if (it == Known.end()) it = Known.emplace(key, Columns(table, column)).first;
        return it->second;
    }
    size_t P = 0;
    // One set of names for each open block or FOR loop. Sets are pushed and popped as the parser
    // enters and leaves them, so a name stops being a variable after the END that closes its
    // scope.
    std::vector<std::set<std::string>> Scopes;
    // Names of query loop records. They stay here after their loop ends, which is why Variable
    // also requires the name to be in an open scope before it accepts a dotted reference.
    std::set<std::string> Records;
    // The Names list of the piece being translated, or null between pieces. The translator is
    // given the same list, so binds and variables share one numbering.
    std::vector<std::string>* CurNames = nullptr;

    // Returns the 1-based parameter number for a variable, or 0 when the name is not one. A
    // repeated variable reuses its number: in an expression using A, B and A again, the calls give
    // 1, 2 and 1, and Names ends as "#A", "#B".
    int Variable(const std::string& name) override {
        bool known = false;
        size_t dot = name.find('.');
        // A dotted name counts only when its first part is the record of an open query loop. For
        // R.ID the whole "R.ID" becomes the key, matching the way Runner stores the columns of a
        // row.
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

    // Clamped to the last token, so looking ahead near the end, or after P has moved past the end,
    // keeps giving that last token instead of reading outside the list.
    const Token& Peek(size_t k = 0) const { return T[std::min(P + k, T.size() - 1)]; }
    // Only unquoted identifiers can be keywords. The text is compared exactly, so the words passed
    // in must be in upper case.
    bool IsKw(const char* w, size_t k = 0) const { return Peek(k).Kind == Tok::Ident && Peek(k).Text == w; }
    bool IsOp(const char* o, size_t k = 0) const { return Peek(k).Kind == Tok::Op && Peek(k).Text == o; }
    [[noreturn]] void Fail(const std::string& what) const {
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
        throw Error(6550, "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
    }
    // Takes keywords and operators alike, so "END" and ";" go through the same call. P moves only
    // on a match, which leaves Fail pointing at the unexpected token.
    void Expect(const char* w) {
        if (IsKw(w) || IsOp(w)) {
            ++P;
            return;
        }
        Fail("PLS-00103: Encountered the symbol \"" +
             (Peek().Kind == Tok::End ? std::string("end-of-file") : Peek().Text) + "\" when expecting " + w);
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
        // Returns the index of the ";" itself, or of the end token when there is none. Callers
        // step past it with end + 1.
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
        // The search is by nesting depth, so a listed word inside parentheses is passed over. When
        // no word is found the result is the end token, and the caller's next check reports the
        // error.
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

    // Translates the tokens from b up to but not including e into a query giving one value.
    Piece Expr(size_t b, size_t e) {
        Piece p;
        CurNames = &p.Names;
        // Only a lone bind or identifier can receive a result. For an argument X the Target is "X"
        // and for :X it is ":X", while X + 1 leaves it empty and Call then refuses it for an
        // output argument.
        if (e - b == 1 && (T[b].Kind == Tok::Param || T[b].Kind == Tok::Ident))
            p.Target = T[b].Kind == Tok::Param ? ":" + T[b].Text : T[b].Text;
        p.Sql = Rw.TranslateExpr(T, b, e, this, p.Names, p.Objects);
        CurNames = nullptr;
        return p;
    }
    Piece Condition(size_t b, size_t e) {
        Piece p = Expr(b, e);
        // The translated expression begins with "SELECT ", and substr(7) drops those seven
        // characters to wrap the rest in CASE. A null condition falls to ELSE and gives 0, so an
        // unknown comparison counts as false, as PL/SQL requires.
        p.Sql = "SELECT CASE WHEN " + p.Sql.substr(7) + " THEN 1 ELSE 0 END";
        return p;
    }
    // Like Expr but for a whole statement, also keeping its kind, the INTO targets taken out of
    // the SQL and the session objects that must exist before it is prepared.
    Piece SqlPiece(size_t b, size_t e) {
        Piece p;
        CurNames = &p.Names;
        Translation tr = Rw.TranslateIn(T, b, e, this, p.Names);
        CurNames = nullptr;
        p.Sql = tr.Sql;
        p.Kind = tr.Kind;
        p.Objects = tr.SessionObjects;
        p.Into = tr.IntoTargets;
        return p;
    }

    // Parses one block, either the outermost one or a nested one. It starts at DECLARE or BEGIN
    // and consumes the closing END with its optional label and ";".
    Node Block() {
        Node n;
        n.K = Node::Block;
        Scopes.emplace_back();
        if (Accept("DECLARE")) {
            while (!IsKw("BEGIN")) {
                if (Peek().Kind == Tok::End) Fail("PLS-00103: Encountered the symbol \"end-of-file\"");
                if (IsKw("CURSOR") || IsKw("TYPE") || IsKw("PROCEDURE") || IsKw("FUNCTION") || IsKw("PRAGMA"))
                    Fail("PLS-00103: " + Peek().Text + " declarations are not understood by this database");
                std::string name = Peek().Text;
                ++P;
                size_t end = StatementEnd(P);
                // Everything between the name and the initial value is skipped. In X NUMBER := 5
                // the name is X, init stops at ":=" and only the 5 is translated. When there is no
                // initial value, init stays equal to end.
                size_t init = end;
                for (size_t i = P; i < end; ++i)
                    if ((T[i].Kind == Tok::Op && T[i].Text == ":=") ||
                        (T[i].Kind == Tok::Ident && T[i].Text == "DEFAULT")) {
                        init = i;
                        break;
                    }
                // An exception name enters the scope but gets no entry in Decls, so it takes no
                // variable slot at run time.
                if (IsKw("EXCEPTION")) {
                    P = end + 1;
                    Scopes.back().insert(name);
                    continue;
                }
                Piece value;
                // The initial value is translated before the name joins the scope, so a
                // declaration that uses its own name on the right refers to the variable of an
                // enclosing block.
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
                // A handler runs to the next WHEN or to the END of the block. Nested blocks and
                // loops consume their own END while being parsed, so they do not cut it short.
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

    // Stop words are tested only where a statement could begin. The WHEN in EXIT WHEN is consumed
    // by that statement and so does not end a surrounding handler. The stop word is left for the
    // caller to consume.
    Body Statements(std::initializer_list<const char*> stops) {
        Body body;
        for (;;) {
            if (Peek().Kind == Tok::End) Fail("PLS-00103: Encountered the symbol \"end-of-file\" when expecting END");
            bool stop = false;
            for (const char* w : stops)
                if (IsKw(w)) stop = true;
            if (stop) break;
            body.push_back(Statement());
        }
        return body;
    }

    // Counts the Statement calls now on the stack. Run recurses along the same tree, so this limit
    // bounds the depth of execution as well as of parsing.
    int Depth = 0;
    static constexpr int kMaxBlockNesting = 255;

    Node Statement() {
        // Nesting is bounded, so a deep text is refused instead of exhausting the stack.
        struct Nested {
            // The destructor lowers the count on every way out, including the many returns below
            // and an error thrown from a nested statement.
            int& D;
            ~Nested() { --D; }
        } nested{++Depth};
        if (Depth > kMaxBlockNesting)
            Fail("PLS-00123: program too large (blocks and statements nested deeper than " +
                 std::to_string(kMaxBlockNesting) + " levels)");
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
            // Each pass adds one condition with its body. ELSIF goes round again at the same
            // nesting depth, so a long ELSIF chain does not use up the nesting limit.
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
            // SELECT or WITH right after the parenthesis is what marks a query loop. A range such
            // as (A + 1) .. 10 also opens with a parenthesis but goes to the other branch.
            if (IsOp("(") && (IsKw("SELECT", 1) || IsKw("WITH", 1))) {
                n.K = Node::ForQuery;
                // Finds the parenthesis matching the one at P, so subqueries inside the loop query
                // are kept whole. The SQL handed on excludes the outer pair.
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
                if (reverse) Fail("PLS-00103: FOR ... REVERSE is not understood by this database");
                size_t dots = P;
                while (dots < T.size() && !(T[dots].Kind == Tok::Op && T[dots].Text == "..")) ++dots;
                size_t loop = Until(dots, {"LOOP"});
                n.Exprs.push_back(Expr(P, dots));
                n.Exprs.push_back(Expr(dots + 1, loop));
                P = loop;
            }
            n.Name = var;
            // The loop variable becomes visible only after the query or the bounds have been
            // translated, so they see an outer variable of the same name and not the loop's own.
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
            // A value after RETURN is refused here, since an anonymous block has nothing to return
            // it to.
            n.K = Node::Return;
            Expect(";");
            return n;
        }
        if (IsKw("EXECUTE") || IsKw("OPEN") || IsKw("FETCH") || IsKw("CLOSE") || IsKw("GOTO") || IsKw("FORALL") ||
            IsKw("CASE"))
            Fail("PLS-00103: " + Peek().Text + " is not understood by this database");
        if (IsKw("SELECT") || IsKw("INSERT") || IsKw("UPDATE") || IsKw("DELETE") || IsKw("LOCK") || IsKw("WITH") ||
            IsKw("MERGE")) {
            n.K = Node::Sql;
            size_t end = StatementEnd(P);
            n.Stmt = SqlPiece(P, end);
            // Checked at compile time, so a SELECT that would discard its row is refused before
            // any statement of the block has run.
            if (n.Stmt.Kind == StmtKind::Query && n.Stmt.Into.empty())
                Fail("PLS-00428: an INTO clause is expected in this SELECT statement");
            P = end + 1;
            return n;
        }
        // assignment or call
        size_t b = P;
        size_t end = StatementEnd(P);
        if (Peek().Kind == Tok::Param || Peek().Kind == Tok::Ident || Peek().Kind == Tok::Quoted) {
            // A bind keeps its ":" prefix in the name, which is how Set later tells it from a
            // variable.
            std::string name = Peek().Kind == Tok::Param ? ":" + Peek().Text : Peek().Text;
            ++P;
            // Gathers dotted names such as DBMS_OUTPUT.PUT_LINE into one string. The next token
            // then decides between an assignment and a call.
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
                // The arguments lie between P and close - 1, the index of the last ")". In F(A,
                // B); the tokens are numbered 0 to 6, so P is 2 and close is 6, which gives the
                // ranges 2 to 3 and 4 to 5, each without its end. Commas inside nested parentheses
                // do not split.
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
                // For empty parentheses close - 1 equals arg_b, so no argument is added.
                if (close - 1 > arg_b) n.Exprs.push_back(Expr(arg_b, close - 1));
            }
            P = end + 1;
            return n;
        }
        P = b;
        Fail("PLS-00103: Encountered the symbol \"" + Peek().Text + "\"");
    }
};

// ExitLoop and ReturnBlock are thrown to leave loops and blocks. They do not derive from Error, so
// a WHEN OTHERS handler cannot catch an EXIT or a RETURN.
struct ExitLoop {};
struct ReturnBlock {};

// Executes a compiled tree for one run. It keeps the variables and the errors being handled, while
// the statements and the transaction belong to the session.
class Runner {
public:
    Runner(SessionImpl& s, std::map<std::string, Value>& binds) : S(s), Binds(binds) {}
    SessionImpl& S;
    // The caller's own map, so a value assigned to a bind is visible to the caller after the
    // block.
    std::map<std::string, Value>& Binds;
    // One map for each running block and each pass of a FOR loop, innermost last. Every push needs
    // a pop on each way out, exceptions included, or later lookups would find variables of a scope
    // that has ended.
    std::vector<std::map<std::string, Value>> Frames;
    // A stack, because the body of a handler may contain a block whose own handler runs. The back
    // is the innermost error, used by SQLERRM, SQLCODE and a plain RAISE.
    std::vector<Error> Active;  // the exception a handler is handling

    // Searches from the innermost frame outwards, so an inner declaration hides an outer one. The
    // pointer refers into a frame and must not be kept after that frame is popped.
    Value* Find(const std::string& name) {
        for (auto it = Frames.rbegin(); it != Frames.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return &f->second;
        }
        return nullptr;
    }
    // Variables are tried before SQLERRM and SQLCODE, so a declared variable of that name wins. A
    // bind that the caller did not supply is an error, while a variable name with no slot reads as
    // null.
    Value Get(const std::string& key) {
        if (key[0] == '#') {
            std::string name = key.substr(1);
            if (Value* v = Find(name)) return *v;
            if (name == "SQLERRM")
                return Active.empty() ? Value::Text("ORA-0000: normal, successful completion")
                                      : Value::Text(Active.back().Text());
            // Error codes are held as positive numbers and shown negative: code 20001 reads as
            // -20001. Outside a handler the result is 0.
            if (name == "SQLCODE") return Value::Integer(Active.empty() ? 0 : -Active.back().Code());
            return Value();
        }
        auto it = Binds.find(key);
        if (it == Binds.end()) throw Error(1008, "not all variables bound");
        return it->second;
    }
    void Set(const std::string& target, const Value& v) {
        // Assigning to a bind creates it when absent, so a bind that is only written need not be
        // supplied by the caller. A variable must already have a slot.
        if (!target.empty() && target[0] == ':') {
            Binds[target.substr(1)] = v;
            return;
        }
        if (Value* slot = Find(target)) {
            *slot = v;
            return;
        }
        throw Error(6550, "PLS-00201: identifier '" + target + "' must be declared");
    }

    // Returns a statement with its parameters bound but not yet stepped. The caller owns it and
    // must give it back with Release under the same SQL text.
    sqlite3_stmt* Bound(const Piece& p) {
        // The session objects must exist first, because the SQL being prepared may name them.
        S.EnsureObjects(p.Objects);
        sqlite3_stmt* st = S.Acquire(p.Sql);
        for (size_t i = 0; i < p.Names.size(); ++i) {
            // Reading a missing bind throws, and without this release the acquired statement would
            // not be given back.
            try {
                BindValue(st, int(i + 1), Get(p.Names[i]));
            } catch (...) {
                S.Release(p.Sql, st);
                throw;
            }
        }
        return st;
    }
    // Runs the piece and takes the first column of its first row. A query that gives no row yields
    // null instead of an error, unlike SELECT INTO.
    Value Eval(const Piece& p) {
        sqlite3_stmt* st = Bound(p);
        int rc = sqlite3_step(st);
        Value v;
        if (rc == SQLITE_ROW)
            v = ReadValue(st, 0, ColumnKind::Unknown);
        else if (rc != SQLITE_DONE) {
            sqlite3_reset(st);
            S.Release(p.Sql, st);
            ThrowSqlite(S, rc, p.Sql);
        }
        S.Release(p.Sql, st);
        return v;
    }
    bool True(const Piece& p) { return Eval(p).AsInteger() == 1; }

    void RunSql(const Piece& p) {
        if (p.Kind == StmtKind::Lock) return S.RunLock(p.Sql);
        if (p.Kind == StmtKind::Query) {
            sqlite3_stmt* st = Bound(p);
            int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) {
                sqlite3_reset(st);
                S.Release(p.Sql, st);
                if (rc == SQLITE_DONE) throw Error(1403, "no data found");
                ThrowSqlite(S, rc, p.Sql);
            }
            // The values are read before the second step, because stepping again replaces the
            // current row. That step only tests whether another row exists.
            std::vector<Value> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(ReadValue(st, i, ColumnKind::Unknown));
            rc = sqlite3_step(st);
            // The statement is given back before any check can throw, and the targets are set only
            // after all checks. With no row, too many rows or a wrong INTO count, the variables
            // keep their old values.
            sqlite3_reset(st);
            S.Release(p.Sql, st);
            if (rc == SQLITE_ROW) throw Error(1422, "exact fetch returns more than requested number of rows");
            if (row.size() != p.Into.size())
                throw Error(6550, "PLS-00394: wrong number of values in the INTO list of a FETCH statement");
            for (size_t i = 0; i < row.size(); ++i) Set(p.Into[i], row[i]);
            return;
        }
        sqlite3_stmt* st = Bound(p);
        try {
            // Binding has already succeeded here, so this try only has to cover the execution.
            // Success and failure both give the statement back once.
            StepDml(S, st, p.Sql);
        } catch (...) {
            S.Release(p.Sql, st);
            throw;
        }
        S.Release(p.Sql, st);
    }

    void RunBody(const Body& b) {
        for (const Node& n : b) Run(n);
    }

    // The built-in names are tested before the registered routines, so a routine registered under
    // one of them would not be reached.
    void Call(const Node& n) {
        std::string name = UpperAscii(n.Name);
        if (name == "RAISE_APPLICATION_ERROR") {
            if (n.Exprs.size() < 2)
                throw Error(6550, "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
            int64_t code = Eval(n.Exprs[0]).AsInteger();
            // Both ends are allowed: -20000 and -20999 pass, while -19999 and -21000 are refused.
            // The sign is dropped when the error is thrown, so -20001 becomes code 20001.
            if (code > -20000 || code < -20999)
                throw Error(21000, "error number argument to raise_application_error of " + std::to_string(code) +
                                       " is out of range");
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
        if (!r) throw Error(6550, "PLS-00201: identifier '" + name + "' must be declared");
        std::vector<Value> args;
        for (const Piece& p : n.Exprs) {
            size_t i = args.size();
            // An Out argument starts as null and its expression is not evaluated. Arguments in
            // other modes are evaluated from left to right.
            bool out = i < r->Modes.size() && r->Modes[i] == ArgMode::Out;
            args.push_back(out ? Value() : Eval(p));
        }
        // A routine with no declared modes accepts a varying number of arguments, and nothing is
        // written back for it.
        if (!r->Modes.empty() && r->Modes.size() != args.size())
            throw Error(6550, "PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        r->Body(*S.Self, args);
        // The routine leaves its results in args, and these are copied to the Target of each
        // argument whose mode is not In. Copying goes in order, so if one variable is passed twice
        // the later argument wins.
        for (size_t i = 0; i < r->Modes.size() && i < args.size(); ++i)
            if (r->Modes[i] != ArgMode::In) {
                if (n.Exprs[i].Target.empty())
                    throw Error(6550, "PLS-00363: expression cannot be used as an assignment target");
                Set(n.Exprs[i].Target, args[i]);
            }
    }

    static int64_t LoopBound(const Value& v) {
        double d = v.AsNumber();
        // Written as a negated range test so that a NaN, for which each comparison is false, is
        // refused too. The check comes before rounding, which would be unreliable for values far
        // outside the range.
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw Error(1426, "numeric overflow");
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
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
            // A failed number conversion, 1722, answers to VALUE_ERROR as well as to
            // INVALID_NUMBER, so either name handles it.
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
                    // The right side is evaluated before the slot is created, as C++17 orders
                    // assignment. A value that uses its own name therefore still finds the outer
                    // variable, in step with how Block translated it. Later declarations can use
                    // earlier ones.
                    for (auto& [name, init] : n.Decls) Frames.back()[name] = init.Sql.empty() ? Value() : Eval(init);
                    RunBody(n.Bodies[0]);
                } catch (const Error& e) {
                    for (const Handler& h : n.Handlers)
                        if (Matches(h, e)) {
                            // The error stays active only while the handler's body runs. The
                            // block's frame is still in place, so the handler can read and change
                            // the block's variables.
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
                // Conditions are evaluated only until one holds, so those after it are not
                // computed.
                for (size_t i = 0; i < n.Exprs.size(); ++i)
                    if (True(n.Exprs[i])) return RunBody(n.Bodies[i]);
                if (n.HasElse) RunBody(n.Bodies.back());
                return;
            }
            case Node::ForQuery: {
                // The rows are read first, so the loop's own changes do not disturb its cursor.
                std::vector<std::vector<std::pair<std::string, Value>>> rows;
                {
                    sqlite3_stmt* st = Bound(n.Stmt);
                    int rc;
                    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                        std::vector<std::pair<std::string, Value>> row;
                        for (int i = 0; i < sqlite3_column_count(st); ++i)
                            row.emplace_back(UpperAscii(sqlite3_column_name(st, i)),
                                             ReadValue(st, i, ColumnKind::Unknown));
                        rows.push_back(std::move(row));
                    }
                    // The statement is given back before the result code is checked, so a failure
                    // midway through the rows does not keep it.
                    sqlite3_reset(st);
                    S.Release(n.Stmt.Sql, st);
                    if (rc != SQLITE_DONE) ThrowSqlite(S, rc, n.Stmt.Sql);
                }
                for (auto& row : rows) {
                    // Each row gets a fresh frame, so a value assigned to a field in one pass does
                    // not carry into the next. If two columns share a name, the later one is kept.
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
                // Both bounds are computed once, before the first pass, and if a is greater than b
                // the body does not run. The variable is set again from i in each pass, so
                // assigning to it inside the body does not change the number of passes.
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
                    // The condition is evaluated again before each pass, so a WHILE may run its
                    // body zero times. A plain LOOP ends only through an exception such as the one
                    // EXIT throws.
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
                    if (Active.empty())
                        throw Error(
                            6550,
                            "PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
                    // Throws a copy of the error being handled, so it keeps its code and text
                    // while the handler's entry in Active is popped on the way out.
                    throw Active.back();
                }
                if (n.Name == "NO_DATA_FOUND") throw Error(1403, "no data found");
                if (n.Name == "TOO_MANY_ROWS")
                    throw Error(1422, "exact fetch returns more than requested number of rows");
                if (n.Name == "ZERO_DIVIDE") throw Error(1476, "divisor is equal to zero");
                if (n.Name == "DUP_VAL_ON_INDEX") throw Error(1, "unique constraint violated");
                throw Error(6510, "PL/SQL: unhandled user-defined exception");
            case Node::Return:
                throw ReturnBlock{};
        }
    }
};

}  // namespace

// Runs one block for the session, compiling it when its exact text has no plan yet. Values
// assigned to binds are left in the binds map.
void SessionImpl::RunBlock(const std::string& text, std::map<std::string, Value>& binds) {
    DatabaseImpl& d = Db->Impl();
    // The shared pointer keeps the plan alive during the run even if another session clears the
    // cache meanwhile.
    std::shared_ptr<CachedPlan> plan;
    {
        // The lock covers only the lookup, not the compilation. Two sessions may therefore compile
        // the same text at once, and the later store replaces an equivalent plan.
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        auto it = d.Blocks.find(text);
        if (it != d.Blocks.end()) plan = it->second;
    }
    if (!plan) {
        // Column names as this session's connection sees the tables, so a column hides a variable.
        auto columns = [this, &d](const std::string& table, const std::string& column) {
            size_t dot = table.find('.');
            std::string schema = dot == std::string::npos ? "" : table.substr(0, dot);
            std::string name = dot == std::string::npos ? table : table.substr(dot + 1);
            std::string db = schema.empty() ? "" : d.StorageOf(schema, name);
            // A session object is looked up under its temporary name in the "temp" schema. It is
            // created first if needed, because the metadata call can only see tables that exist on
            // this connection.
            if (const SessionObject* o = d.FindSessionObject(table)) {
                EnsureObjects({o->Name});
                db = "temp";
                name = o->TempName;
            }
            // A null database name makes SQLite search all attached databases. The call returns
            // SQLITE_OK only when it finds the table and column, so a missing table simply means
            // that the name is not a column.
            return sqlite3_table_column_metadata(Conn, db.empty() ? nullptr : db.c_str(), name.c_str(), column.c_str(),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        Compiler c(text, *d.Rewriter, columns);
        plan = std::make_shared<CachedPlan>();
        plan->Root = c.Block();
        // After the block only the end of the text or a "/" may follow. A failure here or in Block
        // throws before the plan is stored, so a text that does not compile is not cached.
        if (c.Peek().Kind != Tok::End && !(c.Peek().Kind == Tok::Op && c.Peek().Text == "/"))
            c.Fail("PLS-00103: Encountered the symbol \"" + c.Peek().Text + "\"");
        std::lock_guard<std::recursive_mutex> g(d.Lock);
        // The cache is emptied as a whole once it holds 5001 plans, and then the new plan goes in.
        // This bounds memory for callers that build a different text each time.
        if (d.Blocks.size() > 5000) d.Blocks.clear();
        d.Blocks[text] = plan;
    }
    // The whole block is one statement: it succeeds entirely or leaves nothing behind.
    bool owns = !InTx && AutoCommit;
    ++BlockDepth;
    int sp = 0;
    try {
        sp = BeginStmt();
        Runner r(*this, binds);
        try {
            r.Run(plan->Root);
        } catch (const ReturnBlock&) {
        } catch (const ExitLoop&) {
        }
        EndStmt(sp, true);
        --BlockDepth;
        if (owns) CommitNow();
    } catch (...) {
        PendingCode = 0;
        // Errors raised while undoing are swallowed, here and in the rollback below, so the caller
        // receives the error that made the block fail.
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

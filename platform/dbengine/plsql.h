#pragma once
// Anonymous PL/SQL blocks: the compiled form a block's text becomes (plsql_compile.cpp) and runs as
// (plsql_run.cpp). Shared by those two files only.
#include <functional>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace plsql {

struct Piece {  // one translated SQL text with its parameter names ("#VAR" for variables)
    std::string Sql;
    std::vector<std::string> Names;
    std::set<std::string> Objects;
    std::vector<std::string> Into;
    StmtKind Kind = StmtKind::Query;
    std::string Target;  // a simple variable or :bind the expression is (for OUT arguments)
    DmlTarget Written;   // the table a DML statement writes
};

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
    Kind K = Null;
    std::vector<Piece> Exprs;  // conditions, arguments, ranges, the assigned value
    std::vector<Body> Bodies;  // IF branches (the last one is ELSE when HasElse), loop body
    bool HasElse = false;
    std::string Name;  // assignment target, loop variable, routine, raised exception
    Piece Stmt;        // SQL statement or loop query
    // blocks
    std::vector<std::pair<std::string, Piece>> Decls;  // variable and its initial value ("" when none)
    std::vector<Handler> Handlers;
    int Line = 1, Column = 1;
};

// Whether a table ("S.T" or "T") has a column, as the running session's connection sees it.
using ColumnLookup = std::function<bool(const std::string& table, const std::string& column)>;
// Compiles a block's text; PLS errors as ORA-06550 naming the line and column.
Node Compile(const std::string& text, const DialectRewriter& rw, ColumnLookup columns, ColumnKindLookup kinds);
// Runs a compiled block on the session with the caller's bind variables.
void Run(SessionImpl& s, const Node& root, std::map<std::string, Value>& binds);

}  // namespace plsql

struct CachedPlan {
    plsql::Node Root;
};

}  // namespace dbengine

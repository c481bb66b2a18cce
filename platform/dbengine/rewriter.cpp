// The dialect rewriter: Oracle tokens in, SQLite text out. The statement's first words choose its reader
// (rewrite_*.cpp); the overloaded Oracle operators and functions become registered functions that decide
// at run time.
#include "platform/dbengine/rewrite_parser.h"

namespace dbengine {

using rewrite::Ex;
using rewrite::Parser;
using rewrite::TranslateDdl;

Translation DialectRewriter::TranslateIn(const std::vector<Token>& tokens, size_t begin, size_t end,
                                         NameResolver* resolver, std::vector<std::string>& names,
                                         const ColumnKindLookup* kinds) const {
    Translation tr;
    Parser p(tokens, begin, end, FCatalog, FWriter, resolver, names, tr);
    p.EndTok.Kind = Tok::End;
    p.Kinds = kinds;
    p.LobsMatter = Parser::Concatenates(tokens, begin, end);
    if (p.IsKw("SELECT") || p.IsKw("WITH") || (p.IsOp("(") && (p.IsKw("SELECT", 1) || p.IsKw("WITH", 1)))) {
        tr.Kind = StmtKind::Query;
        tr.Sql = p.Query();
    } else if (p.AcceptKw("INSERT")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Insert();
    } else if (p.AcceptKw("UPDATE")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Update();
    } else if (p.AcceptKw("DELETE")) {
        tr.Kind = StmtKind::Dml;
        tr.Sql = p.Delete();
    } else if (p.AcceptKw("MERGE")) {
        p.Unsupported("MERGE");
    } else if (p.AcceptKw("LOCK")) {
        p.ExpectKw("TABLE");
        tr.Kind = StmtKind::Lock;
        std::vector<std::string> tables;
        do {
            std::string own;
            tables.push_back(p.TableRef(&own));
        } while (p.AcceptOp(","));
        p.ExpectKw("IN");
        std::string mode;
        while (!p.AtEnd() && !p.IsKw("MODE")) mode += (mode.empty() ? "" : " ") + UpperAscii(p.Peek().Text), ++p.P;
        static const char* const kModes[] = {"ROW SHARE", "SHARE UPDATE",        "ROW EXCLUSIVE",
                                             "SHARE",     "SHARE ROW EXCLUSIVE", "EXCLUSIVE"};
        if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes))
            throw OraError(ora::kInvalidLockMode);
        p.ExpectKw("MODE");
        for (const std::string& t : tables) tr.Sql += (tr.Sql.empty() ? "" : ";") + p.W.LockTable(t, mode);
        // NOWAIT: the lock is taken at once or refused (RunLock reads the mark).
        if (p.AcceptKw("NOWAIT")) tr.Sql = kNoWaitMark + tr.Sql;
    } else if (p.AcceptKw("COMMIT")) {
        tr.Kind = StmtKind::Commit;
        p.AcceptKw("WORK");
    } else if (p.AcceptKw("ROLLBACK")) {
        tr.Kind = StmtKind::Rollback;
        p.AcceptKw("WORK");
        if (p.IsKw("TO")) p.Unsupported("ROLLBACK TO SAVEPOINT");
    } else if (p.AcceptKw("SET")) {
        if (p.AcceptKw("TRANSACTION")) {
            tr.Kind = StmtKind::Noop;
            while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
        } else {
            p.ExpectKw("ROLE");
            tr.Kind = StmtKind::SetRole;
            tr.Target = p.Peek().Text;
            ++p.P;
            if (p.AcceptKw("IDENTIFIED")) {
                p.ExpectKw("BY");
                tr.Secret = p.Secret();
            }
        }
    } else if (p.AcceptKw("ALTER")) {
        if (p.AcceptKw("SESSION")) {
            p.ExpectKw("SET");
            tr.Kind = StmtKind::Session;
            while (!p.AtEnd() && !p.IsOp(";")) {
                std::string name = p.Peek().Text;
                ++p.P;
                p.ExpectOp("=");
                tr.Options[name] = p.Peek().Text;
                ++p.P;
            }
        } else if (p.AcceptKw("USER")) {
            tr.Kind = StmtKind::Ddl;
            tr.Options["op"] = "alter_user";
            tr.Target = p.Peek().Text;
            ++p.P;
            p.ExpectKw("IDENTIFIED");
            p.ExpectKw("BY");
            tr.Secret = p.Secret();
        } else {
            p.Unsupported("ALTER " + p.Peek().Text);
        }
    } else if (p.AcceptKw("GRANT")) {
        tr.Kind = StmtKind::Ddl;
        tr.Options["op"] = "grant";
        tr.Options["role"] = p.Peek().Text;
        ++p.P;
        if (!p.AcceptKw("TO")) p.Unsupported("GRANT of object privileges");
        tr.Target = p.Peek().Text;
        ++p.P;
    } else if (p.AcceptKw("DROP")) {
        tr.Kind = StmtKind::Ddl;
        std::string what = p.Peek().Text;
        ++p.P;
        tr.Options["op"] = "drop";
        tr.Options["what"] = what;
        std::string name = p.Peek().Text;
        ++p.P;
        while (p.AcceptOp(".")) {
            name += "." + p.Peek().Text;
            ++p.P;
        }
        tr.Target = name;
        while (!p.AtEnd() && !p.IsOp(";")) ++p.P;
    } else if (p.IsKw("CREATE")) {
        tr = TranslateDdl(p, "");
        return tr;
    } else if (p.AcceptKw("COMMENT") || p.AcceptKw("ANALYZE")) {
        tr.Kind = StmtKind::Noop;
        while (!p.AtEnd()) ++p.P;
    } else if (p.AtEnd()) {
        p.Fail(ora::kInvalidSQLStatement);
    } else {
        p.Fail(ora::kInvalidSQLStatementNear, {p.Near()});
    }
    if (tr.Kind == StmtKind::Query || tr.Kind == StmtKind::Dml || tr.Kind == StmtKind::Lock ||
        tr.Kind == StmtKind::SetRole || tr.Kind == StmtKind::Commit || tr.Kind == StmtKind::Rollback ||
        tr.Kind == StmtKind::Ddl)
        p.ExpectEnd();
    return tr;
}

std::string DialectRewriter::TranslateExpr(const std::vector<Token>& tokens, size_t begin, size_t end,
                                           NameResolver* resolver, std::vector<std::string>& names,
                                           std::set<std::string>& objects) const {
    Translation tr;
    Parser p(tokens, begin, end, FCatalog, FWriter, resolver, names, tr);
    p.EndTok.Kind = Tok::End;
    p.LobsMatter = Parser::Concatenates(tokens, begin, end);
    Ex e = p.Expr();
    if (!p.AtEnd()) p.Fail(ora::kSQLCommandNotProperlyEndedNear, {p.Near()});
    objects.insert(tr.SessionObjects.begin(), tr.SessionObjects.end());
    return "SELECT " + e.S;
}

Translation DialectRewriter::Translate(const std::string& sql) const {
    return Translate(Tokenize(sql));
}

Translation DialectRewriter::Translate(const std::vector<Token>& tokens, const ColumnKindLookup* kinds) const {
    size_t end = tokens.size() - 1;  // the End token
    if (end > 0 && tokens[0].Kind == Tok::Ident && (tokens[0].Text == "BEGIN" || tokens[0].Text == "DECLARE")) {
        Translation tr;
        tr.Kind = StmtKind::Block;
        return tr;
    }
    std::vector<std::string> names;
    Translation tr = TranslateIn(tokens, 0, end, nullptr, names, kinds);
    tr.ParamNames = names;
    return tr;
}

}  // namespace dbengine

// Hierarchical queries: START WITH, CONNECT BY [NOCYCLE], PRIOR on either side, LEVEL, the server's
// depth-first order, loops and the depth bound, with bound values and (+) joins inside.
#include <map>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;
using dbengine::testing::CodeOf;

struct HierarchyCase {
    const char* name;
    std::string sql;
    std::map<std::string, Value> binds;
    std::vector<std::string> rows;  // values joined by "|"
    int error = 0;
};

// A tree 1 → (2 → 4, 3) and a loop 10 → 11 → 10, the loop's rows between the tree's.
const HierarchyCase kCases[] = {
    {"children follow their parent, siblings in the table's order",
     "SELECT NOME, LEVEL FROM KORVA_MAT.NO START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI",
     {},
     {"A|1", "B|2", "D|3", "C|2"}},
    {"PRIOR on the right",
     "SELECT NOME FROM KORVA_MAT.NO START WITH PAI IS NULL CONNECT BY PAI = PRIOR ID",
     {},
     {"A", "B", "D", "C"}},
    {"upwards from a bound start",
     "SELECT NOME, LEVEL FROM KORVA_MAT.NO START WITH ID = :ID CONNECT BY PRIOR PAI = ID",
     {{"ID", Value::Integer(4)}},
     {"D|1", "B|2", "A|3"}},
    {"CONNECT BY before START WITH",
     "SELECT NOME FROM KORVA_MAT.NO N CONNECT BY PRIOR N.ID = N.PAI START WITH N.ID = 2",
     {},
     {"B", "D"}},
    {"LEVEL in expressions and ORDER BY, ties in depth-first order",
     "SELECT NOME, LEVEL + :P NIVEL FROM KORVA_MAT.NO START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI "
     "ORDER BY LEVEL DESC",
     {{"P", Value::Integer(10)}},
     {"D|13", "B|12", "C|12", "A|11"}},
    {"ORDER BY a select-list name",
     "SELECT NOME N, ID FROM KORVA_MAT.NO START WITH ID = 1 CONNECT BY PRIOR ID = PAI ORDER BY N DESC",
     {},
     {"D|4", "C|3", "B|2", "A|1"}},
    {"WHERE filters the rows, not the hierarchy",
     "SELECT NOME FROM KORVA_MAT.NO WHERE NOME <> 'B' START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI",
     {},
     {"A", "D", "C"}},
    {"(+) joins apply before the hierarchy",
     "SELECT N.NOME, G.DESCRICAO, LEVEL FROM KORVA_MAT.NO N, KORVA_MAT.GRUPO G WHERE G.ID(+) = N.ID "
     "START WITH N.PAI IS NULL CONNECT BY PRIOR N.ID = N.PAI",
     {},
     {"A|raiz|1", "B||2", "D|folha|3", "C||2"}},
    {"a plain join applies before the hierarchy",
     "SELECT N.NOME FROM KORVA_MAT.NO N, KORVA_MAT.GRUPO G WHERE G.ID = N.ID AND G.DESCRICAO = 'folha' "
     "START WITH N.ID = 4 CONNECT BY PRIOR N.ID = N.PAI",
     {},
     {"D"}},
    {"rows without PRIOR", "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3", {}, {"1", "2", "3"}},
    {"NOCYCLE leaves the loop's row out",
     "SELECT ID, LEVEL FROM KORVA_MAT.NO START WITH ID = 10 CONNECT BY NOCYCLE PRIOR ID = PAI",
     {},
     {"10|1", "11|2"}},
    {"a loop without NOCYCLE",
     "SELECT ID FROM KORVA_MAT.NO START WITH ID = 10 CONNECT BY PRIOR ID = PAI",
     {},
     {},
     1436},
    {"the depth bound ends a runaway expansion", "SELECT COUNT(*) FROM DUAL CONNECT BY LEVEL <= 5000", {}, {}, 30009},
    {"in an IN subquery",
     "SELECT NOME FROM KORVA_MAT.NO WHERE ID IN (SELECT ID FROM KORVA_MAT.NO START WITH ID = :R CONNECT BY "
     "PRIOR ID = PAI) ORDER BY NOME",
     {{"R", Value::Integer(2)}},
     {"B", "D"}},
    {"in an inline view, with an aggregate outside",
     "SELECT COUNT(*), MAX(L) FROM (SELECT ID, LEVEL L FROM KORVA_MAT.NO START WITH ID = 1 CONNECT BY PRIOR ID = "
     "PAI)",
     {},
     {"4|3"}},
    {"a member of a compound query",
     "SELECT NOME FROM KORVA_MAT.NO START WITH ID = 2 CONNECT BY PRIOR ID = PAI UNION ALL SELECT 'X' FROM DUAL",
     {},
     {"B", "D", "X"}},
    {"beside a WITH clause",
     "WITH R AS (SELECT 2 ID FROM DUAL) SELECT N.NOME FROM KORVA_MAT.NO N START WITH N.ID IN (SELECT ID FROM R) "
     "CONNECT BY PRIOR N.ID = N.PAI",
     {},
     {"B", "D"}},
    {"a correlated subquery in the select list",
     "SELECT N.NOME, (SELECT COUNT(*) FROM KORVA_MAT.NO F WHERE F.PAI = N.ID) FILHOS FROM KORVA_MAT.NO N START "
     "WITH N.ID = 1 CONNECT BY PRIOR N.ID = N.PAI",
     {},
     {"A|2", "B|1", "D|0", "C|0"}},
    {"LEVEL outside a hierarchical query", "SELECT LEVEL FROM DUAL", {}, {}, 1788},
    {"PRIOR outside CONNECT BY",
     "SELECT PRIOR NOME FROM KORVA_MAT.NO START WITH ID = 1 CONNECT BY PRIOR ID = PAI",
     {},
     {},
     3001},
    {"a star", "SELECT * FROM KORVA_MAT.NO START WITH ID = 1 CONNECT BY PRIOR ID = PAI", {}, {}, 3001},
};

TEST(Hierarchy, Cases) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.NO (ID NUMBER, PAI NUMBER, NOME VARCHAR2(10))");
    s->Execute("CREATE TABLE KORVA_MAT.GRUPO (ID NUMBER, DESCRICAO VARCHAR2(10))");
    for (const char* row : {"1, NULL, 'A'", "2, 1, 'B'", "10, 11, 'X'", "11, 10, 'Y'", "3, 1, 'C'", "4, 2, 'D'"})
        s->Execute(std::string("INSERT INTO KORVA_MAT.NO VALUES (") + row + ")");
    s->Execute("INSERT INTO KORVA_MAT.GRUPO VALUES (1, 'raiz')");
    s->Execute("INSERT INTO KORVA_MAT.GRUPO VALUES (4, 'folha')");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows;
        int code = CodeOf([&] {
            auto q = s->Prepare(c.sql);
            for (auto& [name, value] : c.binds) q->Bind(name, value);
            q->Open();
            while (q->Next()) {
                std::string row;
                for (int i = 0; i < q->ColumnCount(); ++i) row += (i ? "|" : "") + q->Get(i).AsText();
                rows.push_back(row);
            }
        });
        EXPECT_EQ(code, c.error);
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace

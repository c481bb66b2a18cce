// The FROM clause a block with (+) joins is written as: one join tree, in which every ON condition names only
// tables joined to its left, the form a database server accepts (a comma would start a tree whose ON
// conditions cannot see the tables before it). The results are in sql/outer_joins.test.
#include "platform/dbengine/engine.h"
#include "platform/dbengine/internal.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>

namespace {

struct FromCase {
    const char* name;
    std::string sql;
    std::string from;  // the translated text from its FROM on
};
const FromCase kFromCases[] = {
    {"inner tables joined before the outer one, whose condition reads the first",
     "SELECT A.ID FROM KORVA_MAT.A A, KORVA_MAT.B B, KORVA_MAT.C C WHERE B.ID = A.B AND C.ID(+) = A.ID",
     "FROM KORVA_MAT.A A JOIN KORVA_MAT.B B ON 1 = 1 LEFT JOIN KORVA_MAT.C C ON C.ID = A.ID WHERE B.ID = A.B"},
    {"an outer table after the outer table its condition reads",
     "SELECT A.ID FROM KORVA_MAT.C C, KORVA_MAT.B B, KORVA_MAT.A A WHERE C.ID(+) = B.ID AND B.ID(+) = A.B",
     "FROM KORVA_MAT.A A LEFT JOIN KORVA_MAT.B B ON B.ID = A.B LEFT JOIN KORVA_MAT.C C ON C.ID = B.ID"},
    {"an inner table's ANSI join stays after it",
     "SELECT A.ID FROM KORVA_MAT.A A, KORVA_MAT.B B JOIN KORVA_MAT.D D ON D.ID = B.ID, KORVA_MAT.C C "
     "WHERE B.ID = A.B AND C.ID(+) = D.ID",
     "FROM KORVA_MAT.A A JOIN KORVA_MAT.B B ON 1 = 1 JOIN KORVA_MAT.D D ON D.ID = B.ID LEFT JOIN KORVA_MAT.C C "
     "ON C.ID = D.ID WHERE B.ID = A.B"},
    {"without (+) the tables stay a list", "SELECT A.ID FROM KORVA_MAT.A A, KORVA_MAT.B B WHERE B.ID = A.B",
     "FROM KORVA_MAT.A A, KORVA_MAT.B B WHERE B.ID = A.B"},
};

TEST(OuterJoin, IsOneJoinTreeInWhichEachConditionReadsTablesToItsLeft) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    for (const char* table : {"A", "B", "C", "D"})
        s->Execute(std::string("CREATE TABLE KORVA_MAT.") + table + " (ID NUMBER, B NUMBER)");
    for (const auto& c : kFromCases) {
        SCOPED_TRACE(c.name);
        auto st = s->Prepare(c.sql);
        const std::string& sql = st->Impl().Tr->Sql;
        size_t from = sql.find(" FROM ");
        ASSERT_NE(from, std::string::npos) << sql;
        EXPECT_EQ(sql.substr(from + 1), c.from);
    }
}

}  // namespace

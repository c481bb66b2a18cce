// The dialect's SQL scripts on the embedded engine, each in a fresh database in memory (script_runner.h).
#include "platform/dbengine/tests/script_runner.h"
#include "platform/dbengine/tests/test_config.h"

namespace {

class SqlScript : public ::testing::TestWithParam<std::string> {};

TEST_P(SqlScript, Runs) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    dbengine::testing::RunScript(*db, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialect, SqlScript, ::testing::ValuesIn(dbengine::testing::ScriptFiles()),
                         [](const auto& info) { return info.param; });

}  // namespace

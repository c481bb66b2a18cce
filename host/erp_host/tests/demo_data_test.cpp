// The demo database: what a user adds to it does not collide with its rows.

#include "host/erp_host/demo_data.h"

#include <regex>
#include <set>
#include <string>

#include "host/schema/schema_files.h"
#include "host/schema/schema_loader.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoData, EverySequenceStartsAboveItsDemoRows) {
    std::set<std::string> listed;
    for (const auto& k : host::DemoSequences()) listed.insert(k.Sequence);
    // A sequence the schema gains joins the list, so its key is checked too.
    const std::regex create(R"(CREATE SEQUENCE ([A-Z_]+\.[A-Z_]+))");
    for (const auto& file : host::SchemaFiles())
        for (std::sregex_iterator m(file.Text.begin(), file.Text.end(), create), end; m != end; ++m) {
            SCOPED_TRACE(file.Name);
            EXPECT_EQ(listed.count((*m)[1].str()), 1u) << (*m)[1].str() << " numbers no key of DemoSequences";
        }

    auto db = host::NewProjectDatabase();
    host::LoadDemoData(*db, "DEMO", "user-secret", "role-secret");
    auto s = db->ConnectOwner();
    for (const auto& k : host::DemoSequences()) {
        SCOPED_TRACE(k.Sequence);
        const int64_t highest =
            s->QueryValue("SELECT NVL(MAX(" + std::string(k.Column) + "), 0) FROM " + k.Table).AsInteger();
        EXPECT_GT(s->QueryValue("SELECT " + std::string(k.Sequence) + ".NEXTVAL FROM DUAL").AsInteger(), highest);
    }
}

}  // namespace

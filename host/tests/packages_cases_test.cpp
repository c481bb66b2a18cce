// The stored packages' cases on the embedded engine: the C++ stand-ins (the server's routines run the same
// cases in packages_server_test.cpp).
#include "host/schema/schema_loader.h"
#include "host/tests/package_cases.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageCases, TheStandInsOnTheEmbeddedEngine) {
    auto db = host::NewProjectDatabase();
    for (const auto& c : host_test::PackageCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host_test::RunPackageCase(*db, c), c.expected);
    }
}

}  // namespace

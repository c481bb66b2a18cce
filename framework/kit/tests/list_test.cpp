/*
 * Checks which installed printer kit::PrintListing hands a request to. The fixture empties both
 * printer slots before the test and refills them afterwards, and the printers it installs only log
 * their name. The order of names in the log therefore shows the choice made for each request.
 */
#include "framework/kit/list.h"

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

// Both printers are taken off for the test and given back after it.
struct ListingPrinterTest : ::testing::Test {
    // SetListingPrinter returns the printer it replaces, which is what TearDown puts back.
    kit::ListingPrinter current = kit::SetListingPrinter(kit::ListingReport::Listagem5, {});
    kit::ListingPrinter older = kit::SetListingPrinter(kit::ListingReport::Listagem, {});
    std::vector<std::string> printed;
    void TearDown() override {
        kit::SetListingPrinter(kit::ListingReport::Listagem5, current);
        kit::SetListingPrinter(kit::ListingReport::Listagem, older);
    }
    void Install(kit::ListingReport report, const char* name) {
        // The printer points at this fixture, so it must be out of its slot before the fixture
        // goes.
        kit::SetListingPrinter(report, [this, name](const kit::ListingRequest&) { printed.push_back(name); });
    }
};

TEST_F(ListingPrinterTest, TheOlderListingTakesOnlyADataAwareGridAndOnlyWhereInstalled) {
    TDBGrid grid(nullptr);
    TcxGridDBTableView view(nullptr);
    kit::ListingRequest older_grid{.Report = kit::ListingReport::Listagem, .Grid = &grid};
    kit::ListingRequest older_view{.Report = kit::ListingReport::Listagem, .cxGridTV = &view};
    kit::ListingRequest current_grid{.Report = kit::ListingReport::Listagem5, .Grid = &grid};

    try {
        kit::PrintListing(current_grid);
        FAIL() << "printed without a printer";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "A impressão da listagem não está disponível.");
    }

    Install(kit::ListingReport::Listagem5, "current");
    kit::PrintListing(older_grid);  // the library has no older listing
    Install(kit::ListingReport::Listagem, "older");
    kit::PrintListing(older_grid);
    // A view request carries no Grid, so it goes to the current printer although the older one is
    // installed.
    kit::PrintListing(older_view);
    kit::PrintListing(current_grid);
    EXPECT_EQ(printed, (std::vector<std::string>{"current", "older", "current", "current"}));
}

}  // namespace

/*
 * Keeps one installed printer per listing report and sends each request to the one that can
 * reproduce its grid. A caller fills the request with PutGrid and passes it to PrintListing, which
 * relies on SetListingPrinter having run before.
 */
#include "framework/kit/list.h"

#include "platform/rtl/exceptions.h"

namespace kit {

namespace {

// Local statics exist from the first call on, so a printer can be installed even during static
// initialization.
ListingPrinter& InstalledPrinter(ListingReport report) {
    static ListingPrinter current, older;
    return report == ListingReport::Listagem ? older : current;
}

}  // namespace

ListingPrinter SetListingPrinter(ListingReport report, ListingPrinter printer) {
    ListingPrinter previous = std::move(InstalledPrinter(report));
    InstalledPrinter(report) = std::move(printer);
    return previous;
}

bool PutGrid(ListingRequest& request, TDBGrid* Grid, TcxGridDBTableView* cxGridTV,
             TcxGridDBBandedTableView* cxGridBandTV) {
    if (Grid)
        request.Grid = Grid;
    else if (cxGridTV)
        request.cxGridTV = cxGridTV;
    else if (cxGridBandTV)
        request.cxGridBandTV = cxGridBandTV;
    else
        return false;
    return true;
}

void PrintListing(const ListingRequest& request) {
    // A copy, so the running printer survives being replaced meanwhile.
    ListingPrinter printer = InstalledPrinter(ListingReport::Listagem);
    if (request.Report != ListingReport::Listagem || !request.Grid || !printer)
        printer = InstalledPrinter(ListingReport::Listagem5);
    if (!printer) throw Exception("A impressão da listagem não está disponível.");
    printer(request);
}

}  // namespace kit

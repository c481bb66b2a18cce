#include "framework/kit/list.h"

#include "platform/rtl/exceptions.h"

namespace kit {

namespace {

ListingPrinter& InstalledPrinter() {
    static ListingPrinter printer;
    return printer;
}

}  // namespace

ListingPrinter SetListingPrinter(ListingPrinter printer) {
    ListingPrinter previous = std::move(InstalledPrinter());
    InstalledPrinter() = std::move(printer);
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
    ListingPrinter printer = InstalledPrinter();
    if (!printer) throw Exception("A impressão da listagem não está disponível.");
    printer(request);
}

}  // namespace kit

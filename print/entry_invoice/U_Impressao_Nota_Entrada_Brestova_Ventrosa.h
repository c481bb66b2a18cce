#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// Brestova Ventrosa's continuous goods-receipt invoice: 165 x 88, 8 lines per inch, 20 cpi, straight to the
// printer port, 25 item slots a page from line 26; the last page shows the number once more at 69/108.
// Invoices of companies 4 and 5 go to those plants' own layouts and end with the silent abort.
void ImprimeNotaEntradaBrestovaVentrosa(TComponent* owner, TRDprint* report, double key);

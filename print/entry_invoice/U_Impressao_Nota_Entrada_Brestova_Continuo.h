#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// Brestova's continuous goods-receipt invoice, the reference of the continuous forms: 160 x 88, 8 lines per
// inch, 20 cpi, 25 item slots a page from line 28. Invoices of companies 4 and 5 go to those plants' own
// layouts and end with the silent abort.
void ImprimeNotaEntradaBrestovaContinuo(TComponent* owner, TRDprint* report, double key);

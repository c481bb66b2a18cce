#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// Brestova Sardovel's continuous goods-receipt invoice: 165 x 88, 8 lines per inch, 20 cpi, 24 item slots a
// page from line 28. Invoices of companies 4 and 5 go to those plants' own layouts and end with the silent abort.
void ImprimeNotaEntradaBrestovaSardovel(TComponent* owner, TRDprint* report, double key);

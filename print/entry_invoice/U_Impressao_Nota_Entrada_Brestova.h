#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Brestova's pre-printed goods-receipt invoice, the reference of the pre-printed layouts: 160 x 86,
// 8 lines per inch, 20 cpi. Invoices of companies 4 and 5 go to those plants' own layouts and end with
// the silent abort.
void ImprimeNotaEntradaBrestova(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaBrestova();

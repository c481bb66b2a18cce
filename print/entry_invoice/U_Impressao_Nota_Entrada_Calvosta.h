#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Calvosta's pre-printed goods-receipt invoice, 160 x 86, 8 lines per inch, 20 cpi: the supplier as issuer,
// no words nor titles, the observations one line below the items. Invoices of company 3 print in that
// company's layout and end with the silent abort.
void ImprimeNotaEntradaCalvosta(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaCalvosta();

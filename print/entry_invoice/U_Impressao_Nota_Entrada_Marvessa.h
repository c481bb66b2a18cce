#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Marvessa's pre-printed goods-receipt invoice, 160 x 66, 6 lines per inch, 20 cpi, straight to the
// printer port. Its form shows the number a never-printed invoice is going to receive (only printed: the
// invoice keeps its number); at most 13 items.
void ImprimeNotaEntradaMarvessa(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaMarvessa();

#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Vastrel's pre-printed goods-receipt invoice, 170 x 72, 6 lines per inch, 20 cpi, the host's print
// manager setting kept. The printer set-up comes right after opening on every print (cancelled, nothing
// prints) and once per component at the end; the company's parameter marks the invoice kind and the
// payable titles run together in one cell; at most 13 items.
void ImprimeNotaEntradaVastrel(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaVastrel();

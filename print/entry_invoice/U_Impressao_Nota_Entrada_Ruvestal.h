#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Ruvestal's pre-printed goods-receipt invoice, 160 x 66, 6 lines per inch, 20 cpi: the supplier as
// issuer, the payable titles flowing along the lines from 18 (TitulosRuvestal), at most 13 lines of items
// and observations. Every company prints in it.
void ImprimeNotaEntradaRuvestal(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaRuvestal();

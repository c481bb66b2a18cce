#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;
struct LayoutNotaEntrada;

// Zenthari's pre-printed goods-receipt invoice, 83 x 72, 6 lines per inch, 10 cpi, shown in the preview:
// the client of the host's open invoice as issuer, the invoice's carrier or else the host's, at most 11
// items from line 25, the observation's stored lines after them. Every company prints in it.
void ImprimeNotaEntradaZenthari(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);
const LayoutNotaEntrada& LayoutNotaEntradaZenthari();

// Trundale's form, the same steps and queries: 175 x 96, 8 lines per inch, 20 cpi, at most 20 items from
// line 32.
void ImprimeNotaEntradaTrundale(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);
const LayoutNotaEntrada& LayoutNotaEntradaTrundale();

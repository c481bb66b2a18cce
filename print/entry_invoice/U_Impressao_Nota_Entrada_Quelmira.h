#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;
struct LayoutNumerado;

// Quelmira's invoice form, of the numbering family: 166 x 66, 6 lines per inch, 12 cpi, the print manager
// on, the printer set-up right after opening (cancelled, nothing is numbered or printed). Pages of 14 items
// (13 below a "DE TRANSPORTE" line); the carrier is the invoice's, or else the one the host's record
// names; the number prints nowhere.
void ImprimeNotaEntradaQuelmira(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);
const LayoutNumerado& LayoutNotaEntradaQuelmira();

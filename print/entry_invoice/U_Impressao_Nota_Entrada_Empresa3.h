#pragma once

#include <array>

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// Company 3's pre-printed goods-receipt invoice, 160 x 86, 8 lines per inch, 20 cpi: the supplier as
// issuer, the total in words on one line, two payable titles and the items with their fiscal class. It
// has no export: the Calvosta and Pelmoro layouts hand company 3 to it (EntregaEmpresa3).
void ImprimeNotaEntradaEmpresa3(TComponent* owner, TRDprint* report, double key);
const LayoutNotaEntrada& LayoutNotaEntradaEmpresa3();

// An invoice of company 3 printed (or refused) in its own layout, then the silent abort, so the calling
// layout prints and marks nothing of its own. Any other company returns.
void EntregaEmpresa3(TComponent* owner, TRDprint* report, double key);

// What the Calvosta and Pelmoro layouts share: the page (160 columns, 8 lines per inch, 20 cpi, print
// manager on), the supplier's header query and the printed mark tagged "/*PRG#7873*/", the reference's
// item query; and their item area: the items after the counter's start at the columns given (code,
// description, unit, quantity, unit value, total, ICMS rate), the observations one blank line below in
// pieces of 133 at column 22, at most 20 lines.
LayoutNotaEntrada LayoutCalvostaPelmoro(const char* rotina, int linhas);
void AreaItensCalvostaPelmoro(LayoutNotaEntrada& layout, int inicio, const std::array<int, 7>& colunas);

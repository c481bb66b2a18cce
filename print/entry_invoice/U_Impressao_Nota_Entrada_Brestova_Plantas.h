#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
struct LayoutNotaEntrada;

// The pre-printed layouts of Brestova's plants Tremanta (company 4) and Lomvarra (company 5), 150 x 96,
// 8 lines per inch, 20 cpi. They print whatever invoice they are given; the Brestova layouts hand those
// companies' invoices to them. Tremanta repeats the items in a second list at the foot of the form.
void ImprimeNotaEntradaBrestovaTremanta(TComponent* owner, TRDprint* report, double key);
void ImprimeNotaEntradaBrestovaLomvarra(TComponent* owner, TRDprint* report, double key);
// The Brestova layouts' hand-over: an invoice of company 4 or 5 prints with that plant's layout and the call
// ends with the silent abort; any other company returns to the caller's layout.
void EntregaPlantasBrestova(TComponent* owner, TRDprint* report, double key, double empresa);
const LayoutNotaEntrada& LayoutNotaEntradaBrestovaTremanta();
const LayoutNotaEntrada& LayoutNotaEntradaBrestovaLomvarra();

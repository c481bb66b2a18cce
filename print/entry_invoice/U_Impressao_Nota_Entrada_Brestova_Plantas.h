#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// The layouts of Brestova's plants Tremanta (company 4) and Lomvarra (company 5), 150 x 96. Not built
// yet: each raises an error naming itself, so an invoice of those plants is never printed on the wrong
// form.
void ImprimeNotaEntradaBrestovaTremanta(TComponent* owner, TRDprint* report, double key);
void ImprimeNotaEntradaBrestovaLomvarra(TComponent* owner, TRDprint* report, double key);

#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// Pontavel's pre-printed goods-receipt invoice, 166 x 88, 8 lines per inch, 12 cpi, shown in the
// component's preview: products (kinds "P", "M") from line 26, services (kind "S") from line 42, as many
// pages as the items need, each but the last ending with the amounts carried forward and the total boxes
// filled with asterisks. Every company prints in it.
void ImprimeNotaEntradaPontavel(TComponent* owner, TRDprint* report, double key);

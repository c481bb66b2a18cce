#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;

// FendariKelvora's continuous goods-receipt invoice: 165 x 88, 8 lines per inch, 20 cpi, 32 item slots a page
// from line 24; the header carries the supplier's district and the last page the client and the total at line
// 83. Every company prints with it: its company look-up only warns when it fails.
void ImprimeNotaEntradaFendariKelvora(TComponent* owner, TRDprint* report, double key);

#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// Brestova's transit guide: product lines from line 17 in both sets, one more a page for edible products,
// whose footer lies a line lower but for its origin and transport lines; the first row's batches marked
// once; today's date when no issue date is typed.
const LayoutFormularioCompleto& LayoutGuiaTransitoBrestova();
void ImprimeGuiaTransitoBrestova(TDadosImpressaoCertificado** form);

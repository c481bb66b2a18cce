#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The transit guide of Brestova's Galdrin plant: the places of Brestova's edible certificate for every
// product, the first row's batches marked once, today's date when no issue date is typed, the plant's
// program tag in the edible check and in the marking's query and update.
const LayoutFormularioCompleto& LayoutGuiaTransitoBrestovaGaldrin();
void ImprimeGuiaTransitoBrestovaGaldrin(TDadosImpressaoCertificado** form);

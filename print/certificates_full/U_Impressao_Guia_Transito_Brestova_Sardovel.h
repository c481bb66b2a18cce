#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The transit guide of Brestova's Sardovel plant: twelve product lines a page with the footer right below
// them, one place for every cell in both sets but the transport, the vehicle plate alone as transport, the
// first row's batches marked once, today's date when no issue date is typed.
const LayoutFormularioCompleto& LayoutGuiaTransitoBrestovaSardovel();
void ImprimeGuiaTransitoBrestovaSardovel(TDadosImpressaoCertificado** form);

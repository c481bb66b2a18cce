#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"

// The sanitary certificates and transit guides of Trevanne and Presvane on relatorio1: star-padded
// two-level layouts. Trevanne's take their consignee from the first row and print today's date; the
// certificate's frame and footer start follow the edible value. Presvane's print a production and
// validity line under an item and break the page a line earlier in the guide.

const LayoutEstrelas& LayoutCertificadoSanitarioTrevanne();
const LayoutEstrelas& LayoutGuiaTransitoTrevanne();
const LayoutEstrelas& LayoutCertificadoSanitarioPresvane();
const LayoutEstrelas& LayoutGuiaTransitoPresvane();

void ImprimeCertificadoSanitarioTrevanne(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoTrevanne(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioPresvane(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoPresvane(TDadosImpressaoCertificado** form);

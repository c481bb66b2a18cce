#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// Fendari's transit guide: its own page geometry set before anything else and left so, one place for every
// cell whatever the products, every column seven to the left so the lines start at the page's edge,
// observation lines of 131 characters, the first row's batches marked once.
const LayoutFormularioCompleto& LayoutGuiaTransitoFendari();
void ImprimeGuiaTransitoFendari(TDadosImpressaoCertificado** form);

#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of the Kavrende plant: every cell four columns right, fixed shippers of the
// companies 2 and 6 for other products, today's date in the date block unless the company prints its
// certificate data, the observation trimmed only as a whole.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioKavrende();
void ImprimeCertificadoSanitarioKavrende(TDadosImpressaoCertificado** form);

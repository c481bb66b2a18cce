#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of the Ostrevil plant: its own page geometry, the plant's fixed sender, the
// origin falling back on column SIF only, the vehicle plate as transport, today's date in the edible set's
// page-break footers unless the company prints its certificate data.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioOstrevil();
void ImprimeCertificadoSanitarioOstrevil(TDadosImpressaoCertificado** form);

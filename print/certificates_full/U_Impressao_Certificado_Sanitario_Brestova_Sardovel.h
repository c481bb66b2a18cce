#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of Brestova's Sardovel plant: one place for every cell in both sets but the
// city, the vehicle plate alone as transport, and today's date when no issue date is typed.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaSardovel();
void ImprimeCertificadoSanitarioBrestovaSardovel(TDadosImpressaoCertificado** form);

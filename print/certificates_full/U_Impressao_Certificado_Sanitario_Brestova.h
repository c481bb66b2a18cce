#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// Brestova's sanitary certificate on its pre-printed form: the reference layout of the full-form
// procedure, without differences of its own.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestova();
void ImprimeCertificadoSanitarioBrestova(TDadosImpressaoCertificado** form);

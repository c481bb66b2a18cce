#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// Brestova's sanitary certificate on its pre-printed form: the reference layout of the full-form
// procedure, without differences of its own. Its sets and footer places are those other plants' forms
// start from.
PosicoesRodape PosicoesRodapeBrestova(bool comestivel);
ConjuntoCertificado ConjuntoBrestova(bool comestivel);
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestova();
void ImprimeCertificadoSanitarioBrestova(TDadosImpressaoCertificado** form);

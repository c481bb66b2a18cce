#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of Brestova's Galdrin plant: Brestova's edible set for every product, today's
// date when no issue date is typed, the batch marking tagged in its query and its update.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaGaldrin();
void ImprimeCertificadoSanitarioBrestovaGaldrin(TDadosImpressaoCertificado** form);

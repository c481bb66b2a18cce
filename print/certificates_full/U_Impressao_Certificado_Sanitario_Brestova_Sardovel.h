#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of Brestova's Sardovel plant: one place for every cell in both sets but the
// city, the vehicle plate alone as transport, and today's date when no issue date is typed. The plant's
// guide form starts from its places.
PosicoesRodape PosicoesRodapeBrestovaSardovel(bool comestivel);
// Product lines 17 to 28 and their columns, with a footer at those places.
ConjuntoCertificado ConjuntoBrestovaSardovel(const PosicoesRodape& rodape);
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaSardovel();
void ImprimeCertificadoSanitarioBrestovaSardovel(TDadosImpressaoCertificado** form);

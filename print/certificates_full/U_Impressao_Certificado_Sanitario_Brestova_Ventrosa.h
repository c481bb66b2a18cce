#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

// The sanitary certificate of Brestova's Ventrosa plant: "XXXXXX" for a missing seal time, a two-digit
// year, today's date when no issue date is typed, the consignee cut to 36 characters, and the seal number
// placed by the footer's occasion as the pre-printed form has its field.
const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaVentrosa();
void ImprimeCertificadoSanitarioBrestovaVentrosa(TDadosImpressaoCertificado** form);

#pragma once

#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/datetime.h"

// The single-routine layouts of Nuvendo (base and Para plants), Zenthari, Selvardo and Dorvanel: items page
// by page with the footer of every page, a separator, the observation, the last footer, each routine
// printing everything itself on its client's pre-printed form.

void ImprimeCertificadoSanitarioNuvendo(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoNuvendo(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioNuvendoPara(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoNuvendoPara(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioZenthari(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoSelvardo(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoDorvanel(TDadosImpressaoCertificado** form);

// The company's billing date as the database gives it (KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO); today
// when it gives none, and when the query fails, so a document is never left undated.
TDateTime DataFaturamento(int codigo_empresa);

#pragma once

#include "platform/hostapi/certificate_form.h"

// The loose certificate and guide: everything printed was typed by hand on the host's loose certificate
// form, so the routines read nothing but the form (no database, no settings, no batch marks). Each takes the
// address of the host's form variable and prints one document on the form's relatorio1, which the host has
// opened; the host closes it afterwards.

void ImprimeGuiaTransitoAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form);
void ImprimeCertificadoSanitarioAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form);

#pragma once

#include "platform/hostapi/certificate_form.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"

// The sanitary certificates and transit guides of Lumaris and Xantor on relatorio1: star-padded
// two-level layouts. The guides choose their frame by modeloImpressao (Xantor's two frames print the
// same); the certificates refuse a document without products.

const LayoutEstrelas& LayoutGuiaTransitoLumaris();
const LayoutEstrelas& LayoutGuiaTransitoXantorAlimentos();
const LayoutEstrelas& LayoutCertificadoSanitarioLumaris();
const LayoutEstrelas& LayoutCertificadoSanitarioXantorAlimentos();

void ImprimeGuiaTransitoLumaris(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoXantorAlimentos(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioLumaris(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioXantorAlimentos(TDadosImpressaoCertificado** form);

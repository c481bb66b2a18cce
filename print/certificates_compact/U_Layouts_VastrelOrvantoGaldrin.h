#pragma once

#include "platform/hostapi/certificate_form.h"

// The two-level layouts whose footers are the certificate form's (Vastrel and Orvanto guides, Orvanto
// certificate, Galdrin guide) or, for the Vastrel Mirvolt guide, its own on the same rules. Each prints on
// relatorio1: the items page by page, a separator, the observation memo, the footer of every page.

void ImprimeGuiaTransitoVastrel(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoOrvanto(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoVastrelMirvolt(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoGaldrin(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioOrvanto(TDadosImpressaoCertificado** form);

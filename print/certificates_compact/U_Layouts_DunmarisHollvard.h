#pragma once

#include <string>

#include "platform/hostapi/certificate_form.h"

// The single-routine layouts of Dunmaris, Dunmaris Norte and Hollvard on relatorio2: items page by page,
// the footer of every page, a separator, the observation, the last footer. The Norte certificate and the
// Hollvard pair start each invoice on a page of its own; four of them print the composition query's rows.

void ImprimeCertificadoSanitarioDunmaris(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioDunmarisNorte(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoDunmaris(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoDunmarisNorte(TDadosImpressaoCertificado** form);
void ImprimeCertificadoSanitarioHollvard(TDadosImpressaoCertificado** form);
void ImprimeGuiaTransitoHollvard(TDadosImpressaoCertificado** form);

// The branch rule: when the first row's REMETENTE is "COLVARENA" exactly, the sender is the legal name of
// company 3 ("" without the row) and the shipper "FRIGORIFICO DUNMARIS LTDA"; false otherwise.
bool RegraFilial(const std::string& remetente_linha, std::string& remetente, std::string& embarcador);

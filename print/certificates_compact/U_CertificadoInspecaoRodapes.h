#pragma once

#include <string_view>

#include "platform/hostapi/certificate_form.h"

// The page footers that belong to the host's certificate form: each prints one footer block (totals,
// places, transport, seal, copies, city and date) on the current page of relatorio1, every column moved by
// the form's colunaInicial. Column values come from the row itens stands on. Under the billing method
// "METODO_C" the Vastrel, Orvanto guide and Orvanto certificate footers first copy the page's running
// totals (quantidadeAcumulada, pesoAcumulado) into quantidadeTotal and pesoTotal, which they print; the
// others print the totals the host set. colunaInicial has its value back when a footer returns or fails.

void ImprimeRodapeGuiaVastrel(TDadosImpressaoCertificado& form);
void ImprimeRodapeGuiaOrvanto(TDadosImpressaoCertificado& form);
void ImprimeRodapeGuiaAlternativo(TDadosImpressaoCertificado& form);
void ImprimeRodapeCertificadoOrvanto(TDadosImpressaoCertificado& form);
void ImprimeRodapeGuiaGaldrin(TDadosImpressaoCertificado& form);

// What the footers share with a guide that prints its own footer on the same rules.

// The document's SIFs (sifs closed and opened again), each as the prefix and the SIF from the column
// base + coluna, the base advancing by 5 per SIF and given back afterwards, also on failure.
void ImprimeListaSif(TDadosImpressaoCertificado& form, int linha, int coluna, std::string_view prefixo, int& base);
// The row's OBSERVACAO_CERTIFICADO: its first two pieces of 82 characters, each trimmed and its line
// breaks made blanks, on two lines; the rest is not printed.
void ImprimeNotaCertificado(TDadosImpressaoCertificado& form, int linha, int linha2, int coluna);

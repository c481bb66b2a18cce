#pragma once

#include <string>
#include <vector>

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;
struct LayoutNumerado;

// Dorvanel's invoice form, the numbering family's reference: 140 x 68, 8 lines per inch, 17 cpi, the print
// manager as the host set it. The invoice takes its number at its first print and runs over pages of 19
// items (18 below a "DE TRANSPORTE" line); the party is the client of the host's open invoice, its address
// the context's rural property when the cooperative has it.
void ImprimeNotaEntradaDorvanel(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);
const LayoutNumerado& LayoutNotaEntradaDorvanel();

// The family's queries as Dorvanel sends them, for the layouts told as its differences.
std::vector<std::string> ConsultaCabecalhoDorvanel(bool propriedade);
std::vector<std::string> ConsultaItensDorvanel();

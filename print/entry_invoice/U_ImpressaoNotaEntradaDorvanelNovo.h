#pragma once

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;
struct LayoutNumerado;

// Dorvanel's newer form: the same layout with a wider item line that adds each item's IPI rate and value.
void ImprimeNotaEntradaDorvanelNovo(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);
const LayoutNumerado& LayoutNotaEntradaDorvanelNovo();

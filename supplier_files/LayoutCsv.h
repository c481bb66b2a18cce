#pragma once

#include <string>
#include <string_view>

#include "supplier_files/LeituraArquivo.h"

// The built-in delimited layout ("CSV"): ten fields separated by ";", numbers in kg as written, lines
// numbered from 0.
TItensImportados ImportarLayoutCsv(const TContextoLeitura& contexto);

// The ten fields of the layout, in file order.
enum CampoLayoutCsv {
    clcNumeroCaixa,
    clcCodigoProduto,
    clcDataProducao,
    clcDataValidade,
    clcPesoLiquido,
    clcTaraEmbalagem,
    clcTaraCaixa,
    clcPesoBruto,
    clcQuantidade,
    clcCodigoSif,
};

// Greater than 0 exactly when the text holds at least n separators (n 0 counts as 1, a negative n
// gives 0); the value is the position of the n-th separator within what followed the one before it.
int LocalizaSeparador(int n, std::string_view texto, std::string_view separador);
// Field n (from 1; 0 or less counts as 1) of the text: between the (n-1)-th and the n-th separator, to
// the end of the text when there is no n-th; past the last field, the last field.
std::string ExtraiCampo(int n, std::string_view texto, std::string_view separador);
// ExtraiCampo of the field's number with ";"; a value outside the enumeration counts as the first field.
std::string CampoCsv(CampoLayoutCsv campo, std::string_view linha);

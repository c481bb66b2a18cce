#pragma once

#include <string>

// The product's main bar code and its GTIN rows: the rules that need no form. The detail form's handlers
// of the GTIN page (TF_ProdutosDetalhe, U_ProdutosDetalhe.h) are defined in U_ProdutosCodigoBarras.cpp.

// The bar code without its check digit: the EAN contract followed by the last three digits of the product
// code, padded with zeros to three ("789100000" and 4001 give "789100000001"; 7 gives "...007").
std::string BaseCodigoBarras(const std::string& contrato, double codigo_produto);

// The message that refuses a GTIN row's trimmed code for its standard ("8", "12", "13", "14"), or ""
// when it passes; the internal-use standard ("UI") and any other take every code. The length is
// checked first, then that every character is a digit 0-9.
std::string RecusaGtin(const std::string& padrao, const std::string& codigo);

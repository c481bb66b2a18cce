#pragma once

#include <string>

// The CNPJ with 14 digits in the pattern "99.999.999/9999-99", from the digits of the text (a CPF gets
// zeros in front). The argument is rewritten with the result. A text without digits raises
// EConvertError.
std::string FormataCNPJ(std::string& cnpj);

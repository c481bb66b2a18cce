#include "framework_recv/U_KORVA.h"

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

std::string FormataCNPJ(std::string& cnpj) {
    std::string digitos;
    for (char c : cnpj)
        if (c >= '0' && c <= '9') digitos += c;
    // A number of more than 14 digits is no CNPJ; cutting it would print a wrong document, so it is refused
    // and the text is left as it was.
    const auto inicio = digitos.find_first_not_of('0');
    if (inicio != std::string::npos && digitos.size() - inicio > 14)
        throw EConvertError("'" + cnpj + "' is not a valid CNPJ");
    const std::int64_t numero = StrToInt64(digitos);
    std::string d = IntToStr(numero);
    d.insert(0, 14 - d.size(), '0');
    cnpj = d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
    return cnpj;
}

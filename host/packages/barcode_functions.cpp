#include <string>

#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

namespace {

// The GS1 check digit of the code without its last digit: weights 3 and 1 alternate from the right.
char DigitoGs1(const std::string& codigo) {
    int soma = 0;
    int peso = 3;
    for (auto c = codigo.rbegin(); c != codigo.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = 4 - peso;
    }
    return static_cast<char>('0' + (10 - soma % 10) % 10);
}

}  // namespace

// KORVA.GERA_DIGITO_BARCODE(p_tipo, p_barcode): the check digit of a GTIN-8, -12, -13 or -14 code given
// without it. A code that does not fit its type is refused, so a wrong bar code is never completed.
void RegisterBarcodeFunctions(dbengine::Database& db) {
    db.RegisterRoutine({"KORVA.GERA_DIGITO_BARCODE",
                        true,
                        {dbengine::ArgMode::In, dbengine::ArgMode::In},
                        [](Session&, std::vector<Value>& a) {
                            if (a[0].IsNull() || a[1].IsNull()) return Value();
                            const int64_t tipo = a[0].AsInteger();
                            if (tipo != 8 && tipo != 12 && tipo != 13 && tipo != 14)
                                throw dbengine::Error(20001, "Tipo de código de barras inválido: " + a[0].AsText());
                            const std::string codigo = a[1].AsText();
                            bool digitos = codigo.size() == static_cast<size_t>(tipo - 1);
                            for (char c : codigo) digitos = digitos && c >= '0' && c <= '9';
                            if (!digitos)
                                throw dbengine::Error(
                                    20001, "Código de barras inválido para o tipo " + a[0].AsText() + ": " + codigo);
                            return Value::Text(std::string(1, DigitoGs1(codigo)));
                        }});
}

}  // namespace host

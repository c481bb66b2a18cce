#pragma once

#include <string>

#include "platform/rtl/component.h"

// The amount-in-words component: a value in reais written as Portuguese currency words, in lower case
// ("mil duzentos e trinta e quatro reais e cinquenta e seis centavos"). It starts at the value zero with
// an empty text and computes its text only when a different value is set, so a value of zero keeps the
// text empty. Values are taken to the cent.
class TExtenso : public TComponent {
    VCL_CLASS(TExtenso)
public:
    explicit TExtenso(TComponent* AOwner) : TComponent(AOwner) {}

    double Valor() const { return FValor; }
    void SetValor(double value);
    const std::string& Texto() const { return FTexto; }

private:
    double FValor = 0;
    std::string FTexto;
};

namespace vcl {
// Amounts from this size on (and values that are not numbers) have no words: ERangeError.
inline constexpr double kLimiteExtenso = 1e13;
// The words of an amount (zero gives ""), "menos " in front of a negative one; the text TExtenso shows.
std::string ValorPorExtenso(double valor);
}  // namespace vcl

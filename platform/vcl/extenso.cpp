#include "platform/vcl/extenso.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace vcl {

namespace {

const char* const kUnidades[] = {"",         "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                 "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1..999 in words.
std::string Grupo(int n) {
    if (n == 100) return "cem";
    std::vector<std::string> partes;
    if (n >= 100) partes.push_back(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes.push_back(kDezenas[resto / 10]);
        if (resto % 10) partes.push_back(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes.push_back(kUnidades[resto]);
    }
    std::string out;
    for (const auto& p : partes) out += (out.empty() ? "" : " e ") + p;
    return out;
}

struct Escala {
    const char* singular;
    const char* plural;
};
// Groups of three digits from the lowest: units, thousands, millions ...
const Escala kEscalas[] = {
    {"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

// A whole number in words; the groups are joined by " e " before the last one when it is below a
// hundred or a whole hundred, by a blank otherwise.
std::string Inteiro(std::int64_t n) {
    std::vector<int> grupos;
    for (; n > 0; n /= 1000) grupos.push_back(static_cast<int>(n % 1000));
    std::vector<std::pair<std::string, int>> palavras;  // from the highest group, with its value
    for (int i = static_cast<int>(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[i];
        if (g == 0) continue;
        std::string w;
        if (i == 1 && g == 1) {
            w = "mil";
        } else {
            w = Grupo(g);
            if (i > 0) w += std::string(" ") + (g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        }
        palavras.emplace_back(w, g);
    }
    std::string out;
    for (std::size_t k = 0; k < palavras.size(); ++k) {
        if (k > 0) {
            const int g = palavras[k].second;
            const bool ultimo = k + 1 == palavras.size();
            out += ultimo && (g < 100 || g % 100 == 0) ? " e " : " ";
        }
        out += palavras[k].first;
    }
    return out;
}

}  // namespace

std::string ValorPorExtenso(double valor) {
    // The scale ends at the trillions, and from 10^13 on a double holds the cents too loosely to round them.
    if (!std::isfinite(valor) || std::fabs(valor) >= kLimiteExtenso)
        throw ERangeError("Valor fora da faixa do extenso: " + FloatToStr(valor));
    const std::int64_t centavos_total = std::llround(std::fabs(valor) * 100.0);
    const std::int64_t reais = centavos_total / 100;
    const int centavos = static_cast<int>(centavos_total % 100);
    std::string out;
    if (reais > 0) {
        out = Inteiro(reais);
        // A whole number of millions (or more) takes "de": "um milhão de reais".
        if (reais >= 1000000 && reais % 1000000 == 0) out += " de";
        out += reais == 1 ? " real" : " reais";
    }
    if (centavos > 0) {
        if (!out.empty()) out += " e ";
        out += Grupo(centavos) + (centavos == 1 ? " centavo" : " centavos");
    }
    if (valor < 0 && !out.empty()) out = "menos " + out;
    return out;
}

}  // namespace vcl

void TExtenso::SetValor(double value) {
    if (value == FValor) return;
    FValor = value;
    FTexto = vcl::ValorPorExtenso(value);
}

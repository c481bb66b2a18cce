#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/certificates_compact/U_ImpressaoCompacta.h"

// Shorthands the layout tables are written in.
namespace layouts {

using F = TFonteRodape;

inline TCelulaRodape C(int linha, int coluna, TFonteRodape fonte, std::string nome = "") {
    return TCelulaRodape::Em(linha, coluna, fonte, std::move(nome));
}

// The four cells of an item line: DESCRICAO, PESO (",0.000" right in 15), QUANTIDADE (",0.00" right in
// `largura_quantidade`) and NATUREZA_VOLUME.
inline std::vector<TCelulaItem> Itens(int descricao, int peso, int quantidade, int natureza,
                                      int largura_quantidade = 9) {
    return {{descricao, "DESCRICAO", "", 0},
            {peso, "PESO", ",0.000", 15},
            {quantidade, "QUANTIDADE", ",0.00", largura_quantidade},
            {natureza, "NATUREZA_VOLUME", "", 0}};
}

// The page totals of the two-level footers, both with ",0.000": weight right in 15, quantity in 9.
inline TCelulaRodape Peso(int linha, int coluna) {
    return C(linha, coluna, F::PesoPagina).Formata(",0.000", 15);
}
inline TCelulaRodape Quantidade(int linha, int coluna) {
    return C(linha, coluna, F::QuantidadePagina).Formata(",0.000", 9);
}

// "RODOVIARIO - " and the vehicle plate.
inline TCelulaRodape Rodoviario(int linha, int coluna) {
    return C(linha, coluna, F::Coluna, "PLACA_VEICULO").Envolve("RODOVIARIO - ");
}

// Day, month name and year of the document date, in style 16.
inline std::vector<TCelulaRodape> Data(int linha, int dia, int mes, int ano, const char* formato_ano) {
    return {C(linha, dia, F::Dia).ComEstilo(S10cpi), C(linha, mes, F::Mes).ComEstilo(S10cpi),
            C(linha, ano, F::Ano).Formata(formato_ano).ComEstilo(S10cpi)};
}

// The choice of a layout that has one format.
inline std::function<const TFormatoEstrelas&(TDadosImpressaoCertificado&, int)> Sempre(const TFormatoEstrelas& f) {
    return [&f](TDadosImpressaoCertificado&, int) -> const TFormatoEstrelas& { return f; };
}

inline std::vector<TCelulaRodape> Junta(std::vector<TCelulaRodape> a, const std::vector<TCelulaRodape>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace layouts

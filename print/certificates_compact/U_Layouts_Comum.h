#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/certificates_compact/U_ImpressaoCompacta.h"

// Shorthands the layout tables are written in.
namespace layouts {

using F = FonteCelula;

inline CelulaCertificado C(int linha, int coluna, FonteCelula fonte, std::string nome = "") {
    return CelulaCertificado::Em(linha, coluna, fonte, std::move(nome));
}

// The columns of an item line: DESCRICAO, PESO (",0.000" right in 15), QUANTIDADE (",0.00" right in
// LarguraQuantidade) and NATUREZA_VOLUME.
struct ColunasItens {
    int Descricao = 0;
    int Peso = 0;
    int Quantidade = 0;
    int Natureza = 0;
    int LarguraQuantidade = 9;
};

// An item cell of a column's text, and of a number with its mask right-aligned in a width.
inline CelulaItem Texto(int coluna, std::string campo, TFonteEstilo estilo = S17cpi, int corte = 0) {
    CelulaItem c;
    c.Coluna = coluna;
    c.Campo = std::move(campo);
    c.Corte = corte;
    c.Estilo = estilo;
    return c;
}
inline CelulaItem Numero(int coluna, std::string campo, std::string formato, int largura,
                         TFonteEstilo estilo = S17cpi) {
    CelulaItem c = Texto(coluna, std::move(campo), estilo);
    c.Formato = std::move(formato);
    c.Largura = largura;
    return c;
}

inline std::vector<CelulaItem> Itens(const ColunasItens& c) {
    return {Texto(c.Descricao, "DESCRICAO"), Numero(c.Peso, "PESO", ",0.000", 15),
            Numero(c.Quantidade, "QUANTIDADE", ",0.00", c.LarguraQuantidade), Texto(c.Natureza, "NATUREZA_VOLUME")};
}

// The page totals of the two-level footers, both with ",0.000": weight right in 15, quantity in 9.
inline CelulaCertificado Peso(int linha, int coluna) {
    return C(linha, coluna, F::PesoPagina).Formata(",0.000", 15);
}
inline CelulaCertificado Quantidade(int linha, int coluna) {
    return C(linha, coluna, F::QuantidadePagina).Formata(",0.000", 9);
}

// "RODOVIARIO - " and the vehicle plate.
inline CelulaCertificado Rodoviario(int linha, int coluna) {
    return C(linha, coluna, F::Coluna, "PLACA_VEICULO").Envolve("RODOVIARIO - ");
}

// Day, month name and year of the document date on one line, in style 16.
struct ColunasData {
    int Linha = 0;
    int Dia = 0;
    int Mes = 0;
    int Ano = 0;
    const char* FormatoAno = "YYYY";
    TFonteEstilo Estilo = S10cpi;
};

inline std::vector<CelulaCertificado> Data(const ColunasData& d) {
    return {C(d.Linha, d.Dia, F::Dia).ComEstilo(d.Estilo), C(d.Linha, d.Mes, F::Mes).ComEstilo(d.Estilo),
            C(d.Linha, d.Ano, F::Ano).Formata(d.FormatoAno).ComEstilo(d.Estilo)};
}

// The choice of a layout that has one format.
inline std::function<const FormatoEstrelas&(TDadosImpressaoCertificado&, int)> Sempre(const FormatoEstrelas& f) {
    return [&f](TDadosImpressaoCertificado&, int) -> const FormatoEstrelas& { return f; };
}

inline std::vector<CelulaCertificado> Junta(std::vector<CelulaCertificado> a, const std::vector<CelulaCertificado>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "DIVERSOS" in the consignee and destination cells while diversosConsignatarios is set, else the
// document consignee and column DESTINO of the row itens stands on; never the typed texts.
inline std::string ConsignatarioOuDiversos(ImpressaoCompacta& p) {
    return p.Form().diversosConsignatarios() ? std::string("DIVERSOS") : p.Consignatario;
}
inline std::string DestinoOuDiversos(ImpressaoCompacta& p) {
    return p.Form().diversosConsignatarios() ? std::string("DIVERSOS") : p.Form().itens().AsString("DESTINO");
}

}  // namespace layouts

#include "print/certificates_compact/U_Layouts_LumarisXantor.h"

#include "print/certificates_compact/U_Layouts_Comum.h"

using namespace layouts;

namespace {

// The city of the guides: the item's city and a comma, right-aligned in 24, style 16.
CelulaCertificado Cidade(int linha, int coluna) {
    return C(linha, coluna, F::Coluna, "CIDADE").Envolve("", ",").Alinha(24).ComEstilo(S10cpi);
}

// The marker goes on the line the footer leaves, at column 125.

// ImprimeRodapeGuiaLumaris: body lines 15 to 23, marker line 26.
const FormatoEstrelas& FormatoGuiaLumaris() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 15, .LinhasPagina = 9, .ColunaMarcador = 125, .AvancoRodape = 2},
        .Itens = Itens({.Descricao = 8, .Peso = 70, .Quantidade = 90, .Natureza = 110}),
        .Observacao = BlocoEstrelas{.Separador = "", .Largura = 128, .Coluna = 8},
        .Rodape = Junta(
            {C(25, 25, F::Notas), C(25, 57, F::Serie), Peso(25, 70), Quantidade(25, 90), C(25, 110, F::Temperatura),
             C(27, 32, F::PontoEmbarque), C(27, 92, F::Remetente), C(28, 30, F::Marca), C(28, 97, F::Consignatario),
             C(29, 37, F::Origem), C(29, 95, F::EmbarcadorColuna), C(30, 30, F::Texto, "RODOVIARIO"),
             C(30, 55, F::Embarcador), C(30, 90, F::Destino), C(31, 39, F::HoraLacre),
             C(31, 92, F::Coluna, "NUMERO_LACRE"), C(33, 78, F::Vias), Cidade(35, 50)},
            Data({.Linha = 35, .Dia = 95, .Mes = 108, .Ano = 134, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeGuiaLumarisAlternativo: body lines 16 to 27, marker line 30.
const FormatoEstrelas& FormatoGuiaLumarisAlternativo() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 16, .LinhasPagina = 12, .ColunaMarcador = 125, .AvancoRodape = 2},
        .Itens = Itens({.Descricao = 8, .Peso = 70, .Quantidade = 90, .Natureza = 114}),
        .Observacao = BlocoEstrelas{.Separador = "", .Largura = 128, .Coluna = 8},
        .Rodape = Junta(
            {C(29, 32, F::Notas), C(29, 63, F::Serie), Peso(29, 70), Quantidade(29, 90), C(29, 114, F::Temperatura),
             C(31, 27, F::PontoEmbarque), C(31, 98, F::Remetente), C(33, 26, F::Marca), C(33, 103, F::Consignatario),
             C(35, 35, F::Origem), C(35, 102, F::Embarcador), Rodoviario(37, 28), C(37, 97, F::Destino),
             C(39, 36, F::HoraLacre), C(39, 100, F::Coluna, "NUMERO_LACRE"), C(41, 75, F::Vias), Cidade(49, 50)},
            Data({.Linha = 49, .Dia = 92, .Mes = 103, .Ano = 134, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeGuiaXantorAlimentos and its alternative, which print the same: body lines 12 to 23; the
// footer leaves the running line, so the marker shares line 24 with the footer's first line.
const FormatoEstrelas& FormatoGuiaXantor() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 12, .LinhasPagina = 12, .ColunaMarcador = 125, .AvancoRodape = 0},
        .Itens = Itens({.Descricao = 13, .Peso = 75, .Quantidade = 95, .Natureza = 119}),
        .Observacao = BlocoEstrelas{.Separador = "", .Largura = 125, .Coluna = 13},
        .Rodape = Junta(
            {C(24, 33, F::Notas), C(24, 64, F::Serie), Peso(24, 75), Quantidade(24, 95), C(24, 119, F::Temperatura),
             C(25, 36, F::PontoEmbarque), C(25, 100, F::Remetente), C(26, 30, F::Marca).Se(kDesdobramento),
             C(26, 34, F::Coluna, "MARCA").Se(kSemDesdobramento), C(26, 104, F::Consignatario).Corta(34),
             C(27, 44, F::Origem), C(27, 102, F::Embarcador), Rodoviario(28, 36), C(28, 97, F::Destino),
             C(29, 45, F::HoraLacre), C(29, 101, F::Coluna, "NUMERO_LACRE"), C(30, 87, F::Vias), Cidade(33, 38)},
            Data({.Linha = 33, .Dia = 84, .Mes = 95, .Ano = 132, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeCertificadoLumaris: body lines 14 to 23, marker line 25; no city.
const FormatoEstrelas& FormatoCertificadoLumaris() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 14, .LinhasPagina = 10, .ColunaMarcador = 125, .AvancoRodape = 1},
        .Itens = Itens({.Descricao = 5, .Peso = 78, .Quantidade = 95, .Natureza = 111}),
        .Observacao = BlocoEstrelas{.Separador = " ", .Largura = 132, .Coluna = 5},
        .Rodape = Junta(
            {C(24, 20, F::Notas), C(24, 54, F::Serie), Peso(24, 78), Quantidade(24, 95), C(24, 111, F::Temperatura),
             C(26, 25, F::PontoEmbarque), C(26, 93, F::Remetente), C(27, 24, F::Marca), C(27, 94, F::Consignatario),
             C(28, 28, F::Origem), C(28, 93, F::Embarcador), Rodoviario(29, 25), C(29, 92, F::Destino),
             C(30, 29, F::HoraLacre), C(30, 93, F::Coluna, "NUMERO_LACRE"), C(31, 61, F::Vias)},
            Data({.Linha = 33, .Dia = 95, .Mes = 105, .Ano = 134, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeCertificadoXantorAlimentos: body lines 12 to 22, marker line 25; no city.
const FormatoEstrelas& FormatoCertificadoXantor() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 12, .LinhasPagina = 11, .ColunaMarcador = 125, .AvancoRodape = 2},
        .Itens = Itens({.Descricao = 7, .Peso = 75, .Quantidade = 95, .Natureza = 120}),
        .Observacao = BlocoEstrelas{.Separador = " ", .Largura = 130, .Coluna = 7},
        .Rodape = Junta(
            {C(24, 25, F::Notas), C(24, 55, F::Serie), Peso(24, 75), Quantidade(24, 95), C(24, 120, F::Temperatura),
             C(26, 25, F::PontoEmbarque), C(26, 87, F::Remetente), C(27, 23, F::Marca),
             C(27, 89, F::Consignatario).Corta(34), C(28, 32, F::Origem), C(28, 88, F::Embarcador), Rodoviario(29, 25),
             C(29, 84, F::Destino), C(30, 32, F::HoraLacre), C(30, 87, F::Coluna, "NUMERO_LACRE"), C(31, 64, F::Vias)},
            Data({.Linha = 34, .Dia = 87, .Mes = 95, .Ano = 132, .FormatoAno = "YY"}))};
    return k;
}

LayoutEstrelas Layout(std::string etiqueta_comestivel,
                      std::function<const FormatoEstrelas&(TDadosImpressaoCertificado&, int)> formato) {
    LayoutEstrelas l;
    l.EtiquetaComestivel = std::move(etiqueta_comestivel);
    l.Formato = std::move(formato);
    return l;
}

}  // namespace

const LayoutEstrelas& LayoutGuiaTransitoLumaris() {
    static const LayoutEstrelas k = Layout("", [](TDadosImpressaoCertificado& form, int) -> const FormatoEstrelas& {
        return form.modeloImpressao() == 0 ? FormatoGuiaLumaris() : FormatoGuiaLumarisAlternativo();
    });
    return k;
}

const LayoutEstrelas& LayoutGuiaTransitoXantorAlimentos() {
    static const LayoutEstrelas k = Layout("", Sempre(FormatoGuiaXantor()));
    return k;
}

const LayoutEstrelas& LayoutCertificadoSanitarioLumaris() {
    static const LayoutEstrelas k = Layout("/*PRG#8936*/", Sempre(FormatoCertificadoLumaris()));
    return k;
}

const LayoutEstrelas& LayoutCertificadoSanitarioXantorAlimentos() {
    static const LayoutEstrelas k = [] {
        LayoutEstrelas l = Layout("/*PRG#8992*/", Sempre(FormatoCertificadoXantor()));
        l.CorteConsignatario = 34;
        return l;
    }();
    return k;
}

void ImprimeGuiaTransitoLumaris(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoLumaris());
}

void ImprimeGuiaTransitoXantorAlimentos(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoXantorAlimentos());
}

void ImprimeCertificadoSanitarioLumaris(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioLumaris());
}

void ImprimeCertificadoSanitarioXantorAlimentos(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioXantorAlimentos());
}

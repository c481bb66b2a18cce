#include "print/certificates_compact/U_Layouts_TrevannePresvane.h"

#include "framework/U_TextoImpressao.h"
#include "platform/rtl/strutils.h"
#include "print/certificates_compact/U_Layouts_Comum.h"

using namespace layouts;

namespace {

// ImprimeRodapeCertificadoTrevanne for edible products: body lines 15 to 24, marker line 25.
const FormatoEstrelas& FormatoCertificadoTrevanneComestivel() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 15, .LinhasPagina = 10, .ColunaMarcador = 124, .AvancoRodape = 0},
        .Itens = Itens({.Descricao = 4, .Peso = 72, .Quantidade = 92, .Natureza = 109}),
        .Observacao = {.Largura = 132, .Coluna = 4},
        .Rodape = Junta(
            {C(25, 22, F::Notas), C(25, 55, F::Serie), Peso(25, 72), Quantidade(25, 92), C(25, 109, F::Temperatura),
             C(27, 33, F::PontoEmbarque), C(27, 89, F::RemetenteColuna), C(28, 33, F::Marca),
             C(28, 89, F::Consignatario), C(29, 33, F::Origem), C(29, 89, F::EmbarcadorColuna), Rodoviario(30, 33),
             C(30, 89, F::Destino), C(31, 33, F::HoraLacre), C(31, 89, F::Coluna, "NUMERO_LACRE"),
             C(33, 71, F::ViasSempre), C(35, 62, F::ColunaEmpresa, "CIDADE").Envolve("", ",").Alinha(30)},
            Data({.Linha = 35, .Dia = 94, .Mes = 107, .Ano = 130, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeCertificadoTrevanne for other products: body lines 12 to 23; the footer's lines count from
// the running line, which an edible value of 0 first moves one line down.
FormatoEstrelas FormatoCertificadoTrevanneOutros(int avanco_rodape) {
    return {.Quadro = {.PrimeiraLinha = 12,
                       .LinhasPagina = 12,
                       .ColunaMarcador = 124,
                       .AvancoRodape = avanco_rodape,
                       .RodapeRelativo = true},
            .Itens = Itens({.Descricao = 4, .Peso = 76, .Quantidade = 96, .Natureza = 113}),
            .Observacao = {.Largura = 132, .Coluna = 4},
            .Rodape = Junta(
                {C(0, 22, F::Notas), C(0, 55, F::Serie), Peso(0, 76), Quantidade(0, 96), C(0, 113, F::Temperatura),
                 C(2, 89, F::RemetenteColuna), C(3, 89, F::Consignatario), C(4, 89, F::EmbarcadorColuna),
                 C(5, 89, F::Destino), C(6, 33, F::HoraLacre), C(6, 89, F::Coluna, "NUMERO_LACRE")},
                Data({.Linha = 10, .Dia = 75, .Mes = 103, .Ano = 121, .FormatoAno = "YY"}))};
}

// ImprimeRodapeGuiaTrevanne: body lines 15 to 24; the footer first moves the running line, marker line 26.
const FormatoEstrelas& FormatoGuiaTrevanne() {
    static const FormatoEstrelas k{
        .Quadro = {.PrimeiraLinha = 15, .LinhasPagina = 10, .ColunaMarcador = 125, .AvancoRodape = 1},
        .Itens = Itens({.Descricao = 5, .Peso = 77, .Quantidade = 97, .Natureza = 114}),
        .Observacao = {.Largura = 132, .Coluna = 5},
        .Rodape = Junta({C(26, 20, F::Notas), C(26, 53, F::Serie), Peso(26, 77), Quantidade(26, 97),
                         C(26, 114, F::Temperatura), C(28, 34, F::PontoEmbarque), C(28, 90, F::RemetenteColuna),
                         C(29, 34, F::Marca), C(29, 90, F::Consignatario), C(30, 34, F::Origem),
                         C(30, 90, F::EmbarcadorColuna), Rodoviario(31, 34), C(31, 90, F::Destino),
                         C(32, 34, F::HoraLacre), C(32, 90, F::Coluna, "NUMERO_LACRE"), C(34, 70, F::ViasSempre)},
                        Data({.Linha = 36, .Dia = 95, .Mes = 108, .Ano = 131, .FormatoAno = "YY"}))};
    return k;
}

// ImprimeRodapeCertificadoPresvane and ImprimeRodapeGuiaPresvane: fixed lines, the running line left as it
// is; no page quantity.
std::vector<CelulaCertificado> RodapePresvane() {
    return Junta(
        {C(38, 20, F::Notas), C(38, 78, F::Serie), Peso(38, 93), C(38, 130, F::Temperatura),
         C(41, 29, F::PontoEmbarque), C(41, 96, F::Remetente), C(42, 28, F::Marca), C(42, 98, F::Consignatario),
         C(43, 35, F::OrigemForaMetodoC), C(43, 95, F::Embarcador), C(44, 28, F::Coluna, "MEIO_TRANSPORTE"),
         C(44, 93, F::Destino), C(45, 43, F::HoraLacre), C(46, 25, F::Coluna, "NUMERO_LACRE"), C(47, 94, F::Vias),
         C(51, 67, F::Coluna, "CIDADE").Alinha(24).ComEstilo(S10cpi)},
        Data({.Linha = 51, .Dia = 115, .Mes = 124, .Ano = 152, .FormatoAno = "YYYY"}));
}

// Body lines 15 to 36. The certificate breaks before an item when 22 lines are used and puts the marker
// on the last body line printed; the guide breaks when 21 are used, the marker on the running line.
FormatoEstrelas FormatoPresvane(bool certificado) {
    return {.Quadro = {.PrimeiraLinha = 15,
                       .LinhasPagina = 22,
                       .LimiteItem = certificado ? 22 : 21,
                       .ColunaMarcador = 135,
                       .MarcadorItens = certificado ? LinhaMarcador::UltimaImpressa : LinhaMarcador::Corrente},
            .Itens = Itens({.Descricao = 7,
                            .Peso = 93,
                            .Quantidade = 113,
                            .Natureza = 130,
                            .LarguraQuantidade = certificado ? 12 : 9}),
            .Observacao = {.Fontes = {FonteObservacao::ObservacaoCorpo}, .Largura = 150, .Coluna = 7},
            .Rodape = RodapePresvane()};
}

// Under an item, when the box is ticked and the item has one: its production and validity text on the
// next line, filled up with stars to 150 characters.
void LinhaValidadePresvane(ImpressaoCompacta& p) {
    const std::string validade = Trim(p.Form().itens().AsString("producao_validade_produto"));
    if (validade.empty() || !p.Form().imprimeDataValidade()) return;
    ++p.Linha;
    p.ImprimeCorpo(p.Linha, 7, validade + RepeteCaracter('*', 150 - Length(validade)));
}

LayoutEstrelas LayoutTrevanne(const char* etiqueta) {
    LayoutEstrelas l;
    l.EtiquetaComestivel = etiqueta;
    l.Textos = TextosDocumento::Colunas;
    l.DataHoje = true;
    return l;
}

LayoutEstrelas LayoutPresvane(bool certificado, const FormatoEstrelas& formato) {
    LayoutEstrelas l;
    if (certificado) l.EtiquetaLotes = "/*PRG# 6111*/";
    l.AposItem = LinhaValidadePresvane;
    l.Formato = Sempre(formato);
    return l;
}

}  // namespace

const LayoutEstrelas& LayoutCertificadoSanitarioTrevanne() {
    static const LayoutEstrelas k = [] {
        LayoutEstrelas l = LayoutTrevanne("/*PRG#8641*/");
        l.Formato = [](TDadosImpressaoCertificado&, int comestivel) -> const FormatoEstrelas& {
            static const FormatoEstrelas kOutrosZero = FormatoCertificadoTrevanneOutros(1);
            static const FormatoEstrelas kOutros = FormatoCertificadoTrevanneOutros(0);
            return comestivel == 1 ? FormatoCertificadoTrevanneComestivel() : comestivel == 0 ? kOutrosZero : kOutros;
        };
        return l;
    }();
    return k;
}

const LayoutEstrelas& LayoutGuiaTransitoTrevanne() {
    static const LayoutEstrelas k = [] {
        LayoutEstrelas l = LayoutTrevanne("/*PRG#8637*/");
        l.Formato = Sempre(FormatoGuiaTrevanne());
        return l;
    }();
    return k;
}

const LayoutEstrelas& LayoutCertificadoSanitarioPresvane() {
    static const FormatoEstrelas kFormato = FormatoPresvane(true);
    static const LayoutEstrelas k = LayoutPresvane(true, kFormato);
    return k;
}

const LayoutEstrelas& LayoutGuiaTransitoPresvane() {
    static const FormatoEstrelas kFormato = FormatoPresvane(false);
    static const LayoutEstrelas k = LayoutPresvane(false, kFormato);
    return k;
}

void ImprimeCertificadoSanitarioTrevanne(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioTrevanne());
}

void ImprimeGuiaTransitoTrevanne(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoTrevanne());
}

void ImprimeCertificadoSanitarioPresvane(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioPresvane());
}

void ImprimeGuiaTransitoPresvane(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoPresvane());
}

#include "print/certificates_full/U_Impressao_Guia_Transito_Fendari.h"

namespace {

// Edible or not, the products print at the same places: item lines 17 to 30, the footer on 33 to 49.
ConjuntoCertificado Conjunto() {
    PosicoesRodape p;
    p.Notas = {33, 25};
    p.Serie = {33, 48};
    p.PesoPagina = {33, 75};
    p.QuantidadePagina = {33, 93};
    p.Temperatura = {33, 122};
    p.PontoEmbarque = {36, 29};
    p.Remetente = {36, 90};
    p.Marca = {38, 29};
    p.Consignatario = {38, 90};
    p.EstabelecimentoOrigem = {40, 39};
    p.Embarcador = {40, 90};
    p.Transporte = {42, 32};
    p.Destino = {42, 90};
    p.HoraLacre = {44, 49};
    p.NumeroLacre = {44, 90};
    p.Vias = {46, 88};
    p.Cidade = {49, 40};
    p.Dia = {49, 80};
    p.Mes = {49, 90};
    p.Ano = {49, 130};
    ConjuntoCertificado s;
    s.PrimeiraLinha = 17;
    s.Capacidade = 14;
    s.ColunaBase = -7;
    s.LarguraObservacao = 131;
    s.ColunaDescricao = 8;
    s.ColunaPeso = 75;
    s.ColunaQuantidade = 93;
    s.ColunaNatureza = 115;
    s.ColunaObservacao = 8;
    s.Rodape = RodapeFormularioCompleto(p);
    return s;
}

}  // namespace

const LayoutFormularioCompleto& LayoutGuiaTransitoFendari() {
    // The guide form takes 48 lines of 136 columns at 8 lines per inch and 17 characters per inch, set
    // before the edible check so an order without products leaves it too. Its date block lies on line 49,
    // which the component takes on a page of 48 lines.
    static const LayoutFormularioCompleto kLayout = [] {
        LayoutFormularioCompleto l = LayoutGuiaTransito(Conjunto(), Conjunto(), false);
        l.Geometria = GeometriaCertificado{
            .Linhas = 48, .Colunas = 136, .LPP = Oito, .Fonte = S17cpp, .AntesDaVerificacao = true};
        return l;
    }();
    return kLayout;
}

void ImprimeGuiaTransitoFendari(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutGuiaTransitoFendari());
}

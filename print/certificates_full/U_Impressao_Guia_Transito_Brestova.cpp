#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova.h"

namespace {

ConjuntoCertificado Conjunto(bool comestivel) {
    const int r = comestivel ? 1 : 0;  // set A's footer sits one line lower, but on lines 42 and 44
    PosicoesRodape p;
    p.Notas = {35 + r, 30};
    p.Serie = {35 + r, 60};
    p.PesoPagina = {35 + r, 80};
    p.QuantidadePagina = {35 + r, 103};
    p.Temperatura = {35 + r, 122};
    p.PontoEmbarque = {37 + r, 37};
    p.Remetente = {37 + r, 107};
    p.Marca = {39 + r, 37};
    p.Consignatario = {39 + r, 107};
    p.EstabelecimentoOrigem = {42, 49};
    p.Embarcador = {42, 107};
    p.Transporte = {44, comestivel ? 37 : 36};
    p.Destino = {44, 107};
    p.HoraLacre = {46 + r, 49};
    p.NumeroLacre = {46 + r, 107};
    p.Vias = {48 + r, 104};
    p.Cidade = {50 + r, 64};
    p.Dia = {50 + r, 101};
    p.Mes = {50 + r, 115};
    p.Ano = {50 + r, 150};
    ConjuntoCertificado s;
    s.PrimeiraLinha = 17;
    s.Capacidade = comestivel ? 18 : 17;
    s.ColunaDescricao = 8;
    s.ColunaPeso = 80;
    s.ColunaQuantidade = 103;
    s.ColunaNatureza = 122;
    s.ColunaObservacao = 8;
    s.Rodape = RodapeFormularioCompleto(p);
    return s;
}

}  // namespace

const LayoutFormularioCompleto& LayoutGuiaTransitoBrestova() {
    static const LayoutFormularioCompleto kLayout = LayoutGuiaTransito(Conjunto(true), Conjunto(false), true);
    return kLayout;
}

void ImprimeGuiaTransitoBrestova(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutGuiaTransitoBrestova());
}

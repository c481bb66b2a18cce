#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"

// Both sets print at the same places; only the city moves two columns left for other products.
PosicoesRodape PosicoesRodapeBrestovaSardovel(bool comestivel) {
    PosicoesRodape p;
    p.Notas = {29, 30};
    p.Serie = {29, 60};
    p.PesoPagina = {29, 85};
    p.QuantidadePagina = {29, 106};
    p.Temperatura = {29, 132};
    p.PontoEmbarque = {33, 37};
    p.Remetente = {33, 106};
    p.Marca = {35, 37};
    p.Consignatario = {35, 106};
    p.EstabelecimentoOrigem = {37, 40};
    p.Embarcador = {37, 106};
    p.Transporte = {39, 34};
    p.Destino = {39, 106};
    p.HoraLacre = {41, 49};
    p.NumeroLacre = {41, 106};
    p.Vias = {43, 85};
    p.Cidade = {47, comestivel ? 64 : 62};
    p.Dia = {47, 101};
    p.Mes = {47, 117};
    p.Ano = {47, 150};
    p.ColunaTransporte = "PLACA_VEICULO";
    return p;
}

ConjuntoCertificado ConjuntoBrestovaSardovel(const PosicoesRodape& rodape) {
    ConjuntoCertificado s;
    s.PrimeiraLinha = 17;
    s.Capacidade = 12;
    s.ColunaDescricao = 8;
    s.ColunaPeso = 85;
    s.ColunaQuantidade = 106;
    s.ColunaNatureza = 130;
    s.ColunaObservacao = 8;
    s.Rodape = RodapeFormularioCompleto(rodape);
    return s;
}

const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaSardovel() {
    static const LayoutFormularioCompleto kLayout = [] {
        LayoutFormularioCompleto l;
        l.Comestivel = ConjuntoBrestovaSardovel(PosicoesRodapeBrestovaSardovel(true));
        l.Outros = ConjuntoBrestovaSardovel(PosicoesRodapeBrestovaSardovel(false));
        l.DataDeHojeSemEmissao = true;
        return l;
    }();
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestovaSardovel(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestovaSardovel());
}

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"

// Set A (edible products) and set B share the columns but for a few cells, and set B's footer sits one
// line higher except for the seal line and the copies.
PosicoesRodape PosicoesRodapeBrestova(bool comestivel) {
    const int r = comestivel ? 0 : -1;  // footer lines of set B
    return {
        .Notas = {.Linha = 35 + r, .Coluna = 30},
        .Serie = {.Linha = 35 + r, .Coluna = 60},
        .PesoPagina = {.Linha = 35 + r, .Coluna = comestivel ? 80 : 78},
        .QuantidadePagina = {.Linha = 35 + r, .Coluna = comestivel ? 103 : 100},
        .Temperatura = {.Linha = 35 + r, .Coluna = comestivel ? 122 : 120},
        .PontoEmbarque = {.Linha = 37 + r, .Coluna = 37},
        .Remetente = {.Linha = 37 + r, .Coluna = 106},
        .Marca = {.Linha = 39 + r, .Coluna = 37},
        .Consignatario = {.Linha = 39 + r, .Coluna = 106},
        .EstabelecimentoOrigem = {.Linha = 41 + r, .Coluna = 49},
        .Embarcador = {.Linha = 41 + r, .Coluna = 106},
        .Transporte = {.Linha = 43 + r, .Coluna = 36},
        .Destino = {.Linha = 43 + r, .Coluna = 106},
        .HoraLacre = {.Linha = 45, .Coluna = 49},
        .NumeroLacre = {.Linha = 45, .Coluna = 106},
        .Vias = {.Linha = 47, .Coluna = comestivel ? 99 : 95},
        .Cidade = {.Linha = 50 + r, .Coluna = comestivel ? 64 : 62},
        .Dia = {.Linha = 50 + r, .Coluna = 101},
        .Mes = {.Linha = 50 + r, .Coluna = 115},
        .Ano = {.Linha = 50 + r, .Coluna = 150},
    };
}

ConjuntoCertificado ConjuntoBrestova(bool comestivel) {
    return {.PrimeiraLinha = comestivel ? 16 : 19,
            .Capacidade = comestivel ? 18 : 14,
            .ColunaDescricao = 8,
            .ColunaPeso = comestivel ? 80 : 78,
            .ColunaQuantidade = comestivel ? 103 : 100,
            .ColunaNatureza = comestivel ? 122 : 119,
            .ColunaObservacao = 8,
            .Rodape = RodapeFormularioCompleto(PosicoesRodapeBrestova(comestivel))};
}

const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestova() {
    static const LayoutFormularioCompleto kLayout{.Comestivel = ConjuntoBrestova(true),
                                                  .Outros = ConjuntoBrestova(false)};
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestova(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestova());
}

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"

namespace {

// Both sets print at the same places; only the city moves two columns left for other products.
ConjuntoCertificado Conjunto(bool comestivel) {
    return {.PrimeiraLinha = 17,
            .Capacidade = 12,
            .ColunaDescricao = 8,
            .ColunaPeso = 85,
            .ColunaQuantidade = 106,
            .ColunaNatureza = 130,
            .ColunaObservacao = 8,
            .Rodape = RodapeFormularioCompleto({
                .Notas = {.Linha = 29, .Coluna = 30},
                .Serie = {.Linha = 29, .Coluna = 60},
                .PesoPagina = {.Linha = 29, .Coluna = 85},
                .QuantidadePagina = {.Linha = 29, .Coluna = 106},
                .Temperatura = {.Linha = 29, .Coluna = 132},
                .PontoEmbarque = {.Linha = 33, .Coluna = 37},
                .Remetente = {.Linha = 33, .Coluna = 106},
                .Marca = {.Linha = 35, .Coluna = 37},
                .Consignatario = {.Linha = 35, .Coluna = 106},
                .EstabelecimentoOrigem = {.Linha = 37, .Coluna = 40},
                .Embarcador = {.Linha = 37, .Coluna = 106},
                .Transporte = {.Linha = 39, .Coluna = 34},
                .Destino = {.Linha = 39, .Coluna = 106},
                .HoraLacre = {.Linha = 41, .Coluna = 49},
                .NumeroLacre = {.Linha = 41, .Coluna = 106},
                .Vias = {.Linha = 43, .Coluna = 85},
                .Cidade = {.Linha = 47, .Coluna = comestivel ? 64 : 62},
                .Dia = {.Linha = 47, .Coluna = 101},
                .Mes = {.Linha = 47, .Coluna = 117},
                .Ano = {.Linha = 47, .Coluna = 150},
                .ColunaTransporte = "PLACA_VEICULO",
            })};
}

}  // namespace

const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaSardovel() {
    static const LayoutFormularioCompleto kLayout{
        .Comestivel = Conjunto(true), .Outros = Conjunto(false), .DataDeHojeSemEmissao = true};
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestovaSardovel(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestovaSardovel());
}

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Ventrosa.h"

namespace {

// The sets share the lines and all columns but the temperature, the city and the seal number. The seal
// number's field of the pre-printed form is reached at another column by occasion: for edible products at
// 112 on the page breaks and 115 on the last page, for the others at 115 between product lines and 112 on
// the closing page break and the last page.
ConjuntoCertificado Conjunto(bool comestivel) {
    PosicoesRodape p{
        .Notas = {.Linha = 38, .Coluna = 30},
        .Serie = {.Linha = 38, .Coluna = 60},
        .PesoPagina = {.Linha = 38, .Coluna = 77},
        .QuantidadePagina = {.Linha = 38, .Coluna = 100},
        .Temperatura = {.Linha = 38, .Coluna = comestivel ? 132 : 130},
        .PontoEmbarque = {.Linha = 40, .Coluna = 37},
        .Remetente = {.Linha = 40, .Coluna = 110},
        .Marca = {.Linha = 42, .Coluna = 37},
        .Consignatario = {.Linha = 42, .Coluna = 112},
        .EstabelecimentoOrigem = {.Linha = 44, .Coluna = 40},
        .Embarcador = {.Linha = 44, .Coluna = 112},
        .Transporte = {.Linha = 46, .Coluna = 34},
        .Destino = {.Linha = 46, .Coluna = 112},
        .HoraLacre = {.Linha = 48, .Coluna = 49},
        .NumeroLacre = {.Linha = 48, .Coluna = comestivel ? 112 : 115},
        .Vias = {.Linha = 50, .Coluna = 90},
        .Cidade = {.Linha = 53, .Coluna = comestivel ? 64 : 62},
        .Dia = {.Linha = 53, .Coluna = 101},
        .Mes = {.Linha = 53, .Coluna = 117},
        .Ano = {.Linha = 53, .Coluna = 150},
        .FormatoAno = "YY",
        .HoraLacreAusente = "XXXXXX",
        .CorteConsignatario = 36,
    };
    auto lacre = [p](int coluna) {
        PosicoesRodape q = p;
        q.NumeroLacre.Coluna = coluna;
        return RodapeFormularioCompleto(q);
    };
    return {.PrimeiraLinha = 20,
            .Capacidade = 16,
            .ColunaDescricao = 8,
            .ColunaPeso = 77,
            .ColunaQuantidade = 100,
            .ColunaNatureza = 130,
            .ColunaObservacao = 8,
            .Rodape = RodapeFormularioCompleto(p),
            .RodapeFechamento = lacre(112),
            .RodapeFinal = lacre(comestivel ? 115 : 112)};
}

}  // namespace

const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaVentrosa() {
    static const LayoutFormularioCompleto kLayout{
        .Comestivel = Conjunto(true), .Outros = Conjunto(false), .DataDeHojeSemEmissao = true};
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestovaVentrosa(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestovaVentrosa());
}

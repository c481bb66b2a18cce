#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Ostrevil.h"

namespace {

ConjuntoCertificado Conjunto(bool comestivel) {
    const bool a = comestivel;
    ConjuntoCertificado s{.PrimeiraLinha = a ? 20 : 24,
                          .Capacidade = a ? 16 : 11,
                          .ColunaDescricao = 8,
                          .ColunaPeso = a ? 80 : 78,
                          .ColunaQuantidade = a ? 103 : 100,
                          .ColunaNatureza = a ? 122 : 119,
                          .ColunaObservacao = 8,
                          .Rodape = RodapeFormularioCompleto({
                              .Notas = {.Linha = a ? 37 : 36, .Coluna = 30},
                              .Serie = {.Linha = a ? 37 : 36, .Coluna = 60},
                              .PesoPagina = {.Linha = a ? 37 : 36, .Coluna = a ? 80 : 78},
                              .QuantidadePagina = {.Linha = a ? 37 : 36, .Coluna = a ? 103 : 100},
                              .Temperatura = {.Linha = a ? 37 : 39, .Coluna = a ? 122 : 120},
                              .PontoEmbarque = {.Linha = a ? 40 : 39, .Coluna = 37},
                              .Remetente = {.Linha = a ? 40 : 39, .Coluna = 106},
                              .Marca = {.Linha = 41, .Coluna = 37},
                              .Consignatario = {.Linha = 41, .Coluna = a ? 110 : 106},
                              .EstabelecimentoOrigem = {.Linha = 43, .Coluna = 49},
                              .Embarcador = {.Linha = 43, .Coluna = a ? 110 : 106},
                              .Transporte = {.Linha = a ? 44 : 45, .Coluna = 36},
                              .Destino = {.Linha = a ? 44 : 45, .Coluna = 106},
                              .HoraLacre = {.Linha = a ? 44 : 45, .Coluna = 49},
                              .NumeroLacre = {.Linha = a ? 45 : 47, .Coluna = a ? 106 : 110},
                              .Vias = {.Linha = a ? 47 : 50, .Coluna = 88},
                              .Cidade = {.Linha = 53, .Coluna = a ? 64 : 52},
                              .Dia = {.Linha = 53, .Coluna = a ? 101 : 86},
                              .Mes = {.Linha = 53, .Coluna = a ? 115 : 105},
                              .Ano = {.Linha = 53, .Coluna = a ? 150 : 140},
                              .ColunaTransporte = "PLACA_VEICULO",
                              .OrigemSemSifDigitado = true,
                          })};
    // Unless the company prints its certificate data, the edible set's page-break footers carry the date of
    // the moment each prints; its last page and every footer of the other set, the document date.
    if (a) s.DataVariante2 = {DataRodape::HojeNoMomento, DataRodape::HojeNoMomento, DataRodape::Documento};
    return s;
}

}  // namespace

const LayoutFormularioCompleto& LayoutCertificadoSanitarioOstrevil() {
    // The plant's form takes 57 lines of 155 columns at 8 lines per inch and 20 characters per inch, set
    // once the order has products and left so.
    static const LayoutFormularioCompleto kLayout{
        .Comestivel = Conjunto(true),
        .Outros = Conjunto(false),
        .Geometria = GeometriaCertificado{.Linhas = 57, .Colunas = 155, .LPP = Oito, .Fonte = S20cpp},
        .EtiquetaMarcacao = "/*PRG# 8165*/",
        .RemetenteFixo = "FRIGORIFICO OSTREVIL LTDA",
        .ObservacaoAparadaInteira = true};
    return kLayout;
}

void ImprimeCertificadoSanitarioOstrevil(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioOstrevil());
}

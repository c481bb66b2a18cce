/*
 * Prints the Sardovel form by describing it as data: one constant FormularioContinuo holds the
 * positions of the header, items, totals and fills, and the shared ImprimeNotaEntradaContinua
 * prints from it. The hand-over for companies 4 and 5 travels inside the form as a function
 * pointer, so there is no company check here. Moving a field on the paper means changing its row
 * or column in this table.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Sardovel.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

void ImprimeNotaEntradaBrestovaSardovel(TComponent* owner, TRDprint* report, double key) {
    static const FormularioContinuo kFormulario{
        .Colunas = 165,
        .Gerenciador = true,
        .LinhaCabecalho = 27,
        .Vagas = 24,
        .ColunaObservacao = 10,
        .Entrega = &EntregaPlantasBrestova,
        // ImprimeCabecalhoBrestovaSardovel: the header of every page.
        .Cabecalho = {.Xx = {3, 122},
                      .Numero = {1, 147, 8},
                      .NumeroBase = {81, 147, 8},
                      .Natureza = {9, 2, 128},
                      .CodigoNatureza = {9, 48},
                      .Fornecedor = {13, 3},
                      .Documento = {13, 104},
                      .Emissao = {13, 150},
                      .Endereco = {16, 3},
                      .Cep = {16, 119},
                      .Entrada = {16, 150},
                      .Cidade = {19, 3},
                      .Fone = {19, 66},
                      .Uf = {19, 95},
                      .Ie = {19, 103},
                      .Hora = {19, 150}},
        .Item = {.Codigo = 1,
                 .Descricao = 10,
                 .Unidade = 75,
                 .Quantidade = 79,
                 .Unitario = 88,
                 .Total = 110,
                 .Aliquota = 132},
        // The totals and the carrier on the page of the last item.
        .Ultima = {.BaseIcms = {53, 18},
                   .ValorIcms = {53, 45},
                   .Zero1 = {53, 80},
                   .Zero2 = {53, 110},
                   .TotalProdutos = {53, 145},
                   .Frete = {56, 19},
                   .Zero3 = {56, 45},
                   .Zero4 = {56, 80},
                   .Ipi = {56, 110},
                   .ValorTotal = {56, 145},
                   .Transportadora = {60, 3},
                   .TipoFrete = {60, 92},
                   .Placa = {60, 98, 32},
                   .DocumentoTransportadora = {60, 135},
                   .EnderecoTransportadora = {62, 3},
                   .CidadeTransportadora = {62, 80},
                   .UfTransportadora = {62, 119},
                   .IeTransportadora = {62, 133},
                   .Volumes = {65, 11},
                   .Especie = {65, 23},
                   .PesoBruto = {65, 117},
                   .PesoLiquido = {65, 145}},
        // ImprimeRodapeBrestovaSardovel: the asterisk fills of a page that continues.
        .Rodape = {{53, 18},        {53, 45},  {53, 80}, {53, 110},     {53, 145}, {56, 19},  {56, 45}, {56, 80},
                   {56, 110},       {56, 145}, {60, 2},  {60, 92, "*"}, {60, 98},  {60, 133}, {62, 3},  {62, 80},
                   {62, 119, "**"}, {62, 133}, {65, 5},  {65, 23},      {65, 117}, {65, 145}},
    };
    ImprimeNotaEntradaContinua(owner, report, key, kFormulario);
}

/*
 * Describes a continuous goods-receipt form as one constant table of print positions and hands it,
 * with the invoice key, to the shared routine for continuous forms. The table holds the page
 * header, the item columns, the totals of the last page and the fills of a page that continues.
 * The plant hand-over travels in the table as a function pointer, so the company is not tested
 * here.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Continuo.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

void ImprimeNotaEntradaBrestovaContinuo(TComponent* owner, TRDprint* report, double key) {
    static const FormularioContinuo kFormulario{
        .Colunas = 160,
        .Gerenciador = true,
        .LinhaCabecalho = 27,
        .Vagas = 25,
        .ColunaObservacao = 11,
        .Entrega = &EntregaPlantasBrestova,
        // ImprimeCabecalhoBrestovaContinuo: the header of every page.
        .Cabecalho = {.Xx = {3, 122},
                      .Numero = {4, 147, 8},
                      .NumeroBase = {84, 147, 8},
                      .Natureza = {10, 2},
                      .CodigoNatureza = {10, 55},
                      .Fornecedor = {13, 2},
                      .Documento = {13, 104},
                      .Emissao = {13, 150},
                      .Endereco = {15, 2},
                      .Cep = {15, 119},
                      .Entrada = {15, 150},
                      .Cidade = {17, 2},
                      .Fone = {17, 64},
                      .Uf = {17, 93},
                      .Ie = {17, 103},
                      .Hora = {17, 150}},
        .Item = {.Codigo = 2,
                 .Descricao = 14,
                 .Unidade = 89,
                 .Quantidade = 100,
                 .Unitario = 120,
                 .Total = 140,
                 .Aliquota = 153},
        // The totals and the carrier on the page of the last item.
        .Ultima = {.BaseIcms = {57, 17},
                   .ValorIcms = {57, 50},
                   .Zero1 = {57, 85},
                   .Zero2 = {57, 115},
                   .TotalProdutos = {57, 145},
                   .Frete = {59, 17},
                   .Zero3 = {59, 50},
                   .Zero4 = {59, 85},
                   .Ipi = {59, 115},
                   .ValorTotal = {59, 145},
                   .Transportadora = {63, 3},
                   .TipoFrete = {63, 99},
                   .Placa = {63, 107, 32},
                   .DocumentoTransportadora = {63, 133},
                   .EnderecoTransportadora = {65, 2},
                   .CidadeTransportadora = {65, 96},
                   .UfTransportadora = {65, 126},
                   .IeTransportadora = {65, 133},
                   .Volumes = {67, 11},
                   .Especie = {67, 23},
                   .PesoBruto = {67, 125},
                   .PesoLiquido = {67, 149}},
        // ImprimeRodapeBrestovaContinuo: the asterisk fills of a page that continues.
        .Rodape = {{57, 17},        {57, 50},  {57, 85}, {57, 115},     {57, 145}, {59, 17},  {59, 50}, {59, 85},
                   {59, 115},       {59, 145}, {63, 2},  {63, 99, "*"}, {63, 107}, {63, 133}, {65, 2},  {65, 96},
                   {65, 126, "**"}, {65, 133}, {67, 5},  {67, 23},      {67, 126}, {67, 151}},
    };
    ImprimeNotaEntradaContinua(owner, report, key, kFormulario);
}

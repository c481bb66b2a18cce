/*
 * Prints the Ventrosa form from a constant table of positions that the shared
 * ImprimeNotaEntradaContinua reads, in the same way as Sardovel but with its own rows, columns and
 * slot count. The table also hands over EntregaPlantasBrestova, which takes the invoices of
 * companies 4 and 5 away from this layout.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Ventrosa.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

void ImprimeNotaEntradaBrestovaVentrosa(TComponent* owner, TRDprint* report, double key) {
    static const FormularioContinuo kFormulario{
        .Colunas = 165,
        .Gerenciador = false,
        .LinhaCabecalho = 25,
        .Vagas = 25,
        .ColunaObservacao = 11,
        .Entrega = &EntregaPlantasBrestova,
        // ImprimeCabecalhoBrestovaVentrosa: the header of every page.
        .Cabecalho = {.Xx = {2, 122},
                      .Numero = {3, 147, 8},
                      .NumeroBase = {83, 147, 8},
                      .Natureza = {9, 3},
                      .CodigoNatureza = {9, 55},
                      .Fornecedor = {12, 3},
                      .Documento = {12, 108},
                      .Emissao = {12, 150},
                      .Endereco = {14, 3},
                      .Cep = {14, 119},
                      .Entrada = {14, 150},
                      .Cidade = {16, 3},
                      .Fone = {16, 64},
                      .Uf = {16, 93},
                      .Ie = {16, 103},
                      .Hora = {16, 150}},
        .Item = {.Codigo = 2,
                 .Descricao = 14,
                 .Unidade = 89,
                 .Quantidade = 61,
                 .Unitario = 120,
                 .Total = 140,
                 .Aliquota = 153},
        // The totals and the carrier on the page of the last item.
        .Ultima = {.BaseIcms = {52, 19},
                   .ValorIcms = {52, 50},
                   .Zero1 = {52, 85},
                   .Zero2 = {52, 115},
                   .TotalProdutos = {52, 145},
                   .Frete = {54, 19},
                   .Zero3 = {54, 50},
                   .Zero4 = {54, 85},
                   .Ipi = {54, 115},
                   .ValorTotal = {54, 145},
                   .Transportadora = {58, 3},
                   .TipoFrete = {58, 99},
                   .Placa = {58, 107, 32},
                   .DocumentoTransportadora = {58, 133},
                   .EnderecoTransportadora = {60, 2},
                   .CidadeTransportadora = {60, 100},
                   .UfTransportadora = {60, 132},
                   .IeTransportadora = {60, 138},
                   .Volumes = {62, 11},
                   .Especie = {62, 23},
                   .PesoBruto = {62, 125},
                   .PesoLiquido = {62, 149},
                   .Numero = {69, 108}},
        // ImprimeRodapeBrestovaVentrosa: the asterisk fills of a page that continues.
        .Rodape = {{52, 19},        {52, 50},  {52, 85}, {52, 115},     {52, 145}, {54, 19},  {54, 50}, {54, 85},
                   {54, 115},       {54, 145}, {58, 2},  {58, 99, "*"}, {58, 107}, {58, 133}, {60, 2},  {60, 96},
                   {60, 126, "**"}, {60, 133}, {62, 5},  {62, 23},      {62, 125}, {62, 149}},
    };
    ImprimeNotaEntradaContinua(owner, report, key, kFormulario);
}

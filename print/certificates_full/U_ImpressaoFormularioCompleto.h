#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/query.h"
#include "platform/hostapi/certificate_form.h"
#include "print/certificates_common/U_CelulasCertificado.h"

// The one procedure of every full-form certificate and guide layout, driven by the layout's table.

// A position on the report's grid: 1-based line and column, before the base column.
struct PosicaoCertificado {
    int Linha = 0;
    int Coluna = 0;
};

// Where a layout prints the cells of the full-form footer.
struct PosicoesRodape {
    PosicaoCertificado Notas{}, Serie{}, PesoPagina{}, QuantidadePagina{}, Temperatura{}, PontoEmbarque{}, Remetente{},
        Marca{}, Consignatario{}, EstabelecimentoOrigem{}, Embarcador{}, Transporte{}, Destino{}, HoraLacre{},
        NumeroLacre{}, Vias{};
    // The date block when IMPRIME_DADOS_CERTIFICADO is 1 (variant 1) and otherwise (variant 2); a variant 2
    // cell left at line 0 prints where variant 1 does.
    PosicaoCertificado Cidade{}, Dia{}, Mes{}, Ano{};
    PosicaoCertificado Cidade2{}, Dia2{}, Mes2{}, Ano2{};
    // What a client's form prints otherwise in some cells.
    std::string FormatoAno = "YYYY";
    std::string HoraLacreAusente{};           // printed when no seal time was typed; "": nothing
    int CorteConsignatario = 0;               // the typed or document consignee cut to this many characters
                                              // ("DIVERSOS" whole); 0: whole
    std::string ColunaTransporte = "PLACAS";  // "ROD: " and this column of the current row
    bool OrigemSemSifDigitado = false;        // the origin falls back on column SIF, never on the typed sif
};

// The full-form footer at those positions, in print order: the notes, series, page totals (",0.000" right
// in 15, ",0.00" right in 10), a temperature other than "0", the places and transport ("ROD: " and
// PLACAS), the seal, the copies, the company's city right in 30 and the document date, which prints
// nothing when the document has none.
std::vector<CelulaCertificado> RodapeFormularioCompleto(const PosicoesRodape& p);

// The three moments a footer prints: at a page break between product lines, at a page break of the
// closing lines, and at the end of the last page.
enum class OcasiaoRodape { Continuacao, Fechamento, Final };

// The date a footer's date block shows.
enum class DataRodape {
    Documento,      // the document date
    Hoje,           // today, read once before the first product
    HojeNoMomento,  // today as the footer prints
};

// A fixed shipper for the company code of the document's first row (column CODIGO_EMPRESA).
struct EmbarcadorEmpresa {
    int CodigoEmpresa = 0;
    std::string Embarcador;
};

// One coordinate set of a layout: A for edible products, B for the others.
struct ConjuntoCertificado {
    int PrimeiraLinha = 0;        // F: the first item line of every page
    int Capacidade = 0;           // N: item lines a page, F to F + N - 1
    int ColunaBase = 0;           // added to every column of the set
    int LarguraObservacao = 120;  // characters of an observation line and of a fill line; one band
    // Columns of the cells printed on the current line.
    int ColunaDescricao = 0, ColunaPeso = 0, ColunaQuantidade = 0, ColunaNatureza = 0, ColunaObservacao = 0;
    int ColunaPreenchimento = 0;              // the fill line; 0: the observation's column
    std::vector<CelulaCertificado> Rodape{};  // the footer of every page, its totals the page's
    // The footer of a page break in the closing lines and of the last page, where a form places a cell
    // otherwise on those occasions; empty: Rodape.
    std::vector<CelulaCertificado> RodapeFechamento{}, RodapeFinal{};
    // The date of the date block when IMPRIME_DADOS_CERTIFICADO is not 1, by occasion.
    std::array<DataRodape, 3> DataVariante2 = {DataRodape::Documento, DataRodape::Documento, DataRodape::Documento};
    // Fixed shippers by company code, which win over a typed shipper (not over the transfer's); none: the
    // column is not read.
    std::vector<EmbarcadorEmpresa> EmbarcadorPorEmpresa{};
};

// Page geometry a layout sets on its report component.
struct GeometriaCertificado {
    int Linhas = 0;
    int Colunas = 0;
    TTamanhoLPP LPP = Seis;
    TFonteTamanho Fonte = S17cpp;
    bool AntesDaVerificacao = false;  // set before the edible check, so also when it fails
};

struct LayoutFormularioCompleto {
    ConjuntoCertificado Comestivel{};  // set A
    ConjuntoCertificado Outros{};      // set B
    std::optional<GeometriaCertificado> Geometria{};
    bool UsaRelatorio2 = false;  // every print goes to relatorio2 instead of relatorio1
    // The program tag of the batch-marking statement's SELECT, and of its UPDATE ("": none).
    std::string EtiquetaMarcacao = "/*PRG# 6111*/";
    std::string EtiquetaMarcacaoUpdate{};
    // The document date when none is typed: column DATA_EMISSAO of the first row, or today (read once).
    bool DataDeHojeSemEmissao = false;
    // A fixed sender in place of the typed one and column REMETENTE ("": none).
    std::string RemetenteFixo{};
    // The observation is the memo's text, a blank and the row's observation trimmed as a whole, the memo's
    // own trailing blanks and breaks kept between them.
    bool ObservacaoAparadaInteira = false;
    // A transit guide marks the batches once, those of the first row's order and product, before its first
    // line; a certificate marks every row's before the row prints.
    bool MarcaLotesUmaVez = false;
    // The program tag of the edible check's SELECT ("": none).
    std::string EtiquetaComestivel{};
};

// The table of a full-form transit guide over its two sets: the batches marked once, from the first row, by
// a statement without a tag; the document date when none is typed from DATA_EMISSAO or today.
LayoutFormularioCompleto LayoutGuiaTransito(ConjuntoCertificado comestivel, ConjuntoCertificado outros,
                                            bool data_de_hoje);

// Whether the order of the row on which itens stands holds edible products (COMESTIVEL of the first row
// the database returns is 1). An order without products shows "Não há produtos para imprimir!" and
// aborts silently. The statement carries the layout's tag.
bool VerificaComestivel(TDadosImpressaoCertificado& form, const LayoutFormularioCompleto& layout);

// The statements of the edible check and of the batch marking, which the compact layouts share: the tag
// follows the SELECT ("" for none); `pedidos` completes the order test ("= :SEQUENCIAL_PEDIDO", or
// "IN (SELECT ...)"), `filtros` are the marking cursor's last conditions.
std::unique_ptr<TQuery> ConsultaComestivel(std::string_view etiqueta, std::string_view pedidos);
// `etiqueta_update` follows the UPDATE ("" for none).
std::unique_ptr<TQuery> ConsultaMarcaLotes(std::string_view etiqueta, const std::vector<std::string>& filtros,
                                           std::string_view etiqueta_update = "");
// Opens the edible check: without a row it shows "Não há produtos para imprimir!" and aborts silently;
// otherwise COMESTIVEL of the first row.
double LeComestivel(TQuery& consulta);
// Binds the document's kind ("G" for a transit guide, "C" otherwise) and number and runs the marking.
void ExecutaMarcaLotes(TQuery& consulta, TDadosImpressaoCertificado& form);

// Marks the entry batches of the current row's order and product with the document's kind ("G" for a
// transit guide, "C" otherwise) and number.
void MarcaLotesDocumento(TDadosImpressaoCertificado& form, const LayoutFormularioCompleto& layout);

// Prints the document on the report the host has opened: product lines page by page, the observation on
// the lines the products leave free, the footer at the bottom of every page, every row's batches marked
// before it prints (a guide's, the first row's once). The form is reached through the host's variable at
// every use.
void ImprimeFormularioCompleto(TDadosImpressaoCertificado** form, const LayoutFormularioCompleto& layout);

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/datetime.h"

// The cell vocabulary of every certificate and guide print (full form, compact and loose): a cell is a
// text at a line and a column, read from a source, with its format and width, style, conditions and the
// occasion it prints on (a page that another follows, or the last one). What a source reads is the
// print's (`OrigemCelulas`): the certificate form's rules are written once (`CelulasCertificado`), the
// loose form answers from its own fields; `ImprimeCelulas` does the rest alike for all.

// What a cell prints. Column values come from the row itens stands on when the cell prints (the next
// page's first item at a page break, the last row at the end). "Transfer" sources print the transfer tab's
// text instead when desdobramentoTransferencia is ticked.
enum class FonteCelula {
    Texto,       // the cell's Nome
    Notas,       // notas when not empty, else column NOTAS
    Serie,       // serie
    PesoPagina,  // the page totals of the running print
    QuantidadePagina,
    PesoTotal,  // the form's pesoTotal and quantidadeTotal
    QuantidadeTotal,
    Temperatura,            // temperatura, a blank, unidadeTemperatura, "0" included
    PontoEmbarque,          // transfer, or column PONTO_EMBARQUE
    Remetente,              // transfer, or the document sender
    RemetenteColuna,        // transfer, or column REMETENTE
    Marca,                  // transfer, or column MARCA
    Consignatario,          // typed (cut to Corte) when not empty, else "DIVERSOS" when diversosConsignatarios,
                            // else the document consignee
    ConsignatarioAnterior,  // the same, ending in consignatarioAnterior
    ConsignatarioCortado,   // typed when not empty, else "DIVERSOS" when diversosConsignatarios, else the document
                            // consignee; the typed or document consignee cut to Corte, "DIVERSOS" whole
    Origem,                 // transfer, or ESTABELECIMENTO_ORIGEM when not empty, else MARCA " - S.I.F " SIF
    OrigemForaMetodoC,      // the same, with nothing but the transfer text under "METODO_C"
    OrigemSif,              // transfer, or ESTABELECIMENTO_ORIGEM when not empty, else "SIF - " and the typed
                            // sif when it is not blank, else column SIF
    OrigemSifColuna,        // the same without the typed sif: "SIF - " and column SIF
    Embarcador,             // transfer, or the document shipper
    EmbarcadorColuna,       // transfer, or column EMBARCADOR
    Transporte,             // the means of transport
    Destino,                // typed when not empty, else "DIVERSOS" when diversosConsignatarios, else DESTINO
    HoraLacre,              // the seal time in the long time format when horaLacre is not 0, else Nome when
                            // given (a placeholder), else nothing
    LacreOrigem,            // the seal number, " / " and the origin (the loose form's fields)
    Vias,                   // vias with "00", only when greater than 0
    ViasSempre,             // vias with "00" whatever its value
    Coluna,                 // the column Nome of itens
    ColunaEmpresa,          // the column Nome of empresa
    Dia,                    // the document date: "DD", the month name, the year with Formato; nothing
    Mes,                    // when the print has no date
    Ano,
};

// Conditions of a cell, added together: the cell prints only when all of them hold.
enum CondicaoCelula : unsigned {
    kSempre = 0,
    kMetodoC = 1u << 0,  // the billing method is "METODO_C"
    kForaMetodoC = 1u << 1,
    kImprimeDados = 1u << 2,  // IMPRIME_DADOS_CERTIFICADO of parametrosEmpresa is 1
    kSemImprimeDados = 1u << 3,
    kDesdobramento = 1u << 4,  // desdobramentoTransferencia is ticked
    kSemDesdobramento = 1u << 5,
    kNaQuebra = 1u << 6,        // the footer of a page that another follows
    kNoFinal = 1u << 7,         // the footer of the last page
    kComTemperatura = 1u << 8,  // a temperature other than "0" was typed
};

struct CelulaCertificado {
    int Linha = 0;  // absolute, or from the line the print gives
    int Coluna = 0;
    FonteCelula Fonte = FonteCelula::Texto;
    std::string Nome;             // the fixed text, or the column a column source reads
    std::string Prefixo, Sufixo;  // around the value, before the alignment
    std::string Formato;          // the mask of a number or date source
    int Largura = 0;              // right-aligned in this many characters; 0: as it is
    int Corte = 0;                // a typed consignee is cut to this many characters; 0: whole
    TFonteEstilo Estilo = S17cpi;
    unsigned Condicoes = kSempre;

    static CelulaCertificado Em(int linha, int coluna, FonteCelula fonte, std::string nome = "");
    CelulaCertificado Formata(std::string formato, int largura = 0) const;
    CelulaCertificado Alinha(int largura) const;
    CelulaCertificado Envolve(std::string prefixo, std::string sufixo = "") const;
    CelulaCertificado Corta(int corte) const;
    CelulaCertificado ComEstilo(TFonteEstilo estilo) const;
    CelulaCertificado Se(unsigned condicoes) const;
};

// A condition that depends on the print's form (one flag, not its negation).
enum class CondicaoFormulario { MetodoC, ImprimeDados, Desdobramento, ComTemperatura };

// What the cells of one print read.
class OrigemCelulas {
public:
    virtual ~OrigemCelulas() = default;
    // The text of the cell's source; nothing when the cell does not print.
    virtual std::optional<std::string> Valor(const CelulaCertificado& celula) = 0;
    virtual bool Vale(CondicaoFormulario condicao) = 0;
};

// Prints the cells whose conditions hold, in order (a later cell covers an earlier one where they meet):
// prefix, value and suffix, right-aligned in the width, at the cell's line (added to `linha_base`) and
// column (added to `base_coluna`), in its style.
void ImprimeCelulas(TRDprint& relatorio, OrigemCelulas& origem, const std::vector<CelulaCertificado>& celulas,
                    bool final, int base_coluna = 0, int linha_base = 0);

// The document's texts and date, which a print on the certificate form fixes once.
struct DocumentoCertificado {
    std::string Consignatario, Remetente, Embarcador, Destino;
    std::optional<TDateTime> Data;  // none: the date cells print nothing
};

// The certificate form's sources, over the form, the document and the page totals of the running print.
// The billing method and IMPRIME_DADOS_CERTIFICADO are read once, and only when a cell asks.
class CelulasCertificado final : public OrigemCelulas {
public:
    CelulasCertificado(TDadosImpressaoCertificado& form, const DocumentoCertificado& documento, double peso_pagina,
                       double quantidade_pagina);
    std::optional<std::string> Valor(const CelulaCertificado& celula) override;
    bool Vale(CondicaoFormulario condicao) override;

private:
    TDadosImpressaoCertificado& FForm;
    const DocumentoCertificado& FDocumento;
    double FPesoPagina, FQuantidadePagina;
    std::optional<bool> FMetodoC, FImprimeDados;
};

// The billing-method rule: "calculo_faturamento" equals "METODO_C".
bool MetodoC();

/*
 * Prints one goods-receipt invoice from a layout described as data, giving it its number on the
 * way. The entry function opens the optional property query and the header query, sets up and
 * opens the report, assigns the number and then drives a printing object through header, items and
 * footer. That order matters: the header cells can show the number, and the footer uses the page
 * count worked out while the items print. The running total lives in the same object and feeds the
 * carried amounts at page breaks.
 */
#include "print/entry_invoice/U_ImpressaoNotaEntradaNumerada.h"

#include <memory>

#include "framework/U_TextoImpressao.h"
#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/hostapi/nota_entrada.h"
#include "platform/os/installation.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_AtribuiNumeroNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

// One invoice printing in a numbering layout: the number, the running values of the carry-over and what
// the cells read.
class ImpressaoNumerada {
public:
    ImpressaoNumerada(TRDprint& report, const LayoutNumerado& layout, TQuery& nota)
        : FReport(report), FLayout(layout), FNota(nota) {}

    // Set by the caller before the first Cabecalho; cells of kind Numero print it, on continuation
    // pages too.
    double Numero = 0;

    // Cells marked for neither the first page nor the continuations print on both.
    void Cabecalho(bool primeira) {
        for (const auto& c : FLayout.Cabecalho) {
            if (c.Pagina == PaginaCelula::Primeira && !primeira) continue;
            if (c.Pagina == PaginaCelula::Continuacao && primeira) continue;
            Celula(c, FNota, c.Linha);
        }
    }

    void Itens(TQuery& itens) {
        const int quantos = itens.RecordCount();
        // Rounds up: with 10 items a page, 23 items give 3 pages and 20 give 2. The result decides
        // whether a break may happen at all and later shifts the observations.
        const int paginas = quantos / FLayout.ItensPorPagina + (quantos % FLayout.ItensPorPagina ? 1 : 0);
        FPaginas = paginas;
        int linha = FLayout.LinhaInicial;
        int na_pagina = 0;
        bool transportar = false;
        int trazido = 0;
        for (itens.First(); !itens.Eof(); itens.Next()) {
            // Advances before printing, so LinhaInicial and LinhaContinuacao name the line above
            // the first one used: 24 puts the first item on 25.
            ++linha;
            // A page that starts at a zero total brings nothing forward; the line waits for the first item
            // that finds the total above zero.
            if (transportar && FTotal != 0) {
                Celula(FLayout.DeTransporte, FNota, linha);
                // The brought-forward line uses up an item slot, so the page breaks one item
                // sooner: with PaginaCheia 20, after 19 items.
                trazido = 1;
                transportar = false;
                ++linha;
            }
            ++na_pagina;
            for (const auto& c : FLayout.Item) Celula(c, itens, linha + c.Linha);
            // Added before the break test, so the amount carried forward includes the item just
            // printed.
            FTotal += itens.FieldByName("VALOR_TOTAL")->AsFloat();
            // A full page always breaks: the page count assumes more items a page than later pages hold,
            // and items carried on below the item area would print over the footer.
            if (na_pagina >= FLayout.PaginaCheia - trazido && paginas > 1) {
                transportar = true;
                ++linha;
                Celula(FLayout.ATransportar, FNota, linha);
                for (const auto& c : FLayout.Preenchimento) Celula(c, FNota, c.Linha);
                FReport.NovaPagina();
                Cabecalho(false);
                linha = FLayout.LinhaContinuacao;
                na_pagina = 0;
            }
        }
    }

    // Call after Itens: the observations start at ObservacaoLinha plus the page count, so 60 with
    // 3 pages starts at 63. A zero column leaves them out.
    void Rodape() {
        if (FLayout.ObservacaoColuna) {
            int linha = FLayout.ObservacaoLinha + FPaginas;
            for (const std::string& parte : LinhasGuardadas(FNota.FieldByName("observacoes_corpo")->AsString()))
                FReport.IMP(linha++, FLayout.ObservacaoColuna, parte, kCorPadrao);
        }
        for (const auto& c : FLayout.Rodape) Celula(c, FNota, c.Linha);
    }

private:
    std::string Texto(const CelulaNumerada& c, TQuery& q) {
        // The special kinds return here; only Campo falls through to the column, literal and mask
        // handling below the switch.
        switch (c.Valor) {
            case ValorNumerado::Numero:
                return NumeroImpresso(Numero);
            case ValorNumerado::CodigoRazao:
                return q.FieldByName("CODIGO_CLIENTE")->AsString() + "- " +
                       q.FieldByName("RAZAO_SOCIAL_CLIENTE")->AsString();
            case ValorNumerado::Documento: {
                // FindField gives null for a column the query lacks, where FieldByName would
                // raise, so header queries without the property column work as well.
                TField* propriedade = q.FindField("CNPJ_PROPRIEDADE");
                if (propriedade && !propriedade->AsString().empty()) return propriedade->AsString();
                return q.FieldByName("CGC_CLIENTE")->AsString();
            }
            case ValorNumerado::CepContinuacao: {
                const std::string cep = q.FieldByName("CEP_CLIENTE")->AsString();
                // Puts the hyphen in by position: 12345678 becomes 12345-678.
                return Copy(cep, 1, 5) + "-" + Copy(cep, 6, 3);
            }
            case ValorNumerado::Transporte:
                return std::string(c.Literal) + FormatFloat(c.Mascara, FTotal);
            case ValorNumerado::PostoFiscal:
                // Read once per invoice, when a cell first needs it; a missing setting is kept as
                // empty text and not looked up again.
                if (!FPostoFiscal)
                    FPostoFiscal = os::InstallationSetting("POSTO_FISCAL", "KORVA_POSTO_FISCAL").value_or("");
                return std::string(c.Literal) + *FPostoFiscal;
            case ValorNumerado::Campo:
                break;
        }
        if (!c.Campo) return c.Literal;
        TField* f = q.FieldByName(c.Campo);
        // A null column is formatted as 0 with its own mask, so it can look different from a
        // stored zero.
        if (c.MascaraNulo && f->IsNull()) return FormatFloat(c.MascaraNulo, 0);
        return c.Mascara ? FormatFloat(c.Mascara, f->AsFloat()) : f->AsString();
    }

    void Celula(const CelulaNumerada& c, TQuery& q, int linha) {
        std::string texto = Texto(c, q);
        if (c.OcultaNull && texto == "null") return;
        // The order counts: cut first, then trim, then pad, since trimming after AlinhaDireita
        // would strip the padding again.
        if (c.Quantos) texto = Copy(texto, c.De, c.Quantos);
        if (c.Apara) texto = Trim(texto);
        if (c.Direita) texto = AlinhaDireita(texto, c.Direita);
        FReport.IMP(linha, c.Coluna, texto, kCorPadrao);
    }

    TRDprint& FReport;
    const LayoutNumerado& FLayout;
    TQuery& FNota;
    int FPaginas = 0;
    // Never reset at a page break: the carried amounts are totals since the first item.
    double FTotal = 0;
    std::optional<std::string> FPostoFiscal;
};

}  // namespace

void ImprimeNotaEntradaNumerada(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados,
                                const LayoutNumerado& layout) {
    if (!dados) throw Exception(std::string(layout.Rotina) + ": nota do host ausente");
    std::unique_ptr<TQuery> propriedade;
    if (!layout.ConsultaPropriedade.empty()) {
        propriedade = kit::CallQuery(layout.ConsultaPropriedade, owner);
        propriedade->ParamByName("propriedade")->SetAsFloat(dados->id_propriedade_rural());
        propriedade->Open();
    }
    // True only when the layout has a property query and it returned a row. It picks the header
    // query text and also guards the address parameters bound below, so the two must stay in step.
    const bool com_propriedade = propriedade && !propriedade->Eof();
    auto nota = kit::CallQuery(layout.ConsultaCabecalho(com_propriedade), owner);
    nota->ParamByName(layout.ParametroChave)->SetAsFloat(key);
    for (const auto& [parametro, campo] : layout.Contexto)
        nota->ParamByName(parametro)->SetAsFloat(dados->nota().FieldAsFloat(campo));
    if (com_propriedade)
        for (const auto& [parametro, coluna] : layout.EnderecoPropriedade)
            nota->ParamByName(parametro)->SetAsString(propriedade->FieldByName(coluna)->AsString());
    nota->Open();

    report->SetTamanhoQteLinhas(layout.Linhas);
    report->SetTamanhoQteColunas(layout.Colunas);
    report->SetTamanhoQteLPP(layout.Lpp);
    report->SetFonteTamanhoPadrao(layout.Fonte);
    if (layout.Gerenciador) report->SetUsaGerenciadorImpr(*layout.Gerenciador);
    // The report this call opened is discarded on every way out that did not close it (a cancelled
    // set-up, a failed numbering): nothing of it prints and the invoice stays unnumbered. Only a report it
    // opened is its own to discard: ABRIR refuses while another is open.
    bool aberto = report->ABRIR() != 0;
    vcl::ScopeExit descarta([&] {
        if (aberto) report->DESCARTAR();
    });
    // Comes before the numbering, so cancelling the set-up raises the silent abort while the
    // invoice has no number yet.
    if (layout.SetupAoAbrir && !report->SETUP()) Abort();

    // Without a header row nothing is numbered or printed, yet the opened report is still closed
    // normally.
    if (!nota->Eof()) {
        ImpressaoNumerada impressao(*report, layout, *nota);
        // The property query passed along is null when the layout has none, and may be open
        // without a row.
        impressao.Numero = AtribuiNumeroNotaEntrada(owner, *nota, *dados, {layout.Tag, propriedade.get()});
        auto itens = kit::CallQuery(layout.ConsultaItens, owner);
        itens->ParamByName("sequencial_nota_entrada")
            ->SetAsFloat(nota->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat());
        itens->ParamByName("UF")->SetAsString(nota->FieldByName("UF_CLIENTE")->AsString());
        itens->Open();
        impressao.Cabecalho(true);
        impressao.Itens(*itens);
        impressao.Rodape();
    }
    nota->Close();
    // Cleared before FECHAR so that the guard does not also discard a report that is being closed.
    aberto = false;
    report->FECHAR();
}

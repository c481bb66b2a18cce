/*
 * Prints a full-form certificate or guide and builds the statements it runs around the print. An
 * edible check on the current order picks one of the layout's two coordinate sets; an Impressao
 * object then walks the rows, prints the product lines and closes the last page with fill lines
 * and the observation. Its methods share the line counters, page totals and remaining text, so a
 * footer has to print before a page break clears the totals.
 */
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/U_TextoImpressao.h"
#include "framework/kit/query.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "print/certificates_full/U_CertificadoInspecao.h"

namespace {

// Every body cell of the full-form layouts: 17 characters per inch, no emphasis, the component's own
// colour; the footer cells have the same style.
constexpr TFonteEstilo kEstilo = S17cpi;
// Observation texts beyond eight lines have no band of their own.
constexpr int kFaixas = 8;

// Just the space counts as blank: a field typed as spaces falls back on the row's column, while a
// tab or line break counts as typed.
bool TemNaoBranco(const std::string& texto) {
    return texto.find_first_not_of(' ') != std::string::npos;
}

// One run of the procedure: the chosen set and the working state, all local to the call.
class Impressao {
public:
    Impressao(TDadosImpressaoCertificado** form, const LayoutFormularioCompleto& layout, const ConjuntoCertificado& s)
        : FForm(form), FLayout(layout), S(s), F(s.PrimeiraLinha), N(s.Capacidade) {}

    // With N 10 and a two-line text (b 2), the same on every row, 5 rows give 5 products, 3 fill
    // lines and the text. 9 rows give 8 products and the text on page one, then the ninth, 7 fill
    // lines and the text again on page two.
    void Executa() {
        d = F;
        e = F;
        auto& itens = Form().itens();
        itens.First();
        auto& doc = FDocumento;
        // A client's fixed shipper by company code is decided first, over the typed one.
        const EmbarcadorEmpresa* fixo = nullptr;
        if (!S.EmbarcadorPorEmpresa.empty()) {
            const double codigo = itens.AsFloat("CODIGO_EMPRESA");
            // The search goes on after a match, so of two entries for one company the last wins.
            for (const auto& e : S.EmbarcadorPorEmpresa)
                if (e.CodigoEmpresa == codigo) fixo = &e;
        }
        doc.Consignatario =
            TemNaoBranco(Form().consignatario()) ? Form().consignatario() : itens.AsString("CONSIGNATARIO");
        if (fixo)
            doc.Embarcador = fixo->Embarcador;
        else
            doc.Embarcador = TemNaoBranco(Form().embarcador()) ? Form().embarcador() : itens.AsString("EMBARCADOR");
        if (!FLayout.RemetenteFixo.empty())
            doc.Remetente = FLayout.RemetenteFixo;
        else
            doc.Remetente = TemNaoBranco(Form().remetente()) ? Form().remetente() : itens.AsString("REMETENTE");
        // Today is read once, before the first product, so a print that crosses midnight keeps one date.
        const bool hoje = FLayout.DataDeHojeSemEmissao || std::find(S.DataVariante2.begin(), S.DataVariante2.end(),
                                                                    DataRodape::Hoje) != S.DataVariante2.end();
        if (hoje) FHoje = Date();
        // No date anywhere: the date cells stay empty rather than print 30/12/1899.
        if (Form().dataEmissao() > 0)
            doc.Data = TDateTime(Form().dataEmissao());
        else if (FLayout.DataDeHojeSemEmissao)
            doc.Data = FHoje;
        else if (!itens.AsString("DATA_EMISSAO").empty())
            doc.Data = TDateTime(itens.AsDateTime("DATA_EMISSAO"));
        // The cursor stands on the first row, so that row's observation sizes the band; Reserva
        // measures T and must follow.
        T = TextoObservacao();
        Reserva();
        // A guide stamps only its first row's batches; a failure here leaves the page untouched.
        if (FLayout.MarcaLotesUmaVez) MarcaLotesDocumento(Form(), FLayout);

        while (!Form().itens().Eof()) {
            ++c;
            // Order and product are read from the current row, so the marking has to come before
            // Next.
            if (!FLayout.MarcaLotesUmaVez) MarcaLotesDocumento(Form(), FLayout);
            // c already includes this row, while d - F counts the lines used on this page. The
            // break waits for a row to print, so a page filled exactly by the last row gets no
            // empty page from here.
            if (c + b > N && d - F == N) QuebraPagina(OcasiaoRodape::Continuacao);
            auto& it = Form().itens();
            Imprime(d, S.ColunaDescricao, it.AsString("DESCRICAO"));
            Imprime(d, S.ColunaPeso, AlinhaDireita(FormatFloat(",0.000", it.AsFloat("PESO")), 15));
            Imprime(d, S.ColunaQuantidade, AlinhaDireita(FormatFloat(",0.00", it.AsFloat("QUANTIDADE")), 10));
            Imprime(d, S.ColunaNatureza, it.AsString("NATUREZA_VOLUME"));
            // Added after any break, so the row counts in the totals of its own page.
            Quantidade += it.AsFloat("QUANTIDADE");
            Peso += it.AsFloat("PESO");
            it.Next();
            ++d;
            VerificaConsignatarioDestino(Form());
            // Below the first page's products; a text without a band of its own goes on while a line of the
            // page is free and is taken up again by the closing lines.
            while (!T.empty() && c == N - b && e < d && d - F < N) ImprimeObservacao();
        }

        // When equal, a text that fitted a band has gone out under the first page's products.
        // Otherwise it is read again, from the row where the cursor now stands, so a document
        // running past that page repeats it at its end.
        if (c != N - b) {
            T = TextoObservacao();
            // A closing text that found no line reserved takes its band now, so it is printed before the end.
            if (b == 0 && !T.empty()) Reserva();
        }
        // Goes on until the text is used up and the page has its N lines; each pass prints at
        // least one line, so it ends.
        while (!T.empty() || d - F < N) {
            if (d - F >= N) {
                QuebraPagina(OcasiaoRodape::Fechamento);
                // The break puts d back to F, so fill lines run again down to the band. With b 0
                // the text exceeds eight lines and e is still F: the new page opens with one fill
                // line.
                if (b > 0) e = F + N - 1 - b;
            }
            if (d - F < N && d <= e) {
                Imprime(d, S.ColunaPreenchimento ? S.ColunaPreenchimento : S.ColunaObservacao,
                        RepeteCaracter('x', S.LarguraObservacao));
                ++d;
            }
            // Not an else: the fill line just printed may have been the last before the band. A
            // text shorter than its band leaves empty lines until the page is full.
            if (d > e && d - F < N) ImprimeObservacao();
        }
        Rodape(OcasiaoRodape::Final);
    }

private:
    TDadosImpressaoCertificado& Form() { return **FForm; }
    TRDprint& Relatorio() { return FLayout.UsaRelatorio2 ? Form().relatorio2() : Form().relatorio1(); }

    void Imprime(int linha, int coluna, const std::string& texto) {
        Relatorio().IMPF(linha, coluna + S.ColunaBase, texto, kEstilo, kCorPadrao);
    }

    // The memo's text trimmed, one blank, the current row's observation; the whole trimmed.
    std::string TextoObservacao() {
        if (FLayout.ObservacaoAparadaInteira)
            return Trim(Form().observacaoCorpo().Text() + " " + Form().itens().AsString("OBSERVACAO_CERTIFICADO"));
        // A memo of "AB" and two blanks with observation "C" gives 4 characters here and 6 in the
        // branch above, and the length decides the reserved lines. The outer Trim drops the
        // joining blank when a part is empty.
        return Trim(Trim(Form().observacaoCorpo().Text()) + " " + Form().itens().AsString("OBSERVACAO_CERTIFICADO"));
    }

    // Lines reserved for the observation text and the last line left to products and fill lines.
    void Reserva() {
        const int largura = S.LarguraObservacao;
        const int l = Length(T);
        if (l == 0) {
            b = 0;
            e = F + N - 1;
        } else if (l <= largura * kFaixas) {
            b = (l + largura - 1) / largura;
            e = F + N - 1 - b;
        } else {
            // At width 120 this starts at 961 characters: products may take the whole page, and e
            // at F lets the text follow the last product without fill lines.
            b = 0;
            e = F;
        }
    }

    void ImprimeObservacao() {
        // Cut at a fixed width, even inside a word. The width must be above zero, or T would never
        // shrink.
        const std::string pedaco = Copy(T, 1, S.LarguraObservacao);
        Delete(T, 1, S.LarguraObservacao);
        // Trimmed after the cut, so a piece that begins with a blank still starts at the column.
        Imprime(d, S.ColunaObservacao, RemoveQuebraLinha(Trim(pedaco)));
        ++d;
    }

    // The footer goes on the page being left, with its totals, and they are cleared after it.
    // Neither c nor e changes here; the closing loop sets e itself.
    void QuebraPagina(OcasiaoRodape ocasiao) {
        Rodape(ocasiao);
        d = F;
        Relatorio().NovaPagina();
        Peso = 0;
        Quantidade = 0;
    }

    void Rodape(OcasiaoRodape ocasiao) {
        const auto& celulas = ocasiao == OcasiaoRodape::Fechamento && !S.RodapeFechamento.empty() ? S.RodapeFechamento
                              : ocasiao == OcasiaoRodape::Final && !S.RodapeFinal.empty()         ? S.RodapeFinal
                                                                                                  : S.Rodape;
        // A copy, so a date replaced for this footer does not reach the next.
        DocumentoCertificado documento = FDocumento;
        const DataRodape data = S.DataVariante2[static_cast<int>(ocasiao)];
        // FHoje is set by now, because Executa reads the date whenever an occasion of the set asks
        // for Hoje.
        if (data != DataRodape::Documento && Form().parametrosEmpresa().AsFloat("IMPRIME_DADOS_CERTIFICADO") != 1)
            documento.Data = data == DataRodape::Hoje ? FHoje : Date();
        CelulasCertificado origem(Form(), documento, Peso, Quantidade);
        ImprimeCelulas(Relatorio(), origem, celulas, true, S.ColunaBase);
    }

    TDadosImpressaoCertificado** FForm;
    const LayoutFormularioCompleto& FLayout;
    const ConjuntoCertificado& S;
    const int F, N;
    // c counts the document's rows, d is the next line to print, b the lines reserved for the
    // text. c is not reset at a page break, so it meets N - b on the first page alone.
    int c = 0, d = 0, e = 0, b = 0;
    double Peso = 0, Quantidade = 0;
    DocumentoCertificado FDocumento;
    TDateTime FHoje;
    std::string T;
};

void AplicaGeometria(TDadosImpressaoCertificado& form, const LayoutFormularioCompleto& layout) {
    const auto& g = *layout.Geometria;
    TRDprint& r = layout.UsaRelatorio2 ? form.relatorio2() : form.relatorio1();
    r.SetTamanhoQteLinhas(g.Linhas);
    r.SetTamanhoQteColunas(g.Colunas);
    r.SetTamanhoQteLPP(g.LPP);
    r.SetFonteTamanhoPadrao(g.Fonte);
}

}  // namespace

std::vector<CelulaCertificado> RodapeFormularioCompleto(const PosicoesRodape& p) {
    using F = FonteCelula;
    auto c = [](const PosicaoCertificado& em, F fonte, std::string nome = "") {
        return CelulaCertificado::Em(em.Linha, em.Coluna, fonte, std::move(nome));
    };
    std::vector<CelulaCertificado> r = {
        c(p.Notas, F::Notas),
        c(p.Serie, F::Serie),
        c(p.PesoPagina, F::PesoPagina).Formata(",0.000", 15),
        c(p.QuantidadePagina, F::QuantidadePagina).Formata(",0.00", 10),
        c(p.Temperatura, F::Temperatura).Se(kComTemperatura),
        c(p.PontoEmbarque, F::PontoEmbarque),
        c(p.Remetente, F::Remetente),
        c(p.Marca, F::Marca),
        p.CorteConsignatario > 0 ? c(p.Consignatario, F::ConsignatarioCortado).Corta(p.CorteConsignatario)
                                 : c(p.Consignatario, F::Consignatario),
        c(p.EstabelecimentoOrigem, p.OrigemSemSifDigitado ? F::OrigemSifColuna : F::OrigemSif),
        c(p.Embarcador, F::Embarcador),
        c(p.Transporte, F::Coluna, p.ColunaTransporte).Envolve("ROD: "),
        c(p.Destino, F::Destino),
        c(p.HoraLacre, F::HoraLacre, p.HoraLacreAusente),
        c(p.NumeroLacre, F::Coluna, "NUMERO_LACRE"),
        c(p.Vias, F::Vias),
    };
    // A variant 2 cell at line 0 prints where variant 1 does, whatever the parameter.
    auto variantes = [&](const PosicaoCertificado& v1, const PosicaoCertificado& v2, CelulaCertificado celula) {
        if (v2.Linha == 0) {
            celula.Linha = v1.Linha;
            celula.Coluna = v1.Coluna;
            r.push_back(celula);
            return;
        }
        // Two cells with opposite conditions, so one of them prints. The choice waits until the
        // footer prints, as the parameter is not known while the table is built.
        CelulaCertificado a = celula, b = celula;
        a.Linha = v1.Linha;
        a.Coluna = v1.Coluna;
        b.Linha = v2.Linha;
        b.Coluna = v2.Coluna;
        r.push_back(a.Se(kImprimeDados));
        r.push_back(b.Se(kSemImprimeDados));
    };
    variantes(p.Cidade, p.Cidade2, CelulaCertificado::Em(0, 0, F::ColunaEmpresa, "CIDADE").Alinha(30));
    variantes(p.Dia, p.Dia2, CelulaCertificado::Em(0, 0, F::Dia));
    variantes(p.Mes, p.Mes2, CelulaCertificado::Em(0, 0, F::Mes));
    variantes(p.Ano, p.Ano2, CelulaCertificado::Em(0, 0, F::Ano).Formata(p.FormatoAno));
    return r;
}

LayoutFormularioCompleto LayoutGuiaTransito(ConjuntoCertificado comestivel, ConjuntoCertificado outros,
                                            bool data_de_hoje) {
    LayoutFormularioCompleto l;
    l.Comestivel = std::move(comestivel);
    l.Outros = std::move(outros);
    // A new layout carries a default tag, so a guide has to empty it.
    l.EtiquetaMarcacao = "";
    l.DataDeHojeSemEmissao = data_de_hoje;
    l.MarcaLotesUmaVez = true;
    return l;
}

std::unique_ptr<TQuery> ConsultaComestivel(std::string_view etiqueta, std::string_view pedidos) {
    auto q = kit::CallQuery();
    const std::string select = etiqueta.empty() ? "SELECT " : "SELECT " + std::string(etiqueta) + " ";
    // A product with a null COMESTIVEL counts as 0; DISTINCT leaves one row per value.
    q->SQL().Add(select + "DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    q->SQL().Add("  FROM KORVA_MAT.NOTA_SAIDA NOTA ");
    q->SQL().Add("     , KORVA_VEN.ITEM_SAIDA_PRODUTO ITEM ");
    q->SQL().Add("     , KORVA_VEN.PRODUTO PROD");
    q->SQL().Add(" WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA");
    q->SQL().Add("   AND ITEM.SEQUENCIAL_PRODUTO    = PROD.SEQUENCIAL_PRODUTO ");
    q->SQL().Add("   AND NOTA.SEQUENCIAL_PEDIDO     " + std::string(pedidos));
    return q;
}

double LeComestivel(TQuery& consulta) {
    consulta.Open();
    if (consulta.IsEmpty()) {
        MessageDlg("Não há produtos para imprimir!", mtError, mbOK);
        // Abort raises, so the return below is not reached and the print stops.
        Abort();
    }
    // The statement has no order: when the orders hold both kinds, the row the database gives first decides.
    return consulta.FieldByName("COMESTIVEL")->AsFloat();
}

bool VerificaComestivel(TDadosImpressaoCertificado& form, const LayoutFormularioCompleto& layout) {
    auto q = ConsultaComestivel(layout.EtiquetaComestivel, "= :SEQUENCIAL_PEDIDO");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(form.itens().AsInteger("SEQUENCIAL_PEDIDO"));
    return LeComestivel(*q) == 1;
}

std::unique_ptr<TQuery> ConsultaMarcaLotes(std::string_view etiqueta, const std::vector<std::string>& filtros,
                                           std::string_view etiqueta_update) {
    auto q = kit::CallQuery();
    auto& sql = q->SQL();
    sql.Add("BEGIN");
    sql.Add(etiqueta.empty() ? std::string("FOR REG IN (SELECT LE.ID_LOTE_ENTRADA")
                             : "FOR REG IN (SELECT " + std::string(etiqueta) + " LE.ID_LOTE_ENTRADA");
    sql.Add("              FROM KORVA_FIS.EMPRESA E,");
    sql.Add("                   KORVA_VEN.PEDIDO P,");
    sql.Add("                   KORVA_VEN.ITEM_PEDIDO IP,");
    sql.Add("                   KORVA_VEN.ITEM_PEDIDO_LOTE IPL,");
    sql.Add("                   KORVA_PCP.LOTE_ENTRADA LE");
    sql.Add("             WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add("               AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO");
    sql.Add("               AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("               AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE");
    // Limits the marking to batches with the SIF of the order's company; the order's other batches
    // stay as they are.
    sql.Add("               AND TO_CHAR(E.SIF) = LE.CODIGO_SIF");
    // The last filter also closes the cursor's parenthesis, so the list must not be empty: of two
    // filters, the second ends in ")".
    for (size_t i = 0; i < filtros.size(); ++i)
        sql.Add("               AND " + filtros[i] + (i + 1 == filtros.size() ? ")" : ""));
    sql.Add(" LOOP");
    sql.Add(etiqueta_update.empty() ? std::string("   UPDATE KORVA_PCP.LOTE_ENTRADA")
                                    : "   UPDATE " + std::string(etiqueta_update) + " KORVA_PCP.LOTE_ENTRADA");
    sql.Add("      SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,");
    sql.Add("          NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO");
    // One update per batch found; a cursor without rows updates nothing and raises no error.
    sql.Add("    WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;");
    sql.Add(" END LOOP;");
    sql.Add("END;");
    return q;
}

void ExecutaMarcaLotes(TQuery& consulta, TDadosImpressaoCertificado& form) {
    consulta.ParamByName("TIPO_DOCUMENTO")->SetAsString(form.tipoDocumento() != tdGuiaTransito ? "C" : "G");
    consulta.ParamByName("NUMERO_DOCUMENTO")->SetAsInteger(form.numeroDocumento());
    consulta.ExecSQL();
}

void MarcaLotesDocumento(TDadosImpressaoCertificado& form, const LayoutFormularioCompleto& layout) {
    auto q =
        ConsultaMarcaLotes(layout.EtiquetaMarcacao,
                           {"IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO", "IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"},
                           layout.EtiquetaMarcacaoUpdate);
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(form.itens().AsInteger("SEQUENCIAL_PEDIDO"));
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsInteger(form.itens().AsInteger("SEQUENCIAL_PRODUTO"));
    ExecutaMarcaLotes(*q, form);
}

void ImprimeFormularioCompleto(TDadosImpressaoCertificado** form, const LayoutFormularioCompleto& layout) {
    if (layout.Geometria && layout.Geometria->AntesDaVerificacao) AplicaGeometria(**form, layout);
    // Checks the row where the cursor stands, before Executa moves it to the first. Without
    // products it leaves by exception, so no batch is marked and no line printed.
    const bool comestivel = VerificaComestivel(**form, layout);
    if (layout.Geometria && !layout.Geometria->AntesDaVerificacao) AplicaGeometria(**form, layout);
    Impressao(form, layout, comestivel ? layout.Comestivel : layout.Outros).Executa();
}

#include "print/certificates_compact/U_Layouts_DunmarisHollvard.h"

#include <string>
#include <vector>

#include "framework/U_KORVA.h"
#include "framework/U_TextoImpressao.h"
#include "framework/kit/query.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/db/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/U_ComposicaoCertificado.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"
#include "print/certificates_compact/U_Layouts_Comum.h"
#include "print/certificates_full/U_CertificadoInspecao.h"

using namespace layouts;

namespace {

constexpr int kLarguraBloco = 126;

// A footer of these layouts: its cells are composed when it prints, from the print's texts, the
// "DIVERSOS" flag as it then stands and the row itens stands on.
struct EstadoRodape {
    bool Quebra = false;           // the footer of a page that another follows
    bool QuebraNota = false;       // the footer that closes an invoice: NOTAS is its number
    bool QuebraItens = false;      // the footer of a page break between items
    bool QuebraSeparador = false;  // the footer of the break before the separator
    double Nota = 0;               // the invoice it closes
};

using Celulas = std::vector<CelulaCertificado>;

std::string Coluna(ImpressaoCompacta& p, const char* nome) {
    return p.Form().itens().AsString(nome);
}

// The NOTAS cell: the invoice a break closes as plain number text, else the column.
CelulaCertificado Notas(int linha, int coluna, const EstadoRodape& r) {
    return r.QuebraNota ? C(linha, coluna, F::Texto, FloatToStr(r.Nota)) : C(linha, coluna, F::Coluna, "NOTAS");
}

// The seal number, " / S.I.F " and the SIF of the row.
std::string LacreSif(ImpressaoCompacta& p) {
    return Coluna(p, "NUMERO_LACRE") + " / S.I.F " + Coluna(p, "SIF");
}

// ESTABELECIMENTO_ORIGEM when not empty, else "S.I.F " and the SIF of the row.
std::string OrigemSif(ImpressaoCompacta& p) {
    const std::string origem = Coluna(p, "ESTABELECIMENTO_ORIGEM");
    return !origem.empty() ? origem : "S.I.F " + Coluna(p, "SIF");
}

// The totals, temperature and date cells of the certificate footers (line 24 and 34).
Celulas CabecalhoCertificado(const EstadoRodape& r, int coluna_quantidade) {
    return Junta({Notas(24, 22, r), C(24, 52, F::Serie), C(24, 76, F::PesoPagina).Formata(",0.000", 15),
                  C(24, coluna_quantidade, F::QuantidadePagina).Formata(",0.00", 10), C(24, 116, F::Temperatura)},
                 Data({.Linha = 34, .Dia = 76, .Mes = 86, .Ano = 126, .FormatoAno = "YY"}));
}

// The lines 29 to 31 of the certificate footers.
Celulas TransporteCertificado(ImpressaoCompacta& p) {
    return {C(29, 29, F::Coluna, "MEIO_TRANSPORTE"),
            C(29, 86, F::Texto, DestinoOuDiversos(p)),
            C(30, 30, F::HoraLacre),
            C(30, 86, F::Coluna, "NUMERO_LACRE"),
            C(31, 61, F::ViasSempre),
            C(27, 86, F::Texto, ConsignatarioOuDiversos(p))};
}

void RodapeCertificadoDunmaris(ImpressaoCompacta& p, const EstadoRodape& r) {
    Celulas c = Junta(CabecalhoCertificado(r, 97), TransporteCertificado(p));
    c.push_back(C(26, 86, F::Remetente));
    c.push_back(C(28, 86, F::Embarcador));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeCertificadoDunmarisNorte(ImpressaoCompacta& p, const EstadoRodape& r) {
    Celulas c = Junta(CabecalhoCertificado(r, 96), TransporteCertificado(p));
    c.push_back(C(26, 86, F::Coluna, "REMETENTE"));
    if (r.QuebraSeparador) c.push_back(C(28, 30, F::ColunaEmpresa, "NOME_EMPRESA"));
    c.push_back(C(28, 86, F::ColunaEmpresa, "NOME_EMPRESA"));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeCertificadoHollvard(ImpressaoCompacta& p, const EstadoRodape& r) {
    Celulas c = Junta(CabecalhoCertificado(r, 97), TransporteCertificado(p));
    c.push_back(C(26, 86, F::Texto, p.Remetente));
    c.push_back(C(28, 86, F::Texto, p.Embarcador));
    p.ImprimeCelulas(c, !r.Quebra);
}

// The guide footers of Dunmaris and Hollvard: "CARIMBO OFICIAL" stands where the form has the brand.
Celulas CelulasGuia(ImpressaoCompacta& p, const EstadoRodape& r) {
    return Junta({Notas(27, 18, r), C(27, 58, F::Serie), C(27, 76, F::PesoPagina).Formata(",0.000", 15),
                  C(27, 96, F::QuantidadePagina).Formata(",0.00", 9), C(27, 122, F::Temperatura),
                  C(31, 28, F::Texto, "CARIMBO OFICIAL"), C(31, 84, F::Texto, ConsignatarioOuDiversos(p)),
                  C(34, 33, F::Coluna, "MEIO_TRANSPORTE"), C(34, 84, F::Texto, DestinoOuDiversos(p)),
                  C(35, 35, F::HoraLacre), C(35, 84, F::Texto, LacreSif(p))},
                 Data({.Linha = 39, .Dia = 98, .Mes = 110, .Ano = 128, .FormatoAno = "YYYY"}));
}

void RodapeGuiaDunmaris(ImpressaoCompacta& p, const EstadoRodape& r) {
    auto& f = p.Form();
    Celulas c = CelulasGuia(p, r);
    c.push_back(C(29, 28, F::PontoEmbarque));
    c.push_back(C(29, 84, F::Remetente));
    c.push_back(
        C(32, 35, F::Texto, f.desdobramentoTransferencia() ? f.estabelecimentoOrigemTransferencia() : OrigemSif(p)));
    c.push_back(C(32, 86, F::Embarcador));
    c.push_back(C(37, 74, F::Vias));
    c.push_back(C(39, 72, F::Coluna, "CIDADE"));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeGuiaHollvard(ImpressaoCompacta& p, const EstadoRodape& r) {
    Celulas c = CelulasGuia(p, r);
    c.push_back(C(29, 28, F::Coluna, "PONTO_EMBARQUE"));
    c.push_back(C(29, 84, F::Texto, p.Remetente));
    c.push_back(C(32, 35, F::Texto, OrigemSif(p)));
    c.push_back(C(32, 86, F::Texto, p.Embarcador));
    c.push_back(C(37, 74, F::ViasSempre));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeGuiaDunmarisNorte(ImpressaoCompacta& p, const EstadoRodape& r) {
    Celulas c = Junta({Notas(24, 22, r), C(24, 52, F::Serie), C(24, 76, F::PesoPagina).Formata(",0.000", 15),
                       C(24, 96, F::QuantidadePagina).Formata(",0.00", 10), C(24, 116, F::Temperatura),
                       C(26, 86, F::Coluna, "REMETENTE"), C(27, 86, F::Texto, ConsignatarioOuDiversos(p)),
                       C(28, 86, F::Coluna, "EMBARCADOR"), C(29, 28, F::Coluna, "MEIO_TRANSPORTE"),
                       C(29, 86, F::Texto, DestinoOuDiversos(p)), C(30, 30, F::HoraLacre),
                       C(30, 86, F::Texto, LacreSif(p)), C(31, 61, F::ViasSempre)},
                      Data({.Linha = 34, .Dia = 78, .Mes = 88, .Ano = 128, .FormatoAno = "YY"}));
    const std::string origem = Coluna(p, "ESTABELECIMENTO_ORIGEM");
    if (!origem.empty()) c.push_back(C(28, r.QuebraItens ? 24 : 30, F::Texto, origem));
    p.ImprimeCelulas(c, !r.Quebra);
}

using FuncaoRodape = void (*)(ImpressaoCompacta&, const EstadoRodape&);

// One print of these layouts: the engine's page with the footer the layout composes, told which break
// it closes; the row index, so an invoice break can read the invoice it closes.
class ImpressaoUnica : public ImpressaoCompacta {
public:
    ImpressaoUnica(TDadosImpressaoCertificado** form, const QuadroCompacto& quadro, FuncaoRodape rodape)
        : ImpressaoCompacta(form, quadro) {
        Rodape = [this, rodape](bool final) {
            Estado.Quebra = !final;
            rodape(*this, Estado);
        };
    }

    EstadoRodape Estado;
    int Indice = 0;  // the row of itens, from 0

    // itens on row `indice` (from 0).
    void VaiPara(int indice) {
        auto& itens = Form().itens();
        itens.First();
        for (int i = 0; i < indice; ++i) itens.Next();
    }

    double NotaCorrente() { return Form().itens().AsFloat("NOTAS"); }

    // The footer of the invoice that ends, reading its last row, then its number in the NOTAS cell; a
    // new page from the first item line, totals 0. The next invoice's pages name its own consignee, beside
    // its own destination.
    void QuebraNota(double nota) {
        VaiPara(Indice - 1);
        Estado.QuebraNota = true;
        Estado.Nota = nota;
        ImprimeRodape(false);
        Estado.QuebraNota = false;
        VaiPara(Indice);
        FixaConsignatario(FTextos);
        Linha = Quadro().PrimeiraLinha;
        UltimoItemPagina = 0;
        Relatorio().NovaPagina();
        QuantidadePagina = 0;
        PesoPagina = 0;
    }

    // After an item's cells: QUANTIDADE and PESO to the page totals, the next line.
    void Soma() {
        auto& itens = Form().itens();
        QuantidadePagina += itens.AsFloat("QUANTIDADE");
        PesoPagina += itens.AsFloat("PESO");
        ++Linha;
    }

    // The next row; the form's bookkeeping and VerificaConsignatarioDestino.
    void Proxima() {
        auto& f = Form();
        f.itens().Next();
        ++Indice;
        f.quantidadeAcumulada() = QuantidadePagina;
        f.pesoAcumulado() = PesoPagina;
        VerificaConsignatario();
    }

    // Texts typed or from the first row, then the branch rule over sender and shipper.
    void Textos(TextosDocumento textos, bool filial) {
        FTextos = textos;
        FixaTextos(textos);
        if (filial) RegraFilial(Form().itens().AsString("REMETENTE"), Remetente, Embarcador);
    }

private:
    TextosDocumento FTextos = TextosDocumento::Colunas;
};

// The observation block of the Dunmaris guide and the Hollvard certificate: a line of 126 "*", "Obs:"
// and the text; none when the text is empty.
std::string TextoBloco(const std::string& texto) {
    return RepeteTexto("*", kLarguraBloco) + "Obs:" + texto;
}
int LinhasBloco(const std::string& texto) {
    if (texto.empty()) return 0;
    const int n = Length(TextoBloco(texto));
    return (n + kLarguraBloco - 1) / kLarguraBloco;
}

// A block line: padded with "X" to 126 when shorter, its first 126 characters trimmed, line breaks as
// blanks, on the running line.
void LinhaBloco(ImpressaoUnica& p, std::string& bloco, int coluna) {
    if (Length(bloco) < kLarguraBloco) bloco += RepeteTexto("X", kLarguraBloco - Length(bloco));
    p.ImprimeCorpo(p.Linha, coluna, RemoveQuebraLinha(Trim(Copy(bloco, 1, kLarguraBloco))));
    Delete(bloco, 1, kLarguraBloco);
    ++p.Linha;
}

const BlocoPreenchido kBlocoGuia{.Largura = kLarguraBloco, .Coluna = 5, .Preenchimento = "X", .Apara = true};

// The three pieces of 126 characters of the certificates' observation, at column 9.
void PedacosObservacao(ImpressaoUnica& p, LinhaMarcador marcador) {
    const std::string texto = p.Form().observacaoCorpo().Text();
    p.Pedacos(texto, Length(Trim(texto)), kLarguraBloco, 3, 9, S17cpi, marcador);
}

const QuadroCompacto kQuadroCertificado{.Relatorio2 = true,
                                        .PrimeiraLinha = 11,
                                        .LinhasPagina = 12,
                                        .ColunaMarcador = 124,
                                        .MarcadorItens = LinhaMarcador::UltimoItem,
                                        .MarcadorObservacao = LinhaMarcador::UltimoItem};
const QuadroCompacto kQuadroGuia{.Relatorio2 = true, .PrimeiraLinha = 12, .LinhasPagina = 15, .Marcador = ""};
const QuadroCompacto kQuadroGuiaNorte{.Relatorio2 = true, .PrimeiraLinha = 11, .LinhasPagina = 12, .Marcador = ""};
const QuadroCompacto kQuadroCertificadoHollvard{.Relatorio2 = true,
                                                .PrimeiraLinha = 11,
                                                .LinhasPagina = 12,
                                                .ColunaMarcador = 124,
                                                .MarcadorItens = LinhaMarcador::Corrente,
                                                .MarcadorObservacao = LinhaMarcador::Corrente};

const std::vector<CelulaItem> kItensCertificado =
    Itens({.Descricao = 9, .Peso = 76, .Quantidade = 97, .Natureza = 110, .LarguraQuantidade = 10});
const std::vector<CelulaItem> kItensGuia = Itens({.Descricao = 5, .Peso = 76, .Quantidade = 96, .Natureza = 115});
const std::vector<CelulaItem> kItensGuiaNorte = Itens({.Descricao = 9, .Peso = 76, .Quantidade = 97, .Natureza = 110});

// The item loop of the certificates and the Norte guide; with `notas` each invoice starts a page.
void ItensCertificado(ImpressaoUnica& p, const std::vector<CelulaItem>& itens, bool notas) {
    auto& dados = p.Form().itens();
    double nota = notas && !dados.Eof() ? p.NotaCorrente() : 0;
    const LinhaMarcador marcador = p.Quadro().MarcadorItens;
    while (!dados.Eof()) {
        if (notas && p.NotaCorrente() != nota) {
            p.QuebraNota(nota);
            nota = p.NotaCorrente();
        }
        p.Estado.QuebraItens = true;
        p.QuebraSeCheia(p.Quadro().LinhasPagina, marcador);
        p.Estado.QuebraItens = false;
        p.ImprimeItem(itens);
        p.Soma();
        p.Proxima();
    }
}

// The separator of the certificates and the Norte guide: when the memo has lines or the page has room,
// the break first when full, never on a page's first line.
void SeparadorCertificado(ImpressaoUnica& p, int tamanho) {
    p.Estado.QuebraSeparador = true;
    p.LinhaEstrelas(9, tamanho, true, p.Quadro().MarcadorItens);
    p.Estado.QuebraSeparador = false;
}

// The Dunmaris certificates: the texts from the first row (the branch rule but at the Norte plant), the
// items (with `notas` each invoice on its pages), the separator, three pieces of the observation.
void ImprimeCertificadoDunmaris(TDadosImpressaoCertificado** form, FuncaoRodape rodape, bool notas) {
    ImpressaoUnica p(form, kQuadroCertificado, rodape);
    p.Textos(TextosDocumento::Colunas, !notas);
    p.Data = Date();
    ItensCertificado(p, kItensCertificado, notas);
    SeparadorCertificado(p, 73);
    PedacosObservacao(p, kQuadroCertificado.MarcadorObservacao);
    p.ImprimeRodape(true);
}

}  // namespace

bool RegraFilial(const std::string& remetente_linha, std::string& remetente, std::string& embarcador) {
    if (remetente_linha != "COLVARENA") return false;
    auto q = kit::CallQuery({"SELECT Razao_Social FROM KORVA_FIS.EMPRESA WHERE codigo_empresa = 3"});
    q->Open();
    remetente = q->IsEmpty() ? std::string() : q->FieldByName("Razao_Social")->AsString();
    embarcador = "FRIGORIFICO DUNMARIS LTDA";
    return true;
}

void ImprimeCertificadoSanitarioDunmaris(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoDunmaris(form, RodapeCertificadoDunmaris, false);
}

// The rows of the orders selected in the grid, split into their components, each invoice on its pages.
void ImprimeCertificadoSanitarioDunmarisNorte(TDadosImpressaoCertificado** form) {
    RecarregaPedidosSelecionados(**form);
    SubstituiItensComposicao((**form).itens(), VarianteComposicao::PorNota);
    ImprimeCertificadoDunmaris(form, RodapeCertificadoDunmarisNorte, true);
}

// The whole document's rows; the observation block goes where it fits exactly after an item, and after
// the items down to the end of the item area, then lines of "X".
void ImprimeGuiaTransitoDunmaris(TDadosImpressaoCertificado** form) {
    const std::string observacao = Trim((**form).observacaoCorpo().Text());
    std::string bloco = TextoBloco(observacao);
    const int linhas_bloco = LinhasBloco(observacao);
    ReabreItensGuiaDunmaris((**form).itens());
    ImpressaoUnica p(form, kQuadroGuia, RodapeGuiaDunmaris);
    p.Textos(TextosDocumento::Digitados, true);
    p.FixaData(false);
    const int n = kQuadroGuia.LinhasPagina;
    auto& itens = p.Form().itens();
    while (!itens.Eof()) {
        p.QuebraSeCheia(n, LinhaMarcador::Corrente);
        p.ImprimeItem(kItensGuia);
        p.Soma();
        if (linhas_bloco > 0 && n - p.LinhasUsadas() == linhas_bloco) {
            while (!bloco.empty()) LinhaBloco(p, bloco, 5);
            bloco = TextoBloco(observacao);
        }
        p.Proxima();
    }
    if (observacao.empty() && p.LinhasUsadas() < n && p.Linha != kQuadroGuia.PrimeiraLinha) {
        p.ImprimeCorpo(p.Linha, 5, RepeteCaracter('*', 74), S10cpi);
        ++p.Linha;
    }
    if (linhas_bloco > 0 && p.LinhasUsadas() < n) p.LinhasPreenchidas(bloco, kBlocoGuia, n, LinhaMarcador::Corrente);
    p.ImprimeRodape(true);
}

// The memo's text with a filler of " X", wrapped by the memo, its first 8 lines justified to 74 after a
// blank at column 9, "OBS:" at column 5 on the first line and on each page's first line; the memo's
// text is given back, also when the print fails.
void ImprimeGuiaTransitoDunmarisNorte(TDadosImpressaoCertificado** form) {
    GuardaObservacao guarda(form);
    ImpressaoUnica p(form, kQuadroGuiaNorte, RodapeGuiaDunmarisNorte);
    p.Textos(TextosDocumento::Colunas, false);
    p.Data = Date();
    ItensCertificado(p, kItensGuiaNorte, false);
    SeparadorCertificado(p, 74);
    auto& memo = p.Form().observacaoCorpo();
    memo.SetText(Trim(guarda.Texto()) + RepeteTexto(" X", 584));
    while (memo.LineCount() > 8) memo.DeleteLine(8);
    for (int i = 0; i < memo.LineCount(); ++i) {
        p.QuebraSeCheia(kQuadroGuiaNorte.LinhasPagina, LinhaMarcador::Corrente);
        if (i == 0 || p.Linha == kQuadroGuiaNorte.PrimeiraLinha) p.ImprimeCorpo(p.Linha, 5, "OBS:", S10cpi);
        p.ImprimeCorpo(p.Linha, 9, " " + JustificaTexto(memo.Line(i), 74), S10cpi);
        ++p.Linha;
    }
    p.ImprimeRodape(true);
}

// Each invoice from a page of its own; the block of the memo and the order's observation goes where it
// fits exactly, or after the invoice's last row, down to the end of the item area (a longer block runs
// on into the footer lines).
void ImprimeCertificadoSanitarioHollvard(TDadosImpressaoCertificado** form) {
    SubstituiItensComposicao((**form).itens(), VarianteComposicao::PorNotaObservacao);
    auto& f = **form;
    auto observacao = [&f] {
        return Trim(f.observacaoCorpo().Text() + " " + f.itens().AsString("OBSERVACAO_CERTIFICADO"));
    };
    std::string bloco = TextoBloco(observacao());
    const int linhas_bloco = LinhasBloco(observacao());
    ImpressaoUnica p(form, kQuadroCertificadoHollvard, RodapeCertificadoHollvard);
    p.Textos(TextosDocumento::Digitados, true);
    const double emissao = f.dataEmissao();
    p.Data = emissao > 0 ? TDateTime(emissao) : RetornaDataServidor();
    const int n = kQuadroCertificadoHollvard.LinhasPagina;
    auto& itens = f.itens();
    double nota = itens.Eof() ? 0 : p.NotaCorrente();
    int linhas_nota = 0;
    while (!itens.Eof()) {
        if (p.NotaCorrente() != nota) {
            p.QuebraNota(nota);
            linhas_nota = 0;
            nota = p.NotaCorrente();
        }
        p.QuebraSeCheia(n, kQuadroCertificadoHollvard.MarcadorItens);
        p.ImprimeItem(kItensCertificado);
        ++linhas_nota;
        p.Soma();
        if (linhas_bloco > 0 &&
            (n - p.LinhasUsadas() == linhas_bloco || itens.AsInteger("QTDE_ITEM_NOTA") == linhas_nota)) {
            while (!bloco.empty() || p.LinhasUsadas() < n) LinhaBloco(p, bloco, 9);
            bloco = TextoBloco(observacao());
        }
        p.Proxima();
    }
    if (observacao().empty() && p.LinhasUsadas() < n && p.Linha != kQuadroCertificadoHollvard.PrimeiraLinha) {
        p.ImprimeCorpo(p.Linha, 9, RepeteCaracter('*', kLarguraBloco));
        ++p.Linha;
    }
    p.ImprimeRodape(true);
}

// The rows of the orders selected in the grid, each invoice from a page of its own; the memo's text with
// a filler of " X", wrapped by the memo, its first 10 lines: "OBS:" on the first and on each page's
// first line, text on the lines of the first 630 characters; the memo is given back, also on failure.
void ImprimeGuiaTransitoHollvard(TDadosImpressaoCertificado** form) {
    GuardaObservacao guarda(form);
    RecarregaPedidosSelecionados(**form);
    SubstituiItensComposicao((**form).itens(), VarianteComposicao::PorNota);
    ImpressaoUnica p(form, kQuadroGuia, RodapeGuiaHollvard);
    p.Textos(TextosDocumento::Colunas, true);
    p.Data = Date();
    const int n = kQuadroGuia.LinhasPagina;
    auto& itens = p.Form().itens();
    double nota = itens.Eof() ? 0 : p.NotaCorrente();
    while (!itens.Eof()) {
        if (p.NotaCorrente() != nota) {
            p.QuebraNota(nota);
            nota = p.NotaCorrente();
        }
        p.QuebraSeCheia(n, LinhaMarcador::Corrente);
        p.ImprimeItem(kItensGuia);
        p.Soma();
        p.Proxima();
    }
    p.LinhaEstrelas(5, 74, true, LinhaMarcador::Corrente);
    auto& memo = p.Form().observacaoCorpo();
    if (!guarda.Texto().empty()) memo.SetText(Trim(guarda.Texto()) + RepeteTexto(" X", 2016));
    while (memo.LineCount() > 10) memo.DeleteLine(10);
    int posicao = 1;
    for (int i = 0; i < memo.LineCount(); ++i) {
        p.QuebraSeCheia(n, LinhaMarcador::Corrente);
        if (i == 0 || p.Linha == kQuadroGuia.PrimeiraLinha) p.ImprimeCorpo(p.Linha, 5, "OBS:");
        if (posicao < 631)
            p.ImprimeCorpo(p.Linha, 9, RemoveQuebraLinha(Trim(Copy(memo.Text(), posicao, kLarguraBloco))), S10cpi);
        posicao += kLarguraBloco;
        ++p.Linha;
    }
    p.ImprimeRodape(true);
}

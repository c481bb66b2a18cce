#include "print/certificates_compact/U_Layouts_VastrelOrvantoGaldrin.h"

#include <string>
#include <vector>

#include "framework/U_TextoImpressao.h"
#include "platform/rtl/strutils.h"
#include "print/certificates_compact/U_CertificadoInspecaoRodapes.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"
#include "print/certificates_compact/U_Layouts_Comum.h"

using namespace layouts;

namespace {

// A guide whose items run page by page (Galdrin's on one page; the guides break pages without a marker),
// a run of "*" after them, then the memo's lines: "OBS : " at column 6 on the first line and on a page's first line,
// each memo line at column 12.
struct LayoutGuiaMemo {
    QuadroCompacto Quadro;
    std::vector<CelulaItem> Itens;
    int Estrelas = 0;
    int ColunaEstrelas = 0;
    TextosDocumento Textos = TextosDocumento::Colunas;
    bool QuebraPaginas = true;
    void (*Rodape)(ImpressaoCompacta& p) = nullptr;
};

void ImprimeGuiaMemo(TDadosImpressaoCertificado** form, const LayoutGuiaMemo& layout) {
    ImpressaoCompacta p(form, layout.Quadro);
    p.Rodape = [&](bool) { layout.Rodape(p); };
    p.FixaTextos(layout.Textos);
    p.FixaData(false);
    p.MarcaLotes("");
    const int n = layout.Quadro.LinhasPagina;
    while (!p.Form().itens().Eof()) {
        if (layout.QuebraPaginas) p.QuebraSeCheia(n, LinhaMarcador::Corrente);
        p.ImprimeItem(layout.Itens);
        p.RegistraItem();
    }
    p.LinhaEstrelas(layout.ColunaEstrelas, layout.Estrelas, layout.QuebraPaginas, LinhaMarcador::Corrente);
    p.LinhasMemo("OBS : ", 6, 12, S10cpi, layout.QuebraPaginas, LinhaMarcador::Corrente);
    p.ImprimeRodape(true);
}

// The Vastrel and Orvanto guides print the alternative footer while the company asks for the
// certificate's data and does not add the freight to the invoice; the choice is made for every footer.
bool RodapeAlternativo(TDadosImpressaoCertificado& form) {
    auto& parametros = form.parametrosEmpresa();
    return parametros.AsFloat("IMPRIME_DADOS_CERTIFICADO") == 1 && parametros.AsFloat("SOMA_FRETE_NOTA") == 0;
}

template <void (*Proprio)(TDadosImpressaoCertificado&)>
void RodapeGuia(ImpressaoCompacta& p) {
    if (RodapeAlternativo(p.Form()))
        ImprimeRodapeGuiaAlternativo(p.Form());
    else
        Proprio(p.Form());
}

const LayoutGuiaMemo kGuiaVastrel{
    .Quadro = {.PrimeiraLinha = 11, .LinhasPagina = 12, .Marcador = ""},
    .Itens = Itens({.Descricao = 10, .Peso = 68, .Quantidade = 92, .Natureza = 108}),
    .Estrelas = 73,
    .ColunaEstrelas = 8,
    .Textos = TextosDocumento::Colunas,
    .Rodape = RodapeGuia<ImprimeRodapeGuiaVastrel>,
};

const LayoutGuiaMemo kGuiaOrvanto{
    .Quadro = {.PrimeiraLinha = 13, .LinhasPagina = 9, .Marcador = ""},
    .Itens = Itens({.Descricao = 10, .Peso = 71, .Quantidade = 92, .Natureza = 108}),
    .Estrelas = 73,
    .ColunaEstrelas = 8,
    .Textos = TextosDocumento::ConsignatarioDigitado,
    .Rodape = RodapeGuia<ImprimeRodapeGuiaOrvanto>,
};

const LayoutGuiaMemo kGuiaGaldrin{
    .Quadro = {.PrimeiraLinha = 15, .LinhasPagina = 9, .Marcador = ""},
    .Itens = Itens({.Descricao = 7, .Peso = 80, .Quantidade = 101, .Natureza = 117}),
    .Estrelas = 73,
    .ColunaEstrelas = 6,
    .Textos = TextosDocumento::ConsignatarioAparado,
    .QuebraPaginas = false,
    .Rodape = [](ImpressaoCompacta& p) { ImprimeRodapeGuiaGaldrin(p.Form()); },
};

// ImprimeRodapeGuiaVastrelMirvolt: the certificate form's footer rules with absolute columns, the page
// totals, consignee, sender, shipper and date of the print; the SIF list moves from the print's column offset.
const std::vector<CelulaCertificado>& RodapeMirvolt() {
    const unsigned m = kMetodoC, nm = kForaMetodoC;
    static const std::vector<CelulaCertificado> k = {
        C(24, 20, F::Notas),
        C(24, 50, F::Serie),
        C(24, 68, F::PesoPagina).Formata(",0.000", 15),
        C(24, 91, F::QuantidadePagina).Formata(",0.00", 9),
        C(24, 107, F::Temperatura),
        C(26, 21, F::PontoEmbarque),
        C(26, 84, F::Remetente),
        C(27, 20, F::Marca),
        C(27, 85, F::Consignatario),
        C(28, 22, F::OrigemForaMetodoC),
        C(28, 28, F::Texto, "S.I.F.").Se(m),
        C(28, 84, F::Embarcador),
        C(29, 20, F::Coluna, "MEIO_TRANSPORTE"),
        C(29, 79, F::Destino),
        C(30, 83, F::Coluna, "NUMERO_LACRE"),
        C(30, 31, F::HoraLacre),
        C(31, 55, F::Vias).Se(m),
        C(31, 59, F::Vias).Se(nm),
        C(34, 20, F::Coluna, "CIDADE").Alinha(24).ComEstilo(S10cpi).Se(m),
        C(35, 40, F::Coluna, "CIDADE").Alinha(24).ComEstilo(S10cpi).Se(nm),
        C(34, 70, F::Dia).ComEstilo(S10cpi).Se(m),
        C(35, 81, F::Dia).ComEstilo(S10cpi).Se(nm),
        C(34, 90, F::Mes).ComEstilo(S10cpi).Se(m),
        C(35, 91, F::Mes).ComEstilo(S10cpi).Se(nm),
        C(34, 115, F::Ano).Formata("YY").ComEstilo(S10cpi).Se(m),
        C(36, 120, F::Ano).Formata("YYYY").ComEstilo(S10cpi).Se(nm),
    };
    return k;
}

void ImprimeRodapeGuiaVastrelMirvolt(ImpressaoCompacta& p) {
    auto& f = p.Form();
    const bool metodo_c = MetodoC();
    if (metodo_c) {
        p.QuantidadePagina = f.quantidadeAcumulada();
        p.PesoPagina = f.pesoAcumulado();
    }
    p.ImprimeCelulas(RodapeMirvolt(), true, p.Deslocamento);
    if (metodo_c) {
        ImprimeListaSif(f, 28, 33, " ", p.Deslocamento);
        ImprimeNotaCertificado(f, 32, 33, p.Deslocamento + 10);
    } else {
        ImprimeListaSif(f, 28, 47, ",", p.Deslocamento);
    }
}

const LayoutGuiaMemo kGuiaVastrelMirvolt{
    .Quadro = {.PrimeiraLinha = 11, .LinhasPagina = 12, .Marcador = ""},
    .Itens = Itens({.Descricao = 2, .Peso = 68, .Quantidade = 92, .Natureza = 108}),
    .Estrelas = 76,
    .ColunaEstrelas = 2,
    .Textos = TextosDocumento::Digitados,
    .Rodape = ImprimeRodapeGuiaVastrelMirvolt,
};

}  // namespace

void ImprimeGuiaTransitoVastrel(TDadosImpressaoCertificado** form) {
    ImprimeGuiaMemo(form, kGuiaVastrel);
}
void ImprimeGuiaTransitoOrvanto(TDadosImpressaoCertificado** form) {
    ImprimeGuiaMemo(form, kGuiaOrvanto);
}
void ImprimeGuiaTransitoVastrelMirvolt(TDadosImpressaoCertificado** form) {
    ImprimeGuiaMemo(form, kGuiaVastrelMirvolt);
}

// The memo joined with the first row's certificate note prints; the memo is given back exactly as it was,
// also when the print fails.
void ImprimeGuiaTransitoGaldrin(TDadosImpressaoCertificado** form) {
    GuardaObservacao guarda(form);
    auto& f = **form;
    f.itens().First();
    const std::string nota = f.itens().AsString("OBSERVACAO_CERTIFICADO");
    if (!Trim(nota).empty()) f.observacaoCorpo().SetText(Trim(Trim(guarda.Texto()) + " " + nota));
    ImprimeGuiaMemo(form, kGuiaGaldrin);
}

// Under "METODO_C" the body moves 10 columns left. A page that goes on says "CONTINUA..." beside its last
// item; the last item of a document of 10 items or more says "FINALIZADO   ". The observation prints in up
// to three pieces of 126 characters.
void ImprimeCertificadoSanitarioOrvanto(TDadosImpressaoCertificado** form) {
    static const QuadroCompacto kQuadro{.PrimeiraLinha = 12,
                                        .LinhasPagina = 10,
                                        .ColunaMarcador = 140,
                                        .MarcadorItens = LinhaMarcador::UltimoItem,
                                        .MarcadorObservacao = LinhaMarcador::UltimoItem};
    static const std::vector<CelulaItem> kItens =
        Itens({.Descricao = 20, .Peso = 98, .Quantidade = 117, .Natureza = 137, .LarguraQuantidade = 12});
    ImpressaoCompacta p(form, kQuadro);
    p.Rodape = [&](bool) { ImprimeRodapeCertificadoOrvanto(p.Form()); };
    p.Deslocamento = MetodoC() ? -10 : 0;
    p.FixaTextos(TextosDocumento::Colunas);
    p.FixaData(false);
    p.MarcaLotes("/*PRG# 6111*/");
    while (!p.Form().itens().Eof()) {
        p.QuebraSeCheia(kQuadro.LinhasPagina, kQuadro.MarcadorItens);
        p.ImprimeItem(kItens);
        p.RegistraItem();
    }
    if (p.ItensImpressos >= 10) p.ImprimeCorpo(p.UltimaLinhaItem, 140, "FINALIZADO   ");
    p.LinhaEstrelas(15, 89, true, kQuadro.MarcadorItens);
    const std::string texto = p.Form().observacaoCorpo().Text();
    p.Pedacos(texto, Length(Trim(texto)), 126, 3, 15, S17cpi, kQuadro.MarcadorObservacao);
    p.ImprimeRodape(true);
}

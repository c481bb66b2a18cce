#include "print/certificates_compact/U_ImpressaoCompacta.h"

#include <optional>

#include "framework/U_KORVA.h"
#include "framework/U_TextoImpressao.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_full/U_CertificadoInspecao.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

namespace {

// The orders the host selected for the document.
constexpr const char* kPedidosDaLista = "IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 0)";

bool TemTexto(std::string_view texto) {
    return !Trim(texto).empty();
}

std::string DigitadoOuColuna(const std::string& digitado, hostapi::FormDataset& itens, std::string_view coluna) {
    return TemTexto(digitado) ? digitado : itens.AsString(coluna);
}

}  // namespace

int VerificaComestivelPedidos(std::string_view etiqueta) {
    auto q = ConsultaComestivel(etiqueta, kPedidosDaLista);
    return static_cast<int>(LeComestivel(*q));
}

void MarcaLotesPedidos(TDadosImpressaoCertificado& form, std::string_view etiqueta) {
    auto q = ConsultaMarcaLotes(etiqueta, {std::string("IP.SEQUENCIAL_PEDIDO ") + kPedidosDaLista});
    ExecutaMarcaLotes(*q, form);
}

PaginaCompacta::PaginaCompacta(std::function<TRDprint&()> relatorio, std::function<hostapi::FormDataset&()> itens,
                               std::function<hostapi::FormMemo&()> observacao, const QuadroCompacto& quadro)
    : Linha(quadro.PrimeiraLinha),
      FRelatorio(std::move(relatorio)),
      FItens(std::move(itens)),
      FObservacao(std::move(observacao)),
      FQuadro(quadro) {}

ImpressaoCompacta::ImpressaoCompacta(TDadosImpressaoCertificado** form, const QuadroCompacto& quadro)
    : PaginaCompacta(
          [form, &quadro]() -> TRDprint& { return quadro.Relatorio2 ? (**form).relatorio2() : (**form).relatorio1(); },
          [form]() -> hostapi::FormDataset& { return (**form).itens(); },
          [form]() -> hostapi::FormMemo& { return (**form).observacaoCorpo(); }, quadro),
      FForm(form) {}

void PaginaCompacta::Imprime(int linha, int coluna, std::string_view texto, TFonteEstilo estilo) {
    Relatorio().IMPF(linha, coluna, texto, estilo, kCorPadrao);
}

void PaginaCompacta::ImprimeCorpo(int linha, int coluna, std::string_view texto, TFonteEstilo estilo) {
    Imprime(linha, coluna + Deslocamento, texto, estilo);
}

void PaginaCompacta::ImprimeRodape(bool final) {
    Linha += FQuadro.AvancoRodape;
    if (Rodape) Rodape(final);
}

void PaginaCompacta::QuebraPagina(LinhaMarcador marcador) {
    const int ultima_impressa = Linha - 1;
    ImprimeRodape(false);
    if (!FQuadro.Marcador.empty()) {
        int linha = UltimaLinhaItem;
        switch (marcador) {
            case LinhaMarcador::Corrente:
                linha = Linha;
                break;
            case LinhaMarcador::UltimaImpressa:
                linha = ultima_impressa;
                break;
            case LinhaMarcador::UltimoItem:
                break;
            case LinhaMarcador::UltimoItemDaPagina:
                linha = UltimoItemPagina > 0 ? UltimoItemPagina : FQuadro.PrimeiraLinha + FQuadro.LinhasPagina;
                break;
        }
        ImprimeCorpo(linha, FQuadro.ColunaMarcador, FQuadro.Marcador);
    }
    Linha = FQuadro.PrimeiraLinha;
    UltimoItemPagina = 0;
    Relatorio().NovaPagina();
    QuantidadePagina = 0;
    PesoPagina = 0;
}

bool PaginaCompacta::QuebraSeCheia(int limite, LinhaMarcador marcador) {
    if (LinhasUsadas() < limite) return false;
    QuebraPagina(marcador);
    return true;
}

void ImpressaoCompacta::FixaTextos(TextosDocumento textos, int corte_consignatario) {
    auto& f = Form();
    auto& itens = f.itens();
    itens.First();
    FixaConsignatario(textos, corte_consignatario);
    const bool digitados = textos == TextosDocumento::Digitados;
    Remetente = digitados ? DigitadoOuColuna(f.remetente(), itens, "REMETENTE") : itens.AsString("REMETENTE");
    Embarcador = digitados ? DigitadoOuColuna(f.embarcador(), itens, "EMBARCADOR") : itens.AsString("EMBARCADOR");
}

void ImpressaoCompacta::FixaConsignatario(TextosDocumento textos, int corte_consignatario) {
    auto& f = Form();
    auto& itens = f.itens();
    switch (textos) {
        case TextosDocumento::Digitados:
        case TextosDocumento::ConsignatarioDigitado:
            Consignatario = DigitadoOuColuna(f.consignatario(), itens, "CONSIGNATARIO");
            break;
        case TextosDocumento::ConsignatarioAparado:
            Consignatario = TemTexto(f.consignatario()) ? Trim(f.consignatario()) : itens.AsString("CONSIGNATARIO");
            break;
        case TextosDocumento::Colunas:
            Consignatario = itens.AsString("CONSIGNATARIO");
            break;
    }
    if (corte_consignatario > 0) Consignatario = Copy(Consignatario, 1, corte_consignatario);
    Destino = itens.AsString("DESTINO");
}

void ImpressaoCompacta::FixaData(bool hoje) {
    const double emissao = Form().dataEmissao();
    Data = !hoje && emissao > 0 ? TDateTime(emissao) : Date();
}

void ImpressaoCompacta::FixaDataDigitadaOuDaLinha() {
    auto& f = Form();
    if (f.dataEmissao() > 0)
        Data = TDateTime(f.dataEmissao());
    else if (!f.itens().AsString("DATA_EMISSAO").empty())
        Data = TDateTime(f.itens().AsDateTime("DATA_EMISSAO"));
    else
        Data.reset();
}

void ImpressaoCompacta::MarcaLotes(std::string_view etiqueta) {
    if (!Form().itens().IsEmpty()) MarcaLotesPedidos(Form(), etiqueta);
}

void PaginaCompacta::ImprimeItem(const std::vector<CelulaItem>& celulas) {
    auto& itens = Itens();
    for (const auto& c : celulas) {
        std::string texto =
            c.Formato.empty() ? itens.AsString(c.Campo) : FormatFloat(c.Formato, itens.AsFloat(c.Campo));
        if (c.Corte > 0) texto = Copy(texto, 1, c.Corte);
        if (c.Largura > 0) texto = AlinhaDireita(texto, c.Largura);
        ImprimeCorpo(Linha, c.Coluna, texto, c.Estilo);
    }
    UltimaLinhaItem = Linha;
    UltimoItemPagina = Linha;
    ++ItensImpressos;
}

void PaginaCompacta::AvancaItem(std::string_view quantidade) {
    auto& itens = Itens();
    QuantidadePagina += itens.AsFloat(quantidade);
    PesoPagina += itens.AsFloat("PESO");
    itens.Next();
    ++Linha;
}

void PaginaCompacta::LinhaEstrelas(int coluna, int tamanho, bool quebra, LinhaMarcador marcador) {
    if (Observacao().LineCount() == 0 && LinhasUsadas() >= FQuadro.LinhasPagina) return;
    if (quebra) QuebraSeCheia(FQuadro.LinhasPagina, marcador);
    if (Linha == FQuadro.PrimeiraLinha) return;
    ImprimeCorpo(Linha, coluna, RepeteCaracter('*', tamanho), S10cpi);
    ++Linha;
}

void ImpressaoCompacta::RegistraItem() {
    AvancaItem("QUANTIDADE");
    auto& f = Form();
    f.quantidadeAcumulada() = QuantidadePagina;
    f.pesoAcumulado() = PesoPagina;
    VerificaConsignatario();
}

void ImpressaoCompacta::VerificaConsignatario() {
    auto& f = Form();
    f.ultimoConsignatario() = Consignatario;
    f.ultimoDestino() = Destino;
    VerificaConsignatarioDestino(f);
}

void ImpressaoCompacta::ImprimeCelulas(const std::vector<CelulaCertificado>& celulas, bool final, int base_coluna) {
    CelulasCertificado origem(Form(), *this, PesoPagina, QuantidadePagina);
    ::ImprimeCelulas(Relatorio(), origem, celulas, final, base_coluna, Quadro().RodapeRelativo ? Linha : 0);
}

std::string ImpressaoCompacta::ObservacaoEstrelas(const BlocoEstrelas& bloco) {
    auto& f = Form();
    std::string texto;
    for (size_t i = 0; i < bloco.Fontes.size(); ++i) {
        if (i > 0) texto += bloco.Separador;
        switch (bloco.Fontes[i]) {
            case FonteObservacao::ObservacaoGeral:
                texto += Trim(f.observacaoGeral());
                break;
            case FonteObservacao::ObservacaoCorpo:
                texto += Trim(f.observacaoCorpo().Text());
                break;
            case FonteObservacao::ObservacaoPedido:
                texto += Trim(f.observacaoPedido());
                break;
        }
    }
    texto = JuntaLinhas(texto);
    return TemTexto(texto) ? "OBS: " + texto : std::string();
}

void PaginaCompacta::LinhasPreenchidas(std::string texto, const BlocoPreenchido& bloco, int area,
                                       LinhaMarcador marcador) {
    while (!texto.empty() || LinhasUsadas() < area) {
        QuebraSeCheia(area, marcador);
        std::string linha = Copy(texto, 1, bloco.Largura);
        Delete(texto, 1, bloco.Largura);
        linha += RepeteTexto(bloco.Preenchimento, bloco.Largura - Length(linha));
        if (bloco.Apara) linha = RemoveQuebraLinha(Trim(linha));
        ImprimeCorpo(Linha, bloco.Coluna, linha, bloco.Estilo);
        ++Linha;
    }
}

void PaginaCompacta::Pedacos(std::string_view texto, int comprimento, int tamanho, int maximo, int coluna,
                             TFonteEstilo estilo, LinhaMarcador marcador) {
    for (int k = 0; k < maximo && comprimento > k * tamanho; ++k) {
        QuebraSeCheia(FQuadro.LinhasPagina, marcador);
        ImprimeCorpo(Linha, coluna, RemoveQuebraLinha(Trim(Copy(texto, k * tamanho + 1, tamanho))), estilo);
        ++Linha;
    }
}

void PaginaCompacta::LinhasMemo(std::string_view rotulo, int coluna_rotulo, int coluna_linha, TFonteEstilo estilo,
                                bool quebra, LinhaMarcador marcador) {
    auto& memo = Observacao();
    for (int i = 0; i < memo.LineCount(); ++i) {
        if (quebra) QuebraSeCheia(FQuadro.LinhasPagina, marcador);
        if (i == 0 || Linha == FQuadro.PrimeiraLinha) ImprimeCorpo(Linha, coluna_rotulo, rotulo, estilo);
        ImprimeCorpo(Linha, coluna_linha, memo.Line(i), estilo);
        ++Linha;
    }
}

GuardaObservacao::GuardaObservacao(TDadosImpressaoCertificado** form)
    : FForm(form), FTexto((**form).observacaoCorpo().Text()) {}

GuardaObservacao::~GuardaObservacao() {
    (**FForm).observacaoCorpo().SetText(FTexto);
}

void ImprimeDoisNiveis(TDadosImpressaoCertificado** form, const LayoutEstrelas& layout) {
    const int comestivel = layout.EtiquetaComestivel.empty() ? 0 : VerificaComestivelPedidos(layout.EtiquetaComestivel);
    const FormatoEstrelas& formato = layout.Formato(**form, comestivel);
    const QuadroCompacto& quadro = formato.Quadro;
    ImpressaoCompacta p(form, quadro);
    p.Rodape = [&](bool final) { p.ImprimeCelulas(formato.Rodape, final); };
    p.FixaTextos(layout.Textos, layout.CorteConsignatario);
    p.FixaData(layout.DataHoje);
    p.MarcaLotes(layout.EtiquetaLotes);
    while (!p.Form().itens().Eof()) {
        p.QuebraSeCheia(p.LimiteItem(), quadro.MarcadorItens);
        p.ImprimeItem(formato.Itens);
        if (layout.AposItem) layout.AposItem(p);
        p.RegistraItem();
    }
    BlocoPreenchido estrelas;
    estrelas.Largura = formato.Observacao.Largura;
    estrelas.Coluna = formato.Observacao.Coluna;
    p.LinhasPreenchidas(p.ObservacaoEstrelas(formato.Observacao), estrelas, quadro.LinhasPagina,
                        quadro.MarcadorObservacao);
    p.ImprimeRodape(true);
}

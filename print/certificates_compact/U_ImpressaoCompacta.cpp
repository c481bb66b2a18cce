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

std::string Transferencia(TDadosImpressaoCertificado& f, std::string (TDadosImpressaoCertificado::*texto)() const,
                          const std::string& usual) {
    return f.desdobramentoTransferencia() ? (f.*texto)() : usual;
}

std::string OrigemDoItem(hostapi::FormDataset& itens) {
    const std::string origem = itens.AsString("ESTABELECIMENTO_ORIGEM");
    return !origem.empty() ? origem : itens.AsString("MARCA") + " - S.I.F " + itens.AsString("SIF");
}

}  // namespace

TCelulaRodape TCelulaRodape::Em(int linha, int coluna, TFonteRodape fonte, std::string nome) {
    TCelulaRodape c;
    c.Linha = linha;
    c.Coluna = coluna;
    c.Fonte = fonte;
    c.Nome = std::move(nome);
    return c;
}

TCelulaRodape TCelulaRodape::Formata(std::string formato, int largura) const {
    TCelulaRodape c = *this;
    c.Formato = std::move(formato);
    c.Largura = largura;
    return c;
}

TCelulaRodape TCelulaRodape::Alinha(int largura) const {
    TCelulaRodape c = *this;
    c.Largura = largura;
    return c;
}

TCelulaRodape TCelulaRodape::Envolve(std::string prefixo, std::string sufixo) const {
    TCelulaRodape c = *this;
    c.Prefixo = std::move(prefixo);
    c.Sufixo = std::move(sufixo);
    return c;
}

TCelulaRodape TCelulaRodape::Corta(int corte) const {
    TCelulaRodape c = *this;
    c.Corte = corte;
    return c;
}

TCelulaRodape TCelulaRodape::ComEstilo(TFonteEstilo estilo) const {
    TCelulaRodape c = *this;
    c.Estilo = estilo;
    return c;
}

TCelulaRodape TCelulaRodape::Se(unsigned condicoes) const {
    TCelulaRodape c = *this;
    c.Condicoes |= condicoes;
    return c;
}

bool MetodoC() {
    const Variant metodo = RetornaConfiguracao("calculo_faturamento");
    return !metodo.IsNull() && metodo.AsString() == "METODO_C";
}

int VerificaComestivel(std::string_view etiqueta) {
    auto q = ConsultaComestivel(etiqueta, kPedidosDaLista);
    return static_cast<int>(LeComestivel(*q));
}

void MarcaLotesDocumento(TDadosImpressaoCertificado& form, std::string_view etiqueta) {
    auto q = ConsultaMarcaLotes(etiqueta, {std::string("IP.SEQUENCIAL_PEDIDO ") + kPedidosDaLista});
    ExecutaMarcaLotes(*q, form);
}

TPaginaCompacta::TPaginaCompacta(std::function<TRDprint&()> relatorio, std::function<hostapi::FormDataset&()> itens,
                                 std::function<hostapi::FormMemo&()> observacao, const TQuadroCompacto& quadro)
    : Linha(quadro.PrimeiraLinha),
      FRelatorio(std::move(relatorio)),
      FItens(std::move(itens)),
      FObservacao(std::move(observacao)),
      FQuadro(quadro) {}

TImpressaoCompacta::TImpressaoCompacta(TDadosImpressaoCertificado** form, const TQuadroCompacto& quadro)
    : TPaginaCompacta(
          [form, &quadro]() -> TRDprint& { return quadro.Relatorio2 ? (**form).relatorio2() : (**form).relatorio1(); },
          [form]() -> hostapi::FormDataset& { return (**form).itens(); },
          [form]() -> hostapi::FormMemo& { return (**form).observacaoCorpo(); }, quadro),
      FForm(form) {}

void TPaginaCompacta::Imprime(int linha, int coluna, std::string_view texto, TFonteEstilo estilo) {
    Relatorio().IMPF(linha, coluna, texto, estilo, kCorPadrao);
}

void TPaginaCompacta::ImprimeCorpo(int linha, int coluna, std::string_view texto, TFonteEstilo estilo) {
    Imprime(linha, coluna + Deslocamento, texto, estilo);
}

void TPaginaCompacta::ImprimeRodape(bool final) {
    Linha += FQuadro.AvancoRodape;
    if (Rodape) Rodape(final);
}

void TPaginaCompacta::QuebraPagina(TLinhaMarcador marcador) {
    const int ultima_impressa = Linha - 1;
    ImprimeRodape(false);
    if (!FQuadro.Marcador.empty()) {
        const int linha = marcador == TLinhaMarcador::Corrente         ? Linha
                          : marcador == TLinhaMarcador::UltimaImpressa ? ultima_impressa
                                                                       : UltimaLinhaItem;
        ImprimeCorpo(linha, FQuadro.ColunaMarcador, FQuadro.Marcador);
    }
    Linha = FQuadro.PrimeiraLinha;
    Relatorio().NovaPagina();
    QuantidadePagina = 0;
    PesoPagina = 0;
}

bool TPaginaCompacta::QuebraSeCheia(int limite, TLinhaMarcador marcador) {
    if (LinhasUsadas() < limite) return false;
    QuebraPagina(marcador);
    return true;
}

void TImpressaoCompacta::FixaTextos(TTextosDocumento textos, int corte_consignatario) {
    auto& f = Form();
    auto& itens = f.itens();
    itens.First();
    const bool digitados = textos == TTextosDocumento::Digitados;
    switch (textos) {
        case TTextosDocumento::Digitados:
        case TTextosDocumento::ConsignatarioDigitado:
            Consignatario = DigitadoOuColuna(f.consignatario(), itens, "CONSIGNATARIO");
            break;
        case TTextosDocumento::ConsignatarioAparado:
            Consignatario = TemTexto(f.consignatario()) ? Trim(f.consignatario()) : itens.AsString("CONSIGNATARIO");
            break;
        case TTextosDocumento::Colunas:
            Consignatario = itens.AsString("CONSIGNATARIO");
            break;
    }
    if (corte_consignatario > 0) Consignatario = Copy(Consignatario, 1, corte_consignatario);
    Remetente = digitados ? DigitadoOuColuna(f.remetente(), itens, "REMETENTE") : itens.AsString("REMETENTE");
    Embarcador = digitados ? DigitadoOuColuna(f.embarcador(), itens, "EMBARCADOR") : itens.AsString("EMBARCADOR");
    Destino = itens.AsString("DESTINO");
}

void TImpressaoCompacta::FixaData(bool hoje) {
    const double emissao = Form().dataEmissao();
    Data = !hoje && emissao > 0 ? TDateTime(emissao) : Date();
}

void TImpressaoCompacta::MarcaLotes(std::string_view etiqueta) {
    if (!Form().itens().IsEmpty()) MarcaLotesDocumento(Form(), etiqueta);
}

void TPaginaCompacta::ImprimeItem(const std::vector<TCelulaItem>& celulas) {
    auto& itens = Itens();
    for (const auto& c : celulas) {
        std::string texto =
            c.Formato.empty() ? itens.AsString(c.Campo) : FormatFloat(c.Formato, itens.AsFloat(c.Campo));
        if (c.Largura > 0) texto = AlinhaDireita(texto, c.Largura);
        ImprimeCorpo(Linha, c.Coluna, texto);
    }
    UltimaLinhaItem = Linha;
    ++ItensImpressos;
}

void TImpressaoCompacta::RegistraItem() {
    auto& itens = Form().itens();
    QuantidadePagina += itens.AsFloat("QUANTIDADE");
    PesoPagina += itens.AsFloat("PESO");
    itens.Next();
    ++Linha;
    auto& f = Form();
    f.ultimoConsignatario() = Consignatario;
    f.ultimoDestino() = Destino;
    f.quantidadeAcumulada() = QuantidadePagina;
    f.pesoAcumulado() = PesoPagina;
    VerificaConsignatarioDestino(f);
}

void TImpressaoCompacta::ImprimeCelulas(const std::vector<TCelulaRodape>& celulas, bool final, int base_coluna) {
    auto& f = Form();
    auto& itens = f.itens();
    std::optional<bool> metodo_c, imprime_dados;  // read once per footer, and only when a cell asks
    auto metodo = [&] { return metodo_c ? *metodo_c : *(metodo_c = MetodoC()); };
    auto dados = [&] {
        return imprime_dados ? *imprime_dados
                             : *(imprime_dados = f.parametrosEmpresa().AsFloat("IMPRIME_DADOS_CERTIFICADO") == 1);
    };
    auto vale = [&](unsigned c) {
        if ((c & kMetodoC) && !metodo()) return false;
        if ((c & kForaMetodoC) && metodo()) return false;
        if ((c & kImprimeDados) && !dados()) return false;
        if ((c & kSemImprimeDados) && dados()) return false;
        if ((c & kDesdobramento) && !f.desdobramentoTransferencia()) return false;
        if ((c & kSemDesdobramento) && f.desdobramentoTransferencia()) return false;
        if ((c & kNaQuebra) && final) return false;
        if ((c & kNoFinal) && !final) return false;
        return true;
    };
    auto numero = [](const TCelulaRodape& c, double v) { return FormatFloat(c.Formato, v); };
    auto digitado_ou_diversos = [&](const std::string& digitado, int corte, const std::string& usual) {
        if (!digitado.empty()) return corte > 0 ? Copy(digitado, 1, corte) : digitado;
        return f.diversosConsignatarios() ? std::string("DIVERSOS") : usual;
    };
    using T = TDadosImpressaoCertificado;
    for (const auto& c : celulas) {
        if (!vale(c.Condicoes)) continue;
        std::optional<std::string> valor;
        switch (c.Fonte) {
            case TFonteRodape::Texto:
                valor = c.Nome;
                break;
            case TFonteRodape::Notas:
                valor = !f.notas().empty() ? f.notas() : itens.AsString("NOTAS");
                break;
            case TFonteRodape::Serie:
                valor = f.serie();
                break;
            case TFonteRodape::PesoPagina:
                valor = numero(c, PesoPagina);
                break;
            case TFonteRodape::QuantidadePagina:
                valor = numero(c, QuantidadePagina);
                break;
            case TFonteRodape::PesoTotal:
                valor = numero(c, f.pesoTotal());
                break;
            case TFonteRodape::QuantidadeTotal:
                valor = numero(c, f.quantidadeTotal());
                break;
            case TFonteRodape::Temperatura:
                valor = f.temperatura() + " " + f.unidadeTemperatura();
                break;
            case TFonteRodape::PontoEmbarque:
                valor = Transferencia(f, &T::pontoEmbarqueTransferencia, itens.AsString("PONTO_EMBARQUE"));
                break;
            case TFonteRodape::Remetente:
                valor = Transferencia(f, &T::remetenteTransferencia, Remetente);
                break;
            case TFonteRodape::RemetenteColuna:
                valor = Transferencia(f, &T::remetenteTransferencia, itens.AsString("REMETENTE"));
                break;
            case TFonteRodape::Marca:
                valor = Transferencia(f, &T::marcaTransferencia, itens.AsString("MARCA"));
                break;
            case TFonteRodape::Consignatario:
                valor = digitado_ou_diversos(f.consignatario(), c.Corte, Consignatario);
                break;
            case TFonteRodape::ConsignatarioAnterior:
                valor = digitado_ou_diversos(f.consignatario(), c.Corte, f.consignatarioAnterior());
                break;
            case TFonteRodape::Origem:
                valor = f.desdobramentoTransferencia() ? f.estabelecimentoOrigemTransferencia() : OrigemDoItem(itens);
                break;
            case TFonteRodape::OrigemForaMetodoC:
                if (f.desdobramentoTransferencia())
                    valor = f.estabelecimentoOrigemTransferencia();
                else if (!metodo())
                    valor = OrigemDoItem(itens);
                break;
            case TFonteRodape::Embarcador:
                valor = Transferencia(f, &T::embarcadorTransferencia, Embarcador);
                break;
            case TFonteRodape::EmbarcadorColuna:
                valor = Transferencia(f, &T::embarcadorTransferencia, itens.AsString("EMBARCADOR"));
                break;
            case TFonteRodape::Destino:
                valor = digitado_ou_diversos(f.destino(), 0, itens.AsString("DESTINO"));
                break;
            case TFonteRodape::HoraLacre:
                if (f.horaLacre() != 0) valor = TimeToStr(TDateTime(f.horaLacre()));
                break;
            case TFonteRodape::Vias:
                if (f.vias() > 0) valor = FormatFloat("00", f.vias());
                break;
            case TFonteRodape::ViasSempre:
                valor = FormatFloat("00", f.vias());
                break;
            case TFonteRodape::Coluna:
                valor = itens.AsString(c.Nome);
                break;
            case TFonteRodape::ColunaEmpresa:
                valor = f.empresa().AsString(c.Nome);
                break;
            case TFonteRodape::Dia:
                valor = FormatDateTime("DD", Data);
                break;
            case TFonteRodape::Mes:
                valor = NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Data).Mes));
                break;
            case TFonteRodape::Ano:
                valor = FormatDateTime(c.Formato, Data);
                break;
        }
        if (!valor) continue;
        std::string texto = c.Prefixo + *valor + c.Sufixo;
        if (c.Largura > 0) texto = AlinhaDireita(texto, c.Largura);
        Imprime(Quadro().RodapeRelativo ? Linha + c.Linha : c.Linha, base_coluna + c.Coluna, texto, c.Estilo);
    }
}

std::string TImpressaoCompacta::ObservacaoEstrelas(const TBlocoEstrelas& bloco) {
    auto& f = Form();
    std::string texto;
    for (size_t i = 0; i < bloco.Fontes.size(); ++i) {
        if (i > 0) texto += bloco.Separador;
        switch (bloco.Fontes[i]) {
            case TFonteObservacao::ObservacaoGeral:
                texto += f.observacaoGeral();
                break;
            case TFonteObservacao::ObservacaoCorpo:
                texto += f.observacaoCorpo().Text();
                break;
            case TFonteObservacao::ObservacaoPedido:
                texto += f.observacaoPedido();
                break;
        }
    }
    texto = JuntaLinhas(texto);
    return TemTexto(texto) ? "OBS: " + texto : std::string();
}

void TPaginaCompacta::LinhasPreenchidas(std::string texto, const TBlocoPreenchido& bloco, int area,
                                        TLinhaMarcador marcador) {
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

void TPaginaCompacta::Pedacos(std::string_view texto, int comprimento, int tamanho, int maximo, int coluna,
                              TFonteEstilo estilo, TLinhaMarcador marcador) {
    for (int k = 0; k < maximo && comprimento > k * tamanho; ++k) {
        QuebraSeCheia(FQuadro.LinhasPagina, marcador);
        ImprimeCorpo(Linha, coluna, RemoveQuebraLinha(Trim(Copy(texto, k * tamanho + 1, tamanho))), estilo);
        ++Linha;
    }
}

void TPaginaCompacta::LinhasMemo(std::string_view rotulo, int coluna_rotulo, int coluna_linha, TFonteEstilo estilo,
                                 bool quebra, TLinhaMarcador marcador) {
    auto& memo = Observacao();
    for (int i = 0; i < memo.LineCount(); ++i) {
        if (quebra) QuebraSeCheia(FQuadro.LinhasPagina, marcador);
        if (i == 0 || Linha == FQuadro.PrimeiraLinha) ImprimeCorpo(Linha, coluna_rotulo, rotulo, estilo);
        ImprimeCorpo(Linha, coluna_linha, memo.Line(i), estilo);
        ++Linha;
    }
}

TGuardaObservacao::TGuardaObservacao(TDadosImpressaoCertificado** form)
    : FForm(form), FTexto((**form).observacaoCorpo().Text()) {}

TGuardaObservacao::~TGuardaObservacao() {
    (**FForm).observacaoCorpo().SetText(FTexto);
}

void ImprimeDoisNiveis(TDadosImpressaoCertificado** form, const TLayoutEstrelas& layout) {
    const int comestivel = layout.EtiquetaComestivel.empty() ? 0 : VerificaComestivel(layout.EtiquetaComestivel);
    const TFormatoEstrelas& formato = layout.Formato(**form, comestivel);
    const TQuadroCompacto& quadro = formato.Quadro;
    TImpressaoCompacta p(form, quadro);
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
    TBlocoPreenchido estrelas;
    estrelas.Largura = formato.Observacao.Largura;
    estrelas.Coluna = formato.Observacao.Coluna;
    p.LinhasPreenchidas(p.ObservacaoEstrelas(formato.Observacao), estrelas, quadro.LinhasPagina,
                        quadro.MarcadorObservacao);
    p.ImprimeRodape(true);
}

#include "print/certificates_compact/U_Layouts_NuvendoZenthariSelvardoDorvanel.h"

#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/U_TextoImpressao.h"
#include "framework/kit/query.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/db/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"
#include "print/certificates_compact/U_Layouts_Comum.h"
#include "print/certificates_full/U_CertificadoInspecao.h"

using namespace layouts;

namespace {

using Celulas = std::vector<CelulaCertificado>;
using T = TDadosImpressaoCertificado;

// The style of the cells the forms print in the component's default style.
constexpr TFonteEstilo kPadrao = 0;

// The plants' inspection numbers, as their pre-printed guides carry them.
constexpr const char* kInspecaoSelvardo = "2217";
constexpr const char* kInspecaoDorvanel = "S.I.F.: 3358";

// Which page break a footer closes: the footers of these layouts change a cell or two for it.
struct EstadoRodape {
    bool Quebra = false;          // the footer of a page that another follows
    bool QuebraTerceiro = false;  // the break before the third observation piece
    bool QuebraMemo = false;      // a break before a memo line
};

class ImpressaoRotina;
using FuncaoRodape = void (*)(ImpressaoRotina&, const EstadoRodape&);

// One print of these layouts: the engine's page with the footer the layout composes when it prints.
class ImpressaoRotina : public ImpressaoCompacta {
public:
    ImpressaoRotina(TDadosImpressaoCertificado** form, const QuadroCompacto& quadro, FuncaoRodape rodape)
        : ImpressaoCompacta(form, quadro) {
        Rodape = [this, rodape](bool final) {
            Estado.Quebra = !final;
            rodape(*this, Estado);
        };
    }

    EstadoRodape Estado;

    std::string Coluna(const char* nome) const { return Form().itens().AsString(nome); }

    // Every row of itens: the page-full test, the cells, the page totals (PESO and the quantity column),
    // the next row and line, the document's consignee as the last one and VerificaConsignatarioDestino.
    void Itens(const std::vector<CelulaItem>& celulas, const char* quantidade) {
        auto& itens = Form().itens();
        while (!itens.Eof()) {
            QuebraSeCheia(Quadro().LinhasPagina, Quadro().MarcadorItens);
            ImprimeItem(celulas);
            AvancaItem(quantidade);
            VerificaConsignatario();
        }
    }

    // The row of "*" after the items, when there is something to observe or the page has room: the break
    // first when the page is full, never on a page's first line.
    void Separador(bool observa, int coluna, int tamanho, TFonteEstilo estilo) {
        if (!observa && LinhasUsadas() >= Quadro().LinhasPagina) return;
        QuebraSeCheia(Quadro().LinhasPagina, Quadro().MarcadorItens);
        if (Linha == Quadro().PrimeiraLinha) return;
        ImprimeCorpo(Linha, coluna, RepeteCaracter('*', tamanho), estilo);
        ++Linha;
    }

    // Each line of the memo after the page-full test: "OBS:" on its first line and on a page's first line,
    // then the line as the layout gives it.
    void LinhasObservacao(int coluna_rotulo, int coluna_linha, TFonteEstilo estilo,
                          const std::function<std::string(const std::string&)>& linha) {
        auto& memo = Form().observacaoCorpo();
        for (int i = 0; i < memo.LineCount(); ++i) {
            Estado.QuebraMemo = true;
            QuebraSeCheia(Quadro().LinhasPagina, Quadro().MarcadorObservacao);
            Estado.QuebraMemo = false;
            if (i == 0 || Linha == Quadro().PrimeiraLinha) ImprimeCorpo(Linha, coluna_rotulo, "OBS:", estilo);
            ImprimeCorpo(Linha, coluna_linha, linha(memo.Line(i)), estilo);
            ++Linha;
        }
    }

    // The guides' memo for the print: its own text and the first row's OBSERVACAO_CERTIFICADO when that
    // is not blank, the whole trimmed.
    void JuntaObservacaoCertificado(bool apara_memo) {
        const std::string observacao = Trim(Coluna("OBSERVACAO_CERTIFICADO"));
        if (observacao.empty()) return;
        auto& memo = Form().observacaoCorpo();
        const std::string texto = memo.Text();
        memo.SetText(Trim((apara_memo ? Trim(texto) : texto) + " " + observacao));
    }

    // The certificates' observation: the memo and the current order's OBSERVACAO_CERTIFICADO, trimmed.
    std::string ObservacaoPedido() {
        auto& f = Form();
        return Trim(f.observacaoCorpo().Text() + " " + f.pedidos().AsString("OBSERVACAO_CERTIFICADO"));
    }

    // The transfer text while desdobramentoTransferencia is ticked, else the usual text.
    std::string Transferencia(std::string (T::*campo)() const, const std::string& usual) const {
        auto& f = Form();
        return f.desdobramentoTransferencia() ? (f.*campo)() : usual;
    }
    // The same, with the usual text also when the typed transfer text is empty.
    std::string TransferenciaPreenchida(std::string (T::*campo)() const, const std::string& usual) const {
        const std::string digitado = Transferencia(campo, usual);
        return digitado.empty() ? usual : digitado;
    }
};

CelulaCertificado Celula(int linha, int coluna, std::string texto, TFonteEstilo estilo = S17cpi) {
    return C(linha, coluna, F::Texto, std::move(texto)).ComEstilo(estilo);
}

// The seal number, " / S.I.F " and the SIF of the row.
std::string LacreSif(ImpressaoRotina& p) {
    return p.Coluna("NUMERO_LACRE") + " / S.I.F " + p.Coluna("SIF");
}

// The brand of the Nuvendo forms: the plant's trade name and its inspection number.
std::string MarcaNuvendo(ImpressaoRotina& p) {
    return p.Coluna("NOME_FANTASIA") + " - S.I.F.: " + p.Coluna("SIF_EMPRESA");
}

// The plant's inspection number in front of a text.
std::string ComSifEmpresa(ImpressaoRotina& p, const std::string& texto) {
    return p.Coluna("SIF_EMPRESA") + " - " + texto;
}

// The first 21 characters of the boarding point.
std::string PontoEmbarque(ImpressaoRotina& p) {
    return Copy(p.Transferencia(&T::pontoEmbarqueTransferencia, p.Coluna("PONTO_EMBARQUE")), 1, 21);
}

// The text of the copies' numeric edit; nothing when none were typed (an empty edit reads 0).
std::string ViasDigitadas(ImpressaoRotina& p) {
    const double vias = p.Form().vias();
    return vias != 0 ? FloatToStr(vias) : std::string();
}

CelulaCertificado PesoPagina(int linha, int coluna) {
    return C(linha, coluna, F::PesoPagina).Formata(",0.000", 15);
}
CelulaCertificado QuantidadePagina(int linha, int coluna, int largura) {
    return C(linha, coluna, F::QuantidadePagina).Formata(",0.00", largura);
}
CelulaCertificado TemperaturaRotulada(int linha, int coluna) {
    return C(linha, coluna, F::Temperatura).Envolve("Temp.: ");
}

// ---- Nuvendo

// The items of the four Nuvendo forms: DESCRICAO, PESO, QUANTIDADE and NATUREZA_VOLUME.
const std::vector<CelulaItem> kItensNuvendo =
    Itens({.Descricao = 6, .Peso = 68, .Quantidade = 92, .Natureza = 110, .LarguraQuantidade = 10});
const std::vector<CelulaItem> kItensNuvendoPara =
    Itens({.Descricao = 4, .Peso = 66, .Quantidade = 85, .Natureza = 108, .LarguraQuantidade = 10});
const std::vector<CelulaItem> kItensGuiaNuvendo =
    Itens({.Descricao = 6, .Peso = 70, .Quantidade = 90, .Natureza = 110});
const std::vector<CelulaItem> kItensGuiaNuvendoPara =
    Itens({.Descricao = 4, .Peso = 66, .Quantidade = 85, .Natureza = 108});

// The certificates mark a page that goes on beside the last item printed, on whichever page it stands.
const QuadroCompacto kQuadroCertificadoNuvendo{.PrimeiraLinha = 15,
                                               .LinhasPagina = 10,
                                               .ColunaMarcador = 124,
                                               .MarcadorItens = LinhaMarcador::UltimoItem,
                                               .MarcadorObservacao = LinhaMarcador::UltimoItem};
const QuadroCompacto kQuadroCertificadoNuvendoPara{.Relatorio2 = true,
                                                   .PrimeiraLinha = 15,
                                                   .LinhasPagina = 14,
                                                   .ColunaMarcador = 122,
                                                   .MarcadorItens = LinhaMarcador::UltimoItem,
                                                   .MarcadorObservacao = LinhaMarcador::UltimoItem};
const QuadroCompacto kQuadroGuiaNuvendo{.Relatorio2 = true, .PrimeiraLinha = 15, .LinhasPagina = 10, .Marcador = ""};
const QuadroCompacto kQuadroGuiaNuvendoPara{
    .Relatorio2 = true, .PrimeiraLinha = 15, .LinhasPagina = 14, .Marcador = ""};

void RodapeCertificadoNuvendo(ImpressaoRotina& p, const EstadoRodape&) {
    const Celulas c = Junta(
        {C(25, 22, F::Coluna, "NOTAS"), C(25, 52, F::Serie), PesoPagina(25, 68), QuantidadePagina(25, 92, 10),
         Celula(27, 90, p.Transferencia(&T::remetenteTransferencia, p.Remetente)),
         Celula(28, 28, p.Transferencia(&T::marcaTransferencia, MarcaNuvendo(p))),
         Celula(28, 90, ConsignatarioOuDiversos(p)),
         Celula(29, 35, p.Transferencia(&T::estabelecimentoOrigemTransferencia, p.Coluna("ESTABELECIMENTO_ORIGEM"))),
         Celula(29, 90, p.Transferencia(&T::embarcadorTransferencia, p.Embarcador)),
         C(30, 52, F::Coluna, "PLACA_VEICULO"), Celula(30, 90, DestinoOuDiversos(p)), C(31, 35, F::HoraLacre),
         C(31, 90, F::Coluna, "NUMERO_LACRE"), C(33, 71, F::Vias).ComEstilo(kPadrao),
         Celula(35, 54, PontoEmbarque(p), S10cpi)},
        Data({.Linha = 35, .Dia = 92, .Mes = 102, .Ano = 132, .FormatoAno = "YY"}));
    p.ImprimeCelulas(c, !p.Estado.Quebra);
}

// The Para certificate's shipper cell names the company in the break before the third observation piece.
void RodapeCertificadoNuvendoPara(ImpressaoRotina& p, const EstadoRodape& r) {
    const std::string embarcador =
        r.QuebraTerceiro ? ComSifEmpresa(p, p.Form().empresa().AsString("NOME_EMPRESA")) : p.Embarcador;
    const Celulas c = Junta(
        {C(30, 23, F::Coluna, "NOTAS"), C(30, 53, F::Serie), PesoPagina(30, 66), QuantidadePagina(30, 85, 10),
         Celula(32, 88, p.Transferencia(&T::remetenteTransferencia, p.Remetente)),
         Celula(33, 88, ConsignatarioOuDiversos(p)),
         Celula(34, 36, p.Transferencia(&T::estabelecimentoOrigemTransferencia, p.Coluna("ESTABELECIMENTO_ORIGEM"))),
         Celula(34, 88, p.Transferencia(&T::embarcadorTransferencia, embarcador)),
         C(35, 50, F::Coluna, "PLACA_VEICULO"), Celula(35, 88, DestinoOuDiversos(p)), C(36, 35, F::HoraLacre),
         C(36, 88, F::Coluna, "NUMERO_LACRE")},
        Data({.Linha = 40, .Dia = 75, .Mes = 98, .Ano = 125, .FormatoAno = "YYYY"}));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeGuiaNuvendo(ImpressaoRotina& p, const EstadoRodape& r) {
    const Celulas c = Junta(
        {C(25, 22, F::Coluna, "NOTAS"), C(25, 52, F::Serie), PesoPagina(25, 70), QuantidadePagina(25, 90, 9),
         TemperaturaRotulada(25, 110),
         Celula(27, 90, p.Transferencia(&T::remetenteTransferencia, ComSifEmpresa(p, p.Remetente))),
         Celula(28, 25, p.Transferencia(&T::marcaTransferencia, MarcaNuvendo(p))),
         Celula(28, 90, ConsignatarioOuDiversos(p)),
         Celula(29, 35, p.Transferencia(&T::estabelecimentoOrigemTransferencia, p.Coluna("ESTABELECIMENTO_ORIGEM"))),
         Celula(29, 90, p.Transferencia(&T::embarcadorTransferencia, ComSifEmpresa(p, p.Embarcador))),
         C(30, 50, F::Coluna, "PLACA_VEICULO"), Celula(30, 90, DestinoOuDiversos(p)), C(31, 35, F::HoraLacre),
         Celula(31, 90, LacreSif(p)), Celula(35, 54, PontoEmbarque(p), S10cpi)},
        Data({.Linha = 35, .Dia = 91, .Mes = 103, .Ano = 132, .FormatoAno = "YY"}));
    p.ImprimeCelulas(c, !r.Quebra);
}

// A break before a memo line moves the invoice and series cells a few columns.
void RodapeGuiaNuvendoPara(ImpressaoRotina& p, const EstadoRodape& r) {
    const Celulas c =
        Junta({C(30, r.QuebraMemo ? 27 : 23, F::Coluna, "NOTAS"), C(30, r.QuebraMemo ? 50 : 53, F::Serie),
               PesoPagina(30, 66), QuantidadePagina(30, 85, 10), TemperaturaRotulada(30, 108),
               Celula(32, 88, p.Transferencia(&T::remetenteTransferencia, ComSifEmpresa(p, p.Remetente))),
               Celula(33, 88, ConsignatarioOuDiversos(p)),
               Celula(34, 90, p.Transferencia(&T::embarcadorTransferencia, ComSifEmpresa(p, p.Embarcador))),
               C(35, 50, F::Coluna, "PLACA_VEICULO"), Celula(35, 88, DestinoOuDiversos(p)), C(36, 35, F::HoraLacre),
               Celula(36, 88, LacreSif(p))},
              Data({.Linha = 40, .Dia = 75, .Mes = 98, .Ano = 125, .FormatoAno = "YYYY"}));
    p.ImprimeCelulas(c, !r.Quebra);
}

// The pitch of relatorio2, which all four Nuvendo forms set; the texts and date from the first row: the
// certificates' consignee trimmed, their sender and shipper after the plant's inspection number (the
// shipper from REMETENTE when none is typed); the date typed, else the row's DATA_EMISSAO, else none.
void IniciaNuvendo(ImpressaoRotina& p, bool certificado) {
    auto& f = p.Form();
    f.relatorio2().SetFonteTamanhoPadrao(S17cpp);
    if (certificado) {
        p.FixaTextos(TextosDocumento::ConsignatarioAparado);
        auto digitado = [&](const std::string& texto) { return !Trim(texto).empty() ? texto : p.Coluna("REMETENTE"); };
        p.Remetente = ComSifEmpresa(p, digitado(f.remetente()));
        p.Embarcador = ComSifEmpresa(p, digitado(f.embarcador()));
    } else {
        p.FixaTextos(TextosDocumento::Digitados);
    }
    p.FixaDataDigitadaOuDaLinha();
}

// "Temp.: " and the temperature on the running line, which it leaves where it is.
void LinhaTemperatura(ImpressaoRotina& p, int coluna) {
    auto& f = p.Form();
    p.ImprimeCorpo(p.Linha, coluna, "Temp.: " + f.temperatura() + " " + f.unidadeTemperatura());
}

// The Nuvendo guides: the memo joined with the first row's observation for the print, the items, the
// separator and the memo lines justified to 72 after a blank; the memo is given back as it was found.
void ImprimeGuiaNuvendo(TDadosImpressaoCertificado** form, const QuadroCompacto& quadro, FuncaoRodape rodape,
                        const std::vector<CelulaItem>& itens, int coluna, TFonteEstilo estilo_memo) {
    GuardaObservacao guarda(form);
    ImpressaoRotina p(form, quadro, rodape);
    IniciaNuvendo(p, false);
    p.JuntaObservacaoCertificado(true);
    p.Itens(itens, "QUANTIDADE");
    p.Separador(p.Form().observacaoCorpo().LineCount() > 0, coluna, 74, S10cpi);
    p.LinhasObservacao(coluna, coluna + 6, estilo_memo,
                       [](const std::string& linha) { return " " + JustificaTexto(linha, 72); });
    p.ImprimeRodape(true);
}

// ---- Zenthari, Selvardo and Dorvanel

const std::vector<CelulaItem> kItensZenthari = {
    layouts::Texto(4, "DESCRICAO", S17cpi, 50), Numero(55, "PESO", ",0.000", 10, kPadrao),
    Numero(66, "QUANTIDADE", ",0.00", 7, kPadrao), layouts::Texto(78, "NATUREZA_VOLUME", kPadrao)};
const std::vector<CelulaItem> kItensSelvardo = Itens({.Descricao = 6, .Peso = 70, .Quantidade = 90, .Natureza = 110});
const std::vector<CelulaItem> kItensDorvanel = {layouts::Texto(4, "DESCRICAO"), Numero(73, "PESO", ",0.000", 15),
                                                Numero(95, "NUMERO_VOLUMES", ",0.00", 9),
                                                layouts::Texto(115, "EMBALAGEM")};

// Zenthari marks a page that goes on in its footer, on the line below the last item printed.
const QuadroCompacto kQuadroZenthari{.PrimeiraLinha = 12, .LinhasPagina = 10, .Marcador = ""};
const QuadroCompacto kQuadroSelvardo{.Relatorio2 = true, .PrimeiraLinha = 14, .LinhasPagina = 10, .Marcador = ""};
const QuadroCompacto kQuadroDorvanel{.Relatorio2 = true, .PrimeiraLinha = 19, .LinhasPagina = 19, .Marcador = ""};

void RodapeZenthari(ImpressaoRotina& p, const EstadoRodape& r) {
    auto& f = p.Form();
    Celulas c = Junta(
        {C(24, 12, F::Coluna, "NOTAS"), C(24, 45, F::Serie), C(24, 75, F::Temperatura), Celula(26, 18, p.Remetente),
         Celula(26, 56, ConsignatarioOuDiversos(p)), Celula(27, 17, "ZENTHARI - SIF " + p.Coluna("SIF")),
         Celula(28, 23, "ZENTHARI"), C(28, 56, F::ColunaEmpresa, "NOME_EMPRESA"), C(29, 18, F::Coluna, "PLACA_VEICULO"),
         Celula(29, 53, DestinoOuDiversos(p)), C(30, 24, F::HoraLacre), C(31, 13, F::Coluna, "NUMERO_LACRE")},
        Data({.Linha = 34, .Dia = 66, .Mes = 71, .Ano = 89, .FormatoAno = "YY", .Estilo = kPadrao}));
    for (auto& celula : c) celula.Estilo = kPadrao;  // the form's cells but the boarding point's
    if (f.vias() > 0) c.push_back(Celula(32, 55, ViasDigitadas(p), kPadrao));
    c.push_back(Celula(34, 47, Copy(p.Coluna("PONTO_EMBARQUE"), 1, 21)));
    p.ImprimeCelulas(c, !r.Quebra);
    if (r.Quebra) p.Imprime(p.UltimaLinhaItem + 1, 4, "CONTINUA...", kPadrao);
}

void RodapeSelvardo(ImpressaoRotina& p, const EstadoRodape& r) {
    const Celulas c = Junta(
        {C(24, 25, F::Coluna, "NOTAS"), C(24, 52, F::Serie), PesoPagina(24, 70), QuantidadePagina(24, 90, 9),
         TemperaturaRotulada(24, 110),
         Celula(27, 31,
                Copy(p.TransferenciaPreenchida(&T::pontoEmbarqueTransferencia, p.Coluna("PONTO_EMBARQUE")), 1, 21)),
         Celula(27, 90, p.TransferenciaPreenchida(&T::remetenteTransferencia, p.Coluna("REMETENTE"))),
         Celula(
             28, 25,
             p.TransferenciaPreenchida(&T::marcaTransferencia, std::string("SELVARDO - S.I.F.: ") + kInspecaoSelvardo)),
         Celula(28, 90, ConsignatarioOuDiversos(p)),
         Celula(29, 35,
                p.TransferenciaPreenchida(&T::estabelecimentoOrigemTransferencia, p.Coluna("ESTABELECIMENTO_ORIGEM"))),
         Celula(29, 90, p.TransferenciaPreenchida(&T::embarcadorTransferencia, p.Coluna("EMBARCADOR"))),
         C(30, 50, F::Coluna, "PLACA_VEICULO"), Celula(30, 90, DestinoOuDiversos(p)), C(31, 39, F::HoraLacre),
         Celula(31, 90, LacreSif(p)), Celula(32, 80, ViasDigitadas(p)),
         Celula(35, 33, AlinhaDireita(p.Form().empresa().AsString("CIDADE"), 30), S10cpi)},
        Data({.Linha = 35, .Dia = 88, .Mes = 99, .Ano = 126, .FormatoAno = "YY"}));
    p.ImprimeCelulas(c, !r.Quebra);
}

void RodapeDorvanel(ImpressaoRotina& p, const EstadoRodape& r) {
    constexpr TFonteEstilo k20 = S20cpi;
    Celulas c = Junta(
        {C(39, 19, F::Coluna, "NOTAS"), C(39, 56, F::Serie), PesoPagina(39, 73),
         C(39, 95, F::QuantidadePagina).Formata(",0.00", 10), C(42, 23, F::Coluna, "PONTO_EMBARQUE").ComEstilo(k20),
         Celula(42, 84, p.Remetente, k20), Celula(44, 23, "DORVANEL", k20),
         Celula(44, 88, ConsignatarioOuDiversos(p), k20), Celula(46, 33, kInspecaoDorvanel, k20),
         Celula(46, 88, p.Embarcador, k20), C(48, 26, F::Coluna, "MEIO_TRANSPORTE").ComEstilo(k20),
         Celula(48, 84, DestinoOuDiversos(p), k20), C(50, 23, F::HoraLacre).ComEstilo(k20), C(51, 71, F::ViasSempre),
         Celula(54, 66, Copy(p.Coluna("CIDADE"), 1, 20))},
        Data({.Linha = 54, .Dia = 97, .Mes = 107, .Ano = 127, .Estilo = S17cpi}));
    if (!p.Coluna("NUMERO_LACRE").empty()) c.push_back(Celula(50, 84, LacreSif(p), k20));
    p.ImprimeCelulas(c, !r.Quebra);
}

// The document date: the typed date when there is one, else the billing date of the first row's company.
void DataDigitadaOuFaturamento(ImpressaoRotina& p) {
    const double emissao = p.Form().dataEmissao();
    p.Data = emissao > 0 ? TDateTime(emissao) : DataFaturamento(p.Form().itens().AsInteger("CODIGO_EMPRESA"));
}

}  // namespace

TDateTime DataFaturamento(int codigo_empresa) {
    try {
        auto q = kit::CallQuery(
            {"SELECT KORVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(:CODIGO_EMPRESA) Data_Faturamento FROM DUAL"});
        q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigo_empresa);
        q->Open();
        if (!q->IsEmpty() && !q->FieldByName("Data_Faturamento")->IsNull())
            return q->FieldByName("Data_Faturamento")->AsDateTime();
    } catch (const std::exception&) {
        // A billing date that cannot be read dates the document today; the print goes on.
    }
    return Date();
}

// Pieces of 126 characters of the observation, as many as it takes, then the temperature line.
void ImprimeCertificadoSanitarioNuvendo(TDadosImpressaoCertificado** form) {
    ImpressaoRotina p(form, kQuadroCertificadoNuvendo, RodapeCertificadoNuvendo);
    IniciaNuvendo(p, true);
    p.Itens(kItensNuvendo, "QUANTIDADE");
    p.Separador(p.Form().observacaoCorpo().LineCount() > 0, 6, 73, S10cpi);
    const std::string texto = p.ObservacaoPedido();
    p.Pedacos(texto, Length(texto), 126, std::numeric_limits<int>::max(), 6, S17cpi,
              kQuadroCertificadoNuvendo.MarcadorObservacao);
    LinhaTemperatura(p, 6);
    p.ImprimeRodape(true);
}

void ImprimeGuiaTransitoNuvendo(TDadosImpressaoCertificado** form) {
    ImprimeGuiaNuvendo(form, kQuadroGuiaNuvendo, RodapeGuiaNuvendo, kItensGuiaNuvendo, 6, S17cpi);
}

// Up to three pieces of 126 characters of the observation; after a third piece the temperature without
// its label on the next line; then the labelled line.
void ImprimeCertificadoSanitarioNuvendoPara(TDadosImpressaoCertificado** form) {
    ImpressaoRotina p(form, kQuadroCertificadoNuvendoPara, RodapeCertificadoNuvendoPara);
    IniciaNuvendo(p, true);
    p.Itens(kItensNuvendoPara, "QUANTIDADE");
    const std::string texto = p.ObservacaoPedido();
    p.Separador(!texto.empty(), 4, 73, S10cpi);
    const int n = Length(texto);
    const LinhaMarcador marcador = kQuadroCertificadoNuvendoPara.MarcadorObservacao;
    p.Pedacos(texto, n, 126, 2, 4, S17cpi, marcador);
    p.Estado.QuebraTerceiro = true;
    p.Pedacos(Copy(texto, 253, 126), n - 252, 126, 1, 4, S17cpi, marcador);
    p.Estado.QuebraTerceiro = false;
    if (n > 252) {
        auto& f = p.Form();
        p.ImprimeCorpo(p.Linha, 4, f.temperatura() + " " + f.unidadeTemperatura());
        ++p.Linha;
    }
    LinhaTemperatura(p, 4);
    p.ImprimeRodape(true);
}

void ImprimeGuiaTransitoNuvendoPara(TDadosImpressaoCertificado** form) {
    ImprimeGuiaNuvendo(form, kQuadroGuiaNuvendoPara, RodapeGuiaNuvendoPara, kItensGuiaNuvendoPara, 4, S10cpi);
}

// On a form of 44 lines by 94 columns at 10 cpi; up to three pieces of 86 characters of the observation.
void ImprimeCertificadoSanitarioZenthari(TDadosImpressaoCertificado** form) {
    auto& r = (**form).relatorio1();
    r.SetTamanhoQteLinhas(44);
    r.SetTamanhoQteColunas(94);
    r.SetFonteTamanhoPadrao(S10cpp);
    ImpressaoRotina p(form, kQuadroZenthari, RodapeZenthari);
    p.FixaTextos(TextosDocumento::Digitados);
    DataDigitadaOuFaturamento(p);
    const std::string texto = p.ObservacaoPedido();
    p.Itens(kItensZenthari, "QUANTIDADE");
    p.Separador(!texto.empty(), 3, 90, kPadrao);
    p.Pedacos(texto, Length(texto), 86, 3, 4, kPadrao, LinhaMarcador::Corrente);
    p.ImprimeRodape(true);
}

// Dated with the billing date; the memo joined with the first row's observation for the print, its lines
// cut to 72 after a blank; the memo is given back as it was found.
void ImprimeGuiaTransitoSelvardo(TDadosImpressaoCertificado** form) {
    GuardaObservacao guarda(form);
    (**form).relatorio2().SetFonteTamanhoPadrao(S17cpp);
    ImpressaoRotina p(form, kQuadroSelvardo, RodapeSelvardo);
    p.FixaTextos(TextosDocumento::Colunas);
    p.Data = DataFaturamento(p.Form().itens().AsInteger("CODIGO_EMPRESA"));
    p.JuntaObservacaoCertificado(true);
    p.Itens(kItensSelvardo, "QUANTIDADE");
    p.Separador(p.Form().observacaoCorpo().LineCount() > 0, 6, 74, S10cpi);
    p.LinhasObservacao(6, 12, S17cpi, [](const std::string& linha) { return " " + Copy(linha, 1, 72); });
    p.ImprimeRodape(true);
}

// On a form of 68 lines at 8 lines per inch; volumes in place of the quantity, the memo lines justified
// to 74 after a blank. The memo is given back as it was found; a complete print clears the consignee
// check, so the next print decides "DIVERSOS" anew.
void ImprimeGuiaTransitoDorvanel(TDadosImpressaoCertificado** form) {
    GuardaObservacao guarda(form);
    auto& r = (**form).relatorio2();
    r.SetFonteTamanhoPadrao(S17cpp);
    r.SetTamanhoQteLPP(Oito);
    r.SetTamanhoQteLinhas(68);
    ImpressaoRotina p(form, kQuadroDorvanel, RodapeDorvanel);
    p.FixaTextos(TextosDocumento::Digitados);
    DataDigitadaOuFaturamento(p);
    p.JuntaObservacaoCertificado(false);
    p.Itens(kItensDorvanel, "NUMERO_VOLUMES");
    p.Separador(p.Form().observacaoCorpo().LineCount() > 0, 2, 78, S10cpi);
    p.LinhasObservacao(4, 8, S17cpi, [](const std::string& linha) { return " " + JustificaTexto(linha, 74); });
    p.ImprimeRodape(true);
    auto& f = p.Form();
    f.consignatarioVerificado() = false;
    f.diversosConsignatarios() = false;
}

#include "print/certificates_compact/U_ImpressaoAvulso.h"

#include <cstdint>
#include <string>
#include <vector>

#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_common/U_CelulasCertificado.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"

namespace {

using F = FonteCelula;

// A page of the loose form: the items from the base line, "CONTINUA..." at column 124 on a certificate page
// that goes on, beside its last item or below the item area when it holds none.
struct PaginaAvulso {
    int LinhaBase = 0;
    int ItensPagina = 0;
    bool Marcador = false;
};

QuadroCompacto Quadro(const PaginaAvulso& p) {
    return {.PrimeiraLinha = p.LinhaBase,
            .LinhasPagina = p.ItensPagina,
            .Marcador = p.Marcador ? "CONTINUA..." : "",
            .ColunaMarcador = 124,
            .MarcadorItens = LinhaMarcador::UltimoItemDaPagina,
            .MarcadorObservacao = LinhaMarcador::UltimoItemDaPagina};
}

struct LayoutAvulso {
    QuadroCompacto Quadro;
    std::vector<CelulaItem> Itens;  // DESCRICAO, PESO, VOLUME and NATUREZA of the loose form's rows
    int TamanhoSeparador = 0, ColunaSeparador = 0;
    BlocoPreenchido Observacao;  // lines of 126 characters, the last filled up with "X"
    int AreaObservacao = 0;      // observation lines a page, counted from the base line
    const char* Rotulo = "";     // put in front of an observation that is not empty
    std::vector<CelulaCertificado> Rodape;
};

CelulaCertificado C(int linha, int coluna, FonteCelula fonte, std::string nome = "") {
    return CelulaCertificado::Em(linha, coluna, fonte, std::move(nome));
}

// The loose form's sources: what the clerk typed, the page totals and today's date.
class CelulasAvulso final : public OrigemCelulas {
public:
    CelulasAvulso(TDadosImpressaoCertificadoAvulso& form, double peso, double volume)
        : FForm(form), FPeso(peso), FVolume(volume) {}

    std::optional<std::string> Valor(const CelulaCertificado& c) override {
        auto& f = FForm;
        switch (c.Fonte) {
            case F::Texto:
                return c.Nome;
            case F::Notas:
                return f.notas();
            case F::Serie:
                return f.serie();
            case F::PesoPagina:
                return FormatFloat(c.Formato, FPeso);
            case F::QuantidadePagina:
                return FormatFloat(c.Formato, FVolume);
            case F::Temperatura:
                return f.temperatura() + " " + f.unidadeTemperatura();
            case F::PontoEmbarque:
                return f.pontoEmbarque();
            case F::Remetente:
                return f.remetente();
            case F::Consignatario:
                return f.consignatario();
            case F::Origem:
                return f.estabelecimentoOrigem();
            case F::Embarcador:
                return f.embarcador();
            case F::Transporte:
                return f.meioTransporte();
            case F::Destino:
                return f.destino();
            case F::HoraLacre:
                return f.horaLacre();
            case F::LacreOrigem:
                return f.numeroLacre() + " / " + f.estabelecimentoOrigem();
            case F::Vias:
                return f.vias();
            case F::ColunaEmpresa:
                return f.empresa().AsString(c.Nome);
            case F::Dia:
                return FormatDateTime("DD", Date());
            case F::Mes:
                return NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Date()).Mes));
            case F::Ano:
                return FormatDateTime(c.Formato, Date());
            default:
                return std::nullopt;  // the loose form has no such field
        }
    }
    bool Vale(CondicaoFormulario) override { return false; }

private:
    TDadosImpressaoCertificadoAvulso& FForm;
    double FPeso, FVolume;
};

// The columns of an item line: DESCRICAO, PESO (",0.000" right in 15), VOLUME (",0.00" right in
// LarguraVolume) and NATUREZA.
struct ColunasAvulso {
    int Descricao = 0;
    int Peso = 0;
    int Volume = 0;
    int LarguraVolume = 0;
    int Natureza = 0;
};

std::vector<CelulaItem> Itens(const ColunasAvulso& c) {
    return {{.Coluna = c.Descricao, .Campo = "DESCRICAO"},
            {.Coluna = c.Peso, .Campo = "PESO", .Formato = ",0.000", .Largura = 15},
            {.Coluna = c.Volume, .Campo = "VOLUME", .Formato = ",0.00", .Largura = c.LarguraVolume},
            {.Coluna = c.Natureza, .Campo = "NATUREZA"}};
}

BlocoPreenchido Observacao(int coluna) {
    return {.Largura = 126, .Coluna = coluna, .Preenchimento = "X", .Apara = true};
}

CelulaCertificado Data(int linha, int coluna, FonteCelula fonte, const char* formato = "") {
    return C(linha, coluna, fonte).Formata(formato).ComEstilo(S10cpi);
}

const LayoutAvulso kGuia = {
    .Quadro = Quadro({.LinhaBase = 12, .ItensPagina = 15, .Marcador = false}),
    .Itens = Itens({.Descricao = 5, .Peso = 76, .Volume = 96, .LarguraVolume = 9, .Natureza = 115}),
    .TamanhoSeparador = 74,
    .ColunaSeparador = 5,
    .Observacao = Observacao(5),
    .AreaObservacao = 14,
    .Rotulo = "OBS:",
    .Rodape = {C(27, 18, F::Notas),
               C(27, 58, F::Serie),
               C(27, 76, F::PesoPagina).Formata(",0.000", 15),
               C(27, 96, F::QuantidadePagina).Formata(",0.00", 9),
               C(27, 122, F::Temperatura),
               C(29, 28, F::PontoEmbarque),
               C(29, 84, F::Remetente),
               C(31, 28, F::Texto, "CARIMBO OFICIAL"),
               C(31, 84, F::Consignatario),
               C(32, 35, F::Origem),
               C(32, 86, F::Embarcador),
               C(34, 33, F::Transporte),
               C(34, 84, F::Destino),
               C(35, 35, F::HoraLacre),
               C(35, 84, F::LacreOrigem),
               C(37, 74, F::Vias),
               C(39, 72, F::ColunaEmpresa, "DESCRICAO_CIDADE"),
               Data(39, 98, F::Dia),
               Data(39, 110, F::Mes),
               Data(39, 128, F::Ano, "YYYY")},
};

const LayoutAvulso kCertificado = {
    .Quadro = Quadro({.LinhaBase = 11, .ItensPagina = 12, .Marcador = true}),
    .Itens = Itens({.Descricao = 9, .Peso = 76, .Volume = 97, .LarguraVolume = 10, .Natureza = 110}),
    .TamanhoSeparador = 73,
    .ColunaSeparador = 9,
    .Observacao = Observacao(9),
    .AreaObservacao = 12,
    .Rotulo = "",
    .Rodape = {C(24, 22, F::Notas), C(24, 52, F::Serie), C(24, 76, F::PesoPagina).Formata(",0.000", 15),
               C(24, 97, F::QuantidadePagina).Formata(",0.00", 10), C(24, 116, F::Temperatura), C(26, 86, F::Remetente),
               C(27, 86, F::Consignatario), C(28, 36, F::Origem), C(28, 86, F::Embarcador), C(29, 29, F::Transporte),
               C(29, 86, F::Destino), C(30, 30, F::HoraLacre), C(30, 86, F::LacreOrigem), C(31, 61, F::Vias),
               Data(34, 76, F::Dia), Data(34, 86, F::Mes), Data(34, 126, F::Ano, "YY")},
};

// One print on the compact page: the items page by page, the separator, the observation padded with "X"
// down to its area, the footer on every page.
void ImprimeAvulso(TDadosImpressaoCertificadoAvulso** form, const LayoutAvulso& layout) {
    PaginaCompacta p([form]() -> TRDprint& { return (**form).relatorio1(); },
                     [form]() -> hostapi::FormDataset& { return (**form).itens(); },
                     [form]() -> hostapi::FormMemo& { return (**form).observacaoCorpo(); }, layout.Quadro);
    p.Rodape = [&](bool final) {
        CelulasAvulso origem(**form, p.PesoPagina, p.QuantidadePagina);
        ImprimeCelulas(p.Relatorio(), origem, layout.Rodape, final);
    };
    const LinhaMarcador marcador = layout.Quadro.MarcadorItens;
    p.Itens().First();
    while (!p.Itens().Eof()) {
        p.QuebraSeCheia(layout.Quadro.LinhasPagina, marcador);
        p.ImprimeItem(layout.Itens);
        p.AvancaItem("VOLUME");
    }
    p.LinhaEstrelas(layout.ColunaSeparador, layout.TamanhoSeparador, true, marcador);
    // Every observation character prints: an observation that finds the area used up (the items and the
    // separator reached it) starts on the next page's area, and a last character left when a page's area
    // ends goes on to the next page as well.
    std::string texto = Trim(p.Observacao().Text());
    if (!texto.empty()) texto = layout.Rotulo + texto;
    p.LinhasPreenchidas(texto, layout.Observacao, layout.AreaObservacao, layout.Quadro.MarcadorObservacao);
    p.ImprimeRodape(true);
}

}  // namespace

void ImprimeGuiaTransitoAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImprimeAvulso(form, kGuia);
}

void ImprimeCertificadoSanitarioAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImprimeAvulso(form, kCertificado);
}

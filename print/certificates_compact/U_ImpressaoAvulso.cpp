#include "print/certificates_compact/U_ImpressaoAvulso.h"

#include <cstdint>
#include <string>
#include <vector>

#include "framework/U_TextoImpressao.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_full/U_CertificadoInspecao.h"

namespace {

// The observation runs in lines of this many characters; its last line is filled up with "X".
constexpr int kLarguraObservacao = 126;
constexpr int kColunaMarcador = 124;

struct TotaisAvulso {
    double Peso = 0;
    double Volume = 0;
};

struct LayoutAvulso;

// What a footer cell prints, from the form, the page totals and the layout.
using FonteAvulso = std::string (*)(TDadosImpressaoCertificadoAvulso& form, const TotaisAvulso& totais,
                                    const LayoutAvulso& layout);

struct CelulaAvulso {
    int Linha = 0;
    int Coluna = 0;
    FonteAvulso Fonte = nullptr;
    TFonteEstilo Estilo = S17cpi;
};

struct LayoutAvulso {
    int LinhaBase = 0;
    int ItensPagina = 0;
    int ColunaDescricao = 0, ColunaPeso = 0, ColunaVolume = 0, LarguraVolume = 0, ColunaNatureza = 0;
    int TamanhoSeparador = 0, ColunaSeparador = 0;
    int ColunaObservacao = 0;
    int AreaObservacao = 0;   // observation lines a page, counted from the base line
    const char* Rotulo = "";  // put in front of an observation that is not empty
    bool Marcador = false;    // "CONTINUA..." on a page that goes on
    std::vector<CelulaAvulso> Rodape;
};

std::string Peso(double valor) {
    return AlinhaDireita(FormatFloat(",0.000", valor), 15);
}
std::string Volume(double valor, const LayoutAvulso& l) {
    return AlinhaDireita(FormatFloat(",0.00", valor), l.LarguraVolume);
}

using F = TDadosImpressaoCertificadoAvulso;
using T = TotaisAvulso;
using L = LayoutAvulso;

std::string Notas(F& f, const T&, const L&) {
    return f.notas();
}
std::string Serie(F& f, const T&, const L&) {
    return f.serie();
}
std::string PesoPagina(F&, const T& t, const L&) {
    return Peso(t.Peso);
}
std::string VolumePagina(F&, const T& t, const L& l) {
    return Volume(t.Volume, l);
}
std::string Temperatura(F& f, const T&, const L&) {
    return f.temperatura() + " " + f.unidadeTemperatura();
}
std::string PontoEmbarque(F& f, const T&, const L&) {
    return f.pontoEmbarque();
}
std::string Remetente(F& f, const T&, const L&) {
    return f.remetente();
}
std::string Carimbo(F&, const T&, const L&) {
    return "CARIMBO OFICIAL";
}
std::string Consignatario(F& f, const T&, const L&) {
    return f.consignatario();
}
std::string Origem(F& f, const T&, const L&) {
    return f.estabelecimentoOrigem();
}
std::string Embarcador(F& f, const T&, const L&) {
    return f.embarcador();
}
std::string Transporte(F& f, const T&, const L&) {
    return f.meioTransporte();
}
std::string Destino(F& f, const T&, const L&) {
    return f.destino();
}
std::string HoraLacre(F& f, const T&, const L&) {
    return f.horaLacre();
}
std::string LacreOrigem(F& f, const T&, const L&) {
    return f.numeroLacre() + " / " + f.estabelecimentoOrigem();
}
std::string Vias(F& f, const T&, const L&) {
    return f.vias();
}
std::string Cidade(F& f, const T&, const L&) {
    return f.empresa().AsString("DESCRICAO_CIDADE");
}
std::string Dia(F&, const T&, const L&) {
    return FormatDateTime("DD", Date());
}
std::string Mes(F&, const T&, const L&) {
    return NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Date()).Mes));
}
std::string Ano(F&, const T&, const L&) {
    return FormatDateTime("YYYY", Date());
}
std::string Ano2(F&, const T&, const L&) {
    return FormatDateTime("YY", Date());
}

const LayoutAvulso kGuia = {
    .LinhaBase = 12,
    .ItensPagina = 15,
    .ColunaDescricao = 5,
    .ColunaPeso = 76,
    .ColunaVolume = 96,
    .LarguraVolume = 9,
    .ColunaNatureza = 115,
    .TamanhoSeparador = 74,
    .ColunaSeparador = 5,
    .ColunaObservacao = 5,
    .AreaObservacao = 14,
    .Rotulo = "OBS:",
    .Marcador = false,
    .Rodape = {{27, 18, Notas},         {27, 58, Serie},         {27, 76, PesoPagina},   {27, 96, VolumePagina},
               {27, 122, Temperatura},  {29, 28, PontoEmbarque}, {29, 84, Remetente},    {31, 28, Carimbo},
               {31, 84, Consignatario}, {32, 35, Origem},        {32, 86, Embarcador},   {34, 33, Transporte},
               {34, 84, Destino},       {35, 35, HoraLacre},     {35, 84, LacreOrigem},  {37, 74, Vias},
               {39, 72, Cidade},        {39, 98, Dia, S10cpi},   {39, 110, Mes, S10cpi}, {39, 128, Ano, S10cpi}},
};

const LayoutAvulso kCertificado = {
    .LinhaBase = 11,
    .ItensPagina = 12,
    .ColunaDescricao = 9,
    .ColunaPeso = 76,
    .ColunaVolume = 97,
    .LarguraVolume = 10,
    .ColunaNatureza = 110,
    .TamanhoSeparador = 73,
    .ColunaSeparador = 9,
    .ColunaObservacao = 9,
    .AreaObservacao = 12,
    .Rotulo = "",
    .Marcador = true,
    .Rodape = {{24, 22, Notas},
               {24, 52, Serie},
               {24, 76, PesoPagina},
               {24, 97, VolumePagina},
               {24, 116, Temperatura},
               {26, 86, Remetente},
               {27, 86, Consignatario},
               {28, 36, Origem},
               {28, 86, Embarcador},
               {29, 29, Transporte},
               {29, 86, Destino},
               {30, 30, HoraLacre},
               {30, 86, LacreOrigem},
               {31, 61, Vias},
               {34, 76, Dia, S10cpi},
               {34, 86, Mes, S10cpi},
               {34, 126, Ano2, S10cpi}},
};

// One print: the running line, the page totals and the line of the page's last item, local to the call.
class ImpressaoAvulsa {
public:
    ImpressaoAvulsa(TDadosImpressaoCertificadoAvulso** form, const LayoutAvulso& layout)
        : FForm(form), FLayout(layout), FLinha(layout.LinhaBase) {}

    void Executa() {
        Form().itens().First();
        while (!Form().itens().Eof()) {
            if (Usadas() == FLayout.ItensPagina) QuebraPagina();
            ImprimeItem();
        }
        if (Form().observacaoCorpo().LineCount() > 0 || Usadas() != FLayout.ItensPagina) {
            if (Usadas() == FLayout.ItensPagina) QuebraPagina();
            if (FLinha != FLayout.LinhaBase) {
                Imprime(FLinha, FLayout.ColunaSeparador, RepeteCaracter('*', FLayout.TamanhoSeparador), S10cpi);
                ++FLinha;
            }
        }
        ImprimeObservacao();
        ImprimeRodape();
    }

private:
    TDadosImpressaoCertificadoAvulso& Form() { return **FForm; }
    int Usadas() const { return FLinha - FLayout.LinhaBase; }

    void Imprime(int linha, int coluna, const std::string& texto, TFonteEstilo estilo = S17cpi) {
        Form().relatorio1().IMPF(linha, coluna, texto, estilo, kCorPadrao);
    }

    void ImprimeItem() {
        auto& itens = Form().itens();
        const double peso = itens.AsFloat("PESO");
        const double volume = itens.AsFloat("VOLUME");
        Imprime(FLinha, FLayout.ColunaDescricao, itens.AsString("DESCRICAO"));
        Imprime(FLinha, FLayout.ColunaPeso, Peso(peso));
        Imprime(FLinha, FLayout.ColunaVolume, Volume(volume, FLayout));
        Imprime(FLinha, FLayout.ColunaNatureza, itens.AsString("NATUREZA"));
        FTotais.Volume += volume;
        FTotais.Peso += peso;
        itens.Next();
        FUltimaLinhaItem = FLinha;
        ++FLinha;
    }

    // The observation in lines of 126 characters, its last line and the rest of the page's area filled
    // with "X". Every character prints: an observation that finds the area used up (the items and the
    // separator reached it) starts on the next page's area, and a last character left when a page's area
    // ends goes on to the next page as well.
    void ImprimeObservacao() {
        std::string texto = Trim(Form().observacaoCorpo().Text());
        if (!texto.empty()) texto = FLayout.Rotulo + texto;
        if (!texto.empty() && Usadas() >= FLayout.AreaObservacao) QuebraPagina();
        if (Usadas() >= FLayout.AreaObservacao) return;
        while (!texto.empty() || Usadas() < FLayout.AreaObservacao) {
            if (Usadas() == FLayout.AreaObservacao) QuebraPagina();
            if (Length(texto) < kLarguraObservacao) texto += RepeteTexto("X", kLarguraObservacao - Length(texto));
            Imprime(FLinha, FLayout.ColunaObservacao, RemoveQuebraLinha(Trim(Copy(texto, 1, kLarguraObservacao))));
            Delete(texto, 1, kLarguraObservacao);
            ++FLinha;
        }
    }

    void ImprimeRodape() {
        for (const auto& c : FLayout.Rodape) Imprime(c.Linha, c.Coluna, c.Fonte(Form(), FTotais, FLayout), c.Estilo);
    }

    // The footer closes the page; a certificate that goes on says so beside the page's last item, or below
    // the item area when the page holds none.
    void QuebraPagina() {
        ImprimeRodape();
        if (FLayout.Marcador) {
            const int linha = FUltimaLinhaItem > 0 ? FUltimaLinhaItem : FLayout.LinhaBase + FLayout.ItensPagina;
            Imprime(linha, kColunaMarcador, "CONTINUA...");
        }
        Form().relatorio1().NovaPagina();
        FTotais = {};
        FLinha = FLayout.LinhaBase;
        FUltimaLinhaItem = 0;
    }

    TDadosImpressaoCertificadoAvulso** FForm;
    const LayoutAvulso& FLayout;
    int FLinha;
    int FUltimaLinhaItem = 0;
    TotaisAvulso FTotais;
};

}  // namespace

void ImprimeGuiaTransitoAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImpressaoAvulsa(form, kGuia).Executa();
}

void ImprimeCertificadoSanitarioAvulsoHollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImpressaoAvulsa(form, kCertificado).Executa();
}

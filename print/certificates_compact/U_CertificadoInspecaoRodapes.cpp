#include "print/certificates_compact/U_CertificadoInspecaoRodapes.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strutils.h"
#include "print/certificates_compact/U_ImpressaoCompacta.h"
#include "print/certificates_compact/U_Layouts_Comum.h"
#include "print/certificates_full/U_CertificadoInspecao.h"

using namespace layouts;

namespace {

// A SIF list of a footer: its first column before colunaInicial, the prefix of each SIF.
struct ListaSif {
    int Linha = 0;
    int Coluna = 0;
    const char* Prefixo = "";
    bool MetodoC = false;  // the list of "METODO_C", or the other one
};

// The certificate note's two lines, printed under "METODO_C" only.
struct NotaRodape {
    int Linha = 0;
    int Linha2 = 0;
    int Coluna = 0;
};

struct RodapeFormulario {
    std::vector<CelulaCertificado> Celulas;
    std::vector<ListaSif> Sifs;
    std::vector<NotaRodape> Notas;
    bool TotaisDaPagina = false;  // under "METODO_C" the page's running totals are printed
    bool DataDocumento = false;   // the document date; otherwise today
    // Cells whose text only this footer composes, printed after the table's.
    std::vector<CelulaCertificado> (*Compostas)(TDadosImpressaoCertificado& form) = nullptr;
};

CelulaCertificado Texto(int linha, int coluna, std::string texto) {
    return C(linha, coluna, F::Texto, std::move(texto));
}
CelulaCertificado Coluna(int linha, int coluna, const char* nome) {
    return C(linha, coluna, F::Coluna, nome);
}
// The totals of the form: pesoTotal and quantidadeTotal.
CelulaCertificado PesoTotal(int linha, int coluna) {
    return C(linha, coluna, F::PesoTotal).Formata(",0.000", 15);
}
CelulaCertificado QuantidadeTotal(int linha, int coluna, int largura) {
    return C(linha, coluna, F::QuantidadeTotal).Formata(",0.00", largura);
}
// The item's city right-aligned in 24, style 16.
CelulaCertificado Cidade(int linha, int coluna) {
    return Coluna(linha, coluna, "CIDADE").Alinha(24).ComEstilo(S10cpi);
}
CelulaCertificado Dia(int linha, int coluna) {
    return C(linha, coluna, F::Dia).ComEstilo(S10cpi);
}
CelulaCertificado Mes(int linha, int coluna) {
    return C(linha, coluna, F::Mes).ComEstilo(S10cpi);
}
CelulaCertificado Ano(int linha, int coluna, const char* formato) {
    return C(linha, coluna, F::Ano).Formata(formato).ComEstilo(S10cpi);
}

// The guide footers of Vastrel and Orvanto: one shape, two sets of positions.
struct PosicoesGuia {
    int Serie;
    int Embarque, Marca, Origem, Transporte, Lacre, Hora;
    int SifM, ListaSifM;  // the "S.I.F." label and the list's first column under "METODO_C"
    int ViasM, ViasNaoM, NotaM;
    int DataM, CidadeM, DiaM, MesM, AnoM;
};

RodapeFormulario Guia(const PosicoesGuia& p) {
    const unsigned m = kMetodoC, nm = kForaMetodoC;
    RodapeFormulario r;
    r.TotaisDaPagina = true;
    r.Celulas = {C(23, 25, F::Notas),
                 C(23, p.Serie, F::Serie),
                 PesoTotal(23, 71),
                 QuantidadeTotal(23, 92, 9),
                 C(23, 107, F::Temperatura),
                 C(p.Embarque, 31, F::PontoEmbarque),
                 C(p.Embarque, 95, F::RemetenteColuna),
                 C(p.Marca, 28, F::Marca),
                 C(p.Marca, 98, F::ConsignatarioAnterior),
                 C(p.Origem, 39, F::OrigemForaMetodoC),
                 Texto(p.Origem, p.SifM, "S.I.F.").Se(m),
                 C(p.Origem, 97, F::EmbarcadorColuna),
                 Coluna(p.Transporte, 30, "MEIO_TRANSPORTE"),
                 C(p.Transporte, 92, F::Destino),
                 Coluna(p.Lacre, 96, "NUMERO_LACRE"),
                 C(p.Hora, 40, F::HoraLacre),
                 C(p.ViasM, 80, F::ViasSempre).Se(m),
                 C(p.ViasNaoM, 75, F::ViasSempre).Se(nm),
                 Cidade(p.DataM, p.CidadeM).Se(m),
                 Cidade(33, 45).Se(nm),
                 Dia(p.DataM, p.DiaM).Se(m),
                 Dia(33, 86).Se(nm),
                 Mes(p.DataM, p.MesM).Se(m),
                 Mes(33, 96).Se(nm),
                 Ano(p.DataM, p.AnoM, "YYYY").Se(m),
                 Ano(34, 125, "YYYY").Se(nm)};
    r.Sifs = {{.Linha = p.Origem, .Coluna = 52, .Prefixo = ",", .MetodoC = false},
              {.Linha = p.Origem, .Coluna = p.ListaSifM, .Prefixo = " ", .MetodoC = true}};
    r.Notas = {{.Linha = p.NotaM, .Linha2 = p.NotaM + 1, .Coluna = 15}};
    return r;
}

const RodapeFormulario& GuiaVastrel() {
    static const RodapeFormulario k = Guia({.Serie = 55,
                                            .Embarque = 24,
                                            .Marca = 25,
                                            .Origem = 26,
                                            .Transporte = 27,
                                            .Lacre = 28,
                                            .Hora = 28,
                                            .SifM = 45,
                                            .ListaSifM = 50,
                                            .ViasM = 29,
                                            .ViasNaoM = 29,
                                            .NotaM = 30,
                                            .DataM = 32,
                                            .CidadeM = 25,
                                            .DiaM = 77,
                                            .MesM = 95,
                                            .AnoM = 126});
    return k;
}

const RodapeFormulario& GuiaOrvanto() {
    static const RodapeFormulario k = Guia({.Serie = 49,
                                            .Embarque = 26,
                                            .Marca = 27,
                                            .Origem = 28,
                                            .Transporte = 29,
                                            .Lacre = 30,
                                            .Hora = 31,
                                            .SifM = 52,
                                            .ListaSifM = 58,
                                            .ViasM = 31,
                                            .ViasNaoM = 32,
                                            .NotaM = 32,
                                            .DataM = 34,
                                            .CidadeM = 45,
                                            .DiaM = 90,
                                            .MesM = 100,
                                            .AnoM = 130});
    return k;
}

// The certificate's sender is the typed one before the row's; the company cells print only when the company
// parameters ask for the certificate's data (I), and then the date line has no city.
const RodapeFormulario& CertificadoOrvanto() {
    static const RodapeFormulario k = [] {
        const unsigned m = kMetodoC, nm = kForaMetodoC, i = kImprimeDados, ni = kSemImprimeDados;
        RodapeFormulario r;
        r.TotaisDaPagina = true;
        r.DataDocumento = true;
        r.Celulas = {Texto(22, 80, "Totais").Se(m),
                     PesoTotal(22, 88).Se(m),
                     PesoTotal(23, 77).Se(nm),
                     QuantidadeTotal(22, 107, 12).Se(m),
                     QuantidadeTotal(23, 97, 10).Se(nm),
                     C(23, 25, F::Notas).Se(m),
                     C(23, 30, F::Notas).Se(nm),
                     C(23, 75, F::Serie).Se(m),
                     C(23, 60, F::Serie).Se(nm),
                     C(23, 129, F::Temperatura).Se(m),
                     C(23, 113, F::Temperatura).Se(nm),
                     C(25, 28, F::PontoEmbarque).Se(m),
                     C(25, 92, F::Remetente).Se(m),
                     C(26, 37, F::ColunaEmpresa, "CIDADE").Se(i),
                     C(26, 103, F::ColunaEmpresa, "NOME_EMPRESA").Se(i | nm),
                     C(26, 27, F::Marca).Se(m | kDesdobramento),
                     Texto(26, 27, "ORVANTO").Se(m | kSemDesdobramento),
                     C(27, 33, F::Marca).Se(nm),
                     C(26, 96, F::ConsignatarioAnterior).Se(m),
                     C(27, 103, F::ConsignatarioAnterior).Se(nm),
                     C(27, 36, F::Origem).Se(m | kDesdobramento),
                     Coluna(27, 36, "ESTABELECIMENTO_ORIGEM").Se(m | kSemDesdobramento),
                     C(27, 93, F::EmbarcadorColuna).Se(m),
                     Coluna(28, 47, "SIF").Envolve("S.I.F. ").Se(i),
                     C(28, 103, F::ColunaEmpresa, "NOME_EMPRESA").Se(i | nm),
                     Texto(27, 52, "S.I.F.").Se(m),
                     Coluna(28, 27, "MEIO_TRANSPORTE").Se(m),
                     Coluna(29, 39, "MEIO_TRANSPORTE").Envolve("Rodoviário - ").Se(nm | i),
                     Coluna(29, 35, "MEIO_TRANSPORTE").Se(nm | ni),
                     C(28, 88, F::Destino).Se(m),
                     C(29, 96, F::Destino).Se(nm),
                     C(29, 39, F::HoraLacre).Se(m),
                     C(30, 47, F::HoraLacre).Se(nm),
                     Coluna(30, 20, "NUMERO_LACRE").Se(m),
                     Coluna(30, 100, "NUMERO_LACRE").Se(nm),
                     C(31, 93, F::Vias).Se(m),
                     C(31, 87, F::Vias).Se(nm),
                     C(33, 71, F::ColunaEmpresa, "CIDADE").ComEstilo(S10cpi).Se(ni | m),
                     Dia(33, 109).Se(ni | m),
                     Mes(33, 121).Se(ni | m),
                     Ano(33, 150, "YYYY").Se(ni | m),
                     C(34, 55, F::ColunaEmpresa, "CIDADE").ComEstilo(S10cpi).Se(ni | nm),
                     Dia(34, 94).Se(nm),
                     Mes(34, 106).Se(nm),
                     Ano(34, 135, "YYYY").Se(nm),
                     Dia(34, 84).Se(i | m),
                     Mes(34, 96).Se(i | m),
                     Ano(34, 125, "YYYY").Se(i | m)};
        r.Sifs = {{.Linha = 27, .Coluna = 58, .Prefixo = " ", .MetodoC = true},
                  {.Linha = 28, .Coluna = 52, .Prefixo = " ", .MetodoC = false}};
        r.Notas = {{.Linha = 29, .Linha2 = 30, .Coluna = 74}};
        // The general note in style 8 (expanded).
        r.Compostas = [](TDadosImpressaoCertificado& form) {
            return std::vector<CelulaCertificado>{
                Texto(24, 5, form.observacaoGeral()).ComEstilo(Sexpandido).Se(kMetodoC),
                Texto(25, 15, form.observacaoGeral()).ComEstilo(Sexpandido).Se(kForaMetodoC)};
        };
        return r;
    }();
    return k;
}

// ESTABELECIMENTO_ORIGEM, else the brand given and the row's SIF; the seal number and the SIF.
std::string OrigemOuMarca(hostapi::FormDataset& itens, const std::string& marca) {
    const std::string origem = itens.AsString("ESTABELECIMENTO_ORIGEM");
    return !origem.empty() ? origem : marca + " - S.I.F " + itens.AsString("SIF");
}
std::string LacreSif(hostapi::FormDataset& itens) {
    return itens.AsString("NUMERO_LACRE") + " / S.I.F " + itens.AsString("SIF");
}

// The alternative guide footer and the Galdrin one print the document totals the host set and no
// "METODO_C" cells; the seal time covers the HORA_LACRE column where the two share a cell.
const RodapeFormulario& GuiaAlternativo() {
    static const RodapeFormulario k = [] {
        RodapeFormulario r;
        r.Celulas = {C(22, 25, F::Notas),
                     C(22, 49, F::Serie),
                     PesoTotal(22, 71),
                     QuantidadeTotal(22, 92, 9),
                     C(22, 107, F::Temperatura),
                     Coluna(25, 31, "PONTO_EMBARQUE"),
                     Coluna(25, 95, "REMETENTE"),
                     Texto(26, 31, "ORVANTO"),
                     C(26, 95, F::ConsignatarioAnterior),
                     Coluna(28, 95, "EMBARCADOR"),
                     Coluna(29, 30, "MEIO_TRANSPORTE"),
                     C(29, 95, F::Destino),
                     Coluna(30, 40, "HORA_LACRE"),
                     C(31, 40, F::HoraLacre),
                     C(33, 71, F::ViasSempre),
                     Cidade(36, 48),
                     Dia(36, 92),
                     Mes(36, 104),
                     Ano(36, 134, "YY")};
        r.Compostas = [](TDadosImpressaoCertificado& form) {
            return std::vector<CelulaCertificado>{Texto(28, 31, OrigemOuMarca(form.itens(), "ORVANTO")),
                                                  Texto(31, 96, LacreSif(form.itens()))};
        };
        return r;
    }();
    return k;
}

const RodapeFormulario& GuiaGaldrin() {
    static const RodapeFormulario k = [] {
        RodapeFormulario r;
        r.Celulas = {C(27, 26, F::Notas),
                     C(27, 53, F::Serie),
                     PesoTotal(27, 80),
                     QuantidadeTotal(27, 101, 9),
                     C(27, 116, F::Temperatura),
                     Coluna(29, 40, "PONTO_EMBARQUE"),
                     Coluna(29, 104, "REMETENTE"),
                     C(30, 40, F::Marca),
                     C(30, 104, F::ConsignatarioAnterior),
                     Coluna(31, 104, "EMBARCADOR"),
                     Coluna(32, 39, "MEIO_TRANSPORTE"),
                     C(32, 104, F::Destino),
                     Coluna(33, 49, "HORA_LACRE"),
                     C(33, 49, F::HoraLacre),
                     C(34, 89, F::ViasSempre),
                     Cidade(40, 49),
                     Dia(40, 99),
                     Mes(40, 113),
                     Ano(40, 143, "YY")};
        r.Compostas = [](TDadosImpressaoCertificado& form) {
            return std::vector<CelulaCertificado>{Texto(31, 40, OrigemOuMarca(form.itens(), "")),
                                                  Texto(33, 105, LacreSif(form.itens()))};
        };
        return r;
    }();
    return k;
}

// A footer over the form alone: the engine's cells print from a print state made for the call, which
// holds the date and sender these footers print.
const QuadroCompacto kQuadroRodape{};

void ImprimeRodapeDoFormulario(TDadosImpressaoCertificado& form, const RodapeFormulario& r) {
    const bool metodo_c = MetodoC();
    if (metodo_c && r.TotaisDaPagina) {
        form.quantidadeTotal() = form.quantidadeAcumulada();
        form.pesoTotal() = form.pesoAcumulado();
    }
    TDadosImpressaoCertificado* variavel = &form;
    ImpressaoCompacta p(&variavel, kQuadroRodape);
    auto& itens = form.itens();
    p.Remetente = !form.remetente().empty() ? form.remetente() : itens.AsString("REMETENTE");
    if (r.DataDocumento)
        p.FixaDataDigitadaOuDaLinha();
    else
        p.Data = Date();
    p.ImprimeCelulas(r.Compostas ? Junta(r.Celulas, r.Compostas(form)) : r.Celulas, true, form.colunaInicial());
    for (const auto& s : r.Sifs)
        if (s.MetodoC == metodo_c) ImprimeListaSif(form, s.Linha, s.Coluna, s.Prefixo, form.colunaInicial());
    if (metodo_c)
        for (const auto& n : r.Notas) ImprimeNotaCertificado(form, n.Linha, n.Linha2, form.colunaInicial() + n.Coluna);
}

}  // namespace

void ImprimeListaSif(TDadosImpressaoCertificado& form, int linha, int coluna, std::string_view prefixo, int& base) {
    const int inicial = base;
    vcl::ScopeExit devolve([&] { base = inicial; });
    auto& sifs = form.sifs();
    sifs.Close();
    sifs.Open();
    if (sifs.IsEmpty()) return;
    for (sifs.First(); !sifs.Eof(); sifs.Next()) {
        form.relatorio1().IMPF(linha, base + coluna, std::string(prefixo) + sifs.AsString("SIF"), S17cpi, kCorPadrao);
        base += 5;
    }
}

void ImprimeNotaCertificado(TDadosImpressaoCertificado& form, int linha, int linha2, int coluna) {
    std::string t = form.itens().AsString("OBSERVACAO_CERTIFICADO");
    if (Trim(t).empty()) return;
    form.relatorio1().IMPF(linha, coluna, RemoveQuebraLinha(Trim(Copy(t, 1, 82))), S17cpi, kCorPadrao);
    Delete(t, 1, 82);
    if (Trim(t).empty()) return;
    form.relatorio1().IMPF(linha2, coluna, RemoveQuebraLinha(Trim(Copy(t, 1, 82))), S17cpi, kCorPadrao);
}

void ImprimeRodapeGuiaVastrel(TDadosImpressaoCertificado& form) {
    ImprimeRodapeDoFormulario(form, GuiaVastrel());
}
void ImprimeRodapeGuiaOrvanto(TDadosImpressaoCertificado& form) {
    ImprimeRodapeDoFormulario(form, GuiaOrvanto());
}
void ImprimeRodapeGuiaAlternativo(TDadosImpressaoCertificado& form) {
    ImprimeRodapeDoFormulario(form, GuiaAlternativo());
}
void ImprimeRodapeCertificadoOrvanto(TDadosImpressaoCertificado& form) {
    ImprimeRodapeDoFormulario(form, CertificadoOrvanto());
}
void ImprimeRodapeGuiaGaldrin(TDadosImpressaoCertificado& form) {
    ImprimeRodapeDoFormulario(form, GuiaGaldrin());
}

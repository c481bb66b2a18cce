#include "print/certificates_compact/U_CertificadoInspecaoRodapes.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/U_TextoImpressao.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/tests/compact_fixture.h"

namespace {

using Rodape = void (*)(TDadosImpressaoCertificado&);

const std::string kNota = std::string(82, 'a') + std::string(82, 'b') + "ccc";

// A line built of texts at their columns, a later text covering an earlier one where they meet.
std::string Celulas(const std::vector<std::pair<int, std::string>>& celulas) {
    std::u32string l;
    for (const auto& [coluna, texto] : celulas) {
        const std::u32string t = ToCodePoints(texto);
        if (l.size() < coluna - 1 + t.size()) l.resize(coluna - 1 + t.size(), U' ');
        l.replace(coluna - 1, t.size(), t);
    }
    while (!l.empty() && l.back() == U' ') l.pop_back();
    return FromCodePoints(l);
}

// One row of itens with a value of its own in every column the footers read.
class RodapesTest : public CompactTest {
protected:
    void SetUp() override {
        CompactTest::SetUp();
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
        form.Sifs.Data = {{{"SIF", "11"}}, {{"SIF", "22"}}};
        form.Itens.Data = {{{"NOTAS", "NF1"},
                            {"PONTO_EMBARQUE", "EMB"},
                            {"REMETENTE", "REM"},
                            {"MARCA", "MAR"},
                            {"ESTABELECIMENTO_ORIGEM", ""},
                            {"SIF", "1234"},
                            {"EMBARCADOR", "EMBC"},
                            {"MEIO_TRANSPORTE", "MEIO"},
                            {"DESTINO", "DEST"},
                            {"NUMERO_LACRE", "LAC"},
                            {"HORA_LACRE", "HL"},
                            {"OBSERVACAO_CERTIFICADO", kNota},
                            {"CIDADE", "CID"},
                            {"DATA_EMISSAO", "46000"}}};
        form.Itens.First();
        form.Serie = "S1";
        form.Temperatura = "-18";
        form.Vias = 2;
        form.HoraLacre = 0.5;
        form.ConsAnterior = "CANT";
        form.QtdTotal = 3;
        form.PesoTotal = 1234.5;
        form.QtdAcumulada = 1;
        form.PesoAcumulado = 2;
    }

    void Metodo(const std::string& metodo) {
        fresh.Session().Execute("UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = '" + metodo + "'");
    }

    // The footer on a fresh page, as text.
    std::string Imprime(Rodape rodape) {
        const auto paginas = CompactTest::Imprime([&](TDadosImpressaoCertificado** f) { rodape(**f); });
        return paginas.empty() ? "" : paginas[0];
    }
};

const std::string kHoje = FormatDateTime("DD", Date());
const std::string kMes = NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Date()).Mes));
const std::string kAno = FormatDateTime("YYYY", Date());
const std::string kCidade = AlinhaDireita("CID", 24);

struct LinhaCase {
    int linha;
    std::vector<std::pair<int, std::string>> celulas;
};

void ConfereLinhas(const std::string& pagina, const std::vector<LinhaCase>& linhas) {
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.linha);
        EXPECT_EQ(Linha(pagina, l.linha), Celulas(l.celulas));
    }
}

TEST_F(RodapesTest, VastrelGuideUnderEachBillingMethod) {
    // Not "METODO_C": the document totals, the origin with the SIF list over its end, the copies at 75.
    ConfereLinhas(Imprime(ImprimeRodapeGuiaVastrel),
                  {{23, {{25, "NF1"}, {55, "S1"}, {71, "      1.234,500"}, {92, "     3,00"}, {107, "-18 GRAUS"}}},
                   {24, {{31, "EMB"}, {95, "REM"}}},
                   {25, {{28, "MAR"}, {98, "CANT"}}},
                   {26, {{39, "MAR - S.I.F 1234"}, {52, ",11"}, {57, ",22"}, {97, "EMBC"}}},
                   {27, {{30, "MEIO"}, {92, "DEST"}}},
                   {28, {{40, "12:00:00"}, {96, "LAC"}}},
                   {29, {{75, "02"}}},
                   {30, {}},
                   {31, {}},
                   {32, {}},
                   {33, {{45, kCidade}, {86, kHoje}, {96, kMes}}},
                   {34, {{125, kAno}}}});
    EXPECT_EQ(form.QtdTotal, 3);

    // "METODO_C": the page's running totals, the labelled SIF list, the note in two pieces of 82.
    Metodo("METODO_C");
    ConfereLinhas(Imprime(ImprimeRodapeGuiaVastrel),
                  {{23, {{25, "NF1"}, {55, "S1"}, {71, "          2,000"}, {92, "     1,00"}, {107, "-18 GRAUS"}}},
                   {26, {{45, "S.I.F."}, {50, " 11"}, {55, " 22"}, {97, "EMBC"}}},
                   {29, {{80, "02"}}},
                   {30, {{15, std::string(82, 'a')}}},
                   {31, {{15, std::string(82, 'b')}}},
                   {32, {{25, kCidade}, {77, kHoje}, {95, kMes}, {126, kAno}}},
                   {33, {}},
                   {34, {}}});
    EXPECT_EQ(form.QtdTotal, 1);
    EXPECT_EQ(form.PesoTotal, 2);
}

TEST_F(RodapesTest, OrvantoGuideUnderMetodoC) {
    Metodo("METODO_C");
    ConfereLinhas(Imprime(ImprimeRodapeGuiaOrvanto),
                  {{23, {{25, "NF1"}, {49, "S1"}, {71, "          2,000"}, {92, "     1,00"}, {107, "-18 GRAUS"}}},
                   {26, {{31, "EMB"}, {95, "REM"}}},
                   {27, {{28, "MAR"}, {98, "CANT"}}},
                   {28, {{52, "S.I.F."}, {58, " 11"}, {63, " 22"}, {97, "EMBC"}}},
                   {29, {{30, "MEIO"}, {92, "DEST"}}},
                   {30, {{96, "LAC"}}},
                   {31, {{40, "12:00:00"}, {80, "02"}}},
                   {32, {{15, std::string(82, 'a')}}},
                   {33, {{15, std::string(82, 'b')}}},
                   {34, {{45, kCidade}, {90, kHoje}, {100, kMes}, {130, kAno}}}});
}

TEST_F(RodapesTest, TypedTextsSeveralConsigneesAndTransfer) {
    form.Consignatario = "TIPO";
    form.Diversos = true;
    ConfereLinhas(Imprime(ImprimeRodapeGuiaVastrel),
                  {{25, {{28, "MAR"}, {98, "TIPO"}}}, {27, {{30, "MEIO"}, {92, "DIVERSOS"}}}});
    form.Consignatario = "";
    form.Destino = "DTIPO";
    form.Desdobramento = true;
    form.PontoEmbarqueT = "TEMB";
    form.RemetenteT = "TREM";
    form.MarcaT = "TMAR";
    form.OrigemT = "TORI";
    form.EmbarcadorT = "TEMBC";
    ConfereLinhas(Imprime(ImprimeRodapeGuiaVastrel), {{24, {{31, "TEMB"}, {95, "TREM"}}},
                                                      {25, {{28, "TMAR"}, {98, "DIVERSOS"}}},
                                                      {26, {{39, "TORI"}, {52, ",11"}, {57, ",22"}, {97, "TEMBC"}}},
                                                      {27, {{30, "MEIO"}, {92, "DTIPO"}}}});
}

TEST_F(RodapesTest, SifListGivesTheColumnBack) {
    form.ColunaInicial = 3;
    const std::string uma = Imprime(ImprimeRodapeGuiaVastrel);
    EXPECT_EQ(form.ColunaInicial, 3);
    EXPECT_EQ(Linha(uma, 23).substr(0, 30), Celulas({{28, "NF1"}}));
    // A second footer prints over the first exactly.
    ImprimeRodapeGuiaVastrel(form);
    EXPECT_EQ(textreport::TextPages(form.Relatorio1.Documento())[0], uma);

    // No SIF rows: no entries, the label under "METODO_C" still prints.
    Metodo("METODO_C");
    form.Sifs.Data.clear();
    EXPECT_EQ(Linha(Imprime(ImprimeRodapeGuiaVastrel), 26), Celulas({{48, "S.I.F."}, {100, "EMBC"}}));

    // A SIF that cannot be read fails the footer with the column given back.
    form.Sifs.Data = {{{"SIF", "11"}}, {{"OUTRA", "22"}}};
    EXPECT_THROW(Imprime(ImprimeRodapeGuiaVastrel), Exception);
    EXPECT_EQ(form.ColunaInicial, 3);
}

TEST_F(RodapesTest, TotalsWrittenOnlyByThePageTotalFootersUnderMetodoC) {
    struct Case {
        const char* name;
        Rodape rodape;
        bool pagina;  // prints the page's running totals under "METODO_C"
    };
    const Case cases[] = {
        {"Vastrel guide", ImprimeRodapeGuiaVastrel, true},
        {"Orvanto guide", ImprimeRodapeGuiaOrvanto, true},
        {"Orvanto certificate", ImprimeRodapeCertificadoOrvanto, true},
        {"alternative guide", ImprimeRodapeGuiaAlternativo, false},
        {"Galdrin guide", ImprimeRodapeGuiaGaldrin, false},
    };
    for (const char* metodo : {"METODO_A", "METODO_C"}) {
        Metodo(metodo);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + metodo);
            form.QtdTotal = 3;
            form.PesoTotal = 1234.5;
            const std::string pagina = Imprime(c.rodape);
            const bool acumulados = c.pagina && std::string(metodo) == "METODO_C";
            EXPECT_EQ(form.QtdTotal, acumulados ? 1 : 3);
            EXPECT_EQ(form.PesoTotal, acumulados ? 2 : 1234.5);
            EXPECT_NE(pagina.find(acumulados ? "2,000" : "1.234,500"), std::string::npos);
        }
    }
}

TEST_F(RodapesTest, AlternativeAndGaldrinGuides) {
    form.Vias = 0;
    form.HoraLacre = 0;
    const std::string ano = FormatDateTime("YY", Date());
    ConfereLinhas(Imprime(ImprimeRodapeGuiaAlternativo),
                  {{22, {{25, "NF1"}, {49, "S1"}, {71, "      1.234,500"}, {92, "     3,00"}, {107, "-18 GRAUS"}}},
                   {25, {{31, "EMB"}, {95, "REM"}}},
                   {26, {{31, "ORVANTO"}, {95, "CANT"}}},
                   {28, {{31, "ORVANTO - S.I.F 1234"}, {95, "EMBC"}}},
                   {29, {{30, "MEIO"}, {95, "DEST"}}},
                   {30, {{40, "HL"}}},
                   {31, {{96, "LAC / S.I.F 1234"}}},
                   {33, {{71, "00"}}},
                   {36, {{48, kCidade}, {92, kHoje}, {104, kMes}, {134, ano}}}});
    form.HoraLacre = 0.5;
    ConfereLinhas(Imprime(ImprimeRodapeGuiaGaldrin),
                  {{27, {{26, "NF1"}, {53, "S1"}, {80, "      1.234,500"}, {101, "     3,00"}, {116, "-18 GRAUS"}}},
                   {29, {{40, "EMB"}, {104, "REM"}}},
                   {30, {{40, "MAR"}, {104, "CANT"}}},
                   {31, {{40, " - S.I.F 1234"}, {104, "EMBC"}}},
                   {32, {{39, "MEIO"}, {104, "DEST"}}},
                   {33, {{49, "12:00:00"}, {105, "LAC / S.I.F 1234"}}},
                   {34, {{89, "00"}}},
                   {40, {{49, kCidade}, {99, kHoje}, {113, kMes}, {143, ano}}}});
}

TEST_F(RodapesTest, OrvantoCertificateByBillingMethodAndCompanyData) {
    const double data = 46000;
    const std::string dia = FormatDateTime("DD", data), mes = NomeMes(DecompoeDataHora(data).Mes),
                      ano = FormatDateTime("YYYY", data);
    form.ObservacaoGeral = "GERAL";
    form.Vias = 0;
    struct Case {
        const char* name;
        const char* metodo;
        const char* imprime_dados;
        std::vector<LinhaCase> linhas;
    };
    const Case cases[] = {
        {"neither",
         "METODO_A",
         "0",
         {{23, {{30, "NF1"}, {60, "S1"}, {77, "      1.234,500"}, {97, "      3,00"}, {113, "-18 GRAUS"}}},
          {25, {{15, "GERAL"}}},
          {26, {}},
          {27, {{33, "MAR"}, {103, "CANT"}}},
          {28, {{52, " 11"}, {57, " 22"}}},
          {29, {{35, "MEIO"}, {96, "DEST"}}},
          {30, {{47, "12:00:00"}, {100, "LAC"}}},
          {31, {}},
          {34, {{55, "CHAPECO - SC"}, {94, dia}, {106, mes}, {135, ano}}}}},
        {"company data printed",
         "METODO_A",
         "1",
         {{26, {{37, "CHAPECO - SC"}, {103, "FRIGORIFICO"}}},
          {28, {{47, "S.I.F. 1234"}, {52, " 11"}, {57, " 22"}, {103, "FRIGORIFICO"}}},
          {29, {{39, "Rodoviário - MEIO"}, {96, "DEST"}}},
          {34, {{94, dia}, {106, mes}, {135, ano}}}}},
        {"METODO_C",
         "METODO_C",
         "0",
         {{22, {{80, "Totais"}, {88, "          2,000"}, {107, "        1,00"}}},
          {23, {{25, "NF1"}, {75, "S1"}, {129, "-18 GRAUS"}}},
          {24, {{5, "GERAL"}}},
          {25, {{28, "EMB"}, {92, "REM"}}},
          {26, {{27, "ORVANTO"}, {96, "CANT"}}},
          {27, {{36, ""}, {52, "S.I.F."}, {58, " 11"}, {63, " 22"}, {93, "EMBC"}}},
          {28, {{27, "MEIO"}, {88, "DEST"}}},
          {29, {{39, "12:00:00"}, {74, std::string(82, 'a')}}},
          {30, {{20, "LAC"}, {74, std::string(82, 'b')}}},
          {33, {{71, "CHAPECO - SC"}, {109, dia}, {121, mes}, {150, ano}}},
          {34, {}}}},
        {"METODO_C with company data",
         "METODO_C",
         "1",
         {{26, {{27, "ORVANTO"}, {37, "CHAPECO - SC"}, {96, "CANT"}}},
          {33, {}},
          {34, {{84, dia}, {96, mes}, {125, ano}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Metodo(c.metodo);
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", c.imprime_dados}}};
        ConfereLinhas(Imprime(ImprimeRodapeCertificadoOrvanto), c.linhas);
    }
    // Copies only above 0; a typed issue date before the row's.
    form.Vias = 3;
    form.DataEmissao = 46001;
    const std::string pagina = Imprime(ImprimeRodapeCertificadoOrvanto);
    EXPECT_EQ(Linha(pagina, 31), Celulas({{93, "03"}}));
    EXPECT_EQ(Em(pagina, 34, 84, 2), FormatDateTime("DD", 46001.0));
    // No date typed and none in the row: day, month and year stay empty rather than print 30/12/1899.
    form.DataEmissao = 0;
    for (auto& r : form.Itens.Data) r["DATA_EMISSAO"] = "";
    EXPECT_EQ(Linha(Imprime(ImprimeRodapeCertificadoOrvanto), 34), "");
}

}  // namespace

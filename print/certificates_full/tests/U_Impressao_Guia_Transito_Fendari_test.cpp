#include "print/certificates_full/U_Impressao_Guia_Transito_Fendari.h"

#include "platform/rtl/exceptions.h"
#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

// Page columns: every column of the layout seven to the left.
const CasoLayout kFendari[] = {
    {"14 rows: lines 17 to 30 of one page", true, 14, 0, nullptr, "##############", {{1, 33, 18, "N14"}}},
    {"15 rows: the continued-page footer with row 15's cells, row 15 on line 17",
     true,
     15,
     0,
     nullptr,
     "##############|#xxxxxxxxxxxxx",
     {{1, 33, 18, "N15"}, {1, 33, 68, "        105,000"}, {2, 17, 1, "P15"}, {2, 33, 68, "         15,000"}}},
    {"131 characters reserve one line",
     true,
     1,
     131,
     nullptr,
     "#xxxxxxxxxxxxo",
     {{1, 30, 1, std::string(131, 'a') + " "}}},
    {"132 characters reserve two", true, 1, 132, nullptr, "#xxxxxxxxxxxoo", {{1, 30, 1, "a "}}},
    {"1048 characters reserve eight", false, 1, 1048, nullptr, "#xxxxxoooooooo", {}},
    {"14 - b rows: the observation right below them, one page", true, 12, 200, nullptr, "############oo", {}},
    {"product, fill line and observation from page column 1; 131 x",
     false,
     2,
     0,
     nullptr,
     "##xxxxxxxxxxxx",
     {{1, 17, 1, "P1 "},
      {1, 17, 68, "          1,000"},
      {1, 17, 86, "      1,00"},
      {1, 17, 108, "CX"},
      {1, 19, 1, std::string(131, 'x') + " "}}},
    {"the footer's cells",
     true,
     1,
     0,
     [](Form& f) {
         f.Temperatura = "-18";
         f.HoraLacre = (14 * 60 + 30) / 1440.0;
         f.Vias = 2;
         f.Consignatario = "DIGITADO";
     },
     "",
     {{1, 33, 18, "N1"},
      {1, 33, 41, "0"},
      {1, 33, 115, "-18 GRAUS"},
      {1, 36, 22, "CHAPECO - SC"},
      {1, 36, 83, "REMETENTE"},
      {1, 38, 22, "MARCA"},
      {1, 38, 83, "DIGITADO"},
      {1, 40, 32, "SIF - 1234"},
      {1, 40, 83, "EMBARCADOR"},
      {1, 42, 25, "ROD: ABC1234/REB5678"},
      {1, 42, 83, "DESTINO1"},
      {1, 44, 42, "14:30:00"},
      {1, 44, 83, "L1"},
      {1, 46, 81, "02"}}},
    // On line 49 of a page of 48 lines; the date falls back on DATA_EMISSAO, whatever the parameter.
    {"the date block on line 49",
     true,
     1,
     0,
     [](Form& f) {
         f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
     },
     "",
     {{1, 49, 33, "                  CHAPECO - SC"}, {1, 49, 73, "09"}, {1, 49, 83, "Dezembro"}, {1, 49, 123, "2025"}}},
    {"an issue date typed",
     false,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 49, 73, "01"}, {1, 49, 83, "Janeiro"}, {1, 49, 123, "2026"}}},
};

class Fendari : public layouts_teste::LayoutTest {};

TEST_F(Fendari, Documents) {
    Confere(LayoutGuiaTransitoFendari(), kFendari);
}

// The guide sets its page before the edible check, so the page stays so also when nothing is printed.
TEST_F(Fendari, GeometryIsSetBeforeTheCheckAndKept) {
    for (const bool produtos : {true, false}) {
        SCOPED_TRACE(produtos);
        Documento(1, true);
        form().Relatorio1.SetTamanhoQteLPP(Seis);
        form().Relatorio1.SetFonteTamanhoPadrao(S10cpp);
        if (produtos) {
            Imprime(LayoutGuiaTransitoFendari());
        } else {
            form().Itens.Data[0]["SEQUENCIAL_PEDIDO"] = "30";
            user.Answer(mrOk);
            EXPECT_THROW(Imprime(LayoutGuiaTransitoFendari()), EAbort);
            ASSERT_EQ(user.Messages.size(), 1u);
            EXPECT_EQ(user.Messages[0].text, "Não há produtos para imprimir!");
        }
        EXPECT_EQ(form().Relatorio1.TamanhoQteLinhas(), 48);
        EXPECT_EQ(form().Relatorio1.TamanhoQteColunas(), 136);
        EXPECT_EQ(form().Relatorio1.TamanhoQteLPP(), Oito);
        EXPECT_EQ(form().Relatorio1.FonteTamanhoPadrao(), S17cpp);
    }
}

// A guide of two pages: each page is 48 lines long and carries its date block on line 49, which the
// component takes; the printer puts it on the page's last line, so the second page starts on its sheet.
TEST_F(Fendari, EveryPageKeeps48LinesAndItsDate) {
    Documento(15, true);
    Imprime(LayoutGuiaTransitoFendari());
    const auto& paginas = form().Relatorio1.Documento().Paginas;
    ASSERT_GE(paginas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paginas[i].Geometria.Linhas, 48);
        int datas = 0;
        for (const auto& c : paginas[i].Celulas) datas += c.Linha == 49 && c.Coluna == 73;
        EXPECT_EQ(datas, 1);
    }
    EXPECT_EQ(form().Relatorio1.CelulasForaDaPagina(), 0);
}

}  // namespace

#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

const CasoLayout kBrestova[] = {
    {"edible, 18 rows: lines 17 to 34 of one page", true, 18, 0, nullptr, "##################", {{1, 36, 30, "N18"}}},
    {"edible, 19 rows: the footer on 36 to 51, row 19 on line 17",
     true,
     19,
     0,
     nullptr,
     "##################|#xxxxxxxxxxxxxxxxx",
     {{1, 36, 30, "N19"}, {1, 51, 150, "2026"}, {2, 17, 8, "P19"}}},
    {"other products, 17 rows: one page", false, 17, 0, nullptr, "#################", {{1, 35, 30, "N17"}}},
    {"other products, 18 rows: a second page", false, 18, 0, nullptr, "#################|#xxxxxxxxxxxxxxxx", {}},
    {"edible, 16 rows and 121 characters: the observation on 33 and 34",
     true,
     16,
     121,
     nullptr,
     "################oo",
     {}},
    {"edible, 10 rows and 240 characters: fill lines to 32", true, 10, 240, nullptr, "##########xxxxxxoo", {}},
    {"other products, 15 rows and 200 characters: the observation on 32 and 33",
     false,
     15,
     200,
     nullptr,
     "###############oo",
     {}},
    {"edible footer: a line lower but for lines 42 and 44",
     true,
     1,
     0,
     [](Form& f) {
         f.Temperatura = "-18";
         f.HoraLacre = (14 * 60 + 30) / 1440.0;
         f.Vias = 3;
     },
     "",
     {{1, 17, 80, "          1,000"},
      {1, 17, 122, "CX"},
      {1, 36, 122, "-18 GRAUS"},
      {1, 38, 37, "CHAPECO - SC"},
      {1, 38, 107, "REMETENTE"},
      {1, 40, 107, "CLIENTE"},
      {1, 42, 49, "SIF - 1234"},
      {1, 42, 107, "EMBARCADOR"},
      {1, 44, 37, "ROD: ABC1234/REB5678"},
      {1, 44, 107, "DESTINO1"},
      {1, 47, 49, "14:30:00"},
      {1, 47, 107, "L1"},
      {1, 49, 104, "03"},
      {1, 51, 64, "                  CHAPECO - SC"}}},
    {"other products' footer",
     false,
     1,
     0,
     [](Form& f) {
         f.HoraLacre = (14 * 60 + 30) / 1440.0;
         f.Vias = 3;
     },
     "",
     {{1, 35, 30, "N1"},
      {1, 37, 107, "REMETENTE"},
      {1, 42, 49, "SIF - 1234"},
      {1, 44, 36, "ROD: ABC1234/REB5678"},
      {1, 46, 49, "14:30:00"},
      {1, 48, 104, "03"},
      {1, 50, 64, "                  CHAPECO - SC"}}},
    {"no issue date typed: today, in either variant of the date block",
     false,
     1,
     0,
     [](Form& f) {
         f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
     },
     "",
     {{1, 50, 101, "16"}, {1, 50, 115, "Dezembro"}, {1, 50, 150, "2026"}}},
    {"an issue date typed",
     true,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 51, 101, "01"}, {1, 51, 115, "Janeiro"}, {1, 51, 150, "2026"}}},
};

class GuiaBrestova : public layouts_teste::LayoutTest {};

TEST_F(GuiaBrestova, Documents) {
    Confere(LayoutGuiaTransitoBrestova(), kBrestova);
}

}  // namespace

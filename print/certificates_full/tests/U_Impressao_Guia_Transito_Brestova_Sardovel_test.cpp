#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Sardovel.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

const CasoLayout kSardovel[] = {
    {"12 rows: lines 17 to 28, the footer from line 29", true, 12, 0, nullptr, "############", {{1, 29, 30, "N12"}}},
    {"13 rows: the continued-page footer on 29 to 47, row 13 on line 17",
     true,
     13,
     0,
     nullptr,
     "############|#xxxxxxxxxxx",
     {{1, 29, 30, "N13"}, {1, 47, 150, "2026"}, {2, 17, 8, "P13"}}},
    {"1 to 120 characters reserve line 28", true, 1, 120, nullptr, "#xxxxxxxxxxo", {}},
    {"121 to 240 reserve 27 and 28", false, 1, 121, nullptr, "#xxxxxxxxxoo", {}},
    {"841 to 960 reserve 21 to 28", true, 1, 841, nullptr, "#xxxoooooooo", {}},
    {"edible: the vehicle plate alone at column 34 on every page",
     true,
     13,
     0,
     nullptr,
     "",
     {{1, 39, 34, "ROD: ABC1234 "}, {2, 39, 34, "ROD: ABC1234 "}}},
    {"other products: at column 37 on every page, the year at 150",
     false,
     13,
     0,
     nullptr,
     "",
     {{1, 39, 34, "   ROD: ABC1234 "}, {2, 39, 37, "ROD: ABC1234 "}, {1, 47, 150, "2026"}, {2, 47, 150, "2026"}}},
    {"the other cells, one place in both sets",
     false,
     1,
     0,
     [](Form& f) {
         f.Temperatura = "-18";
         f.HoraLacre = (14 * 60 + 30) / 1440.0;
         f.Vias = 3;
         f.Destino = "DIGITADO";
         f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
     },
     "",
     {{1, 17, 85, "          1,000"},
      {1, 17, 106, "      1,00"},
      {1, 17, 130, "CX"},
      {1, 29, 85, "          1,000"},
      {1, 29, 132, "-18 GRAUS"},
      {1, 33, 37, "CHAPECO - SC"},
      {1, 33, 107, "REMETENTE"},
      {1, 35, 107, "CLIENTE"},
      {1, 37, 40, "SIF - 1234"},
      {1, 37, 107, "EMBARCADOR"},
      {1, 39, 107, "DIGITADO"},
      {1, 41, 49, "14:30:00"},
      {1, 41, 107, "L1"},
      {1, 43, 85, "03"},
      {1, 47, 64, "                  CHAPECO - SC"},
      {1, 47, 101, "16"},
      {1, 47, 117, "Dezembro"}}},
    {"an issue date typed",
     true,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 47, 101, "01"}, {1, 47, 117, "Janeiro"}}},
};

class GuiaSardovel : public layouts_teste::LayoutTest {};

TEST_F(GuiaSardovel, Documents) {
    Confere(LayoutGuiaTransitoBrestovaSardovel(), kSardovel);
}

}  // namespace

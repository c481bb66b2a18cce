#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Galdrin.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

const CasoLayout kGaldrin[] = {
    {"18 rows: lines 16 to 33 of one page", true, 18, 0, nullptr, "##################", {{1, 35, 30, "N18"}}},
    {"19 rows: the footer on 35 to 50, row 19 on line 16",
     false,
     19,
     0,
     nullptr,
     "##################|#xxxxxxxxxxxxxxxxx",
     {{1, 35, 30, "N19"}, {1, 50, 150, "2026"}, {2, 16, 8, "P19"}}},
    {"other products print where edible ones do",
     false,
     1,
     0,
     [](Form& f) {
         f.HoraLacre = (14 * 60 + 30) / 1440.0;
         f.Vias = 3;
     },
     "#xxxxxxxxxxxxxxxxx",
     {{1, 16, 80, "          1,000"},
      {1, 16, 122, "CX"},
      {1, 35, 30, "N1"},
      {1, 37, 106, "REMETENTE"},
      {1, 43, 36, "ROD: ABC1234/REB5678"},
      {1, 45, 49, "14:30:00"},
      {1, 47, 99, "03"},
      {1, 50, 64, "                  CHAPECO - SC"}}},
    {"16 rows and 121 characters: the observation on 32 and 33", true, 16, 121, nullptr, "################oo", {}},
    {"10 rows and 240 characters: fill lines to 31", false, 10, 240, nullptr, "##########xxxxxxoo", {}},
    {"no issue date typed: today, in either variant of the date block",
     true,
     1,
     0,
     [](Form& f) {
         f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
     },
     "",
     {{1, 50, 101, "16"}, {1, 50, 115, "Dezembro"}, {1, 50, 150, "2026"}}},
    {"an issue date typed",
     false,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 50, 101, "01"}, {1, 50, 115, "Janeiro"}}},
};

class GuiaGaldrin : public layouts_teste::LayoutTest {};

TEST_F(GuiaGaldrin, Documents) {
    Confere(LayoutGuiaTransitoBrestovaGaldrin(), kGaldrin);
}

}  // namespace

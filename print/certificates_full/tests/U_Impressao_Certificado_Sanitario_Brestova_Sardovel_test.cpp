/*
 * Prints the certificate returned by LayoutCertificadoSanitarioBrestovaSardovel for a table of
 * documents and compares the shape of the item lines and chosen cells. The cases cover page
 * breaks, totals, the repeated observation and the differences between edible and other products.
 */
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

// The 12 letters are right-aligned in 30 characters. Edible products print this two columns
// further right, so their case expects two more blanks from column 62.
const std::string kCidade = "                  CHAPECO - SC";

// A page holds 12 item lines. The weights 1 to 12 add up to 78 and row 13 stands alone on page 2.
// A 100-character observation reserves one line, which pushes row 12 to the second page.
const CasoLayout kSardovel[] = {
    {"12 rows: one page, the footer's last row, the vehicle plate alone",
     true,
     12,
     0,
     nullptr,
     "############",
     {{1, 29, 30, "N12"}, {1, 39, 34, "ROD: ABC1234 "}, {1, 41, 106, "L12"}}},
    {"13 rows: row 13 on a new page over fill lines, each page its totals",
     true,
     13,
     0,
     nullptr,
     "############|#xxxxxxxxxxx",
     {{1, 29, 30, "N13"}, {1, 29, 85, "         78,000"}, {1, 29, 106, "     12,00"}, {2, 29, 85, "         13,000"}}},
    {"5 rows and 100 characters", true, 5, 100, nullptr, "#####xxxxxxo", {{1, 28, 8, std::string(100, 'a')}}},
    {"12 rows and 100 characters: the observation again on the last page",
     true,
     12,
     100,
     nullptr,
     "###########o|#xxxxxxxxxxo",
     {}},
    {"other products at the same places but the city",
     false,
     1,
     0,
     nullptr,
     "#xxxxxxxxxxx",
     {{1, 17, 8, "P1"}, {1, 17, 85, "          1,000"}, {1, 47, 62, kCidade + " "}, {1, 29, 30, "N1"}}},
    {"edible products: the city from column 64", true, 1, 0, nullptr, "", {{1, 47, 62, "  " + kCidade}}},
    {"no issue date typed: the day of the print, not DATA_EMISSAO",
     true,
     1,
     0,
     nullptr,
     "",
     {{1, 47, 101, "16"}, {1, 47, 117, "Dezembro"}, {1, 47, 150, "2026"}}},
    {"an issue date typed",
     false,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 47, 101, "01"}, {1, 47, 117, "Janeiro"}, {1, 47, 150, "2026"}}},
};

class Sardovel : public layouts_teste::LayoutTest {};

TEST_F(Sardovel, Documents) {
    Confere(LayoutCertificadoSanitarioBrestovaSardovel(), kSardovel);
}

}  // namespace

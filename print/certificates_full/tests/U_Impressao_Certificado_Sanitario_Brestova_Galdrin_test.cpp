/*
 * Checks the certificate returned by LayoutCertificadoSanitarioBrestovaGaldrin by printing the
 * documents of one table and comparing item-line shapes and single cells. Confere, from the shared
 * layout fixture, takes the layout and the table.
 */
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Galdrin.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

// A page holds 18 item lines, so 10 rows and a two-line observation leave 6 fill lines, and 16
// rows leave none. The cells give page, line, column and text. N19 is on page 1 because a break
// footer reads the next row.
const CasoLayout kGaldrin[] = {
    {"18 rows: one page", true, 18, 0, nullptr, "##################", {{1, 35, 30, "N18"}}},
    {"19 rows: a new page from line 16",
     true,
     19,
     0,
     nullptr,
     "##################|#xxxxxxxxxxxxxxxxx",
     {{1, 35, 30, "N19"}}},
    {"other products print where edible ones do",
     false,
     1,
     0,
     nullptr,
     "#xxxxxxxxxxxxxxxxx",
     {{1, 16, 80, "          1,000"},
      {1, 16, 122, "CX"},
      {1, 35, 30, "N1"},
      {1, 50, 64, "                  CHAPECO - SC"}}},
    {"two observation lines under 10 rows", true, 10, 121, nullptr, "##########xxxxxxoo", {}},
    {"two observation lines right after 16 rows", false, 16, 240, nullptr, "################oo", {}},
    {"no issue date typed: today with four digits",
     false,
     1,
     0,
     nullptr,
     "",
     {{1, 50, 101, "16"}, {1, 50, 115, "Dezembro"}, {1, 50, 150, "2026"}}},
    {"an issue date typed",
     true,
     1,
     0,
     [](Form& f) { f.DataEmissao = 46023; },
     "",
     {{1, 50, 101, "01"}, {1, 50, 115, "Janeiro"}}},
};

class Galdrin : public layouts_teste::LayoutTest {};

TEST_F(Galdrin, Documents) {
    Confere(LayoutCertificadoSanitarioBrestovaGaldrin(), kGaldrin);
}

}  // namespace

/*
 * Prints the certificate returned by LayoutCertificadoSanitarioBrestovaVentrosa for a table of
 * documents. Besides the page shapes, the cases follow three rules of this layout: the consignee
 * is cut to 36 characters, a missing seal time prints XXXXXX, and the seal number changes column
 * with the kind of footer and product.
 */
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Ventrosa.h"

#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

// The first 36 characters end at the digit 9, so a cut at the right place drops exactly the
// closing WXYZ.
const std::string k40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
// 40 characters, most of them two bytes long: the cut counts characters.
const std::string kAcentos40 =
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍÓÚÂÊ";
// Written out because substr counts bytes and would cut the accented text too early, perhaps in
// the middle of a character.
const std::string kAcentos36 =
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍÓÚÂÊ"
    "AÇÃOÉÍ";

// The blank expected after 36 characters shows that the 37th is not printed. In the seal cases
// three leading blanks from column 112 mean the number starts at 115. With 30 rows and two
// observation lines, page 1 takes 14 rows and page 2 the other 16, so the closing lines need a
// third page.
const CasoLayout kVentrosa[] = {
    {"16 rows: one page", true, 16, 0, nullptr, "################", {{1, 38, 30, "N16"}}},
    {"17 rows: no seal time prints XXXXXX in every footer",
     true,
     17,
     0,
     nullptr,
     "################|#xxxxxxxxxxxxxxx",
     {{1, 48, 49, "XXXXXX"}, {2, 48, 49, "XXXXXX"}}},
    {"a seal time", false, 1, 0, [](Form& f) { f.HoraLacre = (14 * 60 + 30) / 1440.0; }, "", {{1, 48, 49, "14:30:00"}}},
    {"two observation lines below 14 rows", true, 14, 121, nullptr, "##############oo", {}},
    {"no issue date: today and a two-digit year",
     true,
     1,
     0,
     nullptr,
     "",
     {{1, 53, 101, "16"}, {1, 53, 117, "Dezembro"}, {1, 53, 150, "26 "}}},
    {"a typed date of 2005",
     false,
     1,
     0,
     [](Form& f) { f.DataEmissao = EncodeDate(2005, 3, 7); },
     "",
     {{1, 53, 101, "07"}, {1, 53, 117, "Março"}, {1, 53, 150, "05 "}}},
    {"a typed consignee of 40 characters prints 36",
     true,
     1,
     0,
     [](Form& f) { f.Consignatario = k40; },
     "",
     {{1, 42, 112, k40.substr(0, 36) + " "}}},
    {"accented: the cut counts characters",
     true,
     1,
     0,
     [](Form& f) { f.Consignatario = kAcentos40; },
     "",
     {{1, 42, 112, kAcentos36 + " "}}},
    {"the row's consignee is cut too",
     true,
     1,
     0,
     [](Form& f) {
         // The form has no typed consignee here, so the long name has to reach the cell from the
         // rows and be cut on that path too.
         for (auto& r : f.Itens.Data) r["CONSIGNATARIO"] = k40;
     },
     "",
     {{1, 42, 112, k40.substr(0, 36) + " "}}},
    {"36 characters print whole",
     true,
     1,
     0,
     [](Form& f) { f.Consignatario = k40.substr(0, 36); },
     "",
     {{1, 42, 112, k40.substr(0, 36) + " "}}},
    {"several consignees: DIVERSOS whole in both cells",
     false,
     1,
     0,
     [](Form& f) { f.Diversos = true; },
     "",
     {{1, 42, 112, "DIVERSOS"}, {1, 46, 112, "DIVERSOS"}}},
    // The seal number by footer occasion: a page break between products, a page break of the closing
    // lines (30 rows and two observation lines leave page 2 full), the last page.
    {"edible: 112, 112, then 115 on the last page",
     true,
     30,
     121,
     nullptr,
     "##############oo|################|xxxxxxxxxxxxxxoo",
     {{1, 48, 112, "L15   "}, {2, 48, 112, "L30   "}, {3, 48, 112, "   L30"}}},
    {"other products: 115 between products, then 112 on the closing break and the last page",
     false,
     30,
     121,
     nullptr,
     "##############oo|################|xxxxxxxxxxxxxxoo",
     {{1, 48, 112, "   L15"}, {2, 48, 112, "L30   "}, {3, 48, 112, "L30   "}}},
    {"edible, two pages: 112 then 115", true, 17, 0, nullptr, "", {{1, 48, 112, "L17   "}, {2, 48, 112, "   L17"}}},
    {"other products, two pages: 115 then 112",
     false,
     17,
     0,
     nullptr,
     "",
     {{1, 48, 112, "   L17"}, {2, 48, 112, "L17   "}}},
};

class Ventrosa : public layouts_teste::LayoutTest {};

TEST_F(Ventrosa, Documents) {
    Confere(LayoutCertificadoSanitarioBrestovaVentrosa(), kVentrosa);
}

}  // namespace

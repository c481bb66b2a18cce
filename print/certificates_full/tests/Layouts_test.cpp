// What the plants' certificates share: the batch marking, one statement per product row tagged as each
// plant's program has it, with the document's kind and number; today read once for the document date.

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Galdrin.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Ventrosa.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Kavrende.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Ostrevil.h"
#include "print/certificates_full/tests/layout_cases.h"

namespace {

struct MarcacaoCase {
    const char* name;
    const LayoutFormularioCompleto& (*layout)();
    std::string select, update;  // statement lines 2 and 16
};
const MarcacaoCase kMarcacoes[] = {
    {"Sardovel", LayoutCertificadoSanitarioBrestovaSardovel, "FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA",
     "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Ventrosa", LayoutCertificadoSanitarioBrestovaVentrosa, "FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA",
     "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Galdrin", LayoutCertificadoSanitarioBrestovaGaldrin, "FOR REG IN (SELECT /*PRG# 8274*/ LE.ID_LOTE_ENTRADA",
     "   UPDATE /*PRG# 8274*/ KORVA_PCP.LOTE_ENTRADA"},
    {"Kavrende", LayoutCertificadoSanitarioKavrende, "FOR REG IN (SELECT /*PRG# 8159*/ LE.ID_LOTE_ENTRADA",
     "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Ostrevil", LayoutCertificadoSanitarioOstrevil, "FOR REG IN (SELECT /*PRG# 8165*/ LE.ID_LOTE_ENTRADA",
     "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
};

std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> out;
    std::string l;
    std::istringstream in(texto);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

class Layouts : public layouts_teste::LayoutTest {};

TEST_F(Layouts, EveryRowIsMarkedWithItsPlantsTagAndTheDocumentKind) {
    struct Tipo {
        int indice;
        const char* marca;
    };
    for (const auto& c : kMarcacoes) {
        for (const Tipo t : {Tipo{0, "G"}, Tipo{1, "C"}, Tipo{2, "C"}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(t.indice));
            Documento(2, true);
            form().TipoDocumento = t.indice;
            const auto gravadas = Recorded([&] { Imprime(c.layout()); });
            int marcas = 0;
            for (const auto& r : gravadas) {
                if (r.Text.rfind("BEGIN", 0) != 0) continue;
                ++marcas;
                const auto linhas = Linhas(r.Text);
                ASSERT_EQ(linhas.size(), 21u);
                EXPECT_EQ(linhas[1], c.select);
                EXPECT_EQ(linhas[15], c.update);
                ASSERT_EQ(r.Binds.size(), 4u);
                EXPECT_EQ(r.Binds[0].Val.AsInteger(), 10);
                EXPECT_EQ(r.Binds[1].Val.AsInteger(), 1);
                EXPECT_EQ(r.Binds[2].Val.ToString(), t.marca);
                EXPECT_EQ(r.Binds[3].Val.AsInteger(), 77);
            }
            EXPECT_EQ(marcas, 2);
            EXPECT_EQ(Rows("SELECT NVL(TIPO_DOCUMENTO, '-') || NUMERO_DOCUMENTO FROM KORVA_PCP.LOTE_ENTRADA "
                           "ORDER BY ID_LOTE_ENTRADA"),
                      std::string(t.marca) + "77|-");
        }
    }
}

// A print that crosses midnight keeps the date it took before the first product on every page.
struct HojeCase {
    const char* name;
    const LayoutFormularioCompleto& (*layout)();
    int linhas;
    bool comestivel;
    int linha;  // of the day, at column 101
};
const HojeCase kHoje[] = {
    {"Sardovel", LayoutCertificadoSanitarioBrestovaSardovel, 13, true, 47},
    {"Ventrosa", LayoutCertificadoSanitarioBrestovaVentrosa, 17, false, 53},
    {"Galdrin", LayoutCertificadoSanitarioBrestovaGaldrin, 19, false, 50},
};

TEST_F(Layouts, TodayIsReadOnceSoAPrintAcrossMidnightKeepsOneDate) {
    for (const auto& c : kHoje) {
        SCOPED_TRACE(c.name);
        rtl::ScopedClock relogio(layouts_teste::MeiaNoite());
        Documento(c.linhas, c.comestivel);
        const auto paginas = Imprime(c.layout());
        ASSERT_EQ(paginas.size(), 2u);
        for (int p : {1, 2}) EXPECT_EQ(Em(paginas, p, c.linha, 101, 2), "16") << p;
    }
}

}  // namespace

// What the plants' certificates share: the batch marking, one statement per product row tagged as each
// plant's program has it, with the document's kind and number; today read once for the document date.

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Galdrin.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Ventrosa.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Kavrende.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Ostrevil.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Galdrin.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Sardovel.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Fendari.h"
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

// The batch-marking statements among the recorded ones, each with its plant's lines 2 and 16 and bound to
// order 10, product 1, the document's kind and number 77.
int Marcacoes(const std::vector<dbengine::RecordedStatement>& gravadas, const std::string& select,
              const std::string& update, const std::string& marca) {
    int marcas = 0;
    for (const auto& r : gravadas) {
        if (r.Text.rfind("BEGIN", 0) != 0) continue;
        ++marcas;
        const auto linhas = Linhas(r.Text);
        if (linhas.size() != 21u || r.Binds.size() != 4u) {
            ADD_FAILURE() << r.Text;
            continue;
        }
        EXPECT_EQ(linhas[1], select);
        EXPECT_EQ(linhas[15], update);
        EXPECT_EQ(r.Binds[0].Val.AsInteger(), 10);
        EXPECT_EQ(r.Binds[1].Val.AsInteger(), 1);
        EXPECT_EQ(r.Binds[2].Val.ToString(), marca);
        EXPECT_EQ(r.Binds[3].Val.AsInteger(), 77);
    }
    return marcas;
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
            const int marcas = Marcacoes(gravadas, c.select, c.update, t.marca);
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
    {"Brestova guide", LayoutGuiaTransitoBrestova, 18, false, 50},
    {"Sardovel guide", LayoutGuiaTransitoBrestovaSardovel, 13, true, 47},
    {"Galdrin guide", LayoutGuiaTransitoBrestovaGaldrin, 19, true, 50},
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

// The transit guides: one marking for the whole document, of the first row's order and product, before the
// first line; the statement as each plant's program has it.
struct GuiaCase {
    const char* name;
    const LayoutFormularioCompleto& (*layout)();
    std::string comestivel, select, update;  // the edible check's first line, the marking's lines 2 and 16
};
const GuiaCase kGuias[] = {
    {"Fendari", LayoutGuiaTransitoFendari, "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ",
     "FOR REG IN (SELECT LE.ID_LOTE_ENTRADA", "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Brestova", LayoutGuiaTransitoBrestova, "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ",
     "FOR REG IN (SELECT LE.ID_LOTE_ENTRADA", "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Sardovel", LayoutGuiaTransitoBrestovaSardovel, "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ",
     "FOR REG IN (SELECT LE.ID_LOTE_ENTRADA", "   UPDATE KORVA_PCP.LOTE_ENTRADA"},
    {"Galdrin", LayoutGuiaTransitoBrestovaGaldrin, "SELECT /*PRG# 8273*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ",
     "FOR REG IN (SELECT /*PRG# 8273*/ LE.ID_LOTE_ENTRADA", "   UPDATE /*PRG# 8273*/ KORVA_PCP.LOTE_ENTRADA"},
};

class Guias : public layouts_teste::LayoutTest {
protected:
    // Order 10's second product and order 20's product have entry batches of the company's SIF too (303,
    // 304); 304 already carries another document.
    void SetUp() override {
        LayoutTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (20, 1)",
                 "INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                 "VALUES (101, 10, 2)",
                 "INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                 "VALUES (102, 20, 2)",
                 "INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (201, "
                 "101)",
                 "INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (202, "
                 "102)",
                 "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) "
                 "VALUES (303, 201, '1234')",
                 "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF, "
                 "TIPO_DOCUMENTO, "
                 "NUMERO_DOCUMENTO) VALUES (304, 202, '1234', 'C', 5)",
             })
            fresh.Session().Execute(sql);
    }

    // Three rows: order 10's product 1, its product 2, order 20's product 2.
    void TresLinhasDeDoisPedidos() {
        Documento(3, true);
        form().Itens.Data[1]["SEQUENCIAL_PRODUTO"] = "2";
        form().Itens.Data[2]["SEQUENCIAL_PEDIDO"] = "20";
        form().Itens.Data[2]["SEQUENCIAL_PRODUTO"] = "2";
    }

    std::string Lotes() {
        return Rows(
            "SELECT ID_LOTE_ENTRADA || NVL(TIPO_DOCUMENTO, '-') || NUMERO_DOCUMENTO FROM KORVA_PCP.LOTE_ENTRADA "
            "ORDER BY ID_LOTE_ENTRADA");
    }
};

TEST_F(Guias, MarkOnlyTheFirstRowsBatchesOnceWithTheDocumentKind) {
    struct Tipo {
        int indice;
        const char* marca;
    };
    for (const auto& c : kGuias) {
        for (const Tipo t : {Tipo{0, "G"}, Tipo{1, "C"}, Tipo{2, "C"}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(t.indice));
            fresh.Session().Execute(
                "UPDATE KORVA_PCP.LOTE_ENTRADA SET TIPO_DOCUMENTO = NULL, NUMERO_DOCUMENTO = NULL "
                "WHERE ID_LOTE_ENTRADA <> 304");
            TresLinhasDeDoisPedidos();
            form().TipoDocumento = t.indice;
            std::vector<std::string> paginas;
            const auto gravadas = Recorded([&] { paginas = Imprime(c.layout()); });
            ASSERT_FALSE(gravadas.empty());
            EXPECT_EQ(Linhas(gravadas[0].Text).at(0), c.comestivel);
            const int marcas = Marcacoes(gravadas, c.select, c.update, t.marca);
            EXPECT_EQ(marcas, 1);
            // Order 10's product 1 of the company's SIF only; 303 and 304 keep what they had.
            EXPECT_EQ(Lotes(), "301" + std::string(t.marca) + "77|302-|303-|304C5");
            ASSERT_EQ(paginas.size(), 1u);
        }
    }
}

// The marking comes before the first line: when it fails, the guide prints nothing and the error passes on.
TEST_F(Guias, AFailingMarkingPrintsNothing) {
    fresh.Session().Execute("DROP TABLE KORVA_PCP.LOTE_ENTRADA");
    for (const auto& c : kGuias) {
        SCOPED_TRACE(c.name);
        TresLinhasDeDoisPedidos();
        EXPECT_ANY_THROW(Imprime(c.layout()));
        for (const auto& p : textreport::TextPages(form().Relatorio1.Documento()))
            EXPECT_EQ(p.find_first_not_of(" \n"), std::string::npos) << p;
    }
}

}  // namespace

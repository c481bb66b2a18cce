#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Kavrende.h"

#include "platform/rtl/exceptions.h"
#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

// The company of every row and a typed shipper.
std::function<void(Form&)> Empresa(const char* codigo, const char* embarcador, bool desdobramento = false) {
    return [=](Form& f) {
        for (auto& r : f.Itens.Data) r["CODIGO_EMPRESA"] = codigo;
        f.Embarcador = embarcador;
        f.Desdobramento = desdobramento;
        f.EmbarcadorT = "TRANSFERIDO";
    };
}

// The memo's lines and the first row's observation.
std::function<void(Form&)> Observacao(std::vector<std::string> memo, const char* coluna) {
    return [=](Form& f) {
        f.Observacao.Lines = memo;
        f.Itens.Data[0]["OBSERVACAO_CERTIFICADO"] = coluna;
    };
}

std::function<void(Form&)> Datas(const char* imprime_dados) {
    return [=](Form& f) {
        f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", imprime_dados}}};
        f.DataEmissao = 46023;  // 01/01/2026
    };
}

const CasoLayout kKavrende[] = {
    {"edible, 16 rows: one page, four columns right",
     true,
     16,
     0,
     nullptr,
     "################",
     {{1, 18, 8, "    P1"}, {1, 35, 34, "N16"}, {1, 18, 84, "          1,000"}}},
    {"edible, 17 rows: a new page from line 18 over fill lines",
     true,
     17,
     0,
     nullptr,
     "################|#xxxxxxxxxxxxxxx",
     {{2, 19, 12, "xxx"}}},
    {"other products, 14 rows: one page", false, 14, 0, nullptr, "##############", {{1, 34, 34, "N14"}}},
    {"other products, 15 rows: a new page", false, 15, 0, nullptr, "##############|#xxxxxxxxxxxxx", {}},
    {"edible, 5 rows and 100 characters", true, 5, 100, nullptr, "#####xxxxxxxxxxo", {}},
    {"edible, 15 rows and 100 characters: no fill line", true, 15, 100, nullptr, "###############o", {}},
    {"other products, company 2 over a typed shipper",
     false,
     1,
     0,
     Empresa("2", "DIGITADO"),
     "",
     {{1, 40, 110, "FRIGORIFICO BRIMVALE S/A"}}},
    {"other products, company 6",
     false,
     1,
     0,
     Empresa("6", "DIGITADO"),
     "",
     {{1, 40, 110, "IND. COM. ALIM. NOVA OSTRELINA LTDA"}}},
    {"other products, company 3: the typed shipper",
     false,
     1,
     0,
     Empresa("3", "DIGITADO"),
     "",
     {{1, 40, 110, "DIGITADO "}}},
    {"other products, no company (null reads 0): the row's shipper",
     false,
     1,
     0,
     Empresa("", "  "),
     "",
     {{1, 40, 110, "EMBARCADOR "}}},
    {"other products, company 2 with the transfer split: the transfer's shipper",
     false,
     1,
     0,
     Empresa("2", "DIGITADO", true),
     "",
     {{1, 40, 110, "TRANSFERIDO "}}},
    {"edible, company 2: the typed shipper", true, 1, 0, Empresa("2", "DIGITADO"), "", {{1, 41, 110, "DIGITADO "}}},
    {"edible, company 6 with blanks typed: the row's shipper",
     true,
     1,
     0,
     Empresa("6", "   "),
     "",
     {{1, 41, 110, "EMBARCADOR "}}},
    {"variant 1: the typed date",
     true,
     1,
     0,
     Datas("1"),
     "",
     {{1, 49, 96, "01"}, {1, 49, 112, "Janeiro"}, {1, 49, 146, "2026"}}},
    {"variant 2: today over the typed date",
     true,
     1,
     0,
     Datas("0"),
     "",
     {{1, 49, 96, "16"},
      {1, 49, 112, "Dezembro"},
      {1, 49, 146, "2026"},
      {1, 49, 57, "                  CHAPECO - SC"}}},
    {"variant 2 of other products, on every page",
     false,
     15,
     0,
     Datas("0"),
     "",
     {{1, 49, 105, "16"}, {1, 49, 119, "Dezembro"}, {1, 49, 154, "2026"}, {2, 49, 105, "16"}}},
    {"variant 1 of other products", false, 1, 0, Datas("1"), "", {{1, 49, 105, "01"}, {1, 49, 154, "2026"}}},
    {"the memo's break stays between the parts",
     true,
     1,
     0,
     Observacao({"abc", ""}, "def"),
     "",
     {{1, 33, 12, "abc   def "}}},
    {"a memo of blanks gives the column's text", true, 1, 0, Observacao({"   "}, "def"), "", {{1, 33, 12, "def "}}},
    {"the memo's trailing blanks count in the band",
     true,
     1,
     0,
     Observacao({std::string(118, 'a') + "  "}, "d"),
     "#xxxxxxxxxxxxxoo",
     {{1, 32, 12, std::string(118, 'a') + " "}, {1, 33, 12, "d "}}},
};

class Kavrende : public layouts_teste::LayoutTest {};

TEST_F(Kavrende, Documents) {
    Confere(LayoutCertificadoSanitarioKavrende(), kKavrende);
}

TEST_F(Kavrende, OtherProductsWithoutTheCompanyColumnStopBeforeAnyPrintOrMark) {
    for (bool comestivel : {false, true}) {
        SCOPED_TRACE(comestivel);
        Documento(2, comestivel);
        for (auto& r : form().Itens.Data) r.erase("CODIGO_EMPRESA");
        if (comestivel) {
            // Edible products do not read it.
            EXPECT_EQ(Imprime(LayoutCertificadoSanitarioKavrende()).size(), 1u);
            continue;
        }
        const auto gravadas = Recorded([&] { EXPECT_THROW(Imprime(LayoutCertificadoSanitarioKavrende()), Exception); });
        for (const auto& r : gravadas) EXPECT_NE(r.Text.rfind("BEGIN", 0), 0u) << r.Text;
        const auto paginas = textreport::TextPages(form().Relatorio1.Documento());
        EXPECT_TRUE(paginas.empty() || paginas[0].find_first_not_of(" \n") == std::string::npos);
    }
}

}  // namespace

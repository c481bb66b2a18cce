#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Ostrevil.h"

#include "platform/rtl/exceptions.h"
#include "print/certificates_full/tests/layout_cases.h"

namespace {

using layouts_teste::CasoLayout;
using layouts_teste::Form;

std::function<void(Form&)> Datas(const char* imprime_dados) {
    return [=](Form& f) {
        f.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", imprime_dados}}};
        f.DataEmissao = 46023;  // 01/01/2026
    };
}

const CasoLayout kOstrevil[] = {
    {"edible, 16 rows: one page", true, 16, 0, nullptr, "################", {{1, 37, 30, "N16"}, {1, 53, 150, "2025"}}},
    {"edible, 17 rows: a second page from line 20 over fill lines",
     true,
     17,
     0,
     nullptr,
     "################|#xxxxxxxxxxxxxxx",
     {}},
    {"other products, 11 rows: one page", false, 11, 0, nullptr, "###########", {{1, 36, 30, "N11"}}},
    {"other products, 12 rows: a second page from line 24", false, 12, 0, nullptr, "###########|#xxxxxxxxxx", {}},
    {"other products, 3 rows and 100 characters", false, 3, 100, nullptr, "###xxxxxxxo", {}},
    {"other products, 9 rows and 250 characters: the observation after the 8th",
     false,
     9,
     250,
     nullptr,
     "########ooo|#xxxxxxxooo",
     {}},
    {"edible, 5 rows and 300 characters", true, 5, 300, nullptr, "#####xxxxxxxxooo", {}},
    {"the plant's sender over a typed one",
     true,
     1,
     0,
     [](Form& f) { f.Remetente = "DIGITADO"; },
     "",
     {{1, 40, 106, "FRIGORIFICO OSTREVIL LTDA"}}},
    {"the transfer's sender, even empty",
     true,
     1,
     0,
     [](Form& f) {
         f.Remetente = "DIGITADO";
         f.Desdobramento = true;
     },
     "",
     {{1, 40, 106, std::string(25, ' ')}}},
    {"the origin falls back on column SIF, not on the typed one",
     false,
     1,
     0,
     [](Form& f) { f.Sif = "555"; },
     "",
     {{1, 43, 49, "SIF - 1234 "}}},
    {"the vehicle plate alone", true, 1, 0, nullptr, "", {{1, 44, 36, "ROD: ABC1234 "}}},
    // The temperature shares the sender's line, where the plant's long sender covers it; a short one does not.
    {"other products' cells",
     false,
     1,
     0,
     [](Form& f) {
         f.Temperatura = "-18";
         f.Desdobramento = true;
         f.RemetenteT = "R";
     },
     "",
     {{1, 39, 120, "-18 GRAUS"}, {1, 47, 110, "L1"}, {1, 53, 52, "                  CHAPECO - SC"}}},
    {"variant 2, edible: today on page 1, the document date on the last page",
     true,
     17,
     0,
     Datas("0"),
     "",
     {{1, 53, 101, "16"}, {1, 53, 115, "Dezembro"}, {2, 53, 101, "01"}, {2, 53, 115, "Janeiro"}}},
    {"variant 2, other products: the document date on every page",
     false,
     12,
     0,
     Datas("0"),
     "",
     {{1, 53, 86, "01"}, {1, 53, 105, "Janeiro"}, {2, 53, 86, "01"}}},
    {"variant 1: the document date on every page",
     true,
     17,
     0,
     Datas("1"),
     "",
     {{1, 53, 101, "01"}, {2, 53, 101, "01"}}},
    {"the memo's break stays between the parts",
     true,
     1,
     0,
     [](Form& f) {
         f.Observacao.Lines = {"  abc", ""};
         f.Itens.Data[0]["OBSERVACAO_CERTIFICADO"] = "def";
     },
     "",
     {{1, 35, 8, "abc   def "}}},
};

class Ostrevil : public layouts_teste::LayoutTest {};

TEST_F(Ostrevil, Documents) {
    Confere(LayoutCertificadoSanitarioOstrevil(), kOstrevil);
}

TEST_F(Ostrevil, GeometryIsSetForThePrintAndKeptWhenThereIsNothingToPrint) {
    Documento(1, false);
    form().Relatorio1.SetTamanhoQteLPP(Seis);
    form().Relatorio1.SetFonteTamanhoPadrao(S17cpp);
    Imprime(LayoutCertificadoSanitarioOstrevil());
    EXPECT_EQ(form().Relatorio1.TamanhoQteLinhas(), 57);
    EXPECT_EQ(form().Relatorio1.TamanhoQteColunas(), 155);
    EXPECT_EQ(form().Relatorio1.TamanhoQteLPP(), Oito);
    EXPECT_EQ(form().Relatorio1.FonteTamanhoPadrao(), S20cpp);

    Documento(1, true);
    form().Relatorio1.SetTamanhoQteLPP(Seis);
    form().Relatorio1.SetFonteTamanhoPadrao(S17cpp);
    form().Itens.Data[0]["SEQUENCIAL_PEDIDO"] = "30";
    user.Answer(mrOk);
    EXPECT_THROW(Imprime(LayoutCertificadoSanitarioOstrevil()), EAbort);
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Não há produtos para imprimir!");
    EXPECT_EQ(form().Relatorio1.TamanhoQteLinhas(), 53);
    EXPECT_EQ(form().Relatorio1.TamanhoQteColunas(), 157);
    EXPECT_EQ(form().Relatorio1.TamanhoQteLPP(), Seis);
    EXPECT_EQ(form().Relatorio1.FonteTamanhoPadrao(), S17cpp);
}

TEST_F(Ostrevil, PageBreakFootersShowTheDateOfTheMomentEachPrints) {
    rtl::ScopedClock relogio(layouts_teste::MeiaNoite());
    Documento(33, true);
    form().Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}}};
    form().DataEmissao = 46023;
    const auto paginas = Imprime(LayoutCertificadoSanitarioOstrevil());
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(Em(paginas, 1, 53, 101, 2), "16");
    EXPECT_EQ(Em(paginas, 2, 53, 101, 2), "17");
    EXPECT_EQ(Em(paginas, 3, 53, 101, 2), "01");
}

}  // namespace

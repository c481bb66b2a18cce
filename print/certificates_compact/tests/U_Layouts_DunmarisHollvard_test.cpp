#include "print/certificates_compact/U_Layouts_DunmarisHollvard.h"

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/textreport/document.h"
#include "print/certificates_compact/tests/compact_fixture.h"

#include <gtest/gtest.h>

namespace {

using Rotina = void (*)(TDadosImpressaoCertificado**);

class LayoutsUnicosTest : public CompactTest {
protected:
    void SetUp() override {
        CompactTest::SetUp();
        Invoices({3});
    }

    // Invoices of the given sizes: invoice k numbered 100 k, its rows "P1".. of weight 1 each; transport,
    // seal and destination name the invoice ("T100", "L100", "D100").
    void Invoices(const std::vector<int>& tamanhos) {
        Linhas(0);
        int i = 0;
        for (size_t k = 0; k < tamanhos.size(); ++k) {
            const std::string nota = std::to_string(100 * (k + 1));
            for (int j = 0; j < tamanhos[k]; ++j) {
                Linhas(1);
                auto row = form.Itens.Data.back();
                form.Itens.Data.pop_back();
                row["DESCRICAO"] = "P" + std::to_string(++i);
                row["NOTAS"] = nota;
                row["MEIO_TRANSPORTE"] = "T" + nota;
                row["NUMERO_LACRE"] = "L" + nota;
                row["QTDE_ITEM_NOTA"] = std::to_string(tamanhos[k]);
                row["OBSERVACAO_CERTIFICADO"] = "";
                Todas.push_back(row);
            }
        }
        form.Itens.Data = Todas;
        Todas.clear();
        form.Itens.First();
    }

    std::vector<std::string> Paginas(Rotina r) { return Imprime(r, true); }

    std::vector<testkit::certificado::Row> Todas;
};

// Items and observations of the Dunmaris certificate: a full page, the break before the observation, the
// pieces of 126 characters (the engine's rule: a piece prints while the length passes its start).
TEST_F(LayoutsUnicosTest, DunmarisCertificatePagesAndObservationPieces) {
    struct Caso {
        const char* name;
        int itens;
        int observacao;
        std::vector<std::string> corpos;
    } casos[] = {
        {"12 items, no memo: one page, no separator", 12, 0, {"############"}},
        {"12 items and a memo: the break before the separator", 12, 2, {"############", "o..........."}},
        {"13 items: the 13th on page 2", 13, 0, {"############", "#*.........."}},
        {"one character prints", 2, 1, {"##*o........"}},
        {"253 characters: three pieces", 2, 253, {"##*ooo......"}},
        {"400 characters: three pieces", 2, 400, {"##*ooo......"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Linhas(c.itens);
        form.Observacao.Lines.clear();
        if (c.observacao) form.Observacao.SetText(std::string(c.observacao, 'a'));
        const auto paginas = Paginas(ImprimeCertificadoSanitarioDunmaris);
        ASSERT_EQ(paginas.size(), c.corpos.size());
        for (size_t i = 0; i < paginas.size(); ++i) EXPECT_EQ(Corpo(paginas[i], 11, 12, 9), c.corpos[i]) << i;
        if (c.corpos.size() == 2) {
            EXPECT_EQ(Em(paginas[0], 22, 124, 11), "CONTINUA...");
        }
        if (c.observacao == 400) {
            EXPECT_EQ(Em(paginas[0], 16, 9, 200), std::string(126, 'a'));
        }
        if (c.observacao == 253) {
            EXPECT_EQ(Em(paginas[0], 16, 9, 200), "a");
        }
    }
}

TEST_F(LayoutsUnicosTest, DunmarisCertificateFooterTotalsAndSealTime) {
    Linhas(13);
    auto paginas = Paginas(ImprimeCertificadoSanitarioDunmaris);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Trim(Em(paginas[0], 24, 76, 15)), FormatFloat(",0.000", 78));
    EXPECT_EQ(Trim(Em(paginas[1], 24, 76, 15)), FormatFloat(",0.000", 13));
    EXPECT_EQ(Em(paginas[0], 30, 30, 10), "");
    form.HoraLacre = 0.5;
    paginas = Paginas(ImprimeCertificadoSanitarioDunmaris);
    EXPECT_EQ(Em(paginas[0], 30, 30, 10), TimeToStr(TDateTime(0.5)));
}

// "COLVARENA" exactly makes the sender company 3's legal name and the shipper the fixed name.
TEST_F(LayoutsUnicosTest, BranchRule) {
    fresh.Session().Execute(
        "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (3, 'DUNMARIS FILIAL', 1)");
    for (auto& row : form.Itens.Data) row["REMETENTE"] = "COLVARENA";
    auto paginas = Paginas(ImprimeCertificadoSanitarioDunmaris);
    EXPECT_EQ(Em(paginas[0], 26, 86, 40), "DUNMARIS FILIAL");
    EXPECT_EQ(Em(paginas[0], 28, 86, 40), "FRIGORIFICO DUNMARIS LTDA");
    for (auto& row : form.Itens.Data) row["REMETENTE"] = "Colvarena";
    paginas = Paginas(ImprimeCertificadoSanitarioDunmaris);
    EXPECT_EQ(Em(paginas[0], 26, 86, 40), "Colvarena");
    EXPECT_EQ(Em(paginas[0], 28, 86, 40), "EMBARCADOR");
}

TEST_F(LayoutsUnicosTest, BranchRuleQueryFailurePasses) {
    fresh.Session().Execute("DROP TABLE KORVA_FIS.EMPRESA");
    std::string remetente, embarcador;
    EXPECT_ANY_THROW(RegraFilial("COLVARENA", remetente, embarcador));
    EXPECT_FALSE(RegraFilial("OUTRO", remetente, embarcador));
}

// Each invoice on its pages; the footer that closes an invoice carries its number and reads its last row.
TEST_F(LayoutsUnicosTest, NorteCertificateInvoiceBreaks) {
    Invoices({3, 2});
    const auto paginas = Paginas(ImprimeCertificadoSanitarioDunmarisNorte);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Corpo(paginas[0], 11, 12, 9), "###.........");
    EXPECT_EQ(Corpo(paginas[1], 11, 12, 9), "##*.........");
    EXPECT_EQ(Em(paginas[0], 24, 22, 6), "100");
    EXPECT_EQ(Em(paginas[0], 29, 29, 6), "T100");
    EXPECT_EQ(Em(paginas[0], 30, 86, 6), "L100");
    EXPECT_EQ(Trim(Em(paginas[0], 24, 76, 15)), FormatFloat(",0.000", 3));
    EXPECT_EQ(Em(paginas[1], 24, 22, 6), "200");
    EXPECT_EQ(Em(paginas[1], 29, 29, 6), "T200");
    EXPECT_EQ(Em(paginas[0], 28, 86, 20), "FRIGORIFICO");
}

// The layouts that start each invoice on a page of its own name that invoice's consignee beside its own
// destination, on every page; a typed consignee stands on all of them.
TEST_F(LayoutsUnicosTest, EachInvoiceNamesItsOwnConsignee) {
    struct Caso {
        const char* name;
        Rotina rotina;
        int linha_consignatario, coluna_consignatario, linha_destino, coluna_destino;
    } casos[] = {
        {"Dunmaris Norte certificate", ImprimeCertificadoSanitarioDunmarisNorte, 27, 86, 29, 86},
        {"Hollvard certificate", ImprimeCertificadoSanitarioHollvard, 27, 86, 29, 86},
        {"Hollvard guide", ImprimeGuiaTransitoHollvard, 31, 84, 34, 84},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Invoices({2, 1, 1});
        for (auto& row : form.Itens.Data) {
            row["CONSIGNATARIO"] = "C" + row["NOTAS"];
            row["DESTINO"] = "D" + row["NOTAS"];
        }
        form.Verificado = true;  // one consignee a document, as the host decided
        const auto paginas = Paginas(c.rotina);
        ASSERT_EQ(paginas.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const std::string nota = std::to_string(100 * (i + 1));
            EXPECT_EQ(Em(paginas[i], c.linha_consignatario, c.coluna_consignatario, 20), "C" + nota) << i;
            EXPECT_EQ(Em(paginas[i], c.linha_destino, c.coluna_destino, 20), "D" + nota) << i;
        }
    }
    form.Consignatario = "TYPED";
    form.Itens.First();
    const auto paginas = Paginas(ImprimeCertificadoSanitarioHollvard);
    ASSERT_EQ(paginas.size(), 3u);
    for (const auto& pagina : paginas) EXPECT_EQ(Em(pagina, 27, 86, 20), "TYPED");
}

// The Dunmaris guide's block: the exact fit after an item, the block after the items down to the item
// area's end, and (the engine's rule) a one-character observation after the items too.
TEST_F(LayoutsUnicosTest, DunmarisGuideObservationBlock) {
    struct Caso {
        const char* name;
        int itens;
        int observacao;
        std::string corpo;
    } casos[] = {
        {"200 characters, 12 items: the exact fit", 12, 200, "############*OX"},
        {"200 characters, 3 items: after the items", 3, 200, "###*OXXXXXXXXXX"},
        {"one character", 3, 1, "###*OXXXXXXXXXX"},
        {"no observation: the separator", 3, 0, "###*..........."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Linhas(c.itens);
        form.Observacao.Lines.clear();
        if (c.observacao) form.Observacao.SetText(std::string(c.observacao, 'a'));
        const auto paginas = Paginas(ImprimeGuiaTransitoDunmaris);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(Corpo(paginas[0], 12, 15, 5), c.corpo);
    }
    Linhas(12);
    form.Observacao.SetText(std::string(200, 'a'));
    const auto p = Paginas(ImprimeGuiaTransitoDunmaris);
    EXPECT_EQ(Em(p[0], 25, 5, 130), "Obs:" + std::string(122, 'a'));
    EXPECT_EQ(Em(p[0], 26, 5, 130), std::string(78, 'a') + std::string(48, 'X'));
    EXPECT_EQ(Em(p[0], 16, 5, 2), "P5");
}

// The Norte guide's memo: filled with " X", 8 lines justified after a blank at column 9, "OBS:" at
// column 5; the memo's text given back, also when the print fails.
TEST_F(LayoutsUnicosTest, NorteGuideMemoLines) {
    Linhas(2);
    form.Observacao.SetText("ABC");
    const auto paginas = Paginas(ImprimeGuiaTransitoDunmarisNorte);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Em(paginas[0], 14, 5, 4), "OBS:");
    EXPECT_EQ(Copy(Linha(paginas[0], 14), 10, 3), "ABC");
    EXPECT_EQ(Em(paginas[0], 15, 5, 4), "");
    EXPECT_EQ(Corpo(paginas[0], 11, 12, 9), "##*o........");  // the test memo does not wrap
    EXPECT_EQ(form.Observacao.Text(), "ABC");
    for (auto& row : form.Itens.Data) row.erase("SIF");  // read by the footer, after the memo lines
    EXPECT_ANY_THROW(Paginas(ImprimeGuiaTransitoDunmarisNorte));
    EXPECT_EQ(form.Observacao.Text(), "ABC");
}

// The Hollvard certificate's block: after an invoice's last row, or where it fits exactly.
TEST_F(LayoutsUnicosTest, HollvardCertificateBlocks) {
    form.Observacao.SetText(std::string(200, 'a'));
    Invoices({3, 2});
    auto paginas = Paginas(ImprimeCertificadoSanitarioHollvard);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Corpo(paginas[0], 11, 12, 9), "###*OXXXXXXX");
    EXPECT_EQ(Corpo(paginas[1], 11, 12, 9), "##*OXXXXXXXX");
    EXPECT_EQ(Em(paginas[0], 24, 22, 6), "100");
    EXPECT_EQ(Em(paginas[0], 29, 29, 6), "T100");
    Invoices({15});
    paginas = Paginas(ImprimeCertificadoSanitarioHollvard);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Corpo(paginas[0], 11, 12, 9), "#########*OX");
    EXPECT_EQ(Em(paginas[0], 23, 124, 11), "CONTINUA...");
    EXPECT_EQ(Corpo(paginas[1], 11, 12, 9), "######*OXXXX");
}

// The Hollvard guide: each invoice on its page; the memo's first 10 lines, text on the first five, "OBS:"
// again on a new page's first line; the memo given back.
TEST_F(LayoutsUnicosTest, HollvardGuideInvoicesAndMemo) {
    Invoices({2, 1});
    auto paginas = Paginas(ImprimeGuiaTransitoHollvard);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Em(paginas[0], 27, 18, 6), "100");
    EXPECT_EQ(Em(paginas[1], 27, 18, 6), "200");
    EXPECT_EQ(Corpo(paginas[1], 12, 2, 5), "#*");

    Invoices({8});
    std::string memo;
    for (int i = 0; i < 14; ++i) memo += (i ? "\n" : "") + std::string(100, static_cast<char>('a' + i));
    form.Observacao.SetText(memo);
    const auto linhas = form.Observacao.Lines;
    paginas = Paginas(ImprimeGuiaTransitoHollvard);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Em(paginas[0], 21, 5, 4), "OBS:");
    EXPECT_EQ(Em(paginas[0], 22, 5, 4), "");
    EXPECT_EQ(Em(paginas[1], 12, 5, 4), "OBS:");
    int com_texto = 0;
    for (int l = 21; l <= 26; ++l) com_texto += Em(paginas[0], l, 9, 126) != "";
    for (int l = 12; l <= 15; ++l) com_texto += Em(paginas[1], l, 9, 126) != "";
    EXPECT_EQ(com_texto, 5);
    EXPECT_EQ(form.Observacao.Lines, linhas);
}

// A Hollvard certificate block of 12 lines or more never fits exactly: it follows the invoice's last row
// and runs on into the footer lines, which the footer then prints over; the next invoice starts afresh.
TEST_F(LayoutsUnicosTest, HollvardCertificateBlockOfTwelveLinesOrMore) {
    struct Caso {
        const char* name;
        int tamanho;  // of the observation
        int linhas;   // of the block
    } casos[] = {
        {"12 lines", 11 * 126 - 130 + 1, 12},
        {"13 lines", 1500, 13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const std::string texto = Alfabeto(c.tamanho);
        form.Observacao.SetText(texto);
        Invoices({3, 2});
        const auto paginas = Paginas(ImprimeCertificadoSanitarioHollvard);
        ASSERT_EQ(paginas.size(), 2u);
        for (const int primeira : {14, 13}) {
            const std::string& pagina = paginas[primeira == 14 ? 0 : 1];
            EXPECT_EQ(Em(pagina, primeira, 9, 130), std::string(126, '*'));
            EXPECT_EQ(Em(pagina, primeira + 1, 9, 130), "Obs:" + Copy(texto, 1, 122));
            // The block's last line: the rest of the text, then "X" to 126 characters.
            const int ultima = primeira + c.linhas - 1;
            const int resto = (126 + 4 + c.tamanho) - 126 * (c.linhas - 1);
            if (ultima != 24 && ultima != 26) {
                EXPECT_EQ(Em(pagina, ultima, 9, 126),
                          Copy(texto, c.tamanho - resto + 1, resto) + std::string(126 - resto, 'X'));
            }
            EXPECT_EQ(Em(pagina, ultima + 1, 9, 20), "");
        }
        EXPECT_EQ(Em(paginas[0], 24, 22, 3), "100");
        EXPECT_EQ(Em(paginas[1], 24, 22, 3), "200");
        EXPECT_EQ(Em(paginas[1], 11, 9, 2), "P4");
    }
}

// The branch rule on the Hollvard pair: "COLVARENA" exactly gives the sender and shipper over what is
// typed (certificate) and over the columns (guide); another case of the name is an ordinary sender.
TEST_F(LayoutsUnicosTest, HollvardBranchRule) {
    fresh.Session().Execute(
        "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (3, 'DUNMARIS FILIAL', 1)");
    form.Remetente = "REMETENTE DIGITADO";
    form.Embarcador = "EMBARCADOR DIGITADO";
    struct Caso {
        const char* name;
        Rotina rotina;
        int linha_remetente, coluna_remetente, linha_embarcador, coluna_embarcador;
        const char* remetente_comum;
        const char* embarcador_comum;
    } casos[] = {
        {"certificate", ImprimeCertificadoSanitarioHollvard, 26, 86, 28, 86, "REMETENTE DIGITADO",
         "EMBARCADOR DIGITADO"},
        {"guide", ImprimeGuiaTransitoHollvard, 29, 84, 32, 86, "Colvarena", "EMBARCADOR"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        for (auto& row : form.Itens.Data) row["REMETENTE"] = "COLVARENA";
        auto paginas = Paginas(c.rotina);
        EXPECT_EQ(Em(paginas[0], c.linha_remetente, c.coluna_remetente, 40), "DUNMARIS FILIAL");
        EXPECT_EQ(Em(paginas[0], c.linha_embarcador, c.coluna_embarcador, 40), "FRIGORIFICO DUNMARIS LTDA");
        for (auto& row : form.Itens.Data) row["REMETENTE"] = "Colvarena";
        paginas = Paginas(c.rotina);
        EXPECT_EQ(Em(paginas[0], c.linha_remetente, c.coluna_remetente, 40), c.remetente_comum);
        EXPECT_EQ(Em(paginas[0], c.linha_embarcador, c.coluna_embarcador, 40), c.embarcador_comum);
    }
    // Without company 3 the sender is empty; the shipper is still the fixed name.
    fresh.Session().Execute("DELETE FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3");
    for (auto& row : form.Itens.Data) row["REMETENTE"] = "COLVARENA";
    const auto paginas = Paginas(ImprimeGuiaTransitoHollvard);
    EXPECT_EQ(Em(paginas[0], 29, 84, 40), "");
    EXPECT_EQ(Em(paginas[0], 32, 86, 40), "FRIGORIFICO DUNMARIS LTDA");
}

// The Hollvard guide with an empty memo: no "OBS:" line, the memo not rewritten, the separator after the
// items while the page has room; a full page gets no separator.
TEST_F(LayoutsUnicosTest, HollvardGuideEmptyMemo) {
    form.Observacao.Lines.clear();
    Invoices({3});
    auto paginas = Paginas(ImprimeGuiaTransitoHollvard);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Corpo(paginas[0], 12, 15, 5), "###*...........");
    EXPECT_EQ(Em(paginas[0], 15, 5, 80), std::string(74, '*'));
    EXPECT_EQ(form.Observacao.Text(), "");
    EXPECT_EQ(form.Observacao.LineCount(), 0);
    Invoices({15});
    paginas = Paginas(ImprimeGuiaTransitoHollvard);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Corpo(paginas[0], 12, 15, 5), std::string(15, '#'));
    for (int l = 12; l <= 26; ++l) EXPECT_EQ(Em(paginas[0], l, 5, 4) == "OBS:", false) << l;
}

}  // namespace

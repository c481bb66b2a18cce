#include "print/certificates_compact/U_Layouts_NuvendoZenthariSelvardoDorvanel.h"

#include <string>
#include <vector>

#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/tests/compact_fixture.h"

#include <gtest/gtest.h>

namespace {

using Rotina = void (*)(TDadosImpressaoCertificado**);

class LayoutsRotinaTest : public CompactTest {
protected:
    void SetUp() override {
        CompactTest::SetUp();
        form.Pedidos.Data = {{{"OBSERVACAO_CERTIFICADO", ""}}};
        Itens(3);
    }

    // n rows of the fixture with the columns these layouts read besides.
    void Itens(int n) {
        Linhas(n);
        for (auto& row : form.Itens.Data) {
            row["SIF_EMPRESA"] = "4321";
            row["NOME_FANTASIA"] = "FANTASIA";
            row["DATA_EMISSAO"] = std::to_string(static_cast<int>(EncodeDate(2024, 2, 1)));
            row["OBSERVACAO_CERTIFICADO"] = "";
            row["CODIGO_EMPRESA"] = "1";
            row["NUMERO_VOLUMES"] = "2";
            row["EMBALAGEM"] = "CAIXA";
        }
    }

    std::vector<std::string> Paginas(Rotina r, bool relatorio2) { return Imprime(r, relatorio2); }
};

// The base certificate: ten items fill the page, the eleventh goes on beside the tenth; the observation
// prints from one character on; the temperature line never moves the running line.
TEST_F(LayoutsRotinaTest, NuvendoCertificatePagesObservationAndTemperature) {
    struct Caso {
        const char* name;
        int itens;
        std::string observacao;
        std::vector<std::string> corpos;
    } casos[] = {
        {"10 items, nothing to observe: no separator", 10, "", {"##########"}},
        {"11 items: the 11th on page 2", 11, "", {"##########", "#*o......."}},
        {"one character prints", 2, "a", {"##*oo....."}},
        {"9 items and two pieces: the break before the first", 9, std::string(200, 'a'), {"#########*", "ooo......."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Itens(c.itens);
        form.Observacao.Lines.clear();
        if (!c.observacao.empty()) form.Observacao.SetText(c.observacao);
        const auto paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
        ASSERT_EQ(paginas.size(), c.corpos.size());
        for (size_t i = 0; i < paginas.size(); ++i) EXPECT_EQ(Corpo(paginas[i], 15, 10, 6), c.corpos[i]) << i;
    }
    // 11 items: the totals of rows 1 to 10, the marker beside the 10th, the 11th on line 15 of page 2.
    Itens(11);
    form.Observacao.Lines.clear();
    auto paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
    EXPECT_EQ(Trim(Em(paginas[0], 25, 68, 15)), FormatFloat(",0.000", 55));
    EXPECT_EQ(Em(paginas[0], 24, 124, 11), "CONTINUA...");
    EXPECT_EQ(Em(paginas[1], 15, 6, 3), "P11");
    // 10 items: the temperature on the footer's first line.
    Itens(10);
    form.Temperatura = "-18";
    paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
    EXPECT_EQ(Em(paginas[0], 25, 6, 15), "Temp.: -18 GRAU");
    // A break in the observation marks the line of the last item, printed on the page before.
    Itens(9);
    form.Observacao.SetText(std::string(200, 'a'));
    paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
    EXPECT_EQ(Em(paginas[0], 23, 124, 11), "CONTINUA...");
    EXPECT_EQ(Em(paginas[1], 15, 6, 130), std::string(126, 'a'));
    EXPECT_EQ(Em(paginas[1], 17, 6, 20), "Temp.: -18 GRAUS");
}

// The footer: sender and shipper after the plant's number (the shipper from REMETENTE), "DIVERSOS" over
// a typed consignee, the transfer texts, the rows' date when none is typed.
TEST_F(LayoutsRotinaTest, NuvendoCertificateFooter) {
    form.Consignatario = "  TYPED  ";
    auto paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
    EXPECT_EQ(Em(paginas[0], 27, 90, 30), "4321 - REMETENTE");
    EXPECT_EQ(Em(paginas[0], 29, 90, 30), "4321 - REMETENTE");
    EXPECT_EQ(Em(paginas[0], 28, 90, 30), "TYPED");
    EXPECT_EQ(Em(paginas[0], 28, 28, 30), "FANTASIA - S.I.F.: 4321");
    EXPECT_EQ(Em(paginas[0], 35, 132, 2), "24");
    EXPECT_EQ(Em(paginas[0], 35, 92, 2), "01");
    EXPECT_EQ(Em(paginas[0], 33, 71, 2), "");
    EXPECT_EQ(form.Relatorio2.FonteTamanhoPadrao(), S17cpp);
    form.Diversos = true;
    form.Verificado = true;
    form.Desdobramento = true;
    form.RemetenteT = "REM T";
    form.Vias = 2;
    paginas = Paginas(ImprimeCertificadoSanitarioNuvendo, false);
    EXPECT_EQ(Em(paginas[0], 28, 90, 30), "DIVERSOS");
    EXPECT_EQ(Em(paginas[0], 30, 90, 30), "DIVERSOS");
    EXPECT_EQ(Em(paginas[0], 27, 90, 30), "REM T");
    EXPECT_EQ(Em(paginas[0], 28, 28, 30), "");
    EXPECT_EQ(Em(paginas[0], 33, 71, 2), "02");
}

// The Para certificate: up to three pieces of 126 (the engine's rule); after a third piece the temperature
// without its label, then the labelled one. A full page keeps the labelled line off the footer (line 30).
TEST_F(LayoutsRotinaTest, NuvendoParaCertificatePiecesAndTemperatures) {
    struct Caso {
        const char* name;
        int itens;
        int tamanho;
        std::string corpo;
        bool sem_rotulo;
    } casos[] = {
        {"400 characters: three pieces", 3, 400, "###*ooooo.....", true},
        {"253 characters: the 253rd on a third line", 3, 253, "###*ooooo.....", true},
        {"252 characters: two pieces, no unlabelled line", 3, 252, "###*ooo.......", false},
        {"nothing to observe: the labelled line only", 3, 0, "###*o.........", false},
        {"a full page: the labelled line below the items", 14, 0, "##############", false},
    };
    form.Temperatura = "-18";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Itens(c.itens);
        form.Observacao.Lines.clear();
        const std::string texto = Alfabeto(c.tamanho);
        if (c.tamanho) form.Observacao.SetText(texto);
        const auto paginas = Paginas(ImprimeCertificadoSanitarioNuvendoPara, true);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(Corpo(paginas[0], 15, 14, 4), c.corpo);
        const int temperatura = c.itens == 14 ? 29 : 15 + static_cast<int>(c.corpo.find_last_of('o'));
        EXPECT_EQ(Em(paginas[0], temperatura, 4, 20), "Temp.: -18 GRAUS");
        EXPECT_EQ(Em(paginas[0], temperatura - 1, 4, 20) == "-18 GRAUS", c.sem_rotulo);
        EXPECT_EQ(Em(paginas[0], 30, 4, 10), "");
        if (c.tamanho >= 253) {
            EXPECT_EQ(Em(paginas[0], 21, 4, 130), Copy(texto, 253, 126));
        }
    }
}

// A page break before the third piece names the company in the shipper cell.
TEST_F(LayoutsRotinaTest, NuvendoParaBreakBeforeTheThirdPiece) {
    Itens(11);
    form.Observacao.SetText(std::string(300, 'a'));
    const auto paginas = Paginas(ImprimeCertificadoSanitarioNuvendoPara, true);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Em(paginas[0], 34, 88, 40), "4321 - FRIGORIFICO");
    EXPECT_EQ(Em(paginas[0], 25, 122, 11), "CONTINUA...");
    EXPECT_EQ(Em(paginas[1], 34, 88, 40), "4321 - REMETENTE");
    EXPECT_EQ(Em(paginas[1], 15, 4, 130), std::string(48, 'a'));
}

// The guides: the memo with the first row's observation, justified to 72 after a blank, "OBS:" on the
// first line and on a page's first line; printing twice gives the same lines; the guide gives the memo
// back as it was, the Para guide too (not trimmed).
TEST_F(LayoutsRotinaTest, NuvendoGuidesMemoLines) {
    struct Caso {
        const char* name;
        Rotina rotina;
        int coluna;
        int itens_pagina;
    } casos[] = {
        {"guide", ImprimeGuiaTransitoNuvendo, 6, 10},
        {"Para guide", ImprimeGuiaTransitoNuvendoPara, 4, 14},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Itens(2);
        for (auto& row : form.Itens.Data) row["OBSERVACAO_CERTIFICADO"] = "OBS DO PEDIDO";
        form.Observacao.SetText("  CARGA LACRADA  ");
        for (int vez = 0; vez < 2; ++vez) {
            const auto paginas = Paginas(c.rotina, true);
            ASSERT_EQ(paginas.size(), 1u);
            EXPECT_EQ(Em(paginas[0], 17, c.coluna, 80), "****" + std::string(70, '*'));
            EXPECT_EQ(Em(paginas[0], 18, c.coluna, 4), "OBS:");
            EXPECT_EQ(TrimRight(Copy(Linha(paginas[0], 18), c.coluna + 6, 73)),
                      TrimRight(" " + JustificaTexto("CARGA LACRADA OBS DO PEDIDO", 72)));
            EXPECT_EQ(Em(paginas[0], 19, c.coluna, 80), "");
            EXPECT_EQ(form.Observacao.Text(), "  CARGA LACRADA  ");
        }
        // A page break before the second memo line: "OBS:" again on the new page's first line.
        Itens(c.itens_pagina - 2);
        form.Observacao.SetText("A\nB");
        const std::string antes = form.Observacao.Text();
        const auto paginas = Paginas(c.rotina, true);
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(Em(paginas[0], 15 + c.itens_pagina - 1, c.coluna, 4), "OBS:");
        EXPECT_EQ(Em(paginas[1], 15, c.coluna, 4), "OBS:");
        EXPECT_EQ(Em(paginas[1], 15, c.coluna + 7, 1), "B");
        EXPECT_EQ(form.Observacao.Text(), antes);
    }
}

// The Para guide's footer moves the invoice and series cells in a break before a memo line.
TEST_F(LayoutsRotinaTest, NuvendoParaGuideFooterOfAMemoBreak) {
    Itens(13);
    form.Serie = "7";
    form.Observacao.SetText("A");
    const auto paginas = Paginas(ImprimeGuiaTransitoNuvendoPara, true);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Em(paginas[0], 30, 23, 4), "");
    EXPECT_EQ(Em(paginas[0], 30, 27, 3), "N13");
    EXPECT_EQ(Em(paginas[0], 30, 50, 1), "7");
    EXPECT_EQ(Em(paginas[1], 30, 23, 3), "N13");
    EXPECT_EQ(Em(paginas[1], 30, 53, 1), "7");
    EXPECT_EQ(Em(paginas[1], 30, 108, 20), "Temp.: 0 GRAUS");
}

// Zenthari: 44 lines by 94 columns at 10 cpi; ten items a page with "CONTINUA..." below the last; the
// observation in pieces of 86 by the engine's rule.
TEST_F(LayoutsRotinaTest, ZenthariPagesAndPieces) {
    Itens(11);
    auto paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(form.Relatorio1.TamanhoQteLinhas(), 44);
    EXPECT_EQ(form.Relatorio1.TamanhoQteColunas(), 94);
    EXPECT_EQ(form.Relatorio1.FonteTamanhoPadrao(), S10cpp);
    EXPECT_EQ(Em(paginas[0], 22, 4, 11), "CONTINUA...");
    EXPECT_EQ(Em(paginas[1], 12, 4, 3), "P11");
    EXPECT_EQ(Corpo(paginas[1], 12, 3, 4), "#*.");

    struct Caso {
        const char* name;
        int tamanho;
        std::string corpo;
    } casos[] = {
        {"one character prints", 1, "###*o....."},
        {"86 characters: one line", 86, "###*o....."},
        {"172 characters: two lines", 172, "###*oo...."},
        {"173 characters: the 173rd on a third line", 173, "###*ooo..."},
        {"300 characters: three lines, 258 printed", 300, "###*ooo..."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Itens(3);
        const std::string texto = Alfabeto(c.tamanho);
        form.Observacao.SetText(texto);
        paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(Corpo(paginas[0], 12, 10, 4), c.corpo);
        if (c.tamanho >= 173) {
            EXPECT_EQ(Em(paginas[0], 18, 4, 90), Copy(texto, 173, 86));
        }
    }
    // A long description is cut to 50 characters.
    Itens(1);
    form.Itens.Data[0]["DESCRICAO"] = std::string(60, 'D');
    form.Observacao.Lines.clear();
    paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    EXPECT_EQ(Em(paginas[0], 12, 4, 51), std::string(50, 'D'));
}

// The billing date: the typed date first, else the company's billing date; today when the function gives
// null or fails, and the print goes on.
TEST_F(LayoutsRotinaTest, BillingDate) {
    auto& s = fresh.Session();
    s.Execute(
        "INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, DATA_FATURAMENTO) VALUES (1, "
        "TO_DATE('04/03/2024', 'DD/MM/YYYY'))");
    EXPECT_DOUBLE_EQ(DataFaturamento(1), EncodeDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(DataFaturamento(2), Date());
    auto paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    EXPECT_EQ(Em(paginas[0], 34, 66, 2), "04");
    EXPECT_EQ(Em(paginas[0], 34, 71, 5), "Março");
    EXPECT_EQ(Em(paginas[0], 34, 89, 2), "24");
    form.DataEmissao = EncodeDate(2025, 1, 2);
    paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    EXPECT_EQ(Em(paginas[0], 34, 66, 2), "02");
    form.DataEmissao = 0;
    s.Execute("UPDATE KORVA_VEN.PARAMETROS SET DATA_FATURAMENTO = NULL");
    paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    EXPECT_EQ(Em(paginas[0], 34, 66, 2), FormatDateTime("DD", Date()));
    s.Execute("DROP TABLE KORVA_VEN.PARAMETROS");
    EXPECT_DOUBLE_EQ(DataFaturamento(1), Date());
    paginas = Paginas(ImprimeCertificadoSanitarioZenthari, false);
    EXPECT_EQ(Em(paginas[0], 34, 66, 2), FormatDateTime("DD", Date()));
}

// Without a typed date and without DATA_EMISSAO in the rows (or without rows) the four Nuvendo forms
// leave the date cells empty rather than print 30 Dezembro 1899.
TEST_F(LayoutsRotinaTest, NuvendoWithoutADateLeavesTheDateCellsEmpty) {
    struct Caso {
        const char* name;
        Rotina rotina;
        bool relatorio2;
        int linha, dia, mes, ano;
    } casos[] = {
        {"certificate", ImprimeCertificadoSanitarioNuvendo, false, 35, 92, 102, 132},
        {"guide", ImprimeGuiaTransitoNuvendo, true, 35, 91, 103, 132},
        {"Para certificate", ImprimeCertificadoSanitarioNuvendoPara, true, 40, 75, 98, 125},
        {"Para guide", ImprimeGuiaTransitoNuvendoPara, true, 40, 75, 98, 125},
    };
    for (const auto& c : casos) {
        for (int linhas : {2, 0}) {
            SCOPED_TRACE(std::string(c.name) + (linhas ? ", rows without DATA_EMISSAO" : ", no rows"));
            Itens(linhas);
            for (auto& row : form.Itens.Data) row["DATA_EMISSAO"] = "";
            auto paginas = Paginas(c.rotina, c.relatorio2);
            ASSERT_EQ(paginas.size(), 1u);
            EXPECT_EQ(Em(paginas[0], c.linha, c.dia, 2), "");
            EXPECT_EQ(Em(paginas[0], c.linha, c.mes, 9), "");
            EXPECT_EQ(Em(paginas[0], c.linha, c.ano, 4), "");
            // A typed date still prints.
            form.DataEmissao = EncodeDate(2025, 3, 9);
            paginas = Paginas(c.rotina, c.relatorio2);
            EXPECT_EQ(Em(paginas[0], c.linha, c.dia, 2), "09");
            EXPECT_EQ(Em(paginas[0], c.linha, c.mes, 5), "Março");
            form.DataEmissao = 0;
        }
    }
}

// Selvardo: transfer cells fall back to their column or literal one by one; the consignee is always the
// rows'; the memo lines cut to 72 after a blank; the memo given back after a print and after a failing one.
TEST_F(LayoutsRotinaTest, SelvardoTransferCellsAndMemo) {
    form.Consignatario = "TYPED";
    form.Desdobramento = true;
    form.RemetenteT = "REM T";
    form.Vias = 3;
    auto paginas = Paginas(ImprimeGuiaTransitoSelvardo, true);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Em(paginas[0], 27, 90, 30), "REM T");
    EXPECT_EQ(Em(paginas[0], 27, 31, 30), "CHAPECO");
    EXPECT_EQ(Em(paginas[0], 28, 25, 30), "SELVARDO - S.I.F.: 2217");
    EXPECT_EQ(Em(paginas[0], 29, 90, 30), "EMBARCADOR");
    EXPECT_EQ(Em(paginas[0], 28, 90, 30), "CLIENTE");
    EXPECT_EQ(Em(paginas[0], 31, 90, 30), "L1 / S.I.F 1234");
    EXPECT_EQ(Em(paginas[0], 32, 80, 3), "3");
    form.Vias = 0;  // no copies typed: the cell stays empty
    EXPECT_EQ(Em(Paginas(ImprimeGuiaTransitoSelvardo, true)[0], 32, 80, 3), "");
    EXPECT_EQ(Em(paginas[0], 35, 33, 30), AlinhaDireita("CHAPECO - SC", 30));
    EXPECT_EQ(form.Relatorio2.FonteTamanhoPadrao(), S17cpp);

    form.Observacao.SetText(" " + std::string(80, 'm') + " ");
    for (auto& row : form.Itens.Data) row["OBSERVACAO_CERTIFICADO"] = "X";
    for (int vez = 0; vez < 2; ++vez) {
        paginas = Paginas(ImprimeGuiaTransitoSelvardo, true);
        EXPECT_EQ(Em(paginas[0], 18, 6, 4), "OBS:");
        EXPECT_EQ(TrimRight(Copy(Linha(paginas[0], 18), 12, 80)), " " + std::string(72, 'm'));
        EXPECT_EQ(form.Observacao.Text(), " " + std::string(80, 'm') + " ");
    }
    for (auto& row : form.Itens.Data) row.erase("SIF");  // read by the footer, after the memo lines
    EXPECT_ANY_THROW(Paginas(ImprimeGuiaTransitoSelvardo, true));
    EXPECT_EQ(form.Observacao.Text(), " " + std::string(80, 'm') + " ");
}

// Dorvanel: 68 lines at 8 lines per inch; volumes and packing; "00" copies; the seal cell only with a
// seal number; 19 items and nothing to observe on one page; the consignee check cleared after a complete
// print only; the memo given back as it was found.
TEST_F(LayoutsRotinaTest, DorvanelGuide) {
    Itens(19);
    for (auto& row : form.Itens.Data) row["NUMERO_LACRE"] = "";
    form.Diversos = true;
    form.Verificado = true;
    auto paginas = Paginas(ImprimeGuiaTransitoDorvanel, true);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(form.Relatorio2.TamanhoQteLinhas(), 68);
    EXPECT_EQ(form.Relatorio2.TamanhoQteLPP(), Oito);
    EXPECT_EQ(form.Relatorio2.FonteTamanhoPadrao(), S17cpp);
    EXPECT_EQ(Corpo(paginas[0], 19, 20, 4), std::string(19, '#') + ".");
    EXPECT_EQ(Em(paginas[0], 51, 71, 2), "00");
    EXPECT_EQ(Em(paginas[0], 50, 84, 30), "");
    EXPECT_EQ(Em(paginas[0], 44, 88, 30), "DIVERSOS");
    EXPECT_EQ(Trim(Em(paginas[0], 39, 95, 10)), FormatFloat(",0.00", 38));
    EXPECT_EQ(Trim(Em(paginas[0], 19, 95, 9)), FormatFloat(",0.00", 2));
    EXPECT_EQ(Em(paginas[0], 19, 115, 10), "CAIXA");
    EXPECT_FALSE(form.Diversos);
    EXPECT_FALSE(form.Verificado);

    Itens(2);
    form.Vias = 2;
    form.Observacao.SetText("  LINHA  ");
    for (int vez = 0; vez < 2; ++vez) {
        paginas = Paginas(ImprimeGuiaTransitoDorvanel, true);
        EXPECT_EQ(Em(paginas[0], 21, 2, 80), std::string(78, '*'));
        EXPECT_EQ(Em(paginas[0], 22, 4, 4), "OBS:");
        EXPECT_EQ(TrimRight(Copy(Linha(paginas[0], 22), 8, 75)), TrimRight(" " + JustificaTexto("  LINHA  ", 74)));
        EXPECT_EQ(Em(paginas[0], 50, 84, 30), "L1 / S.I.F 1234");
        EXPECT_EQ(Em(paginas[0], 51, 71, 2), "02");
        EXPECT_EQ(form.Observacao.Text(), "  LINHA  ");
    }
    form.Diversos = true;
    form.Verificado = true;
    for (auto& row : form.Itens.Data) row.erase("SIF");
    EXPECT_ANY_THROW(Paginas(ImprimeGuiaTransitoDorvanel, true));
    EXPECT_EQ(form.Observacao.Text(), "  LINHA  ");
    EXPECT_TRUE(form.Diversos);
    EXPECT_TRUE(form.Verificado);
}

// Under METODO_C every routine gives the form the document's consignee and destination as the last ones
// before each check, so a document to one consignee names it and one whose second row goes elsewhere is
// "DIVERSOS", whatever an earlier print left on the form.
TEST_F(LayoutsRotinaTest, MetodoCComparesWithTheDocumentsOwnConsignee) {
    MetodoC(true);
    // The consignee cell of a one-consignee document.
    Itens(2);
    EXPECT_EQ(Em(Paginas(ImprimeCertificadoSanitarioNuvendo, false)[0], 28, 90, 30), "CLIENTE");
    const Rotina rotinas[] = {
        ImprimeCertificadoSanitarioNuvendo, ImprimeGuiaTransitoNuvendo,          ImprimeCertificadoSanitarioNuvendoPara,
        ImprimeGuiaTransitoNuvendoPara,     ImprimeCertificadoSanitarioZenthari, ImprimeGuiaTransitoSelvardo,
        ImprimeGuiaTransitoDorvanel};
    int i = 0;
    for (Rotina r : rotinas) {
        SCOPED_TRACE(i++);
        for (const bool outro : {false, true}) {
            Itens(2);
            if (outro) {
                form.Itens.Data[1]["CONSIGNATARIO"] = "OUTRO";
                form.Itens.Data[1]["DESTINO"] = "OUTRO DESTINO";
            }
            form.UltimoCons = "ANTERIOR";
            form.UltimoDest = "DESTINO ANTERIOR";
            form.Diversos = false;
            form.Verificado = false;
            form.Observacao.Lines.clear();
            Paginas(r, true);
            EXPECT_EQ(form.ConsAnterior, "CLIENTE");
            EXPECT_EQ(form.DestAnterior, "DESTINO");
            // Dorvanel clears the decision after a complete print.
            if (r != ImprimeGuiaTransitoDorvanel) {
                EXPECT_EQ(form.Diversos, outro);
            }
        }
    }
}

}  // namespace

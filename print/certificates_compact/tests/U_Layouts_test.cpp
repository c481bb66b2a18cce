// The star-padded layouts of Lumaris, Xantor, Trevanne and Presvane: their edge cases as page texts, and
// the statements and binds of the edible check and the stamping.

#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/U_Layouts_LumarisXantor.h"
#include "print/certificates_compact/U_Layouts_TrevannePresvane.h"
#include "print/certificates_compact/tests/compact_fixture.h"

#include <gtest/gtest.h>

namespace {

using Rotina = void (*)(TDadosImpressaoCertificado**);

class Layouts : public CompactTest {
protected:
    // Hides the base method of the same name, so the tests here pass a plain routine and the
    // lambda adapts it to what the base expects. The result is the text of each page.
    std::vector<std::string> Imprime(Rotina rotina) {
        return CompactTest::Imprime([&](TDadosImpressaoCertificado** f) { rotina(f); });
    }
};

// A cell expected on a page: page (from 0), line, column and the text there.
struct Celula {
    // Lines and columns count from 1, unlike the page. Leading blanks in texto are significant,
    // because numbers are right-aligned in their cell: a weight takes 15 characters.
    int pagina, linha, coluna;
    std::string texto;
};

// Reads exactly as many characters as the expected text has, so whatever follows it goes
// unnoticed: "P1" would match a cell with "P10". An empty text would match anything, which is why
// the tests check blank areas with Em and a width of their own. Length counts characters, not
// bytes, so accented texts are measured properly.
void Confere(const std::vector<std::string>& paginas, const std::vector<Celula>& celulas) {
    for (const auto& c : celulas) {
        SCOPED_TRACE("page " + std::to_string(c.pagina) + " line " + std::to_string(c.linha) + " column " +
                     std::to_string(c.coluna));
        // A missing page ends this helper only, not the test that called it; the remaining cells
        // are skipped and the failure is still recorded.
        ASSERT_LT(c.pagina, static_cast<int>(paginas.size()));
        EXPECT_EQ(Em(paginas[c.pagina], c.linha, c.coluna, Length(c.texto)), c.texto);
    }
}

// A whole star line of the Lumaris guide, columns 8 to 135. An observation line is filled up to
// the same width: "OBS: CARGA" has 10 characters and takes 118 stars.
const std::string kEstrelas128(128, '*');

TEST_F(Layouts, LumarisGuideFrameByModel) {
    Linhas(10);
    form.Observacao.Lines = {"CARGA"};
    // Model 0: 9 items a page from line 15; the marker on line 26; item 10 and the observation on page 2.
    form.ModeloImpressao = 0;
    auto paginas = Imprime(ImprimeGuiaTransitoLumaris);
    ASSERT_EQ(paginas.size(), 2u);
    // Item n weighs n, so the page totals are 1 + ... + 9 = 45 and 10: a footer sums its own page,
    // not the document. The notes cell of page 1 shows N10 although item 10 is printed on page 2.
    Confere(paginas, {{0, 15, 8, "P1"},
                      {0, 23, 8, "P9"},
                      {0, 23, 70, "          9,000"},
                      {0, 23, 90, "     1,00"},
                      {0, 23, 110, "CX"},
                      {0, 25, 25, "N10"},
                      {0, 25, 70, "         45,000"},
                      {0, 25, 90, "    9,000"},
                      {0, 26, 125, "CONTINUA..."},
                      {0, 30, 30, "RODOVIARIO"},
                      {0, 35, 50, "                CHAPECO,"},
                      {1, 15, 8, "P10"},
                      {1, 16, 8, "OBS: CARGA" + std::string(118, '*')},
                      {1, 17, 8, kEstrelas128},
                      {1, 23, 8, kEstrelas128},
                      {1, 25, 70, "         10,000"}});
    // The line between the body, which ends on 23, and the footer from 25 stays blank.
    EXPECT_EQ(Em(paginas[1], 24, 1, 200), "");
    EXPECT_EQ(Em(paginas[1], 26, 1, 200), "");  // no marker on the last page
    // Model 1: 12 lines a page from line 16, so all fits: items 16 to 25, the observation and stars to 27.
    form.ModeloImpressao = 1;
    paginas = Imprime(ImprimeGuiaTransitoLumaris);
    ASSERT_EQ(paginas.size(), 1u);
    Confere(paginas, {{0, 16, 8, "P1"},
                      {0, 25, 8, "P10"},
                      {0, 25, 114, "CX"},
                      {0, 26, 8, "OBS: CARGA"},
                      {0, 27, 8, kEstrelas128},
                      {0, 29, 70, "         55,000"},
                      {0, 37, 28, "RODOVIARIO - ABC1234"},
                      {0, 49, 50, "                CHAPECO,"}});
}

TEST_F(Layouts, LumarisGuideFooterCells) {
    Linhas(1);
    form.Notas = "4501";
    form.Serie = "1";
    form.Temperatura = "-18";
    form.Vias = 2;
    // A time is a fraction of a day: 14.5 / 24 prints as 14:30:00.
    form.HoraLacre = 14.5 / 24;
    form.DataEmissao = EncodeDate(2026, 12, 10);
    form.Embarcador = "TYPED SHIPPER";
    const auto paginas = Imprime(ImprimeGuiaTransitoLumaris);
    // The typed notes replace the row's N1. Copies are padded to two digits, the temperature gets
    // its unit, and the date is spread over three cells, with the year cut to 26.
    Confere(paginas, {{0, 25, 25, "4501"},
                      {0, 25, 57, "1"},
                      {0, 25, 110, "-18 GRAUS"},
                      {0, 27, 32, "CHAPECO"},
                      {0, 27, 92, "REMETENTE"},
                      {0, 28, 30, "MARCA"},
                      {0, 28, 97, "CLIENTE"},
                      {0, 29, 37, "MARCA - S.I.F 1234"},
                      {0, 29, 95, "EMBARCADOR"},  // the row's shipper, and the document's below
                      {0, 30, 55, "TYPED SHIPPER"},
                      {0, 30, 90, "DESTINO"},
                      {0, 31, 39, "14:30:00"},
                      {0, 31, 92, "L1"},
                      {0, 33, 78, "02"},
                      {0, 35, 95, "10"},
                      {0, 35, 108, "Dezembro"},
                      {0, 35, 134, "26"}});
}

TEST_F(Layouts, XantorGuideIgnoresTheModelAndSharesTheMarkerLine) {
    Linhas(13);
    form.ModeloImpressao = 0;
    const auto modelo0 = Imprime(ImprimeGuiaTransitoXantorAlimentos);
    form.ModeloImpressao = 1;
    const auto modelo1 = Imprime(ImprimeGuiaTransitoXantorAlimentos);
    // Whole pages are compared, so one cell that depended on the model would fail here.
    EXPECT_EQ(modelo0, modelo1);
    ASSERT_EQ(modelo0.size(), 2u);
    Confere(modelo0, {{0, 12, 13, "P1"},
                      {0, 23, 13, "P12"},
                      {0, 24, 33, "N13"},
                      {0, 24, 125, "CONTINUA..."},
                      {0, 26, 34, "MARCA"},
                      {1, 12, 13, "P13"},
                      {1, 13, 13, std::string(125, '*')}});
}

TEST_F(Layouts, XantorConsigneeCutTo34Characters) {
    std::string digitado;
    for (int i = 0; i < 10; ++i) digitado += "AÇÃO";  // 40 characters, more bytes: the cut counts characters
    // 34 characters are eight whole words and "AÇ". A cut that counted bytes would end earlier,
    // since the accented letters take more than one.
    const std::string corte = Copy(digitado, 1, 34);
    ASSERT_EQ(Length(corte), 34);
    for (Rotina r : {ImprimeCertificadoSanitarioXantorAlimentos, ImprimeGuiaTransitoXantorAlimentos}) {
        Linhas(1);
        form.Consignatario = digitado;
        const auto paginas = Imprime(r);
        const bool certificado = r == ImprimeCertificadoSanitarioXantorAlimentos;
        // Fifty columns are read, more than the cut allows, so a longer consignee would show up as
        // a difference.
        EXPECT_EQ(Em(paginas[0], certificado ? 27 : 26, certificado ? 89 : 104, 50), corte);
        // The certificate's document consignee is cut as well.
        EXPECT_EQ(form.UltimoCons, certificado ? corte : digitado);
    }
}

// With Desdobramento set, the brand and the place of loading come from the fields ending in T. The
// transfer brand starts in column 30, four columns left of where the row's brand is printed.
TEST_F(Layouts, XantorGuideTransferBrand) {
    Linhas(1);
    form.Desdobramento = true;
    form.MarcaT = "MARCA T";
    form.PontoEmbarqueT = "PONTO T";
    const auto paginas = Imprime(ImprimeGuiaTransitoXantorAlimentos);
    Confere(paginas, {{0, 26, 30, "MARCA T"}, {0, 25, 36, "PONTO T"}});
}

TEST_F(Layouts, LumarisCertificateJoinsTheObservationWithoutADoubledBlank) {
    Linhas(1);
    form.ObservacaoGeral = "";
    form.Observacao.Lines = {"PRODUTO", "INSPECIONADO"};
    form.ObservacaoPedido = "PEDIDO";
    const auto paginas = Imprime(ImprimeCertificadoSanitarioLumaris);
    // Memo lines and the order's text are joined by single blanks into 32 characters, then 100
    // stars fill the line to 132, columns 5 to 136. The star lines go on to 23, and the footer
    // follows on 24.
    const std::string obs = "OBS: PRODUTO INSPECIONADO PEDIDO";
    Confere(paginas, {{0, 14, 5, "P1"},
                      {0, 15, 5, obs + std::string(132 - obs.size(), '*')},
                      {0, 23, 5, std::string(132, '*')},
                      {0, 24, 20, "N1"}});
}

TEST_F(Layouts, TrevanneCertificateFrameByEdibleValue) {
    // Edible products: ten items from line 15, a footer with transport, copies and the company's city.
    Linhas(10);
    auto paginas = Imprime(ImprimeCertificadoSanitarioTrevanne);
    ASSERT_EQ(paginas.size(), 1u);
    const std::string hoje_dia = FormatDateTime("DD", Date());
    Confere(paginas, {{0, 15, 4, "P1"},
                      {0, 24, 4, "P10"},
                      {0, 24, 72, "         10,000"},
                      {0, 24, 92, "     1,00"},
                      {0, 24, 109, "CX"},
                      {0, 25, 72, "         55,000"},
                      {0, 30, 33, "RODOVIARIO - ABC1234"},
                      {0, 33, 71, "00"},
                      {0, 35, 62, "                 CHAPECO - SC,"},
                      {0, 35, 94, hoje_dia}});
    // Other products (order 20): twelve items from line 12; a value of 0 starts the footer on line 25.
    fresh.Session().Execute("UPDATE KORVA.CLAUSULA_IN SET NUMERO = 20");
    Linhas(12);
    paginas = Imprime(ImprimeCertificadoSanitarioTrevanne);
    ASSERT_EQ(paginas.size(), 1u);
    Confere(paginas, {{0, 12, 4, "P1"},
                      {0, 23, 4, "P12"},
                      {0, 23, 76, "         12,000"},
                      {0, 25, 22, "N12"},
                      {0, 25, 76, "         78,000"},
                      {0, 27, 89, "REMETENTE"},
                      {0, 28, 89, "CLIENTE"},
                      {0, 35, 75, hoje_dia}});
    // The left part of the footer, where the other form has its transport, must be blank. The
    // check stops at column 88 because the sender and the consignee begin in 89.
    for (int linha : {27, 28, 29, 30}) EXPECT_EQ(Em(paginas[0], linha, 1, 88), "") << linha;
    EXPECT_EQ(Em(paginas[0], 33, 1, 200), "");  // no copies
    EXPECT_EQ(Em(paginas[0], 35, 1, 74), "");   // no city
}

TEST_F(Layouts, TrevanneCertificateWithAnotherValueStartsTheFooterOnTheRunningLine) {
    fresh.Session().Execute("UPDATE KORVA_VEN.PRODUTO SET COMESTIVEL = 2 WHERE SEQUENCIAL_PRODUTO = 1");
    Linhas(13);
    const auto paginas = Imprime(ImprimeCertificadoSanitarioTrevanne);
    ASSERT_EQ(paginas.size(), 2u);
    Confere(paginas, {{0, 24, 22, "N13"},
                      {0, 24, 124, "CONTINUA..."},
                      {0, 34, 75, FormatDateTime("DD", Date())},
                      {1, 12, 4, "P13"}});
}

TEST_F(Layouts, TrevanneGuideAlwaysPrintsCopiesAndTodaysDate) {
    Linhas(1);
    form.Vias = 0;
    form.DataEmissao = EncodeDate(2020, 1, 5);  // never read
    form.Consignatario = "TYPED";               // the typed consignee only in the footer
    const auto paginas = Imprime(ImprimeGuiaTransitoTrevanne);
    // Copies of 0 print as "00" rather than as a blank cell. The old date in the form differs from
    // today in its year, so a footer that used it would fail on the last cell.
    Confere(paginas, {{0, 15, 5, "P1"},
                      {0, 26, 20, "N1"},
                      {0, 29, 90, "TYPED"},
                      {0, 34, 70, "00"},
                      {0, 36, 95, FormatDateTime("DD", Date())},
                      {0, 36, 108, NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Date()).Mes))},
                      {0, 36, 131, FormatDateTime("YY", Date())}});
    EXPECT_EQ(form.UltimoCons, "CLIENTE");
}

// An item takes one line, or two with a validity text, so the number of items on a page varies.
// The page break is decided by the lines already used when the next item comes.
TEST_F(Layouts, PresvaneValidityLinesAndPageBreaks) {
    struct Caso {
        const char* name;
        Rotina rotina;
        bool primeiro_sem_validade;
        int itens_pagina1, ultima_linha, marcador;
    };
    const Caso casos[] = {
        // 20 lines used before the 11th item, 22 before the 12th: the guide breaks at 21.
        {"guide, every item with a validity line", ImprimeGuiaTransitoPresvane, false, 11, 36, 37},
        // The 12th item on line 36 puts its validity on 37; the certificate breaks at 22, the marker on the
        // last body line printed.
        {"certificate, the first item without one", ImprimeCertificadoSanitarioPresvane, true, 12, 37, 37},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Linhas(13);
        for (size_t i = 0; i < form.Itens.Data.size(); ++i)
            form.Itens.Data[i]["producao_validade_produto"] = i == 0 && c.primeiro_sem_validade ? " " : " VAL ";
        form.Itens.First();
        const auto paginas = Imprime(c.rotina);
        ASSERT_EQ(paginas.size(), 2u);
        // A validity line is 150 characters wide, columns 7 to 156. Only the first 128, up to
        // column 134, are compared on the last line, as the marker may start in 135.
        const std::string validade = "VAL" + std::string(147, '*');
        // The marker at column 135 covers the end of a validity line on its line.
        Confere(paginas, {{0, c.ultima_linha, 7, validade.substr(0, 128)},
                          {0, c.marcador, 135, "CONTINUA..."},
                          {1, 15, 7, "P" + std::to_string(c.itens_pagina1 + 1)},
                          {1, 16, 7, validade}});
        // The last item of page 1 stands directly above its own validity line.
        EXPECT_EQ(Em(paginas[0], c.ultima_linha - 1, 7, 3), "P" + std::to_string(c.itens_pagina1));
    }
    // Unticked, no validity line.
    Linhas(2);
    form.Itens.Data[0]["producao_validade_produto"] = "VAL";
    form.ImprimeDataValidade = false;
    const auto paginas = Imprime(ImprimeGuiaTransitoPresvane);
    Confere(paginas, {{0, 16, 7, "P2"}});
}

TEST_F(Layouts, PresvaneFooter) {
    Linhas(2);
    // Set on the first row only, so that the footer shows which row it reads its origin from.
    form.Itens.Data[0]["ESTABELECIMENTO_ORIGEM"] = "ORIGEM";
    form.Itens.Data[0]["QUANTIDADE"] = "1234.5";
    form.Vias = 3;
    form.DataEmissao = EncodeDate(2026, 12, 10);
    form.Observacao.Lines = {"OBSERVACAO"};
    auto paginas = Imprime(ImprimeCertificadoSanitarioPresvane);
    Confere(paginas, {{0, 15, 113, "    1.234,50"},  // the certificate's quantity in 12
                      {0, 17, 7, "OBS: OBSERVACAO" + std::string(135, '*')},
                      {0, 38, 93, "          3,000"},
                      {0, 43, 35, "MARCA - S.I.F 1234"},  // the last row's origin
                      {0, 44, 28, "CAMINHAO"},
                      {0, 47, 94, "03"},
                      {0, 51, 67, "                 CHAPECO"},
                      {0, 51, 115, "10"},
                      {0, 51, 124, "Dezembro"},
                      {0, 51, 152, "2026"}});
    // Column 109 comes right after the weight total, which takes 15 columns from 93.
    EXPECT_EQ(Em(paginas[0], 38, 109, 20), "");  // no quantity total
    // Under METODO_C without the transfer split the origin cell stays empty.
    MetodoC(true);
    paginas = Imprime(ImprimeGuiaTransitoPresvane);
    EXPECT_EQ(Em(paginas[0], 43, 1, 94), "");
    EXPECT_EQ(Em(paginas[0], 15, 113, 9), " 1.234,50");  // the guide's quantity in 9
}

// The second row differs from the first in consignee and destination, which under METODO_C makes
// the footer name several instead of the first row's.
TEST_F(Layouts, DiversosUnderMethodCAfterTheFirstItem) {
    MetodoC(true);
    Linhas(2);
    form.Itens.Data[1]["CONSIGNATARIO"] = "OUTRO";
    form.Itens.Data[1]["DESTINO"] = "OUTRO DESTINO";
    form.Itens.First();
    auto paginas = Imprime(ImprimeGuiaTransitoLumaris);
    Confere(paginas, {{0, 28, 97, "DIVERSOS"}, {0, 30, 90, "DIVERSOS"}});
    // Typed texts win; a one-row document never goes to several consignees.
    form.Verificado = false;
    form.Consignatario = "TYPED";
    paginas = Imprime(ImprimeGuiaTransitoLumaris);
    Confere(paginas, {{0, 28, 97, "TYPED"}, {0, 30, 90, "DIVERSOS"}});
    form.Verificado = false;
    form.Consignatario = "";
    // The dataset still has two different rows; the count in the form is what makes this a one-row
    // document, so the first row's consignee is printed.
    form.QuantidadeRegistros = 1;
    paginas = Imprime(ImprimeGuiaTransitoLumaris);
    Confere(paginas, {{0, 28, 97, "CLIENTE"}});
}

TEST_F(Layouts, TypedTextsOfBlanksOnlyComeFromTheFirstRow) {
    Linhas(1);
    // Two emptiness tests are told apart: a sender of blanks counts as empty and is replaced by
    // the row's, while a destination of blanks is printed as it is.
    form.Remetente = "   ";
    form.Destino = "   ";
    const auto paginas = Imprime(ImprimeGuiaTransitoLumaris);
    Confere(paginas, {{0, 27, 92, "REMETENTE"}});
    EXPECT_EQ(Em(paginas[0], 30, 90, 10), "");  // the footer's emptiness test prints the blanks
}

// The edible check's tag, statement and silent refusal.
TEST_F(Layouts, EdibleCheckStatementsAndRefusal) {
    struct Caso {
        Rotina rotina;
        const char* etiqueta;
    };
    // The four routines share one statement and differ only in the tag after SELECT.
    const Caso casos[] = {{ImprimeCertificadoSanitarioLumaris, "/*PRG#8936*/"},
                          {ImprimeCertificadoSanitarioXantorAlimentos, "/*PRG#8992*/"},
                          {ImprimeCertificadoSanitarioTrevanne, "/*PRG#8641*/"},
                          {ImprimeGuiaTransitoTrevanne, "/*PRG#8637*/"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        Linhas(1);
        const auto gravadas = Recorded([&] { Imprime(c.rotina); });
        ASSERT_FALSE(gravadas.empty());
        // It must be the first statement recorded, so the check runs ahead of every other access
        // to the database. The text is compared whole, line ends included. The list key 0 is
        // written into it, hence no binds.
        EXPECT_EQ(gravadas[0].Text, std::string("SELECT ") + c.etiqueta +
                                        " DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL \r\n"
                                        "  FROM KORVA_MAT.NOTA_SAIDA NOTA \r\n"
                                        "     , KORVA_VEN.ITEM_SAIDA_PRODUTO ITEM \r\n"
                                        "     , KORVA_VEN.PRODUTO PROD\r\n"
                                        " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA\r\n"
                                        "   AND ITEM.SEQUENCIAL_PRODUTO    = PROD.SEQUENCIAL_PRODUTO \r\n"
                                        "   AND NOTA.SEQUENCIAL_PEDIDO     IN (SELECT NUMERO FROM "
                                        "KORVA.CLAUSULA_IN WHERE CHAVE = 0)\r\n");
        EXPECT_TRUE(gravadas[0].Binds.empty());
    }
    // Orders only under another key: nothing for key 0, so the message and a silent abort, before any
    // print or stamp.
    fresh.Session().Execute("UPDATE KORVA.CLAUSULA_IN SET CHAVE = 1");
    // Removes the stamps left by the prints above; without this the count at the end could not
    // show that the refused prints stamped nothing.
    fresh.Session().Execute("UPDATE KORVA_PCP.LOTE_ENTRADA SET TIPO_DOCUMENTO = NULL");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        Linhas(1);
        // The reply to the error message is queued before the print, which then ends with EAbort,
        // the exception that is conventionally not shown to the user.
        user.Answer(mrOk);
        EXPECT_THROW(Imprime(c.rotina), EAbort);
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, "Não há produtos para imprimir!");
        EXPECT_EQ(user.Messages[0].kind, mtError);
        // Emptied so that the next routine again finds exactly one message.
        user.Messages.clear();
        EXPECT_TRUE(form.Relatorio1.Documento().Paginas[0].Celulas.empty());
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"), "0");
    }
}

TEST_F(Layouts, StampingOnceByDocumentKindAndNeverWithoutRows) {
    struct Caso {
        int tipo;
        const char* letra;
    };
    // The same guide routine is printed each time, so the letter depends on TipoDocumento and not
    // on the routine: 0 gives G, 1 and 2 give C. The batches are not reset between rounds, so the
    // second round also shows that C replaces an earlier G.
    for (const Caso c : {Caso{0, "G"}, Caso{1, "C"}, Caso{2, "C"}}) {
        SCOPED_TRACE(c.tipo);
        form.TipoDocumento = c.tipo;
        Linhas(3);
        const auto gravadas = Recorded([&] { Imprime(ImprimeGuiaTransitoLumaris); });
        int blocos = 0;
        for (const auto& r : gravadas) {
            // The stamp is a PL/SQL block, recognised by its BEGIN at the very start; queries and
            // other statements are passed over. Three rows must still give a single block, because
            // its loop covers the orders of the list.
            if (r.Text.rfind("BEGIN", 0) != 0) continue;
            ++blocos;
            EXPECT_NE(r.Text.find("FOR REG IN (SELECT LE.ID_LOTE_ENTRADA\r\n"), std::string::npos);
            EXPECT_NE(r.Text.find("AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE "
                                  "CHAVE = 0))\r\n LOOP"),
                      std::string::npos);
            ASSERT_EQ(r.Binds.size(), 2u);
            EXPECT_EQ(r.Binds[0].Name, "TIPO_DOCUMENTO");
            EXPECT_EQ(r.Binds[0].Val.ToString(), c.letra);
            EXPECT_EQ(r.Binds[1].Val.AsInteger(), 77);
        }
        EXPECT_EQ(blocos, 1);
        // Only the first batch gets the letter and the number 77. The second has neither, and as
        // NULL adds nothing to a joined text in Oracle, it reads just "-".
        EXPECT_EQ(Rows("SELECT NVL(TIPO_DOCUMENTO, '-') || NUMERO_DOCUMENTO FROM KORVA_PCP.LOTE_ENTRADA "
                       "ORDER BY ID_LOTE_ENTRADA"),
                  std::string(c.letra) + "77|-");
    }
    // Back to unstamped, so that the print without rows is judged by what it does itself.
    fresh.Session().Execute("UPDATE KORVA_PCP.LOTE_ENTRADA SET TIPO_DOCUMENTO = NULL, NUMERO_DOCUMENTO = NULL");
    Linhas(0);
    const auto gravadas = Recorded([&] { Imprime(ImprimeGuiaTransitoPresvane); });
    for (const auto& r : gravadas) EXPECT_NE(r.Text.rfind("BEGIN", 0), 0u);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"), "0");
    // The Presvane certificate's cursor carries its tag.
    Linhas(1);
    const auto presvane = Recorded([&] { Imprime(ImprimeCertificadoSanitarioPresvane); });
    bool marcou = false;
    for (const auto& r : presvane)
        if (r.Text.rfind("BEGIN", 0) == 0)
            marcou = r.Text.find("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA") != std::string::npos;
    EXPECT_TRUE(marcou);
}

TEST_F(Layouts, EmptyDocumentPrintsStarLinesAndOneFooter) {
    Linhas(0);
    const auto paginas = Imprime(ImprimeGuiaTransitoXantorAlimentos);
    ASSERT_EQ(paginas.size(), 1u);
    // Reading 200 columns from the first one also proves that nothing stands before column 13 or
    // after the 125 stars, which end in 137.
    for (int l = 12; l <= 23; ++l) EXPECT_EQ(Em(paginas[0], l, 1, 200), std::string(12, ' ') + std::string(125, '*'));
    Confere(paginas, {{0, 24, 75, "          0,000"}});
    EXPECT_EQ(Em(paginas[0], 24, 1, 60), "");  // no row, no notes
}

}  // namespace

/*
 * Drives the product import list and its detail form through their click handlers, with scripted
 * user answers, and checks what lands in the database. Tests seed rows, open the list with Lista,
 * queue the clicks and answers the dialogs will consume, call a handler, then compare stored rows,
 * messages or colours with literal text. The queueing has to come before the handler call and
 * follow the order of the dialogs. ListaTest supplies four seeded imports that most expectations
 * count on, while the test for new imports uses the bare fixture because it expects an empty
 * table.
 */
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"

#include "supplier_files/tests/importacao_fixture.h"

#include <gtest/gtest.h>

namespace {

using importacao_test::ImportacaoTest;

// The values of a field over every row, joined by "|".
std::string Coluna(TDataSet* ds, const char* campo) {
    // A null field adds an empty piece, so the values null, null, 555, 666 give "||555|666". An
    // empty dataset and a single row with a null value both give "", so compare a column that is
    // never null to tell them apart.
    std::string out;
    bool primeiro = true;
    for (ds->First(); !ds->Eof(); ds->Next(), primeiro = false)
        out += (primeiro ? "" : "|") + ds->FieldByName(campo)->AsString();
    // Puts the cursor back on the first row, since the loop leaves it at Eof.
    ds->First();
    return out;
}

// GoogleTest builds a new fixture object and runs SetUp for every test, so these rows are seeded
// anew each time. Changing them shifts the expected id lists, the document lists and the row
// numbers in the colour test.
class ListaTest : public ImportacaoTest {
protected:
    void SetUp() override {
        ImportacaoTest::SetUp();
        Importacao(1, 1, "P");
        Importacao(2, 1, "C");
        Importacao(3, 2, "P");  // a company the user may not see
        Importacao(4, 1, "I", "9");
        // Two files on import 4 make it fill two rows of the list, one per document number.
        // Imports without a file still get one row, with an empty document.
        Arquivo(40, 4, "a.txt", {{"C1", 10, 1}}, 555);
        Arquivo(41, 4, "b.txt", {{"C2", 10, 1}}, 666);
    }
};

// In the hand-over, id 0 asks for no particular import and empresa 0 for no particular company.
// Both expected strings are in the format of Coluna and depend on the row order.
struct BuscaCaso {
    const char* nome;
    double id, empresa;
    const char* ids;
    const char* documentos;
};
const BuscaCaso kBuscas[] = {
    {"every import of the company in any status", 0, 1, "1|2|4|4", "||555|666"},
    {"company 0 stands for every company the user sees", 0, 0, "1|2|4|4", "||555|666"},
    {"the order's import alone", 4, 1, "4|4", "555|666"},
    {"an import of a hidden company is not found", 3, 0, "", ""},
};

TEST_F(ListaTest, SearchFollowsTheHandOverAndTheVisibleCompanies) {
    for (const auto& c : kBuscas) {
        SCOPED_TRACE(c.nome);
        auto* lista = Lista(c.id, c.empresa);
        EXPECT_EQ(Coluna(lista->MainTable, "ID_IMPORTACAO_PRODUTO"), c.ids);
        EXPECT_EQ(Coluna(lista->MainTable, "NUMERO_DOCUMENTO"), c.documentos);
        const std::string sql = lista->MainTable->SQL().Text();
        // The marker must be in the SQL exactly when an import id was handed over, which shows
        // that the id narrows the query itself.
        EXPECT_EQ(sql.find("/*CRITERIO-IMPORTADO(I)*/") != std::string::npos, c.id != 0) << sql;
        lista->Free();
    }
}

TEST_F(ImportacaoTest, ANewImportStartsPendingAndTheOrderLearnsItsIdEvenUnsaved) {
    auto* lista = Lista();
    // Leaves the detail form without saving and answers No to its question. The id must reach
    // DadosImportacao all the same, while the table stays empty.
    user.In("F_OrdemRecebimentoImportarProdutoDetalhe").Click("B_Sair");
    user.Answer(mrNo);
    lista->Novo1Click(lista);
    EXPECT_EQ(lista->DadosImportacao.id_importacao_produto, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO"), "0");

    user.In("F_OrdemRecebimentoImportarProdutoDetalhe").Click("B_Grava");
    lista->Novo1Click(lista);
    // The abandoned id 1 is not handed out again, so the first row actually stored has id 2.
    EXPECT_EQ(lista->DadosImportacao.id_importacao_produto, 2);
    // NVL and NVL2 turn nulls into "-", and the creation date is reduced to "data" so that the
    // expected text doesn't depend on the clock.
    EXPECT_EQ(Rows("SELECT CODIGO_EMPRESA || '/' || CODIGO_FORNECEDOR || '/' || STATUS || '/' || ORIGEM || '/' || "
                   "NVL(LAYOUT, '-') || '/' || USUARIO_CRIACAO || '/' || ID_LAYOUT_ARQUIVO_EXP_REC || '/' || "
                   "NVL2(DATA_CRIACAO, 'data', '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = 2"),
              "1/100/P/R/-/TESTE/5/data");
    lista->Free();
}

TEST_F(ListaTest, ARowSavedWithAnotherOriginGetsLayout206AndTheOrdersLayout) {
    // Layout id 3 differs from the expected 5, so the check fails if saving leaves the old value
    // in place.
    fresh.Exec(
        "UPDATE KORVA_VEN.IMPORTACAO_PRODUTO SET ORIGEM = NULL, ID_LAYOUT_ARQUIVO_EXP_REC = 3 "
        "WHERE ID_IMPORTACAO_PRODUTO = 1");
    auto* lista = Lista(1);
    user.In("F_OrdemRecebimentoImportarProdutoDetalhe").Click("B_Grava");
    lista->Altera1Click(lista);
    EXPECT_EQ(Rows("SELECT LAYOUT || '/' || ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.IMPORTACAO_PRODUTO "
                   "WHERE ID_IMPORTACAO_PRODUTO = 1"),
              "206/5");
    lista->Free();
}

struct StatusCaso {
    const char* status;
    bool permitido;
};
// Shared by the delete and cancel tests. Each loop restores what a permitted case removed, so the
// cases don't depend on their order.
const StatusCaso kStatus[] = {{"P", true}, {"D", true}, {"I", false}, {"C", false}};

TEST_F(ListaTest, OnlyPendingAndDivergentImportsAreDeleted) {
    for (const auto& c : kStatus) {
        SCOPED_TRACE(c.status);
        fresh.Exec("UPDATE KORVA_VEN.IMPORTACAO_PRODUTO SET STATUS = '" + std::string(c.status) +
                   "' WHERE ID_IMPORTACAO_PRODUTO = 1");
        auto* lista = Lista(1);
        lista->Show();
        user.Messages.clear();
        user.Answer(mrYes);
        // A refused deletion shows a second dialog after the confirmation, hence the extra answer
        // and the two messages expected below.
        if (!c.permitido) user.Answer(mrOk);
        try {
            lista->B_ExcluiClick(lista);
        } catch (const EAbort&) {
        }
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = 1"),
                  c.permitido ? "0" : "1");
        // ASSERT rather than EXPECT, because Messages[1] is read next and must exist.
        ASSERT_EQ(user.Messages.size(), c.permitido ? 1u : 2u);
        if (!c.permitido) {
            EXPECT_EQ(user.Messages[1].text,
                      "ATENÇÃO! A Exclusão poderá ser feita somente para registros \"Pendentes\" e \"Divergentes\". "
                      "Por favor verifique.");
        }
        lista->Free();
        // Puts back the deleted import, since the next case updates its status and would otherwise
        // match no row.
        if (c.permitido) Importacao(1, 1, "P");
    }
}

TEST_F(ListaTest, CancelFreesTheDispatchListOfPendingAndDivergentImports) {
    fresh.Exec("INSERT INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    for (const auto& c : kStatus) {
        SCOPED_TRACE(c.status);
        fresh.Exec("UPDATE KORVA_VEN.IMPORTACAO_PRODUTO SET SEQUENCIAL_ROMANEIO = 9, STATUS = '" +
                   std::string(c.status) + "' WHERE ID_IMPORTACAO_PRODUTO = 4");
        auto* lista = Lista(4);
        lista->Show();
        user.Messages.clear();
        user.Answer(mrYes);
        if (!c.permitido) user.Answer(mrOk);
        // B_FiltroClick is the cancel action, whatever its name suggests.
        lista->B_FiltroClick(lista);
        EXPECT_EQ(
            Rows("SELECT STATUS || '/' || NVL(TO_CHAR(SEQUENCIAL_ROMANEIO), '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO "
                 "WHERE ID_IMPORTACAO_PRODUTO = 4"),
            c.permitido ? "C/-" : std::string(c.status) + "/9");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO"), c.permitido ? "0" : "1");
        lista->Free();
        // The permitted case deleted dispatch list 9, so it is inserted again for the next status.
        if (c.permitido)
            fresh.Exec("INSERT INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    }
}

TEST_F(ListaTest, CancelIsRefusedWhileAReceiptUsesTheDispatchListAndDeletesNothingWithoutOne) {
    fresh.Exec("INSERT INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    fresh.Exec("INSERT INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (8, 1)");
    fresh.Exec(
        "UPDATE KORVA_VEN.IMPORTACAO_PRODUTO SET SEQUENCIAL_ROMANEIO = 9, STATUS = 'D' "
        "WHERE ID_IMPORTACAO_PRODUTO = 4");
    // The receipt refers to the dispatch list through NUMERO_ROMANEIO = 9, and that link is what
    // blocks the cancel although status D would allow it.
    fresh.Exec(
        "INSERT INTO KORVA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, DATA_RECEPCAO, NUMERO_ROMANEIO) "
        "VALUES (31, TO_DATE('05/03/2026', 'DD/MM/YYYY'), 9)");
    auto* lista = Lista(4);
    lista->Show();
    user.Answer(mrYes).Answer(mrOk);
    lista->B_FiltroClick(lista);
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[1].caption, "Erro");
    EXPECT_EQ(user.Messages[1].text,
              "Não será possivel desfazer a importação, pois o romaneio \"9\" já está sendo utilizado na recepção de "
              "produtos \"31\" - Data \"05/03/2026\".\r\n Processo Cancelado!");
    EXPECT_EQ(Rows("SELECT STATUS || '/' || SEQUENCIAL_ROMANEIO FROM KORVA_VEN.IMPORTACAO_PRODUTO "
                   "WHERE ID_IMPORTACAO_PRODUTO = 4"),
              "D/9");
    // The open dataset must still show D too, so a refusal leaves no changed status on screen.
    EXPECT_EQ(lista->MainTable->FieldByName("STATUS")->AsString(), "D");
    lista->Free();

    // Import 1 has no dispatch list. Cancelling it must set C and leave both 8 and 9 in place,
    // which catches a delete that runs without a matching number.
    lista = Lista(1);
    lista->Show();
    user.Answer(mrYes);
    lista->B_FiltroClick(lista);
    EXPECT_EQ(Scalar("SELECT STATUS FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = 1"), "C");
    EXPECT_EQ(Rows("SELECT SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO ORDER BY 1"), "8|9");
    lista->Free();
}

TEST_F(ListaTest, RowsAreColouredByStatusAndTheSelectedRowStandsOut) {
    // Import 5 becomes the last of five rows: 0 and 1 are imports 1 and 2, rows 2 and 3 are the
    // two files of import 4, and row 4 is this one.
    Importacao(5, 1, "D");
    auto* lista = Lista(0);
    auto* view = lista->cxGridPrincipalDBTableView;
    lista->MainTable->Last();  // the current row is drawn selected
    struct Cor {
        int linha;
        TColor texto;
    };
    const Cor cores[] = {{0, clBlack}, {1, clRed}, {2, clBlue}};
    for (const auto& c : cores) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(view->DrawCell(c.linha, 0)->Font.Color, c.texto);
    }
    auto selecionada = view->DrawCell(4, 0);
    EXPECT_EQ(selecionada->Font.Color, clWhite);
    // TColor keeps red in the low byte, so this is red 10, green 36, blue 106.
    EXPECT_EQ(selecionada->Brush.Color, 10 | (36 << 8) | (106 << 16));
    // Moving the cursor away deselects row 4, which then shows the purple text of status D.
    lista->MainTable->First();
    EXPECT_EQ(view->DrawCell(4, 0)->Font.Color, 0x800080);
    lista->Free();
}

}  // namespace

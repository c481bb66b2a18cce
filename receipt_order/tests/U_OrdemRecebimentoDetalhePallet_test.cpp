// Pallets suggested per product, stored one by one, their labels sent raw to the label printer.

#include "receipt_order/U_OrdemRecebimentoDetalhePallet.h"

#include <string>
#include <vector>

#include "platform/os/printers.h"
#include "receipt_order/tests/ordem_fixture.h"
#include "testkit/recording_printer.h"

#include <gtest/gtest.h>

namespace {

using ordem_test::DetalheTest;

// Drives the pallet dialog of a receipt order with a scripted user and checks what it suggests,
// what it writes to KORVA_PCP.PALLET and what reaches a recording printer. The fixture fills the
// tables first, then NoDialogo hands the steps over and opens the dialog from the order's detail
// form. Results are read back by SQL, from the user's messages and from the printer's jobs. The
// last test needs no form or tables: it calls PreencheEtiqueta, the filling of label markers,
// directly.
constexpr const char* kDialogo = "F_OrdemRecebimentoDetalhePallet";
// Must equal the key written out in the NOTA_ENTRADA insert of SetUp. The order carries this
// constant and the invoice carries the literal, so changing one alone parts the order from its
// invoice.
const std::string kChave = "43241211222333000181550010000012341123456784";

// Products of the entry invoice of key kChave (materials 901 to 905) and one without an invoice item;
// pallet model 1 (40 per pallet, layout 1), model 2 (standard quantity 0); layout 1 prints two labels
// per pallet.
class PalletTest : public DetalheTest {
protected:
    // The base SetUp runs first because the inserts go through the inherited fresh connection.
    // Models and layout come next, then the order, and only then its items, which need the order's
    // number.
    void SetUp() override {
        DetalheTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "CHAVE_ACESSO_NFE) VALUES (1, 1, 1234, '1', '43241211222333000181550010000012341123456784')",
                 "INSERT INTO KORVA_PCP.MODELO_PALLET (ID_MODELO_PALLET, DESCRICAO, TIPO, QUANTIDADE_PADRAO, "
                 "QUANTIDADE_MINIMA, QUANTIDADE_MAXIMA, ID_LAYOUT_PALLET, ID_LAYOUT_CAIXA, DESMONTAR_PALLET, "
                 "CODIGO_CLIENTE, TARA_PALLET, TARA_RACK, TARA_STRETCH, TARA_CANTONEIRA) "
                 "VALUES (1, 'PALLET PADRAO', 'P', 40, 10, 50, 1, 0, 1, 0, 25, 0, 0.5, 1)",
                 "INSERT INTO KORVA_PCP.MODELO_PALLET (ID_MODELO_PALLET, DESCRICAO, TIPO, QUANTIDADE_PADRAO, "
                 "ID_LAYOUT_PALLET) VALUES (2, 'SEM PADRAO', 'P', 0, 0)",
                 "INSERT INTO KORVA_PCP.MODELO_PALLET (ID_MODELO_PALLET, DESCRICAO, TIPO, QUANTIDADE_PADRAO) "
                 "VALUES (3, 'EXPEDICAO', 'X', 10)",
                 "INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, NOVO_LAYOUT, LAYOUT_ETIQUETA, SQL) "
                 "VALUES (1, 'ETIQUETA PALLET', 1, "
                 "'^XA^FD<<id_pallet>>|<<Codigo_Produto>>|<<TEXTO>>|<<SEM_COLUNA>>|Produção^XZ', "
                 "'SELECT P.ID_PALLET, R.CODIGO_PRODUTO, ''v<<N>>'' || CHR(9) || N.N TEXTO, N.N FROM KORVA_PCP.PALLET "
                 "P "
                 "JOIN KORVA_VEN.PRODUTO R ON R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
                 "CROSS JOIN (SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL) N "
                 "WHERE P.ID_PALLET = :ID_PALLET ORDER BY N.N')",
             })
            fresh.Exec(sql);
        //  code, material, unit, invoice quantity (<0: no invoice item), net weight
        struct {
            // The one number serves as product, material and invoice item key, so P901 can be
            // followed through all the tables by 901.
            int id;
            const char* unidade;
            // The values pick the branches of the suggestion: CX counts as volumes directly, KG is
            // divided by the net weight, 80.04 goes just over two full pallets, weight 0 allows no
            // division, and a negative quantity leaves the product without an invoice item.
            double quantidade, peso;
        } const produtos[] = {{901, "CX", 100, 1},   {902, "CX", 80, 1}, {903, "KG", 2000, 20},
                              {904, "CX", 80.04, 1}, {905, "KG", 10, 0}, {906, "CX", -1, 1}};
        ordem = Ordem({{"PALETIZAR", "1"},
                       {"TIPO_PALLET", "'M'"},
                       {"ID_MODELO_PALLET", "1"},
                       {"CHAVE_ACESSO_NFE", "'" + kChave + "'"}});
        for (const auto& p : produtos) {
            const std::string id = std::to_string(p.id);
            fresh.Exec(
                "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                "DESCRICAO_FATURAMENTO, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (" +
                id + ", 'P" + id + "', 'Produto " + id + "', 'Produto " + id + "', " + id + ", " +
                std::to_string(p.peso) + ")");
            // Only a negative quantity skips the insert; a 0 would still create an invoice item,
            // which is a different case from having none.
            if (p.quantidade >= 0)
                fresh.Exec(
                    "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                    "CODIGO_MATERIAL, UNIDADE_ENTRADA, QUANTIDADE_UND) VALUES (" +
                    id + ", 1, " + id + ", '" + p.unidade + "', " + std::to_string(p.quantidade) + ")");
            ItemProgramado(ordem, p.id, "L");
        }
        // Has no WHERE, so it must follow the loop to reach every scheduled item. The stored
        // pallet is expected to show this 1 as its CODIGO_ALMOXARIFADO.
        fresh.Exec("UPDATE KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO SET CODIGO_ALMOXARIFADO = 1");
        // The second argument is the spooler's default queue, which the dialog is expected to
        // preselect.
        printer.SetQueues({"Epson_LX", "Zebra"}, "Zebra");
    }
    // Opens the pallet dialog of the order, runs the user's steps in it, then closes it.
    void NoDialogo(const std::function<void(testkit::ScriptedUser&)>& passos,
                   const std::function<void(TF_OrdemRecebimentoDetalhePallet&)>& antes_de_fechar = {}) {
        // The steps are handed over before the click, since they act on a form that exists only
        // once the button has opened it. The closing step is added last, so antes_de_fechar sees
        // the dialog after all of passos and while it is still open.
        NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            passos(user);
            user.In(kDialogo).Do("close", [&](TCustomForm& f) {
                if (antes_de_fechar) antes_de_fechar(static_cast<TF_OrdemRecebimentoDetalhePallet&>(f));
                f.Close();
            });
            d.btnGerarPallets->Click();
        });
    }
    // One text per pallet in ID_PALLET order. Nulls show as '-', and values that vary by run are
    // reduced: the terminal to 'T' when present, the opening date to its year.
    std::string Pallets() {
        return Rows(
            "SELECT SEQUENCIAL_PRODUTO || '/' || SITUACAO || '/' || ORIGEM || '/' || TIPO || '/' || USUARIO_ABERTURA "
            "|| '/' || NVL(TO_CHAR(CODIGO_CLIENTE), '-') || '/' || DESMONTAR_AUTOMATICO || '/' || TARA_PALLET || '/' "
            "|| TARA_STRECH || '/' || QUANTIDADE_PADRAO || '/' || QUANTIDADE_MINIMA || '/' || QUANTIDADE_MAXIMA || "
            "'/' || NVL(TO_CHAR(ID_LAYOUT_EXP_PALLET), '-') || '/' || NVL(TO_CHAR(ID_LAYOUT_EXP_CAIXA), '-') || '/' "
            "|| CODIGO_ALMOXARIFADO || '/' || NVL2(NOME_TERMINAL, 'T', '-') || '/' || "
            "TO_CHAR(DATA_ABERTURA, 'YYYY') FROM KORVA_PCP.PALLET ORDER BY ID_PALLET");
    }
    // Generates: quantity of the first row, both rows marked with "Selecionar Todos", "Gerar", Yes, then
    // the answer to the outcome's box.
    void Gera(testkit::ScriptedUser& u, const std::string& quantidade) {
        // The quantity is typed before everything is marked, and only in row 0; the other rows
        // keep the suggestion they were opened with. Marking includes rows whose suggestion is
        // empty.
        u.In(kDialogo)
            .Select("cmbImpressora", "Zebra")
            .EditCell("grdProdutosPallet", 0, "QUANTIDADE_IMPRESSAO", quantidade)
            .Click("b_SelecionarTodos")
            .Click("btnGerar");
        u.Answer(mrYes).Answer(mrOk);
    }

    int ordem = 0;
    testkit::RecordingPrinter printer;
};

TEST_F(PalletTest, ProductsSuggestPalletsByTheModelsStandardQuantity) {
    struct Linha {
        std::string produto, quantidade, volumes, sugeridos;
    };
    // P903 is in KG: 2000 / 20 = 100 volumes, so 3 pallets. P904 has 80.04 / 40 = 2.001, which
    // still takes a third pallet. P905 has weight 0, so its volumes stay empty, and P906 has no
    // invoice quantity at all.
    const std::vector<Linha> padrao = {
        {"P901", "100", "100", "3"},     {"P902", "80", "80", "2"}, {"P903", "2000", "100", "3"},
        {"P904", "80,04", "80,04", "3"}, {"P905", "10", "", ""},    {"P906", "", "", ""},
    };
    // Walks the dialog's own query and leaves it at the end, so First() is needed for the second
    // reading. The quantity to print must start equal to the suggestion, even when empty, and no
    // row may start marked.
    auto le = [](TF_OrdemRecebimentoDetalhePallet& p) {
        std::vector<Linha> linhas;
        TQuery* q = p.Q_ProdutosPallet;
        for (q->First(); !q->Eof(); q->Next()) {
            linhas.push_back({q->FieldByName("CODIGO_PRODUTO")->AsString(), q->FieldByName("QUANTIDADE")->AsString(),
                              q->FieldByName("VOLUMES_CALCULADOS")->AsString(),
                              q->FieldByName("PALLETS_SUGERIDOS")->AsString()});
            EXPECT_EQ(q->FieldByName("QUANTIDADE_IMPRESSAO")->AsString(), linhas.back().sugeridos);
            EXPECT_EQ(q->FieldByName("GERAR")->AsInteger(), 0);
        }
        return linhas;
    };
    // Filled inside the steps and compared after the dialog has closed, when its queries and combo
    // box are no longer at hand.
    std::vector<Linha> com_padrao, sem_padrao;
    std::vector<std::string> impressoras, modelos;
    std::string escolhida;
    NoDialogo([&](testkit::ScriptedUser& u) {
        u.In(kDialogo).Do("reads the list", [&](TCustomForm& f) {
            auto& p = static_cast<TF_OrdemRecebimentoDetalhePallet&>(f);
            com_padrao = le(p);
            for (int i = 0; i < p.cmbImpressora->Items.Count(); ++i) impressoras.push_back(p.cmbImpressora->Items[i]);
            escolhida = p.cmbImpressora->Text();
            // No First() here: the loop starts at the row where the dialog left the query, and the
            // full list expected below holds only if that is the first one.
            for (TQuery* m = p.Q_Modelo; !m->Eof(); m->Next())
                modelos.push_back(m->FieldByName("DESCRICAO")->AsString());
        });
        // A model without a standard quantity leaves the suggestions empty instead of failing the list.
        u.In(kDialogo).Select("cmbModeloPallet", "SEM PADRAO").Do("reads it again", [&](TCustomForm& f) {
            sem_padrao = le(static_cast<TF_OrdemRecebimentoDetalhePallet&>(f));
        });
    });
    // Joins the rows into one text, as Linha has no comparison operator; a mismatch then prints
    // both whole lists.
    auto sugestoes = [](const std::vector<Linha>& v) {
        std::string s;
        for (const auto& l : v) s += l.produto + ":" + l.quantidade + ":" + l.volumes + ":" + l.sugeridos + " ";
        return s;
    };
    EXPECT_EQ(sugestoes(com_padrao), sugestoes(padrao));
    // Only the last field empties under the model with standard quantity 0; quantities and volumes
    // do not depend on the model.
    EXPECT_EQ(sugestoes(sem_padrao), "P901:100:100: P902:80:80: P903:2000:100: P904:80,04:80,04: P905:10:: P906::: ");
    EXPECT_EQ(impressoras, (std::vector<std::string>{"Epson_LX", "Zebra"}));
    EXPECT_EQ(escolhida, "Zebra") << "the spooler's default";
    EXPECT_EQ(modelos, (std::vector<std::string>{"PALLET PADRAO", "SEM PADRAO"})) << "pallet models of type P only";

    // The run's own default printer comes first when the spooler does not know it.
    os::SetProcessDefaultPrinter("Etiquetas_Doca");
    // No steps are needed, as both checks run just before closing. This is a second dialog, opened
    // after the process default was set, because the first one had already filled its printer
    // list.
    NoDialogo([&](testkit::ScriptedUser&) {},
              [&](TF_OrdemRecebimentoDetalhePallet& p) {
                  EXPECT_EQ(p.cmbImpressora->Items[0], "Etiquetas_Doca");
                  EXPECT_EQ(p.cmbImpressora->Text(), "Etiquetas_Doca");
              });
    os::SetProcessDefaultPrinter("");
}

// Follows one full run from typed quantity to printed bytes. Of six marked rows, four have a
// quantity, giving 11 pallets and, with two rows from the layout's query for each, 22 jobs.
TEST_F(PalletTest, EachPalletIsStoredThenItsLabelsGoRawToTheQueueInOrder) {
    NoDialogo([&](testkit::ScriptedUser& u) { Gera(u, "3"); });
    EXPECT_EQ(user.Messages.back().text, "Pallets gerado com Sucesso!");
    // Three pallets of the first product (3 typed), then the other marked rows' suggestions.
    const std::string primeiro =
        "901/I/E/N/TESTE/-/1/25/,5/40/10/50/1/-/1/T/" + Scalar("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL");
    const std::string pallets = Pallets();
    // Compares only the start of the text, the first pallet. The model's client 0 and box layout 0
    // are expected as null, hence '-', and the stretch tare 0.5 reads ",5" in the database's
    // number format.
    ASSERT_EQ(pallets.substr(0, primeiro.size()), primeiro) << pallets;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.PALLET WHERE SEQUENCIAL_PRODUTO = 901"), "3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.PALLET"), "11") << "3 + 2 + 3 + 3, none for empty suggestions";

    const auto jobs = printer.Jobs();
    // An ASSERT, because the loop below indexes the jobs and must not run on a shorter list.
    ASSERT_EQ(jobs.size(), 22u) << "two labels per pallet";
    // Splits the joined rows at '|'. Starting with one empty text lets the first characters be
    // appended without a special case.
    const std::vector<std::string> ids = [&] {
        std::vector<std::string> v(1);
        for (char ch : Rows("SELECT ID_PALLET FROM KORVA_PCP.PALLET ORDER BY ID_PALLET")) {
            if (ch == '|')
                v.emplace_back();
            else
                v.back() += ch;
        }
        return v;
    }();
    // Six jobs cover the three pallets of P901. Job 5, for instance, belongs to ids[2] and carries
    // label number 2. TEXTO holds <<N>> although N is a column of the query, so a second scan
    // would show up here as a number; its tab arrives as a blank.
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jobs[i].Printer, "Zebra");
        EXPECT_TRUE(jobs[i].Raw);
        // Markers in any case are filled, one of no column stays, a filled value is not scanned again and
        // its control character is a blank; the text goes in Windows-1252 with CR LF.
        EXPECT_EQ(jobs[i].Data, "^XA^FD" + ids[i / 2] + "|P901|v<<N>> " + std::to_string(i % 2 + 1) +
                                    "|<<SEM_COLUNA>>|Produ\xE7\xE3o^XZ\r\n");
    }
}

// One refused run: the SQL that brings the condition about, what the user does, and the error
// expected. When marca is false, no row is marked and quantidade is not used.
struct CasoRecusa {
    const char* nome;
    std::string preparo;  // SQL run before
    std::string quantidade;
    bool marca;
    std::string mensagem;
};

// Each refusal must come before the first insert, leaving pallets, products and printer untouched.
// The cases share one database, so a change made for one remains for the next unless it is undone
// or overwritten.
TEST_F(PalletTest, RefusalsBeforeAnyPalletInsertNothing) {
    const std::string sql_unica =
        "Atenção! O SQL do Layout Etiqueta 1 deve ser uma única consulta (SELECT). Verifique o cadastro!";
    const CasoRecusa casos[] = {
        {"a model without pallet layout", "UPDATE KORVA_PCP.MODELO_PALLET SET ID_LAYOUT_PALLET = 0", "1", true,
         "Atenção! Layout Etiqueta não informado para o Modelo de Pallet selecionado, verifique o cadastro!"},
        {"nothing marked", "", "1", false,
         "Atenção! Selecione um produto e informe a quantidade de Pallet para impressão!"},
        {"a second statement",
         "UPDATE KORVA_VEN.LAYOUT_EXP SET SQL = 'SELECT 1 X FROM DUAL WHERE 1 = :ID; DELETE FROM KORVA_VEN.PRODUTO'",
         "1", true, sql_unica},
        {"an update", "UPDATE KORVA_VEN.LAYOUT_EXP SET SQL = 'UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = :ID'", "1", true,
         sql_unica},
        {"a block", "UPDATE KORVA_VEN.LAYOUT_EXP SET SQL = 'BEGIN DELETE FROM KORVA_VEN.PRODUTO WHERE 1 = :ID; END;'",
         "1", true, sql_unica},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.preparo.empty()) fresh.Exec(c.preparo);
        NoDialogo([&](testkit::ScriptedUser& u) {
            if (c.marca) {
                Gera(u, c.quantidade);
            } else {
                // Even with nothing marked the confirmation is answered first, so the refusal is
                // the second box, closed with OK.
                u.In(kDialogo).Select("cmbImpressora", "Zebra").Click("btnGerar");
                u.Answer(mrYes).Answer(mrOk);
            }
        });
        EXPECT_EQ(user.Messages.back().text, c.mensagem);
        EXPECT_EQ(user.Messages.back().kind, mtError);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.PALLET"), "0");
        // Six proves that no layout SQL ran: a DELETE would lower the count, and the UPDATE would
        // replace descriptions so that they no longer match the pattern.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO WHERE DESCRICAO LIKE 'Produto%'"), "6");
        EXPECT_TRUE(printer.Jobs().empty());
        // Gives model 1 its layout back after the first case, or the later ones would stop at the
        // missing layout. The layout's SQL is not restored; each later case that depends on it
        // writes its own.
        fresh.Exec("UPDATE KORVA_PCP.MODELO_PALLET SET ID_LAYOUT_PALLET = 1 WHERE ID_MODELO_PALLET = 1");
    }
}

// Storing and printing alternate pallet by pallet. With 11 pallets due, the refusal of the very
// first label leaves exactly one stored, and it is not rolled back.
TEST_F(PalletTest, ARefusedJobStopsTheRunAndKeepsThePalletsStoredBeforeIt) {
    printer.Refuse("Zebra", "impressora sem papel");
    NoDialogo([&](testkit::ScriptedUser& u) { Gera(u, "3"); });
    const std::string texto = user.Messages.back().text;
    // rfind with position 0 can match only at the start, so this tests the prefix; the printer's
    // own reason is looked for separately, anywhere in the text.
    EXPECT_EQ(texto.rfind("Erro Problemas ao enviar dados para a impressora !\r", 0), 0u) << texto;
    EXPECT_NE(texto.find("impressora sem papel"), std::string::npos) << texto;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.PALLET"), "1") << "the pallet stored before its label stays";
}

// Covers the marker rules without a database. Column A's value contains a marker of column B on
// purpose: "<<a>>-<<B>>" must give "x<<B>>-y", where a second pass would give "xy-y".
TEST(PreencheEtiqueta, MarkersAreFilledInOnePass) {
    // C holds CR and LF, two control characters, and each becomes its own blank, so the result has
    // two blanks between the words.
    const std::vector<LabelColumn> colunas = {{"A", "x<<B>>"}, {"B", "y"}, {"C", "linha\r\nnova"}};
    struct {
        const char* nome;
        std::string modelo, esperado;
    } const casos[] = {
        {"any letter case", "<<a>>-<<B>>", "x<<B>>-y"},
        {"unknown kept, the next marker still filled", "<<Z>><<B>>", "<<Z>>y"},
        {"an unclosed marker stays", "<<B", "<<B"},
        {"control characters become blanks", "<<C>>", "linha  nova"},
        {"no markers", "^XA^XZ", "^XA^XZ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PreencheEtiqueta(c.modelo, colunas), c.esperado);
    }
}

}  // namespace

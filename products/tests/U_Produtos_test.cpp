// The product list: the search statement, the workflow tabs, the rights refusals and the row colours.

#include "platform/rtl/exceptions.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

struct PredicadoCase {
    const char* operador;
    const char* valor;
    std::string comparacao, parametro;
};
const PredicadoCase kPredicados[] = {
    {"Contendo", " PIC ", "LIKE :CONTEUDO ", "%PIC%"},
    {"Iniciado", "PIC", "LIKE :CONTEUDO ", "PIC%"},
    {"Finalizado", "PIC", "LIKE :CONTEUDO ", "%PIC"},
    {"=", " 4001 ", "= :CONTEUDO ", "4001"},
    {"<", "4001", "< :CONTEUDO ", "4001"},
    {"<=", "4001", "<= :CONTEUDO ", "4001"},
    {">", "4001", "> :CONTEUDO ", "4001"},
    {">=", "4001", ">= :CONTEUDO ", "4001"},
    {"<>", "4001", "<> :CONTEUDO ", "4001"},
};

TEST_F(ProdutosTest, PredicadoBindsTheValueAndAcceptsOnlyTheNineOperators) {
    TF_Produtos* f = List();
    for (const auto& c : kPredicados) {
        SCOPED_TRACE(c.operador);
        EXPECT_EQ(f->Predicado(c.operador, c.valor), c.comparacao);
        EXPECT_EQ(TF_Produtos::ValorPredicado(c.operador, c.valor), c.parametro);
    }
    EXPECT_THROW(f->Predicado("= 1 OR 1 =", "x"), Exception);
    EXPECT_EQ(f->NomeCampo("Classificação Fiscal Produto"), "Classificacao_Fiscal_Produto");
    EXPECT_EQ(f->NomeCampo("Qualquer"), "usuario_alteracao_produto");
}

TEST_F(ProdutosTest, SearchAppendsItsLinesAndUpperCasesTheBoundValue) {
    Product(2, "4002", "ALCATRA BOVINA", "7891000000021");
    Product(3, "4003", "CORAÇÃO BOVINO", "7891000000038");
    // A date with its time and one without, as the grid shows them: "16/12/2026 14:55:55", "01/11/2026".
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET DATA_CRIACAO = TO_DATE('16/12/2026 14:55:55', 'DD/MM/YYYY HH24:MI:SS'), "
        "CODIGO_FAMILIA = 20 WHERE SEQUENCIAL_PRODUTO = 2");
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET DATA_CRIACAO = TO_DATE('01/11/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_PRODUTO "
        "IN (1, 3)");
    const std::string data =
        " AND CASE WHEN data_criacao_produto = TRUNC(data_criacao_produto) THEN TO_CHAR(data_criacao_produto, "
        "'DD/MM/YYYY') ELSE TO_CHAR(data_criacao_produto, 'DD/MM/YYYY HH24:MI:SS') END LIKE :CONTEUDO ";
    struct Case {
        const char* campo;
        const char* operador;
        const char* conteudo;
        std::string linha, valor, codigos;
    } const cases[] = {
        {"Produto", "Iniciado", "  alcatra ", " AND descricao_produto LIKE :CONTEUDO ", "ALCATRA%", "4002"},
        {"Produto", "Contendo", "bovina", " AND descricao_produto LIKE :CONTEUDO ", "%BOVINA%", "4001|4002"},
        {"Código Produto", "=", "4001", " AND codigo_produto = :CONTEUDO ", "4001", "4001"},
        {"Código Barra Produto", "Finalizado", "21", " AND codigo_barra_produto LIKE :CONTEUDO ", "%21", "4002"},
        {"Produto", "Contendo", "  ", " AND descricao_produto LIKE :CONTEUDO ", "%%", "4001|4002|4003"},
        {"Produto", "Contendo", "coração", " AND descricao_produto LIKE :CONTEUDO ", "%CORAÇÃO%", "4003"},
        {"Data Criação", "Contendo", "16/12", data, "%16/12%", "4002"},
        {"Data Criação", "Iniciado", "16/12/2026 14:55", data, "16/12/2026 14:55%", "4002"},
        {"Data Criação", "Finalizado", "/11/2026", data, "%/11/2026", "4001|4003"},
        {"Código Familia", "Iniciado", "2", " AND TO_CHAR(codigo_familia) LIKE :CONTEUDO ", "2%", "4002"},
        {"Código Familia", "=", "10", " AND codigo_familia = :CONTEUDO ", "10", "4001|4003"},
    };
    TF_Produtos* f = ShownList();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operador) + " " + c.conteudo);
        user.In("F_Produtos")
            .Select("ComboBox1", c.campo)
            .Select("ComboBox2", c.operador)
            .Type("Word_Search", c.conteudo)
            .Click("btnLocalizar");
        user.ActOn(*f);
        auto lines = Record()->SQL().ToVector();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.linha);
        EXPECT_EQ(lines.back(), " ORDER BY TO_NUMBER(V.CODIGO_PRODUTO) ");
        int orders = 0;
        for (const auto& l : lines) orders += l.find("ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)") != std::string::npos;
        EXPECT_EQ(orders, 1);
        EXPECT_EQ(Record()->ParamByName("CONTEUDO")->AsString(), c.valor);
        std::string codigos;
        for (Record()->First(); !Record()->Eof(); Record()->Next())
            codigos += (codigos.empty() ? "" : "|") + Record()->FieldByName("CODIGO_PRODUTO")->AsString();
        EXPECT_EQ(codigos, c.codigos);
    }
    // An empty content lists everything, ordered by the product code.
    f->Word_Search->SetText("");
    user.In("F_Produtos").Click("btnLocalizar");
    user.ActOn(*f);
    EXPECT_EQ(Record()->RecordCount(), 3);
    EXPECT_EQ(Record()->SQL().ToVector().back(), "ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)");
}

// A search without result leaves nothing to change: the change button and the grid's double click open no
// detail (which would start a new product past the development right).
TEST_F(ProdutosTest, ChangeOnAnEmptyListDoesNothing) {
    Rights(false, false);
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Type("Word_Search", "NADA ASSIM").Click("btnLocalizar");
    user.ActOn(*f);
    ASSERT_TRUE(Record()->IsEmpty());
    user.In("F_Produtos").Click("B_Altera");
    user.ActOn(*f);
    f->grdMaterialDBTableView1DblClick(f->grdMaterialDBTableView1);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_TRUE(user.Messages.empty());
    EXPECT_FALSE(F_ProdutosDetalhe->Visible());
    EXPECT_EQ(Record()->State(), dsBrowse);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), "1");
}

TEST_F(ProdutosTest, WorkflowTabsFilterByApprovalState) {
    Workflow(true);
    Product(2, "4002", "ALCATRA", "7891000000021");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
        "TIPO, SITUACAO_APROVACAO) VALUES (1, 4002, 'D', 'P')");
    TF_Produtos* f = ShownList();
    ASSERT_EQ(f->TabControl->Tabs.Count(), 3);
    EXPECT_EQ(f->TabControl->Tabs[1], "Aguardando Aprovação");
    EXPECT_TRUE(f->grdMaterialDBTableView1->Bands[1].Visible);
    auto* solicitacao = f->grdMaterialDBTableView1->GetColumnByFieldName("DESCRICAO_SOLICITACAO_WORKFLOW");
    struct Case {
        int tab;
        std::string codigos;
        bool solicitacao;
    } const cases[] = {{0, "4001", false}, {1, "4002", true}, {2, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        f->TabControl->UserSelectTab(c.tab);
        std::string codigos;
        for (Record()->First(); !Record()->Eof(); Record()->Next())
            codigos += Record()->FieldByName("CODIGO_PRODUTO")->AsString();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(solicitacao->Visible, c.solicitacao);
    }
    // The relocation after a new product selects the tab of its state.
    f->localizaProdutoInsercao(2, "P");
    EXPECT_EQ(f->TabControl->TabIndex(), 1);
    EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 2);
    EXPECT_EQ(f->b_bloquear->Caption, "S&olicitar Aprovação");
}

// The list's statement sorts every product before the first row comes: showing the form runs it once, with
// the workflow's tab already chosen, and the rights still set the buttons.
TEST_F(ProdutosTest, ShowingTheListRunsItsStatementOnce) {
    Workflow(true);
    TF_Produtos* f = nullptr;
    auto sent = Recorded([&] { f = ShownList(); });
    int lists = 0;
    for (const auto& s : sent) lists += s.Text.find("ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)") != std::string::npos;
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(f->TabControl->Tabs.Count(), 3);
    EXPECT_EQ(Record()->FieldByName("CODIGO_PRODUTO")->AsString(), "4001");
    EXPECT_TRUE(f->B_Novo->Enabled());
}

TEST_F(ProdutosTest, UsersWithoutTheRightsAreRefused) {
    Rights(false, false);
    TF_Produtos* f = ShownList();
    const std::string fim = " Verifique o cadastro de Permissão Produto.";
    struct Case {
        const char* button;
        std::string message;
    } const cases[] = {
        {"B_Novo", "Usuário (TESTE) não possui permissão para Incluir Novos Produtos." + fim},
        {"B_Exclui", "Usuário (TESTE) não possui permissão para Excluir Produtos." + fim},
        {"btnCopiar", "Usuário (TESTE) não possui permissão para Copiar Produtos." + fim},
        {"b_bloquear", "Usuário (TESTE) não possui permissão para Bloquear/Desbloquear Produtos." + fim},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = user.Messages.size();
        user.In("F_Produtos").Click(c.button);
        user.Answer(mrOk);
        user.ActOn(*f);
        ASSERT_EQ(user.Messages.size(), before + 1);
        EXPECT_EQ(user.Messages.back().text, c.message);
        EXPECT_EQ(user.Messages.back().kind, mtError);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), "1");
}

TEST_F(ProdutosTest, BlockedRowsAreRedAndTheSelectedRowWhiteOnDarkBlue) {
    Product(2, "4002", "ALCATRA", "7891000000021");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
        "TIPO, SITUACAO_APROVACAO) VALUES (1, 4002, 'B', 'A')");
    TF_Produtos* f = ShownList();
    auto* view = f->grdMaterialDBTableView1;
    auto selected = view->DrawCell(0, 2);
    EXPECT_EQ(selected->Font.Color, clWhite);
    EXPECT_EQ(selected->Brush.Color, static_cast<TColor>(6956042));
    EXPECT_EQ(view->DrawCell(1, 2)->Font.Color, clRed);
    Go(2);
    EXPECT_EQ(f->b_bloquear->Caption, "&Desbloquear");
    EXPECT_EQ(view->DrawCell(0, 2)->Font.Color, clBlack);
}

TEST_F(ProdutosTest, RegistryOffShowsTheMessageAndCloses) {
    fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = 0");
    user.Answer(mrOk);
    TF_Produtos* f = List();
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro \"Ativa "
              "Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ");
    EXPECT_FALSE(f->vAtivaCadProdutoSuprimento);
    EXPECT_EQ(F_ProdutosDetalhe, nullptr);
}

}  // namespace

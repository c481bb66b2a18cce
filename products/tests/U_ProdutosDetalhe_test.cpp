// The product's detail form: locking by rights and approval state, the entry and exit rules, the close.

#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// What the lock leaves editable: one control of each kind of area.
struct Locks {
    bool cabecalho, basicas, movimentacao, fiscal, certificado;
};

Locks LocksOf(TF_ProdutosDetalhe& d) {
    return {!d.DBEdit8->ReadOnly, !d.edtFamilia->ReadOnly, d.grbMovimentacaoProduto->Enabled(), !d.DBEdit16->ReadOnly,
            !d.DBEdit27->ReadOnly};
}

TEST_F(ProdutosTest, DetailLocksItsAreasByRightAndApprovalState) {
    struct Case {
        const char* name;
        bool pd, fiscal, pending;
        Locks expected;
    } const cases[] = {
        {"development", true, false, false, {true, true, true, false, false}},
        {"fiscal", false, true, false, {false, false, false, true, true}},
        {"neither", false, false, false, {false, false, false, false, false}},
        {"both, pending approval", true, true, true, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Locks seen{};
        TF_Produtos* f = AlteraComAprovacao(c.pd, c.fiscal, c.pending);
        user.In("F_ProdutosDetalhe")
            .Do("look at the locks", [&](TCustomForm&) { seen = LocksOf(*F_ProdutosDetalhe); })
            .Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(seen.cabecalho, c.expected.cabecalho);
        EXPECT_EQ(seen.basicas, c.expected.basicas);
        EXPECT_EQ(seen.movimentacao, c.expected.movimentacao);
        EXPECT_EQ(seen.fiscal, c.expected.fiscal);
        EXPECT_EQ(seen.certificado, c.expected.certificado);
        if (c.pending) {
            ASSERT_GE(user.Messages.size(), 1u);
            EXPECT_EQ(user.Messages.back().text,
                      "Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo "
                      "de Aprovação para realizar novas alterações!");
        }
        f->Free();
    }
}

TEST_F(ProdutosTest, CloseAsksToSaveAChangedProduct) {
    struct Case {
        const char* name;
        int answer;
        std::string description;
        std::string revisions;
    } const cases[] = {
        {"No discards", mrNo, "PICANHA BOVINA RESFRIADA", "0"},
        {"Yes saves and records a revision", mrYes, "PICANHA NOVA", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Type("DBEdit8", "PICANHA NOVA").Key("Tab").Close();
        user.Answer(mrCancel);  // the form stays open
        user.In("F_ProdutosDetalhe").Click("B_Novo").Close();
        user.Answer(c.answer);
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(Scalar("SELECT DESCRICAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), c.description);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO"), "1");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.REVISAO_FICHA_TECNICA"), c.revisions);
        EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
        f->Free();
    }
}

// The show's rules fill settings the stored product left empty (the default shipping form, the pallet tick of a
// product received by pallet label); a product the user did not change still closes without the question.
TEST_F(ProdutosTest, AnUnchangedProductClosesWithoutAsking) {
    const char* const casos[] = {
        "UPDATE KORVA_VEN.PRODUTO SET FORMA_EXPEDICAO_PADRAO = NULL",
        "UPDATE KORVA_VEN.PRODUTO SET FORMA_EXPEDICAO_PADRAO = 'L', FORMA_MOVIMENTACAO = 'L', "
        "FORMA_RECEBIMENTO = 'EP', REGRA_SAIDA = 'EP', PALETIZACAO_OBRIGATORIA = 0",
    };
    for (const char* sql : casos) {
        SCOPED_TRACE(sql);
        fresh.Exec(sql);
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_TRUE(user.Messages.empty()) << user.Messages.front().text;
        f->Free();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }
}

// Closing right after typing into a field the user has not left: the typed value is asked about.
TEST_F(ProdutosTest, CloseRightAfterTypingAsksAboutTheTypedValue) {
    struct Case {
        const char* name;
        int answer;
        std::string description;
    } const cases[] = {
        {"No discards it", mrNo, "PICANHA BOVINA RESFRIADA"},
        {"Yes saves it", mrYes, "PICANHA NOVA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Type("DBEdit8", "PICANHA NOVA").Close();
        user.Answer(c.answer);
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, "Dados alterados. Deseja gravar o registro?");
        EXPECT_EQ(Scalar("SELECT DESCRICAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), c.description);
        f->Free();
    }
}

// The approval panel under the workflow: pending, rejected and approved products.
TEST_F(ProdutosTest, ApprovalPanelShowsTheProductsState) {
    struct Case {
        const char* name;
        const char* tipo;      // of the newest history row; none without
        const char* situacao;  // its approval state
        std::string caption;
        TColor cor, fonte;
        int mensagens;  // the pending warning
    } const cases[] = {
        {"pending", "D", "P", "Aguardando Aprovação", static_cast<TColor>(0x00FFFF), clBlack, 1},
        {"rejected", "D", "R", "Reprovado", clRed, clWhite, 0},
        {"approved", nullptr, nullptr, "Aprovado", clGreen, clWhite, 0},
    };
    Workflow(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL");
        if (c.tipo)
            fresh.Exec(std::string("INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                   "CODIGO_MATERIAL, DATA, TIPO, SITUACAO_APROVACAO) VALUES (1, 4001, SYSDATE, '") +
                       c.tipo + "', '" + c.situacao + "')");
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        f->localizaProdutoInsercao(1, c.situacao ? c.situacao : "A");
        ASSERT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
        std::string caption;
        TColor cor = clBlack, fonte = clBlack;
        bool visivel = false;
        user.In("F_Produtos").Click("B_Altera");
        if (c.mensagens) user.Answer(mrOk);
        user.In("F_ProdutosDetalhe")
            .Do("look at the panel",
                [&](TCustomForm&) {
                    TPanel* p = F_ProdutosDetalhe->pnlSituacao;
                    visivel = p->Visible();
                    caption = p->Caption;
                    cor = p->Color;
                    fonte = p->Font.Color;
                })
            .Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_TRUE(visivel);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(cor, c.cor);
        EXPECT_EQ(fonte, c.fonte);
        EXPECT_EQ(static_cast<int>(user.Messages.size()), c.mensagens);
        f->Free();
    }
}

// As the form opens: the stock-measure group is fixed once the product has stock movements, and the
// sheet's document shows by its file name.
TEST_F(ProdutosTest, ShowFixesTheStockMeasureAndNamesTheDocument) {
    struct Case {
        const char* name;
        bool movimento;
        const char* documento;
        bool somente_leitura;
        std::string nome;
    } const cases[] = {
        {"no movement, no document", false, nullptr, false, "Nenhum"},
        {"a movement, a Windows path", true, "C:\\Fichas\\picanha 2026.pdf", true, "picanha 2026.pdf"},
        {"a document of blanks", false, "   ", false, "Nenhum"},
        {"an address", false, "https://docs.exemplo/fichas/picanha.pdf", false, "picanha.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_VEN.CONTA_CORRENTE_PRODUTO");
        fresh.Exec("DELETE KORVA_PCP.FICHA_TECNICA");
        fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = NULL");
        if (c.movimento)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.CONTA_CORRENTE_PRODUTO (ID_CONTA_CORRENTE_PRODUTO, SEQUENCIAL_PRODUTO, "
                "QUANTIDADE) VALUES (1, 1, 10)");
        if (c.documento) {
            fresh.Exec(
                "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, CODIGO_FICHA_TECNICA, DESCRICAO, "
                "CAMINHO_DOCUMENTO) VALUES (1, 1, 'FICHA', :D)",
                {{"D", dbengine::Value::Text(c.documento)}});
            fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = 1");
        }
        TF_Produtos* f = ShownList();
        bool somente_leitura = !c.somente_leitura;
        std::string nome;
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe")
            .Do("look",
                [&](TCustomForm&) {
                    somente_leitura = F_ProdutosDetalhe->rgApuracaoExpedicao->ReadOnly;
                    nome = F_ProdutosDetalhe->lblNomeDocumento->Caption;
                })
            .Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(somente_leitura, c.somente_leitura);
        EXPECT_EQ(nome, c.nome);
        f->Free();
    }
}

TEST_F(ProdutosTest, GeneratedBarCodeCannotBeTyped) {
    fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_EAN_PRODUTO = 1");
    TF_Produtos* f = ShownList();
    bool enabled = true;
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe")
        .Do("look at the bar code", [&](TCustomForm&) { enabled = F_ProdutosDetalhe->DBEdit2->Enabled(); })
        .Close();
    user.ActOn(*f);
    EXPECT_FALSE(enabled);
}

// The entry and exit rules after a change of the movement settings, and as the form opens.
struct RegraCase {
    const char* name;
    const char* classificacao;
    const char* movimentacao;
    const char* forma;
    const char* entrada;
    const char* saida;
    bool inicial;  // inicializaRegrasEntradaSaida rather than controlaRegrasEntradaSaida
    std::string entrada_depois, saida_depois;
    bool grupos, paletizacao_marcada, paletizacao_habilitada;
    std::vector<std::string> entradas_desabilitadas, saidas_desabilitadas;
};
const RegraCase kRegras[] = {
    {"desossa, automatic with bar code",
     "CSO",
     "A",
     "C",
     "EP",
     "EP",
     false,
     "EI",
     "CI",
     false,
     false,
     true,
     {"BA"},
     {"BA"}},
    {"desossa, automatic by lot",
     "CSO",
     "A",
     "L",
     "EI",
     "CI",
     false,
     "EP",
     "EP",
     true,
     true,
     false,
     {"EI", "BA"},
     {"CI", "BA"}},
    {"desossa, manual", "CSO", "M", "C", "EI", "CI", false, "SE", "MA", false, false, false, {"BA"}, {"BA"}},
    {"tendal, automatic with bar code", "CCO", "A", "C", "EI", "CI", false, "BA", "BA", false, false, true, {}, {}},
    {"tendal, automatic by lot",
     "CCO",
     "A",
     "L",
     "EI",
     "CI",
     false,
     "EP",
     "EP",
     true,
     true,
     false,
     {"EI", "BA"},
     {"CI", "BA"}},
    {"desossa, no movement, entry without label",
     "CSO",
     "",
     "C",
     "SE",
     "EL",
     false,
     "SE",
     "MA",
     true,
     false,
     false,
     {"BA"},
     {"EL", "EP", "CI", "BA"}},
    {"opening: desossa by lot, lot labels both ways",
     "CSO",
     "A",
     "L",
     "EL",
     "EL",
     true,
     "EL",
     "EL",
     true,
     false,
     true,
     {"EI", "BA"},
     {"CI", "BA"}},
    {"opening: tendal manual", "CCO", "M", "C", "BA", "BA", true, "BA", "BA", false, false, false, {}, {}},
};

TEST_F(ProdutosTest, EntryAndExitRulesFollowTheMovementSettings) {
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    for (const auto& c : kRegras) {
        SCOPED_TRACE(c.name);
        user.In("F_ProdutosDetalhe").Do("set the movement and apply the rules", [&](TCustomForm&) {
            TF_ProdutosDetalhe& d = *F_ProdutosDetalhe;
            TQuery* r = Record();
            r->FieldByName("TIPO_CLASSIFICACAO")->SetAsString(c.classificacao);
            r->FieldByName("MOVIMENTACAO_PRODUCAO")->SetAsString(c.movimentacao);
            r->FieldByName("FORMA_MOVIMENTACAO")->SetAsString(c.forma);
            r->FieldByName("FORMA_RECEBIMENTO")->SetAsString(c.entrada);
            r->FieldByName("REGRA_SAIDA")->SetAsString(c.saida);
            r->FieldByName("PALETIZACAO_OBRIGATORIA")->SetAsInteger(0);
            if (c.inicial)
                d.inicializaRegrasEntradaSaida();
            else
                d.controlaRegrasEntradaSaida();
            EXPECT_EQ(r->FieldByName("FORMA_RECEBIMENTO")->AsString(), c.entrada_depois);
            EXPECT_EQ(r->FieldByName("REGRA_SAIDA")->AsString(), c.saida_depois);
            EXPECT_EQ(d.rgFormaRecebimento->Enabled(), c.grupos);
            EXPECT_EQ(d.cbPaletizacaoObrigatoria->Checked(), c.paletizacao_marcada);
            EXPECT_EQ(d.cbPaletizacaoObrigatoria->Enabled(), c.paletizacao_habilitada);
            auto desabilitados = [](TcxDBRadioGroup* g) {
                std::vector<std::string> out;
                for (int i = 0; i < g->Properties.Items.Count(); ++i)
                    if (!g->Properties.Items[i].Enabled()) out.push_back(g->Properties.Items[i].Value());
                return out;
            };
            auto ordena = [](std::vector<std::string> v) {
                std::sort(v.begin(), v.end());
                return v;
            };
            EXPECT_EQ(ordena(desabilitados(d.rgFormaRecebimento)), ordena(c.entradas_desabilitadas));
            EXPECT_EQ(ordena(desabilitados(d.rgFormaExpedicao)), ordena(c.saidas_desabilitadas));
        });
    }
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

TEST(ProdutosDetalhe, ArredondaRoundsHalfToEvenAndSomenteNumerosAcceptsDigitsAndControls) {
    EXPECT_DOUBLE_EQ(TF_ProdutosDetalhe::Arredonda(2, 60.004), 60.0);
    EXPECT_DOUBLE_EQ(TF_ProdutosDetalhe::Arredonda(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(TF_ProdutosDetalhe::Arredonda(0, 2.5), 2.0);
    EXPECT_TRUE(TF_ProdutosDetalhe::somenteNumeros("7891\b\r\x1b"));
    EXPECT_FALSE(TF_ProdutosDetalhe::somenteNumeros("78a"));
}

}  // namespace

// The product record: defaults of a new product, the validation before it is posted, the code check.

#include <functional>

#include "platform/rtl/exceptions.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

struct DefaultCase {
    const char* field;
    std::string off, on;  // with the approval workflow off and on
};
// Every default of a new product, in the order they are set (MOVIMENTACAO_PRODUCAO ends "A").
const DefaultCase kDefaults[] = {
    {"SEQUENCIAL_PRODUTO", "101", "101"},
    {"TRIBUTA_IPI", "0", "0"},
    {"ALIQUOTA_IPI", "0", "0"},
    {"QUANTIDADE_CAIXA", "1", "1"},
    {"SUBSTITUICAO_PIS_COFINS", "0", "0"},
    {"SUBSTITUICAO_RETENCAO", "0", "0"},
    {"VOLUME", "0", "0"},
    {"CONVERTE_CAIXA", "A", "A"},
    {"ROMANEIO_COMPOSICAO", "0", "0"},
    {"METODO_CONVERSAO_UNIDADE", "E", "E"},
    {"PESO_BRUTO", "0", "0"},
    {"PESO_LIQUIDO", "0", "0"},
    {"DESCONTA_DIFERENCA_ICMS", "0", "0"},
    {"CREDITO_PRESUMIDO", "0", "0"},
    {"COMESTIVEL", "0", "0"},
    {"EMBALAGEM_INDIVIDUAL", "0", "0"},
    {"EMBALAGEM_COLETIVA", "0", "0"},
    {"TIPO_FRETE", "C", "C"},
    {"TIPO_CLASSIFICACAO", "CSO", "CSO"},
    {"UTILIZA_PAGAMENTO_ICMS", "0", "0"},
    {"PERMITE_CARREGAR_PRODUCAO_DIA", "0", "0"},
    {"TARA_PRODUCAO", "0", "0"},
    {"PRINCIPAL", "1", "1"},
    {"NATUREZA", "P", "P"},
    {"QUANTIDADE_MINIMA_PECAS", "1", "1"},
    {"QUANTIDADE_MAXIMA_PECAS", "99", "99"},
    {"DESTACA_IPI_BASE_CALCULO_ICMS", "0", "0"},
    {"RENDIMENTO_PADRAO", "0", "0"},
    {"PERMITE_PESO_PADRAO", "0", "0"},
    {"EMITIR_ETIQUETA", "0", "0"},
    {"SEXO", "S", "S"},
    {"PERMITE_PEDIDO_SEM_LEITOR", "1", "1"},
    {"TIPO_UNIDADE_EXPEDICAO", "U", "U"},
    {"TARA_GANCHEIRA", "0", "0"},
    {"TARA_CARRETILHA", "0", "0"},
    {"APURACAO_QUANTIDADE_EXPEDIDA", "0", "0"},
    {"RENDIMENTO_COMPOSTO", "0", "0"},
    {"FATOR_RASTREABILIDADE_DESOSSA", "0", "0"},
    {"UTILIZA_GANCHEIRA", "0", "0"},
    {"VALIDA_PRODUCAO_PESO_PADRAO", "0", "0"},
    {"VARIACAO_PESO_PADRAO_MINIMO", "0", "0"},
    {"VARIACAO_PESO_PADRAO_MAXIMO", "0", "0"},
    {"PERCENTUAL_LIMITE_PESO", "0", "0"},
    {"TIPO_PESO_PADRAO", "A", "A"},
    {"CODIGO_BARRA", "", ""},
    {"PERTENCE_VARIAS_FAMILIAS", "0", "0"},
    {"FORMA_EXPEDICAO_PADRAO", "L", "L"},
    {"EXIGE_EXPEDIR_TODAS_ETIQUETAS", "0", "0"},
    {"MULTIPLAS_ETQ_EXPEDICAO", "0", "0"},
    {"IMPRIMIR_ETIQUETA_PRODUCAO", "1", "1"},
    {"EPDV_QUANTIDADE_SECUNDARIA", "1", "1"},
    {"FORMA_MOVIMENTACAO", "C", "C"},
    {"ENDERECAR_AUTOMATICAMENTE", "0", "0"},
    {"TARA_VARA", "0", "0"},
    {"VALIDAR_LIMITE_PESO", "0", "0"},
    {"TIPO_LIMITE_PESO", "L", "L"},
    {"UTILIZA_RECIPIENTE_INDUSTRIAL", "0", "0"},
    {"MULTIPLAS_ETQ_EXPEDICAO_IMP", "0", "0"},
    {"EXIGE_ETIQUETA_INTERNA", "0", "0"},
    {"VALOR_UNITARIO_RETENCAO", "0", "0"},
    {"ALIQUOTA_RETENCAO", "0", "0"},
    {"PAPEL_IMUNE", "0", "0"},
    {"SITUACAO_APROVACAO_HISTORICO", "A", "P"},
    {"TIPO_EMBALAGEM_PRIMARIA", "VP", "VP"},
    {"ID_TIPO_EMBALAGEM_PRIMARIA", "1", "1"},
    {"TIPO_LINHA", "1", "1"},
    {"FORMA_COMPRA", "PC", "PC"},
    {"UTILIZA_ATUALIZACAO_ETQ_RECP", "0", "0"},
    {"MOVIMENTACAO_PRODUCAO", "A", "A"},
    {"UTILIZA_PRE_PESAGEM", "0", "0"},
    {"CALCULA_VALIDADE_SOBRE", "E", "E"},
    {"UTILIZA_ETQ_PESO_PREFIXO2", "0", "0"},
    {"FORMA_RECEBIMENTO", "EI", "EI"},
    {"REGRA_SAIDA", "CI", "CI"},
    {"PADRAO_CODIGO_BARRA", "UI", "UI"},
    {"IMPRIMIR_ETIQUETA_PRODUTO", "0", "0"},
    {"PALETIZACAO_OBRIGATORIA", "0", "0"},
};

TEST_F(ProdutosTest, NewProductDefaultsFollowTheWorkflowAndTakeTheFirstFreeCode) {
    for (bool workflow : {false, true}) {
        SCOPED_TRACE(workflow ? "workflow on" : "workflow off");
        Workflow(workflow);
        fresh.Exec("DROP SEQUENCE KORVA_VEN.SQ_PRODUTO");
        fresh.Exec("CREATE SEQUENCE KORVA_VEN.SQ_PRODUTO START WITH 100 INCREMENT BY 1 NOCACHE");
        fresh.Exec("DROP SEQUENCE KORVA_MAT.SQ_CODIGO_MATERIAL");
        fresh.Exec("CREATE SEQUENCE KORVA_MAT.SQ_CODIGO_MATERIAL START WITH 4000 INCREMENT BY 1 NOCACHE");
        TF_Produtos* f = ShownList();
        F_ProdutosDetalhe->EnviaWebHooks = "S";
        // 4000 is free as a product code; 4001 is taken by the product of the fixture.
        Record()->Insert();
        EXPECT_EQ(Record()->FieldByName("CODIGO_PRODUTO")->AsString(), "4000");
        Record()->Cancel();
        Record()->Insert();
        EXPECT_EQ(Record()->FieldByName("CODIGO_PRODUTO")->AsString(), "4002");
        EXPECT_EQ(Record()->FieldByName("CODIGO_MATERIAL")->AsString(), "4002");
        for (const auto& c : kDefaults) {
            SCOPED_TRACE(c.field);
            EXPECT_EQ(Record()->FieldByName(c.field)->AsString(), workflow ? c.on : c.off);
        }
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
        Record()->Cancel();
        f->Free();
        F_Produtos = nullptr;
    }
}

// Each case changes product 1 (or a new product) and posts it; the expected message, or none.
struct PostCase {
    const char* name;
    std::function<void(ProdutosTest&)> setup;  // before the list opens
    std::function<void(TQuery&)> change;
    std::string message;  // empty: the post goes through
    bool posted;
};

class BeforePostTest : public ProdutosTest {
public:
    using ProdutosTest::fresh;
    using ProdutosTest::Product;
    using ProdutosTest::Rights;
    using ProdutosTest::Workflow;
};

void Set(TQuery& q, const char* field, const Variant& v) {
    q.FieldByName(field)->SetValue(v);
}

const PostCase kPostCases[] = {
    {"first empty required field named",
     {},
     [](TQuery& q) { q.FieldByName("DESCRICAO_PRODUTO")->Clear(); },
     "Atenção! O Campo Descrição deve ser preenchido. Por favor verifique!",
     false},
    {"shelf life of 0",
     {},
     [](TQuery& q) { Set(q, "DIAS_VALIDADE", Variant(0)); },
     "O Campo Dias Validade deve ser maior que 0 (zero)!",
     false},
    {"maximum piece weight below the minimum",
     {},
     [](TQuery& q) {
         Set(q, "PESO_PECA_MINIMO", Variant(2.0));
         Set(q, "PESO_PECA_MAXIMO", Variant(1.5));
     },
     "O Peso máximo da Classificação de Peso por Peça deverá ser maior que o Peso mínino!",
     false},
    {"equal piece weights pass",
     {},
     [](TQuery& q) {
         Set(q, "PESO_PECA_MINIMO", Variant(2.0));
         Set(q, "PESO_PECA_MAXIMO", Variant(2.0));
     },
     "",
     true},
    {"chamber not in the product's warehouses",
     {},
     [](TQuery& q) { Set(q, "CODIGO_CAMARA", Variant(7)); },
     "Câmara não localizada para o almoxarifado padrão!",
     false},
    {"unknown SIF category warns and saves",
     {},
     [](TQuery& q) { Set(q, "ID_CATEGORIA_SIF", Variant(9)); },
     "Atenção! Categoria SIF não localizada. Por favor verifique.",
     true},
    {"bar code of another product",
     [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).Product(2, "4002", "ALCATRA", "7891000000021"); },
     [](TQuery& q) { Set(q, "CODIGO_BARRA", Variant("7891000000021")); },
     "ATENÇÃO: O Código de Barras informado já foi cadastrado e não pode ser duplicado! Por favor Verifique ", false},
    {"own bar code passes", {}, [](TQuery& q) { Set(q, "OBSERVACAO", Variant("X")); }, "", true},
    {"label update needs movement by bar code",
     {},
     [](TQuery& q) {
         Set(q, "UTILIZA_ATUALIZACAO_ETQ_RECP", Variant(1));
         Set(q, "FORMA_MOVIMENTACAO", Variant("L"));
     },
     "Só é permitido realizar Processo de Atualização Etiqueta nos Produtos com Movimentação Automática com Código de "
     "Barra!",
     false},
    {"prefix-2 label needs movement by lot",
     {},
     [](TQuery& q) { Set(q, "UTILIZA_ETQ_PESO_PREFIXO2", Variant(1)); },
     "Só é permitido marcar \"Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir\", caso o produto não "
     "permita \"Peso Padrão\" e for \"Etiqueta por Lote\"!",
     false},
    {"fiscal right alone requires only the fiscal fields",
     [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).Rights(false, true); },
     [](TQuery& q) {
         q.FieldByName("DESCRICAO_PRODUTO")->Clear();
         q.FieldByName("CODIGO_TIPO_EFD")->Clear();
     },
     "Atenção! O Campo Tipo Item deve ser preenchido. Por favor verifique!", false},
    {"neither right requires nothing", [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).Rights(false, false); },
     [](TQuery& q) { q.FieldByName("DESCRICAO_PRODUTO")->Clear(); }, "", true},
    {"pending approval skips the required fields but not the label rules",
     [](ProdutosTest& t) {
         auto& b = static_cast<BeforePostTest&>(t);
         b.Workflow(true);
         b.fresh.Exec(
             "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
             "CODIGO_MATERIAL, TIPO, SITUACAO_APROVACAO) VALUES (1, 4001, 'D', 'P')");
     },
     [](TQuery& q) {
         q.FieldByName("DESCRICAO_PRODUTO")->Clear();
         Set(q, "UTILIZA_ETQ_PESO_PREFIXO2", Variant(1));
     },
     "Só é permitido marcar \"Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir\", caso o produto não "
     "permita \"Peso Padrão\" e for \"Etiqueta por Lote\"!",
     false},
    {"missing language list stops the save",
     [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP"); },
     [](TQuery& q) { Set(q, "OBSERVACAO", Variant("X")); }, "É obrigatório informar ao menos um Idioma para o Produto!",
     false},
    {"missing GTIN list stops the save",
     [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).fresh.Exec("DELETE KORVA_VEN.PRODUTO_EAN"); },
     [](TQuery& q) { Set(q, "OBSERVACAO", Variant("X")); }, "É obrigatório informar ao menos registro GTIN", false},
    {"a movement change while labels are in stock",
     [](ProdutosTest& t) {
         static_cast<BeforePostTest&>(t).fresh.Exec(
             "INSERT INTO KORVA.POSICAO_ETIQUETA (ID_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, TIPO) "
             "VALUES (1, 1, 7, 'E')");
     },
     [](TQuery& q) { Set(q, "FORMA_MOVIMENTACAO", Variant("S")); },
     "Não foi possível alterar a Forma de Movimentação pois existem etiquetas ativas no estoque(Almoxarifado 7). "
     "Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a alteração!",
     false},
    {"a material of the new code owned by no product",
     [](ProdutosTest& t) {
         static_cast<BeforePostTest&>(t).fresh.Exec(
             "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (5000, 'AVULSO')");
     },
     [](TQuery& q) { Set(q, "CODIGO_PRODUTO", Variant(5000)); },
     "Operação não permitida! Já existe um material cadastrado com este código de Produto (5000).", false},
    {"the code of another product",
     [](ProdutosTest& t) { static_cast<BeforePostTest&>(t).Product(2, "4002", "ALCATRA", "7891000000021"); },
     [](TQuery& q) { Set(q, "CODIGO_PRODUTO", Variant(4002)); },
     "Operação não permitida! Já existe um material cadastrado com este código de Produto (4002).", false},
};

TEST_F(BeforePostTest, Cases) {
    for (const auto& c : kPostCases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL");
        fresh.Exec("DELETE KORVA.POSICAO_ETIQUETA");
        fresh.Exec("DELETE KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO <> 1");
        fresh.Exec("DELETE KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL <> 4001");
        fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP");
        fresh.Exec("DELETE KORVA_VEN.PRODUTO_EAN");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_PCP (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO) VALUES (1, 1, 1)");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN) VALUES (1, 1, 'X')");
        Rights(true, true);
        Workflow(false);
        if (c.setup) c.setup(*this);
        TF_Produtos* f = ShownList();
        // Under the workflow the product is listed on the tab of its approval state.
        f->localizaProdutoInsercao(
            1, Scalar("SELECT SITUACAO_APROVACAO_HISTORICO FROM KORVA_VEN.V_PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"));
        ASSERT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
        Record()->Edit();
        c.change(*Record());
        const size_t before = user.Messages.size();
        if (!c.message.empty()) user.Answer(mrOk);
        bool posted = true;
        try {
            Record()->Post();
        } catch (const EAbort&) {
            posted = false;
        }
        EXPECT_EQ(posted, c.posted);
        if (c.message.empty()) {
            EXPECT_EQ(user.Messages.size(), before);
        } else {
            ASSERT_GT(user.Messages.size(), before);
            EXPECT_EQ(user.Messages[before].text, c.message);
        }
        if (IsEditState(Record()->State())) Record()->Cancel();
        Record()->CancelUpdates();
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
        F_Produtos = nullptr;
    }
}

TEST_F(ProdutosTest, WebhookIsMarkedOnlyWhenOneOfItsFieldsChanged) {
    struct Case {
        const char* field;
        Variant value;
        std::string envia, tipo;
    } const cases[] = {
        {"OBSERVACAO", Variant("NOVA"), "N", "N"},
        {"DESCRICAO_PRODUTO", Variant("PICANHA"), "S", "U"},
        {"CODIGO_UNIDADE_MEDIDA", Variant("CX"), "S", "U"},
    };
    ShownList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        F_ProdutosDetalhe->EnviaWebHooks = "N";
        F_ProdutosDetalhe->Tipo_Operacao = "N";
        Go(1);
        Record()->Edit();
        Record()->FieldByName(c.field)->SetValue(c.value);
        Record()->Post();
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, c.envia);
        EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, c.tipo);
        Record()->CancelUpdates();
    }
}

// A new product with every required field filled.
void InsertComplete(TQuery& r) {
    r.Insert();
    ProdutosTest::FillRequired(r, "NOVO", "123");
}

void Save(TQuery& r) {
    r.Post();
    r.ApplyUpdates();
    r.CommitUpdates();
}

// The insert writes the type 'P'; the row keeps it, so saving the product again writes 'P' back.
TEST_F(ProdutosTest, NewProductKeepsItsTypeThroughTheNextSave) {
    ShownList();
    F_Produtos->ValidarTabelasFilhasProduto = false;
    InsertComplete(*Record());
    Save(*Record());
    const std::string sequencial = Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsString();
    Record()->Edit();
    Record()->FieldByName("OBSERVACAO")->SetAsString("SEGUNDA");
    Save(*Record());
    EXPECT_EQ(
        Scalar("SELECT TIPO || '|' || OBSERVACAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = " + sequencial),
        "P|SEGUNDA");
}

// A code another material holds is refused as the code edit is left: the code goes back to the one the
// user found there and the edit keeps the focus.
TEST_F(ProdutosTest, RefusedCodeGoesBackAndKeepsTheFocus) {
    Product(2, "4002", "ALCATRA", "7891000000021");
    TF_Produtos* f = ShownList();
    std::string antes, depois;
    bool focado = false;
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe")
        .Do("note the code", [&](TCustomForm&) { antes = Record()->FieldByName("CODIGO_PRODUTO")->AsString(); })
        .Type("DBEdit1", "4002")
        .Key("Tab");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe")
        .Do("look at the code",
            [&](TCustomForm& d) {
                depois = Record()->FieldByName("CODIGO_PRODUTO")->AsString();
                focado = d.ActiveControl() == F_ProdutosDetalhe->DBEdit1;
            })
        .Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "Operação não permitida! Já existe um material cadastrado com este código de Produto (4002).");
    EXPECT_NE(antes, "4002");
    EXPECT_EQ(depois, antes);
    EXPECT_TRUE(focado);
}

TEST_F(ProdutosTest, ChildListCheckClearsItsFlagOnlyForANewProduct) {
    fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP");
    ShownList();
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "edit");
        F_Produtos->ValidarTabelasFilhasProduto = true;
        if (insert) {
            InsertComplete(*Record());
        } else {
            Go(1);
            Record()->Edit();
            Record()->FieldByName("OBSERVACAO")->SetAsString("X");
        }
        user.Answer(mrOk);
        EXPECT_THROW(Record()->Post(), EAbort);
        EXPECT_EQ(F_Produtos->ValidarTabelasFilhasProduto, !insert);
        // With the flag cleared the new product goes through, so its lists can be filled afterwards.
        if (insert) {
            EXPECT_NO_THROW(Record()->Post());
        }
        Record()->CancelUpdates();
    }
    ASSERT_GE(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].caption, ".:: Advertência ::.");
}

TEST_F(ProdutosTest, SavedProductReachesTheTableWithItsMaterialCode) {
    ShownList();
    Go(1);
    Record()->Edit();
    Record()->FieldByName("DESCRICAO_PRODUTO")->SetAsString("PICANHA ESPECIAL");
    Record()->Post();
    Record()->ApplyUpdates();
    Record()->CommitUpdates();
    EXPECT_EQ(Scalar("SELECT DESCRICAO || '|' || CODIGO_PRODUTO || '|' || CODIGO_MATERIAL FROM KORVA_VEN.PRODUTO "
                     "WHERE SEQUENCIAL_PRODUTO = 1"),
              "PICANHA ESPECIAL|4001|4001");
}

}  // namespace

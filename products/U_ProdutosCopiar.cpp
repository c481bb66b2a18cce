#include "products/U_ProdutosCopiar.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_ProdutosWebHooks.h"

namespace {

// The product's columns that the copy gives new values; every other column is copied as it stands.
struct ColunaNova {
    const char* coluna;
    const char* parametro;
};
const ColunaNova kColunasNovas[] = {
    {"SEQUENCIAL_PRODUTO", ":SEQUENCIAL_NOVO"},
    {"CODIGO_PRODUTO", ":CODIGO_PRODUTO_NOVO"},
    {"CODIGO_MATERIAL", ":CODIGO_MATERIAL_NOVO"},
    {"CODIGO_BARRA", ":CODIGO_BARRA_NOVO"},
    // The GTIN rows are not copied, so the exit bar code chosen among them stays unchosen.
    {"ID_PRODUTO_EAN", "NULL"},
};

// The child rows, in the order they are written: by product (:ORIGEM and :NOVO are sequentials) and then by
// material (material codes). Each row gets its key from its sequence.
const char* const kFilhosProduto[] = {
    "INSERT INTO KORVA_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO,\n"
    "    SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO)\n"
    "SELECT KORVA_VEN.SQ_COMPOSICAO.NEXTVAL, C.CODIGO_ALMOXARIFADO, :NOVO, C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE,\n"
    "       C.BAIXA_ESTOQUE, C.BONIFICADO, C.PERCENTUAL_FINANCEIRO, C.PERCENTUAL_PESO\n"
    "  FROM KORVA_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.COMPOSICAO_RASTREABILIDADE (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO,\n"
    "    SEQUENCIAL_PRODUTO_FILHO)\n"
    "SELECT KORVA_VEN.SQ_COMPOSICAO_RASTREABILIDADE.NEXTVAL, :NOVO, C.SEQUENCIAL_PRODUTO_FILHO\n"
    "  FROM KORVA_VEN.COMPOSICAO_RASTREABILIDADE C WHERE C.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO)\n"
    "SELECT KORVA_VEN.SQ_GRUPO_PRODUTO.NEXTVAL, :NOVO, G.PRODUTO_SUBSTITUIDO\n"
    "  FROM KORVA_VEN.GRUPO_PRODUTO G WHERE G.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.PRODUTO_PCP (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO, DESCRICAO, "
    "DESCRICAO_MINISTERIO)\n"
    "SELECT KORVA_VEN.SQ_PRODUTO_PCP.NEXTVAL, P.ID_IDIOMA, :NOVO, P.DESCRICAO, P.DESCRICAO_MINISTERIO\n"
    "  FROM KORVA_VEN.PRODUTO_PCP P WHERE P.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, DESCRICAO,\n"
    "    QUANTIDADE, PERCENTUAL)\n"
    "SELECT KORVA_VEN.SQ_COMPOSICAO_CERTIFICADO.NEXTVAL, :NOVO, C.DESCRICAO, C.QUANTIDADE, C.PERCENTUAL\n"
    "  FROM KORVA_VEN.COMPOSICAO_CERTIFICADO C WHERE C.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE,\n"
    "    PERCENTUAL_DIARIO, CODIGO)\n"
    "SELECT KORVA_VEN.SQ_TABELA_NUTRICIONAL.NEXTVAL, :NOVO, T.DESCRICAO, T.QUANTIDADE, T.PERCENTUAL_DIARIO, T.CODIGO\n"
    "  FROM KORVA_VEN.TABELA_NUTRICIONAL T WHERE T.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.PRODUTO_SIMILAR_PALLET (ID_PRODUTO_SIMILAR_PALLET, SEQUENCIAL_PRODUTO,\n"
    "    SEQUENCIAL_PRODUTO_FILHO)\n"
    "SELECT KORVA_VEN.SQ_PRODUTO_SIMILAR_PALLET.NEXTVAL, :NOVO, S.SEQUENCIAL_PRODUTO_FILHO\n"
    "  FROM KORVA_VEN.PRODUTO_SIMILAR_PALLET S WHERE S.SEQUENCIAL_PRODUTO = :ORIGEM",
    "INSERT INTO KORVA_VEN.COTA_VENDA_PRODUTO (ID_COTA_VENDA_PRODUTO, ID_COTA_VENDA, SEQUENCIAL_PRODUTO)\n"
    "SELECT KORVA_VEN.SQ_COTA_VENDA_PRODUTO.NEXTVAL, C.ID_COTA_VENDA, :NOVO\n"
    "  FROM KORVA_VEN.COTA_VENDA_PRODUTO C WHERE C.SEQUENCIAL_PRODUTO = :ORIGEM",
};
const char* const kFilhosMaterial[] = {
    "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, CODIGO_FORNECEDOR,\n"
    "    CODIGO_MATERIAL_FORNECEDOR, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO)\n"
    "SELECT KORVA_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL, :NOVO, F.CODIGO_FORNECEDOR, TO_CHAR(:NOVO), F.DESCRICAO,\n"
    "       F.CODIGO_UNIDADE_MEDIDA, F.CATEGORIA, F.SUBCATEGORIA, F.GRUPO, F.SUBGRUPO\n"
    "  FROM KORVA_MAT.MATERIAL_FORNECEDOR F WHERE F.CODIGO_MATERIAL = :ORIGEM",
    "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO,\n"
    "    CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, ATIVO, CODIGO_IDENTIFICACAO, XYZ)\n"
    "SELECT :NOVO, E.CODIGO_ALMOXARIFADO, E.ID_ENDERECO_ALMOXARIFADO, E.CODIGO_UNIDADE_MEDIDA, E.ESTOQUE_MINIMO,\n"
    "       E.ESTOQUE_MAXIMO, E.ATIVO, E.CODIGO_IDENTIFICACAO, E.XYZ\n"
    "  FROM KORVA_MAT.ESTOQUE E WHERE E.CODIGO_MATERIAL = :ORIGEM",
    "INSERT INTO KORVA_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO,\n"
    "    UNIDADE_DEFAULT)\n"
    "SELECT :NOVO, C.UNIDADE_MEDIDA_CONVERSAO, C.FATOR_CONVERSAO, C.UNIDADE_DEFAULT\n"
    "  FROM KORVA_MAT.CONVERSAO_UNIDADE C\n"
    " WHERE C.CODIGO_MATERIAL = :ORIGEM\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.CONVERSAO_UNIDADE N\n"
    "                    WHERE N.CODIGO_MATERIAL = :NOVO\n"
    "                      AND N.UNIDADE_MEDIDA_CONVERSAO = C.UNIDADE_MEDIDA_CONVERSAO)",
};

bool ExisteProduto(const char* coluna, const std::string& valor) {
    auto q = kit::CallQuery(
        {std::string("SELECT /*PRG# 1733*/ COUNT(*) QTDE FROM KORVA_VEN.PRODUTO P WHERE P.") + coluna + " = :VALOR"});
    q->ParamByName("VALOR")->SetAsString(valor);
    q->Open();
    return q->Fields()[0]->AsFloat() > 0;
}

std::string Codigo(double valor) {
    return FloatToStr(valor);
}

}  // namespace

TF_ProdutosCopiar::TF_ProdutosCopiar(TComponent* AOwner, const std::string& vNomeTela) : TFilter5(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_ProdutosCopiar;
    if (vNomeTela.empty()) throw Exception("vNomeTela: Parâmetro deve ser informado.");
    SetName("F_ProdutosCopiar");
    Caption = "Copiar " + vNomeTela;
    Position = poScreenCenter;

    Q_DescricaoMaterial = kit::Query(*this, "Q_DescricaoMaterial",
                                     {"SELECT /*PRG# 1733*/ P.CODIGO_PRODUTO, P.DESCRICAO",
                                      "  FROM KORVA_VEN.PRODUTO P", " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
    DSQ_DescricaoMaterial = kit::Source(*this, "DSQ_DescricaoMaterial", Q_DescricaoMaterial);

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    auto numerico = [](TNumEdit& e) {
        e.SetDecimals(0);
        e.SetShowSeparator(true);
    };
    edt_CodigoOrigem = Make<TNumEdit>(*this, "edt_CodigoOrigem", Panel1,
                                      {.Width = 90,
                                       .TabStop = true,
                                       .TabOrder = 0,
                                       .OnExit = On(this, &Self::edt_CodigoOrigemExit),
                                       .OnKeyDown = On(this, &Self::edt_CodigoOrigemKeyDown)},
                                      numerico);
    Label1 = kit::Label(*this, "Label1", Panel1, "Código Origem", edt_CodigoOrigem);
    b_CodigoOrigem = Make<TSpeedButton>(*this, "b_CodigoOrigem", Panel1,
                                        {.Hint = "Pesquisar Produto", .OnClick = On(this, &Self::b_CodigoOrigemClick)});
    txt_DescricaoOrigem = kit::Field<TDBText>(*this, "txt_DescricaoOrigem", Panel1, DSQ_DescricaoMaterial, "DESCRICAO");
    txt_DescricaoOrigem->Font.Color = clNavy;
    txt_DescricaoOrigem->Font.Style.insert(fsBold);
    edt_NovoCodigo = Make<TNumEdit>(
        *this, "edt_NovoCodigo", Panel1,
        {.Width = 90, .TabStop = true, .TabOrder = 1, .OnExit = On(this, &Self::edt_NovoCodigoExit)}, numerico);
    Label2 = kit::Label(*this, "Label2", Panel1, "Novo Código", edt_NovoCodigo);
}

void TF_ProdutosCopiar::b_CodigoOrigemClick(TObject*) {
    FocaControle(edt_CodigoOrigem);
    const Variant escolhido = F_PesquisaGlobal5->Open(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", P.CODIGO_UNIDADE_MEDIDA \"Unidade\"\n"
        "  FROM KORVA_VEN.PRODUTO P",
        1, 2, 2, pgWordSearch, "");
    if (!VarIsNull(escolhido) && !escolhido.AsString().empty())
        edt_CodigoOrigem->SetValue(StrToFloatDef(escolhido.AsString(), 0));
    edt_CodigoOrigemExit(edt_CodigoOrigem);
}

void TF_ProdutosCopiar::edt_CodigoOrigemKeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_F3) b_CodigoOrigem->Click();
}

void TF_ProdutosCopiar::edt_CodigoOrigemExit(TObject*) {
    Q_DescricaoMaterial->Close();
    Q_DescricaoMaterial->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(edt_CodigoOrigem->Value()));
    Q_DescricaoMaterial->Open();
    // An empty origin (0) is asked for by the copy itself; only a code that finds no product is refused here.
    if (Q_DescricaoMaterial->IsEmpty() && edt_CodigoOrigem->Value() > 0) {
        Application->MessageBox("Produto não cadastrado.", ".:: Informação ::.", MB_OK | MB_ICONINFORMATION);
        Abort();
    }
    if (edt_NovoCodigo->Value() <= 0 || geraNumero) {
        // Each round takes a value of both sequences, until the product code is free.
        do {
            vSQ_Produto = ProximoSequencial("KORVA_VEN.SQ_PRODUTO");
            vCOD_Produto = ProximoSequencial("KORVA_MAT.SQ_CODIGO_MATERIAL");
            vCOD_Material = vCOD_Produto;
        } while (ExisteProduto("CODIGO_PRODUTO", Codigo(vCOD_Produto)));
    }
    edt_NovoCodigo->SetValue(vCOD_Produto);
    geraNumero = false;
}

void TF_ProdutosCopiar::edt_NovoCodigoExit(TObject*) {
    vCOD_Produto = edt_NovoCodigo->Value();
}

void TF_ProdutosCopiar::SpeedButton2Click(TObject*) {
    SelectNext(ActiveControl(), true, true);
    const double origem = edt_CodigoOrigem->Value();
    if (origem <= 0) {
        Application->MessageBox("Operação não realizada!\rCadastro de origem deve ser informado.",
                                ".:: Adivertência ::.", MB_OK | MB_ICONINFORMATION);
        Abort();
    }
    if (ExisteProduto("CODIGO_PRODUTO", Codigo(edt_NovoCodigo->Value()))) throw Exception("Código digitado já existe.");
    if (!ExisteProduto("CODIGO_PRODUTO", Codigo(origem))) {
        Application->MessageBox("O código de origem informado não é Produto válido.", ".:: Informação ::.",
                                MB_OK | MB_ICONINFORMATION);
        Abort();
    }

    // The integration's resources are read before the transaction: the webhook client reads them on its own
    // connection, which the copy's writes would otherwise hold.
    const bool webhooks = RecursoApiHabilitado(TProdutos::kApi, TProdutos::kRecurso);
    TDatabase* banco = DataModule_Library->Database1;
    auto desfaz = [banco] {
        if (banco->InTransaction()) banco->Rollback();
    };
    // A refusal inside the transaction: its own error box, nothing written.
    auto recusa = [&](const std::string& texto, bool foca) {
        desfaz();
        MessageDlg(texto, mtError, mbOK);
        if (foca && edt_CodigoOrigem->CanFocus()) edt_CodigoOrigem->SetFocus();
        Abort();
    };
    try {
        if (!banco->InTransaction()) banco->StartTransaction();
        auto layout =
            kit::CallQuery({"SELECT /*PRG# 1733*/ M.ID_LAYOUT_EXP, L.ATIVO",
                            "  FROM KORVA_VEN.PRODUTO P, KORVA_MAT.MATERIAL M, KORVA_VEN.LAYOUT_EXP L",
                            " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO", "   AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                            "   AND L.ID_LAYOUT_EXP = M.ID_LAYOUT_EXP"});
        layout->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(origem));
        layout->Open();
        if (!layout->IsEmpty() && !layout->FieldByName("ATIVO")->IsNull() &&
            layout->FieldByName("ATIVO")->AsFloat() == 0)
            recusa("ATENÇÃO: O Layout (" + layout->FieldByName("ID_LAYOUT_EXP")->AsString() +
                       ") parametrizado nos Parâmetros Materiais, encontra-se \"Inativo\", alterar o Layout no "
                       "cadastro de Parâmetros! ",
                   true);

        auto fonte = kit::CallQuery({"SELECT /*PRG# 1733*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL",
                                     "  FROM KORVA_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
        fonte->ParamByName("CODIGO_PRODUTO")->SetAsString(Codigo(origem));
        fonte->Open();
        const double sequencial_origem = fonte->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
        const double material_origem = fonte->FieldByName("CODIGO_MATERIAL")->AsFloat();

        std::string codigo_barra = Codigo(vSQ_Produto);
        while (ExisteProduto("CODIGO_BARRA", codigo_barra)) codigo_barra = "0" + codigo_barra;

        if (edt_NovoCodigo->Value() != vCOD_Material) {
            vCOD_Material = edt_NovoCodigo->Value();
            if (!VarIsNull(RetornaCampo("KORVA_MAT.MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "",
                                        Variant(Codigo(vCOD_Material)))))
                recusa("Já existe um Material com este Código Informado " + Codigo(vCOD_Material) +
                           " informe outro Código",
                       false);
        }

        copiaRegistros(sequencial_origem, material_origem, codigo_barra);
        geraNumero = true;
        if (banco->InTransaction()) {
            if (webhooks) enviaWebhookProdutoCopiado(Codigo(vSQ_Produto));
            banco->Commit();
        }
    } catch (const EAbort&) {
        desfaz();
        throw;
    } catch (const std::exception& e) {
        desfaz();
        Application->MessageBox(std::string("Problemas ao Copiar Produto\r") + e.what(), ".:: Erro ::.",
                                MB_OK | MB_ICONERROR);
        return;
    }

    if (Application->MessageBox(
            "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?",
            ".:: Informação ::.", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        SpeedButton1Click(SpeedButton1);
}

void TF_ProdutosCopiar::copiaRegistros(double sequencialOrigem, double materialOrigem, const std::string& codigoBarra) {
    // The product's columns as the table has them, so a column added to the product is copied too.
    auto colunas = kit::CallQuery({"SELECT /*PRG# 1733*/ * FROM KORVA_VEN.PRODUTO WHERE 1 = 0"});
    colunas->Open();
    std::string lista, valores;
    for (TField* f : colunas->Fields()) {
        const std::string nome = UpperCase(f->FieldName());
        std::string valor = "P." + nome;
        for (const ColunaNova& c : kColunasNovas)
            if (nome == c.coluna) valor = c.parametro;
        lista += (lista.empty() ? "" : ", ") + nome;
        valores += (valores.empty() ? "" : ", ") + valor;
    }
    auto produto = kit::CallQuery({"INSERT INTO KORVA_VEN.PRODUTO (" + lista + ")", "SELECT " + valores,
                                   "  FROM KORVA_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_ORIGEM"});
    produto->ParamByName("SEQUENCIAL_NOVO")->SetAsFloat(vSQ_Produto);
    produto->ParamByName("CODIGO_PRODUTO_NOVO")->SetAsString(Codigo(vCOD_Produto));
    produto->ParamByName("CODIGO_MATERIAL_NOVO")->SetAsFloat(vCOD_Material);
    produto->ParamByName("CODIGO_BARRA_NOVO")->SetAsString(codigoBarra);
    produto->ParamByName("SEQUENCIAL_ORIGEM")->SetAsFloat(sequencialOrigem);
    produto->ExecSQL();

    auto executa = [](const char* sql, double origem, double novo) {
        auto q = kit::CallQuery({sql});
        q->ParamByName("ORIGEM")->SetAsFloat(origem);
        q->ParamByName("NOVO")->SetAsFloat(novo);
        q->ExecSQL();
    };
    for (const char* sql : kFilhosProduto) executa(sql, sequencialOrigem, vSQ_Produto);
    for (const char* sql : kFilhosMaterial) executa(sql, materialOrigem, vCOD_Material);
}

// The copy is announced as a new product; a failed send undoes it.
void TF_ProdutosCopiar::enviaWebhookProdutoCopiado(const std::string& sequencialProduto) {
    try {
        vcl::Owned<TProdutos> produtos(vcl::CreateForm<TProdutos>(nullptr));
        const std::string resultado = produtos->Post_Produto_Novo(sequencialProduto, "I", "N");
        if (resultado != "OK") throw Exception(resultado);
    } catch (const std::exception& e) {
        throw Exception(std::string("Erro ao comunicar com o WebHooks \r") + e.what());
    }
}

#include "products/U_ProdutosDetalheFornecimento.h"

#include "framework/U_PesquisaGlobal2.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "platform/rtl/strutils.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosPesquisa.h"

TF_ProdutosDetalheFornecimento* F_ProdutosDetalheFornecimento = nullptr;

TF_ProdutosDetalheFornecimento::TF_ProdutosDetalheFornecimento(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalheFornecimento;
    SetName("F_ProdutosDetalheFornecimento");
    Caption = "Detalhes Fornecimento";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Fornecimento : nullptr;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit1 =
        kit::Field<TDBEdit>(*this, "DBEdit1", Panel1, d, "CODIGO_FORNECEDOR", {.OnExit = On(this, &S::DBEdit1Exit)});
    Label1 = kit::Label(*this, "Label1", Panel1, "Fornecedor", DBEdit1);
    b_fornecedor = Make<TSpeedButton>(*this, "b_fornecedor", Panel1,
                                      {.Hint = "Pesquisa Fornecedor", .OnClick = On(this, &S::b_fornecedorClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel1, d, "RAZAO_SOCIAL_FORNECEDOR");
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel1, d, "DESCRICAO");
    Label2 = kit::Label(*this, "Label2", Panel1, "Descrição Material ", DBEdit2);
    // The units offered are the registry's units of measure.
    Q_Unidade = kit::Query(*this, "Q_Unidade",
                           {"SELECT /*PRG# 1733*/ CODIGO_UNIDADE_MEDIDA, DESCRICAO", "  FROM KORVA_MAT.UNIDADE_MEDIDA",
                            " ORDER BY DESCRICAO"});
    DS_Unidade = kit::Source(*this, "DS_Unidade", Q_Unidade);
    cmbUnidade = kit::LookUp<TDBLookupComboBox>(*this, "cmbUnidade", Panel1, d, "CODIGO_UNIDADE_MEDIDA", DS_Unidade,
                                                "CODIGO_UNIDADE_MEDIDA", "DESCRICAO");
    Label3 = kit::Label(*this, "Label3", Panel1, "Unidade Medida", cmbUnidade);
    DBEdit3 = kit::Field<TDBEdit>(*this, "DBEdit3", Panel1, d, "CODIGO_MATERIAL_FORNECEDOR");
    Label4 = kit::Label(*this, "Label4", Panel1, "Código do Fabricante", DBEdit3);
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", Panel1, d, "CATEGORIA");
    Label5 = kit::Label(*this, "Label5", Panel1, "Categoria", DBEdit4);
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", Panel1, d, "SUBCATEGORIA");
    Label6 = kit::Label(*this, "Label6", Panel1, "SubCategoría", DBEdit5);
    DBEdit6 = kit::Field<TDBEdit>(*this, "DBEdit6", Panel1, d, "GRUPO");
    Label7 = kit::Label(*this, "Label7", Panel1, "Grupo", DBEdit6);
    DBEdit7 = kit::Field<TDBEdit>(*this, "DBEdit7", Panel1, d, "SUBGRUPO");
    Label8 = kit::Label(*this, "Label8", Panel1, "SubGrupo", DBEdit7);
    kit::SearchKey(DBEdit1, b_fornecedor);
}

TF_ProdutosDetalheFornecimento::~TF_ProdutosDetalheFornecimento() {
    if (F_ProdutosDetalheFornecimento == this) F_ProdutosDetalheFornecimento = nullptr;
}

void TF_ProdutosDetalheFornecimento::FormShow(TObject* Sender) {
    Q_Unidade->Close();
    Q_Unidade->Open();
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheFornecimento::DBEdit1Exit(TObject*) {
    TDataSet* linha = DBEdit1->DataSource()->DataSet();
    EscreveCampo(linha->FieldByName("RAZAO_SOCIAL_FORNECEDOR"),
                 BuscaCodigo("Korva_Mat.Fornecedor", "Razao_Social", "codigo_fornecedor",
                             linha->FieldByName("CODIGO_FORNECEDOR")->Value()));
}

void TF_ProdutosDetalheFornecimento::b_fornecedorClick(TObject*) {
    TDataSet* linha = DBEdit1->DataSource()->DataSet();
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    const Variant escolhido = F_PesquisaGlobal2->Open(
        "select /*PRG# 1733*/ razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", "
        "nome_fantasia \"Fantasia\" from KORVA_MAT.Fornecedor",
        2, 1, 1, pgWordSearch);
    if (VarIsNull(escolhido)) return;
    if (!IsEditState(linha->State())) linha->Edit();
    linha->FieldByName("CODIGO_FORNECEDOR")->SetValue(escolhido);
    DBEdit1Exit(DBEdit1);
}

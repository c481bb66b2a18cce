#include "products/U_ProdutosDetalheComposicaoProduto.h"

#include <string>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"
#include "products/pesquisa_codigo.h"

TF_ProdutosDetalheComposicaoProduto* F_ProdutosDetalheComposicaoProduto = nullptr;

namespace {

// The warehouses a line of the product may name (name and code), under a further condition on the
// warehouse `a`: the material's default warehouse and those where it has a stock row.
std::string AlmoxarifadosDoProduto(const std::string& condicao) {
    return "SELECT /*PRG# 1737*/ a.Nome \"Descrição\", a.Codigo_Almoxarifado \"Código\" "
           "FROM KORVA_Mat.v_Almoxarifado a, korva_mat.material m, korva_ven.produto p "
           "WHERE m.codigo_almoxarifado = a.codigo_almoxarifado AND m.codigo_material = p.codigo_material "
           "AND p.sequencial_produto = :sequencial_produto AND " +
           condicao +
           " UNION SELECT a.Nome \"Descrição\", a.Codigo_Almoxarifado \"Código\" "
           "FROM KORVA_MAT.ESTOQUE E, korva_mat.v_almoxarifado a, korva_ven.produto p "
           "WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND e.codigo_material = p.codigo_material "
           "AND p.sequencial_produto = :sequencial_produto AND " +
           condicao;
}

Variant ProdutoEditado() {
    return produtos_detalhe::CampoProduto("SEQUENCIAL_PRODUTO")->Value();
}

TDataSet* Linha(TDBEdit* edit) {
    return edit->DataSource()->DataSet();
}

}  // namespace

bool AlmoxarifadoDaComposicao(double sequencial_produto, const Variant& almoxarifado) {
    if (VarIsNull(almoxarifado)) return false;
    auto q = kit::CallQuery(
        std::vector<std::string>{AlmoxarifadosDoProduto("a.codigo_almoxarifado = :codigo_almoxarifado")});
    q->ParamByName("sequencial_produto")->SetAsFloat(sequencial_produto);
    q->ParamByName("codigo_almoxarifado")->SetValue(almoxarifado);
    q->Open();
    return !q->IsEmpty();
}

TF_ProdutosDetalheComposicaoProduto::TF_ProdutosDetalheComposicaoProduto(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalheComposicaoProduto;
    SetName("F_ProdutosDetalheComposicaoProduto");
    Caption = "Detalhes Composição Produto";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Composicao : nullptr;

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel1, d, "CODIGO_PRODUTO", {.OnExit = On(this, &S::DBEdit2Exit)});
    Label1 = kit::Label(*this, "Label1", Panel1, "Produto", DBEdit2);
    b_material = Make<TSpeedButton>(*this, "b_material", Panel1,
                                    {.Hint = "Pesquisa Produto", .OnClick = On(this, &S::b_materialClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel1, d, "DESCRICAO");
    DBEdit3 = kit::Field<TDBEdit>(*this, "DBEdit3", Panel1, d, "QUANTIDADE");
    Label2 = kit::Label(*this, "Label2", Panel1, "Quantidade", DBEdit3);
    DBCheckBox1 = kit::Check(*this, "DBCheckBox1", Panel1, d, "BONIFICADO", {.Caption = "Bonificado"});
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", Panel1, d, "PERCENTUAL_FINANCEIRO");
    Label3 = kit::Label(*this, "Label3", Panel1, "Participação Financeira (%)", DBEdit4);
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", Panel1, d, "PERCENTUAL_PESO");
    Label4 = kit::Label(*this, "Label4", Panel1, "Percentual Peso (%)", DBEdit5);
    DBCheckBox2 = kit::Check(*this, "DBCheckBox2", Panel1, d, "BAIXA_ESTOQUE", {.Caption = "Baixa Estoque"});
    DBEdit1 =
        kit::Field<TDBEdit>(*this, "DBEdit1", Panel1, d, "CODIGO_ALMOXARIFADO", {.OnExit = On(this, &S::DBEdit1Exit)});
    Label5 = kit::Label(*this, "Label5", Panel1, "Almoxarifado", DBEdit1);
    b_almoxarifado =
        Make<TSpeedButton>(*this, "b_almoxarifado", Panel1,
                           {.Hint = "Pesquisa Almoxarifado", .OnClick = On(this, &S::b_almoxarifadoClick)});
    DBText2 = kit::Field<TDBText>(*this, "DBText2", Panel1, d, "NOME");
    kit::SearchKey(DBEdit2, b_material);
    kit::SearchKey(DBEdit1, b_almoxarifado);
}

TF_ProdutosDetalheComposicaoProduto::~TF_ProdutosDetalheComposicaoProduto() {
    if (F_ProdutosDetalheComposicaoProduto == this) F_ProdutosDetalheComposicaoProduto = nullptr;
}

void TF_ProdutosDetalheComposicaoProduto::FormShow(TObject* Sender) {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
}

// The component named by the code: its description and key; an unknown code is reported and keeps the key
// the line had.
void TF_ProdutosDetalheComposicaoProduto::DBEdit2Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit2);
    const std::string codigo = Trim(linha->FieldByName("CODIGO_PRODUTO")->AsString());
    if (codigo.empty()) {
        EscreveCampo(linha->FieldByName("DESCRICAO"), Null());
        return;
    }
    auto q = kit::CallQuery({"select /*PRG# 1737*/ sequencial_produto, descricao from korva_ven.produto",
                             " where codigo_produto = :codigo_produto"});
    q->ParamByName("codigo_produto")->SetAsString(codigo);
    q->Open();
    if (q->IsEmpty()) {
        EscreveCampo(linha->FieldByName("DESCRICAO"), Null());
        MessageDlg("Produto não encontrado! ", mtError, mbOK);
        return;
    }
    EscreveCampo(linha->FieldByName("DESCRICAO"), q->FieldByName("descricao")->Value());
    EscreveCampo(linha->FieldByName("SEQUENCIAL_PRODUTO_FILHO"), q->FieldByName("sequencial_produto")->Value());
}

void TF_ProdutosDetalheComposicaoProduto::DBEdit1Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit1);
    const Variant codigo = linha->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    EscreveCampo(linha->FieldByName("NOME"),
                 VarIsNull(codigo) || Trim(VarToStr(codigo)).empty()
                     ? Null()
                     : RetornaCampo("KORVA_MAT.v_almoxarifado", "Nome", "Codigo_Almoxarifado", "", codigo));
}

void TF_ProdutosDetalheComposicaoProduto::b_materialClick(TObject*) {
    PesquisaCodigo(DBEdit2,
                   {"select /*PRG# 1737*/ descricao \"Descrição\", Codigo_produto \"Código\"",
                    "  from KORVA_ven.produto", " where descricao like :WordSearch"},
                   2);
}

void TF_ProdutosDetalheComposicaoProduto::b_almoxarifadoClick(TObject*) {
    const std::string sql = AlmoxarifadosDoProduto("a.nome like :WordSearch");
    PesquisaCodigo(DBEdit1, {sql.c_str()}, 2, true, {{"sequencial_produto", ProdutoEditado()}});
}

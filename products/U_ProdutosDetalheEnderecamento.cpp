#include "products/U_ProdutosDetalheEnderecamento.h"

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"
#include "products/pesquisa_codigo.h"

TF_ProdutosDetalheEnderecamento* F_ProdutosDetalheEnderecamento = nullptr;

TF_ProdutosDetalheEnderecamento::TF_ProdutosDetalheEnderecamento(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_ProdutosDetalheEnderecamento");
    Caption = "Detalhes Endereçamento";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Enderecamento : nullptr;
    using S = TF_ProdutosDetalheEnderecamento;

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit1 =
        kit::Field<TDBEdit>(*this, "DBEdit1", Panel1, d, "CODIGO_ALMOXARIFADO", {.OnExit = On(this, &S::DBEdit1Exit)});
    Label1 = kit::Label(*this, "Label1", Panel1, "Almoxarifado", DBEdit1);
    b_almoxarifado =
        Make<TSpeedButton>(*this, "b_almoxarifado", Panel1,
                           {.Hint = "Pesquisa Almoxarifado", .OnClick = On(this, &S::b_almoxarifadoClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel1, d, "NOME");
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel1, d, "ENDERECAMENTO", {.OnExit = On(this, &S::DBEdit2Exit)});
    Label2 = kit::Label(*this, "Label2", Panel1, "Endereçamento", DBEdit2);
    b_enderecamento =
        Make<TSpeedButton>(*this, "b_enderecamento", Panel1,
                           {.Hint = "Pesquisa Endereçamento", .OnClick = On(this, &S::b_enderecamentoClick)});
    DBEdit11 =
        kit::Field<TDBEdit>(*this, "DBEdit11", Panel1, d, "CODIGO_UNIDADE_MEDIDA",
                            {.OnExit = On(this, &S::DBEdit11Exit)}, [](TDBEdit& e) { e.CharCase = ecUpperCase; });
    Label3 = kit::Label(*this, "Label3", Panel1, "Unidade Medida", DBEdit11);
    b_unidade = Make<TSpeedButton>(*this, "b_unidade", Panel1,
                                   {.Hint = "Pesquisa Unidade Medida", .OnClick = On(this, &S::b_unidadeClick)});
    DBText2 = kit::Field<TDBText>(*this, "DBText2", Panel1, d, "DESCRICAO_UNIDADE_MEDIDA");
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", Panel1, d, "ESTOQUE_MINIMO");
    Label4 = kit::Label(*this, "Label4", Panel1, "Estoque Mínimo", DBEdit4);
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", Panel1, d, "ESTOQUE_MAXIMO");
    Label5 = kit::Label(*this, "Label5", Panel1, "Estoque Máximo", DBEdit5);
    DBCheckBox1 = kit::Check(*this, "DBCheckBox1", Panel1, d, "ATIVO", {.Caption = "Ativo"});
    DBEdit3 =
        kit::Field<TDBEdit>(*this, "DBEdit3", Panel1, d, "CODIGO_IDENTIFICACAO", {.OnExit = On(this, &S::DBEdit3Exit)});
    Label6 = kit::Label(*this, "Label6", Panel1, "Identificação", DBEdit3);
    b_identificacao =
        Make<TSpeedButton>(*this, "b_identificacao", Panel1,
                           {.Hint = "Pesquisa Identificação", .OnClick = On(this, &S::b_identificacaoClick)});
    DBText3 = kit::Field<TDBText>(*this, "DBText3", Panel1, d, "DESCRICAO_IDENTIFICACAO");
    rgXYZ = kit::Field<TcxDBRadioGroup>(*this, "rgXYZ", Panel1, d, "XYZ", {}, [](TcxDBRadioGroup& g) {
        g.Caption = "Classificação";
        g.Columns = 3;
        for (const char* v : {"X", "Y", "Z"}) g.Properties.Items.Add(v, v);
    });
    for (auto [edit, botao] : {std::pair{DBEdit1, b_almoxarifado},
                               {DBEdit2, b_enderecamento},
                               {DBEdit11, b_unidade},
                               {DBEdit3, b_identificacao}})
        kit::SearchKey(edit, botao);
}

TF_ProdutosDetalheEnderecamento::~TF_ProdutosDetalheEnderecamento() {
    if (F_ProdutosDetalheEnderecamento == this) F_ProdutosDetalheEnderecamento = nullptr;
}

// The warehouse of a stored row is part of its key: only a new row chooses it.
void TF_ProdutosDetalheEnderecamento::FormShow(TObject* Sender) {
    TQuery* linha = MainTable.get();
    const bool nova = linha && linha->State() == dsInsert;
    DBEdit1->SetEnabled(nova);
    b_almoxarifado->SetEnabled(nova);
    FirstTabField = nova ? DBEdit1 : DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
}

// The tab shows the stored rows again, read back with their descriptions.
void TF_ProdutosDetalheEnderecamento::B_GravaClick(TObject* Sender) {
    TF_DetailGrid2::B_GravaClick(Sender);
    produtos_detalhe::Reabre(F_ProdutosDetalhe->Q_Enderecamento, "CODIGO_MATERIAL",
                             produtos_detalhe::CampoProduto("codigo_material")->Value());
}

namespace {

// The row's description: the column of the register found by the code, Null for an empty code or none.
Variant Descricao(const char* tabela, const char* coluna, const char* chave, const Variant& codigo,
                  const char* condicao = "") {
    if (VarIsNull(codigo) || Trim(VarToStr(codigo)).empty()) return Null();
    return RetornaCampo(tabela, coluna, chave, condicao, codigo);
}

TDataSet* Linha(TDBEdit* edit) {
    return edit->DataSource()->DataSet();
}

}  // namespace

void TF_ProdutosDetalheEnderecamento::DBEdit1Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit1);
    const Variant codigo = linha->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    EscreveCampo(linha->FieldByName("NOME"), Descricao("Korva_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado",
                                                       codigo, "korva.permissao_empresa(codigo_empresa) = 1"));
    EscreveCampo(linha->FieldByName("CODIGO_EMPRESA"),
                 Descricao("Korva_Mat.Almoxarifado", "codigo_empresa", "codigo_almoxarifado", codigo));
}

void TF_ProdutosDetalheEnderecamento::DBEdit2Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit2);
    const std::string endereco = Trim(DBEdit2->Text());
    if (endereco.empty()) return;
    auto q = kit::CallQuery({"select /*PRG# 1733*/ Descricao \"Descrição\", id_endereco_almoxarifado \"Código\",",
                             "       nvl(ativo,1) Status", "  from korva_mat.endereco_almoxarifado",
                             " where descricao = :descricao", "   and codigo_almoxarifado = :codigo_almoxarifado"});
    q->ParamByName("descricao")->SetAsString(endereco);
    q->ParamByName("codigo_almoxarifado")->SetValue(linha->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Endereçamento não cadastrado no Sistema!", mtError, mbOK);
        EscreveCampo(linha->FieldByName("ID_ENDERECO_ALMOXARIFADO"), Null());
        EscreveCampo(linha->FieldByName("ENDERECAMENTO"), Null());
        return;
    }
    if (q->FieldByName("Status")->AsFloat() == 0) {
        MessageDlg("ATENÇÃO: Endereçamento " + endereco + ", não está ativo no Sistema. Por favor verifique!", mtError,
                   mbOK);
        if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
        Abort();
    }
    EscreveCampo(linha->FieldByName("ID_ENDERECO_ALMOXARIFADO"), q->Fields()[1]->Value());
}

void TF_ProdutosDetalheEnderecamento::DBEdit11Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit11);
    EscreveCampo(linha->FieldByName("DESCRICAO_UNIDADE_MEDIDA"),
                 Descricao("Korva_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida",
                           linha->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value()));
}

void TF_ProdutosDetalheEnderecamento::DBEdit3Exit(TObject*) {
    TDataSet* linha = Linha(DBEdit3);
    EscreveCampo(linha->FieldByName("DESCRICAO_IDENTIFICACAO"),
                 Descricao("Korva_Mat.Identificacao", "descricao", "codigo_identificacao",
                           linha->FieldByName("CODIGO_IDENTIFICACAO")->Value()));
}

void TF_ProdutosDetalheEnderecamento::b_almoxarifadoClick(TObject*) {
    PesquisaCodigo(
        DBEdit1,
        {"select /*PRG# 1733*/ Nome \"Nome\", codigo_almoxarifado \"Código\"", "  from korva_mat.v_almoxarifado",
         " where Nome like :WordSearch", "   and korva.permissao_empresa(codigo_empresa) = 1", " order by Nome"},
        2);
}

void TF_ProdutosDetalheEnderecamento::b_enderecamentoClick(TObject*) {
    TDataSet* linha = Linha(DBEdit2);
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    const Variant escolhido = F_PesquisaGlobal2->Open(
        "select /*PRG# 1733*/ Descricao \"Descrição\" from korva_mat.endereco_almoxarifado "
        "where codigo_almoxarifado = :codigo_almoxarifado and ativo = 1",
        1, 1, 1, pgWordSearch, {{"codigo_almoxarifado", linha->FieldByName("CODIGO_ALMOXARIFADO")->Value()}});
    if (VarIsNull(escolhido)) return;
    if (!IsEditState(linha->State())) linha->Edit();
    linha->FieldByName("ENDERECAMENTO")->SetAsString(VarToStr(escolhido));
    DBEdit2Exit(DBEdit2);
}

void TF_ProdutosDetalheEnderecamento::b_unidadeClick(TObject*) {
    PesquisaCodigo(DBEdit11,
                   {"select /*PRG# 1733*/ descricao \"Descrição\", codigo_unidade_medida \"Código\"",
                    "  from korva_mat.unidade_medida"},
                   2, false);
}

void TF_ProdutosDetalheEnderecamento::b_identificacaoClick(TObject*) {
    PesquisaCodigo(DBEdit3,
                   {"select /*PRG# 1733*/ descricao \"Descrição\", codigo_identificacao \"Código\"",
                    "  from korva_mat.identificacao"},
                   2, false);
}

#include "products/U_ProdutosDetalheRotulo.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

namespace {

void Foca(TWinControl* c) {
    if (c->CanFocus()) c->SetFocus();
}

}  // namespace

TF_ProdutosDetalhe_Rotulo::TF_ProdutosDetalhe_Rotulo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe_Rotulo;
    SetName("F_ProdutosDetalhe_Rotulo");
    Caption = "Detalhes Registro Rótulo";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Registro_Rotulo : nullptr;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    edtEmpresa =
        kit::Field<TDBEdit>(*this, "edtEmpresa", Panel1, d, "CODIGO_EMPRESA", {.OnExit = On(this, &S::edtEmpresaExit)});
    Label1 = kit::Label(*this, "Label1", Panel1, "Empresa", edtEmpresa);
    btnEmpresa = Make<TSpeedButton>(*this, "btnEmpresa", Panel1,
                                    {.Hint = "Pesquisa Empresa", .OnClick = On(this, &S::btnEmpresaClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel1, d, "RAZAO_SOCIAL");
    edtRotulo = kit::Field<TDBEdit>(*this, "edtRotulo", Panel1, d, "REGISTRO_ROTULO");
    Label2 = kit::Label(*this, "Label2", Panel1, "Registro Rótulo", edtRotulo);
    kit::SearchKey(edtEmpresa, btnEmpresa);
}

void TF_ProdutosDetalhe_Rotulo::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    OnCommit = [this](int operacao) {
        if (operacao == kit::kDeleteOperation)
            Gravou = true;
        else
            FConfirmando = true;
    };
}

void TF_ProdutosDetalhe_Rotulo::FormShow(TObject* Sender) {
    FirstTabField = edtEmpresa;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalhe_Rotulo::Grava() {
    FConfirmando = false;
    TF_DetailGrid2::Grava();
    if (FConfirmando) Gravou = true;
}

void TF_ProdutosDetalhe_Rotulo::edtEmpresaExit(TObject*) {
    if (Trim(edtEmpresa->Text()).empty()) return;
    TDataSet* linha = edtEmpresa->DataSource()->DataSet();
    TField* empresa = linha->FieldByName("CODIGO_EMPRESA");
    const Variant razao = RetornaCampo("KORVA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", empresa->Value());
    if (VarIsNull(razao)) {
        MessageDlg("Código Empresa não encontrado!", mtError, mbOK);
        Foca(edtEmpresa);
        EscreveCampo(empresa, Null());
        Abort();
    }
    EscreveCampo(linha->FieldByName("RAZAO_SOCIAL"), razao);
}

// A company may hold one registration of the product: a new row, or a row moved to another company, is
// refused when the product already has one of that company.
void TF_ProdutosDetalhe_Rotulo::B_GravaClick(TObject* Sender) {
    ExecutaOnExit();
    TDataSet* linha = edtEmpresa->DataSource()->DataSet();
    TField* empresa = linha->FieldByName("CODIGO_EMPRESA");
    if (empresa->IsNull()) {
        MessageDlg("Código Empresa não encontrado. Por favor, verifique!", mtWarning, mbOK);
        Foca(edtEmpresa);
        Abort();
    }
    if (Trim(edtRotulo->Text()).empty()) {
        MessageDlg("Registro Rótulo não encontrado. Por favor, verifique!", mtWarning, mbOK);
        Foca(edtRotulo);
        Abort();
    }
    if (linha->State() == dsInsert || empresa->OldValue() != empresa->Value()) {
        auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ 1 FROM KORVA_VEN.PRODUTO_REGISTRO_ROTULO R",
                                 " WHERE R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                 "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                                 "   AND R.ID_REGISTRO_ROTULO <> :ID_REGISTRO_ROTULO"});
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(produtos_detalhe::CampoProduto("SEQUENCIAL_PRODUTO")->Value());
        q->ParamByName("CODIGO_EMPRESA")->SetValue(empresa->Value());
        q->ParamByName("ID_REGISTRO_ROTULO")->SetValue(linha->FieldByName("ID_REGISTRO_ROTULO")->Value());
        q->Open();
        if (!q->IsEmpty()) {
            MessageDlg("Já existe empresa cadastrada para esse produto. Por Favor, verifique!", mtError, mbOK);
            Foca(edtEmpresa);
            Abort();
        }
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_ProdutosDetalhe_Rotulo::btnEmpresaClick(TObject*) {
    TDataSet* linha = edtEmpresa->DataSource()->DataSet();
    if (!IsEditState(linha->State())) linha->Edit();
    if (PesquisaCodigo2(edtEmpresa, linha->FieldByName("CODIGO_EMPRESA"),
                        "SELECT /*PRG# 1737*/ E.CODIGO_EMPRESA \"Código\", E.RAZAO_SOCIAL \"Razão Social\" "
                        "FROM KORVA_FIS.EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.PRODUTO_REGISTRO_ROTULO R "
                        "WHERE R.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)",
                        1, 2, 1,
                        {{"SEQUENCIAL_PRODUTO", produtos_detalhe::CampoProduto("SEQUENCIAL_PRODUTO")->Value()}}))
        edtEmpresaExit(edtEmpresa);
}

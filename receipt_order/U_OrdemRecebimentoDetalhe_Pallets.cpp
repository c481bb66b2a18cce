#include "framework/kit/builder.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhePallet.h"

// "Paletizar" shows the pallet type and model; the type's choice offers the model only for pallets by model.
void TF_OrdemRecebimentoDetalhe::DBCkBPaletizarClick(TObject*) {
    MostraPaletizar(true);
}

void TF_OrdemRecebimentoDetalhe::MostraPaletizar(bool escreve) {
    pnlPalletizar->SetVisible(DBCkBPaletizar->Checked());
    if (!pnlPalletizar->Visible() || !Q_TipoPallet->Active()) return;
    TField* tipo = Ordem()->FieldByName("TIPO_PALLET");
    // The order's own type is the current one, so showing an order keeps what it holds; ticking the box on
    // an order without one gives it the first.
    if (!tipo->IsNull()) Q_TipoPallet->Locate("CODIGO", tipo->Value());
    const std::string codigo = Q_TipoPallet->FieldByName("CODIGO")->AsString();
    if (escreve && Editando() && tipo->AsString() != codigo) tipo->SetAsString(codigo);
    Q_TipoPalletAfterScroll(Q_TipoPallet);
}

void TF_OrdemRecebimentoDetalhe::Q_TipoPalletAfterScroll(TDataSet* DataSet) {
    cmbModeloPallet->SetVisible(DataSet->FieldByName("CODIGO")->AsString() == "M");
}

void TF_OrdemRecebimentoDetalhe::btnGerarPalletsClick(TObject*) {
    if (Editando())
        GravaOrdem();
    else
        Ordem()->Edit();
    vcl::Ref<TF_OrdemRecebimentoDetalhePallet> dialogo;
    vcl::ScopeExit libera([&] {
        if (dialogo) dialogo->Free();
    });
    dialogo = new TF_OrdemRecebimentoDetalhePallet(this);
    dialogo->AfterConstruction();
    dialogo->ShowModal();
}

#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;

void TF_OrdemRecebimentoDetalhe::btnRefreshClick(TObject*) {
    Q_RastreabilidadeAbate->Close();
    Q_RastreabilidadeAbate->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_RastreabilidadeAbate->Open();
}

void TF_OrdemRecebimentoDetalhe::HabilitaRastreabilidade(bool U) {
    TQuery* o = Ordem();
    bool vazia = !Q_RastreabilidadeAbate->Active() || Q_RastreabilidadeAbate->IsEmpty();
    Pnl_UtilizaRastreabilidade->SetEnabled(U);
    btnRefresh->SetEnabled(U);
    ViewRastreabilidade->OptionsData.Editing = U;
    Btn_AdicionaRastreabilidade->SetEnabled(U);
    Btn_ModificaRasteabilidade->SetEnabled(U && !vazia);
    Btn_ExcluirRastreabilidade->SetEnabled(U && !vazia);
    Btn_ImportaExcel->SetEnabled(U);
    DBEdt_Habilitacao->SetEnabled(U);
    Cor(DBEdt_Habilitacao, U);
    Btn_Habilitacao->SetEnabled(U);
    cmbTipoRastreabilidade->SetEnabled(U && vazia);
    DBCkBIdentificaSeqBanda->SetEnabled(U && vazia);

    const std::string tipo = o->FieldByName("TIPO_RASTREABILIDADE")->AsString();
    Pnl_UtilizaRastreabilidade->SetVisible(tipo == "A");
    Btn_ImportaExcel->SetVisible(tipo == "A");
    Btn_Layout->SetVisible(tipo == "A");
    cxGridRastreabilidade->SetVisible(tipo == "A");
    cxGridRastreabProdutoAcabado->SetVisible(tipo == "P");

    TcxGridDBColumn* data = ViewRastreabilidade->GetColumnByFieldName("DATA_ABATE");
    if (tipo == "P") {
        data->Caption = "Data Produção";
        // Only a change puts the order into edit, so looking at an order does not make it dirty.
        bool muda = !o->FieldByName("ID_DESTINO_ABATE")->IsNull() || !o->FieldByName("PROCEDENCIA")->IsNull() ||
                    o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() != 0;
        if (muda) {
            if (!Editando()) o->Edit();
            o->FieldByName("ID_DESTINO_ABATE")->Clear();
            o->FieldByName("PROCEDENCIA")->Clear();
            o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->SetAsInteger(0);
        }
        ExibeSequenciaBanda(false);
    } else {
        data->Caption = "Data Abate";
    }
}

void TF_OrdemRecebimentoDetalhe::ExibeSequenciaBanda(bool Exibe) {
    for (const char* campo : {"SEQUENCIA_ABATE", "BANDA", "DIA"})
        ViewRastreabilidade->GetColumnByFieldName(campo)->Visible = Exibe;
    ViewRastreabilidade->GetColumnByFieldName("CODIGO_PRODUTO")->Width = Exibe ? 83 : 131;
    ViewRastreabilidade->GetColumnByFieldName("DESCRICAO_PRODUTO")->Width = Exibe ? 88 : 236;
}

void TF_OrdemRecebimentoDetalhe::HabilitaSequenciaBanda(bool Habilita) {
    DBCkBIdentificaSeqBanda->SetEnabled(Habilita);
}

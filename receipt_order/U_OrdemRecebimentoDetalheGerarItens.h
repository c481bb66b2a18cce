#pragma once

#include "platform/db/query.h"
#include "platform/vcl/buttons.h"
#include "receipt_order/U_OrdemRecebimentoDetalheItemProgramado.h"

// Generates every programmed item of a receipt order at once from the document that announces the goods
// (the NF-e of the order's access key, or the occurrence report of a return's batch): the user fills one
// template item, and each line of the detail form's Q_BuscaItens becomes a programmed item with its
// settings and the line's product, in one transaction. The programmed-item dialog's controls without
// product, reception date and weight flag, over the detail form's Q_RecepcaoItemProgramado.
class TF_OrdemRecebimentoDetalheGerarItens : public TF_OrdemRecebimentoDetalheItemProgramado {
    VCL_CLASS(TF_OrdemRecebimentoDetalheGerarItens)
public:
    explicit TF_OrdemRecebimentoDetalheGerarItens(TF_OrdemRecebimentoDetalhe* AOwner);

    TSpeedButton* btnGerar = nullptr;
    TQuery* Q_Transacao = nullptr;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    virtual void btnGerarClick(TObject* Sender);
};

#pragma once

#include "receipt_order/U_OrdemRecebimentoDetalheItemProgramado.h"

// The record dialog of one entry form of a receipt order: the warehouse, destination, weighing category,
// production order, quantity, palletize flag, label and hook rack that apply to any product not programmed
// and received under that entry form. The programmed-item dialog without the product, with its own
// palletize check; it edits the current row of the detail form's Q_RecepcaoFormaEntrada.
class TF_OrdemRecebimentoDetalheFormaEntrada : public TF_OrdemRecebimentoDetalheItemProgramado {
    VCL_CLASS(TF_OrdemRecebimentoDetalheFormaEntrada)
public:
    explicit TF_OrdemRecebimentoDetalheFormaEntrada(TF_OrdemRecebimentoDetalhe* AOwner);
};

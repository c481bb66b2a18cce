#pragma once

#include <string>

#include "platform/hostapi/certificate_form.h"

// The composition items query: the products of the outgoing invoices ("G" or "I") of the orders under key
// 0 of KORVA.CLAUSULA_IN, each split into the components KORVA_VEN.COMPOSICAO_CERTIFICADO registers for
// it (a product without components gives one row of its own description), weight by the component's
// percentage and quantity by its factor. Oracle text, no binds.
enum class VarianteComposicao {
    PorNota,            // one row per invoice, product and component, by invoice number and product code
    PorNotaObservacao,  // the same with the order's OBSERVACAO_CERTIFICADO and QTDE_ITEM_NOTA
    Documento,          // one row per product, order, invoice date and component, by product code;
                        // NOTAS the invoice range
};

std::string SqlComposicao(VarianteComposicao variante);

// Closes the item dataset, gives it the variant's text and opens it on its first row.
void SubstituiItensComposicao(hostapi::FormDataset& itens, VarianteComposicao variante);

// The Dunmaris guide's item rows: the whole-document variant.
void ReabreItensGuiaDunmaris(hostapi::FormDataset& itens);

// Key 0 of KORVA.CLAUSULA_IN holds exactly the orders selected in the orders grid, each once; the orders
// dataset goes back to the order it stood on.
void RecarregaPedidosSelecionados(TDadosImpressaoCertificado& form);

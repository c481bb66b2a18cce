#include "framework/kit/builder.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_RFichaTecnica.h"

using produtos_detalhe::Registro;
using produtos_detalhe::Texto;

// The "Insumos" page: the technical-sheet report's print button.
void TF_ProdutosDetalhe::CriaInsumos() {
    using kit::Make, kit::On;
    B_ImprimirFichaTecnica =
        Make<TSpeedButton>(*this, "B_ImprimirFichaTecnica", tabInsumos,
                           {.Caption = "Imprimir",
                            .Hint = "Imprimir Ficha Técnica do Produto",
                            .Left = 8,
                            .Top = 8,
                            .Width = 90,
                            .Height = 26,
                            .OnClick = On(this, &TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick)});
}

// The report of this product, its revision raised first; a product being edited is saved before.
void TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick(TObject*) {
    TQuery* r = Registro();
    if (r->Active() && IsEditState(r->State())) Grava();
    vcl::Owned<TF_RFichaTecnica> relatorio(vcl::CreateForm<TF_RFichaTecnica>(this));
    relatorio->Caption = "Impressão - " + Texto("CODIGO_PRODUTO") + " - " + Texto("DESCRICAO_PRODUTO");
    const Variant produto = r->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    relatorio->setSequencialProduto(produto);
    relatorio->habilitaPesquisaProduto(false);
    F_Produtos->atualizaNumeroRevisaoFichaTecnica(r->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    relatorio->ShowModal();
}

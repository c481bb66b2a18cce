#pragma once

#include <initializer_list>
#include <string>

#include "framework/U_PesquisaGlobal2.h"
#include "framework/kit/builder.h"
#include "framework/kit/query.h"
#include "framework/kit/record_edit.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "products/U_ProdutosDetalhe_Comum.h"

// The pieces of the detail form's child-row pages that store their rows at once: a page's button, its
// read-only grid, the grid's menu acting through the buttons, the store of one row and the search of the
// product's related products.
namespace produtos_detalhe {

inline double SequencialProduto() {
    return Registro()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
}

// Whether the product has rows in the table (by its sequential).
inline bool TemLinhas(const std::string& tabela) {
    auto q = kit::CallQuery(std::vector<std::string>{"SELECT /*PRG# 1737*/ COUNT(*) FROM " + tabela +
                                                     " WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
    q->Open();
    return q->Fields()[0]->AsInteger() > 0;
}

// The search (F_PesquisaGlobal2, word search) over the columns of the products `P` other than this one and
// those the table already relates to it by the column: the value of the result column chosen, or Null.
inline Variant PesquisaOutroProduto(const std::string& colunas, const std::string& tabela, const std::string& coluna,
                                    const std::string& ordem, int resultado, int campo, int operador) {
    return F_PesquisaGlobal2->Open(
        "SELECT /*PRG# 1737*/ " + colunas +
            " FROM KORVA_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO AND NOT EXISTS (SELECT 1 "
            "FROM " +
            tabela + " L WHERE L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND L." + coluna +
            " = P.SEQUENCIAL_PRODUTO)" + ordem,
        resultado, campo, operador, pgWordSearch, {{"SEQUENCIAL_PRODUTO", Variant(SequencialProduto())}});
}

// An item of a grid's menu and the button it clicks, only while the button is enabled.
struct ItemDoMenu {
    const char* nome;
    const char* caption;
    const char* atalho;
    TSpeedButton* botao;
};

inline TPopupMenu* MenuDaGrade(TComponent& form, TcxGrid* grade, const char* nome,
                               std::initializer_list<ItemDoMenu> itens) {
    auto* m = kit::Make<TPopupMenu>(form, nome);
    for (const ItemDoMenu& i : itens)
        kit::Make<TMenuItem>(form, i.nome, m,
                             {.Caption = i.caption, .ShortCut = i.atalho, .OnClick = [b = i.botao](TObject*) {
                                  if (b->Enabled()) b->Click();
                              }});
    grade->PopupMenu = m;
    return m;
}

// Stores the row being posted at once, in a transaction of its own (or the one open); a failure leaves no
// pending change of the row behind and reaches the caller.
inline void GravaLinhaJa(TQuery& linhas, const kit::CommitEvent& commit) {
    // The first failure is the one the user must see.
    vcl::ScopeFail desfaz([&] {
        if (IsEditState(linhas.State())) linhas.Cancel();
        linhas.CancelUpdates();
    });
    kit::SaveRecord(linhas, commit);
}

}  // namespace produtos_detalhe

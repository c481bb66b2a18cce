#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/query.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosPesquisa.h"

// What the areas of the product's detail form share: the record they edit (the list's current row) and
// the look-up that copies a register's columns into the product's fields.
namespace produtos_detalhe {

inline TDataSource* FonteProduto() {
    return F_Produtos ? F_Produtos->DSQ_Produto : nullptr;
}

inline TQuery* Registro() {
    return F_Produtos ? F_Produtos->Q_Produto : nullptr;
}

// The colour of the situation panel of a product awaiting approval.
inline constexpr TColor kAmarelo = 0x00FFFF;

inline bool EmEdicao() {
    TQuery* r = Registro();
    return r && r->Active() && IsEditState(r->State());
}

inline std::string Texto(const char* campo) {
    return Registro()->FieldByName(campo)->AsString();
}

inline void Reabre(TQuery* q, const char* param, const Variant& valor) {
    q->Close();
    if (param) q->ParamByName(param)->SetValue(valor);
    q->Open();
}

inline TField* CampoProduto(const char* nome) {
    return F_Produtos->Q_Produto->FieldByName(nome);
}

// A column of the register found by the product's code and the product's field it is written into.
struct Copia {
    const char* coluna;
    const char* campo;
};

// Looks the code field up in the register by its key column and writes each column into its field;
// a code that does not exist writes null.
inline void BuscaCadastro(const char* tabela, const char* coluna_chave, const char* campo_codigo,
                          std::initializer_list<Copia> copias) {
    const Variant codigo = CampoProduto(campo_codigo)->Value();
    for (const Copia& c : copias)
        EscreveCampo(CampoProduto(c.campo), BuscaCodigo(tabela, c.coluna, coluna_chave, codigo));
}

// The exit of a code that must exist: an empty code or 0 passes untouched; an unknown one is reported,
// cleared with its description, and the exit aborted so the focus stays; a known one writes its
// description.
inline void ConfereCodigo(TWinControl* edit, const char* campo_codigo, const char* campo_descricao, const char* tabela,
                          const char* coluna, const char* coluna_chave, const std::string& condicao,
                          const char* mensagem, TMsgDlgType tipo) {
    TField* codigo = CampoProduto(campo_codigo);
    if (codigo->IsNull() || codigo->AsString().empty() || codigo->AsString() == "0") return;
    const Variant descricao = RetornaCampo(tabela, coluna, coluna_chave, condicao, codigo->Value());
    if (VarIsNull(descricao)) {
        MessageDlg(mensagem, tipo, mbOK);
        EscreveCampo(codigo, Null());
        EscreveCampo(CampoProduto(campo_descricao), Null());
        if (edit && edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    EscreveCampo(CampoProduto(campo_descricao), descricao);
}

// A panel's button with its caption and hint.
inline TSpeedButton* Botao(TComponent& form, TWinControl* painel, const char* nome, const char* caption,
                           const char* hint, TNotifyEvent clique) {
    return kit::Make<TSpeedButton>(form, nome, painel, {.Caption = caption, .Hint = hint, .OnClick = clique});
}

// A page's grid over a data source, filling the page, read-only (a page that edits in place turns it on).
inline TcxGridDBTableView* Grade(TComponent& f, TcxGrid*& grade, const char* nome_grade, const char* nome_vista,
                                 TWinControl* pagina, TDataSource* fonte) {
    grade = kit::Make<TcxGrid>(f, nome_grade, pagina, {.Align = alClient});
    auto* vista = kit::Make<TcxGridDBTableView>(f, nome_vista);
    vista->SetParent(grade);
    vista->DataController.DataSource = fonte;
    vista->OptionsData.Editing = false;
    return vista;
}

// The length in characters of a text column, as the engine describes it (0 when it gives none).
inline int TamanhoColuna(const std::string& tabela, const std::string& coluna) {
    auto q = kit::CallQuery(std::vector<std::string>{"SELECT " + coluna + " FROM " + tabela + " WHERE 1 = 0"});
    q->Open();
    return q->Fields()[0]->Size();
}

// A text longer than its column holds is refused with a message (and the exit aborted) before the engine
// ends the save with its own error; `guardado` is the text as stored, `maximo` the limit the user is told.
inline void RecusaTextoLongo(const std::string& guardado, int coluna, int maximo, const std::string& nome,
                             TWinControl* foco) {
    if (coluna <= 0 || ToCodePoints(guardado).size() <= static_cast<size_t>(coluna)) return;
    MessageDlg("Atenção! O campo " + nome + " aceita no máximo " + std::to_string(maximo) +
                   " caracteres. Por favor verifique!",
               mtWarning, mbOK);
    if (foco && foco->CanFocus()) foco->SetFocus();
    Abort();
}

}  // namespace produtos_detalhe

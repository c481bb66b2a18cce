#include "products/U_ProdutosPesquisa.h"

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"

namespace {

bool Escolhido(TField* campo, const Variant& escolhido) {
    if (VarIsNull(escolhido)) return false;
    EscreveCampo(campo, escolhido);
    return true;
}

}  // namespace

Variant PesquisaGlobal(TWinControl* edit, std::initializer_list<const char*> sql, int result_field, bool word_search,
                       std::initializer_list<std::pair<const char*, Variant>> parametros) {
    if (edit && edit->CanFocus()) edit->SetFocus();
    TQuery* q = F_PesquisaGlobal->Query;
    q->Close();
    q->SQL().Clear();
    for (const char* linha : sql) q->SQL().Add(linha);
    for (const auto& [nome, valor] : parametros) q->ParamByName(nome)->SetValue(valor);
    F_PesquisaGlobal->ResultField = result_field;
    F_PesquisaGlobal->WordSearch = word_search;
    return F_PesquisaGlobal->Open();
}

bool PesquisaCodigo(TWinControl* edit, TField* campo, std::initializer_list<const char*> sql, int result_field,
                    bool word_search, std::initializer_list<std::pair<const char*, Variant>> parametros) {
    return Escolhido(campo, PesquisaGlobal(edit, sql, result_field, word_search, parametros));
}

bool PesquisaCodigo2(TWinControl* edit, TField* campo, const char* sql, int default_field) {
    if (edit && edit->CanFocus()) edit->SetFocus();
    return Escolhido(campo, F_PesquisaGlobal2->Open(sql, 1, default_field, 1, pgWordSearch));
}

bool PesquisaCodigo2(TWinControl* edit, TField* campo, const std::string& sql, int result_field, int default_field,
                     int default_operator, std::initializer_list<std::pair<const char*, Variant>> parametros) {
    if (edit && edit->CanFocus()) edit->SetFocus();
    return Escolhido(
        campo, F_PesquisaGlobal2->Open(sql, result_field, default_field, default_operator, pgWordSearch, parametros));
}

Variant BuscaCodigo(std::string_view tabela, std::string_view coluna, std::string_view coluna_chave,
                    const Variant& valor) {
    if (VarIsNull(valor) || valor.AsString().empty()) return Null();
    return RetornaCampo(tabela, coluna, coluna_chave, "", valor);
}

void EscreveCampo(TField* campo, const Variant& valor) {
    // A record that is only shown (a look-up run as the form opens, a form in view) is left as it is.
    if (!campo->DataSet() || !IsEditState(campo->DataSet()->State())) return;
    if (campo->Value() == campo->Coerce(valor)) return;
    campo->SetValue(valor);
}

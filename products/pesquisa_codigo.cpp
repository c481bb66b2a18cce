#include "products/pesquisa_codigo.h"

#include "products/U_ProdutosPesquisa.h"

void PesquisaCodigo(TDBEdit* edit, std::initializer_list<const char*> sql, int coluna_resultado, bool word_search,
                    std::initializer_list<std::pair<const char*, Variant>> parametros) {
    const Variant escolhido = PesquisaGlobal(edit, sql, coluna_resultado, word_search, parametros);
    if (VarIsNull(escolhido)) return;
    TDataSet* linha = edit->DataSource()->DataSet();
    if (!IsEditState(linha->State())) linha->Edit();
    linha->FieldByName(edit->DataField())->SetValue(escolhido);
    vcl::Fire(edit->OnExit, edit);
}

#include "products/pesquisa_codigo.h"

#include "framework/U_PesquisaGlobal.h"

void PesquisaCodigo(TDBEdit* edit, std::initializer_list<const char*> sql, int coluna_resultado) {
    if (edit->CanFocus()) edit->SetFocus();
    TF_PesquisaGlobal* p = F_PesquisaGlobal;
    p->Query->Close();
    p->Query->SQL().Clear();
    for (const char* l : sql) p->Query->SQL().Add(l);
    p->ResultField = coluna_resultado;
    p->WordSearch = true;
    const Variant escolhido = p->Open();
    if (VarIsNull(escolhido)) return;
    TDataSet* linha = edit->DataSource()->DataSet();
    if (!IsEditState(linha->State())) linha->Edit();
    linha->FieldByName(edit->DataField())->SetValue(escolhido);
    vcl::Fire(edit->OnExit, edit);
}

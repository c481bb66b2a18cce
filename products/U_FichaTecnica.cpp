#include "products/U_FichaTecnica.h"

#include "framework/kit/fields.h"
#include "platform/vcl/forms.h"
#include "products/U_FichaTecnicaDetalhe.h"

TF_FichaTecnica* F_FichaTecnica = nullptr;

TF_FichaTecnica::TF_FichaTecnica(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
    SetName("F_FichaTecnica");
    Caption = "Ficha Técnica";
    kit::SetLines(MainTable->SQL(),
                  {"SELECT /*PRG#7206*/ F.ID_FICHA_TECNICA, F.TIPO, F.DESCRICAO, F.CODIGO_UNIDADE_MEDIDA, F.FATOR,",
                   "       F.CODIGO_FICHA_TECNICA, F.CAMINHO_DOCUMENTO, F.ID_COR, C.DESCRICAO DESCRICAO_COR,",
                   "       DECODE(F.TIPO, 'P', 'Produto Acabado', 'C', 'Componente') DESCRICAO_TIPO, 0 IMPRIMIR",
                   "  FROM KORVA_PCP.FICHA_TECNICA F LEFT JOIN KORVA_PCP.COR C ON C.ID_COR = F.ID_COR"});
}

TF_FichaTecnica::~TF_FichaTecnica() {
    if (F_FichaTecnica == this) F_FichaTecnica = nullptr;
}

void TF_FichaTecnica::FormCreate(TObject* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
    F_FichaTecnicaDetalhe = vcl::CreateForm<TF_FichaTecnicaDetalhe>(this);
}

void TF_FichaTecnica::AbreFicha(const Variant& id_ficha_tecnica) {
    MainTable->Close();
    MainTable->SQL().Add("WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA");
    MainTable->ParamByName("ID_FICHA_TECNICA")->SetValue(id_ficha_tecnica);
    MainTable->Open();
    if (TF_FichaTecnicaDetalhe* editor = F_FichaTecnicaDetalhe) {
        editor->MainTable = MainTable;
        editor->Q_Item->Close();
        editor->Q_Item->ParamByName("id_ficha_tecnica")->SetValue(id_ficha_tecnica);
        editor->Q_Item->Open();
    }
}

#include "products/U_FichaTecnicaDetalhe.h"

#include <string>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_FichaTecnicaDetalheItem.h"
#include "products/U_FichaTecnica_SQL.h"

TF_FichaTecnicaDetalhe* F_FichaTecnicaDetalhe = nullptr;

namespace {

// The sheet's item columns the update object writes, every one of FICHA_TECNICA_ITEM.
constexpr const char* kColunas[] = {
    "ID_FICHA_TECNICA_ITEM",
    "ID_FICHA_TECNICA",
    "ID_FICHA_TECNICA_COMPONENTE",
    "CODIGO_MATERIAL",
    "CODIGO_UNIDADE_MEDIDA",
    "ID_COR",
    "ID_PROCESSO",
    "ID_FICHA_TECNICA_ITEM_PAI",
    "DESCRICAO",
    "TIPO",
    "QUANTIDADE",
    "CONSUMO_REAL",
    "TIPO_CONSUMO_REAL",
    "ESPECIE",
    "FORMA_CONSUMO",
    "ALTERACAO_PRODUCAO",
    "TIPO_CONSUMO_PREVISTO",
    "SEQUENCIA",
    "GERA_ITEM_SUB_OP",
    "TIPO_EMBALAGEM",
};

void MontaUpdItem(TUpdateSQL& u) {
    std::string colunas, valores, atribuicoes;
    for (const char* c : kColunas) {
        const bool primeira = colunas.empty();
        colunas += std::string(primeira ? "" : ", ") + c;
        valores += std::string(primeira ? ":" : ", :") + c;
        if (std::string(c) != "ID_FICHA_TECNICA_ITEM")
            atribuicoes += std::string(atribuicoes.empty() ? "" : ",\n       ") + c + " = :" + c;
    }
    kit::SetLines(u.InsertSQL(), {"INSERT /*PRG#7207*/ INTO KORVA_PCP.FICHA_TECNICA_ITEM", "  (" + colunas + ")",
                                  "VALUES (" + valores + ")"});
    kit::SetLines(u.ModifySQL(), {"UPDATE /*PRG#7207*/ KORVA_PCP.FICHA_TECNICA_ITEM", "   SET " + atribuicoes,
                                  " WHERE ID_FICHA_TECNICA_ITEM = :OLD_ID_FICHA_TECNICA_ITEM"});
    kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG#7207*/ FROM KORVA_PCP.FICHA_TECNICA_ITEM",
                                  " WHERE ID_FICHA_TECNICA_ITEM = :OLD_ID_FICHA_TECNICA_ITEM"});
}

// An item rule broken: its message as an error, the dialog's edit focused where it can be, the post aborted.
[[noreturn]] void Recusa(const char* mensagem, TWinControl* edit) {
    MessageDlg(mensagem, mtError, mbOK);
    if (edit && edit->CanFocus()) edit->SetFocus();
    Abort();
}

TWinControl* EditDoDialogo(TDBEdit* TF_FichaTecnicaDetalheItem::*edit) {
    return F_FichaTecnicaDetalheItem ? F_FichaTecnicaDetalheItem->*edit : nullptr;
}

bool PositivoOuNulo(TField* f) {
    return !f->IsNull() && f->AsFloat() > 0;
}

}  // namespace

TF_FichaTecnicaDetalhe::TF_FichaTecnicaDetalhe(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    using kit::Make;
    SetName("F_FichaTecnicaDetalhe");
    Caption = "Detalhes Ficha Técnica";
    Q_Item = kit::Query(*this, "Q_Item", {});
    for (const std::string& linha : ficha_tecnica::LinhasItem()) Q_Item->SQL().Add(linha);
    Q_Item->SetCachedUpdates(true);
    Upd_Item = Make<TUpdateSQL>(*this, "Upd_Item", {}, MontaUpdItem);
    Q_Item->SetUpdateObject(Upd_Item);
    Q_Item->AfterInsert = [this](TDataSet* d) { Q_ItemAfterInsert(d); };
    Q_Item->AfterEdit = [this](TDataSet* d) { Q_ItemAfterEdit(d); };
    Q_Item->BeforePost = [this](TDataSet* d) { Q_ItemBeforePost(d); };
    Q_Item->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("FATOR")) static_cast<TNumericField*>(f)->DisplayFormat = ",0.0000";
    };
    DSQ_Item = kit::Source(*this, "DSQ_Item", Q_Item);
}

TF_FichaTecnicaDetalhe::~TF_FichaTecnicaDetalhe() {
    if (F_FichaTecnicaDetalhe == this) F_FichaTecnicaDetalhe = nullptr;
}

void TF_FichaTecnicaDetalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    F_FichaTecnicaDetalheItem = vcl::CreateForm<TF_FichaTecnicaDetalheItem>(this);
}

void TF_FichaTecnicaDetalhe::CopiaFatorFicha() {
    TQuery* ficha = MainTable.get();
    if (!ficha || !ficha->Active()) return;
    Q_Item->FieldByName("FATOR")->SetValue(ficha->FieldByName("FATOR")->Value());
    Q_Item->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")
        ->SetValue(ficha->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
}

void TF_FichaTecnicaDetalhe::Q_ItemAfterInsert(TDataSet*) {
    TQuery* ficha = MainTable.get();
    const Variant id_ficha = ficha && ficha->Active() ? ficha->FieldByName("ID_FICHA_TECNICA")->Value() : Variant();
    auto campo = [this](const char* nome) { return Q_Item->FieldByName(nome); };
    campo("ID_FICHA_TECNICA_ITEM")->SetValue(ProximoSequencial("KORVA_PCP.SQ_FICHA_TECNICA_ITEM"));
    campo("ID_FICHA_TECNICA")->SetValue(id_ficha);
    campo("TIPO")->SetAsString("M");
    campo("QUANTIDADE")->SetAsFloat(0);
    campo("CONSUMO_REAL")->SetAsFloat(0);
    campo("TIPO_CONSUMO_REAL")->SetAsString("F");
    campo("TIPO_CONSUMO_PREVISTO")->SetAsString("F");
    CopiaFatorFicha();
    campo("ESPECIE")->SetAsString("E");
    campo("FORMA_CONSUMO")->SetAsString("R");
    campo("ALTERACAO_PRODUCAO")->SetAsFloat(0);
    campo("GERA_ITEM_SUB_OP")->SetAsFloat(0);
    campo("TIPO_EMBALAGEM")->SetAsString("P");
    if (F_FichaTecnicaDetalheItem && !VarIsNull(F_FichaTecnicaDetalheItem->IdFichaTecnicaItemPai))
        campo("ID_FICHA_TECNICA_ITEM_PAI")->SetValue(F_FichaTecnicaDetalheItem->IdFichaTecnicaItemPai);
    auto q = kit::CallQuery({"SELECT /*PRG#7207*/ NVL(MAX(SEQUENCIA), 0) + 1 FROM KORVA_PCP.FICHA_TECNICA_ITEM",
                             " WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA"});
    q->ParamByName("ID_FICHA_TECNICA")->SetValue(id_ficha);
    q->Open();
    campo("SEQUENCIA")->SetAsFloat(q->Fields()[0]->AsFloat());
    if (F_FichaTecnicaDetalheItem) F_FichaTecnicaDetalheItem->AbreSubstitutos();
}

void TF_FichaTecnicaDetalhe::Q_ItemAfterEdit(TDataSet*) {
    CopiaFatorFicha();
}

void TF_FichaTecnicaDetalhe::Q_ItemBeforePost(TDataSet*) {
    auto campo = [this](const char* nome) { return Q_Item->FieldByName(nome); };
    const std::string tipo = campo("TIPO")->AsString();
    auto consumos = [&] {
        if (!PositivoOuNulo(campo("QUANTIDADE")))
            Recusa("É necessário que o consumo previsto seja maior que zero!",
                   EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit5));
        if (!PositivoOuNulo(campo("CONSUMO_REAL")))
            Recusa("É necessário que o consumo Real seja maior que zero!",
                   EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit6));
    };
    if (tipo == "C") {
        const Variant componente = campo("ID_FICHA_TECNICA_COMPONENTE")->Value();
        if (!VarIsNull(componente) && componente == campo("ID_FICHA_TECNICA")->Value())
            Recusa("Componente inválido! O componente não poder ser igual à Ficha Técnica !", nullptr);
        consumos();
        auto ficha = kit::CallQuery({"SELECT /*PRG#7207*/ CODIGO_UNIDADE_MEDIDA FROM KORVA_PCP.FICHA_TECNICA",
                                     " WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA AND TIPO = 'C'"});
        ficha->ParamByName("ID_FICHA_TECNICA")->SetValue(componente);
        ficha->Open();
        if (ficha->IsEmpty()) Recusa("Componente inválido !", EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit1));
        const std::string unidade = campo("CODIGO_UNIDADE_MEDIDA")->AsString();
        if (unidade != ficha->Fields()[0]->AsString()) {
            auto conversao = kit::CallQuery({"SELECT /*PRG#7207*/ COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_UNIDADE",
                                             " WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA",
                                             "   AND CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA"});
            conversao->ParamByName("ID_FICHA_TECNICA")->SetValue(componente);
            conversao->ParamByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(unidade);
            conversao->Open();
            if (conversao->Fields()[0]->AsFloat() == 0)
                Recusa("Unidade medida inválida para este componente !",
                       EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit2));
        }
        campo("SEQUENCIA")->Clear();
        campo("DESCRICAO_ITEM")->SetValue(campo("DESCRICAO_FICHA_COMPONENTE")->Value());
        campo("DESCRICAO_TIPO")->SetAsString("Componente");
    } else if (tipo == "M") {
        if (campo("CODIGO_MATERIAL")->IsNull())
            Recusa("É necessário informar o material!", EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit1));
        if (campo("CODIGO_UNIDADE_MEDIDA")->AsString().empty())
            Recusa("É necessário informar a unidade de medida!", EditDoDialogo(&TF_FichaTecnicaDetalheItem::DBEdit2));
        consumos();
        campo("DESCRICAO_ITEM")->SetValue(campo("DESCRICAO_MATERIAL")->Value());
        campo("DESCRICAO_TIPO")->SetAsString("Matéria-Prima");
    } else {
        campo("SEQUENCIA")->Clear();
        campo("DESCRICAO_ITEM")->SetValue(campo("DESCRICAO")->Value());
        campo("DESCRICAO_TIPO")->SetAsString("Grupo");
    }
    if (!campo("ID_COR")->IsNull()) {
        auto cor = kit::CallQuery({"SELECT /*PRG#7207*/ 1 FROM KORVA_PCP.FICHA_TECNICA_COR",
                                   " WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA AND ID_COR = :ID_COR"});
        cor->ParamByName("ID_FICHA_TECNICA")->SetValue(campo("ID_FICHA_TECNICA")->Value());
        cor->ParamByName("ID_COR")->SetValue(campo("ID_COR")->Value());
        cor->Open();
        if (cor->IsEmpty()) Recusa("Cor inválida para esta ficha técnica !", nullptr);
    }
    if (campo("FORMA_CONSUMO")->AsString() == "P") campo("GERA_ITEM_SUB_OP")->SetAsFloat(0);
    const std::string por_fator = campo("FATOR")->AsString() + " " + campo("DESC_UNIDADE_MEDIDA_FICHA_TEC")->AsString();
    const std::string previsto = campo("TIPO_CONSUMO_PREVISTO")->AsString();
    const std::string real = campo("TIPO_CONSUMO_REAL")->AsString();
    if (previsto == "F" || previsto == "U")
        campo("DESC_CONSUMO_PREVISTO")->SetAsString(previsto == "F" ? por_fator : "1 KG");
    campo("DESC_CONSUMO_REAL")->SetAsString(real == "F" ? por_fator : real == "U" ? "1 PC" : "1 KG");
    if (campo("ESPECIE")->AsString() != "E") campo("TIPO_EMBALAGEM")->SetAsString("P");
}

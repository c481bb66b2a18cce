#pragma once

#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/cx_db_editors.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_FichaTecnicaDetalhe;

// One item of a technical sheet: a material, a group or a component sheet with its consumptions, unit,
// process, kind, consumption form and substitute materials. It edits the sheet editor's Q_Item; the
// defaults and rules are that query's. The per-colour materials are shown read-only.
class TF_FichaTecnicaDetalheItem : public TF_DetailGrid5 {
    VCL_CLASS(TF_FichaTecnicaDetalheItem)
public:
    explicit TF_FichaTecnicaDetalheItem(TComponent* AOwner);
    ~TF_FichaTecnicaDetalheItem() override;

    TPanel* Panel1 = nullptr;
    TDBRadioGroup* AdrockDBRadioGroup1 = nullptr;
    TPanel* pnlSequencia = nullptr;
    TDBEdit* dbeSequencia = nullptr;
    TLabel* Label1 = nullptr;
    TPanel* pnlItem = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TLabel* lbTipo = nullptr;
    TSpeedButton* b_Pesquisa = nullptr;
    TDBText* DBText1 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* b_PesquisaUnidade = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TLabel* Label3 = nullptr;
    TSpeedButton* b_PesquisaProcesso = nullptr;
    TDBText* DBText2 = nullptr;
    TPanel* pnlConsumo = nullptr;
    TGroupBox* grpConsumoPrevisto = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TLabel* Label5 = nullptr;
    TDBText* DBText3 = nullptr;
    TLabel* Label6 = nullptr;
    TcxDBRadioGroup* cxDBRadioGroup1 = nullptr;
    TGroupBox* grpConsumoReal = nullptr;
    TDBEdit* DBEdit6 = nullptr;
    TLabel* Label7 = nullptr;
    TDBText* DBText4 = nullptr;
    TLabel* Label8 = nullptr;
    TcxDBRadioGroup* gruopunidadeproduzido = nullptr;
    TPanel* pnlTipoItem = nullptr;
    TDBRadioGroup* rdgFormaConsumo = nullptr;
    TDBCheckBox* cbxAlteraProducao = nullptr;
    TDBCheckBox* chkGerarItensSubOP = nullptr;
    TGroupBox* grpItemSubstituto = nullptr;
    TDBGrid* grdItemSubstituto = nullptr;
    TSpeedButton* b_AdicionaItem = nullptr;
    TSpeedButton* b_ExcluiItem = nullptr;
    TPanel* pnlEspecie = nullptr;
    TDBRadioGroup* rdgEspecie = nullptr;
    TPanel* pnlTipoEmbalagem = nullptr;
    TDBRadioGroup* rdgTipoEmbalagem = nullptr;
    TGroupBox* grpCorItem = nullptr;
    TDBGrid* grdCorItem = nullptr;
    TQuery* Q_Item_substituto = nullptr;
    TUpdateSQL* Upd_Item_substituto = nullptr;
    TDataSource* DSQ_Item_substituto = nullptr;
    TQuery* Q_CorItem = nullptr;
    TDataSource* DSQ_CorItem = nullptr;

    // "N" adding, "A" changing; set by the caller.
    std::string operacao = "N";
    // The group a new item goes under (Null: the top level), kept for "Novo".
    Variant IdFichaTecnicaItemPai;

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    virtual void AdrockDBRadioGroup1Click(TObject* Sender);
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void DBEdit2Exit(TObject* Sender);
    virtual void DBEdit3Exit(TObject* Sender);
    virtual void b_PesquisaClick(TObject* Sender);
    virtual void b_PesquisaUnidadeClick(TObject* Sender);
    virtual void b_PesquisaProcessoClick(TObject* Sender);
    virtual void rdgFormaConsumoClick(TObject* Sender);
    virtual void rdgEspecieClick(TObject* Sender);
    virtual void cbxAlteraProducaoClick(TObject* Sender);
    virtual void b_AdicionaItemClick(TObject* Sender);
    virtual void b_ExcluiItemClick(TObject* Sender);

    // Reopens the item's substitutes and its per-colour list.
    void AbreSubstitutos();
    // Hides and shows, binds and clears what the item's type asks for.
    void AplicaTipo();

private:
    TQuery* Item() const;
    TField* Campo(const char* nome) const;
    bool Editando() const;
    void AbreCores();
    // A search over F_PesquisaGlobal5 (result field 1, default field 2, operator 3, word search).
    Variant Pesquisa(TWinControl* edit, const std::string& sql);
    // Whether the dialog is past its show: a check box the data sets while opening is no user's click.
    bool FMostrando = false;
    vcl::Ref<TF_FichaTecnicaDetalhe> FEditor;
};

extern TF_FichaTecnicaDetalheItem* F_FichaTecnicaDetalheItem;

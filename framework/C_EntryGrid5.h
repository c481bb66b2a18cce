#pragma once

#include "framework/C_FiltroGlobal2.h"
#include "framework/kit/list.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

// Copies every row of the source into the reopened destination, field by position; both must have the
// same columns in the same order.
void CopiaCriterios(TQuery* Destino, TQuery* Origem);

// Base of the list forms: toolbar, rights switch of the new, change and delete buttons, the filter
// dialog with its kept criteria, the listing print and the title-click sorts of the main query.
class TF_EntryGrid5 : public TForm {
    VCL_CLASS(TF_EntryGrid5)
public:
    explicit TF_EntryGrid5(TComponent* AOwner);

    TPanel* Template_Panel1 = nullptr;
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Novo = nullptr;
    TSpeedButton* B_Altera = nullptr;
    TSpeedButton* B_Exclui = nullptr;
    TSpeedButton* B_Localiza = nullptr;
    TSpeedButton* B_Pesquisa_Principal = nullptr;
    TSpeedButton* B_Filtro = nullptr;
    TSpeedButton* B_Print = nullptr;
    TSpeedButton* B_Sair = nullptr;
    TBevel* Bevel_Panel = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TMenuItem* Altera1 = nullptr;
    TMenuItem* Exclui1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Filtro1 = nullptr;
    TMenuItem* Imprime1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Sair1 = nullptr;
    TQuery* MainTable = nullptr;
    TDataSource* DS_MainTable = nullptr;
    TUpdateSQL* UPD_MainTable = nullptr;
    TQuery* Q_Criterio_Filtro2 = nullptr;
    TUpdateSQL* Upd_Criterio = nullptr;
    TsiLang* siLang_F_EntryGrid5 = nullptr;

    vcl::Ref<TF_FiltroGlobal2> F_FiltroGlobal2;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid the listing reproduces; a descendant sets one at the latest before the base print.
    vcl::Ref<TDBGrid> Grid;
    vcl::Ref<TcxGridDBTableView> cxGridTV;
    vcl::Ref<TcxGridDBBandedTableView> cxGridBandTV;

    void Ativa_Desativa_Botoes();

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);
    virtual void B_LocalizaClick(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Altera1Click(TObject* Sender);
    virtual void Exclui1Click(TObject* Sender);
    virtual void Filtro1Click(TObject* Sender);
    virtual void Imprime1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void MainTableAfterOpen(TDataSet* DataSet);
    virtual void MainTableAfterPost(TDataSet* DataSet);
    virtual void MainTableAfterDelete(TDataSet* DataSet);
    virtual void CliqueTitulo(TColumn* Column);
    virtual void CliqueTituloCxGrid(TcxGridDBTableView* pGrid, TcxGridDBColumn* Column);
};

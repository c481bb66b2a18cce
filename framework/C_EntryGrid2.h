#pragma once

#include <string>
#include <vector>

#include "framework/C_FiltroGlobal.h"
#include "framework/kit/list.h"
#include "platform/db/query.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

// Title-click sort of the older list without direction: the statement is cut at its order marker, or
// wrapped once when it has none, and ordered by the column's field.
void OrdenaColunaEntryGrid(TDBGrid* Grid, TColumn* Column);

// The older list base: the descendant assigns its own list query, the filter dialog builds a new
// statement on the initial one, and button states are set once from the rights when the form is shown.
class TF_EntryGrid2 : public TForm {
    VCL_CLASS(TF_EntryGrid2)
public:
    explicit TF_EntryGrid2(TComponent* AOwner);

    TPanel* Template_Panel1 = nullptr;
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Novo = nullptr;
    TSpeedButton* B_Altera = nullptr;
    TSpeedButton* B_Exclui = nullptr;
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
    TMenuItem* N3 = nullptr;
    TMenuItem* Permissoes1 = nullptr;

    vcl::Ref<TQuery> MainTable;
    vcl::Ref<TQuery> MainTableFiltro;
    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    vcl::Ref<TDBGrid> Grid;
    vcl::Ref<TcxGridDBTableView> cxGridTV;
    vcl::Ref<TcxGridDBBandedTableView> cxGridBandTV;

    void SetMaintableFiltro(TQuery* Query);
    std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // The filter without the dialog, with Condicao as the extra condition.
    void AplicaFiltro(const std::string& Condicao);
    // Reads the current row of MainTable again from the database, by the unique key field named.
    void AtualizaValueFields(const std::string& pChaveUnica);

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Altera1Click(TObject* Sender);
    virtual void Exclui1Click(TObject* Sender);
    virtual void Filtro1Click(TObject* Sender);
    virtual void Imprime1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void OnCliqueTitulo(TColumn* Column);

private:
    // The filter step: runs the dialog (or its OK step) and applies what it returns when it differs.
    bool Filtra(const std::string& condicao_extra, bool oculto);
};

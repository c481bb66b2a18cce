#pragma once

#include <functional>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grid_pack.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

// The run-time listing of a list form's grid: which listing report reproduces it, the grid (exactly one
// of the three is set) and the report's title.
enum class TRelatorioListagem { Listagem5, Listagem };
struct TPedidoListagem {
    TRelatorioListagem Relatorio = TRelatorioListagem::Listagem5;
    TDBGrid* Grid = nullptr;
    TcxGridDBTableView* cxGridTV = nullptr;
    TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    std::string Titulo;
};
// Builds the listing of the request's grid, titles it, previews it and frees it, also when building or
// previewing fails.
using TImprimeListagem = std::function<void(const TPedidoListagem& pedido)>;
// The listing reports install their printer here; returns the one installed before. Until one is
// installed, printing a listing raises an error that says so.
// Puts the list's grid into the request: the data-aware grid first, then the table view, then the banded
// view; false when the list has none.
bool PoeGradeNoPedido(TPedidoListagem& pedido, TDBGrid* Grid, TcxGridDBTableView* cxGridTV,
                      TcxGridDBBandedTableView* cxGridBandTV);
TImprimeListagem SetImprimeListagem(TImprimeListagem imprime);
void ImprimeListagem(const TPedidoListagem& pedido);

// Copies every row of the source into the reopened destination, field by position; both must have the
// same columns in the same order.
void CopiaCriterios(TQuery* Destino, TQuery* Origem);

namespace lista {
// Builds the list's flat toolbar (with the find buttons where the form declares them), its menu and
// their bindings, in the resource's order; dica_sair is the close button's hint.
template <class Form>
void MontaBarraEMenu(Form& f, const char* dica_sair);
}  // namespace lista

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

template <class Form>
void lista::MontaBarraEMenu(Form& f, const char* dica_sair) {
    f.Template_Panel1 = base_forms::Painel(f, "Template_Panel1", &f, alTop);
    auto moldura = base_forms::MontaMoldura(f, f.Template_Panel1, alClient);
    f.Panel_ToolBar = moldura.Panel_ToolBar;
    f.Panel_TopToolBar = moldura.Panel_TopToolBar;
    f.ToolBar1 = moldura.ToolBar1;
    f.ToolBar1->ButtonWidth = 65;
    f.ToolBar1->ButtonHeight = 26;
    f.ToolBar1->Flat = true;

    auto botao = [&f](const char* name, const char* caption, const char* hint) {
        return base_forms::BotaoLista(f, f.ToolBar1, name, caption, hint);
    };
    f.B_Novo = botao("B_Novo", "&Novo", "Cria um novo registro");
    f.B_Altera = botao("B_Altera", "&Altera", "Altera o registro corrente");
    f.B_Altera->OnClick = [&f](TObject* s) { f.B_AlteraClick(s); };
    f.B_Exclui = botao("B_Exclui", "&Exclui", "Exclui o registro corrente");
    f.B_Exclui->OnClick = [&f](TObject* s) { f.B_ExcluiClick(s); };
    if constexpr (requires { f.B_Localiza; }) {
        f.B_Localiza = botao("B_Localiza", "&Localiza", "Localiza um registro");
        f.B_Localiza->OnClick = [&f](TObject* s) { f.B_LocalizaClick(s); };
        f.B_Pesquisa_Principal = botao("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro");
        f.B_Pesquisa_Principal->SetVisible(false);
    }
    f.B_Filtro = botao("B_Filtro", "&Filtro", "Filtra os dados");
    f.B_Filtro->OnClick = [&f](TObject* s) { f.B_FiltroClick(s); };
    f.B_Print = botao("B_Print", "&Imprime", "Imprime relatório de conferência");
    f.B_Print->OnClick = [&f](TObject* s) { f.B_PrintClick(s); };
    f.B_Sair = botao("B_Sair", "&Sair", dica_sair);
    f.B_Sair->OnClick = [&f](TObject* s) { f.B_SairClick(s); };
    f.Bevel_Panel = base_forms::MontaBevel(f, f.Panel_ToolBar);

    f.PopupMenu1 = f.template Own<TPopupMenu>("PopupMenu1");
    auto item = [&f](const char* name, const char* caption, const char* shortcut) {
        return base_forms::Item(f, f.PopupMenu1, name, caption, shortcut);
    };
    f.Novo1 = item("Novo1", "&Novo", "Ins");
    f.Novo1->OnClick = [&f](TObject* s) { f.Novo1Click(s); };
    f.Altera1 = item("Altera1", "&Altera", "Alt+Enter");
    f.Altera1->OnClick = [&f](TObject* s) { f.Altera1Click(s); };
    f.Exclui1 = item("Exclui1", "&Exclui", "Ctrl+Del");
    f.Exclui1->OnClick = [&f](TObject* s) { f.Exclui1Click(s); };
    f.N1 = item("N1", "-", "");
    f.Filtro1 = item("Filtro1", "&Filtro", "Ctrl+F");
    f.Filtro1->OnClick = [&f](TObject* s) { f.Filtro1Click(s); };
    f.Imprime1 = item("Imprime1", "&Imprime", "Ctrl+P");
    f.Imprime1->OnClick = [&f](TObject* s) { f.Imprime1Click(s); };
    f.N2 = item("N2", "-", "");
    f.Sair1 = item("Sair1", "&Sair", "Alt+F4");
    f.Sair1->OnClick = [&f](TObject* s) { f.Sair1Click(s); };
    f.PopupMenu = f.PopupMenu1;
}

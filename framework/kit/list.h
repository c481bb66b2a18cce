#pragma once

#include <functional>
#include <string>

#include "framework/kit/toolbar.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"

// What the list forms share: their toolbar and menu, and the run-time listing of their grid.
namespace kit {

// The run-time listing of a list form's grid: which listing report reproduces it, the grid (exactly one
// of the three is set) and the report's title.
enum class ListingReport { Listagem5, Listagem };
struct ListingRequest {
    ListingReport Report = ListingReport::Listagem5;
    TDBGrid* Grid = nullptr;
    TcxGridDBTableView* cxGridTV = nullptr;
    TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    std::string Title{};
};
// Builds the listing of the request's grid, titles it, previews it and frees it, also when building or
// previewing fails.
using ListingPrinter = std::function<void(const ListingRequest& request)>;
// Puts the list's grid into the request: the data-aware grid first, then the table view, then the banded
// view; false when the list has none.
bool PutGrid(ListingRequest& request, TDBGrid* Grid, TcxGridDBTableView* cxGridTV,
             TcxGridDBBandedTableView* cxGridBandTV);
// Each listing report installs its printer here; returns the one installed before for that report.
ListingPrinter SetListingPrinter(ListingReport report, ListingPrinter printer);
// A request for the older listing of a data-aware grid goes to the older listing's printer where the
// library installed one; every other request goes to the current listing's printer. Without a printer,
// printing a listing raises an error that says so.
void PrintListing(const ListingRequest& request);

// Builds the list's flat toolbar (with the find buttons where the form declares them), its menu and their
// bindings, in the resource's order; exit_hint is the close button's hint.
template <class Form>
void BuildListToolbarAndMenu(Form& f, const char* exit_hint) {
    f.Template_Panel1 = WhitePanel(f, "Template_Panel1", &f, alTop);
    auto frame = BuildToolbarFrame(f, f.Template_Panel1, alClient);
    f.Panel_ToolBar = frame.Panel_ToolBar;
    f.Panel_TopToolBar = frame.Panel_TopToolBar;
    f.ToolBar1 = frame.ToolBar1;
    f.ToolBar1->ButtonWidth = 65;
    f.ToolBar1->ButtonHeight = 26;
    f.ToolBar1->Flat = true;

    auto button = [&f](const char* name, const char* caption, const char* hint) {
        return ListButton(f, f.ToolBar1, name, caption, hint);
    };
    f.B_Novo = button("B_Novo", "&Novo", "Cria um novo registro");
    f.B_Altera = button("B_Altera", "&Altera", "Altera o registro corrente");
    f.B_Altera->OnClick = [&f](TObject* s) { f.B_AlteraClick(s); };
    f.B_Exclui = button("B_Exclui", "&Exclui", "Exclui o registro corrente");
    f.B_Exclui->OnClick = [&f](TObject* s) { f.B_ExcluiClick(s); };
    if constexpr (requires { f.B_Localiza; }) {
        f.B_Localiza = button("B_Localiza", "&Localiza", "Localiza um registro");
        f.B_Localiza->OnClick = [&f](TObject* s) { f.B_LocalizaClick(s); };
        f.B_Pesquisa_Principal = button("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro");
        f.B_Pesquisa_Principal->SetVisible(false);
    }
    f.B_Filtro = button("B_Filtro", "&Filtro", "Filtra os dados");
    f.B_Filtro->OnClick = [&f](TObject* s) { f.B_FiltroClick(s); };
    f.B_Print = button("B_Print", "&Imprime", "Imprime relatório de conferência");
    f.B_Print->OnClick = [&f](TObject* s) { f.B_PrintClick(s); };
    f.B_Sair = button("B_Sair", "&Sair", exit_hint);
    f.B_Sair->OnClick = [&f](TObject* s) { f.B_SairClick(s); };
    f.Bevel_Panel = BuildBevel(f, f.Panel_ToolBar);

    f.PopupMenu1 = f.template Own<TPopupMenu>("PopupMenu1");
    auto item = [&f](const char* name, const char* caption, const char* shortcut) {
        return MenuItem(f, f.PopupMenu1, name, caption, shortcut);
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

}  // namespace kit

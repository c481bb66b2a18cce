/*
 * Gives list forms their shared behaviour around one query, MainTable. The constructor wires the
 * form and query events to virtual methods, so an override in a descendant runs without rewiring.
 * Showing the form opens the kept filter criteria and then the query; after an open, a post or a
 * delete the button states are worked out again and copied to the popup menu, whose click handlers
 * forward to the buttons. The filter dialog works on a copy of the criteria, and title clicks hand
 * an ORDER BY clause to kit::SortList.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/U_DataModule_Library.h"
#include "framework/kit/rights.h"
#include "framework/kit/sort.h"

// Origem must already be open, because First and Eof walk its rows, and it is left standing past
// its last row. With an empty source Destino is reopened and nothing is appended.
void CopiaCriterios(TQuery* Destino, TQuery* Origem) {
    Destino->Close();
    Destino->Open();
    Origem->First();
    while (!Origem->Eof()) {
        Destino->Append();
        for (int i = 0; i < Origem->FieldCount(); ++i) Destino->Fields()[i]->SetValue(Origem->Fields()[i]->Value());
        Destino->Post();
        Origem->Next();
    }
}

TF_EntryGrid5::TF_EntryGrid5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_EntryGrid5");
    Caption = "F_EntryGrid5";
    Position = poScreenCenter;
    KeyPreview = false;

    kit::BuildListToolbarAndMenu(*this, "Fechar a janela");

    MainTable = Own<TQuery>("MainTable");
    MainTable->SetDatabaseName("Data_Base");
    // With cached updates, edits stay in memory until they are applied, and then go through the
    // statements of UPD_MainTable.
    MainTable->SetCachedUpdates(true);
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](TDataSet* d) { MainTableAfterDelete(d); };
    DS_MainTable = Own<TDataSource>("DS_MainTable");
    DS_MainTable->SetDataSet(MainTable);
    UPD_MainTable = Own<TUpdateSQL>("UPD_MainTable");
    MainTable->SetUpdateObject(UPD_MainTable);

    Q_Criterio_Filtro2 = Own<TQuery>("Q_Criterio_Filtro2");
    Upd_Criterio = Own<TUpdateSQL>("Upd_Criterio");
    PreparaCriterios(*Q_Criterio_Filtro2, *Upd_Criterio);

    siLang_F_EntryGrid5 = Own<TsiLang>("siLang_F_EntryGrid5");
    TsiLang* t = siLang_F_EntryGrid5;
    t->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    t->AddCaption("B_Altera", {"&Altera", "&Edita", "&Edit"});
    t->AddCaption("B_Exclui", {"&Exclui", "&Borra", "&Delete"});
    t->AddCaption("B_Localiza", {"&Localiza", "En&contra", "&Find"});
    t->AddCaption("B_Filtro", {"&Filtro", "&Filtro", "&Filter"});
    t->AddCaption("B_Print", {"&Imprime", "&Imprime", "&Print"});
    t->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    t->AddCaption("Novo1", {"&Novo", "&Nuevo", "&New"});
    t->AddCaption("Altera1", {"&Altera", "&Edita", "&Edit"});
    t->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    t->AddCaption("Filtro1", {"&Filtro", "&Filtro", "&Filter"});
    t->AddCaption("Imprime1", {"&Imprime", "&Imprime", "&Print"});
    t->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    t->AddString("IDS_0", {"Listagem ", "Listado", "Report"});
    kit::LinkTranslations(t, DispatcherDaBiblioteca());

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// New depends on NO_Insert alone and so stays available on an empty list, while change, print and
// delete need an open query with rows. With no rows and both flags false, only B_Novo of these
// four is enabled.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    // A button the descendant has hidden keeps its state.
    auto set = [](TSpeedButton* b, bool enabled) {
        if (b->Visible()) b->SetEnabled(enabled);
    };
    set(B_Novo, !NO_Insert);
    bool has_rows = MainTable->Active() && !MainTable->IsEmpty();
    set(B_Altera, has_rows);
    set(B_Print, has_rows);
    set(B_Exclui, has_rows && !NO_Delete);
    // The menu copies the state of the button, including one that a hidden button has kept, so
    // this must come after the buttons are set.
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::FormCreate(TObject*) {}

// The rights are applied before the query opens, so that the AfterOpen handler works on their
// result. The last call still matters when the query was open already, since opening it again
// raises no AfterOpen.
void TF_EntryGrid5::FormShow(TObject*) {
    Q_Criterio_Filtro2->Open();
    Application->ProcessMessages();
    kit::ApplyUserRights(*this);
    MainTable->Open();
    Ativa_Desativa_Botoes();
}

// The kept criteria go with the showing.
void TF_EntryGrid5::FormClose(TObject*, TCloseAction&) {
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(TObject*) {
    MainTable->Close();
}

// KeyPreview is false here, so the form sees the keys typed in its controls only once a descendant
// turns it on.
void TF_EntryGrid5::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key, kit::EnterRule{.memos_take_enter = false, .lenient = false});
}

void TF_EntryGrid5::B_AlteraClick(TObject*) {}

void TF_EntryGrid5::B_ExcluiClick(TObject*) {}

void TF_EntryGrid5::B_LocalizaClick(TObject*) {
    SetActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick(TObject*) {
    F_FiltroGlobal2 = vcl::CreateForm<TF_FiltroGlobal2>(this);
    vcl::Ref<TF_FiltroGlobal2> dialog = F_FiltroGlobal2;
    // Releases the dialog on each way out, including an exception raised while it is open.
    vcl::ScopeExit release([&] {
        if (dialog) dialog->Release();
    });
    // CopiaCriterios reads this query from its first row, so it has to be open; FormClose leaves
    // it closed.
    if (!Q_Criterio_Filtro2->Active()) Q_Criterio_Filtro2->Open();
    CopiaCriterios(dialog->Q_Criterio, Q_Criterio_Filtro2);
    dialog->Filtro(MainTable);
    // The kept criteria are replaced only after OK; otherwise the next filter dialog starts from
    // the same rows as this one.
    if (dialog->OK) CopiaCriterios(Q_Criterio_Filtro2, dialog->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(TObject*) {
    kit::ListingRequest pedido;
    if (!kit::PutGrid(pedido, Grid, cxGridTV, cxGridBandTV)) return;
    // The Portuguese text ends in a blank; the Spanish and English ones do not.
    pedido.Title = siLang_F_EntryGrid5->GetText("IDS_0") + Caption;
    kit::PrintListing(pedido);
}

void TF_EntryGrid5::B_SairClick(TObject*) {
    Close();
}

// Going through the button keeps one handler for both the menu and the toolbar.
void TF_EntryGrid5::Novo1Click(TObject*) {
    B_Novo->Click();
}

void TF_EntryGrid5::Altera1Click(TObject*) {
    B_Altera->Click();
}

void TF_EntryGrid5::Exclui1Click(TObject*) {
    B_Exclui->Click();
}

void TF_EntryGrid5::Filtro1Click(TObject*) {
    B_Filtro->Click();
}

void TF_EntryGrid5::Imprime1Click(TObject*) {
    B_Print->Click();
}

void TF_EntryGrid5::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_EntryGrid5::MainTableAfterOpen(TDataSet*) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(TDataSet*) {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(TDataSet*) {
    Ativa_Desativa_Botoes();
}

// A column without a field, or no column at all, leaves the order as it is.
void TF_EntryGrid5::CliqueTitulo(TColumn* Column) {
    TField* field = Column ? Column->Field() : nullptr;
    if (!field) return;
    kit::SortList(field->DataSet(), "ORDER BY " + kit::QuoteName(Column->FieldName));
}

// The clicked column passed in is not used; the sort follows the column that has the focus in the
// view.
void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView* pGrid, TcxGridDBColumn*) {
    if (!pGrid) return;
    // The view of this form that bears the grid's name, and its focused column.
    auto* view = dynamic_cast<TcxGridDBTableView*>(FindComponent(pGrid->Name()));
    if (!view) return;
    TcxGridDBColumn* focused = view->Controller.FocusedColumn();
    if (!focused) return;
    // A column shown ascending turns to DESC; one that is descending or not sorted gets ASC.
    std::string direction = focused->SortOrder == soAscending ? "DESC" : "ASC";
    kit::SortList(view->DataController.DataSet(),
                  "ORDER BY " + kit::QuoteName(focused->DataBinding.FieldName) + " " + direction);
}

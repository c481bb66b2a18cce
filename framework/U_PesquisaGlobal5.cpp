/*
 * Runs a search dialog whose opening is left to kit::OpenSearch: Open passes it the form, the
 * query and the FWordSearch field, and returns its result. FormShow reads FWordSearch to place the
 * first focus. The search and title handlers work on the same Query, and the menu entries reuse
 * the button handlers or click the buttons, so both ways share one path.
 */
#include "framework/U_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TForm(AOwner) {
    kit::PrepareSearchDialog(*this, "F_PesquisaGlobal5", 540, 438);
    OnShow = [this](TObject* s) { FormShow(s); };
    kit::BuildSearchToolbar(*this);
    kit::BuildFindButton(*this);
    kit::BuildSearchPanel(*this);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    kit::BuildFieldAndOperator(*this, kit::kSearchOperators);

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");
    // Attached before a statement is opened, so the first result passes through QueryAfterOpen
    // like the later ones.
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };

    kit::BuildSearchGrid(*this, Query);
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    kit::BuildSearchMenus(*this);
}

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
    return kit::OpenSearch(*this, *Query, *Query, SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField,
                           FWordSearch);
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return kit::Predicate(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
    kit::FocusFirst(*this, FWordSearch);
}

void TF_PesquisaGlobal5::B_OKClick(TObject*) {
    ModalResult = mrOk;
}

void TF_PesquisaGlobal5::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
    kit::WaitCursor cursor;
    // The single-row check follows the search because it looks at the rows the search leaves in
    // Query.
    kit::FindRows(*this, *Query, *Query, "");
    kit::ChooseSingleRow(*this, *Query);
}

void TF_PesquisaGlobal5::DBGrid1DblClick(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) {
    kit::SortSearch(*Query, *Query, Column->FieldName);
}

void TF_PesquisaGlobal5::Pesquisar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal5::OK1Click(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal5::Cancela1Click(TObject*) {
    B_Cancela->Click();
}

void TF_PesquisaGlobal5::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(TObject*) {
    // An empty box disables the button; one character, even a space, enables it.
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet*) {
    // Repeated after each open, since another statement can bring other columns to the grid.
    kit::HideRowId(*DBGrid1);
}

#include "framework_recv/U_PesquisaGlobalXE.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(TComponent* AOwner) : TForm(AOwner) {
    kit::PrepareSearchDialog(*this, "F_PesquisaGlobalXE", 506, 360);
    OnShow = [this](TObject* s) { FormShow(s); };
    kit::BuildSearchToolbar(*this);
    kit::BuildFindButton(*this);
    kit::BuildSearchPanel(*this);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    kit::BuildFieldAndOperator(*this, kit::kSearchOperators);

    // The statement runs on the host's connection, so the dialog lists what the caller's own session
    // sees, its uncommitted rows included, and needs no login of its own.
    query = Own<TQuery>("query");
    query->SetDatabaseName("Data_Base");

    dspMain = Own<TDataSetProvider>("dspMain");
    dspMain->SetDataSet(query);

    cdsMain = Own<TClientDataSet>("cdsMain");
    cdsMain->SetProviderName("dspMain");
    cdsMain->AfterOpen = [this](TDataSet* d) { cdsMainAfterOpen(d); };

    kit::BuildSearchGrid(*this, cdsMain);
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    kit::BuildSearchMenus(*this);
}

Variant TF_PesquisaGlobalXE::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const std::string& OrderField) {
    return kit::OpenSearch(*this, *cdsMain, *query, SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField,
                           FWordSearch);
}

std::string TF_PesquisaGlobalXE::Predicado(const std::string& operador, const std::string& valor,
                                           std::string& valor_ligado) {
    return kit::Predicate(operador, valor, valor_ligado);
}

void TF_PesquisaGlobalXE::FormShow(TObject*) {
    kit::FocusFirst(*this, FWordSearch);
}

void TF_PesquisaGlobalXE::B_OKClick(TObject*) {
    ModalResult = mrOk;
}

void TF_PesquisaGlobalXE::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

void TF_PesquisaGlobalXE::B_LocalizaClick(TObject*) {
    kit::WaitCursor cursor;
    kit::FindRows(*this, *cdsMain, *query, "");
    kit::ChooseSingleRow(*this, *cdsMain);
}

void TF_PesquisaGlobalXE::DBGrid1DblClick(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobalXE::DBGrid1TitleClick(TColumn* Column) {
    kit::SortSearch(*cdsMain, *query, Column->FieldName);
}

void TF_PesquisaGlobalXE::Pesquisar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobalXE::OK1Click(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobalXE::Cancela1Click(TObject*) {
    B_Cancela->Click();
}

void TF_PesquisaGlobalXE::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobalXE::Word_SearchChange(TObject*) {
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobalXE::cdsMainAfterOpen(TDataSet*) {
    kit::HideRowId(*DBGrid1);
}

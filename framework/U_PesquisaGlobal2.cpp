/*
 * Lets the user pick one row of a caller's SELECT in a modal dialog and hands back one column of
 * it. Open loads the statement into Query, sets up the search controls and blocks in ShowModal;
 * the button, menu and grid handlers run inside that call, and OK or Cancel ends it through
 * ModalResult. The same Query feeds the grid, the searches and the returned value.
 */
#include "framework/U_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

// This generation offers "Contendo" first.
constexpr const char* kOperadores2[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* AOwner) : TForm(AOwner) {
    kit::PrepareSearchDialog(*this, "F_PesquisaGlobal2", 540, 438);
    OnShow = [this](TObject* s) { FormShow(s); };
    kit::BuildSearchToolbar(*this);
    kit::BuildSearchPanel(*this);
    kit::BuildFieldAndOperator(*this, kOperadores2);

    B_Pesquisa = Own<TButton>("B_Pesquisa", Panel1);
    B_Pesquisa->Caption = "&Pesquisar";
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");

    // The grid is built on Query, so Query comes first; DBGrid1 is null until then, so its title
    // handler is attached afterwards.
    kit::BuildSearchGrid(*this, Query);
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    kit::BuildSearchMenus(*this);
}

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    return Open(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, std::initializer_list<std::pair<const char*, Variant>> Parametros) {
    Variant result = Null();
    // The look-up's rows are closed however it ends.
    vcl::ScopeExit close([&] { Query->Close(); });
    Query->Close();
    kit::WrapStatement(Query->SQL(), SQL, "");
    // Names are looked up in the statement just loaded, and the values have to be in place before
    // the query opens.
    for (const auto& [nome, valor] : Parametros) Query->ParamByName(nome)->SetValue(valor);
    Query->Open();

    FWordSearch = Style == pgWordSearch;
    Panel1->SetVisible(FWordSearch);
    Pesquisar1->SetEnabled(FWordSearch);
    if (FWordSearch) {
        kit::OfferColumns(*ComboBox1, *Query, DefaultField, false);
        // Position 1 becomes index 0, "Contendo", and 4 becomes index 3, the "=" operator.
        ComboBox2->SetItemIndex(DefaultOperator - 1);
    }

    ModalResult = mrNone;
    // Any result but mrOk leaves Null. ResultField 2 reads Fields()[1] of the row then current,
    // before the exit guard closes the rows.
    if (ShowModal() == mrOk) result = Query->Fields()[ResultField - 1]->Value();
    return result;
}

std::string TF_PesquisaGlobal2::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return kit::Predicate(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal2::FormShow(TObject*) {
    kit::FocusFirst(*this, Panel1->Visible());
}

void TF_PesquisaGlobal2::B_OKClick(TObject*) {
    ModalResult = mrOk;
}

void TF_PesquisaGlobal2::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

void TF_PesquisaGlobal2::B_PesquisaClick(TObject*) {
    kit::WaitCursor cursor;
    kit::FindRows(*this, *Query, *Query, "");
}

void TF_PesquisaGlobal2::DBGrid1DblClick(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* Column) {
    kit::SortSearch(*Query, *Query, Column->FieldName);
}

void TF_PesquisaGlobal2::Pesquisar1Click(TObject*) {
    B_PesquisaClick(B_Pesquisa);
}

void TF_PesquisaGlobal2::OK1Click(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal2::Cancela1Click(TObject*) {
    B_Cancela->Click();
}

void TF_PesquisaGlobal2::Localizar1Click(TObject*) {
    // If the search raises, the grid does not take the focus.
    B_PesquisaClick(B_Pesquisa);
    DBGrid1->SetFocus();
}

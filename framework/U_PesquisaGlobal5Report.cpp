/*
 * Shows a caller's SELECT as a list with tick boxes and an active/inactive filter, and returns one
 * column of the chosen rows as text. The caller fills parametrosPesquisa and calls Open, which
 * wraps and opens the statement, builds the columns, sets the filter and shows the form. FormShow
 * runs a first search through B_LocalizaClick, the handler that later searches use too. Ticks are
 * values of the SEL column held in Query: MarcaLinha writes them and Open reads them back after
 * OK.
 */
#include "framework/U_PesquisaGlobal5Report.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* AOwner) : TForm(AOwner) {
    kit::PrepareSearchDialog(*this, "F_PesquisaGlobal5Report", 540, 438);
    OnShow = [this](TObject* s) { FormShow(s); };
    kit::BuildSearchToolbar(*this);
    kit::BuildFindButton(*this);

    B_SelecionarTodos = Own<TSpeedButton>("B_SelecionarTodos", ToolBar1);
    B_SelecionarTodos->Caption = "Selecionar Todos";
    B_SelecionarTodos->OnClick = [this](TObject* s) { B_SelecionarTodosClick(s); };

    B_DesmarcarTodos = Own<TSpeedButton>("B_DesmarcarTodos", ToolBar1);
    B_DesmarcarTodos->Caption = "Desmarcar Todos";
    B_DesmarcarTodos->OnClick = [this](TObject* s) { B_DesmarcarTodosClick(s); };

    B_InverterSelecao = Own<TSpeedButton>("B_InverterSelecao", ToolBar1);
    B_InverterSelecao->Caption = "Inverter Seleção";
    B_InverterSelecao->OnClick = [this](TObject* s) { B_InverterSelecaoClick(s); };

    kit::BuildSearchPanel(*this);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    kit::BuildFieldAndOperator(*this, kit::kSearchOperators);

    Panel_Ativos = Own<TPanel>("Panel_Ativos", this);
    Panel_Ativos->Align = alTop;
    Panel_Ativos->SetVisible(false);

    CheckBox_Ativos = Own<TCheckBox>("CheckBox_Ativos", Panel_Ativos);
    CheckBox_Ativos->Caption = "Ativos";

    CheckBox_Inativos = Own<TCheckBox>("CheckBox_Inativos", Panel_Ativos);
    CheckBox_Inativos->Caption = "Inativos";

    // The ticks live only in the listed rows: the cache is never written anywhere.
    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");
    Query->SetCachedUpdates(true);

    kit::BuildSearchGrid(*this, Query);
    DBGrid1->ReadOnly = false;  // the ticks; every other column is read-only
    DBGrid1->OnDrawColumnCell = [this](TObject* s, const TRect& r, int c, TColumn* col, TGridDrawState st) {
        DBGrid1DrawColumnCell(s, r, c, col, st);
    };
    kit::BuildSearchMenus(*this);
}

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
    // The parameters are copied and reset before the query work starts, so a call that raises does
    // not pass its settings on to the next one.
    const TParametrosPesquisa p = parametrosPesquisa;
    parametrosPesquisa = TParametrosPesquisa{};
    std::unique_ptr<TStringList> result;
    // The look-up's rows are closed however it ends.
    vcl::ScopeExit close([&] { Query->Close(); });
    Query->Close();
    {
        TStrings& sql = Query->SQL();
        sql.BeginUpdate();
        sql.Clear();
        // The caller's statement becomes the derived table T, so text placed at the markers can
        // name its result columns and stays outside its own clauses.
        sql.Add("SELECT T.*  FROM (");
        sql.Add(p.Sql);
        sql.Add(") T ");
        sql.Add(kit::kWhereMarker);
        sql.Add(kit::kOrderByMarker);
        sql.EndUpdate();
    }
    Query->Open();
    MontaColunas();

    FCampoAtivo = p.nomeCampoAtivo;
    // An explicit column name wins. Otherwise the upper-cased text is searched, so a statement
    // with t.ativo also gives ATIVO; with neither, the name stays empty and the filter panel is
    // hidden.
    if (FCampoAtivo.empty() && UpperCase(p.Sql).find("ATIVO") != std::string::npos) FCampoAtivo = "ATIVO";
    Panel_Ativos->SetVisible(!FCampoAtivo.empty());
    CheckBox_Ativos->SetChecked(true);
    CheckBox_Inativos->SetChecked(false);

    FWordSearch = p.Style == pgWordSearch;
    B_Localiza->SetVisible(FWordSearch);
    Panel1->SetVisible(FWordSearch);
    Pesquisar1->SetEnabled(FWordSearch);
    // Filled in either style, because FormShow searches in either style and B_LocalizaClick aborts
    // when no column is chosen.
    kit::OfferColumns(*ComboBox1, *Query, p.DefaultField.AsInteger(), false);
    ComboBox2->SetItemIndex(p.DefaultOperator.AsInteger() - 1);
    // The box can still hold text from an earlier use, so the button's state is worked out here
    // and not left to OnChange.
    B_Localiza->SetEnabled(!Word_Search->Text().empty());

    ModalResult = mrNone;
    if (ShowModal() == mrOk) {
        result = std::make_unique<TStringList>();
        const int coluna = p.ResultField.AsInteger() - 1;
        // A lone row counts as chosen without a tick. With several rows and multiple selection the
        // values come back in list order; if none is ticked the list is empty, which differs from
        // the nullptr of a cancel.
        if (!p.utilizaMultiplasSelecao || Query->RecordCount() == 1) {
            if (!Query->IsEmpty()) result->Add(Query->Fields()[coluna]->AsString());
        } else {
            Query->DisableControls();
            Query->First();
            while (!Query->Eof()) {
                if (Query->FieldByName("SEL")->AsInteger() == 1) result->Add(Query->Fields()[coluna]->AsString());
                Query->Next();
            }
            Query->EnableControls();
        }
    }
    return result;
}

std::string TF_PesquisaGlobal5Report::Predicado(const std::string& operador, const std::string& valor,
                                                std::string& valor_ligado) {
    return kit::Predicate(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal5Report::FormShow(TObject*) {
    kit::FocusFirst(*this, FWordSearch);
    // The list opens already narrowed by the kept text and the active filter; several rows end the
    // search silently and simply stay listed.
    try {
        // Called directly, so it runs even when the button is hidden or disabled. Only EAbort is
        // swallowed; other exceptions leave FormShow.
        B_LocalizaClick(B_Localiza);
    } catch (const EAbort&) {
    }
}

void TF_PesquisaGlobal5Report::B_OKClick(TObject*) {
    ModalResult = mrOk;
}

void TF_PesquisaGlobal5Report::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(TObject*) {
    kit::WaitCursor cursor;
    if (ComboBox1->Text().empty()) Abort();
    std::string filtro;
    if (!FCampoAtivo.empty()) {
        const bool ativos = CheckBox_Ativos->Checked(), inativos = CheckBox_Inativos->Checked();
        if (!ativos && !inativos) {
            MessageDlg("Escolha ao menos uma das situações: Ativos ou Inativos.", mtInformation, mbOK);
            Abort();
        }
        // Both boxes ticked add no condition. With only Ativos ticked, as at opening, and the
        // column ATIVO, filtro becomes " AND ATIVO = 1 ".
        if (ativos && !inativos) filtro = " AND " + FCampoAtivo + " = 1 ";
        if (inativos && !ativos) filtro = " AND " + FCampoAtivo + " = 0 ";
    }
    kit::FindRows(*this, *Query, *Query, filtro);
    kit::ChooseSingleRow(*this, *Query);
}

void TF_PesquisaGlobal5Report::MontaColunas() {
    // The form is reused for other statements, so the previous columns go first. The new ones come
    // from Query's fields, which is why Open calls this after opening it.
    DBGrid1->Columns.Clear();
    for (int i = 0; i < Query->FieldCount(); ++i) {
        TField* f = Query->Fields()[i];
        TColumn* c = DBGrid1->Columns.Add();
        c->FieldName = f->FieldName();
        c->Title.Caption = f->DisplayLabel();
        c->CheckBox.Enabled = SameText(f->FieldName(), "SEL");
        c->ReadOnly = !c->CheckBox.Enabled;
    }
}

void TF_PesquisaGlobal5Report::DBGrid1DrawColumnCell(TObject*, const TRect& Rect, int DataCol, TColumn* Column,
                                                     TGridDrawState State) {
    TCanvas* canvas = DBGrid1->Canvas();
    // The selection colours win over the red. The active column can be named in the statement
    // without being in its result; FindField then finds nothing and the row keeps its normal
    // colour.
    if (State & gdSelected) {
        canvas->Font.Color = clWhite;
        canvas->Brush.Color = static_cast<TColor>(6956042);
    } else if (!FCampoAtivo.empty() && Query->FindField(FCampoAtivo) &&
               Query->FieldByName(FCampoAtivo)->AsInteger() == 0) {
        canvas->Font.Color = clRed;  // an inactive record
    }
    DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TF_PesquisaGlobal5Report::MarcaLinha(int valor) {
    TField* sel = Query->FieldByName("SEL");
    // A negative valor flips the tick: 1 becomes 0 and anything else becomes 1. Values 0 and 1 are
    // stored as given.
    const int novo = valor < 0 ? (sel->AsInteger() == 1 ? 0 : 1) : valor;
    Query->Edit();
    sel->SetAsInteger(novo);
    Query->Post();
}

void TF_PesquisaGlobal5Report::MarcaTodos(int valor) {
    if (!Query->Active() || Query->IsEmpty()) return;
    // The walk moves the current row, so its place is saved first and restored while the controls
    // are still disabled; the exit guard enables them afterwards, even if a row raises.
    const TBookmark atual = Query->GetBookmark();
    Query->DisableControls();
    vcl::ScopeExit restaura([&] { Query->EnableControls(); });
    Query->First();
    while (!Query->Eof()) {
        MarcaLinha(valor);
        Query->Next();
    }
    Query->GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::B_SelecionarTodosClick(TObject*) {
    MarcaTodos(1);
}

void TF_PesquisaGlobal5Report::B_DesmarcarTodosClick(TObject*) {
    MarcaTodos(0);
}

void TF_PesquisaGlobal5Report::B_InverterSelecaoClick(TObject*) {
    MarcaTodos(-1);
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick(TObject*) {
    // Ticked before OK, so with multiple selection this row is returned together with those ticked
    // earlier.
    if (Query->Active() && !Query->IsEmpty()) MarcaLinha(1);
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal5Report::OK1Click(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::Cancela1Click(TObject*) {
    B_Cancela->Click();
}

void TF_PesquisaGlobal5Report::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(TObject*) {
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

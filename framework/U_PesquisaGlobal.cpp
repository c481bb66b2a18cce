/*
 * Runs a modal look-up over a statement the caller has put into Query, and sorts query grids by a
 * clicked title. Open binds the search text, opens the query, shows the dialog and copies the
 * chosen row into Results before the query closes; the buttons and menu items only set ModalResult
 * or run the search again. The dialog object is reused, so Open resets the text and the modal
 * result each time. OrdenaGridPorColuna stands apart from the dialog and works by rewriting the
 * query's SQL text.
 */
#include "framework/U_PesquisaGlobal.h"

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* AOwner) : TForm(AOwner) {
    kit::PrepareSearchDialog(*this, "F_PesquisaGlobal", 540, 438);
    OnShow = [this](TObject* s) { FormShow(s); };
    kit::BuildSearchToolbar(*this);
    kit::BuildSearchPanel(*this);

    B_Pesquisa = Own<TButton>("B_Pesquisa", Panel1);
    B_Pesquisa->Caption = "&Pesquisar";
    B_Pesquisa->SetTabOrder(1);
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };

    RadioGroup1 = Own<TRadioGroup>("RadioGroup1", Panel1);
    RadioGroup1->Caption = "Modo de Pesquisa:";
    RadioGroup1->Columns = 3;
    // The order of the items matters: LigaWordSearch reads index 1 as "starts with", 2 as "ends
    // with" and anything else as "contains".
    RadioGroup1->Items.Add("Conteúdo");
    RadioGroup1->Items.Add("Iniciado por");
    RadioGroup1->Items.Add("Finalizado por");
    RadioGroup1->SetItemIndex(0);

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");

    // The grid is built on Query, so Query has to exist first, and DBGrid1 is used right after.
    kit::BuildSearchGrid(*this, Query);
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    kit::BuildSearchMenus(*this);
}

// Typing " abc " binds "ABC%" in mode 1, "%ABC" in mode 2 and "%ABC%" otherwise. Does nothing when
// the statement has no WordSearch parameter.
void TF_PesquisaGlobal::LigaWordSearch() {
    TParam* parametro = Query->Params().FindParam("WordSearch");
    if (!parametro) return;
    const std::string texto = Trim(AnsiUpperCase(Word_Search->Text()));
    switch (RadioGroup1->ItemIndex()) {
        case 1:
            parametro->SetAsString(texto + "%");
            break;
        case 2:
            parametro->SetAsString("%" + texto);
            break;
        default:
            parametro->SetAsString("%" + texto + "%");
            break;
    }
}

Variant TF_PesquisaGlobal::Open() {
    Variant result = Null();
    // The look-up's rows are closed however it ends.
    vcl::ScopeExit close([&] { Query->Close(); });
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->Clear();
    Panel1->SetVisible(WordSearch);
    // An empty text lists every row.
    if (WordSearch) LigaWordSearch();
    Query->Close();
    Query->Open();

    // Results keep the last chosen row: a cancelled look-up leaves them as they were.
    ModalResult = mrNone;
    if (ShowModal() == mrOk) {
        Results.clear();
        for (TField* campo : Query->Fields()) Results.push_back(campo->Value());
        // ResultField must lie between 1 and the number of columns; it is not checked here. The
        // value is taken while the query is still open.
        result = Query->Fields()[ResultField - 1]->Value();
    }
    return result;
}

// Works on the copied row, so it can be called after Open has closed the query. Before the first
// confirmed look-up Results is empty and every index raises ERangeError.
Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw ERangeError("Coluna " + std::to_string(index) + " fora do resultado da pesquisa");
    return Results[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::FormShow(TObject*) {
    kit::FocusFirst(*this, WordSearch);
}

void TF_PesquisaGlobal::B_OKClick(TObject*) {
    ModalResult = mrOk;
}

void TF_PesquisaGlobal::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

// The query is closed before the parameter changes and reopened so that the new text takes effect.
void TF_PesquisaGlobal::B_PesquisaClick(TObject*) {
    kit::WaitCursor cursor;
    Query->Close();
    LigaWordSearch();
    Query->Open();
}

void TF_PesquisaGlobal::DBGrid1DblClick(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) {
    OrdenaGridPorColuna(DBGrid1, Column);
}

void TF_PesquisaGlobal::Pesquisar1Click(TObject*) {
    B_PesquisaClick(B_Pesquisa);
}

void TF_PesquisaGlobal::OK1Click(TObject*) {
    B_OK->Click();
}

void TF_PesquisaGlobal::Cancela1Click(TObject*) {
    B_Cancela->Click();
}

// Moves the focus to the grid after searching, so the user can go straight on to choosing a row.
void TF_PesquisaGlobal::Localizar1Click(TObject*) {
    B_PesquisaClick(B_Pesquisa);
    DBGrid1->SetFocus();
}

void OrdenaGridPorColuna(TDBGrid* Grid, TColumn* Column) {
    auto* query = Grid ? dynamic_cast<TQuery*>(Grid->DataSet()) : nullptr;
    if (!query || !Column) return;
    kit::WaitCursor cursor;
    // Copies of the parameters and the statement, taken before the text changes; the failure path
    // restores from them.
    const TParams parametros = query->Params();
    const TStringList anterior = query->SQL();

    const std::string texto = query->SQL().Text();
    std::string corpo = texto;  // without the trailing line break
    if (corpo.size() >= 2 && corpo.compare(corpo.size() - 2, 2, "\r\n") == 0) corpo.resize(corpo.size() - 2);
    // Keywords are located in the lower-case copy, but the pieces are cut from the original text
    // so that literals keep their case. This needs both texts to have the same length.
    const std::string minusculo = LowerCase(texto);
    const auto pos_where = minusculo.find("where");
    const auto pos_order = minusculo.find("order by");
    const bool tem_where = pos_where != std::string::npos;
    // An "order by" that comes before the first "where" is not taken as the statement's sort
    // clause.
    const bool tem_order = pos_order != std::string::npos && (!tem_where || pos_order > pos_where);

    std::string cabeca, condicao, ordem;
    if (tem_where)
        cabeca = texto.substr(0, pos_where);
    else if (tem_order)
        cabeca = texto.substr(0, pos_order);
    else
        cabeca = corpo;
    if (tem_where) {
        // The 6 skips "where" and the character after it. In "select a from t where b = 1 order by
        // a", "where" is at 16, so the condition starts at 22 and is trimmed to "b = 1".
        const auto inicio = std::min(pos_where + 6, corpo.size());
        condicao = tem_order ? texto.substr(inicio, pos_order - std::min(inicio, pos_order)) : corpo.substr(inicio);
    }
    if (tem_order) ordem = corpo.substr(std::min(pos_order + 9, corpo.size()));

    const std::string coluna = kit::QuoteName(Column->FieldName);
    std::string novo = cabeca;
    if (tem_where) novo += " where " + Trim(condicao);
    const std::string direcao = texto.find(" order by " + coluna + " ASC /* ORDER ASC */") != std::string::npos
                                    ? " DESC /* ORDER DESC */"
                                    : " ASC /* ORDER ASC */";
    if (ordem != coluna) novo += " order by " + coluna + direcao;

    query->SQL().Clear();
    query->SQL().Add(novo);
    query->Params().AssignValues(parametros);
    try {
        query->Close();
        query->Open();
    } catch (const Exception&) {
        MessageDlg("Erro no filtro!", mtError, mbOK);
        // The old statement goes back before its parameter values and the reopening, so the grid
        // shows rows again when Abort ends the click.
        query->SQL().Assign(anterior);
        query->Params().AssignValues(parametros);
        query->Close();
        query->Open();
        Abort();
    }
}

#include "framework/U_PesquisaGlobal5.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace pesquisa {

std::string NomeEntreAspas(std::string_view coluna) {
    return "\"" + StringReplace(std::string(coluna), "\"", "\"\"", rfReplaceAll) + "\"";
}

void MontaTexto(TStrings& sql, const std::string& SQL, const std::string& OrderField) {
    sql.BeginUpdate();
    try {
        sql.Clear();
        sql.Add("SELECT * FROM (");
        sql.Add(SQL);
        sql.Add(")");
        sql.Add(kMarcadorWhere);
        sql.Add(kMarcadorOrderBy);
        if (!Trim(OrderField).empty()) sql.Add("ORDER BY " + NomeEntreAspas(Trim(OrderField)));
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado) {
    const std::string v = Trim(valor);
    const std::string parametro = std::string(":") + kParametroPesquisa;
    // % and _ typed by the user keep their pattern meaning in the LIKE forms.
    if (operador == "Iniciado") {
        valor_ligado = v + "%";
        return "LIKE " + parametro;
    }
    if (operador == "Finalizado") {
        valor_ligado = "%" + v;
        return "LIKE " + parametro;
    }
    if (operador == "Contendo") {
        valor_ligado = "%" + v + "%";
        return "LIKE " + parametro;
    }
    for (const char* comparacao : {"=", "<", "<=", ">", ">=", "<>"}) {
        if (operador == comparacao) {
            valor_ligado = v;
            return operador + " " + parametro;
        }
    }
    throw Exception("Operador de pesquisa desconhecido: \"" + operador + "\"");
}

std::string Condicao(const std::string& coluna, Caixa caixa, const std::string& operador, const std::string& texto,
                     std::string& valor_ligado) {
    std::string expressao = NomeEntreAspas(coluna), valor = texto;
    if (caixa == Caixa::Maiuscula) {
        expressao = "Upper(" + expressao + ")";
        valor = AnsiUpperCase(texto);
    } else if (caixa == Caixa::Minuscula) {
        expressao = "Lower(" + expressao + ")";
        valor = AnsiLowerCase(texto);
    }
    return "WHERE " + expressao + " " + Predicado(operador, valor, valor_ligado);
}

namespace {

int UltimaLinhaCom(const TStrings& sql, std::string_view marcador) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(marcador) != std::string::npos) return i;
    return -1;
}

}  // namespace

void TrocaCondicao(TStrings& sql, const std::string& condicao) {
    const int where = UltimaLinhaCom(sql, kMarcadorWhere);
    const int order_by = UltimaLinhaCom(sql, kMarcadorOrderBy);
    if (where < 0 || order_by < where) throw Exception("A consulta da pesquisa não tem as marcas de condição");
    sql.BeginUpdate();
    try {
        for (int i = where; i < order_by; ++i) sql.Delete(where);
        sql.Insert(where, kMarcadorWhere);
        if (!condicao.empty()) sql.Insert(where + 1, condicao);
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

void TrocaOrdem(TStrings& sql, std::string_view coluna) {
    const int order_by = UltimaLinhaCom(sql, kMarcadorOrderBy);
    if (order_by < 0) throw Exception("A consulta da pesquisa não tem a marca de ordem");
    sql.BeginUpdate();
    try {
        while (sql.Count() > order_by) sql.Delete(sql.Count() - 1);
        sql.Add(kMarcadorOrderBy);
        sql.Add("ORDER BY " + NomeEntreAspas(coluna));
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

void OcultaRowId(TDBGrid& grid) {
    for (int i = 0; i < grid.Columns.Count(); ++i) {
        TColumn* c = grid.Columns[i];
        if (UpperCase(c->FieldName) == "ROWID") c->Visible = false;
    }
}

CursorAmpulheta::CursorAmpulheta() : FAnterior(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }

CursorAmpulheta::~CursorAmpulheta() { Screen->SetCursor(FAnterior); }

}  // namespace pesquisa

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal5");
    Caption = "Pesquisa ";
    ClientWidth = 540;
    ClientHeight = 438;
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    OnShow = [this](TObject* s) { FormShow(s); };

    ToolBar1 = Own<TToolBar>("ToolBar1", this);
    ToolBar1->ShowCaptions = true;

    B_OK = Own<TSpeedButton>("B_OK", ToolBar1);
    B_OK->Caption = "&OK";
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };

    B_Cancela = Own<TSpeedButton>("B_Cancela", ToolBar1);
    B_Cancela->Caption = "&Cancela";
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };

    B_Localiza = Own<TSpeedButton>("B_Localiza", ToolBar1);
    B_Localiza->Caption = "&Localizar";
    B_Localiza->Hint = "Localiza um registro";
    B_Localiza->ShowHint = true;
    B_Localiza->SetEnabled(false);
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };

    Panel1 = Own<TPanel>("Panel1", this);
    Panel1->Align = alTop;
    Panel1->Height = 65;

    Label1 = Own<TLabel>("Label1", Panel1);
    Label1->Caption = "Pesquisar:";

    Word_Search = Own<TEdit>("Word_Search", Panel1);
    Word_Search->SetTabOrder(0);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };

    Label2 = Own<TLabel>("Label2", Panel1);
    Label2->Caption = "Campo:";

    ComboBox1 = Own<TComboBox>("ComboBox1", Panel1);
    ComboBox1->Style = csDropDownList;
    ComboBox1->SetTabOrder(1);

    Label3 = Own<TLabel>("Label3", Panel1);
    Label3->Caption = "Operador:";

    ComboBox2 = Own<TComboBox>("ComboBox2", Panel1);
    ComboBox2->Style = csDropDownList;
    ComboBox2->SetTabOrder(2);
    for (const char* operador : {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"})
        ComboBox2->Items.Add(operador);

    RadioMaiuscula = Own<TRadioButton>("RadioMaiuscula", Panel1);
    RadioMaiuscula->Caption = "&Maiúsculas";
    RadioMaiuscula->SetChecked(true);

    RadioMinuscula = Own<TRadioButton>("RadioMinuscula", Panel1);
    RadioMinuscula->Caption = "Mi&núsculas";

    RadioIdentico = Own<TRadioButton>("RadioIdentico", Panel1);
    RadioIdentico->Caption = "&Idêntico";

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };

    DataSource1 = Own<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query);
    DataSource1->AutoEdit = false;

    DBGrid1 = Own<TDBGrid>("DBGrid1", this);
    DBGrid1->Align = alClient;
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->ReadOnly = true;
    DBGrid1->Options = dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                       dgAlwaysShowSelection;
    DBGrid1->TitleFont.Style = {fsBold};
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };

    PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
    Pesquisar1 = Own<TMenuItem>("Pesquisar1");
    Pesquisar1->SetParent(PopupMenu1);
    Pesquisar1->Caption = "&Localizar";
    Pesquisar1->ShortCut = TextToShortCut("F3");
    Pesquisar1->OnClick = [this](TObject* s) { Pesquisar1Click(s); };
    OK1 = Own<TMenuItem>("OK1");
    OK1->SetParent(PopupMenu1);
    OK1->Caption = "OK";
    OK1->ShortCut = TextToShortCut("Enter");
    OK1->OnClick = [this](TObject* s) { OK1Click(s); };
    Cancela1 = Own<TMenuItem>("Cancela1");
    Cancela1->SetParent(PopupMenu1);
    Cancela1->Caption = "Cancela";
    Cancela1->ShortCut = TextToShortCut("Esc");
    Cancela1->OnClick = [this](TObject* s) { Cancela1Click(s); };

    PopupMenu2 = Own<TPopupMenu>("PopupMenu2");
    Localizar1 = Own<TMenuItem>("Localizar1");
    Localizar1->SetParent(PopupMenu2);
    Localizar1->Caption = "Localizar";
    Localizar1->ShortCut = TextToShortCut("Enter");
    Localizar1->OnClick = [this](TObject* s) { Localizar1Click(s); };

    PopupMenu = PopupMenu1;
    DBGrid1->PopupMenu = PopupMenu1;
    Word_Search->PopupMenu = PopupMenu2;
}

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
    Variant result = Null();
    try {
        Query->Close();
        pesquisa::MontaTexto(Query->SQL(), SQL, OrderField);
        Query->Open();

        FWordSearch = Style == pgWordSearch;
        B_Localiza->SetVisible(FWordSearch);
        Panel1->SetVisible(FWordSearch);
        Pesquisar1->SetEnabled(FWordSearch);
        if (FWordSearch) {
            ComboBox1->Items.Clear();
            Query->GetFieldNames(ComboBox1->Items);
            ComboBox1->SetItemIndex(DefaultField - 1);
            // The row identifier is never offered for searching; the chosen column stays chosen.
            const std::string escolhida = ComboBox1->Text();
            for (int i = ComboBox1->Items.Count() - 1; i >= 0; --i)
                if (UpperCase(ComboBox1->Items[i]) == "ROWID") ComboBox1->Items.Delete(i);
            ComboBox1->SetItemIndex(ComboBox1->Items.IndexOf(escolhida));
            ComboBox2->SetItemIndex(DefaultOperator - 1);
            B_Localiza->SetEnabled(!Word_Search->Text().empty());
        }

        ModalResult = mrNone;
        if (ShowModal() == mrOk) result = Query->Fields()[ResultField - 1]->Value();
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return pesquisa::Predicado(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
    if (FWordSearch) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal5::B_OKClick(TObject*) { ModalResult = mrOk; }

void TF_PesquisaGlobal5::B_CancelaClick(TObject*) { ModalResult = mrCancel; }

void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
    pesquisa::CursorAmpulheta ampulheta;
    const std::string coluna = ComboBox1->Text();
    if (coluna.empty()) Abort();
    const pesquisa::Caixa caixa = RadioMaiuscula->Checked()   ? pesquisa::Caixa::Maiuscula
                                  : RadioMinuscula->Checked() ? pesquisa::Caixa::Minuscula
                                                              : pesquisa::Caixa::Identico;
    std::string valor;
    const std::string condicao = pesquisa::Condicao(coluna, caixa, ComboBox2->Text(), Word_Search->Text(), valor);
    Query->Close();
    pesquisa::TrocaCondicao(Query->SQL(), condicao);
    Query->ParamByName(pesquisa::kParametroPesquisa)->SetAsString(valor);
    Query->Open();

    const int linhas = Query->RecordCount();
    if (linhas == 1) {
        B_OKClick(B_OK);
    } else if (linhas > 1) {
        Query->First();
        Abort();
    }
}

void TF_PesquisaGlobal5::DBGrid1DblClick(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) {
    pesquisa::CursorAmpulheta ampulheta;
    Query->Close();
    pesquisa::TrocaOrdem(Query->SQL(), Column->FieldName);
    Query->Open();
}

void TF_PesquisaGlobal5::Pesquisar1Click(TObject*) { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5::OK1Click(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5::Cancela1Click(TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet*) { pesquisa::OcultaRowId(*DBGrid1); }

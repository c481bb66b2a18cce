#include "framework/U_PesquisaGlobal5Report.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal5Report");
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

    B_SelecionarTodos = Own<TSpeedButton>("B_SelecionarTodos", ToolBar1);
    B_SelecionarTodos->Caption = "Selecionar Todos";
    B_SelecionarTodos->OnClick = [this](TObject* s) { B_SelecionarTodosClick(s); };

    B_DesmarcarTodos = Own<TSpeedButton>("B_DesmarcarTodos", ToolBar1);
    B_DesmarcarTodos->Caption = "Desmarcar Todos";
    B_DesmarcarTodos->OnClick = [this](TObject* s) { B_DesmarcarTodosClick(s); };

    B_InverterSelecao = Own<TSpeedButton>("B_InverterSelecao", ToolBar1);
    B_InverterSelecao->Caption = "Inverter Seleção";
    B_InverterSelecao->OnClick = [this](TObject* s) { B_InverterSelecaoClick(s); };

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

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
    const TParametrosPesquisa p = parametrosPesquisa;
    parametrosPesquisa = TParametrosPesquisa{};
    std::unique_ptr<TStringList> result;
    try {
        Query->Close();
        {
            TStrings& sql = Query->SQL();
            sql.BeginUpdate();
            sql.Clear();
            sql.Add("SELECT T.*  FROM (");
            sql.Add(p.Sql);
            sql.Add(") T ");
            sql.Add(pesquisa::kMarcadorWhere);
            sql.Add(pesquisa::kMarcadorOrderBy);
            sql.EndUpdate();
        }
        Query->Open();

        FCampoAtivo = p.nomeCampoAtivo;
        if (FCampoAtivo.empty() && UpperCase(p.Sql).find("ATIVO") != std::string::npos) FCampoAtivo = "ATIVO";
        Panel_Ativos->SetVisible(!FCampoAtivo.empty());
        CheckBox_Ativos->SetChecked(true);
        CheckBox_Inativos->SetChecked(false);

        FWordSearch = p.Style == pgWordSearch;
        B_Localiza->SetVisible(FWordSearch);
        Panel1->SetVisible(FWordSearch);
        Pesquisar1->SetEnabled(FWordSearch);
        ComboBox1->Items.Clear();
        Query->GetFieldNames(ComboBox1->Items);
        ComboBox1->SetItemIndex(p.DefaultField.AsInteger() - 1);
        ComboBox2->SetItemIndex(p.DefaultOperator.AsInteger() - 1);
        B_Localiza->SetEnabled(!Word_Search->Text().empty());

        ModalResult = mrNone;
        if (ShowModal() == mrOk) {
            result = std::make_unique<TStringList>();
            const int coluna = p.ResultField.AsInteger() - 1;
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
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

std::string TF_PesquisaGlobal5Report::Predicado(const std::string& operador, const std::string& valor,
                                                std::string& valor_ligado) {
    return pesquisa::Predicado(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal5Report::FormShow(TObject*) {
    if (FWordSearch) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
    // The list opens already narrowed by the kept text and the active filter; several rows end the
    // search silently and simply stay listed.
    try {
        B_LocalizaClick(B_Localiza);
    } catch (const EAbort&) {
    }
}

void TF_PesquisaGlobal5Report::B_OKClick(TObject*) { ModalResult = mrOk; }

void TF_PesquisaGlobal5Report::B_CancelaClick(TObject*) { ModalResult = mrCancel; }

void TF_PesquisaGlobal5Report::B_LocalizaClick(TObject*) {
    pesquisa::CursorAmpulheta ampulheta;
    const std::string coluna = ComboBox1->Text();
    if (coluna.empty()) Abort();
    std::string filtro;
    if (!FCampoAtivo.empty()) {
        const bool ativos = CheckBox_Ativos->Checked(), inativos = CheckBox_Inativos->Checked();
        if (!ativos && !inativos) {
            MessageDlg("Escolha ao menos uma das situações: Ativos ou Inativos.", mtInformation, mbOK);
            Abort();
        }
        if (ativos && !inativos) filtro = " AND " + FCampoAtivo + " = 1 ";
        if (inativos && !ativos) filtro = " AND " + FCampoAtivo + " = 0 ";
    }
    const pesquisa::Caixa caixa = RadioMaiuscula->Checked()   ? pesquisa::Caixa::Maiuscula
                                  : RadioMinuscula->Checked() ? pesquisa::Caixa::Minuscula
                                                              : pesquisa::Caixa::Identico;
    std::string valor;
    const std::string condicao = pesquisa::Condicao(coluna, caixa, ComboBox2->Text(), Word_Search->Text(), valor);
    Query->Close();
    pesquisa::TrocaCondicao(Query->SQL(), condicao + filtro);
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

void TF_PesquisaGlobal5Report::MarcaLinha(int valor) {
    TField* sel = Query->FieldByName("SEL");
    const int novo = valor < 0 ? (sel->AsInteger() == 1 ? 0 : 1) : valor;
    Query->Edit();
    sel->SetAsInteger(novo);
    Query->Post();
}

void TF_PesquisaGlobal5Report::MarcaTodos(int valor) {
    if (!Query->Active() || Query->IsEmpty()) return;
    const TBookmark atual = Query->GetBookmark();
    Query->DisableControls();
    try {
        Query->First();
        while (!Query->Eof()) {
            MarcaLinha(valor);
            Query->Next();
        }
        Query->GotoBookmark(atual);
    } catch (...) {
        Query->EnableControls();
        throw;
    }
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::B_SelecionarTodosClick(TObject*) { MarcaTodos(1); }

void TF_PesquisaGlobal5Report::B_DesmarcarTodosClick(TObject*) { MarcaTodos(0); }

void TF_PesquisaGlobal5Report::B_InverterSelecaoClick(TObject*) { MarcaTodos(-1); }

void TF_PesquisaGlobal5Report::DBGrid1DblClick(TObject*) {
    if (Query->Active() && !Query->IsEmpty()) MarcaLinha(1);
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(TObject*) { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5Report::OK1Click(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5Report::Cancela1Click(TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5Report::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(TObject*) {
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

#include "framework_recv/U_PesquisaGlobalXE.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobalXE");
    Caption = "Pesquisa ";
    ClientWidth = 506;
    ClientHeight = 360;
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

    // The statement runs on the host's connection, so the dialog lists what the caller's own session
    // sees, its uncommitted rows included, and needs no login of its own.
    query = Own<TQuery>("query");
    query->SetDatabaseName("Data_Base");

    dspMain = Own<TDataSetProvider>("dspMain");
    dspMain->SetDataSet(query);

    cdsMain = Own<TClientDataSet>("cdsMain");
    cdsMain->SetProviderName("dspMain");
    cdsMain->AfterOpen = [this](TDataSet* d) { cdsMainAfterOpen(d); };

    DataSource1 = Own<TDataSource>("DataSource1");
    DataSource1->SetDataSet(cdsMain);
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

Variant TF_PesquisaGlobalXE::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
    Variant result = Null();
    try {
        cdsMain->Close();
        pesquisa::MontaTexto(query->SQL(), SQL, OrderField);
        cdsMain->Open();

        FWordSearch = Style == pgWordSearch;
        B_Localiza->SetVisible(FWordSearch);
        Panel1->SetVisible(FWordSearch);
        Pesquisar1->SetEnabled(FWordSearch);
        if (FWordSearch) {
            ComboBox1->Items.Clear();
            cdsMain->GetFieldNames(ComboBox1->Items);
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
        if (ShowModal() == mrOk) result = cdsMain->Fields()[ResultField - 1]->Value();
    } catch (...) {
        cdsMain->Close();
        throw;
    }
    cdsMain->Close();
    return result;
}

std::string TF_PesquisaGlobalXE::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return pesquisa::Predicado(operador, valor, valor_ligado);
}

void TF_PesquisaGlobalXE::FormShow(TObject*) {
    if (FWordSearch) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobalXE::B_OKClick(TObject*) { ModalResult = mrOk; }

void TF_PesquisaGlobalXE::B_CancelaClick(TObject*) { ModalResult = mrCancel; }

void TF_PesquisaGlobalXE::B_LocalizaClick(TObject*) {
    pesquisa::CursorAmpulheta ampulheta;
    const std::string coluna = ComboBox1->Text();
    if (coluna.empty()) Abort();
    const pesquisa::Caixa caixa = RadioMaiuscula->Checked()   ? pesquisa::Caixa::Maiuscula
                                  : RadioMinuscula->Checked() ? pesquisa::Caixa::Minuscula
                                                              : pesquisa::Caixa::Identico;
    std::string valor;
    const std::string condicao = pesquisa::Condicao(coluna, caixa, ComboBox2->Text(), Word_Search->Text(), valor);
    cdsMain->Close();
    pesquisa::TrocaCondicao(query->SQL(), condicao);
    query->ParamByName(pesquisa::kParametroPesquisa)->SetAsString(valor);
    cdsMain->Open();

    const int linhas = cdsMain->RecordCount();
    if (linhas == 1) {
        B_OKClick(B_OK);
    } else if (linhas > 1) {
        cdsMain->First();
        Abort();
    }
}

void TF_PesquisaGlobalXE::DBGrid1DblClick(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobalXE::DBGrid1TitleClick(TColumn* Column) {
    pesquisa::CursorAmpulheta ampulheta;
    cdsMain->Close();
    pesquisa::TrocaOrdem(query->SQL(), Column->FieldName);
    cdsMain->Open();
}

void TF_PesquisaGlobalXE::Pesquisar1Click(TObject*) { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobalXE::OK1Click(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobalXE::Cancela1Click(TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobalXE::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobalXE::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobalXE::cdsMainAfterOpen(TDataSet*) { pesquisa::OcultaRowId(*DBGrid1); }

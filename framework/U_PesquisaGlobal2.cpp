#include "framework/U_PesquisaGlobal2.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_PesquisaGlobal2");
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

    Panel1 = Own<TPanel>("Panel1", this);
    Panel1->Align = alTop;
    Panel1->Height = 65;

    Label1 = Own<TLabel>("Label1", Panel1);
    Label1->Caption = "Pesquisar:";

    Word_Search = Own<TEdit>("Word_Search", Panel1);
    Word_Search->SetTabOrder(0);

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
    for (const char* operador : {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"})
        ComboBox2->Items.Add(operador);

    RadioMaiuscula = Own<TRadioButton>("RadioMaiuscula", Panel1);
    RadioMaiuscula->Caption = "&Maiúsculas";
    RadioMaiuscula->SetChecked(true);

    RadioMinuscula = Own<TRadioButton>("RadioMinuscula", Panel1);
    RadioMinuscula->Caption = "Mi&núsculas";

    RadioIdentico = Own<TRadioButton>("RadioIdentico", Panel1);
    RadioIdentico->Caption = "&Idêntico";

    B_Pesquisa = Own<TButton>("B_Pesquisa", Panel1);
    B_Pesquisa->Caption = "&Pesquisar";
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");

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

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    Variant result = Null();
    try {
        Query->Close();
        pesquisa::MontaTexto(Query->SQL(), SQL, "");
        Query->Open();

        FWordSearch = Style == pgWordSearch;
        Panel1->SetVisible(FWordSearch);
        Pesquisar1->SetEnabled(FWordSearch);
        if (FWordSearch) {
            ComboBox1->Items.Clear();
            Query->GetFieldNames(ComboBox1->Items);
            ComboBox1->SetItemIndex(DefaultField - 1);
            ComboBox2->SetItemIndex(DefaultOperator - 1);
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

std::string TF_PesquisaGlobal2::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return pesquisa::Predicado(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal2::FormShow(TObject*) {
    if (Panel1->Visible()) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal2::B_OKClick(TObject*) { ModalResult = mrOk; }

void TF_PesquisaGlobal2::B_CancelaClick(TObject*) { ModalResult = mrCancel; }

void TF_PesquisaGlobal2::B_PesquisaClick(TObject*) {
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
}

void TF_PesquisaGlobal2::DBGrid1DblClick(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* Column) {
    pesquisa::CursorAmpulheta ampulheta;
    Query->Close();
    pesquisa::TrocaOrdem(Query->SQL(), Column->FieldName);
    Query->Open();
}

void TF_PesquisaGlobal2::Pesquisar1Click(TObject*) { B_PesquisaClick(B_Pesquisa); }

void TF_PesquisaGlobal2::OK1Click(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal2::Cancela1Click(TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobal2::Localizar1Click(TObject*) {
    B_PesquisaClick(B_Pesquisa);
    DBGrid1->SetFocus();
}

#include "framework/U_Preview.h"

#include <cmath>

#include "platform/rtl/sysutils.h"

TF_Preview::TF_Preview(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Preview");
    Caption = "Visualização";
    Position = poScreenCenter;
    WindowState = wsMaximized;

    ppViewer1 = std::make_unique<TppViewer>();
    ppViewer1->DeadSpace = 30;
    ppViewer1->SetZoomSetting(zsPageWidth);
    ppViewer1->OnPageChange = [this](TObject* s) { ppViewer1PageChange(s); };
    ppViewer1->OnStatusChange = [this](TObject* s) { ppViewer1StatusChange(s); };

    Panel1 = Own<TPanel>("Panel1", this);
    Panel1->Align = alBottom;
    Panel1->Height = 19;

    L_Status = Own<TLabel>("L_Status", Panel1);
    L_Status->Caption = "...";

    ToolBar1 = Own<TToolBar>("ToolBar1", this);
    ToolBar1->Align = alTop;
    ToolBar1->ShowCaptions = true;

    B_Sair = Own<TSpeedButton>("B_Sair", ToolBar1);
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fechar a janela";
    B_Sair->ShowHint = true;
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    B_Imprime = Own<TSpeedButton>("B_Imprime", ToolBar1);
    B_Imprime->Caption = "&Imprime";
    B_Imprime->Hint = "Imprimir o relatório";
    B_Imprime->ShowHint = true;
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };

    ToolButton1 = Own<TToolButton>("ToolButton1", ToolBar1);
    ToolButton1->Style = tbsDivider;

    GroupBox1 = Own<TGroupBox>("GroupBox1", ToolBar1);
    GroupBox1->Caption = "Paginação";

    auto botao = [this](const char* name, const char* hint, void (TF_Preview::*handler)(TObject*)) {
        auto* b = Own<TSpeedButton>(name, GroupBox1);
        b->Hint = hint;
        b->ShowHint = true;
        b->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
        return b;
    };
    SpeedButton3 = botao("SpeedButton3", "Primeira página", &TF_Preview::SpeedButton3Click);
    SpeedButton4 = botao("SpeedButton4", "Página anterior", &TF_Preview::SpeedButton4Click);
    SpeedButton5 = botao("SpeedButton5", "Próxima página", &TF_Preview::SpeedButton5Click);
    SpeedButton6 = botao("SpeedButton6", "Última página", &TF_Preview::SpeedButton6Click);

    NumEdit1 = Own<TNumEdit>("NumEdit1", GroupBox1);
    NumEdit1->SetAlignment(taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->Hint = "Ir para a página ...";
    NumEdit1->ShowHint = true;
    NumEdit1->TabStop = true;
    NumEdit1->OnEnter = [this](TObject* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](TObject* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyPress = [this](TObject* s, char32_t& k) { NumEdit1KeyPress(s, k); };
    NumEdit1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { NumEdit1KeyDown(s, k, sh); };

    GroupBox2 = Own<TGroupBox>("GroupBox2", ToolBar1);
    GroupBox2->Caption = "Zoom";

    AdrockComboBox1 = Own<TComboBox>("AdrockComboBox1", GroupBox2);
    AdrockComboBox1->Hint = "Zoom";
    AdrockComboBox1->ShowHint = true;
    AdrockComboBox1->Style = csOwnerDrawFixed;
    AdrockComboBox1->TabStop = true;
    for (const char* item : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                             "100%", "150%"})
        AdrockComboBox1->Items.Add(item);
    AdrockComboBox1->OnChange = [this](TObject* s) { AdrockComboBox1Change(s); };

    PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
    Imprime1 = Own<TMenuItem>("Imprime1", PopupMenu1);
    Imprime1->Caption = "Imprime";
    Imprime1->ShortCut = TextToShortCut("Ctrl+P");
    Imprime1->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    N1 = Own<TMenuItem>("N1", PopupMenu1);
    N1->Caption = "-";
    Irparapgina1 = Own<TMenuItem>("Irparapgina1", PopupMenu1);
    Irparapgina1->Caption = "Ir para página ...";
    Irparapgina1->ShortCut = TextToShortCut("Ctrl+G");
    Irparapgina1->OnClick = [this](TObject* s) { Irparapgina1Click(s); };
    Zoom1 = Own<TMenuItem>("Zoom1", PopupMenu1);
    Zoom1->Caption = "Zoom";
    Zoom1->ShortCut = TextToShortCut("Ctrl+Z");
    Zoom1->OnClick = [this](TObject* s) { Zoom1Click(s); };
    N2 = Own<TMenuItem>("N2", PopupMenu1);
    N2->Caption = "-";
    Sair1 = Own<TMenuItem>("Sair1", PopupMenu1);
    Sair1->Caption = "Sair";
    Sair1->ShortCut = TextToShortCut("Esc");
    Sair1->OnClick = [this](TObject* s) { B_SairClick(s); };
    PopupMenu = PopupMenu1;

    // The page box comes first in tab order and takes the focus as the viewer opens, which renders the
    // report.
    SetActiveControl(NumEdit1);
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TF_Preview::Execute(report::Report* Report) {
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(TObject*) {
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);  // by the program: the zoom handler does not run
}

void TF_Preview::NumEdit1Enter(TObject*) {
    if (Executed) return;
    ppViewer1->PrintToDevices();
    Executed = true;
}

void TF_Preview::NumEdit1Exit(TObject*) {
    ppViewer1->GotoPage(static_cast<int>(std::trunc(NumEdit1->Value())));
}

void TF_Preview::NumEdit1KeyPress(TObject* Sender, char32_t& Key) {
    if (Key == U'\r') NumEdit1Exit(Sender);
}

bool TF_Preview::NoFimDaPagina() const {
    // A page shorter than the viewer has no room to scroll: it stands at its top and bottom at once.
    const int fim = std::max(0, ppViewer1->VertRange() - ppViewer1->ClientHeight());
    return ppViewer1->VertPosition() >= fim;
}

void TF_Preview::NumEdit1KeyDown(TObject*, WORD& Key, TShiftState Shift) {
    TppViewer& v = *ppViewer1;
    const int passo = v.ScrollIncrement;
    switch (Key) {
        case VK_PRIOR:
            if (v.VertPosition() == 0) {
                v.PriorPage();
                v.SetVertPosition(v.VertRange());
            } else {
                v.SetVertPosition(v.VertPosition() - 10 * passo);
            }
            break;
        case VK_NEXT:
            if (NoFimDaPagina()) {
                v.NextPage();
                v.SetVertPosition(0);
            } else {
                v.SetVertPosition(v.VertPosition() + 10 * passo);
            }
            break;
        case VK_END:
            if (Shift & ssCtrl)
                v.LastPage();
            else
                v.SetVertPosition(v.VertRange());
            break;
        case VK_HOME:
            if (Shift & ssCtrl)
                v.FirstPage();
            else
                v.SetVertPosition(0);
            break;
        case VK_LEFT: v.SetHorzPosition(v.HorzPosition() - passo); break;
        case VK_RIGHT: v.SetHorzPosition(v.HorzPosition() + passo); break;
        case VK_UP: v.SetVertPosition(v.VertPosition() - passo); break;
        case VK_DOWN: v.SetVertPosition(v.VertPosition() + passo); break;
        default: break;
    }
}

void TF_Preview::ppViewer1PageChange(TObject*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(TObject*) { L_Status->Caption = ppViewer1->Status(); }

void TF_Preview::SpeedButton3Click(TObject*) { ppViewer1->FirstPage(); }

void TF_Preview::SpeedButton4Click(TObject*) { ppViewer1->PriorPage(); }

void TF_Preview::SpeedButton5Click(TObject*) { ppViewer1->NextPage(); }

void TF_Preview::SpeedButton6Click(TObject*) { ppViewer1->LastPage(); }

void TF_Preview::AdrockComboBox1Change(TObject*) {
    const std::string item = AdrockComboBox1->Text();
    switch (AdrockComboBox1->ItemIndex()) {
        case 0: ppViewer1->SetZoomSetting(zsPageWidth); break;
        case 1: ppViewer1->SetZoomSetting(zsWholePage); break;
        case 2: ppViewer1->SetZoomSetting(zs100Percent); break;
        default:
            if (AdrockComboBox1->ItemIndex() > 2)
                ppViewer1->SetZoomPercentage(StrToInt(item.substr(0, item.size() - 1)));
            break;
    }
    NumEdit1->SetFocus();
}

void TF_Preview::B_ImprimeClick(TObject*) { ppViewer1->Print(); }

void TF_Preview::B_SairClick(TObject*) { Close(); }

void TF_Preview::Irparapgina1Click(TObject*) { NumEdit1->SetFocus(); }

void TF_Preview::Zoom1Click(TObject*) { AdrockComboBox1->SetFocus(); }

void InstalaVisualizador() {
    report::SetPreviewHandler([](TppViewer& viewer) {
        vcl::Owned<TF_Preview> preview(vcl::CreateForm<TF_Preview>(Application));
        preview->Execute(viewer.Report());
    });
}

/*
 * Shows a report in a maximised preview window with paging, zoom and print commands.
 * InstalaVisualizador registers a handler that creates a TF_Preview for each preview request and
 * runs it modally through Execute. The report is rendered when the page box NumEdit1 gains the
 * focus, and Executed keeps that to once per showing. Paging runs both ways: the box, buttons and
 * keys move ppViewer1, and its page-change event writes the page number back into the box.
 */
#include "framework/U_Preview.h"

#include <cmath>

#include "framework/kit/builder.h"
#include "platform/report/render.h"
#include "platform/rtl/sysutils.h"

TF_Preview::TF_Preview(TComponent* AOwner) : TForm(AOwner) {
    using kit::Make, kit::On;
    SetName("F_Preview");
    Caption = "Visualização";
    Position = poScreenCenter;
    WindowState = wsMaximized;

    ppViewer1 = Make<TppViewer>(*this, "ppViewer1", this, {.Align = alClient}, [this](TppViewer& v) {
        v.DeadSpace = 30;
        // Matches item 0 of the zoom list, which FormShow selects without applying it.
        v.SetZoomSetting(zsPageWidth);
        v.OnPageChange = On(this, &TF_Preview::ppViewer1PageChange);
        v.OnStatusChange = On(this, &TF_Preview::ppViewer1StatusChange);
    });

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alBottom, .Height = 19});
    L_Status = Make<TLabel>(*this, "L_Status", Panel1, {.Caption = "..."});
    ToolBar1 = Make<TToolBar>(*this, "ToolBar1", this, {.Align = alTop}, [](TToolBar& t) { t.ShowCaptions = true; });
    B_Sair = Make<TSpeedButton>(
        *this, "B_Sair", ToolBar1,
        {.Caption = "&Sair", .Hint = "Fechar a janela", .OnClick = On(this, &TF_Preview::B_SairClick)});
    B_Imprime = Make<TSpeedButton>(
        *this, "B_Imprime", ToolBar1,
        {.Caption = "&Imprime", .Hint = "Imprimir o relatório", .OnClick = On(this, &TF_Preview::B_ImprimeClick)});
    ToolButton1 = Make<TToolButton>(*this, "ToolButton1", ToolBar1, {}, [](TToolButton& b) { b.Style = tbsDivider; });

    GroupBox1 = Make<TGroupBox>(*this, "GroupBox1", ToolBar1, {.Caption = "Paginação"});
    SpeedButton3 = Make<TSpeedButton>(*this, "SpeedButton3", GroupBox1,
                                      {.Hint = "Primeira página", .OnClick = On(this, &TF_Preview::SpeedButton3Click)});
    SpeedButton4 = Make<TSpeedButton>(*this, "SpeedButton4", GroupBox1,
                                      {.Hint = "Página anterior", .OnClick = On(this, &TF_Preview::SpeedButton4Click)});
    SpeedButton5 = Make<TSpeedButton>(*this, "SpeedButton5", GroupBox1,
                                      {.Hint = "Próxima página", .OnClick = On(this, &TF_Preview::SpeedButton5Click)});
    SpeedButton6 = Make<TSpeedButton>(*this, "SpeedButton6", GroupBox1,
                                      {.Hint = "Última página", .OnClick = On(this, &TF_Preview::SpeedButton6Click)});
    NumEdit1 = Make<TNumEdit>(*this, "NumEdit1", GroupBox1,
                              {.Hint = "Ir para a página ...",
                               .TabStop = true,
                               .OnEnter = On(this, &TF_Preview::NumEdit1Enter),
                               .OnExit = On(this, &TF_Preview::NumEdit1Exit),
                               .OnKeyPress = On(this, &TF_Preview::NumEdit1KeyPress),
                               .OnKeyDown = On(this, &TF_Preview::NumEdit1KeyDown)},
                              [](TNumEdit& e) {
                                  e.SetAlignment(taCenter);
                                  e.SetDecimals(0);
                                  e.SetShowSeparator(true);
                                  e.SetValue(1);
                              });

    GroupBox2 = Make<TGroupBox>(*this, "GroupBox2", ToolBar1, {.Caption = "Zoom"});
    // AdrockComboBox1Change depends on the order of the items: indexes 0 to 2 are named zooms
    // there, and each later item must be digits followed by one character, such as 75%.
    AdrockComboBox1 = Make<TComboBox>(
        *this, "AdrockComboBox1", GroupBox2,
        {.Hint = "Zoom",
         .TabStop = true,
         .Items = {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"},
         .OnChange = On(this, &TF_Preview::AdrockComboBox1Change)},
        [](TComboBox& c) { c.Style = csOwnerDrawFixed; });

    PopupMenu1 = Make<TPopupMenu>(*this, "PopupMenu1");
    Imprime1 =
        Make<TMenuItem>(*this, "Imprime1", PopupMenu1,
                        {.Caption = "Imprime", .ShortCut = "Ctrl+P", .OnClick = On(this, &TF_Preview::B_ImprimeClick)});
    N1 = Make<TMenuItem>(*this, "N1", PopupMenu1, {.Caption = "-"});
    Irparapgina1 = Make<TMenuItem>(
        *this, "Irparapgina1", PopupMenu1,
        {.Caption = "Ir para página ...", .ShortCut = "Ctrl+G", .OnClick = On(this, &TF_Preview::Irparapgina1Click)});
    Zoom1 = Make<TMenuItem>(*this, "Zoom1", PopupMenu1,
                            {.Caption = "Zoom", .ShortCut = "Ctrl+Z", .OnClick = On(this, &TF_Preview::Zoom1Click)});
    N2 = Make<TMenuItem>(*this, "N2", PopupMenu1, {.Caption = "-"});
    Sair1 = Make<TMenuItem>(*this, "Sair1", PopupMenu1,
                            {.Caption = "Sair", .ShortCut = "Esc", .OnClick = On(this, &TF_Preview::B_SairClick)});
    PopupMenu = PopupMenu1;

    // The page box comes first in tab order and takes the focus as the viewer opens, which renders the
    // report.
    SetActiveControl(NumEdit1);
    OnShow = On(this, &TF_Preview::FormShow);
}

void TF_Preview::Execute(report::Report* Report) {
    // The report has to be set before the modal loop starts, because the first focus inside it
    // triggers the rendering. The call returns when the window closes.
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(TObject*) {
    // Cleared so that the next entry into the page box renders the report of this showing.
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);  // by the program: the zoom handler does not run
}

void TF_Preview::NumEdit1Enter(TObject*) {
    if (Executed) return;
    // The flag is set after rendering: if PrintToDevices raises, it stays false and the next entry
    // tries again. Later entries, for example through Ctrl+G, return at once.
    ppViewer1->PrintToDevices();
    Executed = true;
}

void TF_Preview::NumEdit1Exit(TObject*) {
    // The fraction is dropped, so 3.9 goes to page 3.
    ppViewer1->GotoPage(static_cast<int>(std::trunc(NumEdit1->Value())));
}

void TF_Preview::NumEdit1KeyPress(TObject* Sender, char32_t& Key) {
    // Enter jumps without leaving the box, so another number can be typed straight away.
    if (Key == U'\r') NumEdit1Exit(Sender);
}

// Tells whether Page Down should turn the page instead of scrolling. With a range of 2000 and a
// client height of 800 the bottom is at 1200; with a range of 600 it is 0, so position 0 already
// counts.
bool TF_Preview::NoFimDaPagina() const {
    // A page shorter than the viewer has no room to scroll: it stands at its top and bottom at once.
    const int fim = std::max(0, ppViewer1->VertRange() - ppViewer1->ClientHeight());
    return ppViewer1->VertPosition() >= fim;
}

// Scrolls the viewer while the focus stays in the page box. The arrows move by one ScrollIncrement
// and the page keys by ten, so an increment of 8 gives steps of 8 and 80.
void TF_Preview::NumEdit1KeyDown(TObject*, WORD& Key, TShiftState Shift) {
    TppViewer& v = *ppViewer1;
    const int passo = v.ScrollIncrement;
    switch (Key) {
        case VK_PRIOR:
            // At the top, Page Up goes to the previous page and aims at its end, so reading
            // backwards continues where it left off. The page is turned first, so that the new
            // position applies to the page arrived at.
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
            // Ctrl turns End into a jump to the last page; alone it stays on the current one. Home
            // works likewise.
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
        case VK_LEFT:
            v.SetHorzPosition(v.HorzPosition() - passo);
            break;
        case VK_RIGHT:
            v.SetHorzPosition(v.HorzPosition() + passo);
            break;
        case VK_UP:
            v.SetVertPosition(v.VertPosition() - passo);
            break;
        case VK_DOWN:
            v.SetVertPosition(v.VertPosition() + passo);
            break;
        default:
            break;
    }
}

void TF_Preview::ppViewer1PageChange(TObject*) {
    // Keeps the box in step with the buttons and keys, so leaving it later asks for the page
    // already shown and not for an old number.
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(TObject*) {
    L_Status->Caption = ppViewer1->Status();
}

void TF_Preview::SpeedButton3Click(TObject*) {
    ppViewer1->FirstPage();
}

void TF_Preview::SpeedButton4Click(TObject*) {
    ppViewer1->PriorPage();
}

void TF_Preview::SpeedButton5Click(TObject*) {
    ppViewer1->NextPage();
}

void TF_Preview::SpeedButton6Click(TObject*) {
    ppViewer1->LastPage();
}

void TF_Preview::AdrockComboBox1Change(TObject*) {
    const std::string item = AdrockComboBox1->Text();
    switch (AdrockComboBox1->ItemIndex()) {
        case 0:
            ppViewer1->SetZoomSetting(zsPageWidth);
            break;
        case 1:
            ppViewer1->SetZoomSetting(zsWholePage);
            break;
        case 2:
            ppViewer1->SetZoomSetting(zs100Percent);
            break;
        default:
            // Index -1, nothing selected, is skipped. Otherwise the last character is cut off:
            // 150% gives 150.
            if (AdrockComboBox1->ItemIndex() > 2)
                ppViewer1->SetZoomPercentage(StrToInt(item.substr(0, item.size() - 1)));
            break;
    }
    // Returns to the page box, where the arrow and page keys scroll the viewer.
    NumEdit1->SetFocus();
}

void TF_Preview::B_ImprimeClick(TObject*) {
    ppViewer1->Print();
}

void TF_Preview::B_SairClick(TObject*) {
    Close();
}

void TF_Preview::Irparapgina1Click(TObject*) {
    NumEdit1->SetFocus();
}

void TF_Preview::Zoom1Click(TObject*) {
    AdrockComboBox1->SetFocus();
}

void InstalaVisualizador() {
    report::SetPdfCreatorDefault("KORVA - Sistemas Corporativos");
    report::SetPreviewHandler([](TppViewer& viewer) {
        // Each preview gets its own form, held here for the length of the handler. Execute returns
        // only after the window closes, so the form outlasts its modal loop.
        vcl::Owned<TF_Preview> preview(vcl::CreateForm<TF_Preview>(Application));
        preview->Execute(viewer.Report());
    });
}

/*
 * Provides the parameter form of a report, with buttons to preview and print it, and hands exports
 * to shared routines. The constructor binds the buttons to virtual handlers; FormCreate then saves
 * whatever handlers are bound by that time and puts CliqueProtegido in front of them. Both buttons
 * share the flag BotaoClicado, so a preview also blocks printing and the other way round.
 */
#include "framework/C_Print_Form5.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_Exportacao.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "framework/kit/toolbar.h"

namespace {

// The form owns the button and the toolbar only displays it. No click handler is set, so the
// caller must bind one.
TSpeedButton* Botao(TComponent* form, TToolBar* bar, const char* name, const char* caption, const char* hint) {
    auto* b = form->Own<TSpeedButton>(name, bar);
    b->Caption = caption;
    b->Hint = hint;
    b->ShowHint = true;
    b->Width = 70;
    b->Height = 26;
    b->Layout = blGlyphTop;
    return b;
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Print_Form5");
    Caption = "Relatorio";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    KeyPreview = true;

    Panel_ToolBar = Own<TPanel>("Panel_ToolBar", this);
    Panel_ToolBar->Align = alTop;
    Panel_ToolBar->Color = clWhite;
    Panel_ToolBar->Height = 37;
    Panel_ToolBar->BevelOuter = bvNone;

    Panel_TopToolBar = Own<TPanel>("Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->Align = alTop;
    Panel_TopToolBar->Color = clWhite;
    Panel_TopToolBar->Height = 5;
    Panel_TopToolBar->BevelOuter = bvNone;

    ToolBar1 = Own<TToolBar>("ToolBar1", Panel_ToolBar);
    ToolBar1->ButtonWidth = 70;
    ToolBar1->ButtonHeight = 26;
    ToolBar1->Color = clWhite;
    ToolBar1->ShowCaptions = true;

    B_Visualiza = Botao(this, ToolBar1, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
    B_Visualiza->OnClick = [this](TObject* s) { B_VisualizaClick(s); };
    B_Imprime = Botao(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    B_Exportar = Botao(this, ToolBar1, "B_Exportar", "E&xportar", "Exportar");
    B_Exportar->SetVisible(false);
    B_Envia = Botao(this, ToolBar1, "B_Envia", "&Envia", "Enviar E-mail");
    B_Envia->SetVisible(false);
    B_Sair = Botao(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    Bevel_Panel = Own<TBevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;

    PrintDialog1 = Own<TPrintDialog>("PrintDialog1");
    PrintDialog1->AllowPageNums = true;

    // Created with the form and reused by each exportar_excel2 call, whereas ExcelApp starts out
    // empty.
    XLS = std::make_unique<TXLSReadWriteII>();

    siLang_F_Print_Form5 = Own<TsiLang>("siLang_F_Print_Form5");
    TsiLang* t = siLang_F_Print_Form5;
    t->AddCaption("F_Print_Form5", {"Relatorio", "Reporte", "Report"});
    t->AddCaption("B_Visualiza", {"&Visualiza", "&Ver", "&View"});
    t->AddCaption("B_Imprime", {"&Imprime", "&Imprime", "&Print"});
    t->AddCaption("B_Envia", {"&Envia", "&Envia", "&Send"});
    t->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    kit::LinkTranslations(t, DispatcherDaBiblioteca());

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// Must run once, after the descendant has bound its handlers. A second run would save the guard as
// its own handler: the click would set the flag, call the guard again and abort there, so no
// report would start. A handler bound later replaces the guard.
void TF_Print_Form5::FormCreate(TObject*) {
    Application->ProcessMessages();
    // What the descendant bound to the two buttons runs behind the guard from now on.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](TObject* s) { CliqueProtegido(s); };
    B_Imprime->OnClick = [this](TObject* s) { CliqueProtegido(s); };
    BotaoClicado = false;
}

void TF_Print_Form5::CliqueProtegido(TObject* Sender) {
    // Taking the focus away makes the edited control run its exit handler, so the report sees the
    // final value. It comes before the flag is set, so an exception raised there leaves the
    // buttons usable.
    SetActiveControl(nullptr);
    // A report started by either button is still running (its preview lets messages through).
    if (BotaoClicado) Abort();
    BotaoClicado = true;
    // Clears the flag on a normal end and on an exception alike. It is created only after the
    // check above, so a dropped click cannot clear the flag of the report still running.
    vcl::ScopeExit libera([this] { BotaoClicado = false; });
    // The sender selects the saved handler; a call from any other control runs nothing.
    if (Sender == B_Visualiza)
        vcl::Fire(EventoVisualizaFilho, Sender);
    else if (Sender == B_Imprime)
        vcl::Fire(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::FormShow(TObject*) {}

void TF_Print_Form5::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key);
}

// Empty by default: a descendant either overrides this or binds its own handler to the button
// before FormCreate runs.
void TF_Print_Form5::B_VisualizaClick(TObject*) {}

void TF_Print_Form5::B_ImprimeClick(TObject*) {}

void TF_Print_Form5::B_SairClick(TObject*) {
    Close();
}

void TF_Print_Form5::ToolButton6Click(TObject*) {
    Close();
}

// The result is not looked at; the user's choices simply remain in PrintDialog1.
void TF_Print_Form5::B_ConfiguraClick(TObject*) {
    PrintDialog1->Execute();
}

void TF_Print_Form5::Preview(TObject*, report::Report* Report) {
    vcl::Owned<TF_Preview> viewer(vcl::CreateForm<TF_Preview>(Application));
    viewer->Execute(Report);
}

// The dialog takes its input from these fields, so they are set before it is shown. It is released
// on return, also on error; the query and the report are passed as plain pointers and must stay
// alive until then.
void TF_Print_Form5::exportar_relatorio(TQuery* Q_Registro, TppReport* ppRelatorio, int NumeroTotalColunas) {
    vcl::Owned<TF_RelatorioExportar> dialogo(vcl::CreateForm<TF_RelatorioExportar>(Application));
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->ShowModal();
}

void TF_Print_Form5::exportar_excel2(TQuery* Q_Registro, const std::string& caminho) {
    ExportarExcel2(*XLS, Q_Registro, caminho);
}

// ExcelApp is handed over as the owning pointer itself, so a program started during one export can
// be kept in the form for the next.
void TF_Print_Form5::exportar_excel(TQuery* Q_Registro, const std::string& caminho, int NumeroTotalColunas) {
    ExportarExcel(ExcelApp, *this, Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_pdf(TppReport* ppRelatorio, const std::string& caminho) {
    ExportarPdf(ppRelatorio, caminho);
}

// The leading :: selects the free function; without it the method would call itself without end.
void TF_Print_Form5::AbrirPlanilha(const std::string& arquivo) {
    ::AbrirPlanilha(arquivo);
}

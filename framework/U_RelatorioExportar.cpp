/*
 * Asks for a format and a path and hands the work to the matching export routine. Saving runs
 * through the inherited B_Localiza button, which is given a new caption and an overridden click
 * handler. The query feeds the Excel export and the report feeds the PDF; both pointers start null
 * and are not set here, so the caller assigns them before the user saves.
 */
#include "framework/U_RelatorioExportar.h"

#include "framework/U_Exportacao.h"
#include "platform/rtl/strutils.h"

TF_RelatorioExportar::TF_RelatorioExportar(TComponent* AOwner) : TF_Consult_Form5(AOwner) {
    SetName("F_RelatorioExportar");
    Caption = "Exportar";
    ClientWidth = 440;
    ClientHeight = 130;
    B_Localiza->Caption = "&Salvar";
    B_Localiza->Hint = "Salvar";
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);

    Label1 = Own<TLabel>("Label1", this);
    Label1->Caption = "Formato";
    Label1->Left = 8;
    Label1->Top = 48;

    cxComboFormaExportar = Own<TcxComboBox>("cxComboFormaExportar", this);
    cxComboFormaExportar->Left = 8;
    cxComboFormaExportar->Top = 64;
    cxComboFormaExportar->Width = 100;
    cxComboFormaExportar->TabStop = true;
    // Only listed items can be chosen. B_LocalizaClick compares their texts, so renaming one here
    // means changing it there.
    cxComboFormaExportar->Properties.DropDownListStyle = csDropDownList;
    cxComboFormaExportar->Properties.Items.Add("Excel");
    cxComboFormaExportar->Properties.Items.Add("PDF");
    Label1->FocusControl = cxComboFormaExportar;

    Label2 = Own<TLabel>("Label2", this);
    Label2->Caption = "Caminho";
    Label2->Left = 116;
    Label2->Top = 48;

    caminho = Own<TEdit>("caminho", this);
    caminho->Left = 116;
    caminho->Top = 64;
    caminho->Width = 290;
    caminho->TabStop = true;
    Label2->FocusControl = caminho;

    b_arquivo = Own<TSpeedButton>("b_arquivo", this);
    b_arquivo->Caption = "...";
    b_arquivo->Left = 408;
    b_arquivo->Top = 64;
    b_arquivo->OnClick = [this](TObject* s) { b_arquivoClick(s); };

    SaveDialog1 = Own<TSaveDialog>("SaveDialog1");
    SaveDialog1->DefaultExt = "xlsx";
}

void TF_RelatorioExportar::FormCreate(TObject* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    // B_LocalizaClick dereferences this object for Excel, so FormCreate must have run before
    // anything is saved.
    FXLS = std::make_unique<TXLSReadWriteII>();
}

void TF_RelatorioExportar::FormShow(TObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Starts on "Excel", so a format is chosen from the outset.
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(TObject* Sender) {
    FXLS.reset();
    TF_Consult_Form5::FormDestroy(Sender);
}

void TF_RelatorioExportar::b_arquivoClick(TObject*) {
    // Cancelling the dialog leaves the path already in the box untouched.
    if (SaveDialog1->Execute()) caminho->SetText(SaveDialog1->FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(TObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const std::string arquivo = caminho->Text();
    // A path of blanks alone counts as missing, and nothing is exported.
    if (Trim(arquivo).empty()) {
        MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!", mtInformation, mbOK);
        caminho->SetFocus();
        return;
    }
    if (cxComboFormaExportar->Text() == "PDF")
        ExportarPdf(ppRelatorio, CaminhoPdf(arquivo));
    else if (cxComboFormaExportar->Text() == "Excel")
        ExportarExcel2(*FXLS, Q_Registro, arquivo);
}

std::string CaminhoPdf(const std::string& caminho) {
    // The save dialog proposes the spreadsheet's extension; a PDF named "x.xlsx.pdf" would only confuse.
    const int n = Length(caminho);
    // Copy counts from 1. For "x.xlsx", n is 6: the five characters from position 2 are ".xlsx",
    // the first 1 is kept, and the result is "x.pdf". SameText ignores case, so ".XLSX" is
    // replaced as well.
    if (n >= 5 && SameText(Copy(caminho, n - 4, 5), ".xlsx")) return Copy(caminho, 1, n - 5) + ".pdf";
    return caminho + ".pdf";
}

#pragma once

#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/office/spreadsheet.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/translation.h"

// Base of the forms on which the user enters a report's parameters and then previews or prints it. The
// preview and print buttons run the handlers the descendant bound to them through a guard, so a second
// click while a report is still running is dropped; the export operations write a spreadsheet or a PDF.
class TF_Print_Form5 : public TForm {
    VCL_CLASS(TF_Print_Form5)
public:
    explicit TF_Print_Form5(TComponent* AOwner);

    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Visualiza = nullptr;
    TSpeedButton* B_Imprime = nullptr;
    TSpeedButton* B_Exportar = nullptr;
    TSpeedButton* B_Envia = nullptr;
    TSpeedButton* B_Sair = nullptr;
    TBevel* Bevel_Panel = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TsiLang* siLang_F_Print_Form5 = nullptr;
    std::unique_ptr<TXLSReadWriteII> XLS;

    // The handlers the descendant bound to the preview and print buttons, run by the guarded click.
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
    // A guarded click is running.
    bool BotaoClicado = false;
    // The spreadsheet program, once started by exportar_excel.
    std::unique_ptr<TExcelApplication> ExcelApp;

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_VisualizaClick(TObject* Sender);
    virtual void B_ImprimeClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void ToolButton6Click(TObject* Sender);
    virtual void B_ConfiguraClick(TObject* Sender);

    // Shows the report in the viewer, which is released afterwards, also on error.
    void Preview(TObject* Sender, report::Report* Report);
    // The export dialog for the query and the report.
    void exportar_relatorio(TQuery* Q_Registro, TppReport* ppRelatorio, int NumeroTotalColunas);
    // The export routines of U_Exportacao, on this form's spreadsheet component and program.
    // The query as a spreadsheet file through the spreadsheet-file component.
    void exportar_excel2(TQuery* Q_Registro, const std::string& caminho);
    // The query as a spreadsheet file through the spreadsheet program; 0 columns means every field.
    void exportar_excel(TQuery* Q_Registro, const std::string& caminho, int NumeroTotalColunas);
    // The report as a PDF file.
    void exportar_pdf(TppReport* ppRelatorio, const std::string& caminho);
    // Opens the spreadsheet for the user with the desktop's program, else with LibreOffice.
    void AbrirPlanilha(const std::string& arquivo);

private:
    // The click bound to both buttons: exit handlers first, then the descendant's handler, once at a time.
    void CliqueProtegido(TObject* Sender);
};

#pragma once

#include <memory>

#include "framework/C_Consult_Form5.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/office/spreadsheet.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

// The export dialog: a format (spreadsheet or PDF) and a path, saved by the export routines of U_Exportacao
// on the dialog's own spreadsheet component.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    VCL_CLASS(TF_RelatorioExportar)
public:
    explicit TF_RelatorioExportar(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TcxComboBox* cxComboFormaExportar = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* caminho = nullptr;
    TSpeedButton* b_arquivo = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    TQuery* Q_Registro = nullptr;
    TppReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void B_LocalizaClick(TObject* Sender) override;
    virtual void b_arquivoClick(TObject* Sender);

private:
    std::unique_ptr<TXLSReadWriteII> FXLS;
};

// The PDF's path for the path the user gave: ".pdf" behind it, or in place of the ".xlsx" that the save
// dialog proposes for the spreadsheet.
std::string CaminhoPdf(const std::string& caminho);

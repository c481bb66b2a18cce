#pragma once

#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/office/spreadsheet.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/forms.h"

// The export routines of the report forms and of their export dialog: a query as a spreadsheet file, a
// report as a PDF. Kept apart from both forms so that each includes them and neither includes the other.

// False when the file exists and the user does not want it overwritten.
bool PodeGravar(const std::string& caminho);
// The query as a spreadsheet file through the spreadsheet-file component.
void ExportarExcel2(TXLSReadWriteII& XLS, TQuery* Q_Registro, const std::string& caminho);
// The query as a spreadsheet file through the spreadsheet program, started once into ExcelApp; 0 columns
// means every field. The form shows the hourglass meanwhile.
void ExportarExcel(std::unique_ptr<TExcelApplication>& ExcelApp, TForm& form, TQuery* Q_Registro,
                   const std::string& caminho, int NumeroTotalColunas);
// The report as a PDF file.
void ExportarPdf(TppReport* ppRelatorio, const std::string& caminho);
// Opens the spreadsheet for the user with the desktop's program, else with LibreOffice.
void AbrirPlanilha(const std::string& arquivo);

/*
 * Writes a query's rows to a spreadsheet, or a report to a PDF, and tells the user the outcome.
 * Both spreadsheet routines put the field labels in row 0 and the records from row 1 on, but one
 * picks cell types from the fields and the other from the displayed text. ExportarExcel and
 * ExportarPdf ask PodeGravar before touching an existing file, and ExportarExcel2 offers to open
 * its result through AbrirPlanilha.
 */
#include "framework/U_Exportacao.h"

#include <algorithm>
#include <filesystem>

#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"

// Does not ask about an existing file itself, so a caller that wants the question runs PodeGravar
// first. Errors of type Exception end in a message here and do not reach the caller.
void ExportarExcel2(TXLSReadWriteII& XLS, TQuery* Q_Registro, const std::string& caminho) {
    try {
        XLS.Sheets[0].Clear();
        XLS.Filename = caminho;
        XLS.Sheets.Add();
        office::Worksheet& planilha = XLS.Sheets[0];
        planilha.Name = "Relatório";
        for (int c = 0; c < Q_Registro->FieldCount(); ++c)
            planilha.SetAsString(c, 0, Q_Registro->Fields()[c]->DisplayLabel());
        int linha = 1;
        // The export moves the query's own cursor and leaves it after the last record.
        Q_Registro->First();
        while (!Q_Registro->Eof()) {
            for (int c = 0; c < Q_Registro->FieldCount(); ++c) {
                TField* f = Q_Registro->Fields()[c];
                // An empty value stays an empty cell: a zero or 30/12/1899 would be a value the row never had.
                if (f->IsNull()) continue;
                // Numbers and dates go in as typed values, so the spreadsheet can add and sort
                // them; the other field types go in as their display text.
                switch (f->DataType()) {
                    case ftFloat:
                    case ftCurrency:
                        planilha.SetAsFloat(c, linha, f->AsFloat());
                        break;
                    case ftSmallint:
                    case ftInteger:
                    case ftWord:
                    case ftAutoInc:
                        planilha.SetAsInteger(c, linha, f->AsInteger());
                        break;
                    case ftDate:
                    case ftDateTime:
                        planilha.SetAsDateTime(c, linha, f->AsDateTime());
                        break;
                    default:
                        planilha.SetAsString(c, linha, f->DisplayText());
                        break;
                }
            }
            ++linha;
            Q_Registro->Next();
        }
        XLS.Write();
        if (MessageDlgCaption("Exportação concluída! \nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                              mtConfirmation, mbYes | mbNo) == mrYes)
            AbrirPlanilha(caminho);
    } catch (const Exception&) {
        MessageDlg("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                   mtInformation, mbOK);
    }
}

bool PodeGravar(const std::string& caminho) {
    std::error_code ec;
    // With the error code overload a failed check returns false and does not throw, so it counts
    // as no file and no question is asked.
    if (!std::filesystem::exists(caminho, ec)) return true;
    return MessageDlg("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?", mtWarning,
                      mbYes | mbNo) == mrYes;
}

void ExportarExcel(std::unique_ptr<TExcelApplication>& ExcelApp, TForm& form, TQuery* Q_Registro,
                   const std::string& caminho, int NumeroTotalColunas) {
    if (!PodeGravar(caminho)) return;
    if (!ExcelApp) ExcelApp = std::make_unique<TExcelApplication>();
    // A program that already has a workbook gets a new sheet in its first one, which is the
    // workbook SaveAs(1, ...) stores below.
    office::Worksheet& planilha =
        ExcelApp->WorkbookCount() > 0 ? ExcelApp->Workbook(1).Add() : ExcelApp->AddWorkbook().Add();
    // 0 means every field; a count beyond the query's fields stops at its last one.
    const int colunas =
        NumeroTotalColunas <= 0 ? Q_Registro->FieldCount() : std::min(NumeroTotalColunas, Q_Registro->FieldCount());
    form.Cursor = crHourGlass;
    // Restores the cursor on an exception too, which this routine lets through to its caller.
    vcl::ScopeExit restaura([&form] { form.Cursor = crDefault; });
    for (int c = 0; c < colunas; ++c) {
        const std::string titulo = Q_Registro->Fields()[c]->DisplayLabel();
        planilha.SetAsString(c, 0, titulo);
        // Columns only ever widen: a 12-character title in a column 8 wide makes it 15. The rows
        // below use a margin of 5 instead of 3.
        if (Length(titulo) > planilha.ColumnWidth(c)) planilha.SetColumnWidth(c, Length(titulo) + 3);
    }
    int linha = 1;
    Q_Registro->First();
    while (!Q_Registro->Eof()) {
        for (int c = 0; c < colunas; ++c) {
            TField* f = Q_Registro->Fields()[c];
            const std::string texto = f->DisplayText();
            if (!f->IsNull() && Length(texto) > planilha.ColumnWidth(c)) planilha.SetColumnWidth(c, Length(texto) + 5);
            double numero = 0;
            TDateTime data;
            // The displayed text decides the cell type, whatever the field's own type: a character
            // field showing "123" becomes a number. The number test comes first, then the date,
            // and the remaining texts stay text.
            if (TryStrToFloat(texto, numero))
                planilha.SetAsFloat(c, linha, f->AsFloat());
            else if (TryStrToDate(texto, data))
                planilha.SetAsDateTime(c, linha, f->AsDateTime());
            else
                planilha.SetAsString(c, linha, texto);
        }
        ++linha;
        Q_Registro->Next();
    }
    ExcelApp->SaveAs(1, caminho);
    ExcelApp->Quit();
    MessageDlg("Relatório exportado com sucesso", mtInformation, mbOK);
}

void ExportarPdf(TppReport* ppRelatorio, const std::string& caminho) {
    if (!PodeGravar(caminho)) return;
    // These settings stay on the report object, so code that later prints it to another device
    // must set them again.
    ppRelatorio->DeviceType = "PDFFile";
    ppRelatorio->TextFileName = caminho;
    ppRelatorio->ShowPrintDialog = false;
    ppRelatorio->Print();
    MessageDlg("Relatório exportado com sucesso", mtInformation, mbOK);
}

void AbrirPlanilha(const std::string& arquivo) {
    // The desktop's program for the file stands where the spreadsheet program was; LibreOffice after it.
    if (office::OpenSpreadsheet(arquivo)) return;
    MessageDlgCaption(
        "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
        "softwares estão instalado!",
        ".:: Advertência ::.", mtWarning, mbOK);
}

#include "platform/report/ppreport.h"

#include "platform/report/devices.h"
#include "platform/report/quickrep.h"
#include "platform/report/render.h"
#include "platform/rtl/strutils.h"

bool TppReport::Print() {
    if (SameText(DeviceType, "PDF") || SameText(DeviceType, "PDFFile")) {
        if (TextFileName.empty()) throw EReportError("O nome do arquivo PDF não foi informado.");
        report::WritePdf(Generate(), TextFileName);
        return true;
    }
    if (SameText(DeviceType, "Printer"))
        return report::PrintDocument(Generate(), Page, ShowPrintDialog, AllowPrintToFile);
    if (SameText(DeviceType, "Screen")) {
        Generate();  // the pages wait for the viewer that shows them
        return true;
    }
    throw EReportError("Dispositivo de impressão desconhecido: " + DeviceType);
}

void TQuickRep::Preview() {
    report::ShowPreview(*this);
}

void TQuickRep::Print() {
    report::PrintDocument(Generate(), Page, false, false);
}

#pragma once

#include <string>
#include <vector>

#include "framework/U_DataModule_Library.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "platform/vcl/forms.h"
#include "testkit/fresh_database.h"
#include "testkit/pdf_reader.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

// What the report-form tests share: a fresh database behind "Data_Base", the scripted user, a temporary
// folder, PDFs with a fixed creation date, and previews caught as the documents they showed.
class RelatorioTest : public ::testing::Test {
protected:
    RelatorioTest() {
        report::SetPdfCreationDate("2026-01-02T03:04:05");
        DataModule_Library = vcl::CreateForm<TDataModule_Library>(Application);
        DataModule_Library->Database1->SetHandle(&Fresh.Session());
        report::SetPreviewHandler([this](TppViewer& viewer) { Previews.push_back(viewer.Document()); });
    }
    ~RelatorioTest() override {
        report::SetPreviewHandler({});
        report::SetPdfCreationDate(std::nullopt);
        DataModule_Library->Free();
        DataModule_Library = nullptr;
        vcl::ResetApplication();
    }

    // The document as a PDF file read back: pages, words and their positions.
    std::vector<testkit::PdfPage> Pdf(const report::Document& doc, const std::string& name = "teste.pdf") {
        const std::string path = Dir.Path(name);
        report::WritePdf(doc, path);
        return testkit::ReadPdf(path);
    }

    // Points to the listing's screen pixels, measured from the left margin (10 mm).
    static double Pixels(double points_from_page_left) {
        return (points_from_page_left - 10 * 72.0 / 25.4) * 96.0 / 72.0;
    }

    testkit::FreshDatabase Fresh;
    testkit::ScriptedUser User;
    testkit::TempDir Dir;
    std::vector<report::Document> Previews;
};

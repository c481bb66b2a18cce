/*
 * Has a database package record the accounting inconsistencies, shows them in a modal form with a
 * grid and a printable report, and clears them afterwards. ProcessaInconsistenciaContabilizacao
 * drives the whole run: it creates the form, reads the rows, shows the form if there are some,
 * releases it and empties the table. The grid and the report read the same query through one data
 * source, so both list the same rows in the same order. Columns and report layout are built in
 * code by the constructor, while the header's company and period are filled in only when printing
 * begins.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_KORVA.h"
#include "framework/kit/columns.h"
#include "framework/kit/query.h"
#include "framework/kit/report_parts.h"
#include "platform/rtl/sysutils.h"

#include <exception>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

using kit::ReportLabel;
using kit::ReportLine;
using kit::ReportText;

// Places one field of the pipeline in a band, in millimetres: 0.5 from the top and 4 high, which
// fits the detail band's height of 5. The component is named after the field ("DATA" gives
// "ppDBTextDATA"), so a field placed twice would repeat a name.
TppDBText* Campo(report::Band* band, TppDBPipeline* pipeline, const char* field, double left, double width) {
    auto* t = ReportText<TppDBText>(band, (std::string("ppDBText") + field).c_str(), left, 0.5, width, 4);
    t->Pipeline = pipeline;
    t->DataField = field;
    return t;
}

// Runs a statement of its own on the host's connection.
void Executa(const char* sql) {
    // ExecSQL and not Open, because the statements passed here are PL/SQL blocks that return no
    // rows.
    auto q = kit::CallQuery();
    q->SQL().Add(sql);
    q->ExecSQL();
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    Caption = "Inconsistências na Contabilização";
    ClientWidth = 780;
    ClientHeight = 420;

    B_Imprime = Own<TSpeedButton>("B_Imprime", ToolBar1);
    B_Imprime->Caption = "&Imprime";
    B_Imprime->Hint = "Imprimir o relatório";
    B_Imprime->ShowHint = true;
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };

    Q_Inconsistencia = Own<TQuery>("Q_Inconsistencia");
    Q_Inconsistencia->SetDatabaseName("Data_Base");
    // The grid shows DESCRICAO, the first 250 characters of the error text. The full text still
    // comes along through i.* as DESCRICAO_ERRO, which the report prints.
    Q_Inconsistencia->SQL().Add("select i.*, substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia->SQL().Add("  from korva_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia->SQL().Add(" order by i.data, i.especie");

    DS_Inconsistencia = Own<TDataSource>("DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    cxGrid1 = Own<TcxGrid>("cxGrid1", this);
    cxGrid1->Align = alClient;
    cxGrid1DBTableView1 = Own<TcxGridDBTableView>("cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetParent(cxGrid1);
    cxGrid1DBTableView1->DataController.DataSource = DS_Inconsistencia;
    // With these three options off the grid is for reading only; the rows are written and deleted
    // by the database blocks below.
    cxGrid1DBTableView1->OptionsData.Editing = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1DBTableView1->OptionsView.Footer = true;
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1CODIGO_EMPRESA = kit::ViewColumn(this, cxGrid1DBTableView1, "CODIGO_EMPRESA", "Empresa", 60);
    cxGrid1DBTableView1DATA = kit::ViewColumn(this, cxGrid1DBTableView1, "DATA", "Data", 75);
    cxGrid1DBTableView1CHAVE = kit::ViewColumn(this, cxGrid1DBTableView1, "CHAVE", "Chave", 110);
    cxGrid1DBTableView1ESPECIE = kit::ViewColumn(this, cxGrid1DBTableView1, "ESPECIE", "Espécie", 70);
    cxGrid1DBTableView1DOCUMENTO = kit::ViewColumn(this, cxGrid1DBTableView1, "DOCUMENTO", "Documento", 90);
    cxGrid1DBTableView1DESCRICAO = kit::ViewColumn(this, cxGrid1DBTableView1, "DESCRICAO", "Descrição", 360);
    // Counts the rows under the company column; the result is visible because OptionsView.Footer
    // is on.
    cxGrid1DBTableView1->DataController.Summary.FooterSummaryItems.push_back(
        {skCount, cxGrid1DBTableView1CODIGO_EMPRESA, "", "Total:,0"});

    // Comes last because the report's pipeline takes DS_Inconsistencia, which must exist by then.
    CriaRelatorio();
}

void TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio() {
    // The report keeps a plain pointer to this pipeline. The class declares the pipeline before
    // the report, so on destruction the report goes first and never points to a freed pipeline.
    Q_Relatorio = std::make_unique<TppDBPipeline>();
    Q_Relatorio->DataSource = DS_Inconsistencia;

    Relatorio = std::make_unique<TppReport>();
    Relatorio->Name = "Relatorio";
    Relatorio->Units = report::Units::Millimeters;
    Relatorio->Page.Orientation = report::poPortrait;
    Relatorio->Page.TopMargin = Relatorio->Page.LeftMargin = Relatorio->Page.RightMargin = 6.35;
    Relatorio->Page.BottomMargin = 19.05;
    Relatorio->Page.DocumentName = "Relação Inconsistências Contabilização";
    Relatorio->Pipeline = Q_Relatorio.get();
    Relatorio->BeforePrint = [this](TObject* s) { RelatorioBeforePrint(s); };
    // The printable width in millimetres: the 210 of an A4 page less both side margins, 197.3.
    // Lines and right-hand columns are measured from it.
    const double largura = 210 - 2 * 6.35;

    ppHeaderBand1 = Relatorio->AddBand(report::BandKind::PageHeader, "ppHeaderBand1");
    ppHeaderBand1->Height = 31;
    auto* titulo = ReportText<TppLabel>(ppHeaderBand1, "ppLabel1", 0, 1, largura, 7);
    titulo->Caption = "Relação Inconsistências Contabilização";
    titulo->Alignment = report::taRightJustify;
    titulo->Font.Size = 14;
    titulo->Font.Bold = true;
    ReportLine(ppHeaderBand1, "ppLine1", 9, largura);
    ReportLabel(ppHeaderBand1, "ppLabel2", "Empresa:", 0, 11, 16)->Font.Bold = true;
    pplbEmpresa = ReportLabel(ppHeaderBand1, "pplbEmpresa", "", 17, 11, 150);
    ReportLabel(ppHeaderBand1, "ppLabel3", "Período:", 0, 16, 16)->Font.Bold = true;
    pplbPeriodo = ReportLabel(ppHeaderBand1, "pplbPeriodo", "", 17, 16, 80);
    struct Cabecalho {
        const char* name;
        const char* caption;
        double left, width;
    };
    // Each column starts 1 mm after the one before it ends: 0 + 15 gives 16, 16 + 20 gives 37, and
    // so on to 168, where the last column takes the remaining 29.3 mm. The detail band repeats
    // these positions as its own numbers, so a column moved here must be moved there too.
    const Cabecalho cabecalhos[] = {
        {"ppLabel4", "Empresa", 0, 15},    {"ppLabel5", "Espécie", 16, 20}, {"ppLabel6", "Documento", 37, 25},
        {"ppLabel7", "Descrição", 63, 86}, {"ppLabel8", "Data", 150, 17},   {"ppLabel9", "Chave", 168, largura - 168},
    };
    for (const auto& c : cabecalhos)
        ReportLabel(ppHeaderBand1, c.name, c.caption, c.left, 23, c.width)->Font.Bold = true;
    ReportLine(ppHeaderBand1, "ppLine2", 28, largura);

    ppDetailBand1 = Relatorio->AddBand(report::BandKind::Detail, "ppDetailBand1");
    ppDetailBand1->Height = 5;
    Campo(ppDetailBand1, Q_Relatorio.get(), "CODIGO_EMPRESA", 0, 15);
    Campo(ppDetailBand1, Q_Relatorio.get(), "ESPECIE", 16, 20);
    Campo(ppDetailBand1, Q_Relatorio.get(), "DATA", 150, 17);
    Campo(ppDetailBand1, Q_Relatorio.get(), "CHAVE", 168, largura - 168);
    Campo(ppDetailBand1, Q_Relatorio.get(), "DOCUMENTO", 37, 25);
    // Sits under the "Descrição" heading, at the same 63 mm and 86 mm width.
    ppDBMemo1 = ReportText<TppDBMemo>(ppDetailBand1, "ppDBMemo1", 63, 0.5, 86, 4);
    ppDBMemo1->Pipeline = Q_Relatorio.get();
    ppDBMemo1->DataField = "DESCRICAO_ERRO";
    // A long error text wraps and makes the row taller instead of being cut at the 4 mm height.
    ppDBMemo1->Stretch = true;

    ppFooterBand1 = Relatorio->AddBand(report::BandKind::PageFooter, "ppFooterBand1");
    ppFooterBand1->Height = 9;
    ReportLine(ppFooterBand1, "ppLine3", 1, largura);
    ReportLabel(ppFooterBand1, "ppLabel10", "KORVA - Sistemas Corporativos - RB", 0, 3, 80);
    ReportLabel(ppFooterBand1, "ppLabel11", "Emissão:", 120, 3, 14);
    auto* emissao = ReportText<TppSystemVariable>(ppFooterBand1, "ppSystemVariable1", 135, 3, 25, 4);
    emissao->VarType = report::SystemVariable::Date;  // the date of printing
    ReportLabel(ppFooterBand1, "ppLabel12", "Pag.:", 172, 3, 9);
    auto* pagina = ReportText<TppSystemVariable>(ppFooterBand1, "ppSystemVariable2", 182, 3, largura - 182, 4);
    pagina->VarType = report::SystemVariable::PageNo;
    pagina->Alignment = report::taRightJustify;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().AsDouble());
    // The same day twice: the posting that failed is today's.
    const std::string hoje = DateToStr(RetornaDataServidor());
    // Both ends come from one reading of the date, so they agree even when the day changes
    // meanwhile.
    sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject*) {
    // Goes to the printer directly, without a preview on screen.
    Relatorio->DeviceType = "Printer";
    Relatorio->Print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TObject*) {
    // The labels were created empty, since the constructor runs before FormCreate has given the
    // two strings a value.
    pplbEmpresa->Caption = sEmpresaContabil;
    pplbPeriodo->Caption = sPeriodoContabil;
}

bool ProcessaInconsistenciaContabilizacao() {
    // Stands outside the try block: if recording the rows fails, the exception reaches the caller
    // at once, before there is a form to release.
    Executa("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    bool mostrou = false;
    // Holds the list's error while the form is released and the rows are cleared, so that it can
    // be raised again, unchanged, at the end.
    std::exception_ptr falha;
    try {
        Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
        TQuery* q = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        // Closing first makes Open run the query anew, so the rows just recorded are read even if
        // the dataset was already open.
        q->Close();
        q->Open();
        // Without rows the form is never shown and the result stays false, but the release and the
        // clearing below still run.
        if (!q->IsEmpty()) {
            // Being modal, this returns only when the user closes the form, so the rows are still
            // there while they are read or printed.
            F_ProcessarContabilizacaoInconsistencia->ShowModal();
            mostrou = true;
        }
    } catch (const std::exception&) {
        falha = std::current_exception();
    }
    // Whatever happened to the list, the form goes and the session's inconsistencies are cleared.
    if (F_ProcessarContabilizacaoInconsistencia) {
        // Release lets the form finish its pending messages before it is freed. Setting the global
        // to null keeps later code from reaching a form that is on its way out.
        F_ProcessarContabilizacaoInconsistencia->Release();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    }
    try {
        // Both statements travel in one block, so an error in the package call also skips the
        // DELETE.
        Executa(
            "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
            "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
    } catch (const std::exception&) {
        // The list's own failure is the one the user must hear of.
        if (!falha) throw;
    }
    // When both the list and the clearing fail, the list's error is the one raised. The return
    // below is reached only when neither failed.
    if (falha) std::rethrow_exception(falha);
    return mostrou;
}

#include "platform/report/grid_link.h"

#include <algorithm>

namespace {

report::Label* Texto(report::Band* band, const std::string& name, const std::string& caption, double left, double top,
                     double width, report::TAlignment alignment) {
    auto* l = band->Add<TppLabel>(name);
    l->Caption = caption;
    l->Left = left;
    l->Top = top;
    l->Width = width;
    l->Height = 4;
    l->Font.Size = 8;
    l->Alignment = alignment;
    return l;
}

}  // namespace

std::unique_ptr<TppReport> TdxGridReportLink::BuildReport() {
    auto r = std::make_unique<TppReport>();
    r->Units = report::Units::Millimeters;
    r->Page.PaperWidth = Paper.Width;
    r->Page.PaperHeight = Paper.Height;
    r->Page.Orientation = Orientation;
    r->Page.TopMargin = MarginTop;
    r->Page.BottomMargin = MarginBottom;
    r->Page.LeftMargin = MarginLeft;
    r->Page.RightMargin = MarginRight;
    r->Page.DocumentName = ReportTitle;

    const auto& colunas = Contents.Columns;
    const double largura = r->Page.PageWidth() - MarginLeft - MarginRight;
    int total = 0;
    for (const auto& c : colunas) total += std::max(c.Width, 1);
    std::vector<double> esquerda, larguras;
    double x = 0;
    for (const auto& c : colunas) {
        const double w = total ? largura * std::max(c.Width, 1) / total : 0;
        esquerda.push_back(x);
        larguras.push_back(w);
        x += w;
    }

    FDados = std::make_unique<report::MemoryPipeline>();
    for (size_t i = 0; i < colunas.size(); ++i) FDados->AddField("C" + std::to_string(i));
    for (const auto& linha : Contents.Rows) {
        std::vector<report::FieldValue> valores;
        for (size_t i = 0; i < colunas.size(); ++i)
            valores.push_back(report::FieldValue::OfText(i < linha.size() ? linha[i] : ""));
        FDados->AddRow(std::move(valores));
    }
    r->Pipeline = FDados.get();

    auto* cabecalho = r->AddBand(report::BandKind::PageHeader, "dxHeader");
    double topo = 0;
    if (!ReportTitle.empty()) {
        auto* t = Texto(cabecalho, "dxTitle", ReportTitle, 0, 0, largura, report::taCenter);
        t->Font.Size = 10;
        t->Font.Bold = true;
        topo = 6;
    }
    cabecalho->Height = topo + 6;
    for (size_t i = 0; i < colunas.size(); ++i)
        Texto(cabecalho, "dxCaption" + std::to_string(i), colunas[i].Caption, esquerda[i], topo, larguras[i],
              colunas[i].Alignment)
            ->Font.Bold = true;

    auto* detalhe = r->AddBand(report::BandKind::Detail, "dxDetail");
    detalhe->Height = 4.5;
    for (size_t i = 0; i < colunas.size(); ++i) {
        auto* t = detalhe->Add<TppDBText>("dxCell" + std::to_string(i));
        t->Pipeline = FDados.get();
        t->DataField = "C" + std::to_string(i);
        t->Left = esquerda[i];
        t->Top = 0.25;
        t->Width = larguras[i];
        t->Height = 4;
        t->Font.Size = 8;
        t->Alignment = colunas[i].Alignment;
    }

    const bool rodape =
        std::any_of(Contents.Footer.begin(), Contents.Footer.end(), [](const std::string& s) { return !s.empty(); });
    if (rodape) {
        auto* soma = r->AddBand(report::BandKind::Summary, "dxFooter");
        soma->Height = 6;
        for (size_t i = 0; i < colunas.size() && i < Contents.Footer.size(); ++i)
            if (!Contents.Footer[i].empty())
                Texto(soma, "dxFooter" + std::to_string(i), Contents.Footer[i], esquerda[i], 1, larguras[i],
                      colunas[i].Alignment)
                    ->Font.Bold = true;
    }
    return r;
}

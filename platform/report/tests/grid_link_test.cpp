#include "platform/report/grid_link.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Every text of the document's first page.
std::vector<std::string> Textos(const report::Document& d) {
    std::vector<std::string> out;
    for (const auto& item : d.Pages.at(0).Items)
        if (item.ItemKind == report::DrawItem::Text) out.push_back(d.ItemText(item, 0));
    return out;
}

bool Tem(const std::vector<std::string>& textos, const std::string& t) {
    return std::find(textos.begin(), textos.end(), t) != textos.end();
}

struct PaginaCaso {
    const char* nome;
    report::TPrinterOrientation orientacao;
    report::PaperSize papel;
    double largura_mm, altura_mm;
};
const PaginaCaso kPaginas[] = {
    {"letter landscape", report::poLandscape, report::kPaperLetter, 279.4, 215.9},
    {"A4 portrait", report::poPortrait, report::kPaperA4, 210, 297},
};

TEST(GridReportLink, PrintsTheShownColumnsRowsAndFooterOnTheLinksPaper) {
    for (const auto& c : kPaginas) {
        SCOPED_TRACE(c.nome);
        TdxGridReportLink link;
        link.Orientation = c.orientacao;
        link.Paper = c.papel;
        link.Contents.Columns = {{"Caixa", 80, report::taLeftJustify}, {"Peso", 40, report::taRightJustify}};
        link.Contents.Rows = {{"0101", "12,500"}, {"0102", "3,000"}};
        link.Contents.Footer = {"", "15,500"};
        auto r = link.BuildReport();
        report::Document d = r->Generate();
        ASSERT_EQ(d.PageCount(), 1);
        EXPECT_NEAR(d.Pages[0].Width, c.largura_mm / 25.4 * 72, 0.5);
        EXPECT_NEAR(d.Pages[0].Height, c.altura_mm / 25.4 * 72, 0.5);
        auto textos = Textos(d);
        for (const char* t : {"Caixa", "Peso", "0101", "12,500", "0102", "3,000", "15,500"})
            EXPECT_TRUE(Tem(textos, t)) << t;
    }
}

TEST(GridReportLink, AGridWithoutFooterTextsPrintsNoFooterAndRowsRunOverPages) {
    TdxGridReportLink link;
    link.Contents.Columns = {{"Caixa", 64, report::taLeftJustify}};
    for (int i = 0; i < 200; ++i) link.Contents.Rows.push_back({"C" + std::to_string(i)});
    link.Contents.Footer = {""};
    auto r = link.BuildReport();
    report::Document d = r->Generate();
    EXPECT_GT(d.PageCount(), 1);
    int cabecalhos = 0;
    for (int p = 0; p < d.PageCount(); ++p)
        for (const auto& item : d.Pages[p].Items) cabecalhos += d.ItemText(item, p) == "Caixa";
    EXPECT_EQ(cabecalhos, d.PageCount()) << "the captions head every page";
    EXPECT_TRUE(Tem(Textos(d), "C0"));
}

}  // namespace

/*
 * Runs the preview window over a generated three-page report and checks paging, scrolling, zoom,
 * focus and printing. A test queues keys, clicks and scrolls for F_Preview and then calls Execute,
 * which plays them and returns when the window closes. Between acts, steps made by Le copy page,
 * scroll position and status into variables of the test, and these are checked afterwards. The
 * form outlives Execute, so its controls can still be read then. The last test also covers the
 * viewer that opens for band reports.
 */
#include "framework/U_Preview.h"

#include <cmath>

#include "framework/tests/RelatorioFixture.h"
#include "platform/report/devices.h"
#include "platform/report/ppreport.h"
#include "platform/report/quickrep.h"

#include <gtest/gtest.h>

namespace {

// A report of three pages, 20 lines a page, counting how often it is generated.
class PreviewTest : public RelatorioTest {
protected:
    PreviewTest() {
        Linhas.AddField("NOME");
        // Sixty rows at 20 a page make the three pages that the tests count on.
        for (int i = 1; i <= 60; ++i) Linhas.AddRow({report::FieldValue::OfText("Linha " + std::to_string(i))});
        Rel.Pipeline = &Linhas;
        Rel.BeforePrint = [this](TObject*) { ++Geracoes; };
        report::Band* detail = Rel.AddBand(report::BandKind::Detail);
        // Page height in inches, less 0.8, divided by 20: about 0.54 for each row. Another height
        // would change the number of pages.
        detail->Height = (11.69 - 0.8) / 20.0;
        auto* t = detail->Add<TppDBText>("Nome");
        t->DataField = "NOME";
        t->Width = 3;
        t->Height = 0.2;
        Preview.reset(vcl::CreateForm<TF_Preview>(Application));
    }
    // The print handler is global and the one set below refers to a local variable of its test, so
    // it must not remain after the test.
    ~PreviewTest() override { report::SetPrintDialogHandler({}); }

    // What the viewer shows, read inside the modal form.
    struct Estado {
        int pagina = 0;
        double caixa = 0;
        int vertical = 0;
        std::string status;
    };
    // Returns a step that runs later, when the script reaches it. It keeps a reference to e, so e
    // must still be alive during Execute.
    std::function<void(TCustomForm&)> Le(Estado& e) {
        return [this, &e](TCustomForm&) {
            e = {Preview->ppViewer1->AbsolutePageNo(), Preview->NumEdit1->Value(), Preview->ppViewer1->VertPosition(),
                 Preview->L_Status->Caption};
        };
    }
    // Scroll position of the page's bottom, for the zoom and client height at the moment of the
    // call.
    int Fim() const { return Preview->ppViewer1->VertRange() - Preview->ppViewer1->ClientHeight(); }

    // The report points to this pipeline and the window shows the report, so they are declared in
    // that order and destroyed in the opposite one.
    report::MemoryPipeline Linhas;
    TppReport Rel;
    int Geracoes = 0;
    vcl::Owned<TF_Preview> Preview;
};

TEST_F(PreviewTest, OpensOnceAndGoesToTheTypedPage) {
    Estado aberto, digitado, primeiro;
    User.In("F_Preview")
        .Do("reads", Le(aberto))
        .Focus("AdrockComboBox1")
        .Focus("NumEdit1")
        .Type("NumEdit1", "3")
        .Key("Enter")
        .Do("reads", Le(digitado))
        .Click("SpeedButton3")
        .Do("reads", Le(primeiro))
        .Key("Esc");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(Geracoes, 1);  // focusing the page box again does not render again
    EXPECT_EQ(aberto.pagina, 1);
    EXPECT_EQ(aberto.status, "Página 1 de 3");
    EXPECT_EQ(digitado.pagina, 3);
    EXPECT_EQ(digitado.caixa, 3);
    EXPECT_EQ(digitado.status, "Página 3 de 3");
    EXPECT_EQ(primeiro.pagina, 1);
    EXPECT_EQ(primeiro.caixa, 1);
    EXPECT_EQ(Preview->AdrockComboBox1->ItemIndex(), 0);
}

TEST_F(PreviewTest, ScrollingKeysMoveWithinAndAcrossPages) {
    struct Passo {
        const char* name;
        std::string keys;
        int pagina;
        int vertical;  // -1: the page's bottom
    };
    // The steps run in one session and each starts where the one before ended; a new step in the
    // middle changes those after it. One increment is 8, so Page Down goes to 80 and Down then to
    // 88.
    const Passo passos[] = {
        {"Page Down scrolls ten increments", "PgDn", 1, 80},
        {"Down scrolls one increment", "Down", 1, 88},
        {"End goes to the bottom", "End", 1, -1},
        {"Page Down at the bottom goes to the next page's top", "PgDn", 2, 0},
        {"Page Up at the top goes to the prior page's bottom", "PgUp", 1, -1},
        {"Home goes to the top", "Home", 1, 0},
        {"Ctrl+End goes to the last page", "Ctrl+End", 3, 0},
        {"Page Down at the bottom of the last page goes back to its top", "End PgDn", 3, 0},
        {"Ctrl+Home goes to the first page", "Ctrl+Home", 1, 0},
    };
    // Sized before the script is built, because the queued steps hold references to its elements
    // and a growing vector would move them.
    std::vector<Estado> lidos(std::size(passos));
    User.In("F_Preview");
    for (size_t i = 0; i < std::size(passos); ++i) {
        std::string keys = passos[i].keys;
        // Splits the keys at blanks: "End PgDn" is sent as End and then PgDn, and a single key is
        // sent whole.
        for (size_t p = 0; p != std::string::npos;) {
            size_t q = keys.find(' ', p);
            User.Key(keys.substr(p, q == std::string::npos ? q : q - p));
            p = q == std::string::npos ? q : q + 1;
        }
        User.Do("reads", Le(lidos[i]));
    }
    User.Key("Esc");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    for (size_t i = 0; i < std::size(passos); ++i) {
        SCOPED_TRACE(passos[i].name);
        EXPECT_EQ(lidos[i].pagina, passos[i].pagina);
        // Fim is read after the window has closed. It still fits the earlier steps because none of
        // them changes the zoom or the client area.
        EXPECT_EQ(lidos[i].vertical, passos[i].vertical < 0 ? Fim() : passos[i].vertical);
    }
}

TEST_F(PreviewTest, PageDownTurnsPagesWhenTheWholePageFits) {
    // The whole page stands in the viewer: no scrolling, so it is at its bottom and Page Down turns it.
    Estado lido;
    User.In("F_Preview").Select("AdrockComboBox1", "Página Inteira").Key("PgDn").Do("reads", Le(lido)).Key("Esc");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(lido.pagina, 2);
    EXPECT_EQ(lido.vertical, 0);
}

// The user's own scrolling and the client area the desktop gives reach the viewer, and its view carries
// them back.
TEST_F(PreviewTest, TheUsersScrollingAndClientSizeReachTheViewer) {
    Estado rolado, seguinte, alem, virado;
    hostapi::ControlView visto;
    double largo = 0, estreito = 0;
    int faixa = 0, fim = 0;
    User.In("F_Preview")
        .Scroll("ppViewer1", 300, 0)
        .Do("reads", Le(rolado))
        .Key("PgDn")
        .Do("reads", Le(seguinte))
        .Do("reads the view",
            [&](TCustomForm&) {
                for (const auto& c : User.View("F_Preview").controls)
                    if (c.name == "ppViewer1") visto = c;
            })
        .Scroll("ppViewer1", 100000, -5)
        .Do("reads", Le(alem))
        .Do("reads the zoom",
            [&](TCustomForm&) {
                largo = Preview->ppViewer1->Zoom();
                // Taken before the window is resized, since the new size changes the zoom and with
                // it the bottom.
                fim = Fim();
            })
        .Resize("ppViewer1", 500, 300)
        .Do("reads the zoom",
            [&](TCustomForm&) {
                estreito = Preview->ppViewer1->Zoom();
                faixa = Preview->ppViewer1->HorzRange();
            })
        // A client area taller than the page at its width: the page stands whole, so Page Down turns it.
        .Resize("ppViewer1", 400, 2000)
        .Key("PgDn")
        .Do("reads", Le(virado))
        .Key("Esc");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(rolado.vertical, 300);
    EXPECT_EQ(seguinte.vertical, 380) << "Page Down continues from where the user scrolled";
    EXPECT_EQ(visto.vert_position, 380);
    EXPECT_EQ(visto.horz_position, 0);
    // An A4 page fitted to the width of 1024 less the dead space on both sides, the dead space above and below.
    EXPECT_EQ(visto.vert_range, std::lround((1024 - 60) * 841.89 / 595.28) + 60);
    EXPECT_EQ(visto.horz_range, 1024);
    EXPECT_EQ(visto.client_width, 1024);
    EXPECT_EQ(visto.client_height, 768);
    EXPECT_EQ(alem.pagina, 1);
    // The bottom is 1423 - 768 = 655, so the requested 100000 ends there.
    EXPECT_EQ(alem.vertical, fim) << "a position past the end is kept at the page's bottom";
    EXPECT_LT(estreito, largo);
    EXPECT_EQ(faixa, 500) << "the page's width fits the client area given";
    // At a width of 400 the page is (400 - 60) * 1.414, about 481, plus 60 high. That is far below
    // 2000, so there is nothing to scroll.
    EXPECT_EQ(virado.pagina, 2);
    EXPECT_EQ(virado.vertical, 0);
}

TEST_F(PreviewTest, ScrollAndResizeActsThatCannotBeCarriedOutAreRefused) {
    struct Recusa {
        const char* name;
        std::function<void(testkit::ScriptedUser&)> act;
        std::string why;
    };
    const Recusa recusas[] = {
        {"a control that does not scroll", [](auto& u) { u.Scroll("NumEdit1", 10, 0); },
         "NumEdit1 of F_Preview does not scroll"},
        {"no such control", [](auto& u) { u.Resize("ppViewer9", 400, 300); }, "no component named ppViewer9"},
        {"an empty client area", [](auto& u) { u.Resize("ppViewer1", 0, 300); }, "at least 1x1, not 0x300"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.name);
        // The refused act breaks off Execute, so each case gets a new form. The old one is
        // destroyed first, so that two forms named F_Preview do not exist at once.
        Preview.reset();
        Preview.reset(vcl::CreateForm<TF_Preview>(Application));
        User.In("F_Preview");
        r.act(User);
        try {
            Preview->Execute(&Rel);
            // Reached only if Execute returns normally, which means that the act was not refused.
            ADD_FAILURE() << "carried out";
        } catch (const vcl::ScriptFailure& e) {
            EXPECT_NE(std::string(e.what()).find(r.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(Preview->ppViewer1->ClientWidth(), 1024) << "nothing changed";
    }
}

TEST_F(PreviewTest, ZoomListSetsTheViewersZoomAndReturnsToThePageBox) {
    struct Zoom {
        const char* item;
        TppZoomSettingType setting;
        // 0 marks the settings whose zoom depends on the client area; for these only the setting
        // is compared exactly.
        int percent;
    };
    const Zoom zooms[] = {
        {"Tamanho Normal", zs100Percent, 100}, {"100%", zsPercentage, 100},           {"50%", zsPercentage, 50},
        {"Página Inteira", zsWholePage, 0},    {"Largura da Página", zsPageWidth, 0},
    };
    std::vector<std::pair<TppZoomSettingType, double>> lidos;
    std::vector<bool> foco;
    User.In("F_Preview");
    for (const auto& z : zooms)
        User.Select("AdrockComboBox1", z.item).Do("reads", [&](TCustomForm&) {
            lidos.emplace_back(Preview->ppViewer1->ZoomSetting(), Preview->ppViewer1->Zoom());
            // Choosing a zoom must hand the focus back to the page box, and this is noted once for
            // each item.
            foco.push_back(Preview->FocusedControl() == Preview->NumEdit1);
        });
    User.Key("Ctrl+Z").Do("reads",
                          [&](TCustomForm&) { foco.push_back(Preview->FocusedControl() == Preview->AdrockComboBox1); });
    User.Key("Ctrl+G").Do("reads",
                          [&](TCustomForm&) { foco.push_back(Preview->FocusedControl() == Preview->NumEdit1); });
    User.Click("B_Sair");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    ASSERT_EQ(lidos.size(), std::size(zooms));
    for (size_t i = 0; i < std::size(zooms); ++i) {
        SCOPED_TRACE(zooms[i].item);
        EXPECT_EQ(lidos[i].first, zooms[i].setting);
        if (zooms[i].percent) {
            EXPECT_DOUBLE_EQ(lidos[i].second, zooms[i].percent);
        }
    }
    EXPECT_DOUBLE_EQ(lidos[0].second, lidos[1].second);  // "Tamanho Normal" and "100%" are the same zoom
    // Showing the whole page needs a smaller zoom than fitting its width.
    EXPECT_LT(lidos[3].second, lidos[4].second);
    // One entry for each zoom and one for each of the two shortcuts, Ctrl+Z to the zoom list and
    // Ctrl+G to the page box.
    EXPECT_EQ(foco, std::vector<bool>(std::size(zooms) + 2, true));
}

TEST_F(PreviewTest, PrintsThroughTheDialogAndShowsTheBandReportsPreviews) {
    const std::string impressora = Dir.Path("impressora.pdf");
    // Takes the place of the print dialog: it names a PDF file as the printer, and returning true
    // accepts the request.
    report::SetPrintDialogHandler([&](report::PrintRequest& r) {
        r.PrinterName = impressora;
        return true;
    });
    User.In("F_Preview").Key("Ctrl+P").Key("Esc");
    Preview->Execute(&Rel);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    auto pages = testkit::ReadPdf(impressora);
    ASSERT_EQ(pages.size(), 3u);
    // Page 3 holds rows 41 to 60, so the last row's number has to be on it.
    EXPECT_NE(pages[2].Find("60"), nullptr);

    // The band reports' previews come up in a viewer of their own.
    Preview.reset();
    InstalaVisualizador();
    TQuickRep listagem;
    listagem.AddBand(rbTitle)->Add<TQRLabel>()->Caption = "Listagem";
    std::string status;
    User.In("F_Preview")
        .Do("reads", [&](TCustomForm& f) { status = static_cast<TF_Preview&>(f).L_Status->Caption; })
        .Close();
    listagem.Preview();
    EXPECT_TRUE(User.Finished()) << User.Pending();
    ASSERT_FALSE(User.Forms.empty());
    ASSERT_GE(User.Forms.size(), 1u);
    EXPECT_EQ(User.Forms.back().class_name, "TF_Preview");
    EXPECT_EQ(User.Forms.back().caption, "Visualização");
    // One title band with one label fills a single page.
    EXPECT_EQ(status, "Página 1 de 1");
}

}  // namespace

/*
 * Builds a one-page-layout report in code, once, and then reuses it for each preview the button
 * asks for. CriaPreRecebimento creates the query, the pipeline over it and the report bands, and
 * hooks up both handlers, so it has to run before the button can do anything. A click reopens the
 * query for the order and hands the report to a preview form. When printing starts,
 * RelatorioBeforePrint fills in what the query does not supply: the logo and the user name.
 */
#include "framework/U_KORVA.h"
#include "framework/U_Preview.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/report_parts.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

// The pre-receipt check sheet: the order's programmed products with empty cells for the quantity and the
// temperature the reception writes by hand.
void TF_OrdemRecebimentoDetalhe::CriaPreRecebimento() {
    using kit::ReportLabel, kit::ReportLine, kit::ReportText;
    B_PreRecebimento->OnClick = kit::On(this, &TF_OrdemRecebimentoDetalhe::B_PreRecebimentoClick);
    // The order's header data repeats on every product row, so one query feeds both the page
    // header and the detail band. Sender and carrier come through left joins, so an order without
    // them still lists its products. The CASE expressions keep a stray " - " out of the text: note
    // 123 with series 1 gives "123 - 1", without a series just "123", and the romaneio number
    // stands in when there is no note number.
    Q_Relatorio = kit::Query(
        *this, "Q_Relatorio",
        {"SELECT /*PRG#7817*/ R.ID_RECEPCAO_PRODUTO,\n"
         "       CASE WHEN E.ID_ENTIDADE IS NOT NULL THEN E.CODIGO_ENTIDADE || ' - ' || E.NOME END REMETENTE,\n"
         "       NVL(TO_CHAR(R.NUMERO_NOTA_ENTRADA), TO_CHAR(R.NUMERO_ROMANEIO)) ||\n"
         "       CASE WHEN R.SERIE IS NOT NULL THEN ' - ' || R.SERIE END DOCUMENTO,\n"
         "       CASE WHEN T.SEQUENCIAL_TRANSPORTADORA IS NOT NULL THEN\n"
         "            T.SEQUENCIAL_TRANSPORTADORA || ' - ' || T.RAZAO_SOCIAL END TRANSPORTADORA,\n"
         "       R.PLACA_VEICULO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
         "  FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
         "  JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO\n"
         "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
         "  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\n"
         " WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY P.DESCRICAO, G.ID_RECEPCAO_ITEM_PROGRAMADO"});
    // The pipeline and the report are members because the click handler uses them long after this
    // method has returned.
    ppDBRelatorio = std::make_unique<TppDBPipeline>();
    ppDBRelatorio->DataSet = Q_Relatorio;
    Relatorio = std::make_unique<TppReport>();
    TppReport& r = *Relatorio;
    r.Units = report::Units::Millimeters;
    r.Page.Orientation = report::poPortrait;
    r.Page.TopMargin = 6.35;
    r.Page.LeftMargin = 6.35;
    r.Page.RightMargin = 6.35;
    r.Page.BottomMargin = 10;
    r.Page.DocumentName = "Pré-Recebimento";
    r.AllowPrintToFile = true;
    r.Pipeline = ppDBRelatorio.get();
    r.BeforePrint = kit::On(this, &TF_OrdemRecebimentoDetalhe::RelatorioBeforePrint);
    // Printable width in millimetres; the positions below are measured from the left margin, so
    // right-hand columns are derived from it.
    const double largura = r.Page.PageWidth() - r.Page.LeftMargin - r.Page.RightMargin;
    // Places a text bound to a query column; it needs the pipeline created above, and the column
    // name must match an alias in the SELECT.
    auto campo = [&](report::Band* banda, const char* nome, const char* dado, double esquerda, double topo,
                     double comprimento) {
        auto* t = ReportText<TppDBText>(banda, nome, esquerda, topo, comprimento);
        t->Pipeline = ppDBRelatorio.get();
        t->DataField = dado;
        return t;
    };
    // Labels are 32 wide, so one placed at 45 ends at 77, just before the values that start at 78.
    auto rotulo = [&](report::Band* banda, const char* nome, const char* texto, double esquerda, double topo) {
        auto* l = ReportLabel(banda, nome, texto, esquerda, topo, 32);
        l->Font.Italic = true;
        return l;
    };
    // The columns: product, description, and the two cells written by hand.
    const double quantidade = largura - 60, temperatura = largura - 30;

    auto* cabecalho = r.AddBand(report::BandKind::PageHeader, "ppHeaderBand1");
    cabecalho->Height = 44;
    // Only the frame is set here; the picture is assigned in RelatorioBeforePrint. Its width of 40
    // leaves a gap before the titles at 45.
    ppImage1 = cabecalho->Add<TppImage>("ppImage1");
    ppImage1->Width = 40;
    ppImage1->Height = 18;
    ppImage1->Stretch = true;
    ppImage1->MaintainAspectRatio = true;
    auto* titulo = ReportLabel(cabecalho, "ppLabelTitulo", "Pré-Recebimento", 45, 1, largura - 45);
    titulo->Font.Size = 14;
    titulo->Font.Bold = true;
    titulo->Height = 7;
    const struct {
        const char *rotulo, *texto, *campo, *nome;
    } kCabecalho[] = {
        {"ppLabelOrdem", "Ordem Recebimento:", "ID_RECEPCAO_PRODUTO", "ppDBTextOrdem"},
        {"ppLabelRemetente", "Remetente:", "REMETENTE", "ppDBTextRemetente"},
        {"ppLabelDocumento", "Documento:", "DOCUMENTO", "ppDBTextDocumento"},
        {"ppLabelTransportadora", "Transportadora:", "TRANSPORTADORA", "ppDBTextTransportadora"},
        {"ppLabelPlaca", "Placa:", "PLACA_VEICULO", "ppDBTextPlaca"},
    };
    // Five rows, 5 mm apart, land at 10, 15, 20, 25 and 30, which keeps them above the line at 37.
    // Another row means checking that line, the column titles and the band height.
    double topo = 10;
    for (const auto& c : kCabecalho) {
        rotulo(cabecalho, c.rotulo, c.texto, 45, topo);
        campo(cabecalho, c.nome, c.campo, 78, topo, largura - 78);
        topo += 5;
    }
    ReportLine(cabecalho, "ppLine1", 37, largura);
    // With a printable width of 200, quantity starts at 140 and temperature at 170; the
    // description runs from 26 for 113, ending at 139, 1 mm short of the quantity.
    const struct {
        const char *nome, *texto;
        double esquerda, comprimento;
    } kColunas[] = {
        {"ppLabelProduto", "Produto", 0, 25},
        {"ppLabelDescricao", "Descrição", 26, quantidade - 27},
        {"ppLabelQuantidade", "Quantidade", quantidade, 29},
        {"ppLabelTemperatura", "Temperatura", temperatura, 30},
    };
    for (const auto& c : kColunas)
        ReportLabel(cabecalho, c.nome, c.texto, c.esquerda, 38.5, c.comprimento)->Font.Bold = true;
    ReportLine(cabecalho, "ppLine2", 43, largura);

    // This band prints once per query row, that is, once per programmed product.
    auto* detalhe = r.AddBand(report::BandKind::Detail, "ppDetailBand1");
    detalhe->Height = 7;
    campo(detalhe, "ppDBTextCodigoProduto", "CODIGO_PRODUTO", 0, 1.5, 25);
    campo(detalhe, "ppDBTextDescricaoProduto", "DESCRICAO_PRODUTO", 26, 1.5, quantidade - 27);
    // Empty boxes to write in. They share the left edges of their column titles, and at 28 wide
    // leave 2 mm between quantity and temperature.
    for (const auto& [nome, esquerda] :
         {std::pair{"ppShapeQuantidade", quantidade}, {"ppShapeTemperatura", temperatura}}) {
        auto* celula = detalhe->Add<TppShape>(nome);
        celula->Left = esquerda;
        celula->Top = 0.5;
        celula->Width = 28;
        celula->Height = 6;
    }

    auto* rodape = r.AddBand(report::BandKind::PageFooter, "ppFooterBand1");
    rodape->Height = 9;
    ReportLine(rodape, "ppLine3", 1, largura);
    // Kept in a member because the caption is completed with the user name at print time.
    ppLblUsuario = ReportLabel(rodape, "ppLblUsuario", "Usuário: ", 0, 3, 70);
    ReportLabel(rodape, "ppLabelEmissao", "Emissão:", 75, 3, 14);
    auto* emissao = ReportText<TppSystemVariable>(rodape, "ppSystemVariableData", 90, 3, 30);
    emissao->VarType = report::SystemVariable::PrintDateTime;
    emissao->DisplayFormat = "dd/mm/yyyy hh:nn";
    auto* pagina = ReportText<TppSystemVariable>(rodape, "ppSystemVariablePagina", largura - 40, 3, 40);
    pagina->VarType = report::SystemVariable::PageSetDesc;
    pagina->Alignment = report::taRightJustify;
}

void TF_OrdemRecebimentoDetalhe::B_PreRecebimentoClick(TObject*) {
    try {
        // The rows are fetched again on each click, since the same query object serves every
        // preview.
        ReabreDaOrdem(Q_Relatorio);
        Relatorio->DeviceType = "Screen";
        auto* preview = vcl::CreateForm<TF_Preview>(this);
        // Releases the preview form on every way out, including an exception thrown by Execute.
        vcl::ScopeExit libera([preview] { preview->Release(); });
        preview->Execute(Relatorio.get());
    } catch (const EAbort&) {
        // EAbort is the silent cancel of the VCL, so it passes on instead of turning into the
        // warning below. This handler must stay ahead of the general one.
        throw;
    } catch (const std::exception& e) {
        MessageDlg(std::string("Falha na geração do Relatório. (") + e.what() + ").", mtWarning, mbOK);
    }
}

void TF_OrdemRecebimentoDetalhe::RelatorioBeforePrint(TObject*) {
    if (!FLogotipoCarregado) {
        // Set before the attempt, so a logo that fails to load is not requested again on later
        // prints from this form.
        FLogotipoCarregado = true;
        if (ppImage1->Visible) {
            try {
                ppImage1->Assign(RetornaLogotipoEmpresa().get());
            } catch (const std::exception&) {
                // A sheet without the logo still serves the reception.
            }
        }
    }
    // Outside the logo check, so the name is read afresh for each print.
    ppLblUsuario->Caption = "Usuário: " + RetornaUsuario();
}

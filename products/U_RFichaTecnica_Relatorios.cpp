// The two reports of the technical-sheet form: the sheet (ppRelatorio) and the fiscal data (ppReportFiscal).
// Geometry in inches.
#include "framework/kit/builder.h"
#include "framework/kit/report_parts.h"
#include "products/U_RFichaTecnica.h"

namespace {

using kit::On;
using report::BandKind;

// The printable width in inches: 210 mm less two margins of 6.35 mm is 197.3 mm, or about 7.77 in.
// Columns below are derived from it or laid out to end inside it, so a change of margin in Pagina
// needs this value changed too.
constexpr double kLargura = 7.77;  // A4 between margins of 6.35 mm
// The height of one line of text. Rows are usually stepped by 0.2, which leaves 0.02 between them.
constexpr double kLinha = 0.18;

// The company logo at the band's top left.
TppImage* Logo(report::Band* b, const char* nome) {
    // The picture itself is not set here; the caller keeps the returned pointer so it can be
    // loaded later. Stretch together with MaintainAspectRatio fits any logo into the 1.5 by 0.7
    // box without distorting it, and the titles start at 1.7 to stay clear of it.
    TppImage* logo = b->Add<TppImage>(nome);
    logo->Width = 1.5;
    logo->Height = 0.7;
    logo->Stretch = true;
    logo->MaintainAspectRatio = true;
    return logo;
}

// Page margins are in millimetres, unlike the band geometry, which is in inches. Two passes are
// needed because the sheet's header prints the total page count, which is known only once all
// pages have been laid out.
void Pagina(TppReport& r, const char* titulo) {
    r.Page.TopMargin = r.Page.BottomMargin = r.Page.LeftMargin = r.Page.RightMargin = 6.35;
    r.Page.DocumentName = titulo;
    r.PassSetting = psTwoPass;
    r.AllowPrintToFile = true;
}

// A printable without text at its place.
template <class T>
T* Caixa(report::Band* b, const char* nome, double left, double top, double width, double height) {
    // The type must be a printable with the four geometry properties; it serves regions, check
    // boxes and images alike. Left and top are measured from the band, even for a region whose
    // contents are added afterwards.
    T* p = b->Add<T>(nome);
    p->Left = left;
    p->Top = top;
    p->Width = width;
    p->Height = height;
    return p;
}

TppLabel* Rotulo(report::Band* b, const char* nome, const char* texto, double left, double top, double width,
                 bool negrito = false) {
    // The label is given one line's height here, so a caller that enlarges the font must raise the
    // height as well, as the 12-point titles do with 0.25.
    auto* l = kit::ReportLabel(b, nome, texto, left, top, width);
    l->Height = kLinha;
    l->Font.Bold = negrito;
    return l;
}

// The component's name is built from the field name, so "NBM" becomes "ppDBTextNBM". Placing one
// field twice on the same band would therefore give two components the same name.
TppDBText* Campo(report::Band* b, report::DataPipeline* pipe, const char* campo, double left, double top,
                 double width) {
    auto* t = kit::ReportText<TppDBText>(b, (std::string("ppDBText") + campo).c_str(), left, top, width, kLinha);
    t->Pipeline = pipe;
    t->DataField = campo;
    return t;
}

// A caption and its field on one line.
TppDBText* Par(report::Band* b, report::DataPipeline* pipe, const char* texto, const char* campo, double left,
               double top, double width, report::Region* region = nullptr) {
    // The caption takes 1.85 and the value starts at 1.9, so `width` must be greater than 1.9.
    // With 2.9, as in the header, 1.0 is left for the value. When a region is given, both parts
    // join it, so they move and hide together with it; their positions remain those of the band.
    auto* l = Rotulo(b, (std::string("ppLabel") + campo).c_str(), texto, left, top, 1.85, true);
    auto* t = Campo(b, pipe, campo, left + 1.9, top, width - 1.9);
    if (region) {
        l->SetRegion(region);
        t->SetRegion(region);
    }
    return t;
}

// A sub-report of the band over `pipe`, with the child's detail band `altura` high.
TppSubReport* SubRelatorio(report::Band* b, const char* nome, report::DataPipeline* pipe, double top, double altura,
                           report::Band** detalhe) {
    // `altura` sets both the height of the sub-report on its band and that of the child's detail
    // band. The child is a report of its own, so its unit has to be set to inches separately.
    // `pipe` may be null, as for the described sections, whose parts name their own pipelines.
    auto* s = b->Add<TppSubReport>(nome);
    s->Left = 0;
    s->Top = top;
    s->Width = kLargura;
    s->Height = altura;
    s->Child().Units = report::Units::Inches;
    s->Child().Pipeline = pipe;
    *detalhe = s->Child().AddBand(BandKind::Detail, std::string(nome) + "Detail");
    (*detalhe)->Height = altura;
    return s;
}

// The system's name, the user, the issue date and the page number.
void Rodape(TppReport& r, TppLabel*& usuario) {
    // The user label is handed back through the reference because each report keeps its own in a
    // separate member, and its text here is only the caption that the user's name completes.
    auto* b = r.AddBand(BandKind::PageFooter, "ppFooterBand1");
    b->Height = 0.3;
    kit::ReportLine(b, "ppLineRodape", 0, kLargura);
    Rotulo(b, "ppLabelSistema", "KORVA", 0, 0.05, 1.5, true);
    usuario = Rotulo(b, "ppLabelUsuario", "Usuário: ", 1.6, 0.05, 2.5);
    Rotulo(b, "ppLabelEmissao", "Emissão:", 4.3, 0.05, 0.7);
    auto* data = kit::ReportText<TppSystemVariable>(b, "ppSystemVariableData", 5.0, 0.05, 1.0, kLinha);
    data->VarType = report::SystemVariable::Date;
    Rotulo(b, "ppLabelPagina", "Pag.:", 6.4, 0.05, 0.5);
    auto* pagina = kit::ReportText<TppSystemVariable>(b, "ppSystemVariablePagina", 6.9, 0.05, 0.8, kLinha);
    pagina->VarType = report::SystemVariable::PageNo;
}

}  // namespace

// Assigning the pointer destroys any report built before, so the raw pointers to its bands and
// components must all be set again by the caller. The pipeline is assigned first because both
// callers read it back from the report to bind their fields. Both reports share one BeforePrint
// handler.
TppReport& TF_RFichaTecnica::NovoRelatorio(std::unique_ptr<TppReport>& relatorio, const char* titulo, TQuery* q) {
    relatorio = std::make_unique<TppReport>();
    TppReport& r = *relatorio;
    Pagina(r, titulo);
    r.Pipeline = Pipeline(q);
    r.BeforePrint = On(this, &TF_RFichaTecnica::ppRelatorioBeforePrint);
    return r;
}

// `secao.Campo` and `secao.Imagens` must be filled in before this call, since the memo's field and
// the photo pipeline are taken from them here. The remaining pointers of `secao` are set by this
// method, for the BeforePrint handlers to use.
void TF_RFichaTecnica::CriaSecao(report::Band* band, Secao& secao, const char* nome, const char* titulo, double topo,
                                 TQuery* materiais) {
    report::Band* corpo = nullptr;
    // The 1.2 remains the height of the child's detail band; only the sub-report's own height is
    // cut afterwards. At 0.2 high, a section at 3.25 ends at 3.45, before the next one at 3.5.
    auto* sub = SubRelatorio(band, nome, nullptr, topo, 1.2, &corpo);
    // Designed short, so the sections below keep their place after it however tall it prints.
    sub->Height = 0.2;
    // The section is recognised by its address, so the argument must be the form's own member; a
    // copy would match none of the three and leave the form's pointer unset.
    if (&secao == &Caracteristicas) ppSubReportCaracteristicasProduto = sub;
    if (&secao == &EmbalagemPrimaria) ppSubReportEmbalagemPrimaria = sub;
    if (&secao == &EmbalagemSecundaria) ppSubReportEmbalagemSecundaria = sub;
    corpo->PrintHeight = report::PrintHeightMode::Dynamic;
    // The lambda holds a reference to the section, which is valid because the section is a member
    // of the form that also owns the report.
    corpo->BeforePrint = [this, &secao](TObject*) { ppDetailBandSecaoBeforePrint(secao); };
    Rotulo(corpo, (std::string(nome) + "Titulo").c_str(), titulo, 0, 0.05, kLargura, true);
    // The frame runs from 0.3 to 0.6 and the memo from 0.33 to 0.58, inset by 0.05 at each side.
    // If one of them changes height without the other, the text leaves its frame.
    secao.Moldura = corpo->Add<TppShape>(std::string(nome) + "Moldura");
    secao.Moldura->Top = 0.3;
    secao.Moldura->Width = kLargura;
    secao.Moldura->Height = 0.3;
    secao.Memo =
        kit::ReportText<TppDBMemo>(corpo, (std::string(nome) + "Memo").c_str(), 0.05, 0.33, kLargura - 0.1, 0.25);
    // The memo reads the product query directly, as the child report has no pipeline of its own.
    secao.Memo->Pipeline = Pipeline(Q_Produto);
    secao.Memo->DataField = secao.Campo;
    // Without a materials query, as for the characteristics, `secao.Materiais` stays null, so any
    // code that handles a section must allow for that.
    if (materiais) {
        report::Band* linha = nullptr;
        secao.Materiais =
            SubRelatorio(corpo, (std::string(nome) + "Materiais").c_str(), Pipeline(materiais), 0.75, kLinha, &linha);
        auto* cabecalho = secao.Materiais->Child().AddBand(BandKind::Title);
        cabecalho->Height = kLinha;
        Rotulo(cabecalho, "ppLabelCodigo", "CÓDIGO", 0, 0, 1.0, true);
        Rotulo(cabecalho, "ppLabelDescricao", "DESCRIÇÃO", 1.1, 0, 6.0, true);
        Campo(linha, secao.Materiais->Child().Pipeline, "CODIGO_MATERIAL", 0, 0, 1.0);
        Campo(linha, secao.Materiais->Child().Pipeline, "NOME", 1.1, 0, 6.0);
    }
    secao.TituloFotos = Rotulo(corpo, (std::string(nome) + "TituloFotos").c_str(),
                               &secao == &EmbalagemSecundaria ? "FOTO" : "FOTOS", 0, 1.0, kLargura, true);
    report::Band* foto = nullptr;
    secao.Fotos = SubRelatorio(corpo, (std::string(nome) + "Fotos").c_str(), Pipeline(secao.Imagens), 1.22, 2.2, &foto);
    // Photos print two across: half of 7.77 is about 3.88, and a photo from 0.1 to 3.7 fits in it.
    // Downwards, the picture ends at 1.9 and its description at 2.13, inside the 2.2 of the detail
    // band.
    secao.Fotos->Child().Columns = 2;
    // The photos follow their title, so moving the title below a long memo or materials list takes
    // them along.
    secao.Fotos->ShiftRelativeTo = secao.TituloFotos;
    foto->BeforePrint = [this, &secao](TObject*) { ppDetailBandFotoBeforePrint(secao); };
    secao.Foto = Caixa<TppDBImage>(foto, (std::string(nome) + "Imagem").c_str(), 0.1, 0, 3.6, 1.9);
    secao.Foto->Pipeline = secao.Fotos->Child().Pipeline;
    secao.Foto->DataField = "ARQUIVO";
    secao.Foto->Stretch = true;
    secao.Foto->MaintainAspectRatio = true;
    secao.Foto->SkipUndecodable = true;
    Campo(foto, secao.Fotos->Child().Pipeline, "DESCRICAO", 0.1, 1.95, 3.6);
}

// Builds the sheet from two sources: the main query drives the report and supplies dates, revision
// number and signatures, while the product query supplies the descriptive fields. The sections are
// stacked on one dynamic detail band and tied with ShiftRelativeTo, so a section that grows pushes
// down those tied to it. A section inserted into such a chain must be linked on both sides.
void TF_RFichaTecnica::CriaRelatorio() {
    TppReport& r = NovoRelatorio(ppRelatorio, "Ficha Técnica", Q_ProdutoPrincipal);
    report::DataPipeline* principal = r.Pipeline;
    report::DataPipeline* produto = Pipeline(Q_Produto);

    // Grouping by product code starts each product on a new page, with the header and the
    // signature footer belonging to the group rather than to the page.
    report::Group* grupo = r.AddGroup("ppGroup1", "CODIGO_PRODUTO");
    grupo->NewPage = true;
    report::Band* cabecalho = grupo->Header;
    cabecalho->Height = 0.9;
    cabecalho->BeforePrint = On(this, &TF_RFichaTecnica::ppGroupHeaderBand1BeforePrint);
    ppImageLogo = Logo(cabecalho, "ppImageLogo");
    auto* titulo = Rotulo(cabecalho, "ppLabelTitulo", "FICHA TÉCNICA DE CORTES \"IN NATURA\"", 1.7, 0.05, 6.0, true);
    titulo->Font.Size = 12;
    titulo->Height = 0.25;
    Par(cabecalho, principal, "DATA DE EMISSÃO", "DATA_EMISSAO", 1.7, 0.35, 2.9)->DisplayFormat = "dd/mm/yyyy";
    Par(cabecalho, principal, "DATA DA REVISÃO", "DATA_REVISAO", 1.7, 0.55, 2.9)->DisplayFormat = "dd/mm/yyyy";
    Par(cabecalho, principal, "NÚMERO DA REVISÃO", "NUMERO_REVISAO", 4.7, 0.35, 3.0);
    Rotulo(cabecalho, "ppLabelPaginas", "PÁGINAS", 4.7, 0.55, 1.85, true);
    auto* paginas = kit::ReportText<TppSystemVariable>(cabecalho, "ppSystemVariablePaginas", 6.6, 0.55, 1.0, kLinha);
    // This is the total number of pages, not the current one, which the page footer prints.
    paginas->VarType = report::SystemVariable::PageCount;

    report::Band* d = r.AddBand(BandKind::Detail, "ppDetailBand1");
    d->Height = 4.0;
    d->PrintHeight = report::PrintHeightMode::Dynamic;
    // 1. The product.
    ppRegionProduto = Caixa<TppRegion>(d, "ppRegionProduto", 0, 0.1, kLargura, 0.45);
    Par(d, produto, "Descrição de Tipo:", "DESCRICAO_MINISTERIO", 0, 0.1, kLargura, ppRegionProduto);
    Par(d, produto, "Descrição Industrial", "DESCRICAO", 0, 0.32, kLargura, ppRegionProduto);
    report::Band* idioma = nullptr;
    ppSubReportIdiomas = SubRelatorio(d, "ppSubReportIdiomas", Pipeline(Q_DescricaoIdiomas), 0.6, kLinha, &idioma);
    ppSubReportIdiomas->ShiftRelativeTo = ppRegionProduto;
    Campo(idioma, ppSubReportIdiomas->Child().Pipeline, "NOME_COLUNA", 0, 0, 1.85)->Font.Bold = true;
    Campo(idioma, ppSubReportIdiomas->Child().Pipeline, "DESCRICAO_MINISTERIO", 1.9, 0, kLargura - 1.9);
    RegionDadosProduto = Caixa<TppRegion>(d, "RegionDadosProduto", 0, 0.85, kLargura, 1.25);
    RegionDadosProduto->ShiftRelativeTo = ppSubReportIdiomas;
    // The two lists are paired by index: entry i of each prints on the same row, so i = 2 puts the
    // piece weight class and the primary packaging type at 1.25.
    struct Dado {
        const char* Texto;
        const char* Campo;
    };
    static const Dado kEsquerda[] = {{"Código Produto:", "CODIGO_PRODUTO"},
                                     {"Registro SIF/DIPOA", "REGISTRO_ROTULO"},
                                     {"Classificação de Peso da Peça:", "CLASSIFICACAO_PESO_PECA"},
                                     {"Qtde. Peças por Caixa:", "QTDE_PECAS_CAIXA"},
                                     {"GTIN-13:", "GTIM_13"},
                                     {"Informações Adicionais:", "INFORMACOES_ADICIONAIS"}};
    static const Dado kDireita[] = {{"Validade:", "DIAS_VALIDADE"},
                                    {"Temp. de Conservação:", "TEMPERATURA_CONSERVACAO"},
                                    {"Tipo de Embalagem Primária:", "TIPO_EMBALAGEM_PRIMARIA"},
                                    {"Peso Médio por Caixa:", "PESO_MEDIO_CAIXA"},
                                    {"GTIN-14:", "GTIM_14"},
                                    {"Contra Marca do Cliente:", "CONTRA_MARCA_CLIENTE"}};
    // The loop's 6 must match the length of both lists. The last row starts at 1.85 and ends at
    // 2.03, within the region that ends at 2.1; a seventh would end at 2.23 and run into the
    // standards at 2.2, so the region and everything below would have to move.
    for (int i = 0; i < 6; ++i) {
        Par(d, produto, kEsquerda[i].Texto, kEsquerda[i].Campo, 0, 0.85 + 0.2 * i, 3.8, RegionDadosProduto);
        Par(d, produto, kDireita[i].Texto, kDireita[i].Campo, 3.9, 0.85 + 0.2 * i, 3.8, RegionDadosProduto);
    }
    // 2. Quality and microbiological standards, side by side.
    RegionPadraoProduto = Caixa<TppRegion>(d, "RegionPadraoProduto", 0, 2.2, kLargura, 0.45);
    RegionPadraoProduto->ShiftRelativeTo = RegionDadosProduto;
    // Each table is 3.835 wide, the second starting at 3.935, which leaves a gap of 0.1 between
    // them. Both belong to the region, and the nutrition table is placed relative to that region
    // rather than to either table, since the two can have different numbers of rows.
    auto padrao = [&](const char* nome, const char* titulo_padrao, TQuery* q, double left) {
        report::Band* linha = nullptr;
        auto* s = SubRelatorio(d, nome, Pipeline(q), 2.2, kLinha, &linha);
        s->Left = left;
        s->Width = kLargura / 2 - 0.05;
        s->SetRegion(RegionPadraoProduto);
        auto* t = s->Child().AddBand(BandKind::Title);
        t->Height = 0.25;
        Rotulo(t, "ppLabelTitulo", titulo_padrao, 0, 0.02, s->Width, true);
        Campo(linha, s->Child().Pipeline, "DESCRICAO", 0, 0, 2.55);
        Campo(linha, s->Child().Pipeline, "REFERENCIA", 2.6, 0, s->Width - 2.6);
    };
    padrao("ppSubReportPadraoQualidade", "CARACTERÍSTICAS DA QUALIDADE", Q_PadraoQualidade, 0);
    padrao("ppSubReportPadraoMicrobiologico", "PADRÃO MICROBIOLÓGICO", Q_PadraoMicrobiologico, kLargura / 2 + 0.05);
    // 3. The nutrition table in two column pairs.
    report::Band* nutricao = nullptr;
    ppSubReportTabelaNutricional =
        SubRelatorio(d, "ppSubReportTabelaNutricional", Pipeline(Q_InformacaoNutricional), 2.75, kLinha, &nutricao);
    ppSubReportTabelaNutricional->ShiftRelativeTo = RegionPadraoProduto;
    report::Report& tabela = ppSubReportTabelaNutricional->Child();
    auto* cab = tabela.AddBand(BandKind::Title);
    cab->Height = 0.45;
    Rotulo(cab, "ppLabelNutricao", "INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)", 0, 0.02, kLargura,
           true);
    // One row of the query carries two nutrients, in the columns ending in _1 and _2. The second
    // set starts at 3.885, and each set takes 3.8, so they do not overlap. Both sets share a band,
    // hence the distinct label names.
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * kLargura / 2;
        Rotulo(cab, lado ? "ppLabelQuantidade2" : "ppLabelQuantidade1", "Quantidade por porção", x + 1.65, 0.25, 1.6,
               true);
        Rotulo(cab, lado ? "ppLabelVD2" : "ppLabelVD1", "%VD**", x + 3.3, 0.25, 0.5, true);
        Campo(nutricao, tabela.Pipeline, lado ? "DESCRICAO_2" : "DESCRICAO_1", x, 0, 1.6);
        Campo(nutricao, tabela.Pipeline, lado ? "QUANTIDADE_2" : "QUANTIDADE_1", x + 1.65, 0, 1.6);
        Campo(nutricao, tabela.Pipeline, lado ? "PERCENTUAL_DIARIO_2" : "PERCENTUAL_DIARIO_1", x + 3.3, 0, 0.5);
    }
    // The notes are in the summary band so that they print once, after the last nutrient row.
    auto* notas = tabela.AddBand(BandKind::Summary);
    notas->Height = 0.5;
    auto* nota = kit::ReportText<TppMemo>(notas, "ppMemoNotas", 0, 0.05, kLargura, 0.3);
    nota->Lines =
        "** Valores Diários com base em uma dieta de 2.000 kcal ou 8.400 kJ. Seus valores diários podem ser maiores "
        "ou menores dependendo de suas necessidades energéticas.";
    Rotulo(notas, "ppLabelNaoEstabelecidos", "** Não estabelecidos", 0, 0.32, 3.0);
    // 4 to 6. Characteristics and packaging.
    CriaSecao(d, Caracteristicas, "ppSubReportCaracteristicasProduto", "CARACTERÍSTICAS PRODUTO", 3.0, nullptr);
    CriaSecao(d, EmbalagemPrimaria, "ppSubReportEmbalagemPrimaria", "EMBALAGEM PRIMÁRIA", 3.25, Q_EmbalagemPrimaria);
    ppSubReportEmbalagemPrimaria->ShiftRelativeTo = ppSubReportCaracteristicasProduto;
    CriaSecao(d, EmbalagemSecundaria, "ppSubReportEmbalagemSecundaria", "EMBALAGEM SECUNDÁRIA", 3.5,
              Q_EmbalagemSecundaria);
    ppSubReportEmbalagemSecundaria->ShiftRelativeTo = ppSubReportEmbalagemPrimaria;
    // 7. Revisions.
    report::Band* revisao = nullptr;
    ppSubReportRevisao = SubRelatorio(d, "ppSubReportRevisao", Pipeline(Q_Revisao), 3.75, 0.25, &revisao);
    ppSubReportRevisao->ShiftRelativeTo = ppSubReportEmbalagemSecundaria;
    auto* cab_revisao = ppSubReportRevisao->Child().AddBand(BandKind::Title);
    cab_revisao->Height = 0.25;
    Rotulo(cab_revisao, "ppLabelRevisao", "REVISÃO", 0.05, 0.03, 0.9, true);
    Rotulo(cab_revisao, "ppLabelDescricaoRevisao", "DESCRIÇÃO", 1.05, 0.03, 6.0, true);
    revisao->PrintHeight = report::PrintHeightMode::Dynamic;
    // The handler runs before each revision row; the memo and the lines around it are kept in
    // members so that it can reach them.
    revisao->BeforePrint = On(this, &TF_RFichaTecnica::ppDetailBandRevisaoBeforePrint);
    Campo(revisao, ppSubReportRevisao->Child().Pipeline, "NUMERO_REVISAO", 0.05, 0.02, 0.9);
    ppDBMemoRevisao = kit::ReportText<TppDBMemo>(revisao, "ppDBMemoRevisao", 1.05, 0.02, 6.6, kLinha);
    ppDBMemoRevisao->Pipeline = ppSubReportRevisao->Child().Pipeline;
    ppDBMemoRevisao->DataField = "DESCRICAO";
    // The verticals enclose two columns: the revision number from 0.05 to 0.95, and the
    // description from 1.05 to 7.65. The title band's captions use the same left edges, so both
    // places change together.
    const double verticais[] = {0, 1.0, kLargura};
    for (int i = 0; i < 3; ++i) {
        ppLinesRevisao[i] = revisao->Add<TppLine>("ppLineRevisao" + std::to_string(i + 1));
        ppLinesRevisao[i]->Left = verticais[i];
        ppLinesRevisao[i]->Width = 0.01;
        ppLinesRevisao[i]->Height = 0.24;
        ppLinesRevisao[i]->Position = report::LinePosition::Left;
    }
    ppLineRevisaoBaixo = kit::ReportLine(revisao, "ppLineRevisaoBaixo", 0.2, kLargura);
    ppLineRevisaoBaixo->Height = 0.01;

    report::Band* rodape_grupo = grupo->Footer;
    rodape_grupo->Height = 0.3;
    Par(rodape_grupo, principal, "Elaboração:", "NOME_USUARIO_PD", 0, 0.05, 3.8);
    Par(rodape_grupo, principal, "Aprovado por:", "NOME_USUARIO_APROVA", 3.9, 0.05, 3.8);
    Rodape(r, ppLabelUsuario);
}

// Builds the fiscal report, whose title repeats on each page because it sits in a page header.
// Rows are placed by a running `y`, so the order of the calls below is the printed order, and
// adding a row moves all that follow it.
void TF_RFichaTecnica::CriaRelatorioFiscal() {
    TppReport& r = NovoRelatorio(ppReportFiscal, "Produtos - Fiscal", Q_ProdutoFiscal);
    report::DataPipeline* p = r.Pipeline;
    auto* cabecalho = r.AddBand(BandKind::PageHeader, "ppHeaderBandFiscal");
    cabecalho->Height = 0.8;
    ppImageLogoFiscal = Logo(cabecalho, "ppImageLogoFiscal");
    auto* titulo = Rotulo(cabecalho, "ppLabelTituloFiscal", "Produtos - Fiscal", 1.7, 0.2, 6.0, true);
    titulo->Font.Size = 12;
    titulo->Height = 0.25;

    report::Band* d = r.AddBand(BandKind::Detail, "ppDetailBandFiscal");
    d->Height = 5.6;
    d->BeforePrint = On(this, &TF_RFichaTecnica::ppDetailBandFiscalBeforePrint);
    double y = 0.05;
    // Moves `y` down only for a full-width row at the left edge. A call with another left or width
    // leaves `y` alone, so that fields can share a row, and the caller must then advance it.
    auto linha = [&](const char* texto, const char* campo, double left = 0, double width = kLargura) {
        auto* t = Par(d, p, texto, campo, left, y, width);
        if (left == 0 && width == kLargura) y += 0.2;
        return t;
    };
    // Never advances `y`, because several boxes share a row; the 0.2 is added by hand after the
    // last of them. The 0.02 offset centres the 0.14 box on a line of 0.18. `verdade` is the field
    // value that ticks the box.
    auto marca = [&](const char* nome, const char* campo, const char* texto, double left, const char* verdade = "1") {
        auto* c = Caixa<TppDBCheckBox>(d, nome, left, y + 0.02, 0.14, 0.14);
        c->Pipeline = p;
        c->DataField = campo;
        c->BooleanTrue = verdade;
        Rotulo(d, (std::string(nome) + "Texto").c_str(), texto, left + 0.2, y, 2.3);
    };
    // A block title takes 0.32 in all: with `y` at 1.25, FATURAMENTO prints at 1.35 and its first
    // row at 1.57.
    auto bloco = [&](const char* nome, const char* texto) {
        y += 0.1;
        Rotulo(d, nome, texto, 0, y, kLargura, true);
        y += 0.22;
    };
    linha("Produto:", "PRODUTO");
    linha("Classificação Fiscal:", "CLASSIFICACAO_FISCAL");
    linha("Grupo ICMS:", "GRUPO_ICMS");
    marca("ppDBCheckBoxDestacaIPI", "DESTACA_IPI_BASE_CALCULO_ICMS", "Destaca IPI Base de Cálculo Imposto", 0);
    marca("ppDBCheckBoxPisCofins", "SUBSTITUICAO_PIS_COFINS", "Substituição Tributária PIS/CONFINS", 2.6);
    marca("ppDBCheckBoxDiferencaICMS", "DESCONTA_DIFERENCA_ICMS", "Permite Desconto Diferença ICMS", 5.2);
    y += 0.2;
    marca("ppDBCheckBoxRetencao", "SUBSTITUICAO_RETENCAO", "Substituição Tributária Retenção", 0);
    marca("ppDBCheckBoxPapelImune", "PAPEL_IMUNE", "Papel Imune", 2.6);
    y += 0.2;
    linha("Número RECOPI:", "NUMERO_RECOPI");
    bloco("ppLabelFaturamento", "FATURAMENTO");
    linha("Descrição Faturamento:", "DESCRICAO_FATURAMENTO");
    linha("Descrição Ministério:", "DESCRICAO_MINISTERIO");
    Rotulo(d, "ppLabelTipoFrete", "Tipo de Frete:", 0, y, 1.85, true);
    // Three boxes read the same field, each with its own letter, so at most one is ticked. This is
    // why check boxes are named explicitly and not after their field.
    marca("ppDBCheckBoxCarne", "TIPO_FRETE", "Carne", 1.9, "C");
    marca("ppDBCheckBoxSebo", "TIPO_FRETE", "Sebo", 2.9, "S");
    marca("ppDBCheckBoxFarinha", "TIPO_FRETE", "Farinha", 3.9, "F");
    y += 0.2;
    linha("NBM:", "NBM");
    linha("Código INAC:", "CODIGO_INAC");
    linha("HAM:", "HAM");
    // The part after the semicolon formats negative values, which keep their sign and the two
    // decimals.
    linha("Crédito Presumido:", "CREDITO_PRESUMIDO")->DisplayFormat = "#,0.00;-#,0.00";
    marca("ppDBCheckBoxComestivel", "COMESTIVEL", "Comestível", 0);
    marca("ppDBCheckBoxPagamentoVista", "UTILIZA_PAGAMENTO_ICMS", "Utiliza Pagamento de Imposto à Vista", 2.6);
    marca("ppDBCheckBoxPrincipal", "PRINCIPAL", "Principal", 5.2);
    y += 0.2;
    bloco("ppLabelEFD", "EFD");
    linha("Tipo:", "TIPO_EFD");
    linha("Gênero", "GENERO_EFD");
    linha("Classificação:", "CLASSIFICACAO_EFD");
    linha("Código EX:", "CODIGO_EX_IPI");
    linha("Código do Serviço:", "CODIGO_LST");
    linha("Alíquota ICMS:", "ALIQUOTA_ICMS_INTERNO")->DisplayFormat = "0.00 %";
    bloco("ppLabelCombustivel", "COMBUSTÍVEL");
    linha("Código ANP:", "CODIGO_PRODUTO_ANP");
    linha("Descrição ANP:", "DESCRICAO_PRODUTO_ANP");
    linha("Percentual de Gás Natural p/ GLP:", "ANP_PERCENTUAL_MIXGN");
    report::Band* alteracao = nullptr;
    // Uses the final value of `y`, so it has to come after every row of the band.
    auto* alteracoes =
        SubRelatorio(d, "ppSubReportAlteracoes", Pipeline(Q_ProdutoFiscalLog), y + 0.1, kLinha, &alteracao);
    auto* cab = alteracoes->Child().AddBand(BandKind::Title);
    cab->Height = 0.45;
    Rotulo(cab, "ppLabelAlteracoes", "ALTERAÇÕES", 0, 0.02, kLargura, true);
    Rotulo(cab, "ppLabelDescricaoAlteracao", "Descrição", 0, 0.25, 4.5, true);
    Rotulo(cab, "ppLabelUsuarioAlteracao", "Usuário", 4.6, 0.25, 1.5, true);
    Rotulo(cab, "ppLabelDataAlteracao", "Data", 6.2, 0.25, 1.5, true);
    alteracao->PrintHeight = report::PrintHeightMode::Dynamic;
    alteracao->BeforePrint = On(this, &TF_RFichaTecnica::ppDetailBandAlteracaoBeforePrint);
    // The description, user and date columns start at 0, 4.6 and 6.2, matching the captions in the
    // title band. Only the description is a memo, as it may run over several lines, and the detail
    // band is dynamic for that reason.
    ppDBMemoAlteracao = kit::ReportText<TppDBMemo>(alteracao, "ppDBMemoAlteracao", 0, 0, 4.5, kLinha);
    ppDBMemoAlteracao->Pipeline = alteracoes->Child().Pipeline;
    ppDBMemoAlteracao->DataField = "DESCRITIVO";
    Campo(alteracao, alteracoes->Child().Pipeline, "USUARIO_ALTERACAO", 4.6, 0, 1.5);
    Campo(alteracao, alteracoes->Child().Pipeline, "DATA_ALTERACAO", 6.2, 0, 1.5);
    Rodape(r, ppLabelUsuarioFiscal);
}

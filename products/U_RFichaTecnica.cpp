#include "products/U_RFichaTecnica.h"

#include <cmath>
#include <filesystem>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/listing_frame.h"
#include "framework/kit/report_parts.h"
#include "platform/os/shell.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"

namespace {

using kit::Make;
using kit::On;

// The product's columns, computed ones included, that both product queries read.
constexpr const char* kColunasProduto =
    "SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.SIF, P.REGISTRO_ROTULO, P.DESCRICAO, P.DESCRICAO_MINISTERIO,\n"
    "       P.DIAS_VALIDADE, P.ID_FICHA_TECNICA, P.TIPO_EMBALAGEM_PRIMARIA, P.CARACTERISTICA_PRODUTO,\n"
    "       P.DESCRITIVO_EMBALAGEM_PRIMARIA, P.DESCRITIVO_EMB_SECUNDARIA, P.TEMPERATURA_CONSERVACAO,\n"
    "       P.QUANTIDADE_MINIMA_PECAS || ' à ' || P.QUANTIDADE_MAXIMA_PECAS || ' pças' QTDE_PECAS_CAIXA,\n"
    "       P.PESO_PECA_MINIMO || ' kg à ' || P.PESO_PECA_MAXIMO || ' kg' CLASSIFICACAO_PESO_PECA,\n"
    "       P.PESO_BRUTO || ' kg' PESO_MEDIO_CAIXA,\n"
    "       'N/A' CONTRA_MARCA_CLIENTE,\n"
    "       'N/A' INFORMACOES_ADICIONAIS,\n"
    "       (SELECT MAX(E.CODIGO_EAN) FROM KORVA_VEN.PRODUTO_EAN E\n"
    "         WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
    "           AND E.PADRAO = '13') GTIM_13,\n"
    "       (SELECT MAX(E.CODIGO_EAN) FROM KORVA_VEN.PRODUTO_EAN E\n"
    "         WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
    "           AND E.PADRAO = '14') GTIM_14,\n"
    "       TRUNC(SYSDATE) DATA_EMISSAO,\n"
    "       TO_CHAR(NVL((SELECT MAX(R.NUMERO_REVISAO) FROM KORVA_PCP.REVISAO_FICHA_TECNICA R\n"
    "                     WHERE R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO), 0), 'FM000') NUMERO_REVISAO,\n"
    "       TO_CHAR(NVL((SELECT MAX(R.DATA_REVISAO) FROM KORVA_PCP.REVISAO_FICHA_TECNICA R\n"
    "                     WHERE R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO),\n"
    "                   NVL(P.DATA_CRIACAO, P.DATA_ALTERACAO)), 'DD/MM/YYYY') DATA_REVISAO,\n"
    "       (SELECT MAX(F.NOME) FROM KORVA_RH.FUNCIONARIO F\n"
    "         WHERE UPPER(F.USERNAME) = UPPER(P.USUARIO_CRIACAO)) NOME_USUARIO_PD,\n"
    "       H.ID_HISTORICO_BLOQUEIO_MATERIAL,\n"
    "       (SELECT MAX(F.NOME) FROM KORVA_RH.FUNCIONARIO F\n"
    "         WHERE UPPER(F.USERNAME) = UPPER(H.USUARIO_APROVACAO)\n"
    "           AND H.SITUACAO_APROVACAO = 'A' AND H.TIPO = 'D') NOME_USUARIO_APROVA\n"
    "  FROM KORVA_VEN.PRODUTO P, KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
    " WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL(+) = (SELECT MAX(B.ID_HISTORICO_BLOQUEIO_MATERIAL)\n"
    "                                                FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL B\n"
    "                                               WHERE B.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
    "                                                 AND B.DATA = (SELECT MAX(D.DATA)\n"
    "                                                                 FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL D\n"
    "                                                                WHERE D.CODIGO_MATERIAL = P.CODIGO_MATERIAL))\n";

// The packaging materials of a sheet's items and, following component items, of every sheet below it: the
// items the item dialog marked as packaging of that kind. NOCYCLE: a sheet whose components lead back to it
// still prints.
std::string SqlEmbalagem(const char* tipo) {
    return std::string(
               "SELECT DISTINCT M.CODIGO_MATERIAL, M.NOME\n"
               "  FROM KORVA_MAT.MATERIAL M,\n"
               "       (SELECT I.CODIGO_MATERIAL, I.ESPECIE, I.TIPO_EMBALAGEM\n"
               "          FROM KORVA_PCP.FICHA_TECNICA_ITEM I\n"
               "         START WITH I.ID_FICHA_TECNICA = :ID_FICHA_TECNICA\n"
               "       CONNECT BY NOCYCLE PRIOR I.ID_FICHA_TECNICA_COMPONENTE = I.ID_FICHA_TECNICA) X\n"
               " WHERE M.CODIGO_MATERIAL = X.CODIGO_MATERIAL\n"
               "   AND X.ESPECIE = 'E'\n"
               "   AND X.TIPO_EMBALAGEM = '") +
           tipo +
           "'\n"
           " ORDER BY M.CODIGO_MATERIAL";
}

std::string SqlImagens(const char* tipo) {
    return std::string(
               "SELECT I.ARQUIVO, I.DESCRICAO, I.NOME_ARQUIVO\n"
               "  FROM KORVA_PCP.IMAGENS_FICHA_TECNICA I\n"
               " WHERE I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
               "   AND I.TIPO_IMAGEM = '") +
           tipo +
           "'\n"
           " ORDER BY I.ID_IMAGENS_FICHA_TECNICA";
}

std::string SqlPadrao(const char* tipo) {
    return std::string(
               "SELECT P.DESCRICAO, P.REFERENCIA\n"
               "  FROM KORVA_PCP.PADRAO_PRODUTO P\n"
               " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
               "   AND P.TIPO_PADRAO = '") +
           tipo +
           "'\n"
           " ORDER BY P.ID_PADRAO_PRODUTO";
}

// Memos of the report: 150 characters a line, a line 0.1667 inch high.
constexpr int kCaracteresLinha = 150;
constexpr double kAlturaLinha = 0.1667;

double AlturaMemo(const std::string& texto) {
    try {
        return retornaTamanhoMemo(texto, kCaracteresLinha, kAlturaLinha);
    } catch (const std::exception&) {
        return kAlturaLinha;
    }
}

}  // namespace

std::string TipoImagemFoto(const std::string& nome_arquivo) {
    std::string ext = UpperCase(std::filesystem::path(nome_arquivo).extension().string());
    if (ext == ".BMP") return "Bitmap";
    if (ext == ".GIF") return "GIF";
    if (ext == ".ICO") return "Icon";
    if (ext == ".JPEG" || ext == ".JPG") return "JPEG";
    if (ext == ".PNG") return "PNG";
    return "MetaFile";
}

std::string LetraLayout(TLayoutType layout) {
    static const char* const kLetras[] = {"C", "E", "F", "P", "I"};
    return kLetras[layout];
}

float retornaTamanhoMemo(const std::string& pTexto, int pTamanhoLinha, double pAlturaLinha) {
    if (pTamanhoLinha <= 0) throw EConvertError("Tamanho de linha inválido.");
    std::unique_ptr<TStringList> linhas = std::make_unique<TStringList>();
    linhas->SetText(pTexto);
    double soma = 0;
    for (int i = 0; i < linhas->Count(); ++i) soma += std::ceil(double(Length((*linhas)[i])) / pTamanhoLinha);
    return float(soma * pAlturaLinha);
}

TF_RFichaTecnica::TF_RFichaTecnica(TComponent* AOwner) : TF_Print_Form5(AOwner) {
    SetName("F_RFichaTecnica");
    Caption = "Ficha Técnica";
    Width = 420;
    Height = 266;
    pnlProduto = Make<TPanel>(*this, "pnlProduto", this, {.Align = alTop, .Height = 45});
    edtProduto = Make<TEdit>(*this, "edtProduto", pnlProduto, {.Left = 90, .Top = 12, .Width = 120});
    lblProduto = kit::Label(*this, "lblProduto", pnlProduto, "Produto", edtProduto);
    pnlTipoRelatorio = Make<TPanel>(*this, "pnlTipoRelatorio", this, {.Align = alClient});
    auto caixa = [&](const char* nome, const char* texto, int ordem, bool marcada) {
        return Make<TCheckBox>(
            *this, nome, pnlTipoRelatorio,
            {.Caption = texto, .Left = 24, .Top = 12 + 26 * ordem, .Width = 200, .Checked = marcada});
    };
    ckbLayoutComercial = caixa("ckbLayoutComercial", "Layout Comercial", 0, true);
    ckbLayoutExportacao = caixa("ckbLayoutExportacao", "Layout Exportação", 1, false);
    ckbLayoutFabrica = caixa("ckbLayoutFabrica", "Layout Fábrica", 2, false);
    ckbLayoutPD = caixa("ckbLayoutPD", "Layout P&&D", 3, false);
    ckbLayoutFiscal = caixa("ckbLayoutFiscal", "Layout Fiscal", 4, false);
    B_Visualiza->OnClick = On(this, &TF_RFichaTecnica::B_VisualizaClick);
    B_Imprime->OnClick = On(this, &TF_RFichaTecnica::B_VisualizaClick);

    Q_ProdutoPrincipal = kit::Query(*this, "Q_ProdutoPrincipal",
                                    {kColunasProduto,
                                     "   AND (P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                                     "        OR P.SEQUENCIAL_PRODUTO IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C\n"
                                     "                                     WHERE C.CHAVE = 1))\n"
                                     " ORDER BY P.CODIGO_PRODUTO"});
    Q_Produto = kit::Query(*this, "Q_Produto", {kColunasProduto, "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    Q_DescricaoIdiomas =
        kit::Query(*this, "Q_DescricaoIdiomas",
                   {"SELECT INITCAP('Descrição ' || I.DESCRICAO) NOME_COLUNA, P.DESCRICAO_MINISTERIO,\n"
                    "       I.UNICODE\n"
                    "  FROM KORVA_VEN.PRODUTO_PCP P, KORVA_PCP.IDIOMA I\n"
                    " WHERE I.ID_IDIOMA = P.ID_IDIOMA\n"
                    "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                    " ORDER BY I.ID_IDIOMA"});
    Q_PadraoQualidade = kit::Query(*this, "Q_PadraoQualidade", {SqlPadrao("Q")});
    Q_PadraoMicrobiologico = kit::Query(*this, "Q_PadraoMicrobiologico", {SqlPadrao("M")});
    // Rows 1..h (h = n / 2, halves upward) on the left pair, the rest on the right, line by line.
    Q_InformacaoNutricional = kit::Query(
        *this, "Q_InformacaoNutricional",
        {"WITH N AS (SELECT T.DESCRICAO, T.QUANTIDADE, T.PERCENTUAL_DIARIO,\n"
         "                  (SELECT COUNT(*) FROM KORVA_VEN.TABELA_NUTRICIONAL A\n"
         "                    WHERE A.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO\n"
         "                      AND A.ID_TABELA_NUTRICIONAL <= T.ID_TABELA_NUTRICIONAL) LINHA,\n"
         "                  ROUND((SELECT COUNT(*) FROM KORVA_VEN.TABELA_NUTRICIONAL A\n"
         "                          WHERE A.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO) / 2) METADE\n"
         "             FROM KORVA_VEN.TABELA_NUTRICIONAL T\n"
         "            WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)\n"
         "SELECT E.LINHA, E.DESCRICAO DESCRICAO_1, E.QUANTIDADE QUANTIDADE_1, E.PERCENTUAL_DIARIO "
         "PERCENTUAL_DIARIO_1,\n"
         "       D.DESCRICAO DESCRICAO_2, D.QUANTIDADE QUANTIDADE_2, D.PERCENTUAL_DIARIO PERCENTUAL_DIARIO_2\n"
         "  FROM N E, N D\n"
         " WHERE E.LINHA <= E.METADE\n"
         "   AND D.LINHA(+) = E.LINHA + E.METADE\n"
         " ORDER BY E.LINHA"});
    Q_ImagensProduto = kit::Query(*this, "Q_ImagensProduto", {SqlImagens("PR")});
    Q_ImagensEmbalagemPrimaria = kit::Query(*this, "Q_ImagensEmbalagemPrimaria", {SqlImagens("EP")});
    Q_ImagensEmbalagemSecundaria = kit::Query(*this, "Q_ImagensEmbalagemSecundaria", {SqlImagens("ES")});
    Q_EmbalagemPrimaria = kit::Query(*this, "Q_EmbalagemPrimaria", {SqlEmbalagem("P")});
    Q_EmbalagemSecundaria = kit::Query(*this, "Q_EmbalagemSecundaria", {SqlEmbalagem("S")});
    Q_Revisao = kit::Query(*this, "Q_Revisao",
                           {"SELECT '000' NUMERO_REVISAO, 'INCLUSÃO' DESCRICAO, -1 ORDEM FROM DUAL\n"
                            "UNION ALL\n"
                            "SELECT TO_CHAR(R.NUMERO_REVISAO, 'fm9999999000') NUMERO_REVISAO,\n"
                            "       REPLACE(REPLACE(LISTAGG(R.DESCRICAO, ',') WITHIN GROUP (ORDER BY "
                            "R.ID_REVISAO_FICHA_TECNICA),\n"
                            "               ',', ';'), ';;', ';') DESCRICAO,\n"
                            "       R.NUMERO_REVISAO ORDEM\n"
                            "  FROM KORVA_PCP.REVISAO_FICHA_TECNICA R\n"
                            " WHERE R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                            " GROUP BY R.NUMERO_REVISAO\n"
                            " ORDER BY 3"});
    Q_ProdutoFiscal = kit::Query(
        *this, "Q_ProdutoFiscal",
        {"SELECT P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO PRODUTO,\n"
         "       CF.CODIGO_CLASSIFICACAO || ' - ' || CF.DESCRICAO CLASSIFICACAO_FISCAL,\n"
         "       CF.CODIGO_NCM NCM,\n"
         "       G.CODIGO_GRUPO_ICMS || ' - ' || G.DESCRICAO GRUPO_ICMS,\n"
         "       T.CODIGO_TIPO_EFD || ' - ' || T.DESCRICAO TIPO_EFD,\n"
         "       GE.CODIGO || ' - ' || GE.DESCRICAO GENERO_EFD,\n"
         "       CE.CODIGO || ' - ' || CE.DESCRICAO CLASSIFICACAO_EFD,\n"
         "       P.DESTACA_IPI_BASE_CALCULO_ICMS, P.SUBSTITUICAO_PIS_COFINS, P.DESCONTA_DIFERENCA_ICMS,\n"
         "       P.SUBSTITUICAO_RETENCAO, P.PAPEL_IMUNE, P.COMESTIVEL, P.UTILIZA_PAGAMENTO_ICMS, P.PRINCIPAL,\n"
         "       P.NUMERO_RECOPI, P.DESCRICAO_FATURAMENTO, P.DESCRICAO_MINISTERIO, P.TIPO_FRETE,\n"
         "       DECODE(P.TIPO_PECA, 1, 'Traseiro', 2, 'PA', 3, 'Dianteiro', 4, 'TR+PA', 5, 'Corte Menor',\n"
         "              6, 'DI+TR+PA') TIPO_PECA,\n"
         "       P.NBM, P.CODIGO_INAC, P.HAM, P.CREDITO_PRESUMIDO, P.CODIGO_EX_IPI, P.CODIGO_LST,\n"
         "       P.ALIQUOTA_ICMS_INTERNO, P.CODIGO_PRODUTO_ANP, P.DESCRICAO_PRODUTO_ANP, P.ANP_PERCENTUAL_MIXGN\n"
         "  FROM KORVA_VEN.PRODUTO P, KORVA_FIS.CLASSIFICACAO_FISCAL CF, KORVA_VEN.GRUPO_ICMS G,\n"
         "       KORVA_FIS.TIPO_ITEM_EFD T, KORVA_FIS.GENERO_ITEM GE, KORVA_FIS.CLASSIFICACAO_ITEM_NFE CE\n"
         " WHERE CF.ID_CLASSIFICACAO_FISCAL(+) = P.ID_CLASSIFICACAO_FISCAL\n"
         "   AND G.SEQUENCIAL_GRUPO_ICMS(+) = P.SEQUENCIAL_GRUPO_ICMS\n"
         "   AND T.ID_TIPO_ITEM_EFD(+) = P.ID_TIPO_ITEM_EFD\n"
         "   AND GE.ID_GENERO_ITEM(+) = P.ID_GENERO_ITEM\n"
         "   AND CE.ID_CLASSIFICACAO_ITEM_NFE(+) = P.ID_CLASSIFICACAO_ITEM_NFE\n"
         "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    Q_ProdutoFiscalLog = kit::Query(*this, "Q_ProdutoFiscalLog",
                                    {"SELECT L.DATA_ALTERACAO, L.USUARIO_ALTERACAO, L.DESCRITIVO\n"
                                     "  FROM KORVA_VEN.LOG_PRODUTO_FISCAL L\n"
                                     " WHERE L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                                     "   AND NVL(L.SITUACAO_APROVACAO, 'A') = 'P'\n"
                                     " ORDER BY L.ID_LOG_PRODUTO_FISCAL"});
    Caracteristicas = {.Imagens = Q_ImagensProduto, .Campo = "CARACTERISTICA_PRODUTO"};
    EmbalagemPrimaria = {.Imagens = Q_ImagensEmbalagemPrimaria, .Campo = "DESCRITIVO_EMBALAGEM_PRIMARIA"};
    EmbalagemSecundaria = {.Imagens = Q_ImagensEmbalagemSecundaria, .Campo = "DESCRITIVO_EMB_SECUNDARIA"};
    CriaRelatorio();
    CriaRelatorioFiscal();
    OnCreate = On(this, &TF_RFichaTecnica::FormCreate);
}

TF_RFichaTecnica::~TF_RFichaTecnica() = default;

namespace {

// A Unicode language keeps its descriptions as the hexadecimal digits of their UTF-16 units (as the language
// dialog stores them); the report prints the text they encode.
class PipelineIdiomas : public TppDBPipeline {
public:
    report::FieldValue Value(std::string_view field) const override {
        report::FieldValue v = TppDBPipeline::Value(field);
        if (v.IsNull || !SameText(field, "DESCRICAO_MINISTERIO")) return v;
        if (DataSet->FieldByName("UNICODE")->AsFloat() == 1) v.Text = HexParaString(v.Text);
        return v;
    }
};

}  // namespace

TppDBPipeline* TF_RFichaTecnica::Pipeline(TQuery* query) {
    if (query == Q_DescricaoIdiomas)
        FPipelines.push_back(std::make_unique<PipelineIdiomas>());
    else
        FPipelines.push_back(std::make_unique<TppDBPipeline>());
    FPipelines.back()->DataSet = query;
    return FPipelines.back().get();
}

void TF_RFichaTecnica::FormCreate(TObject* Sender) {
    TF_Print_Form5::FormCreate(Sender);
    habilitaPesquisaProduto(true);
}

void TF_RFichaTecnica::setSequencialProduto(const Variant& pSequencialProduto) {
    vSequencialProduto = pSequencialProduto;
}

void TF_RFichaTecnica::habilitaPesquisaProduto(bool ativar) {
    pnlProduto->SetVisible(ativar);
    if (ativar) {
        edtProduto->SetText("");
        vSequencialProduto = 0;
        Height = 266;
    } else {
        Height = 266 - pnlProduto->Height;
    }
}

TppReport* TF_RFichaTecnica::AbreRelatorio(const std::string& letra) {
    tipoRelatorio = letra;
    if (letra == "I") {
        Q_ProdutoFiscal->Close();
        Q_ProdutoFiscal->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(vSequencialProduto);
        Q_ProdutoFiscal->Open();
        return ppReportFiscal.get();
    }
    Q_ProdutoPrincipal->Close();
    Q_ProdutoPrincipal->ParamByName("CODIGO_EMPRESA")->SetValue(RetornaEmpresa());
    Q_ProdutoPrincipal->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(vSequencialProduto);
    Q_ProdutoPrincipal->Open();
    return ppRelatorio.get();
}

void TF_RFichaTecnica::B_VisualizaClick(TObject* Sender) {
    if (VarIsNull(vSequencialProduto) || vSequencialProduto.AsDouble() == 0) {
        MessageDlg("Atenção! É necessário informar um produto. Por favor verifique!", mtWarning, mbOK);
        return;
    }
    const std::pair<TCheckBox*, TLayoutType> caixas[] = {{ckbLayoutComercial, ltComercial},
                                                         {ckbLayoutExportacao, ltExportacao},
                                                         {ckbLayoutFabrica, ltFabrica},
                                                         {ckbLayoutPD, ltPD},
                                                         {ckbLayoutFiscal, ltFiscal}};
    bool algum = false;
    for (auto& [caixa, layout] : caixas) algum = algum || caixa->Checked();
    if (!algum) {
        MessageDlg("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!", mtWarning,
                   mbOK);
        return;
    }
    tipoRelatorio.clear();
    for (auto& [caixa, layout] : caixas) {
        if (!caixa->Checked()) continue;
        TppReport* relatorio = AbreRelatorio(LetraLayout(layout));
        relatorio->AllowPrintToFile = true;
        if (Sender == B_Visualiza) {
            relatorio->DeviceType = "Screen";
            Preview(Sender, relatorio);
        } else {
            relatorio->DeviceType = "Printer";
            relatorio->ShowPrintDialog = true;
            relatorio->Print();
        }
    }
}

std::string RetornaDiretorioTemporario() {
    return os::PrivateTemporaryFolder();
}

std::string TF_RFichaTecnica::gerarPDF(const Variant& pSequencialProduto, TLayoutType layout) {
    setSequencialProduto(pSequencialProduto);
    TppReport* relatorio = AbreRelatorio(LetraLayout(layout));
    // A product the sheet does not find has no sheet: nothing is written.
    if ((layout == ltFiscal ? Q_ProdutoFiscal : Q_ProdutoPrincipal)->IsEmpty()) return "";
    // The sheet becomes an approval's attachment: it is written only into the user's private folder,
    // never beside another user's files nor into the current directory.
    const std::string pasta = RetornaDiretorioTemporario();
    relatorio->AllowPrintToFile = true;
    relatorio->ShowPrintDialog = false;
    relatorio->DeviceType = "PDF";
    relatorio->TextFileName = pasta + "Produto" + VarToStr(pSequencialProduto) + ".pdf";
    relatorio->Print();
    return relatorio->TextFileName;
}

void TF_RFichaTecnica::PreparaLayout(const std::string& letra) {
    for (TQuery* q : {Q_DescricaoIdiomas, Q_PadraoQualidade, Q_PadraoMicrobiologico, Q_InformacaoNutricional,
                      Q_ImagensProduto, Q_ImagensEmbalagemPrimaria, Q_ImagensEmbalagemSecundaria, Q_EmbalagemPrimaria,
                      Q_EmbalagemSecundaria, Q_Revisao, Q_Produto})
        q->Close();
    const Variant produto = Q_ProdutoPrincipal->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    Q_Produto->ParamByName("CODIGO_EMPRESA")->SetValue(RetornaEmpresa());
    Q_Produto->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(produto);
    Q_Produto->Open();
    // One row per layout of what the sheet shows, hides, opens and places.
    struct Layout {
        const char* Letra;
        bool Produto, Idiomas, Nutricao, Materiais, Revisao;
    };
    static const Layout kLayouts[] = {
        {"C", true, false, true, false, false},
        {"E", false, true, false, false, false},
        {"F", true, false, true, true, false},
        {"P", true, false, true, true, true},
    };
    const Layout* l = nullptr;
    for (const auto& row : kLayouts)
        if (letra == row.Letra) l = &row;
    if (!l) return;
    auto abre = [&](TQuery* q, const Variant& chave) {
        q->Close();
        q->ParamByName(q == Q_EmbalagemPrimaria || q == Q_EmbalagemSecundaria ? "ID_FICHA_TECNICA"
                                                                              : "SEQUENCIAL_PRODUTO")
            ->SetValue(chave);
        q->Open();
    };
    ppRegionProduto->Visible = l->Produto;
    ppSubReportIdiomas->Visible = l->Idiomas;
    if (l->Idiomas) abre(Q_DescricaoIdiomas, produto);
    abre(Q_PadraoQualidade, produto);
    abre(Q_PadraoMicrobiologico, produto);
    ppSubReportTabelaNutricional->Visible = l->Nutricao;
    if (l->Nutricao) abre(Q_InformacaoNutricional, produto);
    ppSubReportCaracteristicasProduto->ShiftRelativeTo =
        l->Nutricao ? static_cast<report::Printable*>(ppSubReportTabelaNutricional) : RegionPadraoProduto;
    for (TQuery* q : {Q_ImagensProduto, Q_ImagensEmbalagemPrimaria, Q_ImagensEmbalagemSecundaria}) abre(q, produto);
    const Variant ficha = Q_Produto->FieldByName("ID_FICHA_TECNICA")->Value();
    for (Secao* s : {&EmbalagemPrimaria, &EmbalagemSecundaria}) {
        TQuery* materiais = s == &EmbalagemPrimaria ? Q_EmbalagemPrimaria : Q_EmbalagemSecundaria;
        s->Materiais->Visible = l->Materiais;
        if (l->Materiais) abre(materiais, ficha);
        // The photos follow the materials list when it shows rows, else they keep their own place.
        s->TituloFotos->ShiftRelativeTo = l->Materiais && !materiais->IsEmpty() ? s->Materiais : nullptr;
    }
    ppSubReportRevisao->Visible = l->Revisao;
    if (l->Revisao) abre(Q_Revisao, produto);
}

void TF_RFichaTecnica::ppRelatorioBeforePrint(TObject* Sender) {
    TppImage* logo = Sender == ppReportFiscal.get() ? ppImageLogoFiscal : ppImageLogo;
    if (logo->Visible) kit::LoadLogoOnce(logo, RetornaLogotipoEmpresa);
    const std::string usuario = "Usuário: " + RetornaUsuario();
    ppLabelUsuario->Caption = usuario;
    ppLabelUsuarioFiscal->Caption = usuario;
}

void TF_RFichaTecnica::ppGroupHeaderBand1BeforePrint(TObject*) {
    PreparaLayout(tipoRelatorio);
}

void TF_RFichaTecnica::ppDetailBandSecaoBeforePrint(Secao& secao) {
    const std::string texto = Q_Produto->FieldByName(secao.Campo)->AsString();
    // An empty description takes its frame away and the next element moves up to the frame's top.
    double abaixo = secao.Moldura->Top;
    secao.Memo->Visible = !texto.empty();
    secao.Moldura->Visible = !texto.empty();
    if (!texto.empty()) {
        secao.Memo->Height = AlturaMemo(texto);
        secao.Moldura->Height = secao.Memo->Height + 0.0937;
        abaixo = secao.Moldura->Top + secao.Moldura->Height + 0.15;
    }
    // The element moved is the packaging-materials list when it shows, else the photos.
    if (secao.Materiais && secao.Materiais->Visible) {
        secao.Materiais->Top = abaixo;
        abaixo += secao.Materiais->Height + 0.1;
    }
    secao.TituloFotos->Top = abaixo;
    secao.Fotos->Top = abaixo + 0.22;
}

void TF_RFichaTecnica::ppDetailBandFotoBeforePrint(Secao& secao) {
    secao.Foto->GraphicType = TipoImagemFoto(secao.Imagens->FieldByName("NOME_ARQUIVO")->AsString());
}

void TF_RFichaTecnica::ppDetailBandRevisaoBeforePrint(TObject*) {
    ppDBMemoRevisao->Height = AlturaMemo(Q_Revisao->FieldByName("DESCRICAO")->AsString());
    for (TppLine* linha : ppLinesRevisao) linha->Height = ppDBMemoRevisao->Height + 0.06;
    ppLineRevisaoBaixo->Top = ppDBMemoRevisao->Top + ppDBMemoRevisao->Height + 0.05 - ppLineRevisaoBaixo->Height;
}

void TF_RFichaTecnica::ppDetailBandFiscalBeforePrint(TObject*) {
    Q_ProdutoFiscalLog->Close();
    Q_ProdutoFiscalLog->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(vSequencialProduto);
    Q_ProdutoFiscalLog->Open();
}

void TF_RFichaTecnica::ppDetailBandAlteracaoBeforePrint(TObject*) {
    ppDBMemoAlteracao->Height = AlturaMemo(Q_ProdutoFiscalLog->FieldByName("DESCRITIVO")->AsString());
}

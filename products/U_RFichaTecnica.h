#pragma once

#include <memory>
#include <string>

#include "framework/C_Print_Form5.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The layouts of the technical-sheet report, in the order of their check boxes.
enum TLayoutType { ltComercial, ltExportacao, ltFabrica, ltPD, ltFiscal };

// The letter each layout is applied by ("C", "E", "F", "P", "I").
std::string LetraLayout(TLayoutType layout);

// The height a memo needs: each of the text's lines takes its length divided by the line length, rounded
// up (an empty line none), times the height of a line.
float retornaTamanhoMemo(const std::string& pTexto, int pTamanhoLinha, double pAlturaLinha);

// The picture type a photo is drawn as, by the upper-cased extension of its file name ("MetaFile" for any
// other).
std::string TipoImagemFoto(const std::string& nome_arquivo);

// The folder the sheet's PDF is written into: the user's private temporary folder (raises naming it when
// none can be had).
std::string RetornaDiretorioTemporario();

// The technical sheet of a product in four layouts (commercial, export, factory, P&D) or its fiscal data,
// previewed or printed from the product detail, or rendered to a PDF file for the approval workflow.
class TF_RFichaTecnica : public TF_Print_Form5 {
    VCL_CLASS(TF_RFichaTecnica)
public:
    explicit TF_RFichaTecnica(TComponent* AOwner);
    ~TF_RFichaTecnica() override;

    TPanel* pnlProduto = nullptr;
    TEdit* edtProduto = nullptr;
    TLabel* lblProduto = nullptr;
    TPanel* pnlTipoRelatorio = nullptr;
    TCheckBox* ckbLayoutComercial = nullptr;
    TCheckBox* ckbLayoutExportacao = nullptr;
    TCheckBox* ckbLayoutFabrica = nullptr;
    TCheckBox* ckbLayoutPD = nullptr;
    TCheckBox* ckbLayoutFiscal = nullptr;

    TQuery* Q_ProdutoPrincipal = nullptr;
    TQuery* Q_Produto = nullptr;
    TQuery* Q_DescricaoIdiomas = nullptr;
    TQuery* Q_PadraoQualidade = nullptr;
    TQuery* Q_PadraoMicrobiologico = nullptr;
    TQuery* Q_InformacaoNutricional = nullptr;
    TQuery* Q_ImagensProduto = nullptr;
    TQuery* Q_ImagensEmbalagemPrimaria = nullptr;
    TQuery* Q_ImagensEmbalagemSecundaria = nullptr;
    TQuery* Q_EmbalagemPrimaria = nullptr;
    TQuery* Q_EmbalagemSecundaria = nullptr;
    TQuery* Q_Revisao = nullptr;
    TQuery* Q_ProdutoFiscal = nullptr;
    TQuery* Q_ProdutoFiscalLog = nullptr;

    std::unique_ptr<TppReport> ppRelatorio;
    std::unique_ptr<TppReport> ppReportFiscal;

    // The main report's sections that the layouts show, hide, open and place.
    TppRegion* ppRegionProduto = nullptr;
    TppSubReport* ppSubReportIdiomas = nullptr;
    TppRegion* RegionDadosProduto = nullptr;
    TppRegion* RegionPadraoProduto = nullptr;
    TppSubReport* ppSubReportTabelaNutricional = nullptr;
    TppSubReport* ppSubReportCaracteristicasProduto = nullptr;
    TppSubReport* ppSubReportEmbalagemPrimaria = nullptr;
    TppSubReport* ppSubReportEmbalagemSecundaria = nullptr;
    TppSubReport* ppSubReportRevisao = nullptr;
    // One described section (characteristics, primary and secondary packaging): its memo in a frame, the
    // packaging-materials list (none for the characteristics) and the photos.
    struct Secao {
        TppDBMemo* Memo = nullptr;
        TppShape* Moldura = nullptr;
        TppSubReport* Materiais = nullptr;
        TppLabel* TituloFotos = nullptr;
        TppSubReport* Fotos = nullptr;
        TppDBImage* Foto = nullptr;
        TQuery* Imagens = nullptr;
        std::string Campo;
    };
    Secao Caracteristicas, EmbalagemPrimaria, EmbalagemSecundaria;
    TppDBMemo* ppDBMemoRevisao = nullptr;
    TppLine* ppLineRevisaoBaixo = nullptr;
    TppLine* ppLinesRevisao[3] = {};
    TppDBMemo* ppDBMemoAlteracao = nullptr;
    TppImage* ppImageLogo = nullptr;
    TppImage* ppImageLogoFiscal = nullptr;
    TppLabel* ppLabelUsuario = nullptr;
    TppLabel* ppLabelUsuarioFiscal = nullptr;

    Variant vSequencialProduto;
    std::string tipoRelatorio;

    void FormCreate(TObject* Sender) override;
    void B_VisualizaClick(TObject* Sender) override;

    void setSequencialProduto(const Variant& pSequencialProduto);
    void habilitaPesquisaProduto(bool ativar);
    std::string gerarPDF(const Variant& pSequencialProduto, TLayoutType layout);
    void PreparaLayout(const std::string& letra);

    virtual void ppRelatorioBeforePrint(TObject* Sender);
    virtual void ppGroupHeaderBand1BeforePrint(TObject* Sender);
    virtual void ppDetailBandSecaoBeforePrint(Secao& secao);
    virtual void ppDetailBandRevisaoBeforePrint(TObject* Sender);
    virtual void ppDetailBandFotoBeforePrint(Secao& secao);
    virtual void ppDetailBandFiscalBeforePrint(TObject* Sender);
    virtual void ppDetailBandAlteracaoBeforePrint(TObject* Sender);

private:
    std::vector<std::unique_ptr<TppDBPipeline>> FPipelines;
    TppDBPipeline* Pipeline(TQuery* query);
    // A report of the form on A4 over the query, its logo and user label filled before it prints.
    TppReport& NovoRelatorio(std::unique_ptr<TppReport>& relatorio, const char* titulo, TQuery* q);
    void CriaRelatorio();
    void CriaRelatorioFiscal();
    void CriaSecao(report::Band* band, Secao& secao, const char* nome, const char* titulo, double topo,
                   TQuery* materiais);
    // Reopens the report's main query for the product and applies the letter; gives the report.
    TppReport* AbreRelatorio(const std::string& letra);
};

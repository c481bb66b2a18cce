#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Preview.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/cursor.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework/kit/report_parts.h"
#include "framework/kit/toolbar.h"
#include "platform/dbctrls/grid_link_contents.h"
#include "platform/os/installation.h"
#include "platform/rtl/ansi_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "supplier_files/ConsistenciaRecepcao.h"
#include "supplier_files/ConsultasLeitorBanco.h"
#include "supplier_files/LayoutConfigurado.h"
#include "supplier_files/LayoutCsv.h"
#include "supplier_files/LayoutErp.h"
#include "supplier_files/LayoutTxt218.h"
#include "supplier_files/LayoutTxt251.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"

namespace {

// "code - name" of the header; a missing row leaves both sides empty.
std::string CodigoDescricao(const std::string& sql, double chave) {
    auto q = kit::CallQuery({sql});
    q->ParamByName("CHAVE")->SetAsFloat(chave);
    q->Open();
    if (q->IsEmpty()) return " - ";
    return q->Fields()[0]->AsString() + " - " + q->Fields()[1]->AsString();
}

}  // namespace

std::string MensagemRomaneioEmUso(const std::string& romaneio, const std::string& recepcao, const std::string& data) {
    return "Não será possivel desfazer a importação, pois o romaneio \"" + romaneio +
           "\" já está sendo utilizado na recepção de produtos \"" + recepcao + "\" - Data \"" + data + "\".\r\n" +
           " Processo Cancelado!";
}

TF_OrdemRecebimentoImportarProdutoDetalhe::TF_OrdemRecebimentoImportarProdutoDetalhe(TComponent* AOwner)
    : TF_DetailGrid5(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_OrdemRecebimentoImportarProdutoDetalhe;
    SetName("F_OrdemRecebimentoImportarProdutoDetalhe");
    Caption = "Detalhe Importação de Produtos";
    WindowState = wsMaximized;

    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    B_Layout = Make<TSpeedButton>(*this, "B_Layout", ToolBar1,
                                  {.Caption = "&Layout",
                                   .Hint = "Imprime Modelo Padrão de Layout Arquivo Utilizado no Fornecedor",
                                   .OnClick = On(this, &Self::B_LayoutClick)});
    B_Inconsistencia = Make<TSpeedButton>(*this, "B_Inconsistencia", ToolBar1,
                                          {.Caption = "Inconsistências",
                                           .Hint = "Relatório de Inconsistências",
                                           .OnClick = On(this, &Self::B_InconsistenciaClick)});
    B_Importar = Make<TSpeedButton>(*this, "B_Importar", ToolBar1,
                                    {.Caption = "&Importar",
                                     .Hint = "Importar produtos para a Ordem de Recebimento",
                                     .OnClick = On(this, &Self::B_ImportarClick)});
    ToolButton1 = Make<TToolButton>(*this, "ToolButton1", ToolBar1, {}, [](TToolButton& b) { b.Style = tbsDivider; });
    btnImprimir = Make<TSpeedButton>(*this, "btnImprimir", ToolBar1,
                                     {.Caption = "I&mprimir", .OnClick = On(this, &Self::btnImprimirClick)});

    pnlCabecalho = Make<TPanel>(*this, "pnlCabecalho", this, {.Align = alTop, .Height = 90});
    lblEmpresa = kit::Label(*this, "lblEmpresa", pnlCabecalho, "Empresa", nullptr);
    TXT_EMPRESA = kit::Label(*this, "TXT_EMPRESA", pnlCabecalho, "", nullptr);
    lblLayout = kit::Label(*this, "lblLayout", pnlCabecalho, "Layout Arquivo", nullptr);
    TXT_LAYOUT = kit::Label(*this, "TXT_LAYOUT", pnlCabecalho, "", nullptr);
    lblFornecedor = kit::Label(*this, "lblFornecedor", pnlCabecalho, "Fornecedor", nullptr);
    TXT_FORNECEDOR = kit::Label(*this, "TXT_FORNECEDOR", pnlCabecalho, "", nullptr);
    lblDocumento = kit::Label(*this, "lblDocumento", pnlCabecalho, "Documento", nullptr);
    TXT_DOCUMENTO = kit::Label(*this, "TXT_DOCUMENTO", pnlCabecalho, "", nullptr);
    lblSerie = kit::Label(*this, "lblSerie", pnlCabecalho, "Série", nullptr);
    TXT_SERIE = kit::Label(*this, "TXT_SERIE", pnlCabecalho, "", nullptr);
    lblArquivo = kit::Label(*this, "lblArquivo", pnlCabecalho, "Arquivo", nullptr);
    edtCaminhoArquivo = Make<TEdit>(*this, "edtCaminhoArquivo", pnlCabecalho, {.TabOrder = 0});
    btnAdicionaArquivo =
        Make<TSpeedButton>(*this, "btnAdicionaArquivo", pnlCabecalho,
                           {.Hint = "Adiciona Arquivo", .OnClick = On(this, &Self::btnAdicionaArquivoClick)});
    btnRemoveArquivo =
        Make<TSpeedButton>(*this, "btnRemoveArquivo", pnlCabecalho,
                           {.Hint = "Remove Arquivo", .OnClick = On(this, &Self::btnRemoveArquivoClick)});

    Q_ItensImportados = kit::Query(*this, "Q_ItensImportados",
                                   {"SELECT I.*, A.NOME_ARQUIVO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
                                    "  FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM I,\n"
                                    "       KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO A,\n"
                                    "       KORVA_VEN.PRODUTO P\n"
                                    " WHERE A.ID_IMPORTACAO_PRODUTO_ARQUIVO = I.ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
                                    "   AND P.SEQUENCIAL_PRODUTO(+) = I.SEQUENCIAL_PRODUTO\n"
                                    "   AND A.ID_IMPORTACAO_PRODUTO = :ID_IMPORTACAO_PRODUTO\n"
                                    " ORDER BY I.ID_IMPORTACAO_PRODUTO_ITEM"});
    Q_ItensImportados->AfterOpen = On(this, &Self::Q_ItensImportadosAfterOpen);
    DS_ItensImportados = kit::Source(*this, "DS_ItensImportados", Q_ItensImportados);

    cxGridItens = Make<TcxGrid>(*this, "cxGridItens", this, {.Align = alClient});
    cxGridItensDBTableView = kit::Make<TcxGridDBTableView>(*this, "cxGridItensDBTableView", cxGridItens);
    cxGridItensDBTableView->DataController.DataSource = DS_ItensImportados;
    cxGridItensDBTableView->OptionsData.Editing = false;
    cxGridItensDBTableView->OptionsData.Inserting = false;
    cxGridItensDBTableView->OptionsData.Deleting = false;
    cxGridItensDBTableView->OptionsView.Footer = true;
    cxGridItensDBTableView->OptionsView.GroupByBox = false;
    const std::pair<const char*, const char*> colunas[] = {
        {"NUMERO_CAIXA", "Número Caixa"},
        {"CODIGO_PRODUTO_ARQUIVO", "Código Produto Arquivo"},
        {"CODIGO_PRODUTO", "Código Produto"},
        {"DESCRICAO_PRODUTO", "Descrição"},
        {"SEQUENCIA_PESAGEM", "Seq. Pesagem"},
        {"DATA_PRODUCAO", "Data Produção"},
        {"DATA_VALIDADE", "Data Validade"},
        {"QUANTIDADE", "Quantidade"},
        {"PESO_BRUTO", "Peso Bruto"},
        {"PESO_LIQUIDO", "Peso Líquido"},
        {"TARA_INTERNA", "Tara Interna"},
        {"TARA_EXTERNA", "Tara Externa"},
        {"TARA_TOTAL", "Tara Total"},
        {"NUMERO_DOCUMENTO", "Documento"},
        {"SERIE", "Série"},
        {"NOME_ARQUIVO", "Arquivo"},
    };
    for (const auto& [campo, titulo] : colunas) kit::ViewColumn(this, cxGridItensDBTableView, campo, titulo, 90);
    for (const char* campo : {"QUANTIDADE", "PESO_BRUTO", "PESO_LIQUIDO"})
        cxGridItensDBTableView->DataController.Summary.FooterSummaryItems.push_back(
            {skSum, cxGridItensDBTableView->GetColumnByFieldName(campo), campo, ",#0.000"});

    pnlProcessoImportacao =
        Make<TPanel>(*this, "pnlProcessoImportacao", this, {.Align = alBottom, .Height = 40, .Visible = false});
    lblStatusImportacao = Make<TLabel>(*this, "lblStatusImportacao", pnlProcessoImportacao, {.Caption = ""});
    ProgressBar = Make<TProgressBar>(*this, "ProgressBar", pnlProcessoImportacao, {.Align = alBottom});
    OpenDialog = kit::Make<TOpenDialog>(*this, "OpenDialog");
    OpenDialog->Filter = "*.*";

    Q_Inconsistencia = kit::Query(*this, "Q_Inconsistencia",
                                  {"SELECT CAST(0 AS NUMBER(10)) ID_IMPORTACAO_PRODUTO_ARQUIVO,\n"
                                   "       CAST(NULL AS VARCHAR2(60)) ARQUIVO,\n"
                                   "       CAST(0 AS NUMBER(10)) LINHA,\n"
                                   "       CAST(NULL AS VARCHAR2(30)) POSICAO,\n"
                                   "       CAST(NULL AS VARCHAR2(30)) CONTEUDO,\n"
                                   "       CAST(NULL AS VARCHAR2(500)) ERRO\n"
                                   "  FROM DUAL"});
    Q_Inconsistencia->SetCachedUpdates(true);
    UPD_Inconsistencia = kit::Make<TUpdateSQL>(*this, "UPD_Inconsistencia");
    Q_Inconsistencia->SetUpdateObject(UPD_Inconsistencia);

    Q_TipoLayout = kit::Query(*this, "Q_TipoLayout",
                              {"SELECT L.*,\n"
                               "       CASE WHEN L.USO_INTERNO = 1 AND L.DESCRICAO = 'Brolvane ERP' THEN 0\n"
                               "            WHEN L.USO_INTERNO = 1 AND L.DESCRICAO = 'CSV' THEN 1\n"
                               "            WHEN L.USO_INTERNO = 1 AND L.DESCRICAO = 'TXT - 218 Posições' THEN 2\n"
                               "            WHEN L.USO_INTERNO = 1 AND L.DESCRICAO = 'TXT - 251 Posições' THEN 3\n"
                               "            WHEN L.FORMATO = 'J' THEN 4\n"
                               "            WHEN L.FORMATO IN ('P', 'E') THEN 5\n"
                               "            WHEN L.FORMATO = 'T' THEN 6\n"
                               "            WHEN L.FORMATO = 'F' THEN 7 END TIPO\n"
                               "  FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L\n"
                               " WHERE L.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT"});

    CriaRelInconsistencia();
    dxGridItensLink = std::make_unique<TdxGridReportLink>();
    dxGridItensLink->Orientation = report::poLandscape;
    dxGridItensLink->Paper = report::kPaperLetter;

    Q_Transacao = kit::Query(*this, "Q_Transacao", {"select 1 from dual"});

    OnCreate = On(this, &Self::FormCreate);
    OnShow = On(this, &Self::FormShow);
    OnClose = On(this, &Self::FormClose);
    B_Novo->OnClick = On(this, &Self::B_NovoClick);
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
}

std::string TF_OrdemRecebimentoImportarProdutoDetalhe::StatusAtual() const {
    return Copy(MainTable->FieldByName("STATUS")->AsString(), 1, 1);
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::AbreItens() {
    Q_ItensImportados->Close();
    Q_ItensImportados->ParamByName("ID_IMPORTACAO_PRODUTO")
        ->SetValue(MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->Value());
    Q_ItensImportados->Open();
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::LimpaInconsistencias() {
    Q_Inconsistencia->Close();
    Q_Inconsistencia->Open();
    if (!Q_Inconsistencia->IsEmpty() && Q_Inconsistencia->Locate("ID_IMPORTACAO_PRODUTO_ARQUIVO", Variant(0.0)))
        Q_Inconsistencia->Delete();
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    B_Inconsistencia->SetEnabled(false);
    AbreItens();
    LimpaInconsistencias();
    habilitaControles(StatusAtual());
    // Separator, new, save, separator, the import's own buttons, divider, exit.
    kit::LineUp(*ToolBar1, {Template_Separator1, B_Novo, B_Grava, Template_Separator2, B_Layout, B_Inconsistencia,
                            B_Importar, btnImprimir, ToolButton1, B_Sair});
    lblStatusImportacao->Caption = "";
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::montaCabecalhoArquivo() {
    TXT_EMPRESA->Caption =
        CodigoDescricao("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CHAVE",
                        DadosArquivoHeader.empresa);
    TXT_FORNECEDOR->Caption = CodigoDescricao(
        "SELECT CODIGO_FORNECEDOR, NVL(RAZAO_SOCIAL, NOME_FANTASIA) FROM KORVA_MAT.FORNECEDOR\n"
        " WHERE CODIGO_FORNECEDOR = :CHAVE",
        DadosArquivoHeader.fornecedor);
    TXT_LAYOUT->Caption = CodigoDescricao(
        "SELECT ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC\n"
        " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :CHAVE",
        DadosArquivoHeader.id_layout_arquivo_exp_rec);
    TXT_DOCUMENTO->Caption = FloatToStr(DadosArquivoHeader.documento);
    TXT_SERIE->Caption = FloatToStr(DadosArquivoHeader.serie);
}

// The controls of a status; "P" and "D" also need the user's update right (NO_Update is read when the
// editor opens), so a user who may only look changes nothing through the files or the import.
void TF_OrdemRecebimentoImportarProdutoDetalhe::habilitaControles(const std::string& status) {
    edtCaminhoArquivo->Clear();
    auto importar = [&](bool habilitado, const char* titulo, const char* dica) {
        B_Importar->SetEnabled(habilitado);
        B_Importar->Caption = titulo;
        B_Importar->Hint = dica;
    };
    auto arquivo = [&](bool editavel) {
        edtCaminhoArquivo->ReadOnly = !editavel;
        edtCaminhoArquivo->Color = editavel ? clWindow : clBtnFace;
        btnAdicionaArquivo->SetEnabled(editavel);
        btnRemoveArquivo->SetEnabled(editavel);
    };
    auto gravar = [&](bool habilitado) {
        B_Grava->SetEnabled(habilitado);
        Grava1->SetEnabled(habilitado);
    };
    const bool pode = !NO_Update;
    if (status == "P" || status == "D") {
        arquivo(pode);
        gravar(pode);
        importar(pode, "&Importar", "Importar produtos para a Ordem de Recebimento");
    } else if (status == "I") {
        arquivo(false);
        gravar(false);
        importar(pode, "&Desfaz Importação", "Desfazer Importação produtos da Ordem de Recebimento");
    } else if (status == "C") {
        arquivo(false);
        gravar(false);
        importar(false, "&Importar", "Importar produtos para a Ordem de Recebimento");
    }
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::GravaInconsistencia(int id_arquivo, int linha, const Variant& arquivo,
                                                                    const Variant& posicao, const Variant& conteudo,
                                                                    const Variant& erro) {
    Q_Inconsistencia->Append();
    Q_Inconsistencia->FieldByName("ID_IMPORTACAO_PRODUTO_ARQUIVO")->SetAsInteger(id_arquivo);
    Q_Inconsistencia->FieldByName("ARQUIVO")->SetAsString(Copy(arquivo.AsString(), 1, 60));
    Q_Inconsistencia->FieldByName("LINHA")->SetAsInteger(linha);
    Q_Inconsistencia->FieldByName("POSICAO")->SetAsString(Copy(posicao.AsString(), 1, 30));
    Q_Inconsistencia->FieldByName("CONTEUDO")->SetAsString(Copy(conteudo.AsString(), 1, 30));
    Q_Inconsistencia->FieldByName("ERRO")->SetAsString(Copy(erro.AsString(), 1, 500));
    Q_Inconsistencia->Post();
    gerouInconsistencia = true;
}

bool TF_OrdemRecebimentoImportarProdutoDetalhe::VerificaLayoutFornecedor(double id_layout, double fornecedor) {
    auto q =
        kit::CallQuery({"SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CHAVE"});
    q->ParamByName("CHAVE")->SetAsFloat(fornecedor);
    q->Open();
    int configurado = q->IsEmpty() ? 0 : q->Fields()[0]->AsInteger();
    return configurado == static_cast<int>(id_layout);
}

double TF_OrdemRecebimentoImportarProdutoDetalhe::RetornaDesmontarPallet(double empresa) {
    auto q =
        kit::CallQuery({"SELECT DESMONTAR_PALLET_LER_ETQ_EXP FROM KORVA_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :CHAVE"});
    q->ParamByName("CHAVE")->SetAsFloat(empresa);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields()[0]->AsFloat();
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::Q_ItensImportadosAfterOpen(TDataSet*) {
    for (const char* campo : {"QUANTIDADE", "PESO_BRUTO", "PESO_LIQUIDO", "TARA_INTERNA", "TARA_EXTERNA", "TARA_TOTAL"})
        if (auto* f = dynamic_cast<TNumericField*>(Q_ItensImportados->FindField(campo))) f->DisplayFormat = "#,##0.000";
}

// The creation user and date stay as the insert wrote them: the close changes nothing in the import row.
void TF_OrdemRecebimentoImportarProdutoDetalhe::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid5::FormClose(Sender, Action);
}

// Saving keeps the boxes read from the files in the import only: a clerk who takes "Grava" for the import
// into the order is told that the order does not have them yet, and may stay to import them.
void TF_OrdemRecebimentoImportarProdutoDetalhe::B_GravaClick(TObject* Sender) {
    const std::string status = StatusAtual();
    if ((status == "P" || status == "D") && Q_ItensImportados->Active() && !Q_ItensImportados->IsEmpty() &&
        MessageDlg("ATENÇÃO! Os produtos lidos do arquivo ainda não foram importados para a Ordem de Recebimento. "
                   "Para importá-los utilize o botão \"Importar\".\rDeseja gravar sem importar?",
                   mtWarning, mbYes | mbNo) != mrYes)
        return;
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::B_NovoClick(TObject* Sender) {
    TF_DetailGrid5::B_NovoClick(Sender);
    AbreItens();
    habilitaControles("P");
}

// ---- Adding and removing files

namespace {

constexpr const char* kImportarArquivo = "Deseja importar o arquivo?";

bool ExisteArquivo(const std::string& caminho) {
    std::error_code erro;
    return std::filesystem::is_regular_file(caminho, erro);
}

std::string NomeSemPasta(const std::string& caminho) {
    size_t barra = caminho.find_last_of("/\\");
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

// A reader, the number it gives the first line (which names the line of a failed item insert), and the
// extension of its files, which the frame checks before it reads a byte.
struct TLeitor {
    TItensImportados (*Ler)(const TContextoLeitura&);
    int PrimeiraLinha;
    const char* Extensao;
    // The configured layouts store the layout id they were handed in the file row; the built-in ones and
    // JSON the import's own layout.
    bool LayoutDoArgumento = false;
};

bool EhTexto(const Variant& v) {
    TVarType t = v.VarType() & varTypeMask;
    return t == varString || t == varUString || t == varOleStr;
}

// `formato` is the layout's format letter: a semicolon layout saved by a spreadsheet (E) comes as ".CSV".
TLeitor LeitorDoTipo(int tipo, const std::string& formato) {
    switch (tipo) {
        case 1:
            return {ImportarLayoutCsv, 0, ".CSV"};
        case 2:
            return {ImportarLayoutTxt218, 1, ".TXT"};
        case 3:
            return {ImportarLayoutTxt251, 1, ".TXT"};
        case 4:
            return {ImportarLayoutJson, 1, ".JSON"};
        case 5:
            return {ImportarLayoutPontoVirgula, 0, formato == "E" ? ".CSV" : ".TXT", true};
        case 6:
            return {ImportarLayoutVirgula, 0, ".TXT", true};
        case 7:
            return {ImportarLayoutFixo, 0, ".TXT", true};
        default:
            return {ImportarLayoutErp, 1, ".TXT"};
    }
}

// The largest file the import reads, in megabytes: the installation's setting, else a size no supplier
// file comes near, so a wrong file cannot take the workstation's memory.
constexpr std::uintmax_t kTamanhoMaximoPadraoMB = 256;

std::uintmax_t TamanhoMaximoMB() {
    const auto texto = os::InstallationSetting(kTamanhoMaximoImportacao, "KORVA_IMPORTACAO_TAMANHO_MAXIMO_MB");
    if (!texto) return kTamanhoMaximoPadraoMB;
    std::int64_t mb = 0;
    if (!TryStrToInt64(Trim(*texto), mb) || mb <= 0)
        throw Exception(std::string("A configuração ") + kTamanhoMaximoImportacao + " (\"" + *texto +
                        "\") deve ser um número inteiro de megabytes maior que zero.");
    return static_cast<std::uintmax_t>(mb);
}

// Refuses, before it is read, a file larger than the setting allows.
void VerificaTamanho(const std::string& caminho, std::uintmax_t maximo) {
    std::error_code erro;
    const std::uintmax_t tamanho = std::filesystem::file_size(caminho, erro);
    if (erro) throw EFOpenError("Cannot open file \"" + caminho + "\"");
    if (tamanho > maximo * 1024 * 1024)
        throw ELeituraArquivo("O arquivo ultrapassa o tamanho máximo de " + std::to_string(maximo) +
                              " MB para importação. Por favor verifique.");
}

}  // namespace

// The frame's checks on a box. A box already stored in an import that is not cancelled is refused (an
// import of a company the user may not see is not named), and so is a box an earlier line of the same
// file already gave: storing both would give the receipt order two expected boxes of one number.
class TVerificacoesDetalhe : public VerificacoesImportacao {
public:
    TVerificacoesDetalhe(double fornecedor, const std::string& arquivo) : FFornecedor(fornecedor), FArquivo(arquivo) {}

    std::string CaixaJaImportada(const std::string& numero, const std::string& numero_citado, int linha,
                                 TEscopoCaixa escopo) override {
        std::string sql =
            "SELECT A.NOME_ARQUIVO, KORVA.PERMISSAO_EMPRESA(IP.CODIGO_EMPRESA) PERMITIDA\n"
            "  FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM I,\n"
            "       KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO A,\n"
            "       KORVA_VEN.IMPORTACAO_PRODUTO IP\n"
            " WHERE A.ID_IMPORTACAO_PRODUTO_ARQUIVO = I.ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
            "   AND IP.ID_IMPORTACAO_PRODUTO = A.ID_IMPORTACAO_PRODUTO\n"
            "   AND NVL(IP.STATUS, ' ') <> 'C'\n"
            "   AND I.NUMERO_CAIXA = :NUMERO_CAIXA\n";
        if (escopo == TEscopoCaixa::MesmoFornecedor) sql += "   AND IP.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR\n";
        sql += " ORDER BY 2 DESC, A.ID_IMPORTACAO_PRODUTO_ARQUIVO";
        auto q = kit::CallQuery({sql});
        q->ParamByName("NUMERO_CAIXA")->SetAsString(numero);
        if (escopo == TEscopoCaixa::MesmoFornecedor) q->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(FFornecedor);
        q->Open();
        auto anterior = FLinhas.find(numero);
        if (anterior == FLinhas.end()) FLinhas.emplace(numero, linha);
        if (!q->IsEmpty()) {
            if (q->FieldByName("PERMITIDA")->AsInteger() != 1)
                return "A Caixa número (" + numero_citado + ") já foi importada em outra empresa";
            return "A Caixa número (" + numero_citado + ") já foi importada no arquivo (" +
                   q->FieldByName("NOME_ARQUIVO")->AsString() + ")";
        }
        if (anterior != FLinhas.end())
            return "A Caixa número (" + numero_citado + ") já foi informada na linha " +
                   std::to_string(anterior->second) + " deste arquivo";
        return "";
    }

    std::optional<double> ProdutoFornecedor(const std::string& codigo) override {
        auto q =
            kit::CallQuery({"SELECT P.SEQUENCIAL_PRODUTO\n"
                            "  FROM KORVA_VEN.PRODUTO P,\n"
                            "       KORVA_MAT.MATERIAL M,\n"
                            "       KORVA_MAT.MATERIAL_FORNECEDOR MF\n"
                            " WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
                            "   AND MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
                            "   AND MF.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR\n"
                            "   AND MF.CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR"});
        q->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(FFornecedor);
        q->ParamByName("CODIGO_MATERIAL_FORNECEDOR")->SetAsString(Trim(codigo));
        q->Open();
        if (q->IsEmpty()) return std::nullopt;
        return q->Fields()[0]->AsFloat();
    }

private:
    double FFornecedor;
    std::string FArquivo;
    std::map<std::string, int> FLinhas;  // box number -> the first line that gave it
};

// The form as the readers see it: its inconsistency list and its status line and progress bar.
class TListaDetalhe : public ListaInconsistencias, public ProgressoLeitura {
public:
    explicit TListaDetalhe(TF_OrdemRecebimentoImportarProdutoDetalhe& f) : F(f) {}
    void GravaInconsistencia(int id_arquivo, int linha, const std::string& arquivo, const std::string& posicao,
                             const std::string& conteudo, const std::string& erro) override {
        F.GravaInconsistencia(id_arquivo, linha, Variant(arquivo), Variant(posicao), Variant(conteudo), Variant(erro));
    }
    void Status(const std::string& texto) override {
        F.lblStatusImportacao->Caption = texto;
        F.lblStatusImportacao->Repaint();
    }
    void Maximo(int maximo) override {
        F.ProgressBar->Min = 0;
        F.ProgressBar->Max = maximo;
    }
    void Posicao(int posicao) override { F.ProgressBar->Position = posicao; }
    void Passo() override { ++F.ProgressBar->Position; }

private:
    TF_OrdemRecebimentoImportarProdutoDetalhe& F;
};

void TF_OrdemRecebimentoImportarProdutoDetalhe::btnAdicionaArquivoClick(TObject*) {
    auto layout = kit::CallQuery(
        {"SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = "
         ":CHAVE"});
    layout->ParamByName("CHAVE")->SetAsFloat(DadosArquivoHeader.id_layout_arquivo_exp_rec);
    layout->Open();
    int id_layout = layout->IsEmpty() ? 0 : layout->Fields()[0]->AsInteger();
    if (!VerificaLayoutFornecedor(id_layout, DadosArquivoHeader.fornecedor)) {
        MessageDlg(
            "Para importar um arquivo com layout diferente do que ja foi importado nesta Ordem de Recebimento, "
            "é necessário fazer a exclusão de todos os itens importados e realizar o processo novamente, "
            "utilizando sempre arquivos de mesmo layout!.\rPor favor verifique.",
            mtWarning, mbOK);
        if (Q_ItensImportados->IsEmpty()) Close();
        Abort();
    }
    if (!btnAdicionaArquivo->Enabled()) return;
    auto ler = [&](const std::string& caminho) {
        if (MessageDlg(kImportarArquivo, mtConfirmation, mbYes | mbNo) != mrYes) return;
        LimpaInconsistencias();
        ImportarArquivo(caminho, id_layout);
        AbreItens();
    };
    try {
        if (MainTable->State() == dsEdit || MainTable->State() == dsInsert) Grava();
        std::string caminho = edtCaminhoArquivo->Text();
        if (!Trim(caminho).empty()) {
            if (!ExisteArquivo(caminho)) throw Exception("Arquivo informado não localizado. Por favor verifique.");
            ler(caminho);
        } else if (OpenDialog->Execute()) {
            edtCaminhoArquivo->SetText(OpenDialog->FileName);
            if (ExisteArquivo(OpenDialog->FileName)) ler(OpenDialog->FileName);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        MessageDlg("Falha ao importar o arquivo.\r" + e.Message, mtError, mbOK);
        edtCaminhoArquivo->Clear();
    }
    MainTable->Edit();
    habilitaControles(StatusAtual());
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::ImportarArquivo(const std::string& caminho, int id_layout) {
    const Variant empresa = MainTable->FieldByName("CODIGO_EMPRESA")->Value();
    if (empresa.IsNull() || empresa.AsDouble() == 0)
        throw Exception("ATENÇÃO! É necessário informar a empresa. Por favor verifique.");
    const Variant fornecedor = MainTable->FieldByName("CODIGO_FORNECEDOR")->Value();
    if (fornecedor.IsNull() || fornecedor.AsDouble() == 0)
        throw Exception("ATENÇÃO! É necessário informar o fornecedor. Por favor verifique.");
    if (!ExisteArquivo(caminho)) throw Exception("ATENÇÃO! Aquivo informado não existe. Por favor verifique.");
    Q_TipoLayout->Close();
    Q_TipoLayout->ParamByName("ID_LAYOUT")->SetAsInteger(id_layout);
    Q_TipoLayout->Open();
    int tipo = Q_TipoLayout->IsEmpty() ? 0 : Q_TipoLayout->FieldByName("TIPO")->AsInteger();
    const std::string formato = Q_TipoLayout->IsEmpty() ? "" : Q_TipoLayout->FieldByName("FORMATO")->AsString();
    Q_TipoLayout->Close();
    LeArquivo(caminho, id_layout, tipo, formato);
}

// The reader frame: the reader checks the whole file into the inconsistency list; a clean file is stored
// with one row per box in one transaction, so a refused file leaves nothing; any failure marks the
// import "D" and is shown once.
void TF_OrdemRecebimentoImportarProdutoDetalhe::LeArquivo(const std::string& caminho, int id_layout, int tipo,
                                                          const std::string& formato) {
    const TLeitor leitor = LeitorDoTipo(tipo, formato);
    TConsultasLeitorBanco consultas;
    TListaDetalhe lista(*this);
    const double fornecedor = MainTable->FieldByName("CODIGO_FORNECEDOR")->AsFloat();
    TContextoLeitura contexto;
    contexto.NomeArquivo = NomeSemPasta(caminho);
    contexto.Documento = DadosArquivoHeader.documento;
    contexto.Serie = DadosArquivoHeader.serie;
    contexto.Fornecedor = fornecedor;
    contexto.IdLayout = id_layout;
    TVerificacoesDetalhe verificacoes(fornecedor, contexto.NomeArquivo);
    contexto.Verificacoes = &verificacoes;
    contexto.Consultas = &consultas;
    contexto.Inconsistencias = &lista;
    contexto.Progresso = &lista;
    // A wrong setting is the installation's fault, not the file's: it stops the reading before it starts,
    // and the import keeps its status.
    const std::uintmax_t maximo = TamanhoMaximoMB();

    Q_Transacao->Open();
    gerouInconsistencia = false;
    // A report of an earlier reading is not this reading's.
    B_Inconsistencia->SetEnabled(false);
    TDatabase* banco = Q_Transacao->Database();
    kit::WaitCursor cursor;
    // Whatever ends the reading, out of memory included, its transaction does not stay open with rows in it.
    vcl::ScopeExit fecha([&] {
        try {
            if (banco->InTransaction()) banco->Rollback();
        } catch (const std::exception&) {
            // The connection is already failing; the reading's own failure is the one to report.
        }
        Q_Transacao->Close();
    });
    try {
        banco->StartTransaction();
        VerificaExtensaoArquivo(contexto.NomeArquivo, leitor.Extensao);
        VerificaTamanho(caminho, maximo);
        contexto.Texto = ReadFileBytes(caminho);
        // The JSON reader decodes the file as a whole; its stored lines are that text, decoded once.
        contexto.Linhas = tipo == 4 ? SplitLines(Utf8OrWin1252(contexto.Texto)) : SplitWin1252Lines(contexto.Texto);
        pnlProcessoImportacao->SetVisible(true);
        TItensImportados itens = leitor.Ler(contexto);

        lista.Status("Importando Arquivo...");
        lista.Posicao(0);
        const double id_arquivo = ProximoSequencial("KORVA_VEN.SQ_IMPORTACAO_PRODUTO_ARQUIVO");
        auto falha = [&](const std::string& frase, const std::string& texto) {
            edtCaminhoArquivo->SelectAll();
            lista.Status("");
            lista.Posicao(0);
            throw ELeituraArquivo(frase + "\rErro: " + texto + "\rProcessamento Cancelado !");
        };
        try {
            std::string texto;
            for (const auto& linha : contexto.Linhas) texto += linha + "\r\n";
            auto arquivo =
                kit::CallQuery({"INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO\n"
                                "      (ID_IMPORTACAO_PRODUTO_ARQUIVO, ID_IMPORTACAO_PRODUTO, NOME_ARQUIVO, "
                                "ID_LAYOUT_ARQUIVO_EXP_REC, "
                                "ARQUIVO)\n"
                                "VALUES (:ID_IMPORTACAO_PRODUTO_ARQUIVO, :ID_IMPORTACAO_PRODUTO, :NOME_ARQUIVO, "
                                ":ID_LAYOUT_ARQUIVO_EXP_REC, :ARQUIVO)"});
            arquivo->ParamByName("ID_IMPORTACAO_PRODUTO_ARQUIVO")->SetAsFloat(id_arquivo);
            arquivo->ParamByName("ID_IMPORTACAO_PRODUTO")
                ->SetValue(MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->Value());
            arquivo->ParamByName("NOME_ARQUIVO")->SetAsString(contexto.NomeArquivo);
            arquivo->ParamByName("ID_LAYOUT_ARQUIVO_EXP_REC")
                ->SetValue(leitor.LayoutDoArgumento ? Variant(double(id_layout))
                                                    : MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
            arquivo->ParamByName("ARQUIVO")->SetAsMemo(texto);
            arquivo->ExecSQL();
        } catch (const EDatabaseError& e) {
            falha("Falha ao gravar o arquivo.", e.Message);
        }
        int numero = leitor.PrimeiraLinha;
        for (const auto& item : itens) {
            try {
                std::string colunas = "ID_IMPORTACAO_PRODUTO_ITEM, ID_IMPORTACAO_PRODUTO_ARQUIVO";
                std::string valores = ":ID_IMPORTACAO_PRODUTO_ITEM, :ID_IMPORTACAO_PRODUTO_ARQUIVO";
                for (const auto& c : item) {
                    colunas += ", " + c.Coluna;
                    valores += ", :" + c.Coluna;
                }
                auto insere = kit::CallQuery(
                    {"INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ITEM (" + colunas + ")\nVALUES (" + valores + ")"});
                insere->ParamByName("ID_IMPORTACAO_PRODUTO_ITEM")
                    ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_IMPORTACAO_PRODUTO_ITEM"));
                insere->ParamByName("ID_IMPORTACAO_PRODUTO_ARQUIVO")->SetAsFloat(id_arquivo);
                for (const auto& c : item) {
                    TParam* p = insere->ParamByName(c.Coluna);
                    if (c.Valor.IsNull())
                        p->Clear();
                    else if (c.Valor.VarType() == varDate)
                        p->SetAsDateTime(c.Valor.AsDateTime());
                    else if (EhTexto(c.Valor))
                        p->SetAsString(c.Valor.AsString());
                    else
                        p->SetAsFloat(c.Valor.AsDouble());
                }
                insere->ExecSQL();
            } catch (const EDatabaseError& e) {
                falha("Falha ao gravar os itens do arquivo.", "Linha " + std::to_string(numero) + ": " + e.Message);
            }
            lista.Passo();
            ++numero;
        }
        banco->Commit();
        lista.Posicao(0);
        lista.Status("Importação do Arquivo Concluída!");
    } catch (const Exception& e) {
        if (banco->InTransaction()) banco->Rollback();
        // Only the gate after the content pass has a report: a structure failure stops at its line.
        if (dynamic_cast<const EInconsistenciasArquivo*>(&e)) B_Inconsistencia->SetEnabled(true);
        Application->MessageBox(e.Message, "Erro", MB_ICONERROR);
        MainTable->Edit();
        MainTable->FieldByName("STATUS")->SetAsString("D");
        Grava();
        B_InconsistenciaClick(B_Inconsistencia);
    }
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::btnRemoveArquivoClick(TObject*) {
    if (!btnRemoveArquivo->Enabled()) return;
    FocaControle(edtCaminhoArquivo);
    const std::string id_importacao = FloatToStr(MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->AsFloat());
    Variant escolhido = F_PesquisaGlobal5->Open(
        "SELECT ID_IMPORTACAO_PRODUTO_ARQUIVO \"Código\", NOME_ARQUIVO \"Arquivo\"\n"
        "  FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO\n"
        " WHERE ID_IMPORTACAO_PRODUTO = " +
            id_importacao,
        1, 2, 3, pgWordSearch, "");
    if (!escolhido.IsNull() &&
        MessageDlg("Deseja remover o arquivo selecionado?", mtConfirmation, mbYes | mbNo) == mrYes) {
        edtCaminhoArquivo->SetText(RetornaCampo("KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO", "NOME_ARQUIVO",
                                                "ID_IMPORTACAO_PRODUTO_ARQUIVO", "", escolhido)
                                       .AsString());
        std::string status = StatusAtual();
        if (status == "D" || status == "P") {
            try {
                auto remove = kit::CallQuery(
                    {"BEGIN\n"
                     "  DELETE FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM WHERE ID_IMPORTACAO_PRODUTO_ARQUIVO = "
                     ":ID_ARQUIVO;\n"
                     "  DELETE FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO WHERE ID_IMPORTACAO_PRODUTO_ARQUIVO = "
                     ":ID_ARQUIVO;\n"
                     "END;"});
                remove->ParamByName("ID_ARQUIVO")->SetValue(escolhido);
                remove->ExecSQL();
                AbreItens();
            } catch (const EDatabaseError& e) {
                Application->MessageBox("Falha ao remover o arquivo selecionado. " + e.Message, "Erro", MB_ICONERROR);
            }
        } else {
            MessageDlg(
                "ATENÇÃO! A remoção de arquivos poderá ser feita somente para registros \"Pendentes\" e "
                "\"Divergentes\". Por favor verifique.",
                mtWarning, mbOK);
        }
    }
    edtCaminhoArquivo->Clear();
    habilitaControles(StatusAtual());
}

// ---- The inconsistency report

void TF_OrdemRecebimentoImportarProdutoDetalhe::CriaRelInconsistencia() {
    using kit::ReportLabel, kit::ReportLine, kit::ReportText;
    ppDBInconsistencia = std::make_unique<TppDBPipeline>();
    ppDBInconsistencia->DataSet = Q_Inconsistencia;
    ppRelInconsistencia = std::make_unique<TppReport>();
    TppReport& r = *ppRelInconsistencia;
    r.Units = report::Units::Millimeters;
    r.Page.Orientation = report::poPortrait;
    r.Page.DocumentName = "Importação de Produtos";
    r.Pipeline = ppDBInconsistencia.get();
    const double largura = r.Page.PageWidth() - r.Page.LeftMargin - r.Page.RightMargin;

    auto* cabecalho = r.AddBand(report::BandKind::PageHeader, "ppHeaderBand1");
    cabecalho->Height = 26;
    auto* titulo = ReportLabel(cabecalho, "ppLabel1", "Importação de Produtos", 0, 1, largura);
    titulo->Font.Size = 14;
    titulo->Font.Bold = true;
    titulo->Height = 7;
    titulo->Alignment = report::taCenter;
    ReportLine(cabecalho, "ppLine1", 9, largura);
    ReportLabel(cabecalho, "ppLabel2", "Arquivo:", 0, 11, 16)->Font.Bold = true;
    auto* arquivo = ReportText<TppDBText>(cabecalho, "ppDBTextArquivo", 17, 11, largura - 17);
    arquivo->Pipeline = ppDBInconsistencia.get();
    arquivo->DataField = "ARQUIVO";
    struct Coluna {
        const char* campo;
        const char* titulo;
        double esquerda, largura;
    };
    const Coluna colunas[] = {{"LINHA", "Linha", 0, 14},
                              {"POSICAO", "Posição", 15, 40},
                              {"CONTEUDO", "Conteúdo", 56, 45},
                              {"ERRO", "Erro", 102, largura - 102}};
    for (const auto& c : colunas)
        ReportLabel(cabecalho, (std::string("ppTitulo") + c.campo).c_str(), c.titulo, c.esquerda, 18, c.largura)
            ->Font.Bold = true;
    ReportLine(cabecalho, "ppLine2", 24, largura);

    auto* detalhe = r.AddBand(report::BandKind::Detail, "ppDetailBand1");
    detalhe->Height = 5;
    detalhe->PrintHeight = report::PrintHeightMode::Dynamic;
    for (const auto& c : colunas) {
        auto* m =
            ReportText<TppDBMemo>(detalhe, (std::string("ppDBMemo") + c.campo).c_str(), c.esquerda, 0.5, c.largura);
        m->Pipeline = ppDBInconsistencia.get();
        m->DataField = c.campo;
        m->Stretch = true;
    }

    auto* rodape = r.AddBand(report::BandKind::PageFooter, "ppFooterBand1");
    rodape->Height = 9;
    ReportLine(rodape, "ppLine3", 1, largura);
    ReportLabel(rodape, "ppLabel10", "KORVA - Sistemas Corporativos - RB", 0, 3, 80);
    ReportLabel(rodape, "ppLabel11", "Emissão:", 110, 3, 14);
    auto* emissao = ReportText<TppSystemVariable>(rodape, "ppSystemVariable1", 125, 3, 30);
    emissao->VarType = report::SystemVariable::PrintDateTime;
    auto* pagina = ReportText<TppSystemVariable>(rodape, "ppSystemVariable2", 160, 3, largura - 160);
    pagina->VarType = report::SystemVariable::PageSetDesc;  // "Página n de N"
    pagina->Alignment = report::taRightJustify;
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::B_InconsistenciaClick(TObject*) {
    if (!B_Inconsistencia->Enabled()) return;
    ppRelInconsistencia->DeviceType = "Screen";
    auto* preview = vcl::CreateForm<TF_Preview>(this);
    vcl::ScopeExit libera([preview] { preview->Release(); });
    Q_Inconsistencia->First();
    preview->Execute(ppRelInconsistencia.get());
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::B_LayoutClick(TObject*) {
    ImprimeLayoutArquivo(this, DadosArquivoHeader.id_layout_arquivo_exp_rec);
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::btnImprimirClick(TObject*) {
    dxGridItensLink->Contents = GridLinkContentsOf(*cxGridItensDBTableView);
    auto relatorio = dxGridItensLink->BuildReport();
    auto* preview = vcl::CreateForm<TF_Preview>(this);
    vcl::ScopeExit libera([preview] { preview->Release(); });
    preview->Execute(relatorio.get());
}

// ---- The import into the receipt order and its undo

void TF_OrdemRecebimentoImportarProdutoDetalhe::B_ImportarClick(TObject*) {
    if (B_Importar->Enabled()) {
        if (!Q_ItensImportados->IsEmpty()) {
            if (B_Importar->Caption != "&Importar")
                DesfazImportacao();
            else
                GerarConsistenciaRecepcao();
            habilitaControles(StatusAtual());
        } else {
            MessageDlg("Não Existem itens a serem importados!", mtError, mbOK);
        }
    }
    ReabreConsistenciaLeituraOrdem();
}

// The expected boxes, the dispatch list, the links back and the import's "I" commit together: a failure
// leaves none of them, and the import is marked "D".
void TF_OrdemRecebimentoImportarProdutoDetalhe::GerarConsistenciaRecepcao() {
    Q_Transacao->Open();
    TDatabase* banco = Q_Transacao->Database();
    try {
        banco->StartTransaction();
        std::string status = StatusAtual();
        if (status != "D" && status != "P")
            throw Exception(
                "ATENÇÃO! Para Gerar Consistencia Item Recepção a importação de produtos\r\n"
                "deverá estar com a situação Pendente ou Divergente. Por favor verifique.");
        const Variant empresa = MainTable->FieldByName("CODIGO_EMPRESA")->Value();
        auto movimento =
            kit::CallQuery({"SELECT TM.CODIGO_TIPO_MOVIMENTACAO, TM.ESPECIE_RELACIONADA\n"
                            "  FROM KORVA_MAT.TIPO_MOVIMENTACAO TM, KORVA_PCP.PARAMETROS PP\n"
                            " WHERE TM.CODIGO_TIPO_MOVIMENTACAO = PP.RECEPCAO_IMPORTACAO_PRODUTO\n"
                            "   AND PP.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
        movimento->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
        movimento->Open();
        if (movimento->IsEmpty())
            throw Exception(
                "ATENÇÃO! Deverá ser parametrizado o Tipo de Movimentação para Recepção de Importação de "
                "Produtos\r\nParâmetros Produção, aba Estoque, sub aba Recepção. Por favor verifique.");
        Variant romaneio = MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->Value();
        if (romaneio.IsNull()) {
            romaneio = Variant(ProximoSequencial("KORVA_VEN.SQ_ROMANEIO"));
            auto insere = kit::CallQuery(
                {"INSERT INTO KORVA_VEN.ROMANEIO\n"
                 "      (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, FRETE, KM_FINAL, KM_INICIAL, VALE,\n"
                 "       EXPEDIDO, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO,\n"
                 "       NAO_POSSUI_CHEQUE, LIBERADO, VALOR_FRETE, PAGAR_DESCARGA, PAGAR_ENTREGA,\n"
                 "       DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM)\n"
                 "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, TRUNC(SYSDATE), TRUNC(SYSDATE), 'D', 0, 0, 0,\n"
                 "       1, 0, 0, 0, 0, 0,\n"
                 "       0, 1, 0, 0, 0,\n"
                 "       0, 0)"});
            insere->ParamByName("SEQUENCIAL_ROMANEIO")->SetValue(romaneio);
            insere->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
            insere->ExecSQL();
        }
        auto consistencia = kit::CallQuery(
            {"INSERT INTO KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO\n"
             "      (ID_CONSISTENCIA_ITEM_RECEPCAO, CODIGO_EMPRESA_ORIGEM, CODIGO_EMPRESA_DESTINO, "
             "SEQUENCIAL_ROMANEIO,\n"
             "       NUMERO_CAIXA, DATA_PRODUCAO, DATA_IMPRESSA, SEQUENCIAL_PRODUTO, PESO, TIPO_MOVIMENTO,\n"
             "       ESPECIE_MOVIMENTO, ESTORNO, SEGUNDA_VIA, REPROCESSAMENTO, REIMPRESSAO, QUANTIDADE, TARA_TOTAL,\n"
             "       TARA_EMBALAGEM, TARA_CAIXA, DATA_VALIDADE, NUMERO_DOCUMENTO, NUMERO_NOTA_SAIDA, SERIE,\n"
             "       banda, sequencia_abate, data_abate, id_especie, sexo, id_idade, dia, id_registro_abate,\n"
             "       cnpj_fornecedor, id_pallet, sequencial_produto_pallet, destino_pallet,\n"
             "       desmontar_automatico_pallet, tipo_pallet, tara_pallet, tara_rack_pallet, tara_strech_pallet,\n"
             "       tara_cantoneira_pallet, codigo_sif)\n"
             "VALUES (:ID_CONSISTENCIA_ITEM_RECEPCAO, :CODIGO_EMPRESA_ORIGEM, :CODIGO_EMPRESA_DESTINO,\n"
             "       :SEQUENCIAL_ROMANEIO, :NUMERO_CAIXA, :DATA_PRODUCAO, :DATA_IMPRESSA, :SEQUENCIAL_PRODUTO, :PESO,\n"
             "       :TIPO_MOVIMENTO, :ESPECIE_MOVIMENTO, 0, 0, 0, 0, :QUANTIDADE, :TARA_TOTAL, :TARA_EMBALAGEM,\n"
             "       :TARA_CAIXA, :DATA_VALIDADE, :NUMERO_DOCUMENTO, :NUMERO_NOTA_SAIDA, :SERIE,\n"
             "       :banda, :sequencia_abate, :data_abate, :id_especie, :sexo, :id_idade, :dia, :id_registro_abate,\n"
             "       :cnpj_fornecedor, :id_pallet, :sequencial_produto_pallet, :destino_pallet,\n"
             "       :desmontar_automatico_pallet, :tipo_pallet, :tara_pallet, :tara_rack_pallet, "
             ":tara_strech_pallet,\n"
             "       :tara_cantoneira_pallet, :codigo_sif)"});
        auto liga =
            kit::CallQuery({"UPDATE KORVA_VEN.IMPORTACAO_PRODUTO_ITEM\n"
                            "   SET ID_CONSISTENCIA_ITEM_RECEPCAO = :ID_CONSISTENCIA_ITEM_RECEPCAO\n"
                            " WHERE ID_IMPORTACAO_PRODUTO_ITEM = :ID_IMPORTACAO_PRODUTO_ITEM"});
        TQuery& item = *Q_ItensImportados;
        auto valor = [&](const char* campo) { return item.FieldByName(campo)->Value(); };
        // A Null keeps the column's type, so the statement binds it as the column declares it.
        auto liga_valor = [&](const char* parametro, const Variant& v, TFieldType tipo) {
            TParam* p = consistencia->ParamByName(parametro);
            if (v.IsNull()) {
                p->Clear();
                p->DataType = tipo;
            } else if (tipo == ftDateTime) {
                p->SetAsDateTime(v.AsDateTime());
            } else if (tipo == ftString) {
                p->SetAsString(v.AsString());
            } else {
                p->SetAsFloat(v.AsDouble());
            }
        };
        auto numero = [&](const char* parametro, const Variant& v) { liga_valor(parametro, v, ftFloat); };
        auto data = [&](const char* parametro, const Variant& v) { liga_valor(parametro, v, ftDateTime); };
        auto texto = [&](const char* parametro, const Variant& v) { liga_valor(parametro, v, ftString); };
        for (item.First(); !item.Eof(); item.Next()) {
            const double id = ProximoSequencial("KORVA_VEN.SQ_CONSISTENCIA_ITEM_RECEPCAO");
            const Variant pallet = valor("ID_PALLET");
            const bool paletizado = !pallet.IsNull() && pallet.AsDouble() > 0;
            const Variant nulo = Variant::MakeNull();
            numero("ID_CONSISTENCIA_ITEM_RECEPCAO", Variant(id));
            numero("CODIGO_EMPRESA_ORIGEM", empresa);
            numero("CODIGO_EMPRESA_DESTINO", empresa);
            numero("SEQUENCIAL_ROMANEIO", romaneio);
            texto("NUMERO_CAIXA", valor("NUMERO_CAIXA"));
            data("DATA_PRODUCAO", valor("DATA_PRODUCAO"));
            data("DATA_IMPRESSA", valor("DATA_PRODUCAO"));
            numero("SEQUENCIAL_PRODUTO", valor("SEQUENCIAL_PRODUTO"));
            numero("PESO", valor("PESO_LIQUIDO"));
            numero("TIPO_MOVIMENTO", movimento->FieldByName("CODIGO_TIPO_MOVIMENTACAO")->Value());
            texto("ESPECIE_MOVIMENTO", movimento->FieldByName("ESPECIE_RELACIONADA")->Value());
            numero("QUANTIDADE", valor("QUANTIDADE"));
            numero("TARA_TOTAL", valor("TARA_TOTAL"));
            numero("TARA_EMBALAGEM", valor("TARA_INTERNA"));
            numero("TARA_CAIXA", valor("TARA_EXTERNA"));
            data("DATA_VALIDADE", valor("DATA_VALIDADE"));
            numero("NUMERO_DOCUMENTO", Variant(DadosArquivoHeader.documento));
            numero("NUMERO_NOTA_SAIDA", Variant(DadosArquivoHeader.documento));
            numero("SERIE", Variant(DadosArquivoHeader.serie));
            texto("banda", valor("BANDA"));
            numero("sequencia_abate", valor("SEQUENCIA_ABATE"));
            data("data_abate", valor("DATA_ABATE"));
            numero("id_especie", valor("ID_ESPECIE"));
            texto("sexo", valor("SEXO"));
            numero("id_idade", valor("ID_IDADE"));
            texto("dia", valor("DIA"));
            numero("id_registro_abate", valor("ID_REGISTRO_ABATE"));
            const Variant cnpj = valor("CNPJ_FORNECEDOR");
            consistencia->ParamByName("cnpj_fornecedor")->SetAsString(cnpj.IsNull() ? "" : cnpj.AsString());
            numero("id_pallet", paletizado ? pallet : nulo);
            numero("sequencial_produto_pallet", paletizado ? valor("SEQUENCIAL_PRODUTO") : nulo);
            texto("destino_pallet", paletizado ? Variant("PRD") : nulo);
            numero("desmontar_automatico_pallet",
                   paletizado ? Variant(RetornaDesmontarPallet(empresa.AsDouble())) : nulo);
            texto("tipo_pallet", paletizado ? Variant("N") : nulo);
            numero("tara_pallet", paletizado ? valor("TARA_PALLET") : nulo);
            numero("tara_rack_pallet", paletizado ? valor("TARA_RACK") : nulo);
            numero("tara_strech_pallet", paletizado ? valor("TARA_STRECH") : nulo);
            numero("tara_cantoneira_pallet", paletizado ? valor("TARA_CANTONEIRA") : nulo);
            texto("codigo_sif", valor("CODIGO_SIF"));
            consistencia->ExecSQL();
            liga->ParamByName("ID_CONSISTENCIA_ITEM_RECEPCAO")->SetAsFloat(id);
            liga->ParamByName("ID_IMPORTACAO_PRODUTO_ITEM")->SetValue(valor("ID_IMPORTACAO_PRODUTO_ITEM"));
            liga->ExecSQL();
        }
        MainTable->Edit();
        MainTable->FieldByName("STATUS")->SetAsString("I");
        MainTable->FieldByName("DATA_IMPORTACAO")->SetAsDateTime(RetornaDataServidor());
        MainTable->FieldByName("USUARIO_PROCESSAMENTO")->SetAsString(RetornaUsuario());
        MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->SetValue(romaneio);
        Grava();
    } catch (const Exception& e) {
        if (banco->InTransaction()) banco->Rollback();
        // What the failed save left in the row (a dispatch list rolled back with it) goes.
        if (MainTable->State() == dsEdit || MainTable->State() == dsInsert) MainTable->Cancel();
        MainTable->CancelUpdates();
        Application->MessageBox(e.Message, "Erro", MB_ICONERROR);
        MainTable->Edit();
        MainTable->FieldByName("STATUS")->SetAsString("D");
        Grava();
    }
    if (MainTable->State() != dsEdit) MainTable->Edit();
    Q_Transacao->Close();
}

void TF_OrdemRecebimentoImportarProdutoDetalhe::DesfazImportacao() {
    Q_Transacao->Open();
    TDatabase* banco = Q_Transacao->Database();
    try {
        banco->StartTransaction();
        const Variant romaneio = MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->Value();
        auto recepcao =
            kit::CallQuery({"SELECT ID_RECEPCAO_PRODUTO, DATA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO\n"
                            " WHERE NUMERO_ROMANEIO = :NUMERO_ROMANEIO"});
        recepcao->ParamByName("NUMERO_ROMANEIO")->SetValue(romaneio);
        recepcao->Open();
        if (!recepcao->IsEmpty())
            throw Exception(MensagemRomaneioEmUso(romaneio.IsNull() ? "" : romaneio.AsString(),
                                                  recepcao->FieldByName("ID_RECEPCAO_PRODUTO")->AsString(),
                                                  recepcao->FieldByName("DATA_RECEPCAO")->AsString()));
        try {
            auto desfaz = kit::CallQuery(
                {"BEGIN\n"
                 "  UPDATE KORVA_VEN.IMPORTACAO_PRODUTO_ITEM SET ID_CONSISTENCIA_ITEM_RECEPCAO = NULL\n"
                 "   WHERE ID_IMPORTACAO_PRODUTO_ARQUIVO IN (SELECT ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
                 "                                             FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO\n"
                 "                                            WHERE ID_IMPORTACAO_PRODUTO = :ID_IMPORTACAO_PRODUTO);\n"
                 "  DELETE FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO WHERE SEQUENCIAL_ROMANEIO = "
                 ":SEQUENCIAL_ROMANEIO;\n"
                 "END;"});
            desfaz->ParamByName("ID_IMPORTACAO_PRODUTO")
                ->SetValue(MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->Value());
            desfaz->ParamByName("SEQUENCIAL_ROMANEIO")->SetValue(romaneio);
            desfaz->ExecSQL();
            MainTable->Edit();
            MainTable->FieldByName("STATUS")->SetAsString("P");
            MainTable->FieldByName("DATA_IMPORTACAO")->Clear();
            MainTable->FieldByName("USUARIO_PROCESSAMENTO")->Clear();
            Grava();
        } catch (const Exception& e) {
            throw Exception("Falha ao desfazer importação dos produtos. Erro: " + e.Message);
        }
    } catch (const Exception& e) {
        if (banco->InTransaction()) banco->Rollback();
        // A failed undo leaves the import as it was.
        if (MainTable->State() == dsEdit || MainTable->State() == dsInsert) MainTable->Cancel();
        MainTable->CancelUpdates();
        Application->MessageBox(e.Message, "Erro", MB_ICONERROR);
    }
    Q_Transacao->Close();
    if (MainTable->State() != dsEdit) MainTable->Edit();
}

/*
 * Builds and runs the tab of the receipt order form that keeps the order's traced items. One
 * cached query feeds two grids, a slaughter grid for orders of type A and a finished-product grid
 * for type P, and the order's own fields decide which one shows. Buttons, the change dialog and
 * search columns act on the query's records, whose events fill defaults, refuse incomplete records
 * and store what is posted. The state of the buttons is worked out again after records or order
 * settings change. CriaRastreabilidade has to run first, because the other methods use the
 * components it creates.
 */
#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalheRastreabilidadeAbate.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;
using ordem_detalhe::kLiberar;
using ordem_detalhe::Vazio;

namespace {

// The key list the delete gathers the selected records under.
constexpr int kChaveExclusao = 99;

// The background of imported cells and of the origin column, and the selected row's.
constexpr TColor kCorImportado = 0x00CEFFFF;  // RGB (255, 255, 206)
// TColor keeps blue in the high byte and red in the low one, so the hex reads backwards from the
// RGB: 0x6A is blue 106, 0x24 green 36 and 0x0A red 10.
constexpr TColor kCorSelecao = 0x006A240A;    // RGB (10, 36, 106)

// Abort raises the VCL's silent exception, so nothing after a call runs and callers need no
// return. Raised inside BeforePost, it also stops the post and leaves the record in edit.
[[noreturn]] void Recusa(const char* mensagem) {
    MessageDlg(mensagem, mtError, mbOK);
    Abort();
}

// The slaughter grid's columns: field, caption, width, editor, whether the record's origin decides that its
// cells can be edited, and whether the text can be typed (a search column takes its value from its button).
struct ColunaAbate {
    // Serves twice: as the dataset field and as the ending of the column's component name.
    const char* campo;
    const char* titulo;
    int largura;
    TcxEditorKind editor;
    bool por_origem;
    // False makes the text read-only, but a button column still opens for editing so that its
    // button can be used.
    bool digitavel;
};

// The grid shows the columns in this order. DESCLASSIFICACAO_DESCRICAO has a button but does not
// depend on the origin, so it stays open on imported records too.
const ColunaAbate kColunasAbate[] = {
    {"SELECIONA", "", 20, ekTextEdit, false, false},
    {"SEQUENCIA_ABATE", "Seq", 50, ekTextEdit, true, true},
    {"BANDA", "Banda", 40, ekTextEdit, true, true},
    {"DIA", "DIA", 40, ekTextEdit, true, true},
    {"CODIGO_PRODUTO", "Produto", 83, ekButtonEdit, true, false},
    // The description follows the product's button; typing into it would show what is not stored.
    {"DESCRICAO_PRODUTO", "Decrição", 88, ekTextEdit, false, false},
    {"SIF", "SIF", 50, ekTextEdit, true, true},
    {"DATA_ABATE", "Data Abate", 70, ekDateEdit, true, true},
    {"ESPECIE_GADO_DESCRICAO", "Espécie", 90, ekButtonEdit, true, false},
    {"SEXO", "Sexo", 40, ekComboBox, true, true},
    {"IDADE_DESCRICAO", "Idade", 90, ekButtonEdit, true, false},
    {"VALOR_PH", "pH", 40, ekTextEdit, true, true},
    {"DESCRICAO_RACA", "Raça", 90, ekButtonEdit, true, false},
    {"MATURACAO_SANITARIA", "Maturação", 60, ekTextEdit, true, true},
    {"DESCLASSIFICACAO_DESCRICAO", "Desclassificação Manual", 130, ekButtonEdit, false, false},
    {"ORIGEM", "Origem", 45, ekTextEdit, false, false},
};

// The finished-product grid: its bands and, under each, the columns (all read-only but the check).
struct ColunaProduto {
    // Written out in full because UNIDADE feeds two columns, and two components of one owner
    // cannot share a name.
    const char* nome;
    const char* campo;
    const char* titulo;
    // An index into kBandasProduto, from 0 to 5.
    int banda;
};

// The position is the band number the columns refer to: 3 is Programado and 4 is Recebido.
// Inserting a band here shifts the columns listed after it unless their numbers change too.
const char* const kBandasProduto[] = {"", "Documento", "", "Programado", "Recebido", ""};

// Captions and fields do not match by name: PESO is shown as Quantidade and QUANTIDADE as Volumes.
const ColunaProduto kColunasProduto[] = {
    {"grdRastreabProdutoAcabadoSELECIONA", "SELECIONA", "..", 0},
    {"grdRastreabProdutoAcabadoCODIGO_PRODUTO", "CODIGO_PRODUTO", "Produto", 0},
    {"grdRastreabProdutoAcabadoDESCRICAO_PRODUTO", "DESCRICAO_PRODUTO", "Descrição", 0},
    {"grdRastreabProdutoAcabadoID_RECEPCAO_ITEM_RASTREADO", "ID_RECEPCAO_ITEM_RASTREADO", "ID Rastr.", 0},
    {"grdRastreabProdutoAcabadoSIF", "SIF", "SIF", 0},
    {"grdRastreabProdutoAcabadoTIPO", "TIPO", "Tipo", 1},
    {"grdRastreabProdutoAcabadoDOCUMENTO", "DOCUMENTO", "Número", 1},
    {"grdRastreabProdutoAcabadoDATA_PRODUCAO", "DATA_PRODUCAO", "Data Produção", 2},
    {"grdRastreabProdutoAcabadoDATA_VALIDADE", "DATA_VALIDADE", "Data Validade", 2},
    {"grdRastreabProdutoAcabadoLOTE", "LOTE", "Lote", 2},
    {"grdRastreabProdutoAcabadoPESO", "PESO", "Quantidade", 3},
    {"grdRastreabProdutoAcabadoUNIDADE", "UNIDADE", "Und.", 3},
    {"grdRastreabProdutoAcabadoQUANTIDADE", "QUANTIDADE", "Volumes", 3},
    {"grdRastreabProdutoAcabadoPESO_RECEBIDO", "PESO_RECEBIDO", "Quantidade", 4},
    {"grdRastreabProdutoAcabadoUNIDADE_RECEBIDO", "UNIDADE", "Und.", 4},
    {"grdRastreabProdutoAcabadoVOLUME_RECEBIDO", "VOLUME_RECEBIDO", "Volumes", 4},
    {"grdRastreabProdutoAcabadoORIGEM", "ORIGEM", "Origem", 5},
};

// The written columns, as both write statements of the dataset set them.
const char* const kColunasGravadas[] = {"SIF",
                                        "DATA_ABATE",
                                        "SEQUENCIA_ABATE",
                                        "ID_ESPECIE",
                                        "SEXO",
                                        "ID_IDADE",
                                        "RESULTADO_CLASSIFICACAO",
                                        "MATURACAO_SANITARIA",
                                        "SEQUENCIAL_PRODUTO",
                                        "DIA",
                                        "BANDA",
                                        "ID_RACA",
                                        "MOTIVO_DESCLASSIFICACAO",
                                        "VALOR_PH",
                                        "LOTE",
                                        "DATA_PRODUCAO",
                                        "DATA_VALIDADE",
                                        "TIPO",
                                        "DOCUMENTO",
                                        "QUANTIDADE",
                                        "PESO"};

// Joins the written columns into one SET list, "SIF = :SIF, DATA_ABATE = :DATA_ABATE" and so on.
// The record's key, its order and its ORIGEM are not in that list, so a change can never move a
// record to another order or turn an imported one into a typed one.
std::string ModificaRastreabilidade() {
    std::string sql = "UPDATE KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n   SET ";
    bool primeiro = true;
    for (const char* c : kColunasGravadas) {
        sql += std::string(primeiro ? "" : ",\n       ") + c + " = :" + c;
        primeiro = false;
    }
    // The OLD_ prefix binds the key's value as it was fetched, so the right row is found whatever
    // the edited record holds.
    return sql + "\n WHERE ID_RECEPCAO_ITEM_RASTREADO = :OLD_ID_RECEPCAO_ITEM_RASTREADO";
}

// Adds the three columns the update leaves out. Names and values grow in the same loop, which
// keeps each value at the position of its column.
std::string InsereRastreabilidade() {
    std::string nomes = "ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO, ORIGEM";
    std::string valores = ":ID_RECEPCAO_ITEM_RASTREADO, :ID_RECEPCAO_PRODUTO, :ORIGEM";
    for (const char* c : kColunasGravadas) {
        nomes += std::string(", ") + c;
        valores += std::string(", :") + c;
    }
    return "INSERT INTO KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n  (" + nomes + ")\nVALUES\n  (" + valores + ")";
}

}  // namespace

// The handler uses the value the search returns as ID_ESPECIE_GADO, and stores it directly in the
// record's ID_ESPECIE.
const char* const kPesquisaEspecie =
    "SELECT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_GADO \"Código\",\n"
    "       DECODE(E.SEXO, 'F', 'FEMEA', 'MACHO') \"Sexo\"\n"
    "  FROM KORVA_PEC.ESPECIE_GADO E\n"
    " ORDER BY E.DESCRICAO";
// The search returns CODIGO_IDADE, while the record stores ID_IDADE, so the handler needs a second
// lookup to turn one into the other.
const char* const kPesquisaIdade =
    "SELECT I.DESCRICAO \"Descrição\", I.CODIGO_IDADE \"Código\"\n"
    "  FROM KORVA_PEC.IDADE I\n"
    " ORDER BY I.DESCRICAO";
// As with the age, the code chosen here is not what is stored: the handler looks up ID_RACA from
// it.
const char* const kPesquisaRaca =
    "SELECT R.DESCRICAO \"Descrição\", R.CODIGO_RACA \"Código\"\n"
    "  FROM KORVA_PEC.RACA R\n"
    " ORDER BY R.DESCRICAO";

// With abate true only products classified as 'CCO' are offered, otherwise the whole product
// table. The grid's product button passes true when the order is of type A.
std::string PesquisaProdutoRastreabilidade(bool abate) {
    return std::string(
               "SELECT P.DESCRICAO_FATURAMENTO \"Produto\", P.CODIGO_PRODUTO \"Código\"\n"
               "  FROM KORVA_VEN.PRODUTO P\n") +
           (abate ? " WHERE P.TIPO_CLASSIFICACAO = 'CCO'\n" : "") + " ORDER BY P.DESCRICAO_FATURAMENTO";
}

// The sanitary documents, the slaughter authorisation and the traced items.
void TF_OrdemRecebimentoDetalhe::CriaRastreabilidade() {
    using kit::Make, kit::On, kit::Field;
    using Self = TF_OrdemRecebimentoDetalhe;
    // The source of the order itself. Controls bound to it edit the order, while the two grids
    // below are bound to the traced items.
    TDataSource* ds = FLista->DS_MainTable;
    TbSRastreabilidade = kit::Sheet(*this, "TbSRastreabilidade", PageControl1, "Rastreabilidade");
    Label13 = kit::Label(*this, "Label13", TbSRastreabilidade, "Órgão Sanitário", nullptr);
    DBEdt_TipoOrgaoSanitario = Field<TDBEdit>(*this, "DBEdt_TipoOrgaoSanitario", TbSRastreabilidade, ds,
                                              "ORGAO_SANITARIO", {.Width = 60, .Enabled = false});
    Label14 = kit::Label(*this, "Label14", TbSRastreabilidade, "Documento", nullptr);
    DBEdt_OrgaoSanitario =
        Field<TDBEdit>(*this, "DBEdt_OrgaoSanitario", TbSRastreabilidade, ds, "SIF", {.Width = 60, .Enabled = false});
    DBEdt_NumeroCertificado = Field<TDBEdit>(*this, "DBEdt_NumeroCertificado", TbSRastreabilidade, ds,
                                             "CERTIFICADO_SANITARIO", {.Width = 100});
    cmbTipoCertificado = Field<TDBComboBox>(*this, "cmbTipoCertificado", TbSRastreabilidade, ds, "TIPO_CERTIFICADO",
                                            {.Width = 70, .Items = {"NF", "CSN", "GT", "DCPOA"}});
    ChkUtilizaRastreabilidade = kit::Check(*this, "ChkUtilizaRastreabilidade", TbSRastreabilidade, ds,
                                           "UTILIZA_RASTREABILIDADE_ABATE", {.Caption = "Utilizar Rastreabilidade"});
    ChkUtilizaRastreabilidade->OnClick = On(this, &Self::ChkUtilizaRastreabilidadeClick);
    // Groups the authorisation controls so they are shown, hidden and disabled together. Its
    // enabled state is also read by BotoesRastreabilidade, which keeps the import closed after an
    // open while this panel is disabled.
    Pnl_UtilizaRastreabilidade =
        Make<TPanel>(*this, "Pnl_UtilizaRastreabilidade", TbSRastreabilidade, {.Width = 600, .Height = 45});
    Label15 = kit::Label(*this, "Label15", Pnl_UtilizaRastreabilidade, "Habilitação", nullptr);
    DBEdt_Habilitacao = Field<TDBEdit>(*this, "DBEdt_Habilitacao", Pnl_UtilizaRastreabilidade, ds, "ID_DESTINO_ABATE",
                                       {.Width = 60, .OnExit = On(this, &Self::DBEdt_HabilitacaoExit)});
    Btn_Habilitacao = Make<TSpeedButton>(*this, "Btn_Habilitacao", Pnl_UtilizaRastreabilidade,
                                         {.OnClick = On(this, &Self::Btn_HabilitacaoClick)});
    kit::SearchKey(DBEdt_Habilitacao, Btn_Habilitacao);
    DBText4 = Field<TDBText>(*this, "DBText4", Pnl_UtilizaRastreabilidade, ds, "PROCEDENCIA");
    DBCkBIdentificaSeqBanda = kit::Check(*this, "DBCkBIdentificaSeqBanda", TbSRastreabilidade, ds,
                                         "UTILIZA_SEQUENCIA_PECA_BANDA", {.Caption = "Identificar peça por Seq/Banda"});
    DBCkBIdentificaSeqBanda->OnClick = On(this, &Self::DBCkBIdentificaSeqBandaClick);
    Label16 = kit::Label(*this, "Label16", TbSRastreabilidade, "Tipo de Rastreabilidade", nullptr);
    // The order stores CODIGO; the values the rest of the code acts on are "A" and "P".
    cmbTipoRastreabilidade =
        kit::LookUp<TDBLookupComboBox>(*this, "cmbTipoRastreabilidade", TbSRastreabilidade, ds, "TIPO_RASTREABILIDADE",
                                       DS_TipoRastreabilidade, "CODIGO", "DESCRICAO", {.Width = 160});
    // Two events lead to the same recalculation, so a type picked from the list and one changed
    // without opening it both take effect.
    cmbTipoRastreabilidade->OnCloseUp = On(this, &Self::cmbTipoRastreabilidadeCloseUp);
    cmbTipoRastreabilidade->OnExit = On(this, &Self::cmbTipoRastreabilidadeExit);
    btnRefresh = Make<TSpeedButton>(*this, "btnRefresh", TbSRastreabilidade,
                                    {.Caption = "Atualizar", .OnClick = On(this, &Self::btnRefreshClick)});
    Btn_AdicionaRastreabilidade =
        Make<TSpeedButton>(*this, "Btn_AdicionaRastreabilidade", TbSRastreabilidade,
                           {.Hint = "Adicionar", .OnClick = On(this, &Self::Btn_AdicionaRastreabilidadeClick)});
    Btn_ModificaRasteabilidade =
        Make<TSpeedButton>(*this, "Btn_ModificaRasteabilidade", TbSRastreabilidade,
                           {.Hint = "Alterar", .OnClick = On(this, &Self::Btn_ModificaRasteabilidadeClick)});
    Btn_ExcluirRastreabilidade =
        Make<TSpeedButton>(*this, "Btn_ExcluirRastreabilidade", TbSRastreabilidade,
                           {.Hint = "Excluir", .OnClick = On(this, &Self::Btn_ExcluirRastreabilidadeClick)});
    Btn_ImportaExcel =
        Make<TSpeedButton>(*this, "Btn_ImportaExcel", TbSRastreabilidade, {.Hint = "Importação dos Itens Rastreados"});
    Btn_Layout = Make<TSpeedButton>(*this, "Btn_Layout", TbSRastreabilidade, {.Hint = "Layout"});
    b_SelecionarTodos =
        Make<TSpeedButton>(*this, "b_SelecionarTodos", TbSRastreabilidade,
                           {.Hint = "Selecionar Todos", .OnClick = On(this, &Self::b_SelecionarTodosClick)});
    b_DesmarcarTodos =
        Make<TSpeedButton>(*this, "b_DesmarcarTodos", TbSRastreabilidade,
                           {.Hint = "Desmarcar Todos", .OnClick = On(this, &Self::b_DesmarcarTodosClick)});
    b_InverterSelecao =
        Make<TSpeedButton>(*this, "b_InverterSelecao", TbSRastreabilidade,
                           {.Hint = "Inverter Seleção", .OnClick = On(this, &Self::b_InverterSelecaoClick)});

    // SELECIONA is a constant 0, so marks live only in the loaded records and are gone after each
    // reopen. QTD_IMPORTADO counts the order's imported records and is the same on each row; the
    // delete compares its selection with it. VOLUME_RECEBIDO adds up received quantities for
    // products in KG and otherwise counts the receipt rows, with a count of 0 given as 1. The left
    // joins keep a record whose product, species, age, breed or reason is not filled in.
    Q_RastreabilidadeAbate = kit::Query(
        *this, "Q_RastreabilidadeAbate",
        {"SELECT /*PRG#7810*/ 0 SELECIONA, R.ID_RECEPCAO_ITEM_RASTREADO, R.ID_RECEPCAO_PRODUTO, R.SEQUENCIA_ABATE,\n"
         "       R.BANDA, R.DIA, R.SEQUENCIAL_PRODUTO, R.SIF, TRUNC(R.DATA_ABATE) DATA_ABATE, R.ID_ESPECIE, R.SEXO,\n"
         "       R.ID_IDADE, R.ID_RACA, R.VALOR_PH, R.MATURACAO_SANITARIA, R.RESULTADO_CLASSIFICACAO,\n"
         "       R.MOTIVO_DESCLASSIFICACAO, R.ID_CONSISTENCIA_ITEM_RECEPCAO, R.ORIGEM, R.TIPO, R.DOCUMENTO,\n"
         "       R.DATA_PRODUCAO, R.DATA_VALIDADE, R.LOTE, R.QUANTIDADE, R.PESO,\n"
         "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.PESO_LIQUIDO, P.CODIGO_UNIDADE_MEDIDA UNIDADE,\n"
         "       E.DESCRICAO ESPECIE_GADO_DESCRICAO, E.SEXO ESPECIE_GADO_SEXO,\n"
         "       DECODE(E.SEXO, 'F', 'FEMEA', 'MACHO') SEXO_DESCRICAO,\n"
         "       I.CODIGO_IDADE, I.DESCRICAO IDADE_DESCRICAO, RA.CODIGO_RACA, RA.DESCRICAO DESCRICAO_RACA,\n"
         "       M.DESCRICAO DESCLASSIFICACAO_DESCRICAO,\n"
         "       (SELECT COUNT(*) FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO X\n"
         "         WHERE X.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO AND X.ORIGEM = 'I') QTD_IMPORTADO,\n"
         "       (SELECT SUM(B.PESO) FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO B\n"
         "         WHERE B.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
         "           AND B.ID_RECEPCAO_ITEM_RASTREADO = R.ID_RECEPCAO_ITEM_RASTREADO) PESO_RECEBIDO,\n"
         "       CASE WHEN P.CODIGO_UNIDADE_MEDIDA = 'KG' THEN\n"
         "              (SELECT SUM(B.QUANTIDADE) FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO B\n"
         "                WHERE B.ID_RECEPCAO_ITEM_RASTREADO = R.ID_RECEPCAO_ITEM_RASTREADO)\n"
         "            ELSE (SELECT DECODE(COUNT(*), 0, 1, COUNT(*)) FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO B\n"
         "                   WHERE B.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
         "                     AND B.ID_RECEPCAO_ITEM_RASTREADO = R.ID_RECEPCAO_ITEM_RASTREADO) END VOLUME_RECEBIDO\n"
         "  FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO R\n"
         "  JOIN KORVA_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
         "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO\n"
         "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE\n"
         "  LEFT JOIN KORVA_PEC.IDADE I ON I.ID_IDADE = R.ID_IDADE\n"
         "  LEFT JOIN KORVA_PEC.RACA RA ON RA.ID_RACA = R.ID_RACA\n"
         "  LEFT JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = R.MOTIVO_DESCLASSIFICACAO\n"
         " WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY R.SEQUENCIA_ABATE, R.BANDA, P.CODIGO_PRODUTO"});
    // Edits stay in memory until ApplyUpdates sends them through the update object. That lets the
    // search handlers put joined descriptions into a record, though only RECEPCAO_ITEM_RASTREADO
    // is written.
    Q_RastreabilidadeAbate->SetCachedUpdates(true);
    Upd_RastreabilidadeAbate = Make<TUpdateSQL>(*this, "Upd_RastreabilidadeAbate", {}, [](TUpdateSQL& u) {
        u.ModifySQL().Add(ModificaRastreabilidade());
        u.InsertSQL().Add(InsereRastreabilidade());
        u.DeleteSQL().Add(
            "DELETE FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n"
            " WHERE ID_RECEPCAO_ITEM_RASTREADO = :OLD_ID_RECEPCAO_ITEM_RASTREADO");
    });
    Q_RastreabilidadeAbate->SetUpdateObject(Upd_RastreabilidadeAbate);
    // Because BeforeOpen supplies the order's key, any method can close and reopen the query
    // without setting its parameter.
    Q_RastreabilidadeAbate->BeforeOpen = On(this, &Self::Q_RastreabilidadeAbateBeforeOpen);
    Q_RastreabilidadeAbate->AfterOpen = On(this, &Self::Q_RastreabilidadeAbateAfterOpen);
    Q_RastreabilidadeAbate->AfterInsert = On(this, &Self::Q_RastreabilidadeAbateAfterInsert);
    Q_RastreabilidadeAbate->BeforePost = On(this, &Self::Q_RastreabilidadeAbateBeforePost);
    Q_RastreabilidadeAbate->AfterPost = On(this, &Self::Q_RastreabilidadeAbateAfterPost);
    Q_RastreabilidadeAbate->AfterDelete = On(this, &Self::Q_RastreabilidadeAbateAfterDelete);
    Q_RastreabilidadeAbate->AfterScroll = On(this, &Self::Q_RastreabilidadeAbateAfterScroll);
    DS_RastreabilidadeAbate = kit::Source(*this, "DS_RastreabilidadeAbate", Q_RastreabilidadeAbate);
    // Inserts straight into the table, so the defaults and checks in the events of
    // Q_RastreabilidadeAbate do not apply, and ORIGEM has to come in as a parameter. The rows show
    // in the grid only after that query is reopened.
    Q_ImportaItens = kit::Query(
        *this, "Q_ImportaItens",
        {"INSERT INTO KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n"
         "  (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO, SIF, DATA_ABATE, SEQUENCIA_ABATE, ID_ESPECIE, SEXO,\n"
         "   ID_IDADE, RESULTADO_CLASSIFICACAO, MATURACAO_SANITARIA, SEQUENCIAL_PRODUTO, DIA, BANDA, ID_RACA,\n"
         "   MOTIVO_DESCLASSIFICACAO, VALOR_PH, ORIGEM)\n"
         "VALUES\n"
         "  (:ID_RECEPCAO_ITEM_RASTREADO, :ID_RECEPCAO_PRODUTO, :SIF, :DATA_ABATE, :SEQUENCIA_ABATE, :ID_ESPECIE, "
         ":SEXO,\n"
         "   :ID_IDADE, :RESULTADO_CLASSIFICACAO, :MATURACAO_SANITARIA, :SEQUENCIAL_PRODUTO, :DIA, :BANDA, :ID_RACA,\n"
         "   :MOTIVO_DESCLASSIFICACAO, :VALOR_PH, :ORIGEM)"});

    cxGridRastreabilidade =
        Make<TcxGrid>(*this, "cxGridRastreabilidade", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    ViewRastreabilidade = Make<TcxGridDBTableView>(*this, "ViewRastreabilidade", cxGridRastreabilidade);
    ViewRastreabilidade->DataController.DataSource = DS_RastreabilidadeAbate;
    // The grid itself neither adds nor removes rows; that goes through the buttons, which apply
    // the rules on origin and selection.
    ViewRastreabilidade->OptionsData.Inserting = false;
    ViewRastreabilidade->OptionsData.Deleting = false;
    ViewRastreabilidade->OnCustomDrawCell = On(this, &Self::ViewRastreabilidadeCustomDrawCell);
    for (const auto& c : kColunasAbate) {
        Make<TcxGridDBColumn>(*this, std::string("ViewRastreabilidade") + c.campo, ViewRastreabilidade,
                              {.Caption = c.titulo, .Width = c.largura}, [&](TcxGridDBColumn& column) {
                                  column.DataBinding.FieldName = c.campo;
                                  column.Properties.Kind = c.editor;
                                  column.Properties.ReadOnly = !c.digitavel;
                                  // CODIGO_PRODUTO is read-only yet opens for editing, so its
                                  // button works; DESCRICAO_PRODUTO is neither typed nor a button
                                  // column and stays closed.
                                  column.Options.Editing = c.digitavel || c.editor == ekButtonEdit;
                              });
    }
    TcxGridDBColumn* seleciona = ViewRastreabilidade->GetColumnByFieldName("SELECIONA");
    // The mark is held as 1 or 0, the values that the delete reads and MarcaRastreabilidade
    // writes.
    seleciona->CheckBox = {true, 1, 0};
    // The loop closed this column, since it is neither typed nor a button column.
    seleciona->Options.Editing = true;
    // The same two letters that the check before a post accepts for type A.
    ViewRastreabilidade->GetColumnByFieldName("SEXO")->Properties.Items = {"M", "F"};
    TcxGridDBColumn* origem = ViewRastreabilidade->GetColumnByFieldName("ORIGEM");
    origem->Options.Focusing = false;
    // The five search handlers share one pattern: they set the stored key and also the text the
    // grid shows, because the joined description is not fetched again until the query reopens.
    ViewRastreabilidade->GetColumnByFieldName("CODIGO_PRODUTO")->Properties.OnButtonClick =
        On(this, &Self::ViewRastreabilidadeCODIGO_PRODUTOPropertiesButtonClick);
    ViewRastreabilidade->GetColumnByFieldName("ESPECIE_GADO_DESCRICAO")->Properties.OnButtonClick =
        On(this, &Self::ViewRastreabilidadeESPECIE_GADO_DESCRICAOPropertiesButtonClick);
    ViewRastreabilidade->GetColumnByFieldName("IDADE_DESCRICAO")->Properties.OnButtonClick =
        On(this, &Self::ViewRastreabilidadeIDADE_DESCRICAOPropertiesButtonClick);
    ViewRastreabilidade->GetColumnByFieldName("DESCRICAO_RACA")->Properties.OnButtonClick =
        On(this, &Self::ViewRastreabilidadeDESCRICAO_RACAPropertiesButtonClick);
    ViewRastreabilidade->GetColumnByFieldName("DESCLASSIFICACAO_DESCRICAO")->Properties.OnButtonClick =
        On(this, &Self::ViewRastreabilidadeDESCLASSIFICACAO_DESCRICAOPropertiesButtonClick);

    // Takes the same place at the bottom as the slaughter grid. HabilitaRastreabilidade shows at
    // most one of the two, and neither when the order's type is not A or P.
    cxGridRastreabProdutoAcabado =
        Make<TcxGrid>(*this, "cxGridRastreabProdutoAcabado", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    grdRastreabProdutoAcabado =
        Make<TcxGridDBBandedTableView>(*this, "grdRastreabProdutoAcabado", cxGridRastreabProdutoAcabado);
    // Both grids work on the same records, so the current record, the marks and the events are
    // common to them.
    grdRastreabProdutoAcabado->DataController.DataSource = DS_RastreabilidadeAbate;
    grdRastreabProdutoAcabado->OptionsData.Inserting = false;
    grdRastreabProdutoAcabado->OptionsData.Deleting = false;
    // Cells here cannot be edited apart from the mark, so a double click opens the change dialog
    // instead.
    grdRastreabProdutoAcabado->OnDblClick = On(this, &Self::grdRastreabProdutoAcabadoDblClick);
    // The bands are added before the columns, because each column is placed by the index of its
    // band.
    for (const char* banda : kBandasProduto) grdRastreabProdutoAcabado->Bands.Add().Caption = banda;
    for (const auto& c : kColunasProduto) {
        Make<TcxGridDBBandedColumn>(*this, c.nome, grdRastreabProdutoAcabado, {.Caption = c.titulo},
                                    [&](TcxGridDBBandedColumn& column) {
                                        column.DataBinding.FieldName = c.campo;
                                        column.Position.BandIndex = c.banda;
                                        column.Options.Editing = false;
                                    });
    }
    // Found by component name, which must match the first entry of kColunasProduto. FindComponent
    // gives null for an unknown name, so renaming that entry alone would break the next line.
    auto* marca = static_cast<TcxGridDBColumn*>(FindComponent("grdRastreabProdutoAcabadoSELECIONA"));
    marca->CheckBox = {true, 1, 0};
    marca->Options.Editing = true;
    // Called last, when the tab's query, grids and buttons already exist.
    CriaImportaRastreados();
}

// Reads the records again from the database, which also drops the marks, since the query returns
// SELECIONA as 0.
void TF_OrdemRecebimentoDetalhe::btnRefreshClick(TObject*) {
    Q_RastreabilidadeAbate->Close();
    Q_RastreabilidadeAbate->Open();
}

// Reads the order's field, not the check box. A null field counts as 0, so the order then does not
// use traceability.
bool TF_OrdemRecebimentoDetalhe::UsaRastreabilidade() const {
    return Ordem()->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1;
}

// Works out the whole tab again: what is enabled follows from U and from the loaded records, what
// is visible from the order's type. For type P it may also change the order, clearing the fields
// that only slaughter uses; a second call finds nothing left to clear. The callers here pass the
// state of the check box.
void TF_OrdemRecebimentoDetalhe::HabilitaRastreabilidade(bool U) {
    TQuery* o = Ordem();
    // A closed query counts as empty, so no field is read from it.
    bool vazia = !Q_RastreabilidadeAbate->Active() || Q_RastreabilidadeAbate->IsEmpty();
    // Over an imported record nothing is typed, and over a typed one nothing is imported, as after the
    // records open: a record typed among the imported ones would join the set the import replaces.
    const std::string origem = vazia ? "" : Q_RastreabilidadeAbate->FieldByName("ORIGEM")->AsString();
    Pnl_UtilizaRastreabilidade->SetEnabled(U);
    btnRefresh->SetEnabled(U);
    ViewRastreabilidade->OptionsData.Editing = U;
    // With no records both ways in are open. A current record with "I" closes adding and leaves
    // the import open; one with "M" does the opposite. Only the current record is looked at.
    Btn_AdicionaRastreabilidade->SetEnabled(U && origem != "I");
    Btn_ModificaRasteabilidade->SetEnabled(U && !vazia);
    Btn_ExcluirRastreabilidade->SetEnabled(U && !vazia);
    Btn_ImportaExcel->SetEnabled(U && origem != "M");
    DBEdt_Habilitacao->SetEnabled(U);
    Cor(DBEdt_Habilitacao, U);
    Btn_Habilitacao->SetEnabled(U);
    // The type and the sequence/band choice decide which checks a record must pass, so both are
    // fixed once the order has records.
    cmbTipoRastreabilidade->SetEnabled(U && vazia);
    DBCkBIdentificaSeqBanda->SetEnabled(U && vazia);

    const std::string tipo = o->FieldByName("TIPO_RASTREABILIDADE")->AsString();
    Pnl_UtilizaRastreabilidade->SetVisible(tipo == "A");
    Btn_ImportaExcel->SetVisible(tipo == "A");
    Btn_Layout->SetVisible(tipo == "A");
    cxGridRastreabilidade->SetVisible(tipo == "A");
    cxGridRastreabProdutoAcabado->SetVisible(tipo == "P");

    TcxGridDBColumn* data = ViewRastreabilidade->GetColumnByFieldName("DATA_ABATE");
    if (tipo == "P") {
        data->Caption = "Data Produção";
        // Only a change puts the order into edit, so looking at an order does not make it dirty.
        bool muda = !o->FieldByName("ID_DESTINO_ABATE")->IsNull() || !o->FieldByName("PROCEDENCIA")->IsNull() ||
                    o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() != 0;
        if (muda) {
            // Fields can be assigned only while the dataset is in edit, and an edit already under
            // way is kept.
            if (!Editando()) o->Edit();
            o->FieldByName("ID_DESTINO_ABATE")->Clear();
            o->FieldByName("PROCEDENCIA")->Clear();
            o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->SetAsInteger(0);
        }
        // Hides the sequence, band and day columns to agree with the flag that type P keeps at 0.
        ExibeSequenciaBanda(false);
    } else {
        // The same column object serves both types, so the caption has to be put back after a
        // change from P.
        data->Caption = "Data Abate";
    }
}

// The widths 83 and 88 repeat those in kColunasAbate, so showing the three columns restores the
// first layout. With them hidden, the two product columns grow from 171 to 367 together and use
// the freed room.
void TF_OrdemRecebimentoDetalhe::ExibeSequenciaBanda(bool Exibe) {
    for (const char* campo : {"SEQUENCIA_ABATE", "BANDA", "DIA"})
        ViewRastreabilidade->GetColumnByFieldName(campo)->Visible = Exibe;
    ViewRastreabilidade->GetColumnByFieldName("CODIGO_PRODUTO")->Width = Exibe ? 83 : 131;
    ViewRastreabilidade->GetColumnByFieldName("DESCRICAO_PRODUTO")->Width = Exibe ? 88 : 236;
}

// Callers pass true only when the order has no traced records, because the choice must not change
// under existing ones.
void TF_OrdemRecebimentoDetalhe::HabilitaSequenciaBanda(bool Habilita) {
    DBCkBIdentificaSeqBanda->SetEnabled(Habilita);
}

// Passes the state of the check box itself, while UsaRastreabilidade reads the order's field.
void TF_OrdemRecebimentoDetalhe::ChkUtilizaRastreabilidadeClick(TObject*) {
    HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
}

void TF_OrdemRecebimentoDetalhe::cmbTipoRastreabilidadeCloseUp(TObject*) {
    HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
}

void TF_OrdemRecebimentoDetalhe::cmbTipoRastreabilidadeExit(TObject*) {
    HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
}

// Changes only which columns show. The rule that sequence and band are required is tested on the
// order's field before a post.
void TF_OrdemRecebimentoDetalhe::DBCkBIdentificaSeqBandaClick(TObject*) {
    ExibeSequenciaBanda(DBCkBIdentificaSeqBanda->Checked());
}

// Returns the next number to use, not the last one: a highest sequence of 7 gives 8, and an order
// without records gives NVL(NULL, 0) + 1 = 1. Only records already stored in the table are
// counted.
double TF_OrdemRecebimentoDetalhe::RetornaUltimoSequenciaRastreabilidade(double P_Id_Recepcao_Produto) {
    auto q =
        kit::CallQuery({"SELECT NVL(MAX(SEQUENCIA_ABATE),0)+1 SEQUENCIA_ABATE\n"
                        "  FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n"
                        " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto"});
    q->ParamByName("id_recepcao_produto")->SetAsFloat(P_Id_Recepcao_Produto);
    q->Open();
    return q->IsEmpty() ? 1 : q->FieldByName("SEQUENCIA_ABATE")->AsFloat();
}

// Opens the dialog on the shared query, for a new record or for the current one. A pending edit of
// the order is saved first, so records are not worked on while their order is still in edit.
void TF_OrdemRecebimentoDetalhe::AbreRastreabilidade(bool novo) {
    if (Editando()) GravaOrdem();
    vcl::Ref<TF_OrdemRecebimentoDetalheRastreabilidadeAbate> dialogo;
    auto depois = [&] {
        // The copy count must be read before the dialog is freed, since the control goes with it.
        // Above 0 the records are loaded again; otherwise the loaded set stays as it is.
        const bool copias = dialogo && dialogo->DBEdt_GerarCopia->Value() > 0;
        if (dialogo) dialogo->Free();
        if (copias) {
            Q_RastreabilidadeAbate->Close();
            Q_RastreabilidadeAbate->Open();
        }
        HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
    };
    // Set up before the dialog is created, so the buttons are also put right when its creation or
    // its work ends in an exception. The reference may still be empty then, which is why the
    // clean-up tests it.
    vcl::ScopeExit restaura([&] { depois(); });
    dialogo = new TF_OrdemRecebimentoDetalheRastreabilidadeAbate(this);
    dialogo->AfterConstruction();
    if (novo)
        dialogo->NovoRegistro(Q_RastreabilidadeAbate);
    else
        dialogo->AlteraRegistro(Q_RastreabilidadeAbate);
}

void TF_OrdemRecebimentoDetalhe::Btn_AdicionaRastreabilidadeClick(TObject*) {
    AbreRastreabilidade(true);
}

void TF_OrdemRecebimentoDetalhe::Btn_ModificaRasteabilidadeClick(TObject*) {
    AbreRastreabilidade(false);
}

void TF_OrdemRecebimentoDetalhe::grdRastreabProdutoAcabadoDblClick(TObject*) {
    // Going through the button keeps one rule: where the change button is disabled, a double click
    // does nothing.
    if (Btn_ModificaRasteabilidade->Enabled()) Btn_ModificaRasteabilidade->Click();
}

// Gathers the marked records into a key list, checks the selection, asks, and deletes them with
// one statement rather than through the dataset, so AfterDelete does not run. With 5 imported
// records in the order, marking 3 is refused and marking all 5 goes on to the question.
void TF_OrdemRecebimentoDetalhe::Btn_ExcluirRastreabilidadeClick(TObject*) {
    TQuery* q = Q_RastreabilidadeAbate;
    if (!q->Active() || q->IsEmpty()) return;
    // Emptied before use, so that keys left by an earlier run cannot be deleted along with these.
    LimpaClausulaIn(kChaveExclusao);
    int selecionados = 0, importados = 0;
    // Can be read from whichever record is current, as the count is the same on each row.
    const int importados_da_ordem = q->FieldByName("QTD_IMPORTADO")->AsInteger();
    // Keeps the grids from following the walk. Each way out of the method has to enable the
    // controls again.
    q->DisableControls();
    {
        // Covers only the walk. After a normal end the controls stay disabled, and the code below
        // takes over enabling them.
        vcl::ScopeFail limpa([&] {
            q->EnableControls();
            LimpaClausulaIn(kChaveExclusao);
        });
        q->First();
        while (!q->Eof()) {
            if (q->FieldByName("SELECIONA")->AsInteger() == 1) {
                InsereClausulaIn(kChaveExclusao, q->FieldByName("ID_RECEPCAO_ITEM_RASTREADO")->Value());
                ++selecionados;
                if (q->FieldByName("ORIGEM")->AsString() == "I") ++importados;
            }
            q->Next();
        }
    }
    // Imported records go only all together: every one the spreadsheet gave the order.
    if (importados > 0 && importados != importados_da_ordem) {
        // Done by hand because Recusa leaves by exception and the guard that restores things is
        // created only further down.
        q->EnableControls();
        LimpaClausulaIn(kChaveExclusao);
        Recusa(
            "Atenção! Para os registros que foram importados, deve ser marcados todos para exclusão. Por Favor "
            "Verifique.!");
    }
    if (selecionados == 0) {
        q->EnableControls();
        LimpaClausulaIn(kChaveExclusao);
        Recusa("Por favor, selecione ao menos um registro para excluir!");
    }
    // Runs after Yes, No and a failed delete alike. The reopen returns the marks to 0, so
    // answering No also clears the selection, and the key list is emptied only after the delete
    // has used it.
    auto fim = [&] {
        q->EnableControls();
        q->Close();
        q->Open();
        LimpaClausulaIn(kChaveExclusao);
        HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
    };
    vcl::ScopeExit restaura([&] { fim(); });
    // The statement names list 99 as a literal, which has to stay equal to kChaveExclusao.
    if (MessageDlg("Deseja remover o(s) registro(s) selecionado(s) ?", mtConfirmation, mbYes | mbNo) == mrYes) {
        // The order is named too, so only its own records can go.
        auto apaga = kit::CallQuery(
            {"DELETE FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n"
             " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
             "   AND ID_RECEPCAO_ITEM_RASTREADO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99)"});
        apaga->ParamByName("id_recepcao_produto")->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
        apaga->ExecSQL();
    }
}

// Walks all records and posts each one, so each passes BeforePost and is stored by AfterPost.
// Imported records pass when only their mark changes, but a typed record that fails its checks
// ends the walk there, with the earlier ones already marked.
void TF_OrdemRecebimentoDetalhe::MarcaRastreabilidade(int Modo, TDataSet* DataSet) {
    // Brings the user back to the record they were on; it is used only when the walk reaches the
    // end.
    TBookmark marca = DataSet->GetBookmark();
    DataSet->DisableControls();
    // A record its checks refuse stays in edit where it stands; the display comes back all the same.
    vcl::ScopeExit exibe([&] { DataSet->EnableControls(); });
    DataSet->First();
    while (!DataSet->Eof()) {
        if (!IsEditState(DataSet->State())) DataSet->Edit();
        TField* f = DataSet->FieldByName("SELECIONA");
        // Modo 0 clears and 1 marks; another value inverts, so 1 becomes 0, and 0 or null becomes
        // 1.
        const int valor = Modo == 0 ? 0 : Modo == 1 ? 1 : (f->AsInteger() == 1 ? 0 : 1);
        f->SetAsInteger(valor);
        DataSet->Post();
        DataSet->Next();
    }
    DataSet->GotoBookmark(marca);
}

// Editing of the slaughter view serves as the switch for both grids: HabilitaRastreabilidade sets
// it even when the finished-product grid is the one showing.
void TF_OrdemRecebimentoDetalhe::b_SelecionarTodosClick(TObject*) {
    if (ViewRastreabilidade->OptionsData.Editing) MarcaRastreabilidade(1, Q_RastreabilidadeAbate);
}

void TF_OrdemRecebimentoDetalhe::b_DesmarcarTodosClick(TObject*) {
    if (ViewRastreabilidade->OptionsData.Editing) MarcaRastreabilidade(0, Q_RastreabilidadeAbate);
}

void TF_OrdemRecebimentoDetalhe::b_InverterSelecaoClick(TObject*) {
    if (ViewRastreabilidade->OptionsData.Editing) MarcaRastreabilidade(2, Q_RastreabilidadeAbate);
}

// Picks the colours, paints the background and leaves the text to the grid. Imported rows keep
// their tint even when selected. In a typed row only the ORIGEM cell is tinted, and the selection
// colour overrides that.
void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeCustomDrawCell(TcxGridDBTableView*, TCanvas* ACanvas,
                                                                   TcxGridTableDataCellViewInfo* AViewInfo,
                                                                   bool& ADone) {
    const std::string campo = AViewInfo->Item->DataBinding.FieldName;
    TcxGridDBColumn* origem = ViewRastreabilidade->GetColumnByFieldName("ORIGEM");
    // Taken from the row being drawn, not from the dataset, whose current record is usually
    // another one.
    const std::string origem_linha = AViewInfo->Values(origem->Index()).AsString();
    if (campo == "ORIGEM") ACanvas->Brush.Color = kCorImportado;
    if (origem_linha == "I") {
        // These two cells can still be changed on an imported record, so they do not get the tint
        // of the closed ones.
        if (campo != "SELECIONA" && campo != "DESCLASSIFICACAO_DESCRICAO") {
            ACanvas->Brush.Color = kCorImportado;
            ACanvas->Font.Color = clBlack;
        }
    } else {
        ACanvas->Font.Color = clBlack;
        if (AViewInfo->Selected) {
            ACanvas->Font.Color = clWhite;
            ACanvas->Brush.Color = kCorSelecao;
        }
    }
    ACanvas->FillRect(AViewInfo->Bounds);
    // False tells the grid to go on with its own drawing, which puts the text over the filled
    // background in the font colour set above.
    ADone = false;
}

// Returns an empty Variant when nothing was chosen, and callers must test for it before setting
// fields. The record goes into edit only after a choice, so a cancelled search leaves it
// untouched.
Variant TF_OrdemRecebimentoDetalhe::PesquisaRastreabilidade(const std::string& sql) {
    Variant valor = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, "");
    if (VarIsClear(valor)) return Variant();
    if (!IsEditState(Q_RastreabilidadeAbate->State())) Q_RastreabilidadeAbate->Edit();
    return valor;
}

void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeCODIGO_PRODUTOPropertiesButtonClick(TObject*, int) {
    TQuery* q = Q_RastreabilidadeAbate;
    Variant codigo = PesquisaRastreabilidade(
        PesquisaProdutoRastreabilidade(Ordem()->FieldByName("TIPO_RASTREABILIDADE")->AsString() == "A"));
    if (VarIsClear(codigo)) return;
    q->FieldByName("CODIGO_PRODUTO")->SetValue(codigo);
    // CODIGO_PRODUTO and the description are only shown. SEQUENCIAL_PRODUTO is the key that is
    // stored and that the check before a post requires.
    if (auto achado =
            RetornaCampos("KORVA_VEN.PRODUTO", "DESCRICAO,SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", codigo)) {
        q->FieldByName("DESCRICAO_PRODUTO")->SetValue(achado->ParamByName("DESCRICAO")->Value());
        q->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(achado->ParamByName("SEQUENCIAL_PRODUTO")->Value());
    }
}

void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeESPECIE_GADO_DESCRICAOPropertiesButtonClick(TObject*, int) {
    TQuery* q = Q_RastreabilidadeAbate;
    Variant id = PesquisaRastreabilidade(kPesquisaEspecie);
    if (VarIsClear(id)) return;
    q->FieldByName("ID_ESPECIE")->SetValue(id);
    q->FieldByName("ESPECIE_GADO_DESCRICAO")
        ->SetValue(RetornaCampo("KORVA_PEC.ESPECIE_GADO", "DESCRICAO", "ID_ESPECIE_GADO", "", id));
    // Choosing a species replaces the sex already entered: one with SEXO 'F' gives F and FEMEA. On
    // a typed record the sex can still be changed in its own column.
    q->FieldByName("SEXO")->SetValue(RetornaCampo("KORVA_PEC.ESPECIE_GADO", "SEXO", "ID_ESPECIE_GADO", "", id));
    q->FieldByName("SEXO_DESCRICAO")
        ->SetValue(
            RetornaCampo("KORVA_PEC.ESPECIE_GADO", "DECODE(SEXO,'F','FEMEA','MACHO')SEXO", "ID_ESPECIE_GADO", "", id));
}

void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeIDADE_DESCRICAOPropertiesButtonClick(TObject*, int) {
    TQuery* q = Q_RastreabilidadeAbate;
    Variant codigo = PesquisaRastreabilidade(kPesquisaIdade);
    if (VarIsClear(codigo)) return;
    q->FieldByName("CODIGO_IDADE")->SetValue(codigo);
    q->FieldByName("IDADE_DESCRICAO")
        ->SetValue(RetornaCampo("KORVA_PEC.IDADE", "DESCRICAO", "CODIGO_IDADE", "", codigo));
    // The record stores this id; the code and description set above serve only the display.
    q->FieldByName("ID_IDADE")->SetValue(RetornaCampo("KORVA_PEC.IDADE", "ID_IDADE", "CODIGO_IDADE", "", codigo));
}

void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeDESCRICAO_RACAPropertiesButtonClick(TObject*, int) {
    // AfterScroll closes this column on an imported record, and the button must then not change
    // the breed either.
    if (!ViewRastreabilidade->GetColumnByFieldName("DESCRICAO_RACA")->Options.Editing) return;
    TQuery* q = Q_RastreabilidadeAbate;
    Variant codigo = PesquisaRastreabilidade(kPesquisaRaca);
    if (VarIsClear(codigo)) return;
    q->FieldByName("CODIGO_RACA")->SetValue(codigo);
    q->FieldByName("DESCRICAO_RACA")->SetValue(RetornaCampo("KORVA_PEC.RACA", "DESCRICAO", "CODIGO_RACA", "", codigo));
    q->FieldByName("ID_RACA")->SetValue(RetornaCampo("KORVA_PEC.RACA", "ID_RACA", "CODIGO_RACA", "", codigo));
}

// Also works on imported records. Changing the reason is more than a change of mark, though, so
// such a record must then pass the full checks. The search treats a reason whose ATIVO is null as
// active.
void TF_OrdemRecebimentoDetalhe::ViewRastreabilidadeDESCLASSIFICACAO_DESCRICAOPropertiesButtonClick(TObject*, int) {
    TQuery* q = Q_RastreabilidadeAbate;
    Variant sigla = PesquisaRastreabilidade(
        "SELECT M.SIGLA || '-' || M.DESCRICAO \"Descrição\", M.SIGLA \"Código\"\n"
        "  FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO M\n"
        " WHERE NVL(M.ATIVO, 1) = 1");
    if (VarIsClear(sigla)) return;
    q->FieldByName("MOTIVO_DESCLASSIFICACAO")->SetValue(sigla);
    // Looked up separately because the search text has the abbreviation joined in front, while the
    // grid shows the description alone.
    q->FieldByName("DESCLASSIFICACAO_DESCRICAO")
        ->SetValue(RetornaCampo("KORVA_PEC.MOTIVO_DESCLASSIFICACAO", "DESCRICAO", "SIGLA", "", sigla));
}

// Ties the records to the current order at each open. A null key matches no row, so the query then
// comes back empty.
void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateBeforeOpen(TDataSet* DataSet) {
    static_cast<TQuery*>(DataSet)
        ->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
}

// The add, change, delete and import buttons after the records changed; reaberta: after an open, when a
// released order adds nothing.
void TF_OrdemRecebimentoDetalhe::BotoesRastreabilidade(bool reaberta) {
    TQuery* q = Q_RastreabilidadeAbate;
    const bool tem = q->Active() && !q->IsEmpty();
    const std::string origem = tem ? q->FieldByName("ORIGEM")->AsString() : "";
    // The caption of the release button stands for the order's state: while it still reads
    // kLiberar, the order is not released. After a post this is not looked at, and the order is
    // taken as open.
    const bool aberta = !reaberta || B_LiberarRecepcao->Caption == kLiberar;
    const bool usa = UsaRastreabilidade();
    HabilitaSequenciaBanda(!tem);
    Btn_AdicionaRastreabilidade->SetEnabled(origem != "I" && usa && aberta);
    Btn_ModificaRasteabilidade->SetEnabled(tem && aberta);
    Btn_ExcluirRastreabilidade->SetEnabled(tem && aberta);
    // After an open the import also needs the authorisation panel enabled; after a post that
    // condition is skipped.
    Btn_ImportaExcel->SetEnabled(origem != "M" && usa && aberta &&
                                 (!reaberta || Pnl_UtilizaRastreabilidade->Enabled()));
}

void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateAfterOpen(TDataSet* DataSet) {
    BotoesRastreabilidade(true);
    // Weights show three decimals and a thousands separator, so 1234.5 appears as 1,234.500 with
    // the separators of the system; volumes show whole numbers.
    for (const char* campo : {"PESO_RECEBIDO", "PESO"}) DataSet->FieldByName(campo)->DisplayFormat = ",0.000";
    for (const char* campo : {"QUANTIDADE", "VOLUME_RECEBIDO"})
        DataSet->FieldByName(campo)->DisplayFormat = "###,###,##0";
}

// Gives a new record its key, its order, today's date and the mark of a typed record. Type A
// orders need the authorisation filled in before any record can be added.
void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateAfterInsert(TDataSet* DataSet) {
    TQuery* o = Ordem();
    if (Vazio(o->FieldByName("ID_DESTINO_ABATE")) && o->FieldByName("TIPO_RASTREABILIDADE")->AsString() == "A") {
        // The record is already in insert state here, so it must be cancelled before the
        // exception, or an unfinished record would remain.
        DataSet->Cancel();
        Recusa("O campo Habilitação é obrigatório. Por favor, verifique!");
    }
    DataSet->FieldByName("ID_RECEPCAO_ITEM_RASTREADO")
        ->SetAsFloat(ProximoSequencial("KORVA_PCP.SQ_RECEPCAO_ITEM_RASTREADO"));
    DataSet->FieldByName("ID_RECEPCAO_PRODUTO")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    // A date value counts days, with the time as its fraction, so floor keeps only the day:
    // 45000.75 becomes 45000.
    DataSet->FieldByName("DATA_ABATE")->SetAsDateTime(std::floor(RetornaDataServidor()));
    // "M" marks a typed record. It lets AfterScroll open the cells for editing and closes the
    // import for the order.
    DataSet->FieldByName("ORIGEM")->SetAsString("M");
    // An order without SIF leaves the record's empty.
    if (o->FieldByName("SIF")->AsFloat() > 0)
        DataSet->FieldByName("SIF")->SetValue(o->FieldByName("SIF")->Value());
    else
        DataSet->FieldByName("SIF")->Clear();
    // The query gives 0 only to the rows it fetches, so a new record has to be given its own.
    DataSet->FieldByName("SELECIONA")->SetAsInteger(0);
}

namespace {

// A post that changes nothing but the selection of a stored record.
bool SoSelecao(TDataSet* DataSet) {
    // A new record has no stored values to compare with, so it always gets the full checks.
    if (DataSet->State() != dsEdit) return false;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields().Fields(i);
        // Joined and calculated fields are compared too. Changing the mark from 0 to 1 gives true;
        // changing the SIF as well gives false.
        if (f->FieldName() != "SELECIONA" && !(f->OldValue() == f->Value())) return false;
    }
    return true;
}

}  // namespace

// Stops at the first rule broken, with its message. Product and date are asked of both types,
// species, sex, band and sequence of type A, and the batch data of type P.
void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateBeforePost(TDataSet* DataSet) {
    // An imported record is not corrected here, so selecting it (to delete the spreadsheet's records) does not
    // ask for what the spreadsheet did not give.
    if (DataSet->FieldByName("ORIGEM")->AsString() == "I" && SoSelecao(DataSet)) return;
    TQuery* o = Ordem();
    const std::string tipo = o->FieldByName("TIPO_RASTREABILIDADE")->AsString();
    auto campo = [&](const char* nome) { return DataSet->FieldByName(nome); };
    if (Vazio(campo("SEQUENCIAL_PRODUTO"))) Recusa("O campo Produto é obrigatório. Por favor, verifique!");
    if (campo("DATA_ABATE")->IsNull()) Recusa("O campo Data Abate é obrigatório. Por favor, verifique!");
    if (Vazio(campo("ID_ESPECIE")) && tipo == "A") Recusa("O campo Espécie é obrigatório. Por favor, verifique!");
    if (o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() == 1 && tipo == "A") {
        // An empty band reads as 0 and is refused by the same test as a wrong number.
        const int banda = campo("BANDA")->AsInteger();
        if (banda != 1 && banda != 2)
            Recusa("Valor inválido para campo Banda. Informar valor 1 ou 2. Por favor, verifique!");
        // Tested before the value because a null reads as 0 and would otherwise get the message
        // meant for zero or less.
        if (campo("SEQUENCIA_ABATE")->IsNull()) Recusa("A Sequencia deve ser informada. Por favor, verifique!");
        if (campo("SEQUENCIA_ABATE")->AsFloat() <= 0)
            Recusa("A Sequencia deve ser maior que zero. Por favor, verifique!");
    }
    const std::string sexo = campo("SEXO")->AsString();
    if (sexo != "M" && sexo != "F" && tipo == "A")
        Recusa("Valor inválido para campo Sexo. Informar valor M ou F. Por favor, verifique!");
    // The rules from here on concern the finished product only.
    if (tipo != "P") return;
    if (Vazio(campo("LOTE"))) Recusa("É Necessário informar o Lote!");
    if (campo("DATA_PRODUCAO")->IsNull()) Recusa("É Necessário informar a Data de Produção!");
    if (campo("DATA_VALIDADE")->IsNull()) Recusa("É Necessário informar a Data de Validade!");
    // Both dates are known to be filled here; a null would read as day 0 and spoil the comparison.
    // Equal dates are accepted.
    if (campo("DATA_PRODUCAO")->AsDateTime() > campo("DATA_VALIDADE")->AsDateTime())
        Recusa("Data de Validade não pode ser menor que a Data de Produção!");
    // A batch that expires today is still valid today: the server's date, not its time, is compared.
    if (std::floor(RetornaDataServidor()) > campo("DATA_VALIDADE")->AsDateTime())
        Recusa("Data de Validade não pode ser menor que a atual!");
    if (Vazio(campo("SIF"))) Recusa("É Necessário informar o SIF!");
    // An empty weight or quantity reads as 0, so these tests refuse missing values as well as
    // negative ones.
    if (campo("PESO")->AsFloat() <= 0) Recusa("É Necessário informar o Peso!");
    if (campo("QUANTIDADE")->AsFloat() <= 0) Recusa("É Necessário informar a Quantidade!");
}

void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateAfterPost(TDataSet* DataSet) {
    BotoesRastreabilidade(false);
    // A posted record is stored at once, whether it came from the dialog, the grid or the selection.
    auto* q = static_cast<TQuery*>(DataSet);
    // ApplyUpdates sends the cached change and CommitUpdates then clears the cache, so the next
    // post does not send it again. A post that only changes the mark also runs the update, with
    // the stored values unchanged.
    q->ApplyUpdates();
    q->CommitUpdates();
}

void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateAfterDelete(TDataSet* DataSet) {
    // The sequence/band choice opens again once the last record is gone. The delete button does
    // not come this way; it recalculates the tab itself.
    HabilitaSequenciaBanda(DataSet->IsEmpty());
}

void TF_OrdemRecebimentoDetalhe::Q_RastreabilidadeAbateAfterScroll(TDataSet* DataSet) {
    // On a released order the columns keep the state they had. A null flag reads as 0, so such an
    // order counts as not released.
    if (Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0) return;
    // Typed records are edited in the grid; imported ones keep what the spreadsheet gave.
    const bool digitado = DataSet->FieldByName("ORIGEM")->AsString() == "M";
    // Only columns that depend on the origin change; the mark and the disqualification button keep
    // the state they were created with. Without records ORIGEM reads as empty, so these columns
    // close.
    for (const auto& c : kColunasAbate)
        if (c.por_origem) ViewRastreabilidade->GetColumnByFieldName(c.campo)->Options.Editing = digitado;
}

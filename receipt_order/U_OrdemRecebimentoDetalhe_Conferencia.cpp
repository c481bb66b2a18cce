/*
 * Builds the read-only grids that compare expected with read quantities and programmed with
 * received ones, and opens the detail dialogs for their current row. GradeBandas makes each grid
 * from lists of bands and columns; CriaGradesConferencia places them and attaches the query
 * events. Whenever a query opens, BeforeOpen binds it to the current order and AfterOpen sets the
 * number formats. The two closing grids share one data source, and so one current row and one
 * detail handler. The queries, the pages and DS_ConsistenciaLeitura must exist before
 * CriaGradesConferencia runs.
 */
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalheConsistenciaItem.h"
#include "receipt_order/U_OrdemRecebimentoDetalheFechamentoItem.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::ColunaBanda;
using ordem_detalhe::Formatos;
using ordem_detalhe::GradeBandas;

namespace ordem_detalhe {

// A read-only banded grid over the page's bottom, its bands and columns as given.
TcxGridDBBandedTableView* GradeBandas(TComponent& form, const char* grade, const char* nome, TWinControl* parent,
                                      TDataSource* fonte, std::initializer_list<const char*> bandas,
                                      std::initializer_list<ColunaBanda> colunas) {
    // The form owns the grid, the view and the columns, so their names share one namespace and
    // they are freed with the form.
    auto* container = kit::Make<TcxGrid>(form, grade, parent, {.Align = alClient});
    auto* view = kit::Make<TcxGridDBBandedTableView>(form, nome, container);
    view->DataController.DataSource = fonte;
    view->OptionsData.Editing = false;
    view->OptionsData.Inserting = false;
    view->OptionsData.Deleting = false;
    view->OptionsView.GroupByBox = false;
    // Bands are added first, in list order, because a column's banda is the index of its band,
    // counted from 0.
    for (const char* b : bandas) view->Bands.Add().Caption = b;
    for (const auto& c : colunas) {
        // A field shown under two bands names its second column after its band.
        std::string nome_coluna = std::string(nome) + c.campo;
        // Component names must be unique within their owner. In ViewFechamento the first UNIDADE
        // column becomes ViewFechamentoUNIDADE and the second, in band 2, ViewFechamentoUNIDADE2.
        // The view's name as prefix keeps the two closing grids apart, though they show the same
        // fields.
        if (form.FindComponent(nome_coluna)) nome_coluna += std::to_string(c.banda);
        auto* coluna = form.Own<TcxGridDBBandedColumn>(nome_coluna);
        coluna->SetParent(view);
        coluna->Caption = c.titulo;
        coluna->DataBinding.FieldName = c.campo;
        coluna->HeaderAlignmentHorz = taCenter;
        coluna->Width = 90;
        coluna->Options.Editing = false;
        coluna->Position.BandIndex = c.banda;
    }
    return view;
}

}  // namespace ordem_detalhe

// The reading consistency and the closing check, read-only, on their pages and the return's.
void TF_OrdemRecebimentoDetalhe::CriaGradesConferencia() {
    using kit::Make, kit::On;
    using Self = TF_OrdemRecebimentoDetalhe;
    b_modifica =
        Make<TSpeedButton>(*this, "b_modifica", TbSConsistenciaLeitura,
                           {.Hint = "Atualizar Consistência Leitura ", .OnClick = On(this, &Self::b_modificaClick)});
    btnDetalhesConsistenciaLeitura =
        Make<TSpeedButton>(*this, "btnDetalhesConsistenciaLeitura", TbSConsistenciaLeitura,
                           {.Caption = "Detalhes",
                            .Hint = "Exibe detalhes da Consistência x Recepção",
                            .OnClick = On(this, &Self::btnDetalhesConsistenciaLeituraClick)});
    View_ConsistenciaLeitura =
        GradeBandas(*this, "cxGridConsistenciaLeitura", "View_ConsistenciaLeitura", TbSConsistenciaLeitura,
                    DS_ConsistenciaLeitura, {"Produto", "Etiquetas Esperadas", "Leituras"},
                    {{"CODIGO_PRODUTO", "Produto", 0},
                     {"DESCRICAO_FATURAMENTO", "Descriçao", 0},
                     {"PESO_CONS", "Peso", 1},
                     {"QUANTIDADE_CONS", "Volumes", 1},
                     {"PESO_REC", "Peso", 2},
                     {"QUANTIDADE_REC", "Volumes", 2}});
    // The events are attached before the queries are next opened; without BeforeOpen the
    // parameters would not follow the current order.
    Q_ConsistenciaLeitura->BeforeOpen = On(this, &Self::Q_ConsistenciaLeituraBeforeOpen);
    Q_ConsistenciaLeitura->AfterOpen = On(this, &Self::Q_ConsistenciaLeituraAfterOpen);

    DS_ConferenciaFechamento = kit::Source(*this, "DS_ConferenciaFechamento", Q_ConferenciaFechamento);
    Q_ConferenciaFechamento->BeforeOpen = On(this, &Self::Q_ConferenciaFechamentoBeforeOpen);
    Q_ConferenciaFechamento->AfterOpen = On(this, &Self::Q_ConferenciaFechamentoAfterOpen);
    // One column list serves both closing grids, so a change here reaches the return page too.
    // UNIDADE appears under Programado and under Recebido, the case for which GradeBandas adds the
    // band number to the name.
    const std::initializer_list<ColunaBanda> fechamento = {{"CODIGO_PRODUTO", "Produto", 0},
                                                           {"DESCRICAO_FATURAMENTO", "Descrição", 0},
                                                           {"DESCRICAO_FORMA_ENTRADA", "Forma", 0},
                                                           {"DESCRICAO_DESTINO", "Destino", 0},
                                                           {"DESCRICAO_CAMARA_ENDERECO", "Endereço", 0},
                                                           {"QUANTIDADE_PROGRAMADA", "Volumes", 1},
                                                           {"PESO_PROGRAMADO", "Quantidade", 1},
                                                           {"UNIDADE", "Und.", 1},
                                                           {"QUANTIDADE", "Volumes", 2},
                                                           {"PESO", "Quantidade", 2},
                                                           {"UNIDADE", "Und.", 2}};
    Btn_DetalheRecepcao = Make<TSpeedButton>(*this, "Btn_DetalheRecepcao", TbSConsultaFechamento,
                                             {.Caption = "Detalhes",
                                              .Hint = "Exibe detalhes da Recepção",
                                              .OnClick = On(this, &Self::Btn_DetalheRecepcaoClick)});
    ViewFechamento = GradeBandas(*this, "cxGridFechamento", "ViewFechamento", TbSConsultaFechamento,
                                 DS_ConferenciaFechamento, {"", "Programado", "Recebido"}, fechamento);
    // The return page's button uses the same click handler, which works because both grids move
    // the same query.
    Btn_DetalheRecepcaoDev = Make<TSpeedButton>(*this, "Btn_DetalheRecepcaoDev", tabFechamentoDevolucao,
                                                {.Caption = "Detalhes",
                                                 .Hint = "Exibe detalhes da Recepção",
                                                 .OnClick = On(this, &Self::Btn_DetalheRecepcaoClick)});
    // Sharing DS_ConferenciaFechamento means that selecting a row in one closing grid also moves
    // the other.
    ViewFechamentoDev = GradeBandas(*this, "cxGridFechamentoDev", "ViewFechamentoDev", tabFechamentoDevolucao,
                                    DS_ConferenciaFechamento, {"", "Programado", "Recebido"}, fechamento);
}

// Reads the keys from the order at each opening, so reopening is enough to follow a change of
// order or document. It works on the dataset it receives, not on a fixed query, which lets the
// closing check reuse it; that dataset must be a TQuery.
void TF_OrdemRecebimentoDetalhe::Q_ConsistenciaLeituraBeforeOpen(TDataSet* DataSet) {
    TQuery* o = Ordem();
    auto* q = static_cast<TQuery*>(DataSet);
    q->ParamByName("id_recepcao_produto")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    q->ParamByName("numero_documento")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    q->ParamByName("serie")->SetValue(o->FieldByName("SERIE")->Value());
}

// Formats are set once the query is open and its fields exist. A weight of 1234.5 shows as
// 1,234.500 and a volume of 1500 as 1,500, with the separators of the locale.
void TF_OrdemRecebimentoDetalhe::Q_ConsistenciaLeituraAfterOpen(TDataSet* DataSet) {
    Formatos(DataSet, {"PESO_CONS", "PESO_REC"}, {"QUANTIDADE_CONS", "QUANTIDADE_REC"});
}

void TF_OrdemRecebimentoDetalhe::Q_ConferenciaFechamentoBeforeOpen(TDataSet* DataSet) {
    // The closing query therefore has to declare the same three parameters: id_recepcao_produto,
    // numero_documento and serie. Renaming one means changing both queries.
    Q_ConsistenciaLeituraBeforeOpen(DataSet);
}

void TF_OrdemRecebimentoDetalhe::Q_ConferenciaFechamentoAfterOpen(TDataSet* DataSet) {
    // PESO_ITEM is formatted although neither closing grid has a column for it. Formatos skips a
    // name that is missing or not numeric.
    Formatos(DataSet, {"PESO_PROGRAMADO", "PESO", "PESO_ITEM"}, {"QUANTIDADE_PROGRAMADA", "QUANTIDADE"});
}

void TF_OrdemRecebimentoDetalhe::b_modificaClick(TObject*) {
    // Opening a dataset that is already active does nothing, so it is closed first; that makes
    // BeforeOpen bind the order's present values and fetches the rows again.
    Q_ConsistenciaLeitura->Close();
    Q_ConsistenciaLeitura->Open();
}

void TF_OrdemRecebimentoDetalhe::btnDetalhesConsistenciaLeituraClick(TObject*) {
    // The dialog needs the product of the current row, so with a closed or empty query the click
    // does nothing.
    if (!Q_ConsistenciaLeitura->Active() || Q_ConsistenciaLeitura->IsEmpty()) return;
    TQuery* o = Ordem();
    auto* dialogo = new TF_OrdemRecebimentoDetalheConsistenciaItem(this);
    // The guard is set before anything else can raise, so the dialog is freed both after ShowModal
    // returns and when a parameter or the query fails.
    vcl::ScopeExit libera([dialogo] { dialogo->Free(); });
    dialogo->AfterConstruction();
    TQuery* q = dialogo->Q_Item_Recepcao;
    q->ParamByName("ID_RECEPCAO_PRODUTO")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    q->ParamByName("SERIE")->SetValue(o->FieldByName("SERIE")->Value());
    // The document number comes from the order's NUMERO_NOTA_ENTRADA, as in
    // Q_ConsistenciaLeituraBeforeOpen, so dialog and grid refer to the same note.
    q->ParamByName("NUMERO_DOCUMENTO")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    // Only the product is taken from the grid's row; the other keys describe the whole order.
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Q_ConsistenciaLeitura->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    dialogo->ShowModal();
}

// Serves the buttons of both closing pages. It follows the same steps as the consistency details,
// but also opens a parameter query and narrows the items by destination.
void TF_OrdemRecebimentoDetalhe::Btn_DetalheRecepcaoClick(TObject*) {
    if (!Q_ConferenciaFechamento->Active() || Q_ConferenciaFechamento->IsEmpty()) return;
    TQuery* o = Ordem();
    auto* dialogo = new TF_OrdemRecebimentoDetalheFechamentoItem(this);
    vcl::ScopeExit libera([dialogo] { dialogo->Free(); });
    dialogo->AfterConstruction();
    TQuery* p = dialogo->Q_Parametros;
    // The company is the one selected in the list form, while the reception type comes from the
    // order itself.
    p->ParamByName("CODIGO_EMPRESA")->SetValue(FLista->cbEmpresas->KeyValue());
    p->ParamByName("TIPO_RECEPCAO")->SetValue(o->FieldByName("TIPO_RECEPCAO")->Value());
    p->Open();
    TQuery* q = dialogo->Q_Item_Recepcao;
    q->ParamByName("ID_RECEPCAO_PRODUTO")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Q_ConferenciaFechamento->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    // The closing rows carry a destination as well as a product, so both are passed on; the
    // product alone would not tell apart two rows of one product with different destinations.
    q->ParamByName("ID_DESTINO_RECEPCAO_PRODUTO")
        ->SetValue(Q_ConferenciaFechamento->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->Value());
    q->Open();
    dialogo->ShowModal();
}

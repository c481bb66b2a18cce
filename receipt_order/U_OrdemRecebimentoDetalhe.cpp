#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;
using ordem_detalhe::kDesativar;
using ordem_detalhe::kDesfazer;
using ordem_detalhe::kEncerrar;
using ordem_detalhe::kLiberar;

TF_OrdemRecebimentoDetalhe::TF_OrdemRecebimentoDetalhe(TF_OrdemRecebimento* AOwner)
    : TF_DetailGrid5(AOwner), FLista(AOwner) {
    SetName("F_OrdemRecebimentoDetalhe");
    Caption = "Detalhe Ordem de Recebimento";
    // The datasets the controls list from come first, so the look-up boxes find them.
    CriaListas();
    CriaBotoesRecepcao();
    CriaCabecalho();
    CriaChaveNFe();
    CriaItensReceber();
    CriaOutrasInformacoes();
    CriaConsistenciaLeitura();
    CriaRastreabilidade();
    CriaConferenciaFechamento();
    CriaDevolucao();
    CriaConsultasItens();
    CriaBuscaItens();
    CriaPreRecebimento();
    CriaConsultaLeitura();
    CriaConsultasEncerramento();
    CriaGradesConferencia();
}

TF_OrdemRecebimentoDetalhe::~TF_OrdemRecebimentoDetalhe() {
    RemoveOrdemRecebimentoAberta(this);
}

TQuery* TF_OrdemRecebimentoDetalhe::Ordem() const {
    return FLista->MainTable;
}

void TF_OrdemRecebimentoDetalhe::ReabreDaOrdem(TQuery* q) {
    TQuery* o = Ordem();
    q->Close();
    q->ParamByName("id_recepcao_produto")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    if (TParam* p = q->Params().FindParam("numero_documento"))
        p->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    if (TParam* p = q->Params().FindParam("serie")) p->SetValue(o->FieldByName("SERIE")->Value());
    q->Open();
}

void TF_OrdemRecebimentoDetalhe::GravaOrdem() {
    ExecutaOnExit();
    Grava();
    Ordem()->Edit();
}

bool TF_OrdemRecebimentoDetalhe::Editando() const {
    return IsEditState(Ordem()->State());
}

bool TF_OrdemRecebimentoDetalhe::OrdemAberta() const {
    return Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() == 0 &&
           Ordem()->FieldByName("DATA_ENCERRAMENTO")->IsNull();
}

void TF_OrdemRecebimentoDetalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    PageControl1->SetActivePage(TbS_ItensReceber);
    bool padrao = FLista->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    Pn_ItensReceberAlmoxarifado->SetEnabled(!padrao);
    Btn_AlmoxarifadoPadrao->SetEnabled(!padrao);
    GB_ItensNaoProgramados->SetVisible(false);
}

void TF_OrdemRecebimentoDetalhe::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    TQuery* o = Ordem();
    DBText_SituacaoRecebimento->Font.Color = clWhite;
    Q_Tipo_Ordem_Recebimento->Close();
    Q_Tipo_Ordem_Recebimento->Open();
    AtualizaCorSituacao();

    const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
    ReabreDaOrdem(Q_RecepcaoItemProgramado);
    ReabreDaOrdem(Q_RecepcaoFormaEntrada);
    if (tipo != "N") {
        ReabreDaOrdem(Q_ConsistenciaLeitura);
        ReabreDaOrdem(Q_RastreabilidadeAbate);
    }

    bool padrao = FLista->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    DBEdt_AlmoxarifadoPadrao->SetEnabled(!padrao);
    Cor(DBEdt_AlmoxarifadoPadrao, !padrao);
    Btn_AlmoxarifadoPadrao->SetEnabled(!padrao);

    AplicaTipoRecepcao(tipo);
    HabilitaRastreabilidade(o->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1);
    ExibeSequenciaBanda(o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() == 1);
    HabilitaItensNaoProgramados(o->FieldByName("UTILIZA_RECEPCAO_FORMA_ENTRADA")->AsInteger() == 1);

    bool liberada = o->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0;
    B_LiberarRecepcao->Caption = liberada ? kDesativar : kLiberar;
    DBCkBPaletizar->SetEnabled(!liberada);

    if (!o->FieldByName("CODIGO_ENTIDADE")->IsNull()) VerificaFormaRecepcaoFornecedor();
    HabilitaEdicao(OrdemAberta());

    bool tem_itens = !Q_RecepcaoItemProgramado->IsEmpty();
    // Items are generated only into an order without any, and only while it is open.
    btnImportarItens->SetEnabled(!tem_itens && OrdemAberta());
    btnImportarItensDev->SetEnabled(!tem_itens && OrdemAberta());
    btnGerarPallets->SetEnabled(tem_itens);

    Q_TipoRastreabilidade->Close();
    Q_TipoRastreabilidade->Open();
    AlternaPainelDevolucao(tipo);
    Q_ModeloPallet->Close();
    Q_ModeloPallet->Open();
    Q_TipoPallet->Close();
    Q_TipoPallet->Open();
    // Showing the order writes nothing into it.
    MostraPaletizar(false);
    // From here on an import launched from this order has it show the boxes the import writes.
    RegistraOrdemRecebimentoAberta(this);
}

void TF_OrdemRecebimentoDetalhe::FormClose(TObject* Sender, TCloseAction& Action) {
    if (Q_RastreabilidadeAbate->Active() && IsEditState(Q_RastreabilidadeAbate->State())) {
        try {
            Q_RastreabilidadeAbate->Post();
            Q_RastreabilidadeAbate->ApplyUpdates();
        } catch (const Exception&) {
            // The traceability rows are the user's notes on the way out; the order's own question follows.
        }
    }
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action != caNone) RemoveOrdemRecebimentoAberta(this);
}

void TF_OrdemRecebimentoDetalhe::B_GravaClick(TObject* Sender) {
    if (!Editando()) Ordem()->Edit();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_OrdemRecebimentoDetalhe::PageControl1Change(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TbSRastreabilidade && OrdemAberta()) {
        // The add and import buttons follow the current record's origin there too.
        HabilitaRastreabilidade(UsaRastreabilidade());
    } else if (page == TbSConsultaFechamento) {
        Q_ConferenciaFechamento->Close();
        Q_ConferenciaFechamento->ParamByName("id_recepcao_produto")
            ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
        Q_ConferenciaFechamento->Open();
    }
}

void TF_OrdemRecebimentoDetalhe::AtualizaCorSituacao() {
    std::string situacao = Ordem()->FieldByName("SITUACAO")->AsString();
    int banda = situacao == "Encerrada" ? 1 : situacao == "Finalizada" ? 2 : 0;
    DBText_SituacaoRecebimento->Color = FLista->View_OrdemRecebimento->Bands[banda].Styles.Header.Color;
}

void TF_OrdemRecebimentoDetalhe::AplicaTipoRecepcao(const std::string& T) {
    bool compra = T == "C";
    for (TWinControl* c :
         {static_cast<TWinControl*>(DBEdt_OrdemCompraAno), static_cast<TWinControl*>(DBEdt_OrdemCompra)}) {
        c->SetEnabled(compra);
        Cor(c, compra);
    }
    Btn_OrdemCompra->SetEnabled(compra);
    bool folhas = T != "N" && T != "I";
    TbSConsistenciaLeitura->TabVisible = folhas;
    TbSRastreabilidade->TabVisible = folhas;
}

void TF_OrdemRecebimentoDetalhe::HabilitaEdicao(bool E) {
    TQuery* o = Ordem();
    const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
    for (TControl* c : std::initializer_list<TControl*>{DBLookupComboBox1,
                                                        DBEdt_DataRecepcao,
                                                        rgFormaEntrada,
                                                        Btn_AdicionaItensProgramados,
                                                        Btn_AdicionaItensProgramadosDev,
                                                        ChkRecepcaoFormaEntrada,
                                                        ChkRecepcaoFormaEntradaDev,
                                                        DBEdt_Transportadora,
                                                        Btn_Transportadora,
                                                        DBEdt_PlacaVeiculo,
                                                        DBEdt_Observacoes,
                                                        DBEdt_NumeroCertificado,
                                                        ChkUtilizaRastreabilidade,
                                                        DBEdt_Habilitacao,
                                                        Btn_Habilitacao,
                                                        cmbTipoRastreabilidade,
                                                        Btn_AdicionaRastreabilidade,
                                                        Btn_ModificaRasteabilidade,
                                                        Btn_ExcluirRastreabilidade,
                                                        Btn_ImportaExcel,
                                                        B_Grava,
                                                        edtDevolucaoData,
                                                        edtDevolucaoBO,
                                                        btnDevolucaoBO,
                                                        cxDBRadioGroup1,
                                                        edtDevolucaoMotorista,
                                                        btnDevolucaoMotorista,
                                                        edtDevolucaoTranspontadora,
                                                        btnDevolucaoTransportadora,
                                                        edtDevolucaoVeiculo,
                                                        btnDevolucaoVeiculo,
                                                        edtDevolucaoPlaca,
                                                        DBCkBPaletizar,
                                                        cmbTipoPallet,
                                                        cmbModeloPallet,
                                                        btn_importar,
                                                        btn_layoutExp})
        c->SetEnabled(E);
    ViewRastreabilidade->OptionsData.Editing = E;
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             DBEdt_Transportadora, DBEdt_PlacaVeiculo, DBEdt_Observacoes, DBEdt_NumeroCertificado, DBEdt_Habilitacao})
        Cor(c, E);

    bool compra = (E && tipo != "N") || tipo == "I";
    for (TWinControl* c :
         {static_cast<TWinControl*>(DBEdt_OrdemCompraAno), static_cast<TWinControl*>(DBEdt_OrdemCompra)}) {
        c->SetEnabled(compra);
        Cor(c, compra);
    }
    Btn_OrdemCompra->SetEnabled(compra);

    bool itens = Q_RecepcaoItemProgramado->Active() && !Q_RecepcaoItemProgramado->IsEmpty();
    Btn_ExcluirItensProgramados->SetEnabled(E && itens);
    Btn_ExcluirItensProgramadosDev->SetEnabled(E && itens);
    Btn_ModificaItensProgramados->SetEnabled(itens);
    Btn_ModificaItensProgramadosDev->SetEnabled(itens);
    bool nao_programados = E && o->FieldByName("UTILIZA_RECEPCAO_FORMA_ENTRADA")->AsInteger() == 1;
    for (TControl* c :
         std::initializer_list<TControl*>{Btn_AdicionaItensNaoProgramados, Btn_ExcluirItensNaoProgramados,
                                          Btn_AdicionaItensNaoProgramadosDev, Btn_ExcluirItensNaoProgramadosDev})
        c->SetEnabled(nao_programados);
    DBCkBIdentificaSeqBanda->SetEnabled(E && (!Q_RastreabilidadeAbate->Active() || Q_RastreabilidadeAbate->IsEmpty()));

    bool fechada = !o->FieldByName("DATA_FECHAMENTO_NFE")->IsNull();
    B_LiberarRecepcao->SetEnabled(!fechada && formaRecepcaoFornecedor() != FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetEnabled(!fechada);
    B_EncerrarRecepcao->SetVisible(formaRecepcaoFornecedor() == FormaRecepcaoArquivoFornecedor);
    HabilitaChaveEntidade();
    B_EncerrarRecepcao->Caption =
        SituacaoEncerramento(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value()) == "D" ? kDesfazer : kEncerrar;
}

bool TF_OrdemRecebimentoDetalhe::ValidaProdutoPesoPadraoAutomatico(const std::string& P_CodigoProduto) {
    auto q = kit::CallQuery(
        {"SELECT COUNT(*) QTDE FROM KORVA_VEN.PRODUTO\n"
         " WHERE CODIGO_PRODUTO = :codigo_produto AND PERMITE_PESO_PADRAO = 1 AND TIPO_PESO_PADRAO = 'A'"});
    q->ParamByName("codigo_produto")->SetAsString(P_CodigoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0;
}

bool TF_OrdemRecebimentoDetalhe::VerificaFormaEntradaPesoPadrao(const std::string& P_CodigoProduto) {
    return !ValidaProdutoPesoPadraoAutomatico(P_CodigoProduto);
}

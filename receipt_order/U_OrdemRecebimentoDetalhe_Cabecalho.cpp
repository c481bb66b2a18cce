#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Vazio;

// The look-up lists of the header and the pages.
void TF_OrdemRecebimentoDetalhe::CriaListas() {
    Q_Tipo_Ordem_Recebimento =
        kit::Query(*this, "Q_Tipo_Ordem_Recebimento",
                   {"SELECT CODIGO, DESCRICAO FROM KORVA_VEN.V_TIPO_ORDEM_RECEBIMENTO ORDER BY DESCRICAO"});
    DS_Tipo_Ordem_Recebimento = kit::Source(*this, "DS_Tipo_Ordem_Recebimento", Q_Tipo_Ordem_Recebimento);
    Q_TipoPallet = kit::Query(*this, "Q_TipoPallet",
                              {"SELECT 'M' CODIGO, 'Gerar Pallet conforme Modelo' DESCRICAO FROM DUAL\n"
                               "UNION ALL\n"
                               "SELECT 'E', 'Exigir Leitura de Etiqueta Pallet' FROM DUAL"});
    Q_TipoPallet->AfterScroll = kit::On(this, &TF_OrdemRecebimentoDetalhe::Q_TipoPalletAfterScroll);
    DS_TipoPallet = kit::Source(*this, "DS_TipoPallet", Q_TipoPallet);
    Q_ModeloPallet = kit::Query(*this, "Q_ModeloPallet",
                                {"SELECT ID_MODELO_PALLET, DESCRICAO FROM KORVA_PCP.MODELO_PALLET ORDER BY DESCRICAO"});
    DS_ModeloPallet = kit::Source(*this, "DS_ModeloPallet", Q_ModeloPallet);
    Q_TipoRastreabilidade = kit::Query(*this, "Q_TipoRastreabilidade",
                                       {"SELECT 'A' CODIGO, 'Abate' DESCRICAO FROM DUAL\n"
                                        "UNION ALL\n"
                                        "SELECT 'P', 'Produto Acabado' FROM DUAL"});
    DS_TipoRastreabilidade = kit::Source(*this, "DS_TipoRastreabilidade", Q_TipoRastreabilidade);
}

// The order, its kind and situation; the entity and the purchase order.
void TF_OrdemRecebimentoDetalhe::CriaCabecalho() {
    using kit::Make, kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 41});
    Label1 = kit::Label(*this, "Label1", Panel1, "Ordem Recebimento", nullptr);
    DBText6 = Field<TDBText>(*this, "DBText6", Panel1, ds, "ID_RECEPCAO_PRODUTO");
    Label1->ValueControl = DBText6;
    Label2 = kit::Label(*this, "Label2", Panel1, "Tipo", nullptr);
    DBLookupComboBox1 =
        kit::LookUp<TDBLookupComboBox>(*this, "DBLookupComboBox1", Panel1, ds, "TIPO_RECEPCAO",
                                       DS_Tipo_Ordem_Recebimento, "CODIGO", "DESCRICAO", {.Width = 200});
    DBLookupComboBox1->OnCloseUp = On(this, &TF_OrdemRecebimentoDetalhe::DBLookupComboBox1CloseUp);
    PnSituacaoOrdemRecebimento = Make<TPanel>(*this, "PnSituacaoOrdemRecebimento", Panel1);
    DBText_SituacaoRecebimento =
        Field<TDBText>(*this, "DBText_SituacaoRecebimento", PnSituacaoOrdemRecebimento, ds, "SITUACAO");

    pnlFormaEntrada = Make<TPanel>(*this, "pnlFormaEntrada", this, {.Align = alClient});
    // The panel of the order's kind is laid over these pages (AlternaPainelDevolucao) and the other kind's
    // panel waits on them, so they never show and what they hold takes no Tab.
    pgFormaRecepcao =
        Make<TPageControl>(*this, "pgFormaRecepcao", pnlFormaEntrada, {.Align = alClient, .Visible = false});
    tbRecepcao = kit::Sheet(*this, "tbRecepcao", pgFormaRecepcao, "Componentes Recepção");
    pnlRecepcao = Make<TPanel>(*this, "pnlRecepcao", tbRecepcao, {.Align = alClient});

    Panel2 = Make<TPanel>(*this, "Panel2", pnlRecepcao, {.Align = alTop, .Height = 90});
    Label3 = kit::Label(*this, "Label3", Panel2, "Entidade", nullptr);
    DBEdt_Entidade = Field<TDBEdit>(*this, "DBEdt_Entidade", Panel2, ds, "CODIGO_ENTIDADE",
                                    {.Width = 80, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit)});
    Btn_Entidade = Make<TSpeedButton>(*this, "Btn_Entidade", Panel2,
                                      {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_EntidadeClick)});
    kit::SearchKey(DBEdt_Entidade, Btn_Entidade);
    DBText1 = Field<TDBText>(*this, "DBText1", Panel2, ds, "NOME_ENTIDADE");
    Label4 = kit::Label(*this, "Label4", Panel2, "Ordem de Compra", nullptr);
    DBEdt_OrdemCompraAno = Field<TDBEdit>(*this, "DBEdt_OrdemCompraAno", Panel2, ds, "ANO_ORDEM_COMPRA", {.Width = 40});
    DBEdt_OrdemCompra = Field<TDBEdit>(*this, "DBEdt_OrdemCompra", Panel2, ds, "NUMERO_ORDEM_COMPRA", {.Width = 70});
    Btn_OrdemCompra = Make<TSpeedButton>(*this, "Btn_OrdemCompra", Panel2,
                                         {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_OrdemCompraClick)});
    kit::SearchKey(DBEdt_OrdemCompraAno, Btn_OrdemCompra);
    kit::SearchKey(DBEdt_OrdemCompra, Btn_OrdemCompra);
}

// The carrier, the vehicle and the notes.
void TF_OrdemRecebimentoDetalhe::CriaOutrasInformacoes() {
    using kit::Make, kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    TbSOutrasInformacoes = kit::Sheet(*this, "TbSOutrasInformacoes", PageControl1, "Outras Informações");
    Label10 = kit::Label(*this, "Label10", TbSOutrasInformacoes, "Transportadora", nullptr);
    DBEdt_Transportadora =
        Field<TDBEdit>(*this, "DBEdt_Transportadora", TbSOutrasInformacoes, ds, "SEQUENCIAL_TRANSPORTADORA",
                       {.Width = 60, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit)});
    Btn_Transportadora =
        Make<TSpeedButton>(*this, "Btn_Transportadora", TbSOutrasInformacoes,
                           {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_TransportadoraClick)});
    kit::SearchKey(DBEdt_Transportadora, Btn_Transportadora);
    DBText3 = Field<TDBText>(*this, "DBText3", TbSOutrasInformacoes, ds, "RAZAO_SOCIAL_TRANSPORTADORA");
    Label11 = kit::Label(*this, "Label11", TbSOutrasInformacoes, "Placa Veículo", nullptr);
    DBEdt_PlacaVeiculo =
        Field<TDBEdit>(*this, "DBEdt_PlacaVeiculo", TbSOutrasInformacoes, ds, "PLACA_VEICULO", {.Width = 80});
    DBEdt_PlacaVeiculo->CharCase = ecUpperCase;
    Label12 = kit::Label(*this, "Label12", TbSOutrasInformacoes, "Observações", nullptr);
    DBEdt_Observacoes = Field<TDBMemo>(*this, "DBEdt_Observacoes", TbSOutrasInformacoes, ds, "OBSERVACAO",
                                       {.Width = 500, .Height = 80});
}

void TF_OrdemRecebimentoDetalhe::DBLookupComboBox1CloseUp(TObject*) {
    std::string tipo = Trim(Variant(DBLookupComboBox1->KeyValue()).IsNull() ? std::string()
                                                                            : DBLookupComboBox1->KeyValue().AsString());
    AlternaPainelDevolucao(tipo);
    AplicaTipoRecepcao(tipo);
    HabilitaEdicao(OrdemAberta());
}

void TF_OrdemRecebimentoDetalhe::Pesquisa(const std::string& sql, int coluna_padrao, int operador, const char* campo,
                                          TDBEdit* edit, void (TF_OrdemRecebimentoDetalhe::*saida)(TObject*)) {
    // Every look-up of the header returns its second column, the code.
    Variant valor = F_PesquisaGlobal5->Open(sql, 2, coluna_padrao, operador, pgWordSearch, "");
    if (valor.IsNull() || valor.IsEmpty()) return;
    if (!Editando()) Ordem()->Edit();
    Ordem()->FieldByName(campo)->SetValue(valor);
    (this->*saida)(edit);
}

void TF_OrdemRecebimentoDetalhe::Btn_EntidadeClick(TObject*) {
    Pesquisa(
        "SELECT REPLACE(REPLACE(REPLACE(V.CPF_CNPJ, '.', ''), '-', ''), '/', '') \"CPF/CNPJ\",\n"
        "       V.CODIGO_ENTIDADE \"Código\", V.NOME \"Razão Social\", V.FANTASIA \"Fantasia\"\n"
        "  FROM KORVA_VEN.V_ENTIDADE V\n"
        " WHERE EXISTS (SELECT 1 FROM KORVA_VEN.RELACIONAMENTO_ENTIDADE R\n"
        "                 JOIN KORVA_VEN.TIPO_ENTIDADE T ON T.CODIGO_TIPO_ENTIDADE = R.CODIGO_TIPO_ENTIDADE\n"
        "                WHERE R.ID_ENTIDADE = V.ID_ENTIDADE AND T.CODIGO_TIPO_ENTIDADE IN (1, 3))",
        1, 3, "CODIGO_ENTIDADE", DBEdt_Entidade, &TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_OrdemCompraClick(TObject*) {
    std::string fornecedor = FloatToStr(Ordem()->FieldByName("CODIGO_ENTIDADE")->AsFloat());
    Variant linha = F_PesquisaGlobal5->Open(
        "SELECT O.NUMERO_ORDEM \"Ordem Compra\", O.ANO_ORDEM_COMPRA \"Ano\", O.NUMERO_ORDEM_COMPRA \"Número\",\n"
        "       O.DATA_EMISSAO \"Data Emissão\", TO_CHAR(O.ROWID) \"ROWID\"\n"
        "  FROM KORVA_MAT.ORDEM_COMPRA O\n"
        " WHERE O.APROVADO = 'S'\n"
        "   AND O.DATA_BAIXA IS NULL\n"
        "   AND (O.CODIGO_FORNECEDOR = " +
            fornecedor +
            "\n"
            "        OR O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR F\n"
            "                                    WHERE F.CGC_MATRIZ = (SELECT M.CGC FROM KORVA_MAT.FORNECEDOR M\n"
            "                                                           WHERE M.CODIGO_FORNECEDOR = " +
            fornecedor + ")))",
        5, 1, 1, pgWordSearch, "");
    if (linha.IsNull() || linha.IsEmpty() || linha.AsString().empty()) return;
    auto q = kit::CallQuery(
        {"SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KORVA_MAT.ORDEM_COMPRA WHERE ROWID = :linha"});
    q->ParamByName("linha")->SetAsString(linha.AsString());
    q->Open();
    if (q->IsEmpty()) return;
    if (!Editando()) Ordem()->Edit();
    Ordem()->FieldByName("ANO_ORDEM_COMPRA")->SetValue(q->FieldByName("ANO_ORDEM_COMPRA")->Value());
    Ordem()->FieldByName("NUMERO_ORDEM_COMPRA")->SetValue(q->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
}

void TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick(TObject*) {
    Pesquisa(
        "SELECT NOME \"Nome\", CODIGO_ALMOXARIFADO \"Código\"\n"
        "  FROM KORVA_MAT.V_ALMOXARIFADO\n"
        " WHERE CODIGO_EMPRESA = " +
            FloatToStr(Ordem()->FieldByName("CODIGO_EMPRESA")->AsFloat()),
        1, 1, "CODIGO_ALMOXARIFADO", DBEdt_AlmoxarifadoPadrao,
        &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_TransportadoraClick(TObject*) {
    Pesquisa(
        "SELECT Razao_Social \"Razão Social\", Sequencial_Transportadora \"Código\"\n"
        "  FROM KORVA_VEN.Transportadora\n"
        " WHERE id_entidade IN (SELECT ID_ENTIDADE FROM KORVA_VEN.V_ENTIDADE)",
        1, 1, "SEQUENCIAL_TRANSPORTADORA", DBEdt_Transportadora, &TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_HabilitacaoClick(TObject*) {
    Pesquisa(
        "SELECT descricao \"Descrição\", id_destino_abate \"Código\"\n"
        "  FROM KORVA_PEC.DESTINO_ABATE\n"
        " WHERE tipo_destino = 'P'\n"
        "   AND (ativo IS NULL OR ativo = 1)",
        1, 1, "ID_DESTINO_ABATE", DBEdt_Habilitacao, &TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit);
}

void TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit(TObject*) {
    TQuery* o = Ordem();
    if (Editando()) {
        o->FieldByName("NOME_ENTIDADE")
            ->SetValue(RetornaCampo("KORVA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", "",
                                    o->FieldByName("CODIGO_ENTIDADE")->Value()));
    }
    if (!Vazio(o->FieldByName("NOME_ENTIDADE"))) {
        Variant id = RetornaCampo("KORVA_VEN.ENTIDADE", "ID_ENTIDADE", "CODIGO_ENTIDADE", "",
                                  o->FieldByName("CODIGO_ENTIDADE")->Value());
        if (id.IsNull() || EntidadeAtiva(id.AsDouble()) != 1) {
            MessageDlg("Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       mtError, mbOK);
            Abort();
        }
    }
    AtualizaDadosSanitarios();
    VerificaFormaRecepcaoFornecedor();
}

void TF_OrdemRecebimentoDetalhe::AtualizaDadosSanitarios() {
    TQuery* o = Ordem();
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7819*/ F.SIF,\n"
         "       CASE WHEN F.SIF IS NOT NULL AND F.ORGAO_SANITARIO IS NULL THEN 'SIF' ELSE F.ORGAO_SANITARIO END "
         "ORGAO_SANITARIO,\n"
         "       TRIM(REPLACE(REPLACE(REPLACE(NVL(F.CGC, C.CGC), '.', ''), '/', ''), '-', '')) CNPJ\n"
         "  FROM KORVA_VEN.ENTIDADE E\n"
         "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"
         "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
         " WHERE E.CODIGO_ENTIDADE = :codigo_entidade"});
    q->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
    q->Open();
    if (q->IsEmpty() || !Editando()) return;
    TField* sif = q->FieldByName("SIF");
    if (sif->IsNull() != o->FieldByName("SIF")->IsNull() ||
        (!sif->IsNull() && sif->AsLargeInt() != o->FieldByName("SIF")->AsLargeInt()))
        o->FieldByName("SIF")->SetValue(sif->Value());
    for (const char* campo : {"ORGAO_SANITARIO", "CNPJ"})
        if (q->FieldByName(campo)->Value() != o->FieldByName(campo)->Value())
            o->FieldByName(campo)->SetValue(q->FieldByName(campo)->Value());
}

void TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit(TObject* Sender) {
    if (!Editando()) return;
    TQuery* o = Ordem();
    if (Vazio(o->FieldByName("CODIGO_ALMOXARIFADO"))) {
        o->FieldByName("NOME_ALMOXARIFADO")->Clear();
        return;
    }
    Variant nome = RetornaCampo("KORVA_MAT.V_ALMOXARIFADO", "Nome", "CODIGO_ALMOXARIFADO",
                                "CODIGO_EMPRESA = " + FloatToStr(FLista->cbEmpresas->KeyValue().AsDouble()),
                                o->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    if (nome.IsNull()) {
        MessageDlg("Atenção! Almoxarifado não cadastrado ou inativo no sistema! ", mtError, mbOK);
        o->FieldByName("CODIGO_ALMOXARIFADO")->Clear();
        o->FieldByName("NOME_ALMOXARIFADO")->Clear();
        if (auto* edit = dynamic_cast<TWinControl*>(Sender); edit && edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    o->FieldByName("NOME_ALMOXARIFADO")->SetValue(nome);
}

void TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit(TObject*) {
    if (!Editando()) return;
    TQuery* o = Ordem();
    Variant codigo = o->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value();
    o->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")
        ->SetValue(RetornaCampo("KORVA_VEN.Transportadora", "Razao_Social", "Sequencial_Transportadora", "", codigo));
    if (Vazio(o->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA"))) return;
    Variant id = RetornaCampo("KORVA_VEN.Transportadora", "id_entidade", "Sequencial_Transportadora", "", codigo);
    if (id.IsNull() || EntidadeAtiva(id.AsDouble()) != 1) {
        MessageDlg("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError, mbOK);
        Abort();
    }
}

void TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit(TObject*) {
    TQuery* o = Ordem();
    TField* id = o->FieldByName("ID_DESTINO_ABATE");
    if (id->IsNull() || id->AsFloat() == 0) {
        if (!id->IsNull() || !o->FieldByName("PROCEDENCIA")->IsNull()) {
            if (!Editando()) o->Edit();
            o->FieldByName("PROCEDENCIA")->Clear();
            id->Clear();
        }
        return;
    }
    auto q =
        kit::CallQuery({"SELECT DESCRICAO FROM KORVA_PEC.DESTINO_ABATE\n"
                        " WHERE ID_DESTINO_ABATE = :id_destino_abate AND (ATIVO IS NULL OR ATIVO = 1)"});
    q->ParamByName("id_destino_abate")->SetValue(id->Value());
    q->Open();
    if (!Editando()) o->Edit();
    if (q->IsEmpty()) {
        MessageDlg("Habilitação não cadastrada ou inativa. Por favor, verifique!", mtError, mbOK);
        o->FieldByName("PROCEDENCIA")->Clear();
        id->Clear();
        if (DBEdt_Habilitacao->CanFocus()) DBEdt_Habilitacao->SetFocus();
        Abort();
    }
    o->FieldByName("PROCEDENCIA")->SetValue(q->FieldByName("DESCRICAO")->Value());
}

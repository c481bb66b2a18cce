#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Vazio;

// The physical-return batch on the return's page: its occurrence report, client and return invoice above
// the pages; driver, carrier, vehicle and plate on "Outras Informações".
void TF_OrdemRecebimentoDetalhe::CriaCabecalhoDevolucao() {
    using kit::Make, kit::On, kit::Field;
    using Self = TF_OrdemRecebimentoDetalhe;
    TDataSource* lote = FLista->DS_DevolucaoFisica;
    edtDevolucaoBO = Field<TDBEdit>(*this, "edtDevolucaoBO", pnlDevolucao, lote, "ID_BOLETIM_OCORRENCIA_DEV",
                                    {.Width = 80, .OnExit = On(this, &Self::edtDevolucaoBOExit)});
    lblDevolucaoBO = kit::Label(*this, "lblDevolucaoBO", pnlDevolucao, "Boletim de Ocorrência", edtDevolucaoBO);
    btnDevolucaoBO =
        Make<TSpeedButton>(*this, "btnDevolucaoBO", pnlDevolucao, {.OnClick = On(this, &Self::btnDevolucaoBOClick)});
    kit::SearchKey(edtDevolucaoBO, btnDevolucaoBO);
    DBText17 = Field<TDBText>(*this, "DBText17", pnlDevolucao, lote, "DESC_BOLETIM_OCORRENCIA");
    // The client comes from the report.
    edtDevolucaoCliente =
        Field<TDBEdit>(*this, "edtDevolucaoCliente", pnlDevolucao, lote, "CODIGO_CLIENTE", {.Width = 80});
    lblDevolucaoCliente = kit::Label(*this, "lblDevolucaoCliente", pnlDevolucao, "Cliente", edtDevolucaoCliente);
    btnDevolucaoCliente = Make<TSpeedButton>(*this, "btnDevolucaoCliente", pnlDevolucao, {.Enabled = false});
    edtDevolucaoCliente->SetEnabled(false);
    ordem_detalhe::Cor(edtDevolucaoCliente, false);
    DBText5 = Field<TDBText>(*this, "DBText5", pnlDevolucao, lote, "NOME_FANTASIA_CLIENTE");
    lblNotaDevolucao = kit::Label(*this, "lblNotaDevolucao", pnlDevolucao, "Nota Devolução", nullptr);
    txtNotaDevolucao = Field<TDBText>(*this, "txtNotaDevolucao", pnlDevolucao, lote, "NOTA_ENTRADA");
    lblEspecie = kit::Label(*this, "lblEspecie", pnlDevolucao, "Espécie", nullptr);
    txtEspecie = Field<TDBText>(*this, "txtEspecie", pnlDevolucao, lote, "ESPECIE");
    lblSerie = kit::Label(*this, "lblSerie", pnlDevolucao, "Série", nullptr);
    txtSerie = Field<TDBText>(*this, "txtSerie", pnlDevolucao, lote, "SERIE");
}

void TF_OrdemRecebimentoDetalhe::CriaOutrasInformacoesDevolucao() {
    using kit::Make, kit::On, kit::Field;
    using Self = TF_OrdemRecebimentoDetalhe;
    TDataSource* lote = FLista->DS_DevolucaoFisica;
    TTabSheet* aba = tabOutrasInformacaoesDevolucao =
        kit::Sheet(*this, "tabOutrasInformacaoesDevolucao", pgDevolucao, "Outras Informações");
    edtDevolucaoMotorista = Field<TDBEdit>(*this, "edtDevolucaoMotorista", aba, lote, "CODIGO_MOTORISTA",
                                           {.Width = 60, .OnExit = On(this, &Self::edtDevolucaoMotoristaExit)});
    lblDevolucaoMotorista =
        kit::Label(*this, "lblDevolucaoMotorista", aba, "Motorista/Entregador", edtDevolucaoMotorista);
    btnDevolucaoMotorista = Make<TSpeedButton>(*this, "btnDevolucaoMotorista", aba,
                                               {.OnClick = On(this, &Self::btnDevolucaoMotoristaClick)});
    kit::SearchKey(edtDevolucaoMotorista, btnDevolucaoMotorista);
    DBText7 = Field<TDBText>(*this, "DBText7", aba, lote, "NOME_MOTORISTA");
    edtDevolucaoTranspontadora =
        Field<TDBEdit>(*this, "edtDevolucaoTranspontadora", aba, lote, "SEQUENCIAL_TRANSPORTADORA",
                       {.Width = 60, .OnExit = On(this, &Self::edtDevolucaoTranspontadoraExit)});
    lblDevolucaoTransportadora =
        kit::Label(*this, "lblDevolucaoTransportadora", aba, "Transportadora", edtDevolucaoTranspontadora);
    btnDevolucaoTransportadora = Make<TSpeedButton>(*this, "btnDevolucaoTransportadora", aba,
                                                    {.OnClick = On(this, &Self::btnDevolucaoTransportadoraClick)});
    kit::SearchKey(edtDevolucaoTranspontadora, btnDevolucaoTransportadora);
    DBText8 = Field<TDBText>(*this, "DBText8", aba, lote, "RAZAO_TRANSPORTADORA");
    edtDevolucaoVeiculo = Field<TDBEdit>(*this, "edtDevolucaoVeiculo", aba, lote, "CODIGO_VEICULO",
                                         {.Width = 60, .OnExit = On(this, &Self::edtDevolucaoVeiculoExit)});
    lblDevolucaoVeiculo = kit::Label(*this, "lblDevolucaoVeiculo", aba, "Veículo", edtDevolucaoVeiculo);
    btnDevolucaoVeiculo =
        Make<TSpeedButton>(*this, "btnDevolucaoVeiculo", aba, {.OnClick = On(this, &Self::btnDevolucaoVeiculoClick)});
    kit::SearchKey(edtDevolucaoVeiculo, btnDevolucaoVeiculo);
    DBText9 = Field<TDBText>(*this, "DBText9", aba, lote, "DESCRICAO_EQUIPAMENTO");
    edtDevolucaoPlaca = Field<TDBEdit>(*this, "edtDevolucaoPlaca", aba, lote, "PLACA_VEICULO", {.Width = 80});
    edtDevolucaoPlaca->CharCase = ecUpperCase;
    lblDevolucaoPlaca = kit::Label(*this, "lblDevolucaoPlaca", aba, "Placa", edtDevolucaoPlaca);

    Q_Boletim = kit::Query(
        *this, "Q_Boletim",
        {"SELECT 'Pedido: ' || B.SEQUENCIAL_PEDIDO || ' - ' || DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial')\n"
         "       DESC_BOLETIM_OCORRENCIA,\n"
         "       B.CODIGO_CLIENTE, B.SEQUENCIAL_PEDIDO, B.SEQUENCIAL_NOTA_ENTRADA, L.ID_LOTE_DEVOLUCAO,\n"
         "       NVL(CP.REFATURAMENTO, 0) REFATURAMENTO\n"
         "  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV B\n"
         "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO\n"
         "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.CODIGO_CATEGORIA = P.CODIGO_CATEGORIA\n"
         "  LEFT JOIN KORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV\n"
         " WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev\n"
         "   AND B.CODIGO_EMPRESA = :codigo_empresa\n"
         "   AND B.GERA_RECEPCAO_FISICA = 1"});
}

TQuery* TF_OrdemRecebimentoDetalhe::Lote() const {
    return FLista->Q_DevolucaoFisica;
}

void TF_OrdemRecebimentoDetalhe::EditaLote() {
    if (!IsEditState(Lote()->State())) Lote()->Edit();
}

// The return panel's searches: the chosen value goes into the batch and the edit's exit check runs.
void TF_OrdemRecebimentoDetalhe::PesquisaLote(const std::string& sql, int coluna_resultado, int coluna_padrao,
                                              int operador, const char* campo, TDBEdit* edit,
                                              void (TF_OrdemRecebimentoDetalhe::*saida)(TObject*)) {
    Variant valor = F_PesquisaGlobal5->Open(sql, coluna_resultado, coluna_padrao, operador, pgWordSearch, "");
    if (valor.IsNull() || valor.IsEmpty() || valor.AsString().empty()) return;
    EditaLote();
    Lote()->FieldByName(campo)->SetValue(valor);
    (this->*saida)(edit);
}

void TF_OrdemRecebimentoDetalhe::btnDevolucaoBOClick(TObject*) {
    // The company enters the text only as a number formatted from the order's numeric field.
    PesquisaLote(
        "SELECT B.Id_Boletim_Ocorrencia_Dev \"Número\", B.DATA \"Data\", B.sequencial_pedido \"Pedido\",\n"
        "       B.codigo_cliente \"Cliente\", C.razao_social \"Razão Social\", C.nome_fantazia \"Fantasia\"\n"
        "  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV B\n"
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.codigo_cliente = B.codigo_cliente\n"
        " WHERE B.codigo_empresa = " +
            FloatToStr(Ordem()->FieldByName("CODIGO_EMPRESA")->AsFloat()) +
            "\n"
            "   AND B.gera_recepcao_fisica = 1\n"
            "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.LOTE_DEVOLUCAO L\n"
            "                    WHERE L.id_boletim_ocorrencia_dev = B.id_boletim_ocorrencia_dev)",
        1, 2, 3, "ID_BOLETIM_OCORRENCIA_DEV", edtDevolucaoBO, &TF_OrdemRecebimentoDetalhe::edtDevolucaoBOExit);
}

void TF_OrdemRecebimentoDetalhe::btnDevolucaoMotoristaClick(TObject*) {
    PesquisaLote(
        "SELECT Nome \"Nome\", codigo_funcionario \"Código\"\n"
        "  FROM KORVA_RH.FUNCIONARIO\n"
        " WHERE codigo_funcionario IS NOT NULL",
        2, 1, 1, "CODIGO_MOTORISTA", edtDevolucaoMotorista, &TF_OrdemRecebimentoDetalhe::edtDevolucaoMotoristaExit);
}

void TF_OrdemRecebimentoDetalhe::btnDevolucaoTransportadoraClick(TObject*) {
    PesquisaLote(
        "SELECT razao_social \"Razão Social\", sequencial_transportadora \"Código\"\n"
        "  FROM KORVA_VEN.TRANSPORTADORA",
        2, 1, 1, "SEQUENCIAL_TRANSPORTADORA", edtDevolucaoTranspontadora,
        &TF_OrdemRecebimentoDetalhe::edtDevolucaoTranspontadoraExit);
}

void TF_OrdemRecebimentoDetalhe::btnDevolucaoVeiculoClick(TObject*) {
    PesquisaLote(
        "SELECT DISTINCT SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(E.codigo_equipamento), 1, 30) \"Descrição\",\n"
        "       E.codigo_equipamento \"Código\", E.numero_placa \"Placa\", F.nome \"Motorista\"\n"
        "  FROM KORVA_FRO.EQUIPAMENTO E\n"
        "  LEFT JOIN KORVA_VEN.PARAMETRO_EQUIPAMENTO P ON P.codigo_equipamento = E.codigo_equipamento\n"
        "  LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.codigo_funcionario = P.codigo_motorista\n"
        " WHERE E.ativo_inativo = 'A'",
        2, 1, 1, "CODIGO_VEICULO", edtDevolucaoVeiculo, &TF_OrdemRecebimentoDetalhe::edtDevolucaoVeiculoExit);
}

void TF_OrdemRecebimentoDetalhe::RecusaLote(const char* mensagem, TMsgDlgType tipo, TDBEdit* edit) {
    MessageDlg(mensagem, tipo, mbOK);
    if (edit->CanFocus()) edit->SetFocus();
    Abort();
}

void TF_OrdemRecebimentoDetalhe::edtDevolucaoBOExit(TObject*) {
    TQuery* lote = Lote();
    if (!lote->Active() || Vazio(lote->FieldByName("ID_BOLETIM_OCORRENCIA_DEV"))) return;
    EditaLote();
    Q_Boletim->Close();
    Q_Boletim->ParamByName("id_boletim_ocorrencia_dev")
        ->SetValue(lote->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->Value());
    Q_Boletim->ParamByName("codigo_empresa")->SetValue(Ordem()->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Boletim->Open();
    if (Q_Boletim->IsEmpty())
        RecusaLote(
            "Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, "
            "verifique!",
            mtWarning, edtDevolucaoBO);
    TField* outro = Q_Boletim->FieldByName("ID_LOTE_DEVOLUCAO");
    if (!outro->IsNull() && outro->AsFloat() != lote->FieldByName("ID_LOTE_DEVOLUCAO")->AsFloat())
        RecusaLote("Recepção Física já cadastrada para este Boletim de Ocorrência!", mtWarning, edtDevolucaoBO);
    for (const char* campo : {"DESC_BOLETIM_OCORRENCIA", "CODIGO_CLIENTE", "SEQUENCIAL_PEDIDO", "REFATURAMENTO"})
        lote->FieldByName(campo)->SetValue(Q_Boletim->FieldByName(campo)->Value());
    if (!Q_Boletim->FieldByName("CODIGO_CLIENTE")->IsNull())
        lote->FieldByName("NOME_FANTASIA_CLIENTE")
            ->SetValue(RetornaCampo("KORVA_FIN.CLIENTE", "nome_fantazia", "codigo_cliente", "",
                                    Q_Boletim->FieldByName("CODIGO_CLIENTE")->Value()));
    // The return invoice comes from the report only while the batch has none.
    TField* nota = Q_Boletim->FieldByName("SEQUENCIAL_NOTA_ENTRADA");
    if (IsEditState(lote->State()) && Vazio(lote->FieldByName("NOTA_ENTRADA")) && !nota->IsNull()) {
        lote->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(nota->Value());
        auto q =
            kit::CallQuery({"SELECT NOTA_ENTRADA, ESPECIE, SERIE FROM KORVA_MAT.NOTA_ENTRADA\n"
                            " WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada"});
        q->ParamByName("sequencial_nota_entrada")->SetValue(nota->Value());
        q->Open();
        for (const char* campo : {"NOTA_ENTRADA", "ESPECIE", "SERIE"})
            lote->FieldByName(campo)->SetValue(q->IsEmpty() ? Variant() : q->FieldByName(campo)->Value());
    }
}

// A name shown beside a code: empty without a code or when the code names nothing.
void TF_OrdemRecebimentoDetalhe::NomeDoLote(const char* campo_codigo, const char* campo_nome, const char* tabela,
                                            const char* coluna_nome, const char* coluna_codigo) {
    TQuery* lote = Lote();
    if (!lote->Active()) return;
    Variant codigo = lote->FieldByName(campo_codigo)->Value();
    Variant nome;
    if (!Vazio(lote->FieldByName(campo_codigo))) nome = RetornaCampo(tabela, coluna_nome, coluna_codigo, "", codigo);
    if (nome.IsNull() && lote->FieldByName(campo_nome)->IsNull()) return;
    EditaLote();
    lote->FieldByName(campo_nome)->SetValue(nome);
}

void TF_OrdemRecebimentoDetalhe::edtDevolucaoMotoristaExit(TObject*) {
    NomeDoLote("CODIGO_MOTORISTA", "NOME_MOTORISTA", "KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO");
}

void TF_OrdemRecebimentoDetalhe::edtDevolucaoTranspontadoraExit(TObject*) {
    NomeDoLote("SEQUENCIAL_TRANSPORTADORA", "RAZAO_TRANSPORTADORA", "KORVA_VEN.TRANSPORTADORA", "RAZAO_SOCIAL",
               "SEQUENCIAL_TRANSPORTADORA");
}

void TF_OrdemRecebimentoDetalhe::edtDevolucaoVeiculoExit(TObject*) {
    TQuery* lote = Lote();
    if (!lote->Active()) return;
    if (Vazio(lote->FieldByName("CODIGO_VEICULO"))) {
        if (lote->FieldByName("DESCRICAO_EQUIPAMENTO")->IsNull() && lote->FieldByName("PLACA_VEICULO")->IsNull())
            return;
        EditaLote();
        lote->FieldByName("DESCRICAO_EQUIPAMENTO")->Clear();
        lote->FieldByName("PLACA_VEICULO")->Clear();
        return;
    }
    auto q = kit::CallQuery(
        {"SELECT SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(codigo_equipamento), 1, 30) DESCRICAO, numero_placa,\n"
         "       ativo_inativo\n"
         "  FROM KORVA_FRO.EQUIPAMENTO\n"
         " WHERE codigo_equipamento = :codigo_equipamento"});
    q->ParamByName("codigo_equipamento")->SetValue(lote->FieldByName("CODIGO_VEICULO")->Value());
    q->Open();
    if (q->IsEmpty()) RecusaLote("Atenção! Veículo não localizado. Verifique!", mtWarning, edtDevolucaoVeiculo);
    if (q->FieldByName("ativo_inativo")->AsString() != "A")
        RecusaLote("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", mtInformation, edtDevolucaoVeiculo);
    EditaLote();
    lote->FieldByName("DESCRICAO_EQUIPAMENTO")->SetValue(q->FieldByName("DESCRICAO")->Value());
    lote->FieldByName("PLACA_VEICULO")->SetValue(q->FieldByName("numero_placa")->Value());
}

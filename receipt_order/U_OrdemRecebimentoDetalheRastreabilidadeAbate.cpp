#include "receipt_order/U_OrdemRecebimentoDetalheRastreabilidadeAbate.h"

#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;
using ordem_detalhe::Vazio;

namespace {

// The dialog's height with both kinds' panels; each kind takes the other's panel away.
constexpr int kAlturaDialogo = 592;

// A copy's number: Null when the model's is 0 or less (an empty one counts as 0).
void NumeroPositivo(TParam* p, const TField* f) {
    if (f->IsNull() || f->AsFloat() <= 0)
        p->Clear();
    else
        p->SetAsFloat(f->AsFloat());
}

void ComoEsta(TParam* p, const TField* f) {
    if (f->IsNull())
        p->Clear();
    else
        p->SetValue(f->Value());
}

}  // namespace

TF_OrdemRecebimentoDetalheRastreabilidadeAbate::TF_OrdemRecebimentoDetalheRastreabilidadeAbate(
    TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_DetailGrid5(AOwner), FDetalhe(AOwner) {
    using kit::Make, kit::On, kit::Field;
    using Self = TF_OrdemRecebimentoDetalheRastreabilidadeAbate;
    SetName("F_OrdemRecebimentoDetalheRastreabilidadeAbate");
    Caption = "Detalhe Ordem de Recebimento Rastreabilidade de Abate";
    TDataSource* ds = AOwner->DS_RastreabilidadeAbate;
    TDataSource* ordem = static_cast<TF_OrdemRecebimento*>(AOwner->Owner())->DS_MainTable;

    pnlTop = Make<TPanel>(*this, "pnlTop", this, {.Align = alTop, .Height = 45});
    DBEdt_Sequencial = Field<TDBEdit>(*this, "DBEdt_Sequencial", pnlTop, ds, "SEQUENCIA_ABATE", {.Width = 60});
    Label1 = kit::Label(*this, "Label1", pnlTop, "Sequencia", DBEdt_Sequencial);
    DBEdt_Banda = Field<TDBEdit>(*this, "DBEdt_Banda", pnlTop, ds, "BANDA", {.Width = 40});
    Label2 = kit::Label(*this, "Label2", pnlTop, "Banda", DBEdt_Banda);

    pnlProduto = Make<TPanel>(*this, "pnlProduto", this, {.Align = alTop, .Height = 90});
    DBEdt_CodigoProduto = Field<TDBEdit>(*this, "DBEdt_CodigoProduto", pnlProduto, ds, "CODIGO_PRODUTO",
                                         {.Width = 80, .OnExit = On(this, &Self::DBEdt_CodigoProdutoExit)});
    Label3 = kit::Label(*this, "Label3", pnlProduto, "Produto", DBEdt_CodigoProduto);
    Btn_Produto = Make<TSpeedButton>(*this, "Btn_Produto", pnlProduto, {.OnClick = On(this, &Self::Btn_ProdutoClick)});
    kit::SearchKey(DBEdt_CodigoProduto, Btn_Produto);
    DBText1 = Field<TDBText>(*this, "DBText1", pnlProduto, ds, "DESCRICAO_PRODUTO");
    DBEdt_OrgaoSanitario = Field<TDBEdit>(*this, "DBEdt_OrgaoSanitario", pnlProduto, ordem, "ORGAO_SANITARIO",
                                          {.Width = 60, .Enabled = false});
    Label4 = kit::Label(*this, "Label4", pnlProduto, "Órgão Sanitário", DBEdt_OrgaoSanitario);
    DBEdt_Sif = Field<TDBEdit>(*this, "DBEdt_Sif", pnlProduto, ds, "SIF", {.Width = 60, .Enabled = false});

    pnlRastreabAbate = Make<TPanel>(*this, "pnlRastreabAbate", this, {.Align = alTop, .Height = 189});
    DBEdt_DataRecepcao =
        Field<TcxDBDateEdit>(*this, "DBEdt_DataRecepcao", pnlRastreabAbate, ds, "DATA_ABATE", {.Width = 90});
    lblDataAbate = kit::Label(*this, "lblDataAbate", pnlRastreabAbate, "Data Abate", DBEdt_DataRecepcao);
    DBEdt_Especie = Field<TDBEdit>(*this, "DBEdt_Especie", pnlRastreabAbate, ds, "ID_ESPECIE",
                                   {.Width = 60, .OnExit = On(this, &Self::DBEdt_EspecieExit)});
    Label5 = kit::Label(*this, "Label5", pnlRastreabAbate, "Espécie", DBEdt_Especie);
    Btn_Especie =
        Make<TSpeedButton>(*this, "Btn_Especie", pnlRastreabAbate, {.OnClick = On(this, &Self::Btn_EspecieClick)});
    kit::SearchKey(DBEdt_Especie, Btn_Especie);
    DBText2 = Field<TDBText>(*this, "DBText2", pnlRastreabAbate, ds, "ESPECIE_GADO_DESCRICAO");
    DBText3 = Field<TDBText>(*this, "DBText3", pnlRastreabAbate, ds, "SEXO_DESCRICAO");
    Label6 = kit::Label(*this, "Label6", pnlRastreabAbate, "Sexo", nullptr);
    DBEdt_Idade = Field<TDBEdit>(*this, "DBEdt_Idade", pnlRastreabAbate, ds, "CODIGO_IDADE",
                                 {.Width = 60, .OnExit = On(this, &Self::DBEdt_IdadeExit)});
    Label7 = kit::Label(*this, "Label7", pnlRastreabAbate, "Idade", DBEdt_Idade);
    Btn_Idade = Make<TSpeedButton>(*this, "Btn_Idade", pnlRastreabAbate, {.OnClick = On(this, &Self::Btn_IdadeClick)});
    kit::SearchKey(DBEdt_Idade, Btn_Idade);
    DBText4 = Field<TDBText>(*this, "DBText4", pnlRastreabAbate, ds, "IDADE_DESCRICAO");
    DBEdt_Raca = Field<TDBEdit>(*this, "DBEdt_Raca", pnlRastreabAbate, ds, "CODIGO_RACA",
                                {.Width = 60, .OnExit = On(this, &Self::DBEdt_RacaExit)});
    Label8 = kit::Label(*this, "Label8", pnlRastreabAbate, "Raça", DBEdt_Raca);
    Btn_Raca = Make<TSpeedButton>(*this, "Btn_Raca", pnlRastreabAbate, {.OnClick = On(this, &Self::Btn_RacaClick)});
    kit::SearchKey(DBEdt_Raca, Btn_Raca);
    DBText5 = Field<TDBText>(*this, "DBText5", pnlRastreabAbate, ds, "DESCRICAO_RACA");
    DBEdt_Dia = Field<TDBEdit>(*this, "DBEdt_Dia", pnlRastreabAbate, ds, "DIA", {.Width = 100});
    Label9 = kit::Label(*this, "Label9", pnlRastreabAbate, "DIA", DBEdt_Dia);
    DBEdt_PH = Field<TDBEdit>(*this, "DBEdt_PH", pnlRastreabAbate, ds, "VALOR_PH", {.Width = 50});
    Label10 = kit::Label(*this, "Label10", pnlRastreabAbate, "pH", DBEdt_PH);
    DBEdt_Maturacao =
        Field<TDBEdit>(*this, "DBEdt_Maturacao", pnlRastreabAbate, ds, "MATURACAO_SANITARIA", {.Width = 50});
    Label11 = kit::Label(*this, "Label11", pnlRastreabAbate, "Maturação", DBEdt_Maturacao);

    pnlRastreabProduto = Make<TPanel>(*this, "pnlRastreabProduto", this, {.Align = alTop, .Height = 201});
    cmbTipoCertificado = Field<TDBComboBox>(*this, "cmbTipoCertificado", pnlRastreabProduto, ds, "TIPO",
                                            {.Width = 70, .Items = {"NF", "CSN", "GT", "DCPOA"}},
                                            [](TDBComboBox& c) { c.Style = csDropDownList; });
    Label12 = kit::Label(*this, "Label12", pnlRastreabProduto, "Documento", cmbTipoCertificado);
    edtDocumento = Field<TDBEdit>(*this, "edtDocumento", pnlRastreabProduto, ds, "DOCUMENTO", {.Width = 120});
    edtSif = Field<TDBEdit>(*this, "edtSif", pnlRastreabProduto, ds, "SIF", {.Width = 60});
    Label13 = kit::Label(*this, "Label13", pnlRastreabProduto, "SIF", edtSif);
    edtDataProducao =
        Field<TcxDBDateEdit>(*this, "edtDataProducao", pnlRastreabProduto, ds, "DATA_PRODUCAO", {.Width = 90});
    Label14 = kit::Label(*this, "Label14", pnlRastreabProduto, "Data Produção", edtDataProducao);
    edtDataValidade =
        Field<TcxDBDateEdit>(*this, "edtDataValidade", pnlRastreabProduto, ds, "DATA_VALIDADE", {.Width = 90});
    Label15 = kit::Label(*this, "Label15", pnlRastreabProduto, "Data Validade", edtDataValidade);
    edtLote = Field<TDBEdit>(*this, "edtLote", pnlRastreabProduto, ds, "LOTE", {.Width = 120});
    Label16 = kit::Label(*this, "Label16", pnlRastreabProduto, "Lote", edtLote);
    edtQuantidade = Field<TDBEdit>(*this, "edtQuantidade", pnlRastreabProduto, ds, "QUANTIDADE", {.Width = 80});
    Label17 = kit::Label(*this, "Label17", pnlRastreabProduto, "Volumes", edtQuantidade);
    edtPeso = Field<TDBEdit>(*this, "edtPeso", pnlRastreabProduto, ds, "PESO", {.Width = 80});
    Label18 = kit::Label(*this, "Label18", pnlRastreabProduto, "Quantidade", edtPeso);
    DBText6 = Field<TDBText>(*this, "DBText6", pnlRastreabProduto, ds, "UNIDADE");

    Pnl_GeraCopias = Make<TPanel>(*this, "Pnl_GeraCopias", this, {.Align = alTop, .Height = 35});
    DBEdt_GerarCopia =
        Make<TNumEdit>(*this, "DBEdt_GerarCopia", Pnl_GeraCopias, {.Width = 60, .TabStop = true}, [](TNumEdit& e) {
            e.SetDecimals(0);
            e.SetShowSeparator(true);
        });
    Label19 = kit::Label(*this, "Label19", Pnl_GeraCopias, "Gerar", DBEdt_GerarCopia);
    Label20 = kit::Label(*this, "Label20", Pnl_GeraCopias, "cópias deste registro", nullptr);
    Height = kAlturaDialogo;
}

TQuery* TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Registro() const {
    return FDetalhe->Q_RastreabilidadeAbate;
}

TQuery* TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Ordem() const {
    return static_cast<TF_OrdemRecebimento*>(FDetalhe->Owner())->MainTable;
}

TField* TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Campo(const char* nome) const {
    return Registro()->FieldByName(nome);
}

bool TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Abate() const {
    return Ordem()->FieldByName("TIPO_RASTREABILIDADE")->AsString() == "A";
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::LimpaCampos(std::initializer_list<const char*> campos) {
    if (!IsEditState(Registro()->State())) Registro()->Edit();
    for (const char* c : campos) Campo(c)->Clear();
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::NaoLocalizado(const char* mensagem,
                                                                   std::initializer_list<const char*> campos,
                                                                   TDBEdit* edit) {
    MessageDlg(mensagem, mtWarning, mbOK);
    LimpaCampos(campos);
    if (edit->CanFocus()) edit->SetFocus();
    Abort();
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::FormShow(TObject* Sender) {
    TQuery* r = Registro();
    const bool seq_banda = Ordem()->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() == 1;
    for (TWinControl* c : {static_cast<TWinControl*>(DBEdt_Sequencial), static_cast<TWinControl*>(DBEdt_Banda),
                           static_cast<TWinControl*>(DBEdt_Dia)})
        c->SetEnabled(seq_banda);
    Cor(DBEdt_Sequencial, seq_banda);
    if (!seq_banda) {
        if (DBEdt_CodigoProduto->CanFocus()) DBEdt_CodigoProduto->SetFocus();
        DBEdt_GerarCopia->SetText("");
    } else {
        DBEdt_GerarCopia->SetValue(0);
        if (r->State() == dsInsert)
            Campo("SEQUENCIA_ABATE")
                ->SetAsFloat(FDetalhe->RetornaUltimoSequenciaRastreabilidade(Campo("ID_RECEPCAO_PRODUTO")->AsFloat()));
    }
    Pnl_GeraCopias->SetVisible(DBEdt_Sequencial->Enabled());
    const std::string tipo = Ordem()->FieldByName("TIPO_RASTREABILIDADE")->AsString();
    pnlTop->SetVisible(tipo == "A");
    pnlRastreabAbate->SetVisible(tipo == "A");
    pnlRastreabProduto->SetVisible(tipo == "P");
    if (tipo != "P") {
        Height = kAlturaDialogo - pnlRastreabProduto->Height;
        lblDataAbate->Caption = "Data Abate";
    } else {
        Height = kAlturaDialogo - pnlRastreabAbate->Height;
    }
    TF_DetailGrid5::FormShow(Sender);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::B_GravaClick(TObject* Sender) {
    TF_DetailGrid5::B_GravaClick(Sender);
    const double copias = DBEdt_GerarCopia->Value();
    if (copias > 0) GeraCopiasRastreabilidade(static_cast<int>(std::llround(copias)), Registro());
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::GeraCopiasRastreabilidade(int Quantidade, TDataSet* DataSet) {
    TQuery* q = FDetalhe->Q_ImportaItens;
    auto campo = [&](const char* nome) { return DataSet->FieldByName(nome); };
    auto p = [&](const char* nome) { return q->ParamByName(nome); };
    double sequencia = campo("SEQUENCIA_ABATE")->AsFloat();
    for (int i = 1; i <= Quantidade; ++i) {
        if (sequencia <= 0) {
            p("SEQUENCIA_ABATE")->Clear();
        } else {
            sequencia += 1;
            p("SEQUENCIA_ABATE")->SetAsFloat(sequencia);
        }
        for (const char* c : {"BANDA", "SIF", "ID_RACA", "VALOR_PH", "MATURACAO_SANITARIA"})
            NumeroPositivo(p(c), campo(c));
        for (const char* c : {"SEQUENCIAL_PRODUTO", "ID_ESPECIE", "SEXO", "ID_IDADE"}) ComoEsta(p(c), campo(c));
        if (campo("DATA_ABATE")->IsNull())
            p("DATA_ABATE")->Clear();
        else
            p("DATA_ABATE")->SetAsDateTime(campo("DATA_ABATE")->AsDateTime());
        for (const char* c : {"DIA", "MOTIVO_DESCLASSIFICACAO", "RESULTADO_CLASSIFICACAO"}) p(c)->Clear();
        p("ID_RECEPCAO_ITEM_RASTREADO")->SetAsFloat(ProximoSequencial("KORVA_PCP.SQ_RECEPCAO_ITEM_RASTREADO"));
        p("ID_RECEPCAO_PRODUTO")->SetValue(campo("ID_RECEPCAO_PRODUTO")->Value());
        p("ORIGEM")->SetAsString("M");
        q->ExecSQL();
    }
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Pesquisa(
    const std::string& sql, const char* campo, TDBEdit* edit,
    void (TF_OrdemRecebimentoDetalheRastreabilidadeAbate::*saida)(TObject*)) {
    if (edit->CanFocus()) edit->SetFocus();
    Variant valor = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, "");
    if (valor.IsNull() || valor.IsEmpty()) return;
    if (!IsEditState(Registro()->State())) Registro()->Edit();
    Campo(campo)->SetValue(valor);
    (this->*saida)(edit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Btn_ProdutoClick(TObject*) {
    Pesquisa(PesquisaProdutoRastreabilidade(Abate()), "CODIGO_PRODUTO", DBEdt_CodigoProduto,
             &TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_CodigoProdutoExit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Btn_EspecieClick(TObject*) {
    Pesquisa(kPesquisaEspecie, "ID_ESPECIE", DBEdt_Especie,
             &TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_EspecieExit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Btn_IdadeClick(TObject*) {
    Pesquisa(kPesquisaIdade, "CODIGO_IDADE", DBEdt_Idade,
             &TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_IdadeExit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Btn_RacaClick(TObject*) {
    Pesquisa(kPesquisaRaca, "CODIGO_RACA", DBEdt_Raca, &TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_RacaExit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::Saida(TDBEdit* edit, const char* campo_codigo,
                                                           std::initializer_list<const char*> limpa_vazio,
                                                           const std::function<bool()>& preenche, const char* mensagem,
                                                           std::initializer_list<const char*> limpa_nao_localizado) {
    if (!IsEditState(Registro()->State())) return;
    if (Trim(edit->Text()).empty()) LimpaCampos(limpa_vazio);
    if (Vazio(Campo(campo_codigo))) return;
    if (!preenche()) NaoLocalizado(mensagem, limpa_nao_localizado, edit);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_CodigoProdutoExit(TObject*) {
    // A code not found also clears the product's key, so the record cannot keep the product it had.
    Saida(DBEdt_CodigoProduto, "CODIGO_PRODUTO", {"CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "DESCRICAO_PRODUTO"},
          [this] {
              auto achado = RetornaCampos("KORVA_VEN.PRODUTO", "DESCRICAO,SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA",
                                          "CODIGO_PRODUTO", Abate() ? "TIPO_CLASSIFICACAO = 'CCO'" : "",
                                          Campo("CODIGO_PRODUTO")->Value());
              if (!achado) return false;
              Campo("DESCRICAO_PRODUTO")->SetValue(achado->ParamByName("DESCRICAO")->Value());
              Campo("SEQUENCIAL_PRODUTO")->SetValue(achado->ParamByName("SEQUENCIAL_PRODUTO")->Value());
              Campo("UNIDADE")->SetValue(achado->ParamByName("CODIGO_UNIDADE_MEDIDA")->Value());
              return true;
          },
          "Produto Não Localizado ou não Cadastrado!",
          {"CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "DESCRICAO_PRODUTO", "UNIDADE"});
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_EspecieExit(TObject*) {
    const std::initializer_list<const char*> campos = {"ID_ESPECIE", "ESPECIE_GADO_DESCRICAO", "SEXO_DESCRICAO",
                                                       "SEXO"};
    Saida(
        DBEdt_Especie, "ID_ESPECIE", campos,
        [this] {
            const Variant id = Campo("ID_ESPECIE")->Value();
            Variant descricao = RetornaCampo("KORVA_PEC.ESPECIE_GADO", "DESCRICAO", "ID_ESPECIE_GADO", "", id);
            if (descricao.IsNull()) return false;
            Campo("ESPECIE_GADO_DESCRICAO")->SetValue(descricao);
            Campo("SEXO")->SetValue(RetornaCampo("KORVA_PEC.ESPECIE_GADO", "SEXO", "ID_ESPECIE_GADO", "", id));
            Campo("SEXO_DESCRICAO")
                ->SetValue(RetornaCampo("KORVA_PEC.ESPECIE_GADO", "DECODE(SEXO,'F','FEMEA','MACHO')SEXO",
                                        "ID_ESPECIE_GADO", "", id));
            return true;
        },
        "Espécie Não Localizado ou não Cadastrado!", campos);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_IdadeExit(TObject*) {
    const std::initializer_list<const char*> campos = {"ID_IDADE", "CODIGO_IDADE", "IDADE_DESCRICAO"};
    Saida(
        DBEdt_Idade, "CODIGO_IDADE", campos,
        [this] {
            const Variant codigo = Campo("CODIGO_IDADE")->Value();
            Variant descricao = RetornaCampo("KORVA_PEC.IDADE", "DESCRICAO", "CODIGO_IDADE", "", codigo);
            if (descricao.IsNull()) return false;
            Campo("IDADE_DESCRICAO")->SetValue(descricao);
            Campo("ID_IDADE")->SetValue(RetornaCampo("KORVA_PEC.IDADE", "ID_IDADE", "CODIGO_IDADE", "", codigo));
            return true;
        },
        "Idade Não Localizado ou não Cadastrado!", campos);
}

void TF_OrdemRecebimentoDetalheRastreabilidadeAbate::DBEdt_RacaExit(TObject*) {
    const std::initializer_list<const char*> campos = {"CODIGO_RACA", "ID_RACA", "DESCRICAO_RACA"};
    Saida(
        DBEdt_Raca, "CODIGO_RACA", campos,
        [this] {
            const Variant codigo = Campo("CODIGO_RACA")->Value();
            Variant descricao = RetornaCampo("KORVA_PEC.RACA", "DESCRICAO", "CODIGO_RACA", "", codigo);
            if (descricao.IsNull()) return false;
            Campo("DESCRICAO_RACA")->SetValue(descricao);
            Campo("ID_RACA")->SetValue(RetornaCampo("KORVA_PEC.RACA", "ID_RACA", "CODIGO_RACA", "", codigo));
            return true;
        },
        "Raça Não Localizado ou não Cadastrado!", campos);
}

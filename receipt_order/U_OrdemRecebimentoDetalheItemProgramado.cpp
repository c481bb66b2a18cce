#include "receipt_order/U_OrdemRecebimentoDetalheItemProgramado.h"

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

using ordem_detalhe::Cor;
using ordem_detalhe::Vazio;

namespace {

const DiferencasItemRecepcao kItemProgramado = {
    .nome = "F_OrdemRecebimentoDetalheItemProgramado",
    .titulo = "Detalhe Ordem de Recebimento Itens Programados",
    .produto = true,
    .paletizar = false,
    .legenda_etiqueta = "Imprimir Etiqueta do Produto",
    .destino_pela_view = true,
    .categoria_nao_localizada = "Categoria não localizada ou não Cadastrado. Por favor, verifique!",
    .ordem_producao_nao_localizada = "Ordem Produção não localizada ou não Cadastrado. Por favor, verifique!",
};

void Habilita(TWinControl* c, bool habilitado) {
    c->SetEnabled(habilitado);
    Cor(c, habilitado);
}

}  // namespace

std::unique_ptr<TQuery> LeDestinoRecepcao(const Variant& CodigoDestino, const std::string& TipoRecepcao,
                                          bool PelaView) {
    // The reception type only chooses between two fixed conditions, so nothing of the order's text
    // reaches the statement.
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7818*/ D.ID_DESTINO_RECEPCAO_PRODUTO, D.CODIGO_DESTINO, D.DESCRICAO, D.TIPO_ESTOQUE,\n"
         "       D.ID_CAMARA, C.DESCRICAO DESCRICAO_CAMARA, D.ID_ENDERECO_ALMOXARIFADO,\n"
         "       E.DESCRICAO DESCRICAO_ENDERECO, E.CODIGO_ALMOXARIFADO\n",
         PelaView ? "  FROM KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO D\n" : "  FROM KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D\n",
         "  LEFT JOIN KORVA_MAT.CAMARA C ON C.ID_CAMARA = D.ID_CAMARA\n"
         "  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = D.ID_ENDERECO_ALMOXARIFADO\n"
         " WHERE D.CODIGO_DESTINO = :codigo_destino\n"
         "   AND D.ATIVO = 1\n",
         TipoRecepcao == "N" ? "   AND D.ATUALIZA_ESTOQUE = 0" : "   AND D.ATUALIZA_ESTOQUE IS NOT NULL"});
    q->ParamByName("codigo_destino")->SetValue(CodigoDestino);
    q->Open();
    return q;
}

TF_OrdemRecebimentoDetalheItemProgramado::TF_OrdemRecebimentoDetalheItemProgramado(TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_OrdemRecebimentoDetalheItemProgramado(AOwner, kItemProgramado, AOwner->DS_RecepcaoItemProgramado) {}

TF_OrdemRecebimentoDetalheItemProgramado::TF_OrdemRecebimentoDetalheItemProgramado(TF_OrdemRecebimentoDetalhe* AOwner,
                                                                                   const DiferencasItemRecepcao& d,
                                                                                   TDataSource* fonte)
    : TF_DetailGrid5(AOwner), FDetalhe(AOwner), FDiferencas(d), FFonte(fonte) {
    SetName(d.nome);
    Caption = d.titulo;
    CriaControles();
    FPronto = true;
}

// The controls in tab order; the entry-form dialog leaves out the product, the date and the weight flag
// and has its own palletize check.
void TF_OrdemRecebimentoDetalheItemProgramado::CriaControles() {
    using kit::Make, kit::On, kit::Field;
    using Self = TF_OrdemRecebimentoDetalheItemProgramado;
    TDataSource* ds = FFonte;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    rgFormaEntrada = Field<TDBRadioGroup>(*this, "rgFormaEntrada", Panel1, ds, "FORMA_ENTRADA",
                                          {.Caption = "Forma Entrada",
                                           .Items = {"Leitor", "Balança", "Manual"},
                                           .OnClick = On(this, &Self::rgFormaEntradaClick)},
                                          [](TDBRadioGroup& g) {
                                              g.Columns = 3;
                                              for (const char* valor : {"L", "B", "M"}) g.Values.Add(valor);
                                          });
    if (FDiferencas.produto) {
        DBEdt_DataRecepcao = Field<TDBEdit>(*this, "DBEdt_DataRecepcao", Panel1, ds, "DATA_RECEPCAO", {.Width = 80});
        Label1 = kit::Label(*this, "Label1", Panel1, "Data Recepção", DBEdt_DataRecepcao);
        DBEdt_CodigoProduto = Field<TDBEdit>(*this, "DBEdt_CodigoProduto", Panel1, ds, "CODIGO_PRODUTO",
                                             {.Width = 80, .OnExit = On(this, &Self::DBEdt_CodigoProdutoExit)});
        Label2 = kit::Label(*this, "Label2", Panel1, "Produto", DBEdt_CodigoProduto);
        Btn_Produto = Make<TSpeedButton>(*this, "Btn_Produto", Panel1, {.OnClick = On(this, &Self::Btn_ProdutoClick)});
        kit::SearchKey(DBEdt_CodigoProduto, Btn_Produto);
        DBText1 = Field<TDBText>(*this, "DBText1", Panel1, ds, "DESCRICAO_PRODUTO");
    }
    DBEdt_Almoxarifado = Field<TDBEdit>(*this, "DBEdt_Almoxarifado", Panel1, ds, "CODIGO_ALMOXARIFADO",
                                        {.Width = 60, .OnExit = On(this, &Self::DBEdt_AlmoxarifadoExit)});
    Label3 = kit::Label(*this, "Label3", Panel1, "Almoxarifado", DBEdt_Almoxarifado);
    Btn_Almoxarifado =
        Make<TSpeedButton>(*this, "Btn_Almoxarifado", Panel1, {.OnClick = On(this, &Self::Btn_AlmoxarifadoClick)});
    kit::SearchKey(DBEdt_Almoxarifado, Btn_Almoxarifado);
    DBText2 = Field<TDBText>(*this, "DBText2", Panel1, ds, "NOME_ALMOXARIFADO");
    DBEdt_Destino = Field<TDBEdit>(*this, "DBEdt_Destino", Panel1, ds, "CODIGO_DESTINO",
                                   {.Width = 60, .OnExit = On(this, &Self::DBEdt_DestinoExit)});
    Label4 = kit::Label(*this, "Label4", Panel1, "Destino", DBEdt_Destino);
    Btn_Destino = Make<TSpeedButton>(*this, "Btn_Destino", Panel1, {.OnClick = On(this, &Self::Btn_DestinoClick)});
    kit::SearchKey(DBEdt_Destino, Btn_Destino);
    DBText3 = Field<TDBText>(*this, "DBText3", Panel1, ds, "DESCRICAO_DESTINO");
    Label5 = kit::Label(*this, "Label5", Panel1, "Câmara", nullptr);
    DBText4 = Field<TDBText>(*this, "DBText4", Panel1, ds, "DESCRICAO_CAMARA");
    Label6 = kit::Label(*this, "Label6", Panel1, "Endereço", nullptr);
    DBText5 = Field<TDBText>(*this, "DBText5", Panel1, ds, "DESCRICAO_ENDERECO");
    DBEdt_CategoriaPesagem = Field<TDBEdit>(*this, "DBEdt_CategoriaPesagem", Panel1, ds, "CODIGO_CATEGORIA",
                                            {.Width = 60, .OnExit = On(this, &Self::DBEdt_CategoriaPesagemExit)});
    Label7 = kit::Label(*this, "Label7", Panel1, "Categoria Pesagem", DBEdt_CategoriaPesagem);
    Btn_CategoriaPesagem = Make<TSpeedButton>(*this, "Btn_CategoriaPesagem", Panel1,
                                              {.OnClick = On(this, &Self::Btn_CategoriaPesagemClick)});
    kit::SearchKey(DBEdt_CategoriaPesagem, Btn_CategoriaPesagem);
    DBText6 = Field<TDBText>(*this, "DBText6", Panel1, ds, "DESCRICAO_CATEGORIA");
    DBEdt_OrdemProducao = Field<TDBEdit>(*this, "DBEdt_OrdemProducao", Panel1, ds, "ID_TABELA_PCP",
                                         {.Width = 60, .OnExit = On(this, &Self::DBEdt_OrdemProducaoExit)});
    Label8 = kit::Label(*this, "Label8", Panel1, "Ordem Produção", DBEdt_OrdemProducao);
    Btn_OrdemProducao = Make<TSpeedButton>(*this, "Btn_OrdemProducao", Panel1,
                                           {.Enabled = false, .OnClick = On(this, &Self::Btn_OrdemProducaoClick)});
    kit::SearchKey(DBEdt_OrdemProducao, Btn_OrdemProducao);
    DBText7 = Field<TDBText>(*this, "DBText7", Panel1, ds, "DESCRICAO_TABELA_PCP");
    DBCkBQuantidadeProgramada = kit::Check(*this, "DBCkBQuantidadeProgramada", Panel1, ds, "PROGRAMA_QUANTIDADE",
                                           {.Caption = "Quantidade Programada", .Enabled = false});
    DBCkBQuantidadeProgramada->OnClick = On(this, &Self::DBCkBQuantidadeProgramadaClick);
    DBEdt_QuantidadeProgramada = Field<TDBEdit>(*this, "DBEdt_QuantidadeProgramada", Panel1, ds,
                                                "QUANTIDADE_PROGRAMADA", {.Width = 80, .Enabled = false});
    Label9 = kit::Label(*this, "Label9", Panel1, "Qtde Programada", DBEdt_QuantidadeProgramada);
    if (FDiferencas.paletizar)
        DBCkBPaletizar = kit::Check(*this, "DBCkBPaletizar", Panel1, ds, "PALETIZAR", {.Caption = "Paletizar"});
    DBCkBImprimeEtiqueta = kit::Check(*this, "DBCkBImprimeEtiqueta", Panel1, ds, "IMPRIMIR_ETIQUETA",
                                      {.Caption = FDiferencas.legenda_etiqueta});
    if (FDiferencas.produto) DBCkBImprimeEtiqueta->OnClick = On(this, &Self::DBCkBImprimeEtiquetaClick);
    DBCkBGancheira = kit::Check(*this, "DBCkBGancheira", Panel1, ds, "GANCHEIRA", {.Caption = "Gancheira"});
    DBCkBGancheira->OnClick = On(this, &Self::DBCkBGancheiraClick);
    DBEdt_QuantidadeGancheira =
        Field<TDBEdit>(*this, "DBEdt_QuantidadeGancheira", Panel1, ds, "QUANTIDADE_GANCHEIRA", {.Width = 60});
    Label10 = kit::Label(*this, "Label10", Panel1, "Qtde Gancheira", DBEdt_QuantidadeGancheira);
    if (FDiferencas.produto)
        chkIgnorarPesoPadrao = kit::Check(*this, "chkIgnorarPesoPadrao", Panel1, ds, "IGNORAR_PESO_PADRAO",
                                          {.Caption = "Ignorar Peso Padrão do Produto"});
}

TQuery* TF_OrdemRecebimentoDetalheItemProgramado::Item() const {
    return static_cast<TQuery*>(FFonte->DataSet());
}

// The list that owns the detail form and the order's dataset.
TF_OrdemRecebimento* TF_OrdemRecebimentoDetalheItemProgramado::Lista() const {
    return static_cast<TF_OrdemRecebimento*>(FDetalhe->Owner());
}

TQuery* TF_OrdemRecebimentoDetalheItemProgramado::Ordem() const {
    return Lista()->MainTable;
}

TField* TF_OrdemRecebimentoDetalheItemProgramado::Campo(const char* nome) const {
    return Item()->FieldByName(nome);
}

bool TF_OrdemRecebimentoDetalheItemProgramado::EditandoItem() const {
    return IsEditState(Item()->State());
}

void TF_OrdemRecebimentoDetalheItemProgramado::Edita() {
    if (!EditandoItem()) Item()->Edit();
}

// Clearing writes only what holds a value, so looking at a row does not make it dirty.
void TF_OrdemRecebimentoDetalheItemProgramado::LimpaCampos(std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (!Campo(c)->IsNull()) {
            Edita();
            Campo(c)->Clear();
        }
}

void TF_OrdemRecebimentoDetalheItemProgramado::LimpaProduto() {
    LimpaCampos({"SEQUENCIAL_PRODUTO", "DESCRICAO_PRODUTO", "PERMITE_PESO_PADRAO", "MOVIMENTACAO_PRODUCAO",
                 "FORMA_MOVIMENTACAO", "FORMA_RECEBIMENTO"});
    if (Campo("IGNORAR_PESO_PADRAO")->AsInteger() != 0 || Campo("IGNORAR_PESO_PADRAO")->IsNull()) {
        Edita();
        Campo("IGNORAR_PESO_PADRAO")->SetAsInteger(0);
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::Foca(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

double TF_OrdemRecebimentoDetalheItemProgramado::Empresa() const {
    return Lista()->cbEmpresas->KeyValue().AsDouble();
}

std::string TF_OrdemRecebimentoDetalheItemProgramado::TipoRecepcao() const {
    return Trim(Ordem()->FieldByName("TIPO_RECEPCAO")->AsString());
}

void TF_OrdemRecebimentoDetalheItemProgramado::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    const std::string tipo = TipoRecepcao();
    const bool normativa = FDiferencas.produto && tipo == "I";
    const bool consulta = !EditandoItem();
    if (normativa) {
        if (!consulta && Campo("FORMA_ENTRADA")->AsString() != "M") Campo("FORMA_ENTRADA")->SetAsString("M");
        rgFormaEntrada->SetEnabled(false);
        Habilita(DBEdt_CategoriaPesagem, false);
        Btn_CategoriaPesagem->SetEnabled(false);
        DBCkBGancheira->SetEnabled(false);
        if (!consulta) DBCkBGancheira->SetChecked(false);
        Habilita(DBEdt_QuantidadeGancheira, false);
    }
    const bool padrao = Lista()->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    Habilita(DBEdt_Almoxarifado, !padrao);
    Btn_Almoxarifado->SetEnabled(!padrao);
    if (consulta) {
        for (TWinControl* c : std::initializer_list<TWinControl*>{
                 DBEdt_CodigoProduto, DBEdt_Almoxarifado, DBEdt_Destino, DBEdt_CategoriaPesagem, DBEdt_OrdemProducao,
                 DBEdt_QuantidadeProgramada, DBEdt_QuantidadeGancheira, DBEdt_DataRecepcao})
            if (c) Habilita(c, false);
        for (TControl* c : std::initializer_list<TControl*>{
                 rgFormaEntrada, Btn_Produto, Btn_Almoxarifado, Btn_Destino, Btn_CategoriaPesagem, Btn_OrdemProducao,
                 DBCkBQuantidadeProgramada, DBCkBPaletizar, DBCkBImprimeEtiqueta, DBCkBGancheira, chkIgnorarPesoPadrao})
            if (c) c->SetEnabled(false);
    } else {
        HabilitaOrdemProducao(Campo("TIPO_ESTOQUE")->AsString() == "P");
        AplicaFormaEntrada(Campo("FORMA_ENTRADA")->AsString());
    }
    if (!FDiferencas.produto) return;
    vCodigoProdutoOLD = Campo("CODIGO_PRODUTO")->AsString();
    PermiteIgnorarPeso();
    chkIgnorarPesoPadrao->SetVisible(Lista()->Parametro("PERMITE_REC_PROD_PESO_PADRAO") == 1);
    // A supplier that locks the entry form forces "Leitor"; otherwise the choice is free, except where the
    // opening is view-only or the order is a BRC-normative one, which keep it disabled.
    if (FDetalhe->VerificaFormaRecepcaoFornecedor()) {
        if (!consulta) rgFormaEntrada->SetItemIndex(0);
        rgFormaEntrada->SetEnabled(false);
    } else {
        rgFormaEntrada->SetEnabled(!consulta && !normativa);
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::PermiteIgnorarPeso() {
    const bool permite = Campo("PERMITE_PESO_PADRAO")->AsInteger() == 1 && DBEdt_CodigoProduto->Enabled();
    chkIgnorarPesoPadrao->SetEnabled(permite);
    if (!permite && EditandoItem() && Campo("IGNORAR_PESO_PADRAO")->AsInteger() != 0)
        Campo("IGNORAR_PESO_PADRAO")->SetAsInteger(0);
}

void TF_OrdemRecebimentoDetalheItemProgramado::FormActivate(TObject* Sender) {
    TF_DetailGrid5::FormActivate(Sender);
    // A view-only opening changes nothing, so the product's settings are not applied to it.
    if (!FDiferencas.produto || !EditandoItem()) return;
    try {
        AplicaConfiguracaoProduto(Campo("CODIGO_PRODUTO")->AsString());
    } catch (const EAbort&) {
        // The message was shown and the code emptied; the dialog stays open for another product.
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::AplicaConfiguracaoProduto(const std::string& CodigoProduto) {
    if (Trim(CodigoProduto).empty()) return;
    auto q =
        kit::CallQuery({"SELECT IMPRIMIR_ETIQUETA_PRODUTO, PALETIZACAO_OBRIGATORIA, FORMA_RECEBIMENTO\n"
                        "  FROM KORVA_VEN.PRODUTO\n"
                        " WHERE CODIGO_PRODUTO = :codigo_produto"});
    q->ParamByName("codigo_produto")->SetAsString(CodigoProduto);
    q->Open();
    const std::string etiqueta = q->FieldByName("IMPRIMIR_ETIQUETA_PRODUTO")->AsString();
    const std::string obrigatoria = q->FieldByName("PALETIZACAO_OBRIGATORIA")->AsString();
    const std::string forma = Trim(q->FieldByName("FORMA_RECEBIMENTO")->AsString());
    TDBCheckBox* paletizar = FDetalhe->DBCkBPaletizar;
    if (obrigatoria == "1" && !paletizar->Checked()) {
        MessageDlg(
            "Atenção! O produto selecionado está marcado como \"Paletização Obrigatória\" no cadastro. Por Favor "
            "Verifique!",
            mtError, mbOK);
        Edita();
        Campo("CODIGO_PRODUTO")->Clear();
        Foca(DBEdt_CodigoProduto);
        Abort();
    }
    DBCkBImprimeEtiqueta->SetChecked(etiqueta == "1");
    int indice = -1;
    if (forma == "EI") indice = 0;
    if (forma == "BA") indice = 1;
    if (forma == "SE" || forma == "EL" || forma == "EP") indice = 2;
    if (indice >= 0) {
        rgFormaEntrada->SetItemIndex(indice);
        FDetalhe->rgFormaEntrada->SetItemIndex(indice);
    }
    if (forma == "SE") {
        DBCkBImprimeEtiqueta->SetChecked(false);
        DBCkBImprimeEtiqueta->SetEnabled(false);
        paletizar->SetChecked(false);
    }
    if (forma == "EP" && !paletizar->Checked())
        MessageDlg(
            "O produto está marcado como Forma Entrada \"Etiqueta Pallet\". É obrigatório selecionar \"Paletizar\" "
            "na Ordem de Recebimento!",
            mtError, mbOK);
    const int escolhido = rgFormaEntrada->ItemIndex();
    if (escolhido >= 0 && Campo("DESCRICAO_FORMA_ENTRADA")->AsString() != rgFormaEntrada->Items[escolhido]) {
        Edita();
        Campo("DESCRICAO_FORMA_ENTRADA")->SetAsString(rgFormaEntrada->Items[escolhido]);
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::rgFormaEntradaClick(TObject*) {
    // The controls show their fields while they are made; the rules apply once all exist.
    if (!FPronto) return;
    const int escolhido = rgFormaEntrada->ItemIndex();
    if (escolhido < 0) return;
    const std::string valor = rgFormaEntrada->Value();
    AplicaFormaEntrada(valor);
    // Showing the row's own value changes nothing.
    if (!EditandoItem() && Campo("FORMA_ENTRADA")->AsString() == valor) return;
    Edita();
    if (Campo("FORMA_ENTRADA")->AsString() != valor) Campo("FORMA_ENTRADA")->SetAsString(valor);
    // The grid's "Forma" column shows the choice at once.
    if (Campo("DESCRICAO_FORMA_ENTRADA")->AsString() != rgFormaEntrada->Items[escolhido])
        Campo("DESCRICAO_FORMA_ENTRADA")->SetAsString(rgFormaEntrada->Items[escolhido]);
}

void TF_OrdemRecebimentoDetalheItemProgramado::AplicaFormaEntrada(const std::string& FormaEntrada) {
    const bool balanca = FormaEntrada == "B";
    const bool editando = EditandoItem();
    if (FDiferencas.paletizar) {
        // The entry-form rows: a scale or manual entry has no hook rack and starts unpalletized; a standard
        // weight entry is never palletized by the row.
        const bool peso_padrao = FormaEntrada == "P";
        const bool leitor = FormaEntrada == "L" || FormaEntrada.empty();
        Habilita(DBEdt_CategoriaPesagem, !leitor && !peso_padrao);
        Btn_CategoriaPesagem->SetEnabled(!leitor && !peso_padrao);
        DBCkBGancheira->SetEnabled(false);
        if (editando) DBCkBGancheira->SetChecked(false);
        Habilita(DBEdt_QuantidadeGancheira, false);
        DBCkBPaletizar->SetEnabled(!peso_padrao);
        if (!leitor && !peso_padrao && editando) DBCkBPaletizar->SetChecked(false);
        if ((leitor || peso_padrao) && editando) {
            if (!Vazio(Campo("CODIGO_CATEGORIA")))
                LimpaCampos({"CODIGO_CATEGORIA", "ID_CATEGORIA_RECEPCAO_PRODUTO", "DESCRICAO_CATEGORIA"});
            if (Campo("QUANTIDADE_GANCHEIRA")->AsFloat() > 0) LimpaCampos({"QUANTIDADE_GANCHEIRA"});
        }
        return;
    }
    Habilita(DBEdt_CategoriaPesagem, balanca);
    Btn_CategoriaPesagem->SetEnabled(balanca);
    DBCkBGancheira->SetEnabled(balanca);
    if (balanca) {
        DBEdt_QuantidadeGancheira->SetEnabled(true);
        Cor(DBEdt_QuantidadeGancheira, DBCkBGancheira->Checked());
        return;
    }
    if (editando) DBCkBGancheira->SetChecked(false);
    Habilita(DBEdt_QuantidadeGancheira, false);
    if (!editando) return;
    if (!Vazio(Campo("CODIGO_CATEGORIA")))
        LimpaCampos({"CODIGO_CATEGORIA", "ID_CATEGORIA_RECEPCAO_PRODUTO", "DESCRICAO_CATEGORIA"});
    if (Campo("QUANTIDADE_GANCHEIRA")->AsFloat() > 0) LimpaCampos({"QUANTIDADE_GANCHEIRA"});
}

void TF_OrdemRecebimentoDetalheItemProgramado::HabilitaOrdemProducao(bool Habilita_) {
    Habilita(DBEdt_OrdemProducao, Habilita_);
    Btn_OrdemProducao->SetEnabled(Habilita_);
    DBCkBQuantidadeProgramada->SetEnabled(Habilita_);
    HabilitaQuantidadeProgramada(Habilita_ && DBCkBQuantidadeProgramada->Checked());
    if (!Habilita_ && EditandoItem() && Campo("PROGRAMA_QUANTIDADE")->AsInteger() == 1) {
        Campo("PROGRAMA_QUANTIDADE")->SetAsInteger(0);
        Campo("QUANTIDADE_PROGRAMADA")->Clear();
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::HabilitaQuantidadeGancheira(bool Habilita_) {
    Habilita(DBEdt_QuantidadeGancheira, Habilita_);
}

void TF_OrdemRecebimentoDetalheItemProgramado::HabilitaQuantidadeProgramada(bool Habilita_) {
    Habilita(DBEdt_QuantidadeProgramada, Habilita_);
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBCkBQuantidadeProgramadaClick(TObject*) {
    if (!FPronto) return;
    const bool marcado = DBCkBQuantidadeProgramada->Checked();
    HabilitaQuantidadeProgramada(marcado);
    if (!marcado && EditandoItem() && Campo("PROGRAMA_QUANTIDADE")->AsInteger() == 1) {
        Campo("PROGRAMA_QUANTIDADE")->SetAsInteger(0);
        Campo("QUANTIDADE_PROGRAMADA")->Clear();
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBCkBGancheiraClick(TObject*) {
    if (!FPronto) return;
    const bool marcado = DBCkBGancheira->Checked();
    HabilitaQuantidadeGancheira(marcado);
    if (!marcado && EditandoItem() && Campo("GANCHEIRA")->AsInteger() == 1) {
        Campo("GANCHEIRA")->SetAsInteger(0);
        Campo("QUANTIDADE_GANCHEIRA")->Clear();
    }
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBCkBImprimeEtiquetaClick(TObject*) {
    if (!FPronto) return;
    if (!EditandoItem()) return;
    const int valor = DBCkBImprimeEtiqueta->Checked() ? 1 : 0;
    if (Campo("IMPRIMIR_ETIQUETA")->IsNull() || Campo("IMPRIMIR_ETIQUETA")->AsInteger() != valor)
        Campo("IMPRIMIR_ETIQUETA")->SetAsInteger(valor);
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_CodigoProdutoExit(TObject*) {
    if (!EditandoItem()) return;
    if (Trim(DBEdt_CodigoProduto->Text()).empty()) {
        LimpaCampos({"CODIGO_PRODUTO"});
        LimpaProduto();
    }
    AplicaConfiguracaoProduto(Campo("CODIGO_PRODUTO")->AsString());
    const std::string codigo = Campo("CODIGO_PRODUTO")->AsString();
    if (codigo == vCodigoProdutoOLD) return;
    vCodigoProdutoOLD = codigo;
    chkIgnorarPesoPadrao->SetEnabled(false);
    if (Campo("CODIGO_PRODUTO")->IsNull()) return;
    TQuery* o = Ordem();
    const std::string tipo = TipoRecepcao();
    const std::string forma = Campo("FORMA_ENTRADA")->AsString();
    auto recusa = [&](const std::string& mensagem, bool tambem_codigo) {
        MessageDlg(mensagem, mtWarning, mbOK);
        vCodigoProdutoOLD.clear();
        if (tambem_codigo) LimpaCampos({"CODIGO_PRODUTO"});
        LimpaProduto();
        Foca(DBEdt_CodigoProduto);
    };
    if (forma != "P" && forma != "M" && tipo == "C" && FDetalhe->ValidaProdutoPesoPadraoAutomatico(codigo)) {
        recusa(
            "Esse produto está configurado como Peso Padrão Automático. Não é permitido fazer a entrada com uma forma "
            "diferente de Peso Padrão! Verifique as Informações Complementares do Produto. Por favor, verifique!",
            false);
        return;
    }
    std::unique_ptr<TQuery> q;
    if (tipo != "N") {
        if (forma == "P" && FDetalhe->VerificaFormaEntradaPesoPadrao(codigo)) {
            recusa(
                "Este Produto não está marcado como Peso Padrão Automático! Verifique as Informações Complementares "
                "no Cadastro do Produto. Por favor, verifique!",
                false);
            return;
        }
        q = kit::CallQuery(
            {"SELECT DESCRICAO, SEQUENCIAL_PRODUTO, PERMITE_PESO_PADRAO, MOVIMENTACAO_PRODUCAO, FORMA_MOVIMENTACAO,\n"
             "       FORMA_RECEBIMENTO\n"
             "  FROM KORVA_VEN.PRODUTO P\n"
             " WHERE P.CODIGO_PRODUTO = :codigo_produto\n"
             "   AND P.MOVIMENTACAO_PRODUCAO = 'A'",
             tipo == "I" ? "   AND P.CODIGO_MATERIAL IN (SELECT IC.CODIGO_MATERIAL FROM KORVA_MAT.ITEM_COMPRA IC\n"
                           "                              WHERE IC.ANO_ORDEM_COMPRA = :ano_ordem_compra\n"
                           "                                AND IC.NUMERO_ORDEM_COMPRA = :numero_ordem_compra)"
                         : ""});
        if (tipo == "I") {
            q->ParamByName("ano_ordem_compra")->SetValue(o->FieldByName("ANO_ORDEM_COMPRA")->Value());
            q->ParamByName("numero_ordem_compra")->SetValue(o->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
        }
        q->ParamByName("codigo_produto")->SetAsString(codigo);
        q->Open();
        if (q->IsEmpty()) {
            recusa("Produto Não Localizado ou não Cadastrado. Por favor, verifique!", true);
            return;
        }
    } else {
        if (Vazio(o->FieldByName("NOTA_SAIDA"))) {
            recusa("ATENÇÃO! É necessário informar o Número do Documento. Por favor, verifique!", false);
            return;
        }
        q = kit::CallQuery(
            {"SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, P.PERMITE_PESO_PADRAO,\n"
             "       P.MOVIMENTACAO_PRODUCAO, P.FORMA_MOVIMENTACAO, P.FORMA_RECEBIMENTO, P.IMPRIMIR_ETIQUETA_PRODUTO\n"
             "  FROM KORVA_VEN.PRODUTO P\n"
             " WHERE P.CODIGO_PRODUTO = :codigo_produto\n"
             "   AND P.MOVIMENTACAO_PRODUCAO = 'A'\n"
             "   AND EXISTS (SELECT 1\n"
             "                 FROM KORVA_MAT.NOTA_SAIDA NS\n"
             "                 JOIN KORVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"
             "                 JOIN KORVA_VEN.ITEM_PEDIDO_LOTE IL ON IL.SEQUENCIAL_ITEM_PEDIDO = "
             "IP.SEQUENCIAL_ITEM_PEDIDO\n"
             "                WHERE NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida\n"
             "                  AND IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)"});
        q->ParamByName("sequencial_nota_saida")->SetValue(o->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value());
        q->ParamByName("codigo_produto")->SetAsString(codigo);
        q->Open();
        if (q->IsEmpty()) {
            recusa("O Produto informado não foi expedido no documento " + o->FieldByName("NOTA_SAIDA")->AsString() +
                       ". Por favor, verifique!",
                   false);
            return;
        }
    }
    Edita();
    Campo("DESCRICAO_PRODUTO")->SetValue(q->FieldByName("DESCRICAO")->Value());
    for (const char* c : {"SEQUENCIAL_PRODUTO", "PERMITE_PESO_PADRAO", "MOVIMENTACAO_PRODUCAO", "FORMA_MOVIMENTACAO",
                          "FORMA_RECEBIMENTO"})
        Campo(c)->SetValue(q->FieldByName(c)->Value());
    PermiteIgnorarPeso();
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_AlmoxarifadoExit(TObject*) {
    if (!EditandoItem()) return;
    if (Trim(DBEdt_Almoxarifado->Text()).empty()) {
        LimpaCampos({"NOME_ALMOXARIFADO"});
        return;
    }
    Variant nome = RetornaCampo("KORVA_MAT.V_ALMOXARIFADO", "Nome", "Codigo_Almoxarifado",
                                "CODIGO_EMPRESA = " + FloatToStr(Empresa()), Campo("CODIGO_ALMOXARIFADO")->Value());
    if (nome.IsNull()) {
        MessageDlg("Atenção! Almoxarifado não cadastrado ou inativo no sistema! ", mtError, mbOK);
        LimpaCampos({"CODIGO_ALMOXARIFADO", "NOME_ALMOXARIFADO"});
        Foca(DBEdt_Almoxarifado);
        Abort();
    }
    Campo("NOME_ALMOXARIFADO")->SetValue(nome);
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_DestinoExit(TObject*) {
    if (!EditandoItem()) return;
    const auto limpa = {"CODIGO_DESTINO",     "DESCRICAO_DESTINO",         "DESCRICAO_CAMARA",
                        "DESCRICAO_ENDERECO", "DESCRICAO_CAMARA_ENDERECO", "TIPO_ESTOQUE"};
    if (Trim(DBEdt_Destino->Text()).empty()) LimpaCampos(limpa);
    if (!Campo("CODIGO_DESTINO")->IsNull()) {
        auto q = LeDestinoRecepcao(Campo("CODIGO_DESTINO")->Value(), TipoRecepcao(),
                                   FDiferencas.destino_pela_view && TipoRecepcao() == "I");
        if (q->IsEmpty()) {
            MessageDlg("Destino Inválido !", mtError, mbOK);
            LimpaCampos(limpa);
            Foca(DBEdt_Destino);
            Abort();
        }
        Campo("ID_DESTINO_RECEPCAO_PRODUTO")->SetValue(q->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->Value());
        Campo("TIPO_ESTOQUE")->SetValue(q->FieldByName("TIPO_ESTOQUE")->Value());
        Campo("DESCRICAO_DESTINO")->SetValue(q->FieldByName("DESCRICAO")->Value());
        if (q->FieldByName("TIPO_ESTOQUE")->AsString() == "E") {
            Campo("DESCRICAO_CAMARA")->SetValue(q->FieldByName("DESCRICAO_CAMARA")->Value());
            Campo("DESCRICAO_ENDERECO")->SetValue(q->FieldByName("DESCRICAO_ENDERECO")->Value());
            Campo("DESCRICAO_CAMARA_ENDERECO")->SetValue(q->FieldByName("DESCRICAO_ENDERECO")->Value());
            LimpaCampos({"ID_TABELA_PCP", "DESCRICAO_TABELA_PCP"});
        } else {
            LimpaCampos({"DESCRICAO_CAMARA", "DESCRICAO_ENDERECO", "DESCRICAO_CAMARA_ENDERECO"});
        }
    } else {
        LimpaCampos({"ID_DESTINO_RECEPCAO_PRODUTO"});
    }
    HabilitaOrdemProducao(Campo("TIPO_ESTOQUE")->AsString() == "P");
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_CategoriaPesagemExit(TObject*) {
    if (!EditandoItem()) return;
    const auto limpa = {"CODIGO_CATEGORIA", "ID_CATEGORIA_RECEPCAO_PRODUTO", "DESCRICAO_CATEGORIA"};
    if (Trim(DBEdt_CategoriaPesagem->Text()).empty()) {
        LimpaCampos(limpa);
        return;
    }
    const Variant codigo = Campo("CODIGO_CATEGORIA")->Value();
    Variant id =
        RetornaCampo("KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO", "ID_CATEGORIA_RECEPCAO_PRODUTO", "CODIGO", "", codigo);
    if (id.IsNull()) {
        MessageDlg(FDiferencas.categoria_nao_localizada, mtWarning, mbOK);
        LimpaCampos(limpa);
        Foca(DBEdt_CategoriaPesagem);
        return;
    }
    Campo("ID_CATEGORIA_RECEPCAO_PRODUTO")->SetValue(id);
    Campo("DESCRICAO_CATEGORIA")
        ->SetValue(RetornaCampo("KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO", "DESCRICAO", "CODIGO", "", codigo));
}

void TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_OrdemProducaoExit(TObject*) {
    if (!EditandoItem()) return;
    const auto limpa = {"ID_TABELA_PCP", "DESCRICAO_TABELA_PCP", "DESCRICAO_CAMARA_ENDERECO"};
    if (Trim(DBEdt_OrdemProducao->Text()).empty()) {
        LimpaCampos(limpa);
        return;
    }
    Variant descricao = RetornaCampo("KORVA_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", "data_encerramento is null",
                                     Campo("ID_TABELA_PCP")->Value());
    if (descricao.IsNull()) {
        MessageDlg(FDiferencas.ordem_producao_nao_localizada, mtWarning, mbOK);
        LimpaCampos(limpa);
        Foca(DBEdt_OrdemProducao);
        return;
    }
    Campo("DESCRICAO_TABELA_PCP")->SetValue(descricao);
    Campo("DESCRICAO_CAMARA_ENDERECO")->SetAsString("OP " + Campo("ID_TABELA_PCP")->AsString());
}

void TF_OrdemRecebimentoDetalheItemProgramado::Pesquisa(
    const std::string& sql, int resultado, int coluna, int operador, const char* campo, TDBEdit* edit,
    void (TF_OrdemRecebimentoDetalheItemProgramado::*saida)(TObject*)) {
    Foca(edit);
    Variant valor = F_PesquisaGlobal5->Open(sql, resultado, coluna, operador, pgWordSearch, "");
    if (valor.IsNull() || valor.IsEmpty()) return;
    Edita();
    Campo(campo)->SetValue(valor);
    (this->*saida)(edit);
}

void TF_OrdemRecebimentoDetalheItemProgramado::Btn_ProdutoClick(TObject*) {
    TQuery* o = Ordem();
    const std::string tipo = TipoRecepcao();
    std::string sql;
    if (tipo == "I") {
        sql =
            "SELECT P.DESCRICAO_FATURAMENTO \"Produto\", P.CODIGO_PRODUTO \"Código\"\n"
            "  FROM KORVA_VEN.PRODUTO P\n"
            " WHERE P.MOVIMENTACAO_PRODUCAO = 'A'\n"
            "   AND P.CODIGO_MATERIAL IN (SELECT IC.CODIGO_MATERIAL FROM KORVA_MAT.ITEM_COMPRA IC\n"
            "                              WHERE IC.ANO_ORDEM_COMPRA = " +
            FloatToStr(o->FieldByName("ANO_ORDEM_COMPRA")->AsFloat()) +
            "\n"
            "                                AND IC.NUMERO_ORDEM_COMPRA = " +
            FloatToStr(o->FieldByName("NUMERO_ORDEM_COMPRA")->AsFloat()) + ")";
    } else if (tipo == "N") {
        sql =
            "SELECT P.DESCRICAO \"Descrição\", P.CODIGO_PRODUTO \"Produto\"\n"
            "  FROM KORVA_VEN.PRODUTO P\n"
            " WHERE P.MOVIMENTACAO_PRODUCAO = 'A'\n"
            "   AND EXISTS (SELECT 1\n"
            "                 FROM KORVA_MAT.NOTA_SAIDA NS\n"
            "                 JOIN KORVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"
            "                 JOIN KORVA_VEN.ITEM_PEDIDO_LOTE IL ON IL.SEQUENCIAL_ITEM_PEDIDO = "
            "IP.SEQUENCIAL_ITEM_PEDIDO\n"
            "                WHERE NS.SEQUENCIAL_NOTA_SAIDA = " +
            FloatToStr(o->FieldByName("SEQUENCIAL_NOTA_SAIDA")->AsFloat()) +
            "\n"
            "                  AND IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)";
    } else {
        sql =
            "SELECT P.DESCRICAO_FATURAMENTO \"Produto\", P.CODIGO_PRODUTO \"Código\"\n"
            "  FROM KORVA_VEN.PRODUTO P\n"
            " WHERE P.MOVIMENTACAO_PRODUCAO = 'A'";
    }
    Pesquisa(sql, 2, 1, 1, "CODIGO_PRODUTO", DBEdt_CodigoProduto,
             &TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_CodigoProdutoExit);
}

void TF_OrdemRecebimentoDetalheItemProgramado::Btn_AlmoxarifadoClick(TObject*) {
    Pesquisa(
        "SELECT NOME \"Nome\", CODIGO_ALMOXARIFADO \"Código\"\n"
        "  FROM KORVA_MAT.V_ALMOXARIFADO\n"
        " WHERE CODIGO_EMPRESA = " +
            FloatToStr(Empresa()),
        2, 1, 1, "CODIGO_ALMOXARIFADO", DBEdt_Almoxarifado,
        &TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_AlmoxarifadoExit);
}

void TF_OrdemRecebimentoDetalheItemProgramado::Btn_DestinoClick(TObject*) {
    const std::string tipo = TipoRecepcao();
    const bool view = FDiferencas.destino_pela_view && tipo == "I";
    Pesquisa(std::string("SELECT D.DESCRICAO \"Descrição\", D.CODIGO_DESTINO \"Código\",\n"
                         "       CASE WHEN D.TIPO_ESTOQUE = 'P' THEN 'Produção' ELSE 'Estoque' END \"Tipo\"\n") +
                 (view ? "  FROM KORVA_VEN.V_DESTINO_RECEPCAO_PRODUTO D\n"
                       : "  FROM KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D\n") +
                 " WHERE D.ATIVO = 1\n" +
                 (tipo == "N" ? "   AND D.ATUALIZA_ESTOQUE = 0" : "   AND D.ATUALIZA_ESTOQUE IS NOT NULL"),
             2, 1, 1, "CODIGO_DESTINO", DBEdt_Destino, &TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_DestinoExit);
}

void TF_OrdemRecebimentoDetalheItemProgramado::Btn_CategoriaPesagemClick(TObject*) {
    Pesquisa(
        "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\"\n"
        "  FROM KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO",
        1, 2, 1, "CODIGO_CATEGORIA", DBEdt_CategoriaPesagem,
        &TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_CategoriaPesagemExit);
}

void TF_OrdemRecebimentoDetalheItemProgramado::Btn_OrdemProducaoClick(TObject*) {
    Pesquisa(
        "SELECT ID_TABELA_PCP \"Número\", DESCRICAO \"Descrição\"\n"
        "  FROM KORVA_PCP.TABELA_PCP\n"
        " WHERE DATA_ENCERRAMENTO IS NULL\n"
        "   AND CODIGO_EMPRESA = " +
            FloatToStr(Empresa()),
        1, 2, 3, "ID_TABELA_PCP", DBEdt_OrdemProducao,
        &TF_OrdemRecebimentoDetalheItemProgramado::DBEdt_OrdemProducaoExit);
}

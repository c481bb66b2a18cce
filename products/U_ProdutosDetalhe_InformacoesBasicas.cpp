#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Familia.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::BuscaCadastro;
using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

namespace {

const char* const kSqlUnidade[] = {"SELECT /*PRG# 1737*/ Descricao \"Descrição\", Codigo_Unidade_Medida \"Código\" ",
                                   "FROM KORVA_Mat.Unidade_Medida "};

}  // namespace

// The basic information page: identity, classification, units, weights and the stock pages.
void TF_ProdutosDetalhe::CriaInformacoesBasicas() {
    using kit::Make;
    TDataSource* p = FonteProduto();
    TabInformacoesBasica = kit::Sheet(*this, "TabInformacoesBasica", PageControl2, "Informações Básicas");
    TWinControl* b = TabInformacoesBasica;
    edtFamilia = kit::Field<TDBEdit>(*this, "edtFamilia", b, p, "CODIGO_FAMILIA");
    lblFamilia = kit::Label(*this, "lblFamilia", b, "Família", edtFamilia);
    txtFamilia = kit::Field<TDBText>(*this, "txtFamilia", b, p, "FAMILIA");
    edtGrupoProduto = kit::Field<TDBEdit>(*this, "edtGrupoProduto", b, p, "CODIGO_GRUPO");
    lblGrupo = kit::Label(*this, "lblGrupo", b, "Grupo", edtGrupoProduto);
    txtGrupo = kit::Field<TDBText>(*this, "txtGrupo", b, p, "GRUPO");
    edtIdentificacao = kit::Field<TDBEdit>(*this, "edtIdentificacao", b, p, "CODIGO_IDENTIFICACAO");
    lblIdentificacao = kit::Label(*this, "lblIdentificacao", b, "Identificação", edtIdentificacao);
    txtIdentificacao = kit::Field<TDBText>(*this, "txtIdentificacao", b, p, "DESCRICAO_IDENTIFICACAO");
    edtMarca = kit::Field<TDBEdit>(*this, "edtMarca", b, p, "CODIGO_MARCA");
    lblMarca = kit::Label(*this, "lblMarca", b, "Marca", edtMarca);
    txtMarca = kit::Field<TDBText>(*this, "txtMarca", b, p, "DESCRICAO_MARCA");
    edtLinha = kit::Field<TDBEdit>(*this, "edtLinha", b, p, "CODIGO_LINHA");
    lblLinha = kit::Label(*this, "lblLinha", b, "Linha", edtLinha);
    txtLinha = kit::Field<TDBText>(*this, "txtLinha", b, p, "DESCRICAO_LINHA");
    edtUnidadeVenda = kit::Field<TDBEdit>(*this, "edtUnidadeVenda", b, p, "CODIGO_UNIDADE_MEDIDA");
    lblUnidadeVenda = kit::Label(*this, "lblUnidadeVenda", b, "Unidade Venda", edtUnidadeVenda);
    DBEdit3 = kit::Field<TDBEdit>(*this, "DBEdit3", b, p, "CODIGO_UNIDADE_PESO");
    lblUnidadePeso = kit::Label(*this, "lblUnidadePeso", b, "Unidade Impressão Nota", DBEdit3);
    b_unid_peso = Make<TSpeedButton>(*this, "b_unid_peso", b);
    dbPesoBrt = kit::Field<TDBEdit>(*this, "dbPesoBrt", b, p, "PESO_BRUTO");
    lblPesoBruto = kit::Label(*this, "lblPesoBruto", b, "Peso Bruto", dbPesoBrt);
    dbPesoLiq = kit::Field<TDBEdit>(*this, "dbPesoLiq", b, p, "PESO_LIQUIDO");
    lblPesoLiquido = kit::Label(*this, "lblPesoLiquido", b, "Peso Líquido", dbPesoLiq);
    dbEspecie = kit::Field<TDBEdit>(*this, "dbEspecie", b, p, "ESPECIE_VOLUME");
    lblEspecie = kit::Label(*this, "lblEspecie", b, "Espécie", dbEspecie);
    DBEdit6 = kit::Field<TDBEdit>(*this, "DBEdit6", b, p, "VOLUME");
    kit::Label(*this, "lblVolume", b, "Volume", DBEdit6);
    DBCheckBox1 = kit::Check(*this, "DBCheckBox1", b, p, "ROMANEIO_COMPOSICAO", {.Caption = "Por Composição Produto"});
    DBRGTipoClassificacao = kit::Field<TcxDBRadioGroup>(*this, "DBRGTipoClassificacao", b, p, "TIPO_CLASSIFICACAO");
    DBRGTipoClassificacao->Caption = "Tipo Classificação";
    for (auto [caption, value] :
         {std::pair{"Tendal", "CCO"}, {"Desossa", "CSO"}, {"Miúdos", "MIU"}, {"Sub - Produto", "SUB"}})
        DBRGTipoClassificacao->Properties.Items.Add(caption, value);
    pgEstoque = Make<TPageControl>(*this, "pgEstoque", b);
    tabEstoque = kit::Sheet(*this, "tabEstoque", pgEstoque, "Estoque");
    tabConversaoUnidades = kit::Sheet(*this, "tabConversaoUnidades", pgEstoque, "Conversão Unidades");
    tabCompra = kit::Sheet(*this, "tabCompra", pgEstoque, "Compra");
}

// The look-up buttons of the identity codes, the packing and the notes, made after the pages as the
// resource has them.
void TF_ProdutosDetalhe::CriaBuscasInformacoesBasicas() {
    using kit::Make, kit::On;
    TDataSource* p = FonteProduto();
    TWinControl* b = TabInformacoesBasica;
    b_familia = Make<TSpeedButton>(*this, "b_familia", b, {.OnClick = On(this, &TF_ProdutosDetalhe::b_familiaClick)});
    b_grupo = Make<TSpeedButton>(*this, "b_grupo", b, {.OnClick = On(this, &TF_ProdutosDetalhe::b_grupoClick)});
    b_identificacao = Make<TSpeedButton>(*this, "b_identificacao", b,
                                         {.OnClick = On(this, &TF_ProdutosDetalhe::b_identificacaoClick)});
    b_marca = Make<TSpeedButton>(*this, "b_marca", b, {.OnClick = On(this, &TF_ProdutosDetalhe::b_marcaClick)});
    b_linha = Make<TSpeedButton>(*this, "b_linha", b, {.OnClick = On(this, &TF_ProdutosDetalhe::b_linhaClick)});
    b_und = Make<TSpeedButton>(*this, "b_und", b, {.OnClick = On(this, &TF_ProdutosDetalhe::b_undClick)});
    b_unid_peso->OnClick = On(this, &TF_ProdutosDetalhe::b_unid_pesoClick);
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", b, p, "EMBALAGEM");
    lblEmbalagem = kit::Label(*this, "lblEmbalagem", b, "Embalagem", DBEdit5);
    DBEdit31 = kit::Field<TDBEdit>(*this, "DBEdit31", b, p, "OBSERVACAO");
    lblObservacao = kit::Label(*this, "lblObservacao", b, "Observação", DBEdit31);
    edtFamilia->OnExit = On(this, &TF_ProdutosDetalhe::edtFamiliaExit);
    edtGrupoProduto->OnExit = On(this, &TF_ProdutosDetalhe::edtGrupoProdutoExit);
    edtIdentificacao->OnExit = On(this, &TF_ProdutosDetalhe::edtIdentificacaoExit);
    edtMarca->OnExit = On(this, &TF_ProdutosDetalhe::edtMarcaExit);
    edtLinha->OnExit = On(this, &TF_ProdutosDetalhe::edtLinhaExit);
    edtUnidadeVenda->OnExit = On(this, &TF_ProdutosDetalhe::edtUnidadeVendaExit);
    DBEdit3->OnExit = On(this, &TF_ProdutosDetalhe::DBEdit3Exit);
    DBRGTipoClassificacao->Properties.OnChange = On(this, &TF_ProdutosDetalhe::DBRGTipoClassificacaoPropertiesChange);
    // F3 in a code edit presses its search button, only while the button can be pressed: a locked area
    // keeps its codes.
    for (auto [edit, botao] :
         std::initializer_list<std::pair<TDBEdit*, TSpeedButton*>>{{edtFamilia, b_familia},
                                                                   {edtGrupoProduto, b_grupo},
                                                                   {edtIdentificacao, b_identificacao},
                                                                   {edtMarca, b_marca},
                                                                   {edtLinha, b_linha},
                                                                   {edtUnidadeVenda, b_und},
                                                                   {DBEdit3, b_unid_peso}})
        kit::SearchKey(edit, botao);
}

void TF_ProdutosDetalhe::b_familiaClick(TObject*) {
    if (PesquisaCodigo(edtFamilia, CampoProduto("CODIGO_FAMILIA"),
                       {"select /*PRG# 1733*/ nome \"Nome\", codigo_familia \"Código\" from korva_mat.familia "}, 2,
                       false))
        edtFamiliaExit(edtFamilia);
}

void TF_ProdutosDetalhe::b_grupoClick(TObject*) {
    if (PesquisaCodigo(edtGrupoProduto, CampoProduto("CODIGO_GRUPO"),
                       {"select /*PRG# 1733*/ nome \"Nome\", codigo_grupo \"Código\" from korva_mat.grupo ",
                        " where codigo_familia = :familia ", "   and ativo          = 1 "},
                       2, false, {{"familia", CampoProduto("CODIGO_FAMILIA")->Value()}}))
        edtGrupoProdutoExit(edtGrupoProduto);
}

void TF_ProdutosDetalhe::b_identificacaoClick(TObject*) {
    if (PesquisaCodigo(edtIdentificacao, CampoProduto("CODIGO_IDENTIFICACAO"),
                       {"select /*PRG# 1733*/ descricao \"Descrição\", codigo_identificacao \"Código\" from "
                        "korva_mat.identificacao "},
                       2, false))
        edtIdentificacaoExit(edtIdentificacao);
}

void TF_ProdutosDetalhe::b_marcaClick(TObject*) {
    if (PesquisaCodigo(edtMarca, CampoProduto("CODIGO_MARCA"),
                       {"select /*PRG# 1733*/ descricao \"Nome\", codigo_marca \"Código\" from korva_mat.marca ",
                        " WHERE Descricao like :wordsearch "},
                       2, true))
        edtMarcaExit(edtMarca);
}

void TF_ProdutosDetalhe::b_linhaClick(TObject*) {
    if (PesquisaCodigo(
            edtLinha, CampoProduto("CODIGO_LINHA"),
            {"SELECT /*PRG# 1737*/ descricao \"Descrição\", Codigo_Linha \"Código\" ", "FROM KORVA_VEN.Linha"}, 2,
            false))
        edtLinhaExit(edtLinha);
}

void TF_ProdutosDetalhe::b_undClick(TObject*) {
    if (edtUnidadeVenda->CanFocus()) edtUnidadeVenda->SetFocus();
    SetActiveControl(nullptr);
    if (PesquisaCodigo(nullptr, CampoProduto("CODIGO_UNIDADE_MEDIDA"), {kSqlUnidade[0], kSqlUnidade[1]}, 2, false))
        edtUnidadeVendaExit(edtUnidadeVenda);
    if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
}

void TF_ProdutosDetalhe::b_unid_pesoClick(TObject*) {
    if (PesquisaCodigo(DBEdit3, CampoProduto("CODIGO_UNIDADE_PESO"), {kSqlUnidade[0], kSqlUnidade[1]}, 2, false))
        DBEdit3Exit(DBEdit3);
}

void TF_ProdutosDetalhe::edtFamiliaExit(TObject*) {
    if (F_Produtos->vPermissaoProdutoPD) {
        vcl::Owned<TF_Familia> familia(vcl::CreateForm<TF_Familia>(this));
        familia->ValidarAbrirModoEdicao(CampoProduto("CODIGO_FAMILIA")->AsFloat());
    }
    auto q = kit::CallQuery();
    for (const char* l :
         {"SELECT /*PRG# 1733*/ F.*, L.CODIGO_LINHA, G.CODIGO_GRUPO_ICMS, T.CODIGO_TIPO_EFD",
          "  FROM KORVA_MAT.FAMILIA F, KORVA_VEN.LINHA L, KORVA_VEN.GRUPO_ICMS G, KORVA_FIS.TIPO_ITEM_EFD T",
          " WHERE F.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA(+)",
          "   AND F.SEQUENCIAL_GRUPO_ICMS = G.SEQUENCIAL_GRUPO_ICMS(+)",
          "   AND F.ID_TIPO_ITEM_EFD = T.ID_TIPO_ITEM_EFD(+)", "   AND F.CODIGO_FAMILIA = :CODIGO_FAMILIA"})
        q->SQL().Add(l);
    q->ParamByName("CODIGO_FAMILIA")->SetValue(CampoProduto("CODIGO_FAMILIA")->Value());
    q->Open();
    if (q->IsEmpty()) return;
    EscreveCampo(CampoProduto("FAMILIA"), q->FieldByName("NOME")->Value());
    // A changed product keeps its own values; a new one takes each default the family has, with its look-up.
    if (Registro()->State() != dsInsert) return;
    struct Padrao {
        const char* campo;
        bool numerico;  // a number is set when not 0, a text when not empty
        void (TF_ProdutosDetalhe::*busca)(TObject*);
        TWinControl* edit;
    } const padroes[] = {
        {"CODIGO_UNIDADE_MEDIDA", false, &TF_ProdutosDetalhe::edtUnidadeVendaExit, edtUnidadeVenda},
        {"CODIGO_ALMOXARIFADO", true, &TF_ProdutosDetalhe::edtAlmoxarifadoExit, edtAlmoxarifado},
        {"CODIGO_IDENTIFICACAO", true, &TF_ProdutosDetalhe::edtIdentificacaoExit, edtIdentificacao},
        {"CODIGO_MARCA", true, &TF_ProdutosDetalhe::edtMarcaExit, edtMarca},
        {"CODIGO_TIPO_EFD", false, &TF_ProdutosDetalhe::edtEFDTipoExit, edtEFDTipo},
        {"CODIGO_GRUPO_ICMS", true, &TF_ProdutosDetalhe::dbGrpICMSExit, dbGrpICMS},
        {"CODIGO_LINHA", false, &TF_ProdutosDetalhe::edtLinhaExit, edtLinha},
        {"ESPECIE_VOLUME", false, nullptr, nullptr},
    };
    for (const Padrao& d : padroes) {
        TField* valor = q->FieldByName(d.campo);
        if (d.numerico ? valor->AsFloat() == 0 : valor->AsString().empty()) continue;
        EscreveCampo(CampoProduto(d.campo), valor->Value());
        if (d.busca) (this->*d.busca)(d.edit);
    }
}

void TF_ProdutosDetalhe::edtGrupoProdutoExit(TObject*) {
    if (CampoProduto("CODIGO_FAMILIA")->IsNull()) {
        EscreveCampo(CampoProduto("GRUPO"), Null());
        return;
    }
    auto q = kit::CallQuery();
    for (const char* l : {"select /*PRG# 1733*/ nome, ativo from korva_mat.grupo g  ",
                          " where g.codigo_familia = :familia", "   and g.codigo_grupo = :grupo"})
        q->SQL().Add(l);
    q->ParamByName("familia")->SetValue(CampoProduto("CODIGO_FAMILIA")->Value());
    q->ParamByName("grupo")->SetValue(CampoProduto("CODIGO_GRUPO")->Value());
    q->Open();
    EscreveCampo(CampoProduto("GRUPO"), q->IsEmpty() ? Null() : q->FieldByName("NOME")->Value());
    const bool ativo = !q->IsEmpty() && q->FieldByName("ATIVO")->AsFloat() != 0;
    if (!ativo && CampoProduto("CODIGO_GRUPO")->AsFloat() != 0)
        MessageDlg("ATENÇÃO: O grupo informado não está ativo !", mtError, mbOK);
}

void TF_ProdutosDetalhe::edtIdentificacaoExit(TObject*) {
    BuscaCadastro("KORVA_MAT.IDENTIFICACAO", "codigo_identificacao", "CODIGO_IDENTIFICACAO",
                  {{"descricao", "Descricao_Identificacao"}});
}

void TF_ProdutosDetalhe::edtMarcaExit(TObject*) {
    BuscaCadastro("KORVA_MAT.MARCA", "CODIGO_MARCA", "CODIGO_MARCA",
                  {{"DESCRICAO", "DESCRICAO_MARCA"}, {"DESCRICAO", "MARCA"}});
}

void TF_ProdutosDetalhe::edtLinhaExit(TObject*) {
    BuscaCadastro("KORVA_VEN.Linha", "Codigo_Linha", "CODIGO_LINHA",
                  {{"Descricao", "descricao_linha"}, {"sequencial_linha", "sequencial_linha"}});
}

void TF_ProdutosDetalhe::edtUnidadeVendaExit(TObject*) {
    BuscaCadastro("KORVA_MAT.Unidade_Medida", "Codigo_Unidade_Medida", "CODIGO_UNIDADE_MEDIDA",
                  {{"Codigo_Unidade_Medida", "Codigo_Unidade_Medida"}});
    TField* venda = CampoProduto("CODIGO_UNIDADE_MEDIDA");
    TField* nota = CampoProduto("CODIGO_UNIDADE_PESO");
    if (venda->AsString() != nota->AsString() && Registro()->State() == dsInsert &&
        MessageDlg("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?", mtConfirmation, mbOK | mbCancel) == mrOk)
        EscreveCampo(nota, venda->Value());
}

void TF_ProdutosDetalhe::DBEdit3Exit(TObject*) {
    BuscaCadastro("KORVA_MAT.Unidade_Medida", "Codigo_Unidade_Medida", "CODIGO_UNIDADE_PESO",
                  {{"Codigo_Unidade_Medida", "Codigo_Unidade_Peso"}});
}

void TF_ProdutosDetalhe::DBRGTipoClassificacaoPropertiesChange(TObject*) {
    TQuery* r = Registro();
    if (!r || !r->Active()) return;
    if (DBRGTipoClassificacao->ItemIndex() != 0) {
        cmbTipoPeca->SetEnabled(false);
        EscreveCampo(CampoProduto("TIPO_PECA"), Null());
        return;
    }
    cmbTipoPeca->SetEnabled(true);
    if (CampoProduto("MOVIMENTACAO_PRODUCAO")->AsString() != "A") return;
    EscreveCampo(CampoProduto("FORMA_RECEBIMENTO"), Variant("BA"));
    EscreveCampo(CampoProduto("REGRA_SAIDA"), Variant("BA"));
    for (TWinControl* c : std::initializer_list<TWinControl*>{rgFormaRecebimento, rgFormaExpedicao, comboCodigoBarras})
        c->SetEnabled(false);
}

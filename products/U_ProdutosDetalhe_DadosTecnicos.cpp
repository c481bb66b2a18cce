/*
 * Adds the technical-data controls to the product form and applies their rules to the current row
 * of the products list. CriaDadosTecnicos binds controls to that row's fields and attaches the
 * handlers; it also dereferences edits, boxes and groups it does not create, so those must exist
 * before it runs. A search button and its edit share one path: when the search returns true, the
 * button calls the edit's exit handler, which looks the code up and fills the description fields.
 * Refusals show a message or throw, and several end in Abort to cut the calling event short. In
 * the movement part, the receipt, shipment and palletizing handlers adjust one another's controls
 * and stand down while FAplicandoRegras is set.
 */
#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

namespace {

// The search dialog's operators, as positions of its list.
constexpr int kOperadorIniciado = 2;
// The chamber and address searches pass this operator, the two SIF searches pass
// kOperadorIniciado. Both numbers are positions, so a change in the order of the dialog's list has
// to be repeated here.
constexpr int kOperadorIgual = 4;

// The warehouses that stock the product's material: the chamber and the address belong to one of them.
constexpr const char* kAlmoxarifadosDoMaterial =
    "(SELECT ES.CODIGO_ALMOXARIFADO FROM KORVA_MAT.ESTOQUE ES WHERE ES.CODIGO_MATERIAL = :CODIGO_MATERIAL)";

// A null control, or one that cannot take the focus at the moment, is skipped. The handlers can
// therefore call this on a disabled edit and still reach the statements that follow, such as
// clearing fields or Abort.
void Foca(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

}  // namespace

// The storage page's components and the technical data's further look-ups, made after the pages.
void TF_ProdutosDetalhe::CriaDadosTecnicos() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    // Null when the products form does not exist, in which case the controls below would be bound
    // to no source.
    TDataSource* p = FonteProduto();
    TWinControl* e = tabEstocagem;
    chkEnderecar = kit::Check(*this, "chkEnderecar", e, p, "ENDERECAR_AUTOMATICAMENTE",
                              {.Caption = "Endereçar Automaticamente", .OnClick = On(this, &S::chkEnderecarClick)});
    btnCamara =
        Make<TSpeedButton>(*this, "btnCamara", e, {.Hint = "Pesquisa Câmara", .OnClick = On(this, &S::btnCamaraClick)});
    txtCamara = kit::Field<TDBText>(*this, "txtCamara", e, p, "DESCRICAO_CAMARA");
    // The chamber edit already exists at this point and only gets its exit handler; the address
    // edit below is created here together with its own.
    edtCamara->OnExit = On(this, &S::edtCamaraExit);
    // The edit shows the address's search code. The internal key, ID_ENDERECO_ALMOXARIFADO, has no
    // control here and is filled by the exit handler once the code is found.
    edtEnderecoAlmoxarifado = kit::Field<TDBEdit>(*this, "edtEnderecoAlmoxarifado", e, p, "CODIGO_ENDERECO",
                                                  {.OnExit = On(this, &S::edtEnderecoAlmoxarifadoExit)});
    lblEnderecoAlmoxarifado = kit::Label(*this, "lblEnderecoAlmoxarifado", e, "Endereço", edtEnderecoAlmoxarifado);
    btnEnderecoAlmoxarifado =
        Make<TSpeedButton>(*this, "btnEnderecoAlmoxarifado", e,
                           {.Hint = "Pesquisa Endereço", .OnClick = On(this, &S::btnEnderecoAlmoxarifadoClick)});
    txtEnderecoAlmoxarifado = kit::Field<TDBText>(*this, "txtEnderecoAlmoxarifado", e, p, "DESCRICAO_ENDERECO");
    kit::SearchKey(edtCamara, btnCamara);
    kit::SearchKey(edtEnderecoAlmoxarifado, btnEnderecoAlmoxarifado);
    rgApuracaoExpedicao =
        kit::Field<TcxDBRadioGroup>(*this, "rgApuracaoExpedicao", e, p, "APURACAO_QUANTIDADE_EXPEDIDA",
                                    {.OnClick = On(this, &S::rgApuracaoExpedicaoClick)}, [](TcxDBRadioGroup& g) {
                                        g.Caption = "Apuração do Estoque";
                                        // The second argument is the value kept in the field,
                                        // while rgApuracaoExpedicaoClick tests the item's
                                        // position. Reordering these two lines would move the
                                        // composition check to the wrong choice.
                                        g.Properties.Items.Add("Por Etiqueta", "0");
                                        g.Properties.Items.Add("Por Peças da Etiqueta", "1");
                                    });

    // General page: federal inspection group, SIF category and pre-weighing.
    TWinControl* g = Panel15;
    DBEdit25 = kit::Field<TDBEdit>(*this, "DBEdit25", g, p, "CODIGO_INSPECAO", {.OnExit = On(this, &S::DBEdit25Exit)});
    lblGrupoSIF = kit::Label(*this, "lblGrupoSIF", g, "Grupo SIF", DBEdit25);
    btnGrupoSIF = Make<TSpeedButton>(*this, "btnGrupoSIF", g,
                                     {.Hint = "Pesquisa Grupo SIF", .OnClick = On(this, &S::btnGrupoSIFClic)});
    txtGrupoSIF = kit::Field<TDBText>(*this, "txtGrupoSIF", g, p, "DESCRICAO_CERTIFICADO_INSPECAO");
    btnCategoriaSIF = Make<TSpeedButton>(
        *this, "btnCategoriaSIF", g, {.Hint = "Pesquisa Categoria SIF", .OnClick = On(this, &S::btnCategoriaSIFClick)});
    txtCategoriaSIF = kit::Field<TDBText>(*this, "txtCategoriaSIF", g, p, "DESCRICAO_CATEGORIA_SIF");
    edtCategoriaSIF->OnExit = On(this, &S::edtCategoriaSIFExit);
    // Shares the click handler of dbCkGancheira, as does the industrial container box below; see
    // dbCkGancheiraClick for what that means.
    dbCkPrePesagem = kit::Check(*this, "dbCkPrePesagem", g, p, "UTILIZA_PRE_PESAGEM",
                                {.Caption = "Utiliza Pré-Pesagem", .OnClick = On(this, &S::dbCkGancheiraClick)});
    // Tares: the hook's tare follows its box; the secondary packaging shows its weight.
    dbCkGancheira->Caption = "Gancheira";
    dbCkGancheira->OnClick = On(this, &S::dbCkGancheiraClick);
    dbCkRecipienteIndustrial =
        kit::Check(*this, "dbCkRecipienteIndustrial", tabTaras, p, "UTILIZA_RECIPIENTE_INDUSTRIAL",
                   {.Caption = "Utiliza Recipiente Industrial", .OnClick = On(this, &S::dbCkGancheiraClick)});
    // Bound to the combined weight and name text that DBEdit7Exit composes, not to a plain weight
    // column.
    txtEmbalagem = kit::Field<TDBText>(*this, "txtEmbalagem", tabTaras, p, "DESCRICAO_PESO_EMBALAGEM");
    lblPesoEmbalagem = kit::Label(*this, "lblPesoEmbalagem", tabTaras, "Peso Embalagem", txtEmbalagem);
    b_embalagem->OnClick = On(this, &S::b_embalagemClick);
    DBEdit7->OnExit = On(this, &S::DBEdit7Exit);
    // Pieces: the weight range of a piece.
    DBEdit15->OnExit = On(this, &S::DBEdit15Exit);
    DBEdit17->OnExit = On(this, &S::DBEdit17Exit);
    // Weight: the standard weight and its variation.
    TWinControl* w = tabPeso;
    cbxPesoPadrao = kit::Check(*this, "cbxPesoPadrao", w, p, "PERMITE_PESO_PADRAO",
                               {.Caption = "Permite Peso Padrão", .OnClick = On(this, &S::cbxPesoPadraoClick)});
    cxgTipoPeso = kit::Field<TcxDBRadioGroup>(*this, "cxgTipoPeso", w, p, "TIPO_PESO_PADRAO",
                                              {.OnClick = On(this, &S::cxgTipoPesoClick)}, [](TcxDBRadioGroup& r) {
                                                  r.Caption = "Tipo Peso Padrão";
                                                  // cxgTipoPesoClick recognises the variable weight by
                                                  // position 1, so "V" has to stay the second item.
                                                  r.Properties.Items.Add("Peso Automático", "A");
                                                  r.Properties.Items.Add("Peso Variável", "V");
                                              });
    dbeVariacaoMin = kit::Field<TDBEdit>(*this, "dbeVariacaoMin", w, p, "VARIACAO_PESO_PADRAO_MINIMO");
    lblVariacaoMin = kit::Label(*this, "lblVariacaoMin", w, "Variação Mínima", dbeVariacaoMin);
    dbeVariacaoMax = kit::Field<TDBEdit>(*this, "dbeVariacaoMax", w, p, "VARIACAO_PESO_PADRAO_MAXIMO");
    lblVariacaoMax = kit::Label(*this, "lblVariacaoMax", w, "Variação Máxima", dbeVariacaoMax);
    // Yield.
    TWinControl* y = tabRend;
    DBEdit37 =
        kit::Field<TDBEdit>(*this, "DBEdit37", y, p, "CODIGO_GRUPO_RENDIMENTO", {.OnExit = On(this, &S::DBEdit37Exit)});
    lblGrupoRendimento = kit::Label(*this, "lblGrupoRendimento", y, "Grupo Rendimento", DBEdit37);
    SpeedButton12 = Make<TSpeedButton>(
        *this, "SpeedButton12", y, {.Hint = "Pesquisa Grupo Rendimento", .OnClick = On(this, &S::SpeedButton12Click)});
    txtGrupoRendimento = kit::Field<TDBText>(*this, "txtGrupoRendimento", y, p, "DESCRICAO_GRUPO_RENDIMENTO");
    dbCkRendComposto = kit::Check(*this, "dbCkRendComposto", y, p, "RENDIMENTO_COMPOSTO",
                                  {.Caption = "Rendimento Composto", .OnClick = On(this, &S::dbCkRendCompostoClick)});
    cbPertenceVariasFamilias = kit::Check(*this, "cbPertenceVariasFamilias", y, p, "PERTENCE_VARIAS_FAMILIAS",
                                          {.Caption = "Pertence a Várias Famílias de Rendimento"});
    cbCompletarDadosEtqAposRecepcao->OnClick = On(this, &S::dbCkRendCompostoClick);
    // The first pair names its type and the other three take it from there, so each entry must be
    // an edit and a button of those same pointer types. The buttons have to be created before this
    // loop, which copies the pointers.
    for (auto [edit, botao] : {std::pair{DBEdit25, btnGrupoSIF},
                               {edtCategoriaSIF, btnCategoriaSIF},
                               {DBEdit7, b_embalagem},
                               {DBEdit37, SpeedButton12}})
        kit::SearchKey(edit, botao);
    // Movement: the entry and exit rules as the user changes them.
    pgMovimentacao->OnChange = On(this, &S::pgMovimentacaoChange);
    cbPaletizacaoObrigatoria->OnClick = On(this, &S::cbPaletizacaoObrigatoriaClick);
    rgFormaRecebimento->Properties.OnChange = On(this, &S::rgFormaRecebimentoPropertiesChange);
    rgFormaExpedicao->Properties.OnChange = On(this, &S::rgFormaExpedicaoPropertiesChange);
}

// ---- storage

void TF_ProdutosDetalhe::chkEnderecarClick(TObject*) {
    // The box governs both edits and both search buttons. The enabling is redone on each click,
    // whether or not the product is being edited.
    const bool marcado = chkEnderecar->Checked();
    for (TDBEdit* edit : {edtCamara, edtEnderecoAlmoxarifado}) {
        edit->SetEnabled(marcado);
        edit->Color = marcado ? clWindow : clBtnFace;
    }
    btnCamara->SetEnabled(marcado);
    btnEnderecoAlmoxarifado->SetEnabled(marcado);
    // Outside edit state only the controls change and the record is left alone. While editing,
    // unticking nulls chamber, address and the address key together, so that none of them outlives
    // the choice that gave it meaning.
    if (marcado || !produtos_detalhe::EmEdicao()) return;
    for (const char* c :
         {"CODIGO_CAMARA", "DESCRICAO_CAMARA", "ID_ENDERECO_ALMOXARIFADO", "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"})
        EscreveCampo(CampoProduto(c), Null());
}

// The default warehouse must be filled in before the search opens, although the list itself is
// filtered by the warehouses that hold stock of the material. DISTINCT is needed because the join
// yields a chamber once for each of its addresses.
void TF_ProdutosDetalhe::btnCamaraClick(TObject*) {
    if (CampoProduto("CODIGO_ALMOXARIFADO")->AsString().empty()) {
        MessageDlg("É necessário informar o Almoxarifado Padrâo!", mtWarning, mbOK);
        Abort();
    }
    // A disabled chamber edit is passed as null instead of as the control. The parameter list has
    // to supply CODIGO_MATERIAL because the shared warehouse subquery contains that bind name; any
    // query that embeds the subquery has the same duty.
    if (PesquisaCodigo2(edtCamara->Enabled() ? edtCamara : nullptr, CampoProduto("codigo_camara"),
                        std::string("SELECT DISTINCT c.codigo_camara \"Código\", c.descricao \"Descrição\" "
                                    "FROM KORVA_MAT.CAMARA c, KORVA_MAT.ENDERECO_ALMOXARIFADO a "
                                    "WHERE c.id_camara = a.id_camara AND a.codigo_almoxarifado IN ") +
                            kAlmoxarifadosDoMaterial + " ORDER BY c.codigo_camara",
                        1, 2, kOperadorIgual, {{"CODIGO_MATERIAL", CampoProduto("CODIGO_MATERIAL")->Value()}}))
        edtCamaraExit(edtCamara);
}

// A chamber must have addresses in a warehouse that stocks the material.
void TF_ProdutosDetalhe::edtCamaraExit(TObject*) {
    TField* camara = CampoProduto("codigo_camara");
    // An empty chamber is accepted and just takes its description with it, so the user can leave
    // the edit without choosing one.
    if (camara->IsNull()) {
        EscreveCampo(camara, Null());
        EscreveCampo(CampoProduto("descricao_camara"), Null());
        return;
    }
    // The join to the addresses is the check itself: a chamber with no address in a qualifying
    // warehouse returns no row. Inactive addresses count here, but not in the address look-up, so
    // a chamber can pass this test and still offer no address to choose.
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ C.DESCRICAO",
                             "  FROM KORVA_MAT.CAMARA C, KORVA_MAT.ENDERECO_ALMOXARIFADO E",
                             " WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA", "   AND E.ID_CAMARA = C.ID_CAMARA",
                             std::string("   AND E.CODIGO_ALMOXARIFADO IN ") + kAlmoxarifadosDoMaterial});
    q->ParamByName("CODIGO_CAMARA")->SetValue(camara->Value());
    q->ParamByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Câmara não localizada para o almoxarifado padrão!", mtWarning, mbOK);
        // Both fields are cleared and the focus is set before Abort, because Abort raises an
        // exception and nothing after it runs. When the call came from btnCamaraClick, the
        // exception leaves that method too.
        EscreveCampo(camara, Null());
        EscreveCampo(CampoProduto("descricao_camara"), Null());
        Foca(edtCamara);
        Abort();
    }
    // The query may return one row per address of the chamber, all with the same description, so
    // reading the first is enough.
    EscreveCampo(CampoProduto("descricao_camara"), q->Fields()[0]->Value());
}

void TF_ProdutosDetalhe::btnEnderecoAlmoxarifadoClick(TObject*) {
    // The chamber is one of the search's parameters, so without it no address could match. The
    // user is sent to the chamber edit instead of being shown an empty list.
    if (CampoProduto("codigo_camara")->IsNull()) {
        MessageDlg("Atenção! Informe uma Câmara!", mtError, mbOK);
        Foca(edtCamara);
        return;
    }
    if (PesquisaCodigo2(edtEnderecoAlmoxarifado, CampoProduto("CODIGO_ENDERECO"),
                        std::string("SELECT e.busca \"Código\", e.descricao \"Descrição\" "
                                    "FROM KORVA_MAT.ENDERECO_ALMOXARIFADO e, KORVA_MAT.CAMARA c "
                                    "WHERE e.ativo = 1 AND e.codigo_almoxarifado IN ") +
                            kAlmoxarifadosDoMaterial +
                            " AND e.id_camara = c.id_camara AND c.codigo_camara = :CODIGO_CAMARA",
                        1, 2, kOperadorIgual,
                        {{"CODIGO_MATERIAL", CampoProduto("CODIGO_MATERIAL")->Value()},
                         {"CODIGO_CAMARA", CampoProduto("codigo_camara")->Value()}}))
        edtEnderecoAlmoxarifadoExit(edtEnderecoAlmoxarifado);
}

// The address is looked up by its search code, among the active addresses of the chosen chamber in a
// warehouse that stocks the material; an unknown one is reported and cleared, the focus staying.
void TF_ProdutosDetalhe::edtEnderecoAlmoxarifadoExit(TObject*) {
    TField* codigo = CampoProduto("CODIGO_ENDERECO");
    if (codigo->IsNull()) {
        EscreveCampo(CampoProduto("DESCRICAO_ENDERECO"), Null());
        return;
    }
    // Returns without Abort because the focus is meant to move to the chamber, not to stay in this
    // edit. The typed address code is kept.
    if (CampoProduto("codigo_camara")->IsNull()) {
        MessageDlg("Atenção! É necessário informar a Câmara!", mtError, mbOK);
        Foca(edtCamara);
        return;
    }
    auto q = kit::CallQuery(
        {"SELECT /*PRG# 1733*/ e.descricao, e.id_endereco_almoxarifado",
         "  FROM KORVA_MAT.ENDERECO_ALMOXARIFADO e, KORVA_MAT.CAMARA c", " WHERE e.BUSCA = :CODIGO_ENDERECO",
         std::string("   AND e.codigo_almoxarifado IN ") + kAlmoxarifadosDoMaterial, "   AND e.id_camara = c.id_camara",
         "   AND e.ativo = 1", "   AND c.codigo_camara = :codigo_camara"});
    // The code is bound as text, since it is compared with the search column BUSCA and not with
    // the numeric key.
    q->ParamByName("CODIGO_ENDERECO")->SetAsString(codigo->AsString());
    q->ParamByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    q->ParamByName("codigo_camara")->SetValue(CampoProduto("codigo_camara")->Value());
    q->Open();
    if (!q->IsEmpty()) {
        // The columns are read by position: 0 is the description, 1 the key. Changing the order of
        // the SELECT list means changing these two lines.
        EscreveCampo(CampoProduto("descricao_endereco"), q->Fields()[0]->Value());
        EscreveCampo(CampoProduto("id_endereco_almoxarifado"), q->Fields()[1]->Value());
        return;
    }
    MessageDlg(
        "Endereço não cadastrado no Sistema ou não pertence ao Almoxarifado cadastrado no Material, ou não está "
        "ativo! Verifique!",
        mtError, mbOK);
    Foca(edtEnderecoAlmoxarifado);
    // The key goes together with the code and the description, so a refused address does not leave
    // the previous one's key on the product.
    for (const char* c : {"ID_ENDERECO_ALMOXARIFADO", "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"})
        EscreveCampo(CampoProduto(c), Null());
}

// Counting shipped stock by label reads each label once: a product inside a composition cannot.
void TF_ProdutosDetalhe::rgApuracaoExpedicaoClick(TObject*) {
    // Only position 0, "Por Etiqueta", needs the check. The tests on the record keep the handler
    // from reading fields when there is no products form or its query is closed.
    if (rgApuracaoExpedicao->ItemIndex() != 0 || !Registro() || !Registro()->Active()) return;
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ COUNT(*) FROM KORVA_VEN.COMPOSICAO",
                             " WHERE sequencial_produto = :sequencial_produto",
                             "    OR sequencial_produto_filho = :sequencial_produto"});
    // The same bind name stands twice in the query and is set once. The product is counted as the
    // parent and as the child of a composition: one that is merely a component of a single
    // composition gives 1 and is refused.
    q->ParamByName("sequencial_produto")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    if (q->Fields()[0]->AsFloat() > 0)
        throw Exception(
            "Este Produto possui \"Composição Produto\" cadastrada. Para Apurar Expedição \"Por etiquetas\" lidas o "
            "produto não deve fazer parte de nenhuma composição.");
}

// ---- general page, tares and pieces

// An unknown inspection group leaves both fields empty, without a message.
void TF_ProdutosDetalhe::DBEdit25Exit(TObject*) {
    // BuscaCadastro makes one look-up per pair, so two here, both by the typed CODIGO. The
    // description and the key are written from the same code and therefore change together.
    produtos_detalhe::BuscaCadastro(
        "KORVA_PEC.INSPECAO_FEDERAL", "CODIGO", "CODIGO_INSPECAO",
        {{"Descricao", "descricao_certificado_inspecao"}, {"id_inspecao_federal", "id_inspecao_federal"}});
}

void TF_ProdutosDetalhe::btnGrupoSIFClic(TObject*) {
    if (PesquisaCodigo2(DBEdit25, CampoProduto("CODIGO_INSPECAO"),
                        "SELECT codigo \"Código\", descricao \"Descrição\" FROM KORVA_PEC.INSPECAO_FEDERAL", 1, 2,
                        kOperadorIniciado))
        DBEdit25Exit(DBEdit25);
}

// An unknown category is reported and keeps its code.
void TF_ProdutosDetalhe::edtCategoriaSIFExit(TObject*) {
    TField* codigo = CampoProduto("ID_CATEGORIA_SIF");
    const Variant descricao =
        BuscaCodigo("KORVA_VEN.V_CATEGORIA_SIF", "DESCRICAO", "ID_CATEGORIA_SIF", codigo->Value());
    // The description is written before the test, so an unknown code does not keep the text of the
    // previous category. An empty code clears it without a message, and with no Abort the user can
    // move on after the warning.
    EscreveCampo(CampoProduto("DESCRICAO_CATEGORIA_SIF"), descricao);
    if (!codigo->AsString().empty() && VarIsNull(descricao))
        MessageDlg("Atenção! Categoria SIF não localizada. Por favor verifique.", mtError, mbOK);
}

void TF_ProdutosDetalhe::btnCategoriaSIFClick(TObject*) {
    if (PesquisaCodigo2(
            edtCategoriaSIF, CampoProduto("ID_CATEGORIA_SIF"),
            "SELECT V.ID_CATEGORIA_SIF \"código\", V.DESCRICAO \"Descrição\" FROM KORVA_VEN.V_CATEGORIA_SIF V "
            "ORDER BY V.ID_CATEGORIA_SIF ASC",
            1, 2, kOperadorIniciado))
        edtCategoriaSIFExit(edtCategoriaSIF);
}

void TF_ProdutosDetalhe::b_embalagemClick(TObject*) {
    if (PesquisaCodigo(
            DBEdit7, CampoProduto("ID_EMBALAGEM"),
            {"SELECT /*PRG# 1733*/ DESCRICAO \"Descrição\", ID_EMBALAGEM \"Código\" FROM KORVA_VEN.EMBALAGEM"}, 2,
            false))
        DBEdit7Exit(DBEdit7);
}

// The packaging's weight and name as one text, "0.500 (CAIXA 20KG)"; an unknown one leaves it empty.
void TF_ProdutosDetalhe::DBEdit7Exit(TObject*) {
    // The first member of the pair is an SQL expression and not a bare column name: the database
    // builds the whole text. Weight 0.5 with description CAIXA 20KG gives "0.500 (CAIXA 20KG)".
    produtos_detalhe::BuscaCadastro(
        "KORVA_VEN.EMBALAGEM", "ID_EMBALAGEM", "ID_EMBALAGEM",
        {{"TRIM(TO_CHAR(PESO, '0.000')) || ' (' || DESCRICAO || ')'", "DESCRICAO_PESO_EMBALAGEM"}});
}

// Three boxes lead here, but only dbCkGancheira is read. A click on the pre-weighing or the
// industrial container box writes the hook's present state again and refreshes its tare edit.
void TF_ProdutosDetalhe::dbCkGancheiraClick(TObject*) {
    TQuery* r = Registro();
    if (!r) return;
    if (IsEditState(r->State()))
        EscreveCampo(CampoProduto("utiliza_gancheira"), Variant(dbCkGancheira->Checked() ? 1 : 0));
    // The method called reads the field, not the box, so the field has to be written first for the
    // tare edit to follow the click.
    controlaTaraGancheira();
}

void TF_ProdutosDetalhe::controlaTaraGancheira() {
    TQuery* r = Registro();
    // The tare edit is open only when the field is exactly 1. The query must be active before its
    // field is read, since this can run when no product is open.
    if (r && r->Active()) dbTaraGancheira->SetEnabled(CampoProduto("UTILIZA_GANCHEIRA")->AsFloat() == 1);
}

void TF_ProdutosDetalhe::DBEdit15Exit(TObject*) {
    TField* maximo = CampoProduto("PESO_PECA_MAXIMO");
    // An empty maximum passes here, so the range can be typed starting from the minimum. Equal
    // values pass as well: minimum 5 with maximum 5 is accepted, minimum 5 with maximum 3 is
    // refused and the focus stays.
    if (maximo->IsNull() || maximo->AsFloat() >= CampoProduto("PESO_PECA_MINIMO")->AsFloat()) return;
    MessageDlg("O Peso mínimo deverá ser menor que o Peso máximo!", mtInformation, mbOK);
    Foca(DBEdit15);
    Abort();
}

// An empty maximum counts as 0 here: a minimum cannot stand without its maximum.
void TF_ProdutosDetalhe::DBEdit17Exit(TObject*) {
    // With minimum 2 and an empty maximum the test is 0 >= 2, so the exit is refused; with both
    // empty it is 0 >= 0 and passes.
    if (CampoProduto("PESO_PECA_MAXIMO")->AsFloat() >= CampoProduto("PESO_PECA_MINIMO")->AsFloat()) return;
    MessageDlg("O Peso máximo deverá ser maior que o Peso mínino!", mtInformation, mbOK);
    Foca(DBEdit17);
    Abort();
}

// ---- weight and yield

void TF_ProdutosDetalhe::cbxPesoPadraoClick(TObject*) {
    const bool permite = cbxPesoPadrao->Checked();
    // The group must be enabled or disabled before cxgTipoPesoClick is called, because that method
    // looks at the group's Enabled state to decide on the variation edits.
    cxgTipoPeso->SetEnabled(permite);
    if (permite) {
        cxgTipoPesoClick(cxgTipoPeso);
        return;
    }
    dbeVariacaoMin->SetEnabled(false);
    dbeVariacaoMax->SetEnabled(false);
}

void TF_ProdutosDetalhe::cxgTipoPesoClick(TObject*) {
    // Both conditions are needed: the group keeps its selected item while disabled, so the
    // position alone would leave the variation edits open for a product without a standard weight.
    // No selection also closes them.
    const bool variavel = cxgTipoPeso->Enabled() && cxgTipoPeso->ItemIndex() == 1;
    dbeVariacaoMin->SetEnabled(variavel);
    dbeVariacaoMax->SetEnabled(variavel);
}

// The list offers only active groups, while a typed code can name any group, which is why
// DBEdit37Exit tests ATIVO again.
void TF_ProdutosDetalhe::SpeedButton12Click(TObject*) {
    if (PesquisaCodigo(DBEdit37, CampoProduto("CODIGO_GRUPO_RENDIMENTO"),
                       {"SELECT /*PRG# 1733*/ descricao \"Descrição\", codigo_grupo \"Código\",",
                        "       DECODE(ativo, 1, 'Sim', 'Não') \"Ativo\"", "  FROM KORVA_PCP.GRUPO",
                        " WHERE Descricao LIKE :WordSearch", "   AND ativo = 1"},
                       2, true))
        DBEdit37Exit(DBEdit37);
}

// A yield group that does not exist reads as inactive.
void TF_ProdutosDetalhe::DBEdit37Exit(TObject*) {
    TField* codigo = CampoProduto("CODIGO_GRUPO_RENDIMENTO");
    auto limpa = [] {
        EscreveCampo(CampoProduto("ID_GRUPO"), Null());
        EscreveCampo(CampoProduto("DESCRICAO_GRUPO_RENDIMENTO"), Null());
    };
    // An empty code is a valid answer: the group's key and description go and no message appears.
    if (codigo->AsString().empty()) {
        limpa();
        return;
    }
    // The code is taken as text once, so that the three look-ups use the same value.
    const Variant texto(codigo->AsString());
    const Variant ativo = RetornaCampo("KORVA_PCP.GRUPO", "ATIVO", "CODIGO_GRUPO", "", texto);
    // Null means that no such group was found and takes the same path as an inactive one. The test
    // for null comes first, so AsDouble is not asked of a null value.
    if (VarIsNull(ativo) || ativo.AsDouble() != 1) {
        // All three fields are emptied before the message and the Abort, so the record holds no
        // half-cleared group when the exception leaves the handler.
        limpa();
        EscreveCampo(codigo, Null());
        MessageDlg("Atenção! Família Rendimento Inativa no sistema!", mtWarning, mbOK);
        Foca(DBEdit37);
        Abort();
    }
    EscreveCampo(CampoProduto("ID_GRUPO"), RetornaCampo("KORVA_PCP.GRUPO", "ID_GRUPO", "CODIGO_GRUPO", "", texto));
    EscreveCampo(CampoProduto("DESCRICAO_GRUPO_RENDIMENTO"),
                 RetornaCampo("KORVA_PCP.GRUPO", "Descricao", "CODIGO_GRUPO", "", texto));
}

// A product whose yield families count it as composed keeps the mark; the box re-checks itself, so the
// rule keeps from running inside its own change.
void TF_ProdutosDetalhe::dbCkRendCompostoClick(TObject*) {
    // Nothing is checked until the form is showing. The flag stops the nested click that
    // SetChecked below can cause, which would otherwise query the families again.
    if (!Showing() || FRendimentoCompostoAtivo) return;
    // The destructor lowers the flag on each way out: the early return, a failing query and the
    // exception thrown at the end. Without it one refusal would leave the flag raised and switch
    // the rule off for good.
    struct Libera {
        bool& ativo;
        ~Libera() { ativo = false; }
    } libera{FRendimentoCompostoAtivo};
    FRendimentoCompostoAtivo = true;
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ COUNT(*) FROM KORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO",
                             " WHERE sequencial_produto = :sequencial_produto"});
    q->ParamByName("sequencial_produto")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    // Refuses only when the product is in a family and the box is off. With a count of 2, ticking
    // the box returns here, while unticking it goes on to restore the mark.
    if (q->Fields()[0]->AsFloat() <= 0 || dbCkRendComposto->Checked()) return;
    TQuery* r = Registro();
    // The dataset must be in edit state before the box and the field can be written, and the click
    // may come while the product is only being viewed.
    if (!IsEditState(r->State())) r->Edit();
    dbCkRendComposto->SetChecked(true);
    CampoProduto("rendimento_composto")->SetAsFloat(1);
    // Thrown after the mark is restored, so by the time the user reads the message the box and the
    // field already hold 1 again.
    throw Exception(
        "Este Produto possui \"Rendimento Composto\" cadastrado nos parâmetros de Rendimentos.\r"
        "Exclua a composição de rendimento para poder desmarcá-lo!");
}

// ---- movement

void TF_ProdutosDetalhe::DBLookupComboBoxmovimentCloseUp(TObject*) {
    if (!produtos_detalhe::EmEdicao()) return;
    controlaRegrasEntradaSaida();
    // The stock check stands first in the condition, so it runs whenever the list closes during
    // editing; its answer matters only if "M" was chosen. In that case the field goes back to "A",
    // and the Abort skips the last line of this method.
    if (F_Produtos->validarEstoqueProduto() && CampoProduto("MOVIMENTACAO_PRODUCAO")->AsString() == "M") {
        CampoProduto("MOVIMENTACAO_PRODUCAO")->SetAsString("A");
        MessageDlg(
            "Não foi possível alterar o tipo de movimentação da produção para \"Manual\" pois existem etiquetas "
            "ativas no estoque(Almoxarifado " +
                FloatToStr(F_Produtos->cod_almoxarifado) +
                "). Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a alteração!",
            mtError, mbOK);
        Abort();
    }
    controlaFormaMovimentacao();
}

void TF_ProdutosDetalhe::controlaFormaMovimentacao() {
    // Any value other than "A", an empty one included, disables the group.
    grbMovimentacaoProduto->SetEnabled(CampoProduto("MOVIMENTACAO_PRODUCAO")->AsString() == "A");
}

void TF_ProdutosDetalhe::grbMovimentacaoProdutoPropertiesEditValueChanged(TObject*) {
    controlaRegrasEntradaSaida();
}

// The bar code query is reopened with the present product only when its page comes to the front;
// the other pages do not pay for it.
void TF_ProdutosDetalhe::pgMovimentacaoChange(TObject*) {
    if (pgMovimentacao->ActivePage() == TabMovimentacao)
        produtos_detalhe::Reabre(Q_PadraoCodBar, "SEQUENCIAL_PRODUTO", CampoProduto("SEQUENCIAL_PRODUTO")->Value());
    // The bar code combo belongs to shipment item 3. The same condition stands in
    // rgFormaExpedicaoPropertiesChange, and the two must be kept alike.
    comboCodigoBarras->SetEnabled(rgFormaExpedicao->Enabled() && rgFormaExpedicao->ItemIndex() == 3);
}

namespace {

// Unchecks a box that is checked (its field becomes 0, only while the product is edited), then disables it.
void Desmarca(TDBCheckBox* c) {
    // Being edited matters only for the value. The box is disabled in either case, so a product
    // that is just viewed shows the same locked controls with its stored value intact.
    if (c->Checked() && produtos_detalhe::EmEdicao()) c->SetChecked(false);
    c->SetEnabled(false);
}

// Unlike Desmarca, this leaves the enabled state alone; a caller that makes the box compulsory has
// to lock it in a separate step.
void Marca(TDBCheckBox* c) {
    if (!c->Checked() && produtos_detalhe::EmEdicao()) c->SetChecked(true);
}

// Chooses the item while the product is edited; a product only looked at keeps its value.
void Escolhe(TcxDBRadioGroup* g, int item) {
    // Skipping an item that is already chosen matters because the receipt and shipment handlers
    // set each other's group: a repeated choice then ends the chain instead of starting another
    // round.
    if (g->ItemIndex() != item && produtos_detalhe::EmEdicao()) g->SetItemIndex(item);
}

// Positions count from 0, and those beyond the end of the group are ignored. Only the availability
// of the items changes; the selection is not moved, so callers that need another choice follow
// with Escolhe.
void Itens(TcxDBRadioGroup* g, std::initializer_list<int> itens, bool habilita) {
    for (int i : itens)
        if (i < g->Properties.Items.Count()) g->Properties.Items[i].SetEnabled(habilita);
}

}  // namespace

void TF_ProdutosDetalhe::cbPaletizacaoObrigatoriaClick(TObject*) {
    // While the flag is set the three linked handlers do nothing, so controls can be set one after
    // another without each change triggering the cross rules on a half-finished state.
    if (FAplicandoRegras) return;
    // Palletizing dictates the receipt only under movement item 2. There, ticking the box moves
    // the receipt to item 0; unticking it leaves the receipt where it is.
    if (grbMovimentacaoProduto->ItemIndex() != 2) return;
    Itens(rgFormaRecebimento, {2}, true);
    if (cbPaletizacaoObrigatoria->Checked() && rgFormaRecebimento->ItemIndex() != 0) Escolhe(rgFormaRecebimento, 0);
}

void TF_ProdutosDetalhe::rgFormaExpedicaoPropertiesChange(TObject*) {
    if (FAplicandoRegras) return;
    Itens(rgFormaRecebimento, {2}, true);
    if (cbPaletizacaoObrigatoria->Checked() && grbMovimentacaoProduto->ItemIndex() == 2) Escolhe(rgFormaRecebimento, 0);
    comboCodigoBarras->SetEnabled(rgFormaExpedicao->Enabled() && rgFormaExpedicao->ItemIndex() == 3);
    // The receipt is read after the line that may have forced it. Take a product in edit with
    // receipt 1, movement item 2 and palletizing ticked: choosing shipment 0 first moves the
    // receipt to 0, then this condition holds, palletizing is locked on and the two label boxes
    // are cleared and locked.
    if (rgFormaRecebimento->ItemIndex() == 0 && rgFormaExpedicao->ItemIndex() == 0) {
        Itens(rgFormaExpedicao, {5, 6}, false);
        Marca(cbPaletizacaoObrigatoria);
        cbPaletizacaoObrigatoria->SetEnabled(false);
        Desmarca(cbImprimirEtiquetaProduto);
        Desmarca(cbCompletarDadosEtqAposRecepcao);
    }
}

void TF_ProdutosDetalhe::rgFormaRecebimentoPropertiesChange(TObject*) {
    if (FAplicandoRegras) return;
    // Both positions are read once, before anything changes. The branches below thus judge the
    // combination as it was on entry, even if a nested change moves the shipment meanwhile.
    const int entrada = rgFormaRecebimento->ItemIndex();
    const int saida = rgFormaExpedicao->ItemIndex();
    if (entrada == 2) {
        Itens(rgFormaExpedicao, {0, 1, 5}, false);
        Desmarca(cbPaletizacaoObrigatoria);
        Desmarca(cbImprimirEtiquetaProduto);
        // The shipment is moved last on purpose of order: its own change handler forces the
        // receipt to 0 when palletizing is ticked under movement item 2, and by now the box has
        // been unticked. Item 4 is not among those disabled above, so the choice stays available.
        Escolhe(rgFormaExpedicao, 4);
    } else if (entrada == 1 && (saida == 0 || saida == 1)) {
        Itens(rgFormaExpedicao, {5, 6}, false);
        // With receipt 1, shipment 0 leaves palletizing to the user, while shipment 1 makes it
        // compulsory and locks it.
        if (saida == 0) {
            cbPaletizacaoObrigatoria->SetEnabled(true);
        } else {
            Marca(cbPaletizacaoObrigatoria);
            cbPaletizacaoObrigatoria->SetEnabled(false);
        }
        Desmarca(cbImprimirEtiquetaProduto);
        Desmarca(cbCompletarDadosEtqAposRecepcao);
    } else {
        // Reached by receipt 0, by no selection, and by receipt 1 with a shipment other than 0 or
        // 1. It reopens items 0 and 1, which receipt 2 had closed, and frees the two boxes; item 5
        // stays closed.
        Itens(rgFormaExpedicao, {0, 1}, true);
        Itens(rgFormaExpedicao, {5}, false);
        cbPaletizacaoObrigatoria->SetEnabled(true);
        cbImprimirEtiquetaProduto->SetEnabled(true);
    }
    // Must come after the branches: receipt 0 has just passed through the last one, which enabled
    // the palletizing box, and here it is ticked and locked again. Placed earlier, the lock would
    // be undone.
    if (entrada == 0) {
        Marca(cbPaletizacaoObrigatoria);
        cbPaletizacaoObrigatoria->SetEnabled(false);
    }
}

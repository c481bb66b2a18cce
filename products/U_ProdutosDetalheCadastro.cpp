// The product's identity, classification and fiscal fields: the look-up of each code field, the family's
// defaults for a new product, the classification type and the fiscal classification's effects.

#include <memory>

#include "framework/U_KORVA.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Familia.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/U_ProdutosPesquisa.h"

namespace {

// Gives the one product dataset that the look-ups, search buttons and change handlers here read
// and write. They share no other record state: a code goes into this dataset first, and the
// look-up then reads it back from there. F_Produtos must exist before this is called, which is why
// CriaCadastro tests the pointer itself instead of calling here.
TQuery* Produto() {
    return F_Produtos->Q_Produto;
}

TField* CampoProduto(const char* nome) {
    return Produto()->FieldByName(nome);
}

// A column of the register found by the product's code and the product's field it is written into.
struct Copia {
    // Goes into the look-up as the column text, so an SQL expression fits as well as a plain name:
    // DBEdit16Exit passes UPPER(SUBSTR(DESCRICAO,1,255)).
    const char* coluna;
    const char* campo;
};

// Looks the code field up in the register by its key column and writes each column into its field;
// a code that does not exist writes null.
void BuscaCadastro(const char* tabela, const char* coluna_chave, const char* campo_codigo,
                   std::initializer_list<Copia> copias) {
    // The code is read once, before any write, because a copy may target the code field itself, as
    // in edtUnidadeVendaExit. Read inside the loop, it could change between two copies of the same
    // look-up.
    const Variant codigo = CampoProduto(campo_codigo)->Value();
    // Each copy is a look-up of its own with the same code, so the fields of one list either all
    // come from the same register row or, for an unknown code, all become null.
    for (const Copia& c : copias)
        EscreveCampo(CampoProduto(c.campo), BuscaCodigo(tabela, c.coluna, coluna_chave, codigo));
}

// Shared by b_undClick and b_unid_pesoClick, since the sale unit and the weight unit come from the
// same register.
const char* const kSqlUnidade[] = {"SELECT /*PRG# 1737*/ Descricao \"Descrição\", Codigo_Unidade_Medida \"Código\" ",
                                   "FROM KORVA_Mat.Unidade_Medida "};

}  // namespace

// Completes a form that is partly built already: edits such as edtFamilia, DBEdit3, DBEdit16 and
// dbGrpICMS, the panels and b_unid_peso are used here without being made, so they must exist
// before this runs. Controls made here must likewise come before the F3 list at the end, which
// takes their pointers by value.
void TF_ProdutosDetalhe::CriaCadastro() {
    using kit::Make, kit::On;
    // Without F_Produtos the bound controls are still made, only with no data source.
    TDataSource* p = F_Produtos ? F_Produtos->DSQ_Produto : nullptr;
    // Makes a search button whose click calls the given member of this form. The same handler then
    // serves the mouse and F3.
    auto botao = [this](const char* name, TWinControl* parent, void (TF_ProdutosDetalhe::*handler)(TObject*)) {
        return Make<TSpeedButton>(*this, name, parent, {.OnClick = On(this, handler)});
    };

    TWinControl* b = TabInformacoesBasica;
    b_familia = botao("b_familia", b, &TF_ProdutosDetalhe::b_familiaClick);
    b_grupo = botao("b_grupo", b, &TF_ProdutosDetalhe::b_grupoClick);
    b_identificacao = botao("b_identificacao", b, &TF_ProdutosDetalhe::b_identificacaoClick);
    b_marca = botao("b_marca", b, &TF_ProdutosDetalhe::b_marcaClick);
    b_linha = botao("b_linha", b, &TF_ProdutosDetalhe::b_linhaClick);
    b_und = botao("b_und", b, &TF_ProdutosDetalhe::b_undClick);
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

    // Q_TipoPeca must have been made by now, as the data source takes its pointer here. The combo
    // lists that query's DESCRICAO but stores its CODIGO in the product's TIPO_PECA.
    DSQ_TipoPeca = Make<TDataSource>(*this, "DSQ_TipoPeca", {}, [this](TDataSource& d) { d.SetDataSet(Q_TipoPeca); });
    cmbTipoPeca = kit::Field<TcxDBLookupComboBox>(*this, "cmbTipoPeca", Panel15, p, "TIPO_PECA");
    cmbTipoPeca->Properties.SetListSource(DSQ_TipoPeca);
    cmbTipoPeca->Properties.SetKeyFieldNames("CODIGO");
    cmbTipoPeca->Properties.AddListColumn("DESCRICAO");
    lblTipoPeca = kit::Label(*this, "lblTipoPeca", Panel15, "Tipo Peça", cmbTipoPeca);

    B_Classificacao = botao("B_Classificacao", Panel14, &TF_ProdutosDetalhe::B_ClassificacaoClick);
    // This text and the NCM code below are not typed: DBEdit16Exit fills both fields from the
    // fiscal classification's code.
    DBText3 = kit::Field<TDBText>(*this, "DBText3", Panel14, p, "DESCRICAO_CLASSIFICACAO");
    DBText11 = kit::Field<TDBText>(*this, "DBText11", Panel14, p, "CODIGO_NCM");
    lblNCM = kit::Label(*this, "lblNCM", Panel14, "Código NCM", nullptr);
    DBCheckBox2 = kit::Check(*this, "DBCheckBox2", Panel14, p, "DESTACA_IPI_BASE_CALCULO_ICMS",
                             {.Caption = "Destaca IPI Base de Cálculo Imposto"});
    B_ICMS = botao("B_ICMS", Panel14, &TF_ProdutosDetalhe::B_ICMSClick);
    dbGrpICMS->OnExit = On(this, &TF_ProdutosDetalhe::dbGrpICMSExit);
    DBCheckBox5 = kit::Check(*this, "DBCheckBox5", Panel14, p, "DESCONTA_DIFERENCA_ICMS",
                             {.Caption = "Permite Desconto Diferença ICMS "});
    DBCheckBox5->OnClick = On(this, &TF_ProdutosDetalhe::DBCheckBox4Click);
    cbkPapelImune = kit::Check(*this, "cbkPapelImune", Panel14, p, "PAPEL_IMUNE", {.Caption = "Papel Imune"});
    edtNumeroRecopi = kit::Field<TDBEdit>(*this, "edtNumeroRecopi", Panel14, p, "NUMERO_RECOPI");
    lblNumeroRecopi = kit::Label(*this, "lblNumeroRecopi", Panel14, "Número RECOPI", edtNumeroRecopi);

    edtEFDTipo->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDTipoExit);
    btnEFDTipo = botao("btnEFDTipo", tabEFD, &TF_ProdutosDetalhe::btnEFDTipoClick);
    // Like the two other description texts of this tab, it shows a field written by the look-up of
    // the code beside it, here edtEFDTipoExit.
    txtEFDTipo = kit::Field<TDBText>(*this, "txtEFDTipo", tabEFD, p, "DESC_TIPO_EFD");
    edtEFDGenero = kit::Field<TDBEdit>(*this, "edtEFDGenero", tabEFD, p, "CODIGO_GENERO");
    edtEFDGenero->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDGeneroExit);
    lblEFDGenero = kit::Label(*this, "lblEFDGenero", tabEFD, "Gênero", edtEFDGenero);
    btnEFDGenero = botao("btnEFDGenero", tabEFD, &TF_ProdutosDetalhe::btnEFDGeneroClick);
    txtEFDGenero = kit::Field<TDBText>(*this, "txtEFDGenero", tabEFD, p, "DESC_GENERO");
    edtEFDClassificacao = kit::Field<TDBEdit>(*this, "edtEFDClassificacao", tabEFD, p, "CODIGO_CLASSIFICACAO");
    edtEFDClassificacao->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDClassificacaoExit);
    lblEFDClassificacao = kit::Label(*this, "lblEFDClassificacao", tabEFD, "Classificação", edtEFDClassificacao);
    btnEFDClassificacao = botao("btnEFDClassificacao", tabEFD, &TF_ProdutosDetalhe::btnEFDClassificacaoClick);
    txtEFDClassificacao = kit::Field<TDBText>(*this, "txtEFDClassificacao", tabEFD, p, "DESC_CLASSIFICACAO");
    edtEFDCodigoEX = kit::Field<TDBEdit>(*this, "edtEFDCodigoEX", tabEFD, p, "CODIGO_EX_IPI");
    lblEFDCodigoEX = kit::Label(*this, "lblEFDCodigoEX", tabEFD, "Código EX", edtEFDCodigoEX);
    edtEFDCodigoServico = kit::Field<TDBEdit>(*this, "edtEFDCodigoServico", tabEFD, p, "CODIGO_LST");
    lblEFDCodigoServico = kit::Label(*this, "lblEFDCodigoServico", tabEFD, "Código do Serviço", edtEFDCodigoServico);
    edtEFDAliquotaICMS = kit::Field<TDBEdit>(*this, "edtEFDAliquotaICMS", tabEFD, p, "ALIQUOTA_ICMS_INTERNO");
    lblEFDAliquotaICMS = kit::Label(*this, "lblEFDAliquotaICMS", tabEFD, "Alíquota ICMS", edtEFDAliquotaICMS);
    lblDescricaoCertificado = kit::Label(*this, "lblDescricaoCertificado", Panel4, "Descrição Certificado", DBEdit27);

    // F3 in a code edit presses its search button, only while the button can be pressed: a locked area
    // keeps its codes.
    for (auto [edit, botao_] :
         std::initializer_list<std::pair<TDBEdit*, TSpeedButton*>>{{edtFamilia, b_familia},
                                                                   {edtGrupoProduto, b_grupo},
                                                                   {edtIdentificacao, b_identificacao},
                                                                   {edtMarca, b_marca},
                                                                   {edtLinha, b_linha},
                                                                   {edtUnidadeVenda, b_und},
                                                                   {DBEdit3, b_unid_peso},
                                                                   {DBEdit16, B_Classificacao},
                                                                   {dbGrpICMS, B_ICMS},
                                                                   {edtEFDTipo, btnEFDTipo},
                                                                   {edtEFDGenero, btnEFDGenero},
                                                                   {edtEFDClassificacao, btnEFDClassificacao}})
        LigaF3(edit, botao_);
    // Builds the certificate grid, its query and its buttons. They hang on tabCertificado and
    // pnlBotaoCertificadoGuiaTransito, so both must exist by now.
    CriaComposicaoCertificado();
}

// ---- search buttons

void TF_ProdutosDetalhe::b_familiaClick(TObject*) {
    // The pattern of the search buttons: the search is given the product's code field, and when it
    // returns true the edit's exit handler is called directly. That call is what refreshes the
    // description and the dependent fields; without it they would still belong to the former code.
    if (PesquisaCodigo(edtFamilia, CampoProduto("CODIGO_FAMILIA"),
                       {"select /*PRG# 1733*/ nome \"Nome\", codigo_familia \"Código\" from korva_mat.familia "}, 2,
                       false))
        edtFamiliaExit(edtFamilia);
}

void TF_ProdutosDetalhe::b_grupoClick(TObject*) {
    // Offers only active groups of the product's present family. With no family chosen the
    // comparison is with null, which no row meets, so the list has nothing to pick.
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
    // Alone among the PesquisaCodigo calls here, this one passes true, and its SQL is the only one
    // that filters by :wordsearch.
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
    // Focus is put into the unit edit and then taken off all controls before the search opens. The
    // search is accordingly given nullptr where the other buttons pass their edit.
    if (edtUnidadeVenda->CanFocus()) edtUnidadeVenda->SetFocus();
    SetActiveControl(nullptr);
    // On a new product the exit handler may ask whether to copy the unit to the weight unit. It
    // does so before the focus moves on, so DBEdit3 may already hold the copied unit when the user
    // reaches it.
    if (PesquisaCodigo(nullptr, CampoProduto("CODIGO_UNIDADE_MEDIDA"), {kSqlUnidade[0], kSqlUnidade[1]}, 2, false))
        edtUnidadeVendaExit(edtUnidadeVenda);
    // Runs whether or not a unit was picked: the user goes on to the weight unit in both cases.
    if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
}

void TF_ProdutosDetalhe::b_unid_pesoClick(TObject*) {
    if (PesquisaCodigo(DBEdit3, CampoProduto("CODIGO_UNIDADE_PESO"), {kSqlUnidade[0], kSqlUnidade[1]}, 2, false))
        DBEdit3Exit(DBEdit3);
}

void TF_ProdutosDetalhe::B_ClassificacaoClick(TObject*) {
    // The exit handler does more than fill texts here: it also shows or hides Panel4 and may clear
    // the IPI flag, so a picked classification must pass through it.
    if (PesquisaCodigo2(DBEdit16, CampoProduto("CODIGO_CLASSIFICACAO_FISCAL"),
                        "SELECT /*PRG# 1737*/ codigo_classificacao \"Código\", codigo_ncm \"Código NCM\", "
                        "UPPER(substr(descricao,1,255)) \"Descrição\"   FROM KORVA_FIS.Classificacao_Fiscal ",
                        3))
        DBEdit16Exit(DBEdit16);
}

void TF_ProdutosDetalhe::B_ICMSClick(TObject*) {
    if (PesquisaCodigo(dbGrpICMS, CampoProduto("CODIGO_GRUPO_ICMS"),
                       {"SELECT /*PRG# 1737*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" ",
                        "FROM KORVA_VEN.Grupo_Icms"},
                       2, false))
        dbGrpICMSExit(dbGrpICMS);
}

void TF_ProdutosDetalhe::btnEFDTipoClick(TObject*) {
    if (PesquisaCodigo2(edtEFDTipo, CampoProduto("CODIGO_TIPO_EFD"),
                        "SELECT CODIGO_TIPO_EFD\"Código\", DESCRICAO \"Descrição\" FROM KORVA_FIS.TIPO_ITEM_EFD", 2))
        edtEFDTipoExit(edtEFDTipo);
}

void TF_ProdutosDetalhe::btnEFDGeneroClick(TObject*) {
    if (PesquisaCodigo2(edtEFDGenero, CampoProduto("CODIGO_GENERO"),
                        "SELECT CODIGO\"Código\", SUBSTR(DESCRICAO,1,150)\"Descrição\" FROM KORVA_FIS.GENERO_ITEM", 2))
        edtEFDGeneroExit(edtEFDGenero);
}

void TF_ProdutosDetalhe::btnEFDClassificacaoClick(TObject*) {
    // CODIGO_CLASSIFICACAO is the item classification of the EFD tab. It is not
    // CODIGO_CLASSIFICACAO_FISCAL, although the fiscal register's own key column is also called
    // CODIGO_CLASSIFICACAO. Mixing up the two would search one register and store the code for the
    // other.
    if (PesquisaCodigo2(edtEFDClassificacao, CampoProduto("CODIGO_CLASSIFICACAO"),
                        "SELECT CODIGO\"Código\", SUBSTR(DESCRICAO,1,150) \"Descrição\" FROM "
                        "KORVA_FIS.CLASSIFICACAO_ITEM_NFe",
                        2))
        edtEFDClassificacaoExit(edtEFDClassificacao);
}

// ---- look-ups on leaving a code

void TF_ProdutosDetalhe::edtFamiliaExit(TObject*) {
    // With this permission the family form is created at each exit from the field, whether or not
    // the code changed, and lives only within this block. It comes before the query, so the query
    // reads the family as it stands after that call.
    if (F_Produtos->vPermissaoProdutoPD) {
        vcl::Owned<TF_Familia> familia(vcl::CreateForm<TF_Familia>(this));
        familia->ValidarAbrirModoEdicao(CampoProduto("CODIGO_FAMILIA")->AsFloat());
    }
    // The family row refers to its line, ICMS group and EFD type by internal keys, while the
    // product's look-ups work with codes; the joins fetch those codes. The (+) outer joins keep a
    // family that lacks any of the three: its code is then null and the loop below skips it.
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
    if (Produto()->State() != dsInsert) return;
    // One default of the family. The same name serves as the column of the query above and as the
    // product's field, so a new entry needs both to exist under that name.
    struct Padrao {
        const char* campo;
        bool numerico;  // a number is set when not 0, a text when not empty
        // Null means that the value is copied with no look-up after it.
        void (TF_ProdutosDetalhe::*busca)(TObject*);
        // Passed to the look-up as its sender. The look-ups listed here ignore that argument.
        TWinControl* edit;
    } const padroes[] = {
        {"CODIGO_UNIDADE_MEDIDA", false, &TF_ProdutosDetalhe::edtUnidadeVendaExit, edtUnidadeVenda},
        // The warehouse's own look-up belongs to the stock page: its code is copied only.
        {"CODIGO_ALMOXARIFADO", true, nullptr, nullptr},
        {"CODIGO_IDENTIFICACAO", true, &TF_ProdutosDetalhe::edtIdentificacaoExit, edtIdentificacao},
        {"CODIGO_MARCA", true, &TF_ProdutosDetalhe::edtMarcaExit, edtMarca},
        {"CODIGO_TIPO_EFD", false, &TF_ProdutosDetalhe::edtEFDTipoExit, edtEFDTipo},
        {"CODIGO_GRUPO_ICMS", true, &TF_ProdutosDetalhe::dbGrpICMSExit, dbGrpICMS},
        {"CODIGO_LINHA", false, &TF_ProdutosDetalhe::edtLinhaExit, edtLinha},
        {"ESPECIE_VOLUME", false, nullptr, nullptr},
    };
    for (const Padrao& d : padroes) {
        TField* valor = q->FieldByName(d.campo);
        // A null number reads as 0 and a null text as empty, so a default the family lacks leaves
        // the product's field untouched. For example, brand 0 is skipped, while brand 7 is written
        // over whatever the new product held. CODIGO_LINHA is tested as text, so a line code "0"
        // would be copied.
        if (d.numerico ? valor->AsFloat() == 0 : valor->AsString().empty()) continue;
        // The write must come before the look-up, because the look-up takes its code from the
        // product's field and not from the edit.
        EscreveCampo(CampoProduto(d.campo), valor->Value());
        if (d.busca) (this->*d.busca)(d.edit);
    }
}

void TF_ProdutosDetalhe::edtGrupoProdutoExit(TObject*) {
    // A group code has meaning only within its family, so with no family there is nothing to look
    // up. The name is cleared, the typed code stays and no message appears.
    if (CampoProduto("CODIGO_FAMILIA")->IsNull()) {
        EscreveCampo(CampoProduto("GRUPO"), Null());
        return;
    }
    // BuscaCadastro searches by a single key column. A group needs family and code together, and
    // its active flag besides, hence a query of its own.
    auto q = kit::CallQuery();
    for (const char* l : {"select /*PRG# 1733*/ nome, ativo from korva_mat.grupo g  ",
                          " where g.codigo_familia = :familia", "   and g.codigo_grupo = :grupo"})
        q->SQL().Add(l);
    q->ParamByName("familia")->SetValue(CampoProduto("CODIGO_FAMILIA")->Value());
    q->ParamByName("grupo")->SetValue(CampoProduto("CODIGO_GRUPO")->Value());
    q->Open();
    EscreveCampo(CampoProduto("GRUPO"), q->IsEmpty() ? Null() : q->FieldByName("NOME")->Value());
    // A group that is not found counts as inactive too, so a mistyped code gives the same message.
    const bool ativo = !q->IsEmpty() && q->FieldByName("ATIVO")->AsFloat() != 0;
    // The message only warns: the code stays in the product, and an inactive group's name is still
    // written. A null or 0 code means no group and raises no message. For example, code 5 with
    // ATIVO 0 shows its name and warns, while an empty code just clears the name.
    if (!ativo && CampoProduto("CODIGO_GRUPO")->AsFloat() != 0)
        MessageDlg("ATENÇÃO: O grupo informado não está ativo !", mtError, mbOK);
}

void TF_ProdutosDetalhe::edtIdentificacaoExit(TObject*) {
    BuscaCadastro("KORVA_MAT.IDENTIFICACAO", "codigo_identificacao", "CODIGO_IDENTIFICACAO",
                  {{"descricao", "Descricao_Identificacao"}});
}

void TF_ProdutosDetalhe::edtMarcaExit(TObject*) {
    // The one description goes to two product fields, which this keeps equal.
    BuscaCadastro("KORVA_MAT.MARCA", "CODIGO_MARCA", "CODIGO_MARCA",
                  {{"DESCRICAO", "DESCRICAO_MARCA"}, {"DESCRICAO", "MARCA"}});
}

void TF_ProdutosDetalhe::edtLinhaExit(TObject*) {
    // The code is what the user types; sequencial_linha is the key by which other tables, such as
    // the family, refer to the line. Both are written together so that they name the same row, and
    // an unknown code sets the key to null as well.
    BuscaCadastro("KORVA_VEN.Linha", "Codigo_Linha", "CODIGO_LINHA",
                  {{"Descricao", "descricao_linha"}, {"sequencial_linha", "sequencial_linha"}});
}

void TF_ProdutosDetalhe::edtUnidadeVendaExit(TObject*) {
    // Copies the key column onto the code field itself. A known unit is rewritten as the register
    // holds it, and an unknown one becomes null, so the product does not keep a unit that the
    // register lacks.
    BuscaCadastro("KORVA_MAT.Unidade_Medida", "Codigo_Unidade_Medida", "CODIGO_UNIDADE_MEDIDA",
                  {{"Codigo_Unidade_Medida", "Codigo_Unidade_Medida"}});
    TField* venda = CampoProduto("CODIGO_UNIDADE_MEDIDA");
    TField* nota = CampoProduto("CODIGO_UNIDADE_PESO");
    // Compared after the look-up above, thus on the checked unit. Both sides are read as text, so
    // two empty units count as equal and ask nothing. The state is tested before the dialog, so a
    // saved product being changed is not asked.
    if (venda->AsString() != nota->AsString() && Produto()->State() == dsInsert &&
        MessageDlg("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?", mtConfirmation, mbOK | mbCancel) == mrOk)
        EscreveCampo(nota, venda->Value());
}

void TF_ProdutosDetalhe::DBEdit3Exit(TObject*) {
    // Drops an unknown unit in the same way as the sale unit, but has no effect on the sale unit:
    // the copying goes one way only.
    BuscaCadastro("KORVA_MAT.Unidade_Medida", "Codigo_Unidade_Medida", "CODIGO_UNIDADE_PESO",
                  {{"Codigo_Unidade_Medida", "Codigo_Unidade_Peso"}});
}

void TF_ProdutosDetalhe::dbGrpICMSExit(TObject*) {
    // The grid edit shows the code, while the product also keeps the group's internal key. The
    // family's default reaches this look-up as a code, so the key is set here for it too.
    BuscaCadastro("KORVA_VEN.Grupo_Icms", "Codigo_Grupo_Icms", "CODIGO_GRUPO_ICMS",
                  {{"Descricao", "DESCRICAO_GRUPO_ICMS"}, {"SEQUENCIAL_GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS"}});
}

void TF_ProdutosDetalhe::edtEFDTipoExit(TObject*) {
    // Writes the description shown on the tab and the internal ID of the type. The genre and
    // classification look-ups below do the same with their own registers, and an unknown code
    // makes both fields null.
    BuscaCadastro("KORVA_FIS.TIPO_ITEM_EFD", "CODIGO_TIPO_EFD", "CODIGO_TIPO_EFD",
                  {{"DESCRICAO", "DESC_TIPO_EFD"}, {"ID_TIPO_ITEM_EFD", "ID_TIPO_ITEM_EFD"}});
}

void TF_ProdutosDetalhe::edtEFDGeneroExit(TObject*) {
    BuscaCadastro("KORVA_FIS.GENERO_ITEM", "CODIGO", "CODIGO_GENERO",
                  {{"DESCRICAO", "DESC_GENERO"}, {"ID_GENERO_ITEM", "ID_GENERO_ITEM"}});
}

void TF_ProdutosDetalhe::edtEFDClassificacaoExit(TObject*) {
    BuscaCadastro("KORVA_FIS.CLASSIFICACAO_ITEM_NFE", "CODIGO", "CODIGO_CLASSIFICACAO",
                  {{"DESCRICAO", "DESC_CLASSIFICACAO"}, {"ID_CLASSIFICACAO_ITEM_NFE", "ID_CLASSIFICACAO_ITEM_NFE"}});
}

// Also run as the form opens. Only a classification of taxation type 1 carries the IPI highlight and the
// certificate's own description.
void TF_ProdutosDetalhe::DBEdit16Exit(TObject*) {
    const char* const tabela = "KORVA_FIS.CLASSIFICACAO_FISCAL";
    BuscaCadastro(tabela, "CODIGO_CLASSIFICACAO", "CODIGO_CLASSIFICACAO_FISCAL",
                  {{"UPPER(SUBSTR(DESCRICAO,1,255))", "DESCRICAO_CLASSIFICACAO"},
                   {"ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL"},
                   {"CODIGO_NCM", "CODIGO_NCM"}});
    // The taxation type has no field in the product, so it is looked up apart. An empty or unknown
    // classification gives null, which counts as not type 1.
    const Variant tributacao = BuscaCodigo(tabela, "CODIGO_TIPO_TRIBUTACAO", "CODIGO_CLASSIFICACAO",
                                           CampoProduto("CODIGO_CLASSIFICACAO_FISCAL")->Value());
    const bool tipo1 = !VarIsNull(tributacao) && tributacao.AsDouble() == 1;
    // Panel4 carries the certificate description, so it is visible for type 1 alone.
    Panel4->SetVisible(tipo1);
    // An empty flag is unticked already: it stays as it is, so opening a product does not change it.
    TField* destaca = CampoProduto("DESTACA_IPI_BASE_CALCULO_ICMS");
    // Works in one direction: leaving type 1 unticks the box, but entering type 1 does not tick
    // it. With type 2 and the flag at 1, 0 is written; with type 1 the flag keeps its value,
    // whatever it is.
    if (!tipo1 && destaca->AsFloat() != 0) EscreveCampo(destaca, Variant(0));
}

void TF_ProdutosDetalhe::DBRGTipoClassificacaoPropertiesChange(TObject*) {
    TQuery* r = Produto();
    // The radio group can change while no product is open, and there is then no record to write
    // to.
    if (!r || !r->Active()) return;
    // Only the first option uses a part type. Any other index, including the -1 of no selection,
    // locks the combo and empties the field, so no part type lingers under another classification.
    if (DBRGTipoClassificacao->ItemIndex() != 0) {
        cmbTipoPeca->SetEnabled(false);
        EscreveCampo(CampoProduto("TIPO_PECA"), Null());
        return;
    }
    cmbTipoPeca->SetEnabled(true);
    // Beyond this point the product is of the first classification with production movement "A".
    // Both the receiving and the dispatch rule are then fixed to "BA", and the controls that could
    // change them are locked along with the bar code combo.
    if (CampoProduto("MOVIMENTACAO_PRODUCAO")->AsString() != "A") return;
    EscreveCampo(CampoProduto("FORMA_RECEBIMENTO"), Variant("BA"));
    EscreveCampo(CampoProduto("REGRA_SAIDA"), Variant("BA"));
    for (TWinControl* c : std::initializer_list<TWinControl*>{rgFormaRecebimento, rgFormaExpedicao, comboCodigoBarras})
        c->SetEnabled(false);
}

// ---- certificate composition

void TF_ProdutosDetalhe::CriaComposicaoCertificado() {
    using kit::Make, kit::On;
    Q_Composicao_Certificado =
        kit::Query(*this, "Q_Composicao_Certificado",
                   {"SELECT /*PRG# 1737*/ C.ID_COMPOSICAO_CERTIFICADO, C.SEQUENCIAL_PRODUTO, C.DESCRICAO,",
                    "       C.QUANTIDADE, C.PERCENTUAL", "  FROM KORVA_VEN.COMPOSICAO_CERTIFICADO C",
                    " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    // A posted row stays in the dataset's cache until the updates are applied; only then do the
    // statements below run.
    Q_Composicao_Certificado->SetCachedUpdates(true);
    Upd_Composicao_Certificado = Make<TUpdateSQL>(*this, "Upd_Composicao_Certificado", {}, [](TUpdateSQL& u) {
        u.InsertSQL().Add("INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.InsertSQL().Add("  (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL)");
        u.InsertSQL().Add(
            "VALUES (:ID_COMPOSICAO_CERTIFICADO, :SEQUENCIAL_PRODUTO, :DESCRICAO, :QUANTIDADE, :PERCENTUAL)");
        u.ModifySQL().Add("UPDATE KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.ModifySQL().Add("   SET DESCRICAO = :DESCRICAO, QUANTIDADE = :QUANTIDADE, PERCENTUAL = :PERCENTUAL");
        // The OLD_ prefix binds the field's value from before the change, so the row is found by
        // its stored key. The update leaves the ID and the product out, so a row cannot move to
        // another product through it.
        u.ModifySQL().Add(" WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO");
        u.DeleteSQL().Add("DELETE FROM KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.DeleteSQL().Add(" WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO");
    });
    Q_Composicao_Certificado->SetUpdateObject(Upd_Composicao_Certificado);
    // The handlers must be set before the query is first opened, or that opening would miss the
    // display formats.
    Q_Composicao_Certificado->AfterOpen = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterOpen);
    Q_Composicao_Certificado->AfterInsert = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterInsert);
    Q_Composicao_Certificado->BeforePost = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoBeforePost);
    DS_Composicao_Certificado = Make<TDataSource>(*this, "DS_Composicao_Certificado", {},
                                                  [this](TDataSource& d) { d.SetDataSet(Q_Composicao_Certificado); });
    auto botao = [this](const char* name, const char* caption, void (TF_ProdutosDetalhe::*handler)(TObject*)) {
        return Make<TSpeedButton>(*this, name, pnlBotaoCertificadoGuiaTransito,
                                  {.Caption = caption, .OnClick = On(this, handler)});
    };
    // These buttons are the way to change the rows, since the grid itself is made read-only below.
    // They save the product before they open the dialog.
    btnAddCertificado = botao("btnAddCertificado", "Adicionar", &TF_ProdutosDetalhe::btnAddCertificadoClick);
    btnAlteraCertificado = botao("btnAlteraCertificado", "Alterar", &TF_ProdutosDetalhe::btnAlteraCertificadoClick);
    btnExcluiCertificado = botao("btnExcluiCertificado", "Excluir", &TF_ProdutosDetalhe::btnExcluiCertificadoClick);
    cxGridCertificado = Make<TcxGrid>(*this, "cxGridCertificado", tabCertificado, {.Align = alClient});
    cxGridCertificadoDBTableView = Make<TcxGridDBTableView>(*this, "cxGridCertificadoDBTableView");
    cxGridCertificadoDBTableView->SetParent(cxGridCertificado);
    cxGridCertificadoDBTableView->DataController.DataSource = DS_Composicao_Certificado;
    cxGridCertificadoDBTableView->OptionsData.Editing = false;
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "DESCRICAO", "Descrição", 300);
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "QUANTIDADE", "Quantidade", 90);
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "PERCENTUAL", "Percentual", 90);
}

void TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterOpen(TDataSet* DataSet) {
    // The fields are created when the query opens, so the formats are set again after each
    // opening. They affect the display only, not the stored value.
    DataSet->FieldByName("QUANTIDADE")->DisplayFormat = "##,###,##0.00";
    DataSet->FieldByName("PERCENTUAL")->DisplayFormat = "##0.00";
}

void TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterInsert(TDataSet* DataSet) {
    // The key is taken when the row is started, not when it is posted, so a cancelled row uses up
    // a number.
    DataSet->FieldByName("ID_COMPOSICAO_CERTIFICADO")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_COMPOSICAO_CERTIFICADO"));
    // The product must already have its key here. The add button therefore saves the product
    // before it starts a row.
    DataSet->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
}

// The shares of a product sum to 100 % at most: the stored total, less the row's share before the change
// (kept by the composition dialog), plus its new one.
void TF_ProdutosDetalhe::Q_Composicao_CertificadoBeforePost(TDataSet* DataSet) {
    auto q = kit::CallQuery();
    q->SQL().Add(" select /*PRG# 1737*/ sum(percentual) percentual from korva_ven.composicao_certificado ");
    q->SQL().Add(" where sequencial_produto = :sequencial_produto ");
    q->ParamByName("sequencial_produto")->SetValue(DataSet->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    // A sum over no rows still returns one row, with a null that reads as 0, so a product's first
    // share needs no special case. The sum comes from the table, so it counts shares already
    // applied there and not those in the cache.
    double total = q->FieldByName("PERCENTUAL")->AsFloat();
    // A new row is not in the stored total, so nothing is taken off for it. For a changed row,
    // with 90 stored, 30 of it from this row: a new share of 40 gives 90 - 30 + 40 = 100 and
    // passes, while 45 gives 105 and is refused.
    if (DataSet->State() != dsInsert && F_ProdutosDetalheComposicaoCertificado)
        total -= F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior;
    total += DataSet->FieldByName("PERCENTUAL")->AsFloat();
    // Rounded to two decimals before the test, so that a tiny binary remainder in shares such as
    // 33.33, 33.33 and 33.34 does not refuse an exact 100.
    if (Arredonda(2, total) > 100) {
        MessageDlg("Porcentagem não deve ultrapassar a 100% !", mtInformation, mbOK);
        // Abort raises a silent exception, which stops the post: the row stays in editing and the
        // user can correct the share.
        Abort();
    }
}

void TF_ProdutosDetalhe::btnAddCertificadoClick(TObject*) {
    // The handler tests the button itself, so a call that does not come from a click also respects
    // a locked area.
    if (!btnAddCertificado->Enabled()) return;
    // The new row takes its SEQUENCIAL_PRODUTO from the product, so the product is saved first. If
    // that save raises an exception, the dialog is not reached.
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheComposicaoCertificado->NovoRegistro(Q_Composicao_Certificado);
}

void TF_ProdutosDetalhe::btnAlteraCertificadoClick(TObject*) {
    if (!btnAlteraCertificado->Enabled()) return;
    GravaProdutoAntesDoFilho();
    // The dialog must be the one to change the row, because it keeps the former share that the 100
    // % check takes off the total.
    F_ProdutosDetalheComposicaoCertificado->AlteraRegistro(Q_Composicao_Certificado);
}

void TF_ProdutosDetalhe::btnExcluiCertificadoClick(TObject*) {
    if (!btnExcluiCertificado->Enabled()) return;
    GravaProdutoAntesDoFilho();
    // A deletion does not pass through BeforePost, so the 100 % check is not run; removing a row
    // can only free up share.
    F_ProdutosDetalheComposicaoCertificado->ExcluiRegistro(Q_Composicao_Certificado);
}

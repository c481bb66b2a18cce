#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheConversaoUnidade.h"
#include "products/U_ProdutosDetalheEnderecamento.h"
#include "products/U_ProdutosDetalheFornecimento.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::Botao;
using produtos_detalhe::CampoProduto;
using produtos_detalhe::ConfereCodigo;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Grade;
using produtos_detalhe::Reabre;

// The stock pages' own components: the warehouse and separation-group look-ups, the stock rows, the
// purchase-unit conversions and the suppliers' codes, each page with its buttons and its grid's menu.
void TF_ProdutosDetalhe::CriaEstoque() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();
    // A grid's menu acts through its page's buttons, only while they can be clicked.
    auto menu = [this](TcxGrid* grade, const char* nome, TMenuItem*& adiciona, TMenuItem*& modifica, TMenuItem*& exclui,
                       const char* prefixo, TSpeedButton* b_adiciona, TSpeedButton* b_modifica,
                       TSpeedButton* b_exclui) {
        auto* m = Make<TPopupMenu>(*this, nome);
        const std::string pre = prefixo;
        adiciona = Make<TMenuItem>(*this, "Adiciona" + pre + "1", m,
                                   {.Caption = "Adiciona", .ShortCut = "Ins", .OnClick = [b_adiciona](TObject*) {
                                        ClicaSeHabilitado(b_adiciona);
                                    }});
        modifica = Make<TMenuItem>(*this, "Modifica" + pre + "1", m,
                                   {.Caption = "Modifica", .ShortCut = "Enter", .OnClick = [b_modifica](TObject*) {
                                        ClicaSeHabilitado(b_modifica);
                                    }});
        exclui = Make<TMenuItem>(*this, "Exclui" + pre + "1", m,
                                 {.Caption = "Exclui", .ShortCut = "Ctrl+Del", .OnClick = [b_exclui](TObject*) {
                                      ClicaSeHabilitado(b_exclui);
                                  }});
        grade->PopupMenu = m;
        return m;
    };

    // Stock.
    TWinControl* e = tabEstoque;
    edtAlmoxarifado = kit::Field<TDBEdit>(*this, "edtAlmoxarifado", e, p, "CODIGO_ALMOXARIFADO",
                                          {.OnExit = On(this, &S::edtAlmoxarifadoExit)});
    lblAlmoxarifado = kit::Label(*this, "lblAlmoxarifado", e, "Almoxarifado Padrão", edtAlmoxarifado);
    b_almoxarifado = Make<TSpeedButton>(
        *this, "b_almoxarifado", e, {.Hint = "Pesquisa Almoxarifado", .OnClick = On(this, &S::b_almoxarifadoClick)});
    txtAlmoxarifado = kit::Field<TDBText>(*this, "txtAlmoxarifado", e, p, "DESCRICAO_ALMOXARIFADO");
    edtGrupoSeparacao = kit::Field<TDBEdit>(*this, "edtGrupoSeparacao", e, p, "ID_GRUPO_PICKING",
                                            {.OnExit = On(this, &S::edtGrupoSeparacaoExit)});
    lblGrupoSeparacao = kit::Label(*this, "lblGrupoSeparacao", e, "Grupo de Separação", edtGrupoSeparacao);
    b_GrupoSeparacao =
        Make<TSpeedButton>(*this, "b_GrupoSeparacao", e,
                           {.Hint = "Pesquisa Grupo de Separação", .OnClick = On(this, &S::b_GrupoSeparacaoClick)});
    txtGrupoSeparacao = kit::Field<TDBText>(*this, "txtGrupoSeparacao", e, p, "DESCRICAO_GRUPO_PICKING");
    kit::SearchKey(edtAlmoxarifado, b_almoxarifado);
    kit::SearchKey(edtGrupoSeparacao, b_GrupoSeparacao);

    Q_Enderecamento =
        kit::Query(*this, "Q_Enderecamento",
                   {"SELECT /*PRG# 1733*/ E.*,", "       DECODE(E.ATIVO, 1, 'Sim', 'Não') ATIVADO,",
                    "       A.NOME, A.CODIGO_EMPRESA,", "       EA.DESCRICAO ENDERECAMENTO,",
                    "       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,", "       I.DESCRICAO DESCRICAO_IDENTIFICACAO,",
                    "       KORVA.PERMISSAO_EMPRESA(A.CODIGO_EMPRESA) PERMISSAO",
                    "  FROM KORVA_MAT.ESTOQUE E, KORVA_MAT.ALMOXARIFADO A, KORVA_MAT.ENDERECO_ALMOXARIFADO EA,",
                    "       KORVA_MAT.UNIDADE_MEDIDA U, KORVA_MAT.IDENTIFICACAO I",
                    " WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
                    "   AND E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO(+)",
                    "   AND E.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)",
                    "   AND E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO(+)",
                    "   AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL", " ORDER BY E.CODIGO_ALMOXARIFADO"});
    Q_Enderecamento->SetCachedUpdates(true);
    Upd_Enderecamento = Make<TUpdateSQL>(*this, "Upd_Enderecamento", {}, [](TUpdateSQL& u) {
        kit::SetLines(
            u.InsertSQL(),
            {"INSERT /*PRG# 1733*/ INTO KORVA_MAT.ESTOQUE",
             "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,",
             "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)",
             "VALUES (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO,",
             "   :CODIGO_UNIDADE_MEDIDA, :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)"});
        kit::SetLines(
            u.ModifySQL(),
            {"UPDATE /*PRG# 1733*/ KORVA_MAT.ESTOQUE",
             "   SET CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, CODIGO_MATERIAL = :CODIGO_MATERIAL,",
             "       ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO, ATIVO = :ATIVO,",
             "       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO = :ESTOQUE_MINIMO,",
             "       ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO, XYZ = :XYZ",
             " WHERE CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO", "   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1733*/ FROM KORVA_MAT.ESTOQUE",
                                      " WHERE CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO",
                                      "   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"});
    });
    Q_Enderecamento->SetUpdateObject(Upd_Enderecamento);
    Q_Enderecamento->AfterInsert = On(this, &S::Q_EnderecamentoAfterInsert);
    Q_Enderecamento->AfterOpen = On(this, &S::Q_EnderecamentoAfterOpen);
    Q_Enderecamento->AfterScroll = On(this, &S::Q_EnderecamentoAfterScroll);
    Q_Enderecamento->BeforePost = On(this, &S::Q_EnderecamentoBeforePost);
    DS_Enderecamento = kit::Source(*this, "DS_Enderecamento", Q_Enderecamento);
    pnlBotaoEstoque = Make<TPanel>(*this, "pnlBotaoEstoque", e, {.Align = alTop});
    btnAdicionaAlmoxarifado = Botao(*this, pnlBotaoEstoque, "btnAdicionaAlmoxarifado", "Adiciona",
                                    "Inclui Almoxarifado", On(this, &S::btnAdicionaAlmoxarifadoClick));
    btnModificaAlmoxarifado = Botao(*this, pnlBotaoEstoque, "btnModificaAlmoxarifado", "Modifica",
                                    "Modifica Almoxarifado", On(this, &S::btnModificaAlmoxarifadoClick));
    btnExcluiAlmoxarifado = Botao(*this, pnlBotaoEstoque, "btnExcluiAlmoxarifado", "Exclui", "Excluir Almoxarifado",
                                  On(this, &S::btnExcluiAlmoxarifadoClick));
    TcxGridDBTableView* v =
        Grade(*this, cxGridEnderecamento, "cxGridEnderecamento", "cxGridDBTableViewEnderecamento", e, DS_Enderecamento);
    cxGridDBTableViewEnderecamento = v;
    kit::ViewColumn(this, v, "CODIGO_ALMOXARIFADO", "Almoxarifado", 80);
    kit::ViewColumn(this, v, "NOME", "Descrição", 200);
    kit::ViewColumn(this, v, "ATIVADO", "Ativo", 50);
    kit::ViewColumn(this, v, "CODIGO_EMPRESA", "Empresa", 60);
    kit::ViewColumn(this, v, "ENDERECAMENTO", "Endereçamento", 150);
    kit::ViewColumn(this, v, "CODIGO_UNIDADE_MEDIDA", "Und", 40);
    kit::ViewColumn(this, v, "ESTOQUE_MINIMO", "Estoque Mínimo", 100);
    kit::ViewColumn(this, v, "ESTOQUE_MAXIMO", "Estoque Máximo", 100);
    PopupMenuEstoque = menu(cxGridEnderecamento, "PopupMenuEstoque", AdicionaEstoque1, ModificaEstoque1, ExcluiEstoque1,
                            "Estoque", btnAdicionaAlmoxarifado, btnModificaAlmoxarifado, btnExcluiAlmoxarifado);
    pgEstoque->OnChange = On(this, &S::pgEstoqueChange);

    // Purchase-unit conversions.
    Q_Conversao_Unidade =
        kit::Query(*this, "Q_Conversao_Unidade",
                   {"SELECT /*PRG# 1733*/ V.*,", "       DECODE(V.UNIDADE_DEFAULT, 0, 'Não', 'Sim') DESCRICAO_DEFAULT",
                    "  FROM KORVA_MAT.V_CONVERSAO_UNIDADE V", " WHERE V.CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    Q_Conversao_Unidade->SetCachedUpdates(true);
    Upd_Conversao_Unidade = Make<TUpdateSQL>(*this, "Upd_Conversao_Unidade", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(), {"INSERT /*PRG# 1733*/ INTO KORVA_MAT.CONVERSAO_UNIDADE",
                                      "  (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)",
                                      "VALUES (:CODIGO_MATERIAL, :UNIDADE_MEDIDA_CONVERSAO, NVL(:FATOR_CONVERSAO, 0),",
                                      "   NVL(:UNIDADE_DEFAULT, 0))"});
        kit::SetLines(
            u.ModifySQL(),
            {"UPDATE /*PRG# 1733*/ KORVA_MAT.CONVERSAO_UNIDADE",
             "   SET CODIGO_MATERIAL = :CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO,",
             "       FATOR_CONVERSAO = :FATOR_CONVERSAO, UNIDADE_DEFAULT = :UNIDADE_DEFAULT",
             " WHERE CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
             "   AND UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1733*/ FROM KORVA_MAT.CONVERSAO_UNIDADE",
                                      " WHERE CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
                                      "   AND UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"});
    });
    Q_Conversao_Unidade->SetUpdateObject(Upd_Conversao_Unidade);
    Q_Conversao_Unidade->AfterInsert = On(this, &S::Q_Conversao_UnidadeAfterInsert);
    Q_Conversao_Unidade->AfterOpen = On(this, &S::Q_Conversao_UnidadeAfterOpen);
    Q_Conversao_Unidade->BeforePost = On(this, &S::Q_Conversao_UnidadeBeforePost);
    DS_Conversao_Unidade = kit::Source(*this, "DS_Conversao_Unidade", Q_Conversao_Unidade);
    pnlBotaoConversaoUnidade = Make<TPanel>(*this, "pnlBotaoConversaoUnidade", tabConversaoUnidades, {.Align = alTop});
    btnAdicionaConversaoUnidades =
        Botao(*this, pnlBotaoConversaoUnidade, "btnAdicionaConversaoUnidades", "Adiciona",
              "Adiciona Conversão Unidades", On(this, &S::btnAdicionaConversaoUnidadesClick));
    btnModificaConversaoUnidades =
        Botao(*this, pnlBotaoConversaoUnidade, "btnModificaConversaoUnidades", "Modifica",
              "Modifica Conversão Unidades", On(this, &S::btnModificaConversaoUnidadesClick));
    btnExcluiConversaoUnidades = Botao(*this, pnlBotaoConversaoUnidade, "btnExcluiConversaoUnidades", "Exclui",
                                       "Exclui Conversão Unidades", On(this, &S::btnExcluiConversaoUnidadesClick));
    v = Grade(*this, cxGridUnidadeMedida, "cxGridUnidadeMedida", "cxGridDBTableViewUnidadeMedida", tabConversaoUnidades,
              DS_Conversao_Unidade);
    cxGridDBTableViewUnidadeMedida = v;
    kit::ViewColumn(this, v, "UNIDADE_MEDIDA", "Unidade Compra", 150);
    kit::ViewColumn(this, v, "FATOR_CONVERSAO", "Fator Conversão", 100);
    kit::ViewColumn(this, v, "DESCRICAO_DEFAULT", "Padrão", 60);
    PopupMenuConversao =
        menu(cxGridUnidadeMedida, "PopupMenuConversao", AdicionaConversao1, ModificaConversao1, ExcluiConversao1,
             "Conversao", btnAdicionaConversaoUnidades, btnModificaConversaoUnidades, btnExcluiConversaoUnidades);

    // Purchase form and the suppliers' codes.
    rgFormaCompra =
        kit::Field<TcxDBRadioGroup>(*this, "rgFormaCompra", tabCompra, p, "FORMA_COMPRA", {}, [](TcxDBRadioGroup& g) {
            g.Caption = "Forma Compra ";
            g.Columns = 3;
            g.Properties.Items.Add("Processo de Compra", "PC");
            g.Properties.Items.Add("Compra Direta", "DI");
            g.Properties.Items.Add("Ambos", "AM");
        });
    Q_Fornecimento = kit::Query(*this, "Q_Fornecimento",
                                {"SELECT /*PRG# 1733*/ V.*", "  FROM KORVA_MAT.V_MATERIAL_FORNECEDOR V",
                                 " WHERE V.CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    Q_Fornecimento->SetCachedUpdates(true);
    Upd_Fornecimento = Make<TUpdateSQL>(*this, "Upd_Fornecimento", {}, [](TUpdateSQL& u) {
        kit::SetLines(
            u.InsertSQL(),
            {"INSERT /*PRG# 1733*/ INTO KORVA_MAT.MATERIAL_FORNECEDOR",
             "  (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO,",
             "   CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO)",
             "VALUES (:SEQUENCIAL_MATERIAL_FORNECEDOR, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :DESCRICAO,",
             "   :CODIGO_UNIDADE_MEDIDA, :CODIGO_MATERIAL_FORNECEDOR, :CATEGORIA, :SUBCATEGORIA, :GRUPO,",
             "   :SUBGRUPO)"});
        kit::SetLines(u.ModifySQL(),
                      {"UPDATE /*PRG# 1733*/ KORVA_MAT.MATERIAL_FORNECEDOR",
                       "   SET SEQUENCIAL_MATERIAL_FORNECEDOR = :SEQUENCIAL_MATERIAL_FORNECEDOR,",
                       "       CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, CODIGO_MATERIAL = :CODIGO_MATERIAL,",
                       "       DESCRICAO = :DESCRICAO, CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
                       "       CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR, CATEGORIA = :CATEGORIA,",
                       "       SUBCATEGORIA = :SUBCATEGORIA, GRUPO = :GRUPO, SUBGRUPO = :SUBGRUPO",
                       " WHERE SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1733*/ FROM KORVA_MAT.MATERIAL_FORNECEDOR",
                                      " WHERE SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"});
    });
    Q_Fornecimento->SetUpdateObject(Upd_Fornecimento);
    Q_Fornecimento->AfterInsert = On(this, &S::Q_FornecimentoAfterInsert);
    Q_Fornecimento->BeforePost = On(this, &S::Q_FornecimentoBeforePost);
    DS_Fornecimento = kit::Source(*this, "DS_Fornecimento", Q_Fornecimento);
    DS_Fornecimento->AutoEdit = false;
    pnlBotaoCompra = Make<TPanel>(*this, "pnlBotaoCompra", tabCompra, {.Align = alTop});
    btnAdicionaMaterialFornecedor = Botao(*this, pnlBotaoCompra, "btnAdicionaMaterialFornecedor", "Adiciona",
                                          "Adiciona Fornecedor", On(this, &S::btnAdicionaMaterialFornecedorClick));
    btnAlterarMaterialFornecedor = Botao(*this, pnlBotaoCompra, "btnAlterarMaterialFornecedor", "Altera",
                                         "Altera Fornecedor", On(this, &S::btnAlterarMaterialFornecedorClick));
    btnExcluirMaterialFornecedor = Botao(*this, pnlBotaoCompra, "btnExcluirMaterialFornecedor", "Exclui",
                                         "Hint Exclui Fornecedor", On(this, &S::btnExcluirMaterialFornecedorClick));
    v = Grade(*this, cxGridMaterialFornecedor, "cxGridMaterialFornecedor", "cxGridDBTableViewMaterialFornecedor",
              tabCompra, DS_Fornecimento);
    cxGridDBTableViewMaterialFornecedor = v;
    kit::ViewColumn(this, v, "CODIGO_FORNECEDOR", "Fornecedor", 80);
    kit::ViewColumn(this, v, "RAZAO_SOCIAL_FORNECEDOR", "Razão Social", 200);
    kit::ViewColumn(this, v, "CODIGO_MATERIAL_FORNECEDOR", "Cod. Fabricante", 100);
    kit::ViewColumn(this, v, "DESCRICAO", "Descrição Material Fornecedor", 200);
    kit::ViewColumn(this, v, "CODIGO_UNIDADE_MEDIDA", "Und", 40);
    PopupMenuCompra =
        menu(cxGridMaterialFornecedor, "PopupMenuCompra", AdicionaCompra1, ModificaCompra1, ExcluiCompra1, "Compra",
             btnAdicionaMaterialFornecedor, btnAlterarMaterialFornecedor, btnExcluirMaterialFornecedor);
}

// ---- look-ups of the stock page

void TF_ProdutosDetalhe::edtAlmoxarifadoExit(TObject*) {
    const std::string empresa = VarToStr(RetornaEmpresa());
    ConfereCodigo(edtAlmoxarifado, "CODIGO_ALMOXARIFADO", "DESCRICAO_ALMOXARIFADO", "KORVA_MAT.V_ALMOXARIFADO", "nome",
                  "codigo_almoxarifado", "CODIGO_EMPRESA = " + (empresa.empty() ? "NULL" : empresa),
                  "Almoxarifado não cadastrado ou inativo no Sistema!", mtInformation);
}

void TF_ProdutosDetalhe::b_almoxarifadoClick(TObject*) {
    if (PesquisaCodigo(
            edtAlmoxarifado, CampoProduto("CODIGO_ALMOXARIFADO"),
            {"SELECT /*PRG# 1733*/ Nome \"Nome\", codigo_almoxarifado \"Código\"", "  FROM KORVA_MAT.V_ALMOXARIFADO",
             " WHERE Nome LIKE :WordSearch", "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA"},
            2, true, {{"CODIGO_EMPRESA", RetornaEmpresa()}}))
        edtAlmoxarifadoExit(edtAlmoxarifado);
}

void TF_ProdutosDetalhe::edtGrupoSeparacaoExit(TObject*) {
    ConfereCodigo(edtGrupoSeparacao, "ID_GRUPO_PICKING", "DESCRICAO_GRUPO_PICKING", "KORVA_VEN.GRUPO_PICKING",
                  "descricao", "ID_GRUPO_PICKING", "", "Grupo de Separação não cadastrado no sistema!", mtInformation);
}

void TF_ProdutosDetalhe::b_GrupoSeparacaoClick(TObject*) {
    if (PesquisaCodigo(edtGrupoSeparacao, CampoProduto("ID_GRUPO_PICKING"),
                       {"SELECT /*PRG# 1733*/ Descricao \"Descrição\", ID_GRUPO_PICKING \"Código\"",
                        "  FROM KORVA_VEN.GRUPO_PICKING", " WHERE Descricao LIKE :WordSearch"},
                       2, true))
        edtGrupoSeparacaoExit(edtGrupoSeparacao);
}

// Switching to a stock page reads its rows anew.
void TF_ProdutosDetalhe::pgEstoqueChange(TObject*) {
    TTabSheet* pagina = pgEstoque->ActivePage();
    TQuery* q = pagina == tabEstoque             ? Q_Enderecamento
                : pagina == tabConversaoUnidades ? Q_Conversao_Unidade
                : pagina == tabCompra            ? Q_Fornecimento
                                                 : nullptr;
    if (q) Reabre(q, "CODIGO_MATERIAL", CampoProduto("CODIGO_MATERIAL")->Value());
}

// ---- the stock rows

void TF_ProdutosDetalhe::btnAdicionaAlmoxarifadoClick(TObject*) {
    BotaoEstoque(btnAdicionaAlmoxarifado, F_ProdutosDetalheEnderecamento, &TF_DetailGrid2::NovoRegistro,
                 Q_Enderecamento);
}

void TF_ProdutosDetalhe::btnModificaAlmoxarifadoClick(TObject*) {
    BotaoEstoque(btnModificaAlmoxarifado, F_ProdutosDetalheEnderecamento, &TF_DetailGrid2::AlteraRegistro,
                 Q_Enderecamento);
}

void TF_ProdutosDetalhe::btnExcluiAlmoxarifadoClick(TObject*) {
    BotaoEstoque(btnExcluiAlmoxarifado, F_ProdutosDetalheEnderecamento, &TF_DetailGrid2::ExcluiRegistro,
                 Q_Enderecamento);
}

void TF_ProdutosDetalhe::Q_EnderecamentoAfterOpen(TDataSet* DataSet) {
    for (const char* c : {"ESTOQUE_MINIMO", "ESTOQUE_MAXIMO"}) DataSet->FieldByName(c)->DisplayFormat = "##,###,##0.00";
}

void TF_ProdutosDetalhe::Q_EnderecamentoAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    DataSet->FieldByName("ESTOQUE_MINIMO")->SetAsFloat(0);
    DataSet->FieldByName("ESTOQUE_MAXIMO")->SetAsFloat(0);
    DataSet->FieldByName("ATIVO")->SetAsFloat(1);
    DataSet->FieldByName("XYZ")->SetAsString("X");
    DataSet->FieldByName("CODIGO_IDENTIFICACAO")->SetValue(CampoProduto("CODIGO_IDENTIFICACAO")->Value());
    DataSet->FieldByName("DESCRICAO_IDENTIFICACAO")->SetValue(CampoProduto("DESCRICAO_IDENTIFICACAO")->Value());
}

// A user with the development right, on a product not awaiting approval, changes only the rows of the
// companies he may work on.
void TF_ProdutosDetalhe::Q_EnderecamentoAfterScroll(TDataSet* DataSet) {
    // A row being added has no company yet: its warehouse is checked when it is stored.
    if (!F_Produtos->vPermissaoProdutoPD || vSituacaoAprovacao == "P" || DataSet->State() == dsInsert) return;
    const bool permitido = DataSet->FieldByName("PERMISSAO")->AsFloat() == 1;
    btnModificaAlmoxarifado->SetEnabled(permitido);
    btnExcluiAlmoxarifado->SetEnabled(permitido);
}

void TF_ProdutosDetalhe::Q_EnderecamentoBeforePost(TDataSet* DataSet) {
    auto almoxarifado = kit::CallQuery(
        {"SELECT /*PRG# 1733*/ Nome, codigo_almoxarifado", "  FROM KORVA_MAT.V_ALMOXARIFADO",
         " WHERE KORVA.PERMISSAO_EMPRESA(codigo_empresa) = 1", "   AND codigo_almoxarifado = :codigo_almoxarifado"});
    almoxarifado->ParamByName("codigo_almoxarifado")->SetValue(DataSet->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    almoxarifado->Open();
    if (almoxarifado->IsEmpty()) {
        MessageDlg("ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !", mtError, mbOK);
        Abort();
    }
    // The address typed in the dialog is its ENDERECAMENTO; a row without one is stored without address.
    const std::string endereco = DataSet->FieldByName("ENDERECAMENTO")->AsString();
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ Descricao, id_endereco_almoxarifado, nvl(ativo,1) status",
                             "  FROM KORVA_MAT.ENDERECO_ALMOXARIFADO", " WHERE descricao = :descricao",
                             "   AND codigo_almoxarifado = :codigo_almoxarifado"});
    q->ParamByName("descricao")->SetAsString(endereco);
    q->ParamByName("codigo_almoxarifado")->SetValue(DataSet->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    q->Open();
    if (q->IsEmpty()) {
        DataSet->FieldByName("ID_ENDERECO_ALMOXARIFADO")->Clear();
        return;
    }
    if (q->FieldByName("status")->AsFloat() == 0) {
        MessageDlg("ATENÇÃO: Endereçamento " + endereco + ", não está ativo no Sistema. Por favor verifique!", mtError,
                   mbOK);
        if (F_ProdutosDetalheEnderecamento && F_ProdutosDetalheEnderecamento->DBEdit2->CanFocus())
            F_ProdutosDetalheEnderecamento->DBEdit2->SetFocus();
        Abort();
    }
    DataSet->FieldByName("ID_ENDERECO_ALMOXARIFADO")->SetValue(q->FieldByName("id_endereco_almoxarifado")->Value());
}

// ---- purchase-unit conversions and the suppliers' codes

void TF_ProdutosDetalhe::btnAdicionaConversaoUnidadesClick(TObject*) {
    BotaoEstoque(btnAdicionaConversaoUnidades, F_ProdutosDetalheConversaoUnidade, &TF_DetailGrid2::NovoRegistro,
                 Q_Conversao_Unidade);
}

void TF_ProdutosDetalhe::btnModificaConversaoUnidadesClick(TObject*) {
    BotaoEstoque(btnModificaConversaoUnidades, F_ProdutosDetalheConversaoUnidade, &TF_DetailGrid2::AlteraRegistro,
                 Q_Conversao_Unidade);
}

void TF_ProdutosDetalhe::btnExcluiConversaoUnidadesClick(TObject*) {
    BotaoEstoque(btnExcluiConversaoUnidades, F_ProdutosDetalheConversaoUnidade, &TF_DetailGrid2::ExcluiRegistro,
                 Q_Conversao_Unidade);
}

void TF_ProdutosDetalhe::btnAdicionaMaterialFornecedorClick(TObject*) {
    BotaoEstoque(btnAdicionaMaterialFornecedor, F_ProdutosDetalheFornecimento, &TF_DetailGrid2::NovoRegistro,
                 Q_Fornecimento);
}

void TF_ProdutosDetalhe::btnAlterarMaterialFornecedorClick(TObject*) {
    BotaoEstoque(btnAlterarMaterialFornecedor, F_ProdutosDetalheFornecimento, &TF_DetailGrid2::AlteraRegistro,
                 Q_Fornecimento);
}

void TF_ProdutosDetalhe::btnExcluirMaterialFornecedorClick(TObject*) {
    BotaoEstoque(btnExcluirMaterialFornecedor, F_ProdutosDetalheFornecimento, &TF_DetailGrid2::ExcluiRegistro,
                 Q_Fornecimento);
}

void TF_ProdutosDetalhe::Q_Conversao_UnidadeAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("codigo_material")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    DataSet->FieldByName("unidade_default")->SetAsFloat(0);
}

void TF_ProdutosDetalhe::Q_Conversao_UnidadeAfterOpen(TDataSet* DataSet) {
    DataSet->FieldByName("fator_conversao")->DisplayFormat = "##,##0.0000";
}

// An empty factor reads as 0, so a conversion needs a factor above zero.
void TF_ProdutosDetalhe::Q_Conversao_UnidadeBeforePost(TDataSet* DataSet) {
    DataSet->FieldByName("descricao_default")
        ->SetAsString(DataSet->FieldByName("unidade_default")->AsFloat() == 1 ? "Sim" : "Não");
    if (DataSet->FieldByName("FATOR_CONVERSAO")->AsFloat() <= 0) {
        Application->MessageBox("Atenção! O Fator de Conversão tem que ser maior que zero", "Atenção",
                                MB_OK | MB_ICONWARNING);
        Abort();
    }
}

void TF_ProdutosDetalhe::Q_FornecimentoAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("sequencial_material_fornecedor")
        ->SetAsFloat(ProximoSequencial("KORVA_MAT.SQ_MATERIAL_FORNECEDOR"));
    DataSet->FieldByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    DataSet->FieldByName("CODIGO_MATERIAL_FORNECEDOR")->SetAsString(CampoProduto("CODIGO_MATERIAL")->AsString());
}

// One supplier knows a material under one code once; the row itself is left out, so an edit keeps its own.
void TF_ProdutosDetalhe::Q_FornecimentoBeforePost(TDataSet* DataSet) {
    auto q =
        kit::CallQuery({"SELECT /*PRG# 1733*/ 1 FROM KORVA_MAT.MATERIAL_FORNECEDOR",
                        " WHERE codigo_material = :codigo_material", "   AND codigo_fornecedor = :codigo_fornecedor",
                        "   AND codigo_material_fornecedor = :codigo_material_fornecedor",
                        "   AND sequencial_material_fornecedor <> :sequencial_material_fornecedor"});
    for (const char* c :
         {"codigo_material", "codigo_fornecedor", "codigo_material_fornecedor", "sequencial_material_fornecedor"})
        q->ParamByName(c)->SetValue(DataSet->FieldByName(c)->Value());
    q->Open();
    if (!q->IsEmpty()) {
        MessageDlg("Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!", mtError,
                   mbOK);
        Abort();
    }
}

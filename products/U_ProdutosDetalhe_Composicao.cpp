#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework/kit/record_edit.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheComposicaoProduto.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosDetalhe_Linhas.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::EmEdicao;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Reabre;
using produtos_detalhe::Registro;
using produtos_detalhe::SequencialProduto;
using produtos_detalhe::TemLinhas;

namespace {

constexpr int kOperadorFinalizado = 3;

}  // namespace

// The composition page: how quantities convert, the composition lines kept through their dialog and the
// traceability composition, whose rows are stored at once.
void TF_ProdutosDetalhe::CriaComposicao() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    using produtos_detalhe::Botao;
    using produtos_detalhe::Grade;
    using produtos_detalhe::MenuDaGrade;
    TWinControl* c = tabComposicao;

    Q_Composicao = kit::Query(
        *this, "Q_Composicao",
        {"SELECT /*PRG# 1737*/ C.SEQUENCIAL_COMPOSICAO, C.CODIGO_ALMOXARIFADO, C.SEQUENCIAL_PRODUTO,",
         "       C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE, C.BAIXA_ESTOQUE, C.BONIFICADO, C.PERCENTUAL_FINANCEIRO,",
         "       C.PERCENTUAL_PESO, P.CODIGO_PRODUTO, P.DESCRICAO, A.NOME",
         "  FROM KORVA_VEN.COMPOSICAO C, KORVA_VEN.PRODUTO P, KORVA_MAT.ALMOXARIFADO A",
         " WHERE C.SEQUENCIAL_PRODUTO_FILHO = P.SEQUENCIAL_PRODUTO(+)",
         "   AND C.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO(+)", "   AND C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
         " ORDER BY C.CODIGO_ALMOXARIFADO, P.CODIGO_PRODUTO"});
    Q_Composicao->SetCachedUpdates(true);
    Upd_Composicao = Make<TUpdateSQL>(*this, "Upd_Composicao", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(),
                      {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.COMPOSICAO",
                       "  (SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO,",
                       "   QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO)",
                       "VALUES (:SEQUENCIAL_COMPOSICAO, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_PRODUTO,",
                       "   :SEQUENCIAL_PRODUTO_FILHO, :QUANTIDADE, :BAIXA_ESTOQUE, :BONIFICADO,",
                       "   :PERCENTUAL_FINANCEIRO, :PERCENTUAL_PESO)"});
        kit::SetLines(
            u.ModifySQL(),
            {"UPDATE /*PRG# 1737*/ KORVA_VEN.COMPOSICAO",
             "   SET SEQUENCIAL_COMPOSICAO = :SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
             "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,",
             "       SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE = :QUANTIDADE,",
             "       BAIXA_ESTOQUE = :BAIXA_ESTOQUE, BONIFICADO = :BONIFICADO,",
             "       PERCENTUAL_FINANCEIRO = :PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO = :PERCENTUAL_PESO",
             " WHERE SEQUENCIAL_COMPOSICAO = :OLD_SEQUENCIAL_COMPOSICAO"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.COMPOSICAO",
                                      " WHERE SEQUENCIAL_COMPOSICAO = :OLD_SEQUENCIAL_COMPOSICAO"});
    });
    Q_Composicao->SetUpdateObject(Upd_Composicao);
    Q_Composicao->AfterOpen = [this](TDataSet*) {
        for (auto [campo, formato] : {std::pair{"QUANTIDADE", "##,###,##0.00"},
                                      {"PERCENTUAL_FINANCEIRO", "##0.00"},
                                      {"PERCENTUAL_PESO", "##0.00"}})
            Q_Composicao->FieldByName(campo)->DisplayFormat = formato;
    };
    Q_Composicao->AfterInsert = On(this, &S::Q_ComposicaoAfterInsert);
    Q_Composicao->BeforePost = On(this, &S::Q_ComposicaoBeforePost);
    Q_Composicao->AfterDelete = On(this, &S::Q_ComposicaoAfterDelete);
    DS_Composicao = kit::Source(*this, "DS_Composicao", Q_Composicao);

    Panel7 = Make<TPanel>(*this, "Panel7", c, {.Align = alTop});
    rgConverteCaixa = kit::Field<TcxDBRadioGroup>(*this, "rgConverteCaixa", Panel7, FonteProduto(), "CONVERTE_CAIXA",
                                                  {}, [](TcxDBRadioGroup& g) {
                                                      g.Caption = "Converte Quantidade";
                                                      g.Columns = 3;
                                                      g.Properties.Items.Add("Cotas", "C");
                                                      g.Properties.Items.Add("Vendas", "V");
                                                      g.Properties.Items.Add("Ambos", "A");
                                                  });
    b_add_composicao = Botao(*this, Panel7, "b_add_composicao", "Adiciona", "Adiciona Composição",
                             On(this, &S::b_add_composicao_Click));
    b_modifica_composicao = Botao(*this, Panel7, "b_modifica_composicao", "Modifica", "Modifica Composição",
                                  On(this, &S::b_modifica_composicao_Click));
    b_exclui_composicao = Botao(*this, Panel7, "b_exclui_composicao", "Exclui", "Exclui Composição",
                                On(this, &S::b_exclui_composicao_Click));
    grdComposicaoDBTableView1 =
        Grade(*this, grdComposicao, "grdComposicao", "grdComposicaoDBTableView1", c, DS_Composicao);
    grdComposicaoDBTableView1->OnDblClick = On(this, &S::b_modifica_composicao_Click);
    for (auto [campo, caption, largura] : {std::tuple{"CODIGO_ALMOXARIFADO", "Almoxarifado", 80},
                                           {"CODIGO_PRODUTO", "Produto", 80},
                                           {"DESCRICAO", "Descrição", 250},
                                           {"QUANTIDADE", "Quantidade", 90},
                                           {"PERCENTUAL_FINANCEIRO", "%Financeiro", 80},
                                           {"PERCENTUAL_PESO", "% Peso", 70}})
        kit::ViewColumn(this, grdComposicaoDBTableView1, campo, caption, largura);
    PopupMenuComposicao = MenuDaGrade(*this, grdComposicao, "PopupMenuComposicao",
                                      {{"AdicionaComposicao1", "Adiciona", "Ins", b_add_composicao},
                                       {"ModificaComposicao1", "Modifica", "Enter", b_modifica_composicao},
                                       {"ExcluiComposicao1", "Exclui", "Ctrl+Del", b_exclui_composicao}});
    DBCheckBox1->OnClick = On(this, &S::DBCheckBox1Click);

    // Traceability composition.
    Q_ComposicaoRastreabilidade =
        kit::Query(*this, "Q_ComposicaoRastreabilidade",
                   {"SELECT /*PRG# 1737*/ C.ID_COMPOSICAO_RASTREABILIDADE, C.SEQUENCIAL_PRODUTO,",
                    "       C.SEQUENCIAL_PRODUTO_FILHO, P.CODIGO_PRODUTO, P.DESCRICAO",
                    "  FROM KORVA_VEN.COMPOSICAO_RASTREABILIDADE C, KORVA_VEN.PRODUTO P",
                    " WHERE C.SEQUENCIAL_PRODUTO_FILHO = P.SEQUENCIAL_PRODUTO(+)",
                    "   AND C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", " ORDER BY P.DESCRICAO"});
    Q_ComposicaoRastreabilidade->SetCachedUpdates(true);
    Upd_ComposicaoRastreabilidade = Make<TUpdateSQL>(*this, "Upd_ComposicaoRastreabilidade", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(),
                      {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.COMPOSICAO_RASTREABILIDADE",
                       "  (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)",
                       "VALUES (:ID_COMPOSICAO_RASTREABILIDADE, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_PRODUTO_FILHO)"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.COMPOSICAO_RASTREABILIDADE",
                                      " WHERE ID_COMPOSICAO_RASTREABILIDADE = :OLD_ID_COMPOSICAO_RASTREABILIDADE"});
    });
    Q_ComposicaoRastreabilidade->SetUpdateObject(Upd_ComposicaoRastreabilidade);
    Q_ComposicaoRastreabilidade->AfterInsert = On(this, &S::Q_ComposicaoRastreabilidadeAfterInsert);
    DS_ComposicaoRastreabilidade = kit::Source(*this, "DS_ComposicaoRastreabilidade", Q_ComposicaoRastreabilidade);
    grpComposicaoRastreabilidade = Make<TGroupBox>(*this, "grpComposicaoRastreabilidade", c,
                                                   {.Caption = "Composição Rastreabilidade", .Align = alBottom});
    Panel2 = Make<TPanel>(*this, "Panel2", grpComposicaoRastreabilidade, {.Align = alTop});
    btnAddComposicaoRast = Botao(*this, Panel2, "btnAddComposicaoRast", "Adiciona",
                                 "Adiciona Composição Rastreabilidade", On(this, &S::btnAddComposicaoRastClick));
    btnExcluiComposicaoRast = Botao(*this, Panel2, "btnExcluiComposicaoRast", "Exclui",
                                    "Exclui Composição Rastreabilidade", On(this, &S::btnExcluiComposicaoRastClick));
    grdComposicaoRastreabilidadeDBTV =
        Grade(*this, grdComposicaoRastreabilidade, "grdComposicaoRastreabilidade", "grdComposicaoRastreabilidadeDBTV",
              grpComposicaoRastreabilidade, DS_ComposicaoRastreabilidade);
    kit::ViewColumn(this, grdComposicaoRastreabilidadeDBTV, "CODIGO_PRODUTO", "Produto", 80);
    kit::ViewColumn(this, grdComposicaoRastreabilidadeDBTV, "DESCRICAO", "Descrição", 300);
    PopupMenuComposicaoRast = MenuDaGrade(*this, grdComposicaoRastreabilidade, "PopupMenuComposicaoRast",
                                          {{"AdicionaRastreabilidade1", "Adiciona", "Ins", btnAddComposicaoRast},
                                           {"ExcluiRastreabilidade1", "Exclui", "Ctrl+Del", btnExcluiComposicaoRast}});
}

void TF_ProdutosDetalhe::MostraComposicao(bool pode_alterar) {
    const Variant sequencial = Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    for (TQuery* q : {Q_Composicao, Q_Grupo_Produto, Q_Similar_Pallet, Q_ComposicaoRastreabilidade})
        Reabre(q, "SEQUENCIAL_PRODUTO", sequencial);
    // A row being added when the form last closed is gone; the grid only edits one being added.
    cxGridDBTableViewSimilares->OptionsData.Editing = false;
    controlaMultiplasEtiquetas();
    if (!pode_alterar) return;
    controlaFormaExpedicaoPadrao();
    chkValidarFaixaPesoClick(chkValidarFaixaPeso);
    controlaComposicaoGrupo();
}

// ---- composition lines

void TF_ProdutosDetalhe::controlaComposicaoGrupo() {
    if (!F_Produtos->vPermissaoProdutoPD || vSituacaoAprovacao == "P") return;
    const bool substitutos = TemLinhas("KORVA_VEN.GRUPO_PRODUTO");
    for (TSpeedButton* b : {b_add_composicao, b_modifica_composicao, b_exclui_composicao}) b->SetEnabled(!substitutos);
    const bool composicao = TemLinhas("KORVA_VEN.COMPOSICAO");
    for (TSpeedButton* b : {b_add_grupo, b_exclui_grupo}) b->SetEnabled(!composicao);
}

void TF_ProdutosDetalhe::b_add_composicao_Click(TObject*) {
    if (!b_add_composicao->Enabled()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheComposicaoProduto->NovoRegistro(Q_Composicao);
    controlaComposicaoGrupo();
}

void TF_ProdutosDetalhe::b_modifica_composicao_Click(TObject*) {
    if (!b_modifica_composicao->Enabled() || Q_Composicao->IsEmpty()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheComposicaoProduto->AlteraRegistro(Q_Composicao);
    controlaComposicaoGrupo();
}

void TF_ProdutosDetalhe::b_exclui_composicao_Click(TObject*) {
    if (!b_exclui_composicao->Enabled() || Q_Composicao->IsEmpty()) return;
    const Variant empresa = RetornaCampo("KORVA_MAT.ALMOXARIFADO", "codigo_empresa", "codigo_almoxarifado", "",
                                         Q_Composicao->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    if (existePedidoExpedido(SequencialProduto(), VarIsNull(empresa) ? 0 : empresa.AsDouble())) Abort();
    F_ProdutosDetalheComposicaoProduto->ExcluiRegistro(Q_Composicao);
    controlaComposicaoGrupo();
}

bool TF_ProdutosDetalhe::existePedidoExpedido(double sequencialProduto, double codigoEmpresa) {
    auto q = kit::CallQuery(
        {"SELECT /*PRG# 1737*/ COUNT(*) PRODUTO_EXPEDIDO", "  FROM KORVA_VEN.ITEM_PEDIDO I, KORVA_VEN.PEDIDO P",
         " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO", "   AND I.EXPEDIDO = 1",
         "   AND I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencialProduto);
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigoEmpresa);
    q->Open();
    if (q->Fields()[0]->AsInteger() == 0) return false;
    Application->MessageBox("Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o Produto " +
                                produtos_detalhe::Texto("CODIGO_PRODUTO") + ".",
                            "Atenção", MB_OK | MB_ICONWARNING);
    return true;
}

void TF_ProdutosDetalhe::Q_ComposicaoAfterInsert(TDataSet*) {
    Q_Composicao->FieldByName("SEQUENCIAL_COMPOSICAO")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_COMPOSICAO"));
    Q_Composicao->FieldByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
    for (const char* campo : {"BAIXA_ESTOQUE", "BONIFICADO", "PERCENTUAL_PESO"})
        Q_Composicao->FieldByName(campo)->SetAsInteger(0);
}

void TF_ProdutosDetalhe::Q_ComposicaoBeforePost(TDataSet*) {
    TQuery* linha = Q_Composicao;
    TF_ProdutosDetalheComposicaoProduto* dialogo = F_ProdutosDetalheComposicaoProduto;
    const Variant almoxarifado = linha->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    if (!AlmoxarifadoDaComposicao(SequencialProduto(), almoxarifado)) {
        MessageDlg(
            "ATENÇÃO: Almoxarifado inexistente ou não permitido ! É necessário informar o Almoxarifado Padrão ou "
            "algum pertencente aos Depósitos!",
            mtError, mbOK);
        if (dialogo && dialogo->DBEdit1->CanFocus()) dialogo->DBEdit1->SetFocus();
        Abort();
    }

    auto soma = kit::CallQuery({"SELECT /*PRG# 1737*/ NVL(SUM(NVL(C.PERCENTUAL_PESO, 0)), 0)",
                                "  FROM KORVA_VEN.COMPOSICAO C, KORVA_MAT.ALMOXARIFADO A",
                                " WHERE C.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
                                "   AND C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                "   AND C.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO",
                                "   AND C.SEQUENCIAL_COMPOSICAO <> :SEQUENCIAL_COMPOSICAO"});
    soma->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
    soma->ParamByName("CODIGO_ALMOXARIFADO")->SetValue(almoxarifado);
    soma->ParamByName("SEQUENCIAL_COMPOSICAO")->SetValue(linha->FieldByName("SEQUENCIAL_COMPOSICAO")->Value());
    soma->Open();
    const double peso = linha->FieldByName("PERCENTUAL_PESO")->AsFloat();
    if (Arredonda(2, soma->Fields()[0]->AsFloat() + peso) > Arredonda(2, 100)) {
        MessageDlg("A soma dos Percentuais para este produto e almoxarifado " + VarToStr(almoxarifado) +
                       " não pode ultrapassar 100%!",
                   mtError, mbOK);
        Abort();
    }

    auto componente = kit::CallQuery({"SELECT /*PRG# 1737*/ SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO",
                                      "  FROM KORVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"});
    componente->ParamByName("CODIGO_PRODUTO")->SetAsString(linha->FieldByName("CODIGO_PRODUTO")->AsString());
    componente->Open();
    if (componente->IsEmpty()) {
        MessageDlg("Produto não encontrado!", mtError, mbOK);
        Abort();
    }
    // The line stores the component the code names, whether or not its edit was left.
    linha->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->SetValue(componente->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    linha->FieldByName("DESCRICAO")->SetValue(componente->FieldByName("DESCRICAO")->Value());

    TField* percentual = linha->FieldByName("PERCENTUAL_PESO");
    const bool pergunta = linha->State() == dsInsert || percentual->OldValue() != percentual->Value();
    if (pergunta && peso == 0 && CampoProduto("ROMANEIO_COMPOSICAO")->AsFloat() == 0) {
        Application->MessageBox("ATENÇÃO: É Necessário informar o Percentual de Peso para a Composição",
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        Abort();
    }
}

void TF_ProdutosDetalhe::Q_ComposicaoAfterDelete(TDataSet*) {
    if (Q_Composicao->IsEmpty()) EscreveCampo(CampoProduto("ROMANEIO_COMPOSICAO"), Variant(0));
}

void TF_ProdutosDetalhe::DBCheckBox1Click(TObject*) {
    if (!Showing() || !DBCheckBox1->Checked() || !EmEdicao()) return;
    // Only a tick the user gives is checked; a product stored ticked opens as it is.
    TField* campo = CampoProduto("ROMANEIO_COMPOSICAO");
    if (!VarIsNull(campo->OldValue()) && campo->OldValue().AsDouble() == 1) return;
    auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ COUNT(*) FROM KORVA_VEN.COMPOSICAO C, KORVA_VEN.PRODUTO P",
                             " WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
                             "   AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    q->ParamByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    q->Open();
    if (q->Fields()[0]->AsInteger() > 0) return;
    MessageDlg("ATENÇÃO: Não é possível ativar este parametro pois não há Composições cadastradas para o produto!",
               mtError, mbOK);
    DBCheckBox1->SetChecked(false);
}

// ---- traceability composition

void TF_ProdutosDetalhe::Q_ComposicaoRastreabilidadeAfterInsert(TDataSet*) {
    Q_ComposicaoRastreabilidade->FieldByName("ID_COMPOSICAO_RASTREABILIDADE")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_COMPOSICAO_RASTREABILIDADE"));
    Q_ComposicaoRastreabilidade->FieldByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
}

void TF_ProdutosDetalhe::btnAddComposicaoRastClick(TObject*) {
    if (!btnAddComposicaoRast->Enabled()) return;
    const Variant escolhido = produtos_detalhe::PesquisaOutroProduto(
        "P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"", "KORVA_VEN.COMPOSICAO_RASTREABILIDADE",
        "SEQUENCIAL_PRODUTO_FILHO", " ORDER BY P.DESCRICAO", 1, 2, kOperadorFinalizado);
    if (VarIsNull(escolhido)) return;
    GravaProdutoEmEdicao();
    TQuery* q = Q_ComposicaoRastreabilidade;
    q->Insert();
    q->FieldByName("SEQUENCIAL_PRODUTO_FILHO")
        ->SetValue(RetornaCampo("KORVA_VEN.PRODUTO", "sequencial_produto", "codigo_produto", "", escolhido));
    produtos_detalhe::GravaLinhaJa(*q, {});
    Reabre(q, "SEQUENCIAL_PRODUTO", Variant(SequencialProduto()));
}

void TF_ProdutosDetalhe::btnExcluiComposicaoRastClick(TObject*) {
    if (!btnExcluiComposicaoRast->Enabled() || Q_ComposicaoRastreabilidade->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    kit::DeleteRecord(*Q_ComposicaoRastreabilidade, [this](int operacao) { CommitProduto(operacao); });
}

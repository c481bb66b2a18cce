#include "products/U_ProdutosDetalhe.h"

#include <cmath>
#include <memory>
#include <vector>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/U_ProdutosDetalheComposicaoProduto.h"
#include "products/U_ProdutosDetalheConversaoUnidade.h"
#include "products/U_ProdutosDetalheDescricao.h"
#include "products/U_ProdutosDetalheEnderecamento.h"
#include "products/U_ProdutosDetalheFornecimento.h"
#include "products/U_ProdutosDetalheGuiaEan13.h"
#include "products/U_ProdutosDetalheTabelaNutricional.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosWebHooks.h"

TF_ProdutosDetalhe* F_ProdutosDetalhe = nullptr;

using produtos_detalhe::EmEdicao;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::kAmarelo;
using produtos_detalhe::Reabre;
using produtos_detalhe::Registro;
using produtos_detalhe::Texto;

TF_ProdutosDetalhe::TF_ProdutosDetalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_ProdutosDetalhe");
    Caption = "Detalhes Produto";
    TDataSource* p = FonteProduto();

    Panel5 = Make<TPanel>(*this, "Panel5", this, {.Align = alTop});
    DBEdit1 = kit::Field<TDBEdit>(*this, "DBEdit1", Panel5, p, "CODIGO_PRODUTO");
    DBEdit1->OnEnter = On(this, &TF_ProdutosDetalhe::DBEdit1Enter);
    DBEdit1->OnExit = On(this, &TF_ProdutosDetalhe::DBEdit1Exit);
    Label1 = kit::Label(*this, "Label1", Panel5, "Código", DBEdit1);
    DBEdit8 = kit::Field<TDBEdit>(*this, "DBEdit8", Panel5, p, "DESCRICAO_PRODUTO");
    Label2 = kit::Label(*this, "Label2", Panel5, "Descrição", DBEdit8);
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel5, p, "DESCRICAO_CODIGO_MATERIAL");
    pnlSituacao = Make<TPanel>(*this, "pnlSituacao", Panel5, {.Visible = false});

    PageControl2 = Make<TPageControl>(*this, "PageControl2", this, {.Align = alClient});
    CriaInformacoesBasicas();
    CriaFichaTecnica();
    CriaComercial();
    CriaFiscal();
    CriaHistorico();
    CriaDescricoes();
    CriaCodigos();
    CriaBloqueios();
    CriaListasFichaTecnica();
    OnDestroy = On(this, &TF_ProdutosDetalhe::FormDestroy);
    // The look-ups come after the pages, as the resource has them.
    CriaBuscasInformacoesBasicas();
    CriaTipoPeca();
    CriaBuscasFiscais();
    CriaComposicaoCertificado();
    CriaEstoque();
    CriaDadosTecnicos();
    CriaTabelaNutricional();
    CriaEtiquetas();
    CriaFotos();
    CriaExpedicao();
    CriaComposicao();
    CriaSimilares();
}

TF_ProdutosDetalhe::~TF_ProdutosDetalhe() {
    if (F_ProdutosDetalhe == this) F_ProdutosDetalhe = nullptr;
}

// ---- life cycle

void TF_ProdutosDetalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    Application->CreateForm(F_ProdutosDetalheDescricao);
    Application->CreateForm(F_ProdutosDetalheComposicaoCertificado);
    Application->CreateForm(F_ProdutosDetalheGuiaEan13);
    Application->CreateForm(F_ProdutosDetalheEnderecamento);
    Application->CreateForm(F_ProdutosDetalheConversaoUnidade);
    Application->CreateForm(F_ProdutosDetalheFornecimento);
    Application->CreateForm(F_ProdutosDetalheTabelaNutricional);
    Application->CreateForm(F_ProdutosDetalheComposicaoProduto);
}

void TF_ProdutosDetalhe::FormDestroy(TObject*) {
    auto libera = [](auto*& dialogo) {
        if (auto* d = dialogo) {
            dialogo = nullptr;
            d->Free();
        }
    };
    libera(F_ProdutosDetalheDescricao);
    libera(F_ProdutosDetalheComposicaoCertificado);
    libera(F_ProdutosDetalheGuiaEan13);
    libera(F_ProdutosDetalheEnderecamento);
    libera(F_ProdutosDetalheConversaoUnidade);
    libera(F_ProdutosDetalheFornecimento);
    libera(F_ProdutosDetalheTabelaNutricional);
    libera(F_ProdutosDetalheComposicaoProduto);
    // The tree's nodes free their records through the form's handler, while the form is whole.
    TreeList1->Items().Clear();
}

void TF_ProdutosDetalhe::FormShow(TObject* Sender) {
    TQuery* r = Registro();
    TF_Produtos* lista = F_Produtos;
    V_ALTERANDO_ESTOQUE = false;
    v_codigo_produto_old = r->FieldByName("CODIGO_PRODUTO")->AsFloat();
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);

    const TDateTime hoje = RetornaDataServidor();
    dedtDataInicial->SetDate(hoje - 30);
    dedtDataFinal->SetDate(hoje);
    OnCommit = [this](int operacao) { CommitProduto(operacao); };

    const Variant sequencial = r->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    for (TQuery* q : {Q_TipoPeca, Q_movimentacao, Q_Tipolinha, Q_Tipo_Conservacao}) Reabre(q, nullptr, Variant());
    Reabre(Q_Descricao, "SEQUENCIAL_PRODUTO", sequencial);
    Reabre(Q_EAN13, "SEQUENCIAL_PRODUTO", sequencial);
    Reabre(Q_Composicao_Certificado, "SEQUENCIAL_PRODUTO", sequencial);
    Reabre(Q_Tabela_Nutricional, "SEQUENCIAL_PRODUTO", sequencial);
    Reabre(Q_RegistroRotulo, nullptr, Variant());
    Reabre(Q_Bloqueio, "CODIGO_MATERIAL", r->FieldByName("CODIGO_MATERIAL")->Value());

    if (lista->vUtilizaAprovacaoWorkflow) {
        Q_Bloqueio->First();
        if (!Q_Bloqueio->IsEmpty() && Q_Bloqueio->FieldByName("SITUACAO_APROVACAO")->AsString() == "P")
            MessageDlg(
                "Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo de "
                "Aprovação para realizar novas alterações!",
                mtWarning, mbOK);
        cxGridBloqueioDBBTV->Bands[1].Visible = true;
    } else {
        cxGridBloqueioDBBTV->OptionsView.ColumnAutoWidth = true;
        cxGridBloqueioDBBTV->Bands[1].Visible = false;
    }

    aplicaSituacaoAprovacao();
    // The stock rows are read after the locking, so the company rights of the first row hold.
    const Variant material = r->FieldByName("CODIGO_MATERIAL")->Value();
    for (TQuery* q : {Q_Enderecamento, Q_Conversao_Unidade, Q_Fornecimento}) Reabre(q, "CODIGO_MATERIAL", material);
    AbreArvoreItens();
    DBLookupComboBox1->SetKeyValue(r->FieldByName("id_tipo_conservacao")->Value());

    const bool pd = lista->vPermissaoProdutoPD;
    const bool pendente = vSituacaoAprovacao == "P";
    if (r->State() == dsInsert && pd && !pendente) {
        DBRGTipoClassificacao->ReadOnly = false;
        DBRGTipoClassificacao->SetEnabled(true);
        DBEdit3->SetEnabled(true);
        DBEdit3->Color = clWindow;
        b_unid_peso->SetEnabled(true);
    } else if (r->State() != dsInsert) {
        DBRGTipoClassificacao->ReadOnly = true;
        DBRGTipoClassificacao->SetEnabled(false);
        DBEdit3->SetEnabled(false);
        DBEdit3->Color = clMenu;
        b_unid_peso->SetEnabled(false);
    }
    PageControl2->SetActivePage(TabInformacoesBasica);
    pgEstoque->SetActivePage(tabEstoque);

    if (pd && !pendente) {
        const bool caixa = r->FieldByName("QUANTIDADE_CAIXA")->AsFloat() != 1;
        for (TDBEdit* e : {DBEdit6, DBEdit7, DBEdit16, dbPesoBrt, dbPesoLiq, dbEspecie, dbGrpICMS}) {
            e->ParentColor = caixa;
            if (!caixa) e->Color = clWindow;
            e->Font.Color = caixa ? clBtnFace : clBlack;
        }
        for (TDBCheckBox* c : {DBCheckBox1, DBCheckBox3}) {
            c->ParentColor = caixa;
            if (!caixa) c->Color = clBtnFace;
        }
        DBText9->Font.Color = caixa ? clBtnFace : clNavy;
    }
    DBCheckBox4Click(DBCheckBox4);

    auto q = kit::CallQuery();
    q->SQL().Add(
        "SELECT /*PRG# 1733*/ F.PERMITE_ALTERAR_TARA_PRODUTO FROM KORVA_RH.FUNCIONARIO F WHERE F.USERNAME = USER");
    try {
        q->Open();
        V_PERMITE_ALTERAR_TARA_PRODUTO = q->IsEmpty() ? 0 : q->Fields()[0]->AsFloat();
    } catch (const Exception&) {
        V_PERMITE_ALTERAR_TARA_PRODUTO = 0;
    }
    const bool taras = V_PERMITE_ALTERAR_TARA_PRODUTO != 0;
    if (!taras || (pd && !pendente)) {
        for (TDBEdit* e : {DBEdit12, DBEdit13, DBEdit7, DBEdit38, dbTaraVara, dbTaraBalancim, dbTaraGancheira})
            e->ReadOnly = !taras;
        dbCkGancheira->ReadOnly = !taras;
        b_embalagem->SetEnabled(taras);
    }

    DBEdit16Exit(DBEdit16);
    Variant valida = RetornaConfiguracao("VALIDAR_EAN_PRODUTO");
    if (!VarIsNull(valida) && valida.AsDouble() == 1) {
        DBEdit2->SetEnabled(false);
        DBEdit2->Color = clMenu;
    } else if (pd && !pendente) {
        DBEdit2->SetEnabled(true);
        DBEdit2->Color = clWindow;
    }
    cbxPesoPadraoClick(nullptr);
    // Stock already counted one way keeps that way.
    auto conta = kit::CallQuery({"SELECT /*PRG# 1733*/ 1 FROM KORVA_VEN.CONTA_CORRENTE_PRODUTO C",
                                 " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND ROWNUM = 1"});
    conta->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
    conta->Open();
    rgApuracaoExpedicao->ReadOnly = !conta->IsEmpty();
    const std::string documento = Trim(r->FieldByName("CAMINHO_DOCUMENTO")->AsString());
    lblNomeDocumento->Caption = documento.empty() ? "Nenhum" : documento.substr(documento.find_last_of("/\\") + 1);
    // The storage and movement controls follow the product's settings, not what the last opening left.
    if (pd && !pendente) {
        chkEnderecarClick(chkEnderecar);
        controlaFormaMovimentacao();
    }
    MostraComposicao(pd && !pendente);
    PageControl2->SetActivePageIndex(0);
    PageControl1->SetActivePageIndex(0);
    pgMovimentacao->SetActivePageIndex(0);
    pgFichaTecnica->SetActivePageIndex(0);
    pgProdutosComercial->SetActivePageIndex(0);
    OrdenaBotoesToolBar(ToolBar1);
    inicializaRegrasEntradaSaida();
    // The rules start by enabling their controls; the movement page stays locked for a user without the
    // development right and while approval is pending.
    if (!pd || pendente) AlternaEdicaoControles(TabMovimentacao, false);
    FValoresMostrados.clear();
    if (r->State() == dsEdit)
        for (int i = 0; i < r->FieldCount(); ++i) FValoresMostrados.push_back(VarToStr(r->Fields()[i]->Value()));
}

bool TF_ProdutosDetalhe::ProdutoAlterado() {
    TQuery* r = Registro();
    if (!r || !r->Active()) return false;
    if (r->UpdatesPending()) return true;
    if (r->State() != dsEdit || FValoresMostrados.size() != static_cast<size_t>(r->FieldCount()))
        return RegistroAlterado(r);
    for (int i = 0; i < r->FieldCount(); ++i) {
        TField* f = r->Fields()[i];
        if (f->IsBlob()) {
            if (auto* b = dynamic_cast<TBlobField*>(f); b && b->Modified) return true;
            continue;
        }
        const std::string valor = VarToStr(f->Value());
        if (valor != VarToStr(f->OldValue()) && valor != FValoresMostrados[static_cast<size_t>(i)]) return true;
    }
    return false;
}

void TF_ProdutosDetalhe::FormClose(TObject*, TCloseAction& Action) {
    TQuery* r = MainTable.get();
    // A value typed into the focused edit reaches the record (through the edit's exit) before the record
    // is tested for changes. An exit that refuses the value has shown why; the question still comes, so
    // the change can be discarded. An edit only entered keeps its exit for later.
    auto* digitado = dynamic_cast<TDBEdit*>(ActiveControl());
    if (r && !NO_Update && r->Active() && IsEditState(r->State()) && digitado && digitado->Modified) {
        try {
            ExecutaOnExit();
        } catch (const EAbort&) {
        }
    }
    if (r && !NO_Update && r->CachedUpdates() && ProdutoAlterado()) {
        switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel)) {
            case mrYes:
                Grava();
                F_Produtos->ValidarTabelasFilhasProduto = true;
                F_Produtos->validaTabelasFilhasProduto();
                F_Produtos->atualizaNumeroRevisaoFichaTecnica(r->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
                break;
            case mrNo:
                Cancela();
                break;
            default:
                Action = caNone;
                return;
        }
    }
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
}

void TF_ProdutosDetalhe::B_NovoClick(TObject*) {}

void TF_ProdutosDetalhe::Novo1Click(TObject*) {}

void TF_ProdutosDetalhe::B_GravaClick(TObject* Sender) {
    F_Produtos->ValidarTabelasFilhasProduto = true;
    TF_DetailGrid2::B_GravaClick(Sender);
    TQuery* r = Registro();
    if (r->Active() && r->State() == dsInsert) F_Produtos->ValidarTabelasFilhasProduto = false;
}

void TF_ProdutosDetalhe::DBEdit1Enter(TObject*) {
    v_codigo_produto_old = Registro()->FieldByName("CODIGO_PRODUTO")->AsFloat();
}

void TF_ProdutosDetalhe::DBEdit1Exit(TObject*) {
    TQuery* r = Registro();
    if (DBEdit1->CanFocus() && IsEditState(r->State()))
        F_Produtos->validaCodigoProduto(r->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat(),
                                        r->FieldByName("CODIGO_PRODUTO")->AsFloat());
    GeraCodigoBarras();
}

// Runs inside the save's transaction, before the commit: a send that fails undoes the save, and
// EnviaWebHooks stays "S" so the next save sends again.
void TF_ProdutosDetalhe::CommitProduto(int Operacao) {
    if (Operacao != kit::kSaveOperation || !WebHooksHabilitado || (Tipo_Operacao != "I" && Tipo_Operacao != "U") ||
        EnviaWebHooks != "S")
        return;
    try {
        vcl::Owned<TProdutos> produtos(vcl::CreateForm<TProdutos>(nullptr));
        const std::string resultado =
            produtos->Post_Produto_Novo(Registro()->FieldByName("sequencial_produto")->AsString(), Tipo_Operacao, "N");
        if (resultado != "OK") throw Exception(resultado);
        EnviaWebHooks = "N";
    } catch (const std::exception& e) {
        throw Exception(std::string("Erro ao comunicar com o WebHooks ") + e.what());
    }
}

void TF_ProdutosDetalhe::Grava() {
    WebHooksHabilitado = RecursoApiHabilitado(TProdutos::kApi, TProdutos::kRecurso);
    TF_DetailGrid2::Grava();
}

// ---- locking

void TF_ProdutosDetalhe::AlternaEdicaoControles(TWinControl* container, bool habilita) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && w->ControlCount() > 0 && !dynamic_cast<TRadioGroup*>(w)) AlternaEdicaoControles(w, habilita);
        if (auto* e = dynamic_cast<TCustomEdit*>(c); e && (dynamic_cast<TDBEdit*>(c) || dynamic_cast<TEdit*>(c))) {
            e->ReadOnly = !habilita;
            e->Color = habilita ? clWindow : clBtnFace;
        } else if (dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButton*>(c) ||
                   dynamic_cast<TGroupBox*>(c) || dynamic_cast<TRadioGroup*>(c) || dynamic_cast<TCheckBox*>(c) ||
                   dynamic_cast<TDBLookupComboBox*>(c) || dynamic_cast<TCustomComboBox*>(c)) {
            c->SetEnabled(habilita);
        }
    }
}

// The areas the development right unlocks; a product awaiting approval locks them as well.
std::vector<TWinControl*> TF_ProdutosDetalhe::AreasDesenvolvimento() const {
    return {Panel5,
            TabInformacoesBasica,
            Panel15,
            tabTaras,
            tabEmbalagem,
            tabPeso,
            tabEtiquetas,
            tabEstocagem,
            tabRend,
            tabInsumos,
            tabExpedicao,
            TabMovimentacao,
            pnlBotaoIdiomas,
            pnlBotaoGTIN,
            Panel7,
            Panel2,
            pnlBotaoSimilares,
            pnlBotaoSimilaresPallet,
            GroupBox1,
            Panel28,
            Panel19,
            Panel1,
            pnlBotaoTabelaNutricional,
            GroupBoxIngredientes,
            pnlBotaoMicrobiologio,
            pnlBotaoQualidade,
            pnlBotaoEstoque,
            pnlBotaoConversaoUnidade,
            pnlBotaoCompra,
            pnlBotaoProduto,
            pnlBotaoEmbalagemPrimaria,
            pnlBotaoEmbalagemSecundaria,
            GroupBox5,
            GroupBox6,
            GroupBox12,
            GroupBox13};
}

// The areas the fiscal right unlocks.
std::vector<TWinControl*> TF_ProdutosDetalhe::AreasFiscais() const {
    return {Panel14, tabFaturamento, tabEFD, tabCombustivel, pnlBotaoCertificadoGuiaTransito, Panel4};
}

void TF_ProdutosDetalhe::aplicaPermissoes() {
    for (TWinControl* area : AreasDesenvolvimento()) AlternaEdicaoControles(area, F_Produtos->vPermissaoProdutoPD);
    LiberaEdicaoGrades(F_Produtos->vPermissaoProdutoPD);
    for (TWinControl* area : AreasFiscais()) AlternaEdicaoControles(area, F_Produtos->vPermissaoProdutoFISCAL);
    LiberaFotos(F_Produtos->vPermissaoProdutoPD);
}

void TF_ProdutosDetalhe::aplicaSituacaoAprovacao() {
    vSituacaoAprovacao = F_Produtos->retornaSituacaoAprovacao(Registro()->FieldByName("codigo_material")->AsFloat());
    if (vSituacaoAprovacao != "P") {
        aplicaPermissoes();
        return;
    }
    for (TWinControl* area : AreasDesenvolvimento()) AlternaEdicaoControles(area, false);
    for (TWinControl* area : AreasFiscais()) AlternaEdicaoControles(area, false);
    LiberaEdicaoGrades(false);
    LiberaFotos(false);
}

void TF_ProdutosDetalhe::LiberaEdicaoGrades(bool habilita) {
    DBEdit4->SetEnabled(habilita);
    cxgRegistroRotulo->SetEnabled(habilita);
    for (TcxGridDBTableView* v : {cxGridDBTableViewMicrobiologico, cxGridDBTableViewQualidade})
        v->OptionsData.Editing = habilita;
}

// ---- helpers of the tabs

double TF_ProdutosDetalhe::Arredonda(unsigned casas, double valor) {
    return std::nearbyint(valor * std::pow(10.0, casas)) / std::pow(10.0, casas);
}

bool TF_ProdutosDetalhe::somenteNumeros(const std::string& texto) {
    for (char c : texto)
        if (!((c >= '0' && c <= '9') || c == 8 || c == 13 || c == 27)) return false;
    return true;
}

void TF_ProdutosDetalhe::GravaProdutoEmEdicao() {
    TQuery* r = Registro();
    if (r->Active() && IsEditState(r->State())) {
        Grava();
        r->Edit();
    }
}

void TF_ProdutosDetalhe::GravaProdutoAntesDoFilho() {
    struct Religa {
        TF_Produtos* lista;
        ~Religa() { lista->ValidarTabelasFilhasProduto = true; }
    } religa{F_Produtos};
    F_Produtos->ValidarTabelasFilhasProduto = false;
    GravaProdutoEmEdicao();
}

void TF_ProdutosDetalhe::ClicaSeHabilitado(TSpeedButton* botao) {
    if (botao->Enabled()) botao->Click();
}

void TF_ProdutosDetalhe::BotaoEstoque(TSpeedButton* botao, TF_DetailGrid2* dialogo,
                                      void (TF_DetailGrid2::*operacao)(TQuery*), TQuery* linhas) {
    if (!botao->Enabled()) return;
    struct Desliga {
        bool& flag;
        ~Desliga() { flag = false; }
    } desliga{V_ALTERANDO_ESTOQUE};
    V_ALTERANDO_ESTOQUE = true;
    GravaProdutoAntesDoFilho();
    (dialogo->*operacao)(linhas);
}

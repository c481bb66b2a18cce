#include "products/U_Produtos.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/cursor.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Motivo_Bloqueio.h"
#include "products/U_ProdutosCopiar.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_Produtos_SQL.h"
#include "products/U_RFichaTecnica.h"

TF_Produtos* F_Produtos = nullptr;

namespace {

template <size_t N>
void Lines(TStrings& to, const char* const (&lines)[N]) {
    to.Clear();
    for (const char* l : lines) to.Add(l);
}

// The database user in the rights messages.
std::string Permissao(const std::string& acao) {
    return "Usuário (" + RetornaUsuario() + ") não possui permissão para " + acao +
           ". Verifique o cadastro de Permissão Produto.";
}

struct Coluna {
    const char* Caption;
    const char* Field;
    int Band;
};
const Coluna kColunas[] = {
    {"Situação", "DESCRICAO_SITUACAO", 0},
    {"Solicitação", "DESCRICAO_SOLICITACAO_WORKFLOW", 0},
    {"Código", "CODIGO_PRODUTO", 0},
    {"Descrição", "DESCRICAO_PRODUTO", 0},
    {"Und.", "CODIGO_UNIDADE_MEDIDA", 0},
    {"Identificação", "DESCRICAO_IDENTIFICACAO", 0},
    {"Família", "FAMILIA", 0},
    {"Grupo", "GRUPO", 0},
    {"NCM", "CODIGO_NCM", 0},
    {"Depósito", "CODIGO_ALMOXARIFADO", 0},
    {"Almoxarifado", "DESCRICAO_ALMOXARIFADO", 0},
    {"Data Criação", "DATA_CRIACAO", 0},
    {"Usuário Criação", "USUARIO_CRIACAO", 0},
    {"Data Alteração", "DATA_ALTERACAO", 0},
    {"Usuário Alteração", "USUARIO_ALTERACAO", 0},
    {"Situação", "DESCRICAO_SITUACAO_APROVACAO", 1},
    {"Usuário", "USUARIO_APROVACAO_HISTORICO", 1},
    {"Data", "DATA_APROVACAO_HISTORICO", 1},
};

const char* const kOperadores[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

TcxGridDBColumn* ColunaSolicitacao(TcxGridDBTableView* view) {
    return view->GetColumnByFieldName("DESCRICAO_SOLICITACAO_WORKFLOW");
}

}  // namespace

TF_Produtos::TF_Produtos(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_Produtos");
    Caption = "Cadastro de Produtos";
    WindowState = wsMaximized;

    B_Novo->OnClick = On(this, &TF_Produtos::B_NovoClick);
    B_Filtro->SetVisible(false);
    B_Print->SetEnabled(true);
    b_bloquear = Make<TSpeedButton>(*this, "b_bloquear", ToolBar1,
                                    {.Caption = "&Bloquear",
                                     .Hint = "Bloquear /Desbloquear Produtos",
                                     .OnClick = On(this, &TF_Produtos::b_bloquearClick)});
    btnCopiar = Make<TSpeedButton>(
        *this, "btnCopiar", ToolBar1,
        {.Caption = "&Copiar", .Hint = "Copiar Produtos", .OnClick = On(this, &TF_Produtos::btnCopiarClick)});
    btnLocalizar = Make<TSpeedButton>(
        *this, "btnLocalizar", ToolBar1,
        {.Caption = "&Localizar", .Hint = "Atualizar Tela", .OnClick = On(this, &TF_Produtos::btnLocalizarClick)});

    pnlPesquisa = Make<TPanel>(*this, "pnlPesquisa", this, {.Align = alTop, .Height = 48});
    Label1 = Make<TLabel>(*this, "Label1", pnlPesquisa, {.Caption = "&Campo"});
    ComboBox1 = Make<TComboBox>(*this, "ComboBox1", pnlPesquisa, {.TabOrder = 0},
                                [](TComboBox& c) { c.Style = csDropDownList; });
    Label1->FocusControl = ComboBox1;
    Label2 = Make<TLabel>(*this, "Label2", pnlPesquisa, {.Caption = "&Operador"});
    ComboBox2 = Make<TComboBox>(*this, "ComboBox2", pnlPesquisa, {.TabOrder = 1}, [](TComboBox& c) {
        c.Style = csDropDownList;
        for (const char* o : kOperadores) c.Items.Add(o);
    });
    Label2->FocusControl = ComboBox2;
    Label3 = Make<TLabel>(*this, "Label3", pnlPesquisa, {.Caption = "Co&nteúdo"});
    Word_Search = Make<TEdit>(*this, "Word_Search", pnlPesquisa,
                              {.TabOrder = 2,
                               .OnClick = On(this, &TF_Produtos::Word_SearchEnter),
                               .OnEnter = On(this, &TF_Produtos::Word_SearchEnter),
                               .OnExit = On(this, &TF_Produtos::btnLocalizarClick)});
    Label3->FocusControl = Word_Search;
    lblSituacao = Make<TLabel>(*this, "lblSituacao", pnlPesquisa, {.Caption = "Situação"});
    cmbSituacao =
        Make<TcxComboBox>(*this, "cmbSituacao", pnlPesquisa,
                          {.TabOrder = 3, .Items = {"Todos", "Bloqueados", "Desbloqueados"}}, [this](TcxComboBox& c) {
                              c.Style = csDropDownList;
                              c.SetItemIndex(0);
                              c.Properties.OnCloseUp = kit::On(this, &TF_Produtos::cmbSituacaoPropertiesCloseUp);
                          });
    lblSituacao->FocusControl = cmbSituacao;
    ckbFiltrosDinamicos = Make<TCheckBox>(*this, "ckbFiltrosDinamicos", pnlPesquisa,
                                          {.Caption = "Ativar os filtros dinâmicos da grade de dados", .TabOrder = 4});

    TabControl = Make<TTabControl>(*this, "TabControl", this,
                                   {.Align = alClient, .OnChange = On(this, &TF_Produtos::TabControlChange)});
    grdMaterial = Make<TcxGrid>(*this, "grdMaterial", TabControl, {.Align = alClient});
    grdMaterialDBTableView1 = Make<TcxGridDBBandedTableView>(*this, "grdMaterialDBTableView1");
    grdMaterialDBTableView1->SetParent(grdMaterial);
    grdMaterialDBTableView1->OptionsData.Editing = false;
    grdMaterialDBTableView1->OptionsData.Inserting = false;
    grdMaterialDBTableView1->OptionsData.Deleting = false;
    grdMaterialDBTableView1->Bands.Add().Caption = "";
    grdMaterialDBTableView1->Bands.Add().Caption = "Aprovação";
    for (const Coluna& c : kColunas) {
        auto* col = Make<TcxGridDBBandedColumn>(*this, std::string("grdMaterialDBTableView1") + c.Field);
        col->Caption = c.Caption;
        col->DataBinding.FieldName = c.Field;
        col->Position.BandIndex = c.Band;
        col->SetParent(grdMaterialDBTableView1);
    }
    grdMaterialDBTableView1Tipo = Make<TcxGridDBBandedColumn>(*this, "grdMaterialDBTableView1Tipo");
    grdMaterialDBTableView1Tipo->DataBinding.FieldName = "ATIVO";
    grdMaterialDBTableView1Tipo->Visible = false;
    grdMaterialDBTableView1Tipo->SetParent(grdMaterialDBTableView1);
    grdMaterialDBTableView1->OnDblClick = On(this, &TF_Produtos::grdMaterialDBTableView1DblClick);
    grdMaterialDBTableView1->OnCustomDrawCell = On(this, &TF_Produtos::grdMaterialDBTableView1CustomDrawCell);

    pnlAguarde = Make<TPanel>(*this, "pnlAguarde", TabControl, {.Visible = false});
    lblAguarde = Make<TLabel>(*this, "lblAguarde", pnlAguarde, {.Caption = "Aguarde, carregando os dados ..."});
    ProgressBar1 = Make<TProgressBar>(*this, "ProgressBar1", pnlAguarde);

    MudarFoco1 = Make<TMenuItem>(*this, "MudarFoco1", PopupMenu1,
                                 {.Caption = "Alterar Foco",
                                  .Visible = false,
                                  .ShortCut = "Ctrl+Tab",
                                  .OnClick = On(this, &TF_Produtos::MudarFoco1Click)});
    Bloquear1 = Make<TMenuItem>(
        *this, "Bloquear1", PopupMenu1,
        {.Caption = "&Bloquear", .ShortCut = "Ctrl+B", .OnClick = On(this, &TF_Produtos::Bloquear1Click)});
    Copiar1 =
        Make<TMenuItem>(*this, "Copiar1", PopupMenu1,
                        {.Caption = "&Copiar", .ShortCut = "Ctrl+C", .OnClick = On(this, &TF_Produtos::Copiar1Click)});

    Q_Produto = kit::Query(*this, "Q_Produto", produto_sql::kQ_Produto);
    Q_Produto->SetCachedUpdates(true);
    // Design-time values, so the query opens before the first load binds them.
    Q_Produto->ParamByName("UTILIZA_WORKFLOW")->SetAsInteger(0);
    Q_Produto->ParamByName("SITUACAO_APROVACAO_HISTORICO")->SetAsString("A");
    Upd_Produto = Make<TUpdateSQL>(*this, "Upd_Produto", {}, [](TUpdateSQL& u) {
        Lines(u.InsertSQL(), produto_sql::kInsert);
        Lines(u.ModifySQL(), produto_sql::kModify);
        Lines(u.DeleteSQL(), produto_sql::kDelete);
    });
    Q_Produto->SetUpdateObject(Upd_Produto);
    Q_Produto->BeforeOpen = On(this, &TF_Produtos::Q_ProdutoBeforeOpen);
    Q_Produto->AfterOpen = On(this, &TF_Produtos::Q_ProdutoAfterOpen);
    Q_Produto->AfterInsert = On(this, &TF_Produtos::Q_ProdutoAfterInsert);
    Q_Produto->BeforePost = On(this, &TF_Produtos::Q_ProdutoBeforePost);
    Q_Produto->AfterScroll = On(this, &TF_Produtos::Q_ProdutoAfterScroll);
    DSQ_Produto = Make<TDataSource>(*this, "DSQ_Produto", {}, [this](TDataSource& d) { d.SetDataSet(Q_Produto); });
    grdMaterialDBTableView1->DataController.DataSource = DSQ_Produto;

    Q_PermissaoProduto = kit::Query(*this, "Q_PermissaoProduto",
                                    {"SELECT /*PRG# 1733*/ P.PESQUISA_DESENVOLVIMENTO, P.FISCAL",
                                     "  FROM KORVA_VEN.PERMISSAO_PRODUTO P", " WHERE P.USUARIO = :USUARIO"});
    Q_ParametroMaterial =
        kit::Query(*this, "Q_ParametroMaterial",
                   {"SELECT /*PRG# 1733*/ NVL(P.UTILIZA_WORKFLOW_PRODUTOS, 0) UTILIZA_WORKFLOW_PRODUTOS",
                    "  FROM KORVA_MAT.PARAMETRO_MATERIAIS P", " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    Q_Bloquear = kit::Query(
        *this, "Q_Bloquear",
        {"INSERT /*PRG# 1733*/ INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL",
         "SELECT :ID_HISTORICO_BLOQUEIO_MATERIAL, :CODIGO_MATERIAL, SYSDATE, M.DESCRICAO, :TIPO, USER,",
         "       M.ID_MOTIVO_BLOQUEIO_MATERIAL, :SITUACAO_APROVACAO, NULL, NULL, :SETOR_APROVACAO, :CODIGO_EMPRESA",
         "  FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL M",
         " WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL"});
    cxGridBandTV = grdMaterialDBTableView1;
}

TF_Produtos::~TF_Produtos() {
    if (F_Produtos == this) F_Produtos = nullptr;
}

// ---- creation, show, destruction

void TF_Produtos::FormCreate(TObject* Sender) {
    vAtivaCadProdutoSuprimento = true;
    Variant ativa = RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    if (VarIsNull(ativa) || ativa.AsDouble() != 1) {
        vAtivaCadProdutoSuprimento = false;
        MessageDlg(
            "É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
            "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ",
            mtError, mbOK);
        PostClose();
        return;
    }
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Produto;
    SQLProduto = Q_Produto->SQL().Text();
    Application->CreateForm(F_ProdutosDetalhe);
}

void TF_Produtos::FormShow(TObject* Sender) {
    WindowState = wsMaximized;
    filtrosDinamicosAtivos = false;
    if (vAtivaCadProdutoSuprimento) {
        ColunaSolicitacao(grdMaterialDBTableView1)->Visible = false;
        ValidarTabelasFilhasProduto = true;
        ComboBox1->Items.Clear();
        for (const char* campo : {"Código Produto", "Produto", "Código Familia", "Familia", "Código Grupo", "Grupo",
                                  "NCM", "Código Barra Produto", "Classificação Fiscal Produto", "Data Criação",
                                  "Usuário Criação", "Data Alteração", "Usuário Alteração"})
            ComboBox1->Items.Add(campo);
        ComboBox1->SetItemIndex(1);
        ComboBox2->SetItemIndex(0);
        // What the list's after-open reads (the rights and the workflow switch) is read without the list,
        // which carregaProdutos opens once below; the base's show then finds it open.
        Q_Produto->Close();
        Q_ProdutoAfterOpen(Q_Produto);
    }
    TabControl->Tabs.Clear();
    if (vUtilizaAprovacaoWorkflow) {
        for (const char* aba : {"Aprovados", "Aguardando Aprovação", "Reprovados"}) TabControl->Tabs.Add(aba);
        TabControl->SetTabIndex(0);
        grdMaterialDBTableView1->Bands[1].Visible = true;
    } else {
        grdMaterialDBTableView1->Bands[1].Visible = false;
    }
    carregaProdutos(true);
    if (vAtivaCadProdutoSuprimento) TF_EntryGrid2::FormShow(Sender);
}

void TF_Produtos::FormDestroy(TObject* Sender) {
    if (!vAtivaCadProdutoSuprimento) return;
    TF_EntryGrid2::FormDestroy(Sender);
    if (F_ProdutosDetalhe) {
        TF_ProdutosDetalhe* detalhe = F_ProdutosDetalhe;
        F_ProdutosDetalhe = nullptr;
        detalhe->Free();
    }
}

// ---- loading the list

namespace {

// The session's date and time formats written as the engine's TO_CHAR masks.
std::string MascaraData(const std::string& formato) {
    static const std::pair<const char*, const char*> kPartes[] = {
        {"yyyy", "YYYY"}, {"yy", "YY"},  {"mm", "MM"}, {"m", "MM"}, {"dd", "DD"}, {"d", "DD"},
        {"hh", "HH24"},   {"h", "HH24"}, {"nn", "MI"}, {"n", "MI"}, {"ss", "SS"}, {"s", "SS"},
    };
    std::string mascara;
    for (size_t i = 0; i < formato.size();) {
        bool achou = false;
        for (const auto& [de, para] : kPartes) {
            const size_t n = std::char_traits<char>::length(de);
            if (LowerCase(formato.substr(i, n)) == de) {
                mascara += para;
                i += n;
                achou = true;
                break;
            }
        }
        if (achou) continue;
        const char c = formato[i++];
        if (c == '/')
            mascara += FormatSettings.DateSeparator;
        else if (c == ':')
            mascara += FormatSettings.TimeSeparator;
        else if (c != '"' && c != '\'')
            mascara += c;
    }
    return mascara;
}

// A LIKE on a date or number column compares the text the grid shows: the date in the session's format
// (its time only when it has one), the number as the session writes it.
std::string ColunaComoTexto(const std::string& coluna) {
    if (coluna == "data_criacao_produto" || coluna == "data_alteracao_produto") {
        const std::string data = MascaraData(FormatSettings.ShortDateFormat);
        const std::string hora = data + " " + MascaraData(FormatSettings.LongTimeFormat);
        return "CASE WHEN " + coluna + " = TRUNC(" + coluna + ") THEN TO_CHAR(" + coluna + ", '" + data +
               "') ELSE TO_CHAR(" + coluna + ", '" + hora + "') END";
    }
    if (coluna == "codigo_familia" || coluna == "codigo_grupo") return "TO_CHAR(" + coluna + ")";
    return coluna;
}

bool OperadorLike(const std::string& operador) {
    return operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado";
}

}  // namespace

std::string TF_Produtos::Predicado(const std::string& operador, const std::string& valor) {
    (void)valor;
    if (OperadorLike(operador)) return "LIKE :CONTEUDO ";
    for (const char* o : kOperadores)
        if (operador == o) return operador + " :CONTEUDO ";
    throw Exception("Operador de pesquisa inválido: " + operador);
}

std::string TF_Produtos::ValorPredicado(const std::string& operador, const std::string& valor) {
    const std::string v = Trim(valor);
    if (operador == "Contendo") return "%" + v + "%";
    if (operador == "Iniciado") return v + "%";
    if (operador == "Finalizado") return "%" + v;
    return v;
}

std::string TF_Produtos::NomeCampo(const std::string& campo) {
    static const std::pair<const char*, const char*> kCampos[] = {
        {"Código Produto", "codigo_produto"},
        {"Produto", "descricao_produto"},
        {"Código Familia", "codigo_familia"},
        {"Familia", "familia"},
        {"Código Grupo", "codigo_grupo"},
        {"Grupo", "grupo"},
        {"NCM", "codigo_ncm"},
        {"Código Barra Produto", "codigo_barra_produto"},
        {"Classificação Fiscal Produto", "Classificacao_Fiscal_Produto"},
        {"Data Criação", "data_criacao_produto"},
        {"Usuário Criação", "usuario_criacao_produto"},
        {"Data Alteração", "data_alteracao_produto"},
    };
    for (const auto& [nome, coluna] : kCampos)
        if (campo == nome) return coluna;
    return "usuario_alteracao_produto";
}

bool TF_Produtos::habilitaFiltrosDinamicos(bool valor) {
    for (int i = 0; i < grdMaterialDBTableView1->ColumnCount(); ++i) {
        grdMaterialDBTableView1->Columns(i)->Options.Filtering = valor;
        grdMaterialDBTableView1->Columns(i)->Options.Sorting = valor;
    }
    return valor;
}

void TF_Produtos::carregaProdutos(bool manterFiltros) {
    if (FCarregando) return;
    FCarregando = true;
    auto& modo = grdMaterialDBTableView1->DataController.DataModeController;
    auto termina = [&] {
        ProgressBar1->Position = 100;
        Application->ProcessMessages();
        pnlAguarde->SetVisible(false);
        Screen->SetCursor(crDefault);
        FCarregando = false;
    };
    vcl::ScopeExit restaura([&] { termina(); });
    Application->ProcessMessages();
    habilitaFiltrosDinamicos(false);
    modo.GridMode = true;
    pnlAguarde->SetVisible(true);
    Screen->SetCursor(crSQLWait);

    Q_Produto->Close();
    Q_Produto->SQL().SetText(SQLProduto);
    ProgressBar1->Min = 0;
    ProgressBar1->Max = 100;
    ProgressBar1->Position = 0;
    lblAguarde->Caption = "Aguarde, carregando os dados ...";
    Application->ProcessMessages();

    const std::string conteudo = AnsiUpperCase(Word_Search->Text());
    if (!conteudo.empty()) {
        SubstituiTextoLinhas(*Q_Produto, "ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)", "");
        const std::string operador = ComboBox2->Text();
        const std::string coluna = NomeCampo(ComboBox1->Text());
        Q_Produto->SQL().Add(" AND " + (OperadorLike(operador) ? ColunaComoTexto(coluna) : coluna) + " " +
                             Predicado(operador, conteudo));
        Q_Produto->SQL().Add(" ORDER BY TO_NUMBER(V.CODIGO_PRODUTO) ");
        TParam* p = Q_Produto->ParamByName("CONTEUDO");
        p->DataType = ftString;
        p->SetAsString(ValorPredicado(operador, conteudo));
    }

    TcxGridDBColumn* solicitacao = ColunaSolicitacao(grdMaterialDBTableView1);
    std::string situacao = "A";
    switch (TabControl->TabIndex()) {
        case 1:
            situacao = "P";
            break;
        case 2:
            situacao = "R";
            break;
        default:
            break;
    }
    solicitacao->Visible = TabControl->TabIndex() == 1;
    Q_Produto->ParamByName("SITUACAO_APROVACAO_HISTORICO")->SetAsString(situacao);
    Q_Produto->ParamByName("UTILIZA_WORKFLOW")->SetAsInteger(vUtilizaAprovacaoWorkflow ? 1 : 0);

    ProgressBar1->Position = 15;
    Q_Produto->Open();
    ProgressBar1->Position = 33;
    Application->ProcessMessages();

    if (manterFiltros) {
        ProgressBar1->Position = 66;
        if (filtrosDinamicosAtivos) modo.GridMode = false;
        habilitaFiltrosDinamicos(filtrosDinamicosAtivos);
    } else if (ckbFiltrosDinamicos->Checked()) {
        lblAguarde->Caption = "Aguarde, preparando os filtros dinâmicos ...";
        Q_Produto->Last();
        Q_Produto->First();
        ProgressBar1->Position = 66;
        modo.GridMode = false;
        filtrosDinamicosAtivos = habilitaFiltrosDinamicos(true);
    } else {
        filtrosDinamicosAtivos = habilitaFiltrosDinamicos(false);
    }
}

void TF_Produtos::localizaProdutoInsercao(double sequencialProduto, const std::string& situacaoAprovacao) {
    if (vUtilizaAprovacaoWorkflow)
        TabControl->SetTabIndex(situacaoAprovacao == "A" ? 0 : situacaoAprovacao == "P" ? 1 : 2);
    carregaProdutos(true);
    Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(sequencialProduto));
}

// A reopen reads the rows afresh, so a bookmark taken before it names no row after it: the row is found again
// by its key. A product the list no longer shows leaves the list on its first row.
void TF_Produtos::reabreMantendoPosicao() {
    const Variant chave = Q_Produto->IsEmpty() ? Variant() : Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    Q_Produto->Close();
    Q_Produto->Open();
    if (!VarIsNull(chave)) Q_Produto->Locate("SEQUENCIAL_PRODUTO", chave);
}

// ---- the record: opening, defaults, validation

void TF_Produtos::Q_ProdutoBeforeOpen(TDataSet*) {
    static const char* const kAtivo[] = {"T", "B", "D"};
    const int i = cmbSituacao->ItemIndex();
    Q_Produto->ParamByName("ATIVO")->SetAsString(i >= 0 && i < 3 ? kAtivo[i] : "T");
}

void TF_Produtos::Q_ProdutoAfterOpen(TDataSet*) {
    auto formato = [this](std::initializer_list<const char*> campos, const char* mascara) {
        for (const char* c : campos)
            if (TField* f = Q_Produto->FindField(c)) f->DisplayFormat = mascara;
    };
    formato({"peso_bruto", "peso_liquido", "PESO_EXPED_MINIMO", "PESO_EXPED_MAXIMO"}, "#0.000");
    formato({"aliquota_icms", "aliquota_ipi", "credito_presumido"}, "##0.00");
    formato({"volume", "PERCENTUAL_LIMITE_PESO"}, ",0.00");
    formato({"peso_embalagem", "embalagem_individual", "embalagem_coletiva", "Tara_Producao", "rendimento_padrao",
             "TARA_CARRETILHA", "VARIACAO_PESO_PADRAO_MINIMO", "VARIACAO_PESO_PADRAO_MAXIMO", "limite_peso_minimo",
             "limite_peso_maximo", "TARA_VARA", "TARA_BALANCIM", "PESO_PECA_MINIMO", "PESO_PECA_MAXIMO"},
            ",0.000");
    formato({"TARA_GANCHEIRA"}, ",0.0");
    formato({"RENDIMENTO_PADRAO", "RENDIMENTO_REPROCESSO"}, "#0.00 %");
    formato({"NUMERO_REVISAO"}, "#000");

    Q_PermissaoProduto->Close();
    Q_PermissaoProduto->ParamByName("USUARIO")->SetAsString(RetornaUsuario());
    Q_PermissaoProduto->Open();
    const bool permissao = !Q_PermissaoProduto->IsEmpty();
    vPermissaoProdutoPD = permissao && Q_PermissaoProduto->FieldByName("PESQUISA_DESENVOLVIMENTO")->AsFloat() == 1;
    vPermissaoProdutoFISCAL = permissao && Q_PermissaoProduto->FieldByName("FISCAL")->AsFloat() == 1;

    Q_ParametroMaterial->Close();
    Q_ParametroMaterial->ParamByName("CODIGO_EMPRESA")->SetValue(RetornaEmpresa());
    Q_ParametroMaterial->Open();
    vUtilizaAprovacaoWorkflow = !Q_ParametroMaterial->IsEmpty() &&
                                Q_ParametroMaterial->FieldByName("UTILIZA_WORKFLOW_PRODUTOS")->AsFloat() == 1;
}

double TF_Produtos::retornaProximoCodigoMaterial() {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ 1 FROM KORVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    for (;;) {
        const double codigo = ProximoSequencial("KORVA_MAT.SQ_CODIGO_MATERIAL");
        if (codigo <= 0) continue;
        q->Close();
        q->ParamByName("CODIGO_PRODUTO")->SetAsString(FloatToStr(codigo));
        q->Open();
        if (q->IsEmpty()) return codigo;
    }
}

void TF_Produtos::Q_ProdutoAfterInsert(TDataSet*) {
    auto set = [this](const char* campo, const Variant& valor) { Q_Produto->FieldByName(campo)->SetValue(valor); };
    auto zero = [&](std::initializer_list<const char*> campos) {
        for (const char* c : campos) set(c, Variant(0));
    };
    set("sequencial_produto", Variant(ProximoSequencial("KORVA_VEN.SQ_PRODUTO")));
    zero({"tributa_ipi", "aliquota_ipi"});
    set("quantidade_caixa", Variant(1));
    const double codigo = retornaProximoCodigoMaterial();
    set("codigo_produto", Variant(codigo));
    set("codigo_material", Variant(codigo));
    zero({"substituicao_pis_cofins", "substituicao_retencao", "volume"});
    set("converte_caixa", Variant("A"));
    zero({"romaneio_composicao"});
    set("metodo_conversao_unidade", Variant("E"));
    zero({"peso_bruto", "peso_liquido", "desconta_diferenca_icms", "credito_presumido", "comestivel",
          "embalagem_individual", "embalagem_coletiva"});
    set("tipo_frete", Variant("C"));
    set("tipo_classificacao", Variant("CSO"));
    zero({"utiliza_pagamento_icms", "PERMITE_CARREGAR_PRODUCAO_DIA", "TARA_PRODUCAO"});
    set("PRINCIPAL", Variant(1));
    set("natureza", Variant("P"));
    set("quantidade_minima_pecas", Variant(1));
    set("quantidade_maxima_pecas", Variant(99));
    zero({"DESTACA_IPI_BASE_CALCULO_ICMS", "RENDIMENTO_PADRAO", "PERMITE_PESO_PADRAO", "EMITIR_ETIQUETA"});
    set("SEXO", Variant("S"));
    set("PERMITE_PEDIDO_SEM_LEITOR", Variant(1));
    set("MOVIMENTACAO_PRODUCAO", Variant("M"));
    set("TIPO_UNIDADE_EXPEDICAO", Variant("U"));
    zero({"TARA_GANCHEIRA", "TARA_CARRETILHA", "APURACAO_QUANTIDADE_EXPEDIDA", "RENDIMENTO_COMPOSTO",
          "FATOR_RASTREABILIDADE_DESOSSA", "UTILIZA_GANCHEIRA", "VALIDA_PRODUCAO_PESO_PADRAO",
          "VARIACAO_PESO_PADRAO_MINIMO", "VARIACAO_PESO_PADRAO_MAXIMO", "PERCENTUAL_LIMITE_PESO"});
    set("TIPO_PESO_PADRAO", Variant("A"));
    Q_Produto->FieldByName("CODIGO_BARRA")->Clear();
    zero({"PERTENCE_VARIAS_FAMILIAS"});
    set("FORMA_EXPEDICAO_PADRAO", Variant("L"));
    zero({"EXIGE_EXPEDIR_TODAS_ETIQUETAS", "MULTIPLAS_ETQ_EXPEDICAO"});
    set("IMPRIMIR_ETIQUETA_PRODUCAO", Variant(1));
    set("EPDV_QUANTIDADE_SECUNDARIA", Variant(1));
    set("FORMA_MOVIMENTACAO", Variant("C"));
    zero({"ENDERECAR_AUTOMATICAMENTE", "TARA_VARA", "VALIDAR_LIMITE_PESO"});
    set("TIPO_LIMITE_PESO", Variant("L"));
    zero({"UTILIZA_RECIPIENTE_INDUSTRIAL", "MULTIPLAS_ETQ_EXPEDICAO_IMP", "EXIGE_ETIQUETA_INTERNA",
          "VALOR_UNITARIO_RETENCAO", "ALIQUOTA_RETENCAO", "PAPEL_IMUNE"});
    set("SITUACAO_APROVACAO_HISTORICO", Variant(vUtilizaAprovacaoWorkflow ? "P" : "A"));
    set("TIPO_EMBALAGEM_PRIMARIA", Variant("VP"));
    set("ID_TIPO_EMBALAGEM_PRIMARIA", Variant(1));
    set("TIPO_LINHA", Variant(1));
    set("FORMA_COMPRA", Variant("PC"));
    zero({"UTILIZA_ATUALIZACAO_ETQ_RECP"});
    set("MOVIMENTACAO_PRODUCAO", Variant("A"));
    zero({"UTILIZA_PRE_PESAGEM"});
    set("CALCULA_VALIDADE_SOBRE", Variant("E"));
    zero({"UTILIZA_ETQ_PESO_PREFIXO2"});
    set("FORMA_RECEBIMENTO", Variant("EI"));
    set("REGRA_SAIDA", Variant("CI"));
    set("PADRAO_CODIGO_BARRA", Variant("UI"));
    zero({"IMPRIMIR_ETIQUETA_PRODUTO", "PALETIZACAO_OBRIGATORIA"});
    if (F_ProdutosDetalhe) F_ProdutosDetalhe->EnviaWebHooks = "N";
}

bool TF_Produtos::validaCodigoProduto(double ASequencialProduto, double ACodigoProduto) {
    const std::string codigo = FloatToStr(ACodigoProduto);
    auto recusa = [&](const std::string& texto) {
        MessageDlg(texto, mtError, mbOK);
        if (F_ProdutosDetalhe) {
            Q_Produto->FieldByName("CODIGO_PRODUTO")->SetAsFloat(F_ProdutosDetalhe->v_codigo_produto_old);
            FocaControle(F_ProdutosDetalhe->DBEdit1);
        }
        Abort();
    };
    auto existe = [&](const char* sql) {
        auto q = kit::CallQuery();
        q->SQL().SetText(sql);
        q->ParamByName("CODIGO")->SetAsString(codigo);
        q->ParamByName("SEQUENCIAL")->SetAsFloat(ASequencialProduto);
        q->Open();
        return !q->IsEmpty();
    };
    // A material of this code owned by no product, or by another product; this product's own material
    // is no conflict.
    if (existe("SELECT /*PRG# 1733*/ M.CODIGO_MATERIAL\n"
               "  FROM KORVA_MAT.MATERIAL M\n"
               "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = TO_CHAR(M.CODIGO_MATERIAL)\n"
               " WHERE TO_CHAR(M.CODIGO_MATERIAL) = :CODIGO\n"
               "   AND (P.SEQUENCIAL_PRODUTO IS NULL OR P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL)"))
        recusa("Operação não permitida! Já existe um material cadastrado com este código de Produto (" + codigo + ").");
    if (existe("SELECT /*PRG# 1733*/ P.SEQUENCIAL_PRODUTO\n"
               "  FROM KORVA_VEN.PRODUTO P\n"
               " WHERE P.CODIGO_PRODUTO = :CODIGO\n"
               "   AND P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL"))
        recusa("Operação não permitida! Já existe um produto cadastrado com este código (" + codigo + ").");
    return true;
}

void TF_Produtos::validaTabelasFilhasProduto() {
    if (!ValidarTabelasFilhasProduto || !F_ProdutosDetalhe) return;
    TF_ProdutosDetalhe* d = F_ProdutosDetalhe;
    const Variant sequencial = Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    for (TQuery* q : {d->Q_Descricao, d->Q_EAN13}) {
        q->Close();
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
        q->Open();
    }
    auto exige = [&](TTabSheet* aba, TQuery* q, const char* texto) {
        if (!aba->TabVisible || !q->IsEmpty()) return;
        Application->MessageBox(texto, ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        if (d->Visible()) {
            try {
                FocaControle(aba);
            } catch (const Exception&) {
                // The tab could not be brought into view; the message has been shown.
            }
        }
        if (Q_Produto->State() == dsInsert) ValidarTabelasFilhasProduto = false;
        Abort();
    };
    exige(d->TabIdiomas, d->Q_Descricao, "É obrigatório informar ao menos um Idioma para o Produto!");
    exige(d->tabGtin, d->Q_EAN13, "É obrigatório informar ao menos registro GTIN");
}

bool TF_Produtos::validarEstoqueProduto() {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ E.CODIGO_ALMOXARIFADO FROM KORVA.V_POSICAO_ETIQUETA E");
    q->SQL().Add(" WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND E.CANCELADO = 0 AND E.EXPEDIDO = 0");
    q->SQL().Add("   AND E.TIPO = 'E'");
    q->SQL().Add("UNION ALL");
    q->SQL().Add("SELECT E.CODIGO_ALMOXARIFADO FROM KORVA.V_POSICAO_ETIQUETA E");
    q->SQL().Add(" WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND E.CANCELADO = 0 AND E.EXPEDIDO = 0");
    q->SQL().Add("   AND E.TIPO = 'G' AND E.LIBERADO_ENTRADA = 1 AND E.LIBERADO_SAIDA = 0");
    TParam* p = q->ParamByName("SEQUENCIAL_PRODUTO");
    p->DataType = ftFloat;
    p->SetValue(Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    if (q->IsEmpty()) return false;
    cod_almoxarifado = q->Fields()[0]->AsFloat();
    return true;
}

std::string TF_Produtos::retornaSituacaoAprovacao(double codigoMaterial) {
    if (!vUtilizaAprovacaoWorkflow) return "A";
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ NVL(H.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO");
    q->SQL().Add("  FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H");
    q->SQL().Add(" WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)");
    q->SQL().Add("                                             FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H2");
    q->SQL().Add("                                            WHERE H2.CODIGO_MATERIAL = :CODIGO_MATERIAL)");
    q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(codigoMaterial);
    q->Open();
    return q->IsEmpty() ? "A" : q->Fields()[0]->AsString();
}

void TF_Produtos::atualizaNumeroRevisaoFichaTecnica(double SequencialProduto) {
    auto bloco = kit::CallQuery();
    bloco->SQL().Add("BEGIN");
    bloco->SQL().Add("  KORVA_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(:SEQUENCIAL_PRODUTO);");
    // Inside a caller's transaction (a block) the caller commits the revision with the rest of its work.
    if (!DataModule_Library->Database1->InTransaction()) bloco->SQL().Add("  COMMIT;");
    bloco->SQL().Add("END;");
    bloco->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto);
    bloco->ExecSQL();
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ V.NUMERO_REVISAO, V.DATA_REVISAO FROM KORVA_VEN.V_PRODUTO V");
    q->SQL().Add(" WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto);
    q->Open();
    if (q->IsEmpty() || IsEditState(Q_Produto->State())) return;
    Q_Produto->Edit();
    Q_Produto->FieldByName("NUMERO_REVISAO")->SetValue(q->FieldByName("NUMERO_REVISAO")->Value());
    Q_Produto->FieldByName("DATA_REVISAO")->SetValue(q->FieldByName("DATA_REVISAO")->Value());
    Q_Produto->Post();
}

void TF_Produtos::Q_ProdutoBeforePost(TDataSet*) {
    TF_ProdutosDetalhe* d = F_ProdutosDetalhe;
    TQuery* r = Q_Produto;
    auto campo = [r](const char* nome) { return r->FieldByName(nome); };
    auto aviso = [](const std::string& texto, TMsgDlgType tipo, TWinControl* foco) {
        MessageDlg(texto, tipo, mbOK);
        if (foco) {
            try {
                FocaControle(foco);
            } catch (const Exception&) {
                // The control could not take the focus; the message has been shown.
            }
        }
        Abort();
    };

    validaCodigoProduto(campo("SEQUENCIAL_PRODUTO")->AsFloat(), campo("CODIGO_PRODUTO")->AsFloat());
    const std::string situacao = retornaSituacaoAprovacao(campo("CODIGO_MATERIAL")->AsFloat());
    const bool alterando_estoque = d && d->V_ALTERANDO_ESTOQUE;
    if (situacao != "P" && !alterando_estoque) {
        if (vPermissaoProdutoPD) {
            ValidaCamposObrigatorios(
                r,
                {"CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_IDENTIFICACAO", "CODIGO_MARCA", "CODIGO_UNIDADE_MEDIDA",
                 "DESCRICAO_PRODUTO", "PESO_BRUTO", "PESO_LIQUIDO", "CODIGO_LINHA", "ESPECIE_VOLUME",
                 "ID_TIPO_CONSERVACAO", "DIAS_VALIDADE", "CODIGO_BARRA"},
                d);
            if (campo("DIAS_VALIDADE")->AsFloat() <= 0)
                aviso("O Campo Dias Validade deve ser maior que 0 (zero)!", mtWarning, d ? d->cxDBSpinEdit1 : nullptr);
            if (campo("PESO_PECA_MAXIMO")->AsFloat() < campo("PESO_PECA_MINIMO")->AsFloat())
                aviso("O Peso máximo da Classificação de Peso por Peça deverá ser maior que o Peso mínino!",
                      mtInformation, d ? d->DBEdit17 : nullptr);
            if (!campo("codigo_camara")->IsNull()) {
                auto q = kit::CallQuery();
                q->SQL().Add("SELECT /*PRG# 1733*/ C.ID_CAMARA");
                q->SQL().Add("  FROM KORVA_MAT.CAMARA C, KORVA_MAT.ENDERECO_ALMOXARIFADO E");
                q->SQL().Add(" WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA");
                q->SQL().Add("   AND E.ID_CAMARA = C.ID_CAMARA");
                q->SQL().Add(
                    "   AND E.CODIGO_ALMOXARIFADO IN (SELECT ES.CODIGO_ALMOXARIFADO FROM KORVA_MAT.ESTOQUE ES");
                q->SQL().Add("                                  WHERE ES.CODIGO_MATERIAL = :CODIGO_MATERIAL)");
                q->ParamByName("CODIGO_CAMARA")->SetValue(campo("codigo_camara")->Value());
                q->ParamByName("CODIGO_MATERIAL")->SetValue(campo("CODIGO_MATERIAL")->Value());
                q->Open();
                if (q->IsEmpty()) {
                    campo("ID_CAMARA")->Clear();
                    campo("descricao_camara")->Clear();
                    aviso("Câmara não localizada para o almoxarifado padrão!", mtWarning, d ? d->edtCamara : nullptr);
                }
                campo("ID_CAMARA")->SetValue(q->Fields()[0]->Value());
            }
            if (!campo("ID_CATEGORIA_SIF")->AsString().empty()) {
                Variant descricao = RetornaCampo("KORVA_VEN.V_CATEGORIA_SIF", "DESCRICAO", "ID_CATEGORIA_SIF", "",
                                                 campo("ID_CATEGORIA_SIF")->Value());
                if (VarIsNull(descricao)) {
                    campo("DESCRICAO_CATEGORIA_SIF")->Clear();
                    MessageDlg("Atenção! Categoria SIF não localizada. Por favor verifique.", mtError, mbOK);
                    if (d) {
                        try {
                            FocaControle(d->edtCategoriaSIF);
                        } catch (const Exception&) {
                        }
                    }
                }
            }
            if (campo("CODIGO_PRODUTO")->AsString() != campo("CODIGO_MATERIAL")->AsString())
                campo("DESCRICAO_CODIGO_MATERIAL")
                    ->SetAsString("Código Material (Interno): " + campo("CODIGO_MATERIAL")->AsString());
            else
                campo("DESCRICAO_CODIGO_MATERIAL")->Clear();
            if (!Trim(campo("codigo_barra")->AsString()).empty()) {
                auto q = kit::CallQuery();
                q->SQL().Add("SELECT /*PRG# 1733*/ 1 FROM KORVA_VEN.PRODUTO P");
                q->SQL().Add(" WHERE P.CODIGO_BARRA = :codigo_barra AND P.CODIGO_PRODUTO <> :codigo_produto");
                q->ParamByName("codigo_barra")->SetAsString(campo("codigo_barra")->AsString());
                q->ParamByName("codigo_produto")->SetAsString(campo("codigo_produto")->AsString());
                q->Open();
                if (!q->IsEmpty())
                    aviso(
                        "ATENÇÃO: O Código de Barras informado já foi cadastrado e não pode ser duplicado! Por "
                        "favor Verifique ",
                        mtWarning, d ? d->DBEdit2 : nullptr);
            }
            try {
                auto q = kit::CallQuery();
                q->SQL().Add("SELECT /*PRG# 1733*/ V.CODIGO_MATERIAL, V.ATIVO,");
                q->SQL().Add("       DECODE(V.ATIVO, 'D', 'Desbloqueado', 'Bloqueado') DESCRICAO_SITUACAO");
                q->SQL().Add("  FROM KORVA_VEN.V_PRODUTO V WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
                q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(campo("SEQUENCIAL_PRODUTO")->Value());
                q->Open();
                if (!q->IsEmpty())
                    for (const char* c : {"CODIGO_MATERIAL", "ATIVO", "DESCRICAO_SITUACAO"})
                        campo(c)->SetValue(q->FieldByName(c)->Value());
            } catch (const Exception&) {
                // The refresh from the view is a courtesy; the save goes on without it.
            }
            validaTabelasFilhasProduto();
        } else if (vPermissaoProdutoFISCAL) {
            ValidaCamposObrigatorios(r, {"CODIGO_TIPO_EFD", "CODIGO_GRUPO_ICMS"}, d);
        }
    }

    bool mudou = false;
    for (const char* c :
         {"DESCRICAO_PRODUTO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO", "CODIGO_UNIDADE_MEDIDA"})
        if (campo(c)->Value() != campo(c)->OldValue()) mudou = true;
    // A row not yet written is an insert also when it is back in edit after a refused save.
    const bool novo = r->UpdateStatus() == usInserted;
    if (mudou && d) {
        d->Tipo_Operacao = novo ? "I" : "U";
        d->EnviaWebHooks = "S";
    }

    if (r->State() == dsInsert && campo("CODIGO_PRODUTO")->Value() != campo("CODIGO_PRODUTO")->OldValue())
        campo("CODIGO_MATERIAL")->SetValue(campo("CODIGO_PRODUTO")->Value());
    // The insert writes the type as 'P'; the row keeps it, so a later save writes it back unchanged.
    if (novo) campo("TIPO")->SetAsString("P");

    // Products with labels in stock keep their movement form: the labels would no longer match it.
    if (r->State() == dsEdit && campo("FORMA_MOVIMENTACAO")->Value() != campo("FORMA_MOVIMENTACAO")->OldValue() &&
        validarEstoqueProduto()) {
        MessageDlg(
            "Não foi possível alterar a Forma de Movimentação pois existem etiquetas ativas no "
            "estoque(Almoxarifado " +
                FloatToStr(cod_almoxarifado) +
                "). Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a "
                "alteração!",
            mtError, mbOK);
        if (d) {
            d->PageControl2->SetActivePage(d->TabFichaTecnica);
            d->pgFichaTecnica->SetActivePage(d->TabGeral);
        }
        cod_almoxarifado = 0;
        Abort();
    }

    if (campo("UTILIZA_ATUALIZACAO_ETQ_RECP")->AsFloat() == 1 && campo("MOVIMENTACAO_PRODUCAO")->AsString() == "A" &&
        campo("FORMA_MOVIMENTACAO")->AsString() == "L")
        aviso(
            "Só é permitido realizar Processo de Atualização Etiqueta nos Produtos com Movimentação Automática com "
            "Código de Barra!",
            mtWarning, nullptr);
    if (campo("UTILIZA_ETQ_PESO_PREFIXO2")->AsFloat() == 1 &&
        (campo("PERMITE_PESO_PADRAO")->AsFloat() == 1 || campo("FORMA_MOVIMENTACAO")->AsString() != "L"))
        aviso(
            "Só é permitido marcar \"Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir\", caso o "
            "produto não permita \"Peso Padrão\" e for \"Etiqueta por Lote\"!",
            mtWarning, nullptr);
}

void TF_Produtos::Q_ProdutoAfterScroll(TDataSet*) {
    if (!Q_Produto->Active()) return;
    const std::string ativo = Q_Produto->FieldByName("ATIVO")->AsString();
    if (ativo == "D") {
        b_bloquear->Caption = "&Bloquear";
        b_bloquear->Hint = "Bloquear Produto Selecionado.";
    } else if (vUtilizaAprovacaoWorkflow) {
        b_bloquear->Caption = "S&olicitar Aprovação";
        b_bloquear->Hint = "Solicita Aprovação Produto Selecionado.";
    } else {
        b_bloquear->Caption = "&Desbloquear";
        b_bloquear->Hint = "Desbloquear Produto Selecionado.";
    }
}

// ---- the user's acts

void TF_Produtos::B_NovoClick(TObject*) {
    if (!vPermissaoProdutoPD) {
        MessageDlg(Permissao("Incluir Novos Produtos"), mtError, mbOK);
        return;
    }
    F_ProdutosDetalhe->Tipo_Operacao = "I";
    F_ProdutosDetalhe->DBEdit1->SetEnabled(true);
    F_ProdutosDetalhe->NovoRegistro(Q_Produto);
    localizaProdutoInsercao(
        Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat(),
        vUtilizaAprovacaoWorkflow ? Q_Produto->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString() : "A");
}

void TF_Produtos::B_AlteraClick(TObject* Sender) {
    // An empty list has no product to change; a new one is started only by B_Novo, with its right.
    if (!Q_Produto->Active() || Q_Produto->IsEmpty()) return;
    TF_EntryGrid2::B_AlteraClick(Sender);
    F_ProdutosDetalhe->Tipo_Operacao = "U";
    F_ProdutosDetalhe->DBEdit1->SetEnabled(false);
    F_ProdutosDetalhe->AlteraRegistro(Q_Produto);
    localizaProdutoInsercao(
        Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat(),
        vUtilizaAprovacaoWorkflow ? Q_Produto->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString() : "A");
}

void TF_Produtos::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (vPermissaoProdutoPD)
        F_ProdutosDetalhe->ExcluiRegistro(Q_Produto);
    else
        MessageDlg(Permissao("Excluir Produtos"), mtError, mbOK);
}

void TF_Produtos::B_PrintClick(TObject* Sender) {
    cxGridBandTV = grdMaterialDBTableView1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

// A block or an unblock: a history row with the reason typed, the sheet's revision raised and the sheet as
// PDF for each sector that approves it, all in one transaction; the list is reread either way.
void TF_Produtos::b_bloquearClick(TObject*) {
    if (!vPermissaoProdutoPD && !vPermissaoProdutoFISCAL) {
        MessageDlg(Permissao("Bloquear/Desbloquear Produtos"), mtError, mbOK);
        return;
    }
    // An empty list has no product to block: nothing is asked and nothing written.
    if (Q_Produto->IsEmpty()) return;
    // An unblocked row ("D") is blocked; any other state is unblocked, as the button's caption reads it.
    const std::string tipo = Q_Produto->FieldByName("ATIVO")->AsString() == "D" ? "B" : "D";
    const double material = Q_Produto->FieldByName("CODIGO_MATERIAL")->AsFloat();
    std::string situacao = "A", setor = "A";
    if (vUtilizaAprovacaoWorkflow && tipo == "D") validaSolicitacaoDesbloqueio(material);
    {
        vcl::Owned<TF_Motivo_Bloqueio> motivo(vcl::CreateForm<TF_Motivo_Bloqueio>(this));
        motivo->tipoMotivo = tipo;
        if (motivo->ShowModal() == mrOk) {
            if (vUtilizaAprovacaoWorkflow && tipo == "D") {
                situacao = "P";
                setor = setorAlteracao(material);
            }
            // The history row, the revision and the sheets are one unit: a step that fails undoes the others,
            // so no block is recorded without its attachments.
            TDatabase* banco = DataModule_Library->Database1;
            const bool propria = !banco->InTransaction();
            auto desfaz = [banco, propria] {
                if (propria && banco->InTransaction()) banco->Rollback();
            };
            try {
                if (propria) banco->StartTransaction();
                const double sequencial = Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
                const double id = ProximoSequencial("KORVA_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL");
                Q_Bloquear->Close();
                Q_Bloquear->ParamByName("ID_HISTORICO_BLOQUEIO_MATERIAL")->SetAsFloat(id);
                Q_Bloquear->ParamByName("ID_MOTIVO_BLOQUEIO_MATERIAL")->SetAsFloat(motivo->edtMotivo->Value());
                Q_Bloquear->ParamByName("CODIGO_MATERIAL")->SetAsFloat(material);
                Q_Bloquear->ParamByName("TIPO")->SetAsString(tipo);
                Q_Bloquear->ParamByName("SITUACAO_APROVACAO")->SetAsString(situacao);
                Q_Bloquear->ParamByName("SETOR_APROVACAO")->SetAsString(setor);
                Q_Bloquear->ParamByName("CODIGO_EMPRESA")->SetValue(RetornaEmpresa());
                Q_Bloquear->ExecSQL();
                atualizaNumeroRevisaoFichaTecnica(sequencial);
                if (setor == "A" || setor == "P") anexaFichaTecnicaPDF(sequencial, id, "P");
                if (setor == "A" || setor == "F") anexaFichaTecnicaPDF(sequencial, id, "F");
                if (propria) banco->Commit();
            } catch (const EAbort&) {
                // A check of the revision's post has shown why the product cannot be blocked.
                desfaz();
            } catch (const std::exception& e) {
                desfaz();
                MessageDlg(e.what(), mtError, mbOK);
            }
            reabreMantendoPosicao();
        }
    }
    Q_ProdutoAfterScroll(Q_Produto);
}

std::string TF_Produtos::setorAlteracao(double CodigoMaterial) {
    auto q = kit::CallQuery(
        {"SELECT /*PRG# 1733*/ NVL(KORVA_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO(:CODIGO_MATERIAL), "
         "'A') SETOR FROM DUAL"});
    q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(CodigoMaterial);
    q->Open();
    return q->IsEmpty() ? "A" : q->FieldByName("SETOR")->AsString();
}

void TF_Produtos::validaSolicitacaoDesbloqueio(double codigoMaterial) {
    const std::string situacao = retornaSituacaoAprovacao(codigoMaterial);
    if (situacao == "P") {
        MessageDlg("OPERAÇÃO NÃO PERMITIDA! Já existe uma Solicitação de Desbloqueio aguardando Aprovação.", mtError,
                   mbOK);
        Abort();
    }
    if (situacao != "R") return;
    auto q =
        kit::CallQuery({"SELECT /*PRG# 1733*/ SUM(QTDE) QTDE_LOG FROM (",
                        "SELECT COUNT(*) QTDE FROM KORVA_VEN.LOG_PRODUTO_FISCAL L, KORVA_VEN.PRODUTO P",
                        " WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
                        "   AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL", "   AND NVL(L.SITUACAO_APROVACAO, 'A') = 'P'",
                        "UNION ALL", "SELECT COUNT(*) QTDE FROM KORVA_PCP.REVISAO_FICHA_TECNICA R, KORVA_VEN.PRODUTO P",
                        " WHERE P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO",
                        "   AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL", "   AND NVL(R.SITUACAO_APROVACAO, 'A') = 'P')"});
    q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(codigoMaterial);
    q->Open();
    if (q->IsEmpty() || q->FieldByName("QTDE_LOG")->AsFloat() == 0) {
        MessageDlg(
            "OPERAÇÃO NÃO PERMITIDA! A Solicitação de Desbloqueio foi reprovada e não existem novas alterações a "
            "serem aprovadas.",
            mtError, mbOK);
        Abort();
    }
}

// The sheet is written into the user's private temporary folder and removed once stored (or not), so no
// approval document stays behind; a report that wrote no file stores nothing.
void TF_Produtos::anexaFichaTecnicaPDF(double sequencialProduto, double idHistoricoBloqueio, const std::string& setor) {
    std::string arquivo;
    {
        vcl::Owned<TF_RFichaTecnica> relatorio(vcl::CreateForm<TF_RFichaTecnica>(this));
        arquivo = relatorio->gerarPDF(Variant(sequencialProduto), setor == "P" ? ltPD : ltFiscal);
    }
    if (arquivo.empty()) return;
    struct Remove {
        const std::string& nome;
        ~Remove() { std::filesystem::remove(nome); }
    } remove{arquivo};
    std::error_code erro;
    if (!std::filesystem::is_regular_file(arquivo, erro)) return;
    auto q =
        kit::CallQuery({"INSERT INTO  KORVA_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS ",
                        "  (ID_HIST_BLOQUEIO_MAT_ANEXOS, ID_HISTORICO_BLOQUEIO_MATERIAL, SETOR_APROVACAO, ARQUIVO)",
                        "VALUES (:ID_HIST_BLOQUEIO_MAT_ANEXOS, :ID_HISTORICO_BLOQUEIO_MATERIAL, :SETOR_APROVACAO,",
                        "        :ARQUIVO)"});
    q->ParamByName("ID_HIST_BLOQUEIO_MAT_ANEXOS")
        ->SetAsFloat(ProximoSequencial("KORVA_MAT.SQ_HIST_BLOQUEIO_MAT_ANEXOS"));
    q->ParamByName("ID_HISTORICO_BLOQUEIO_MATERIAL")->SetAsFloat(idHistoricoBloqueio);
    q->ParamByName("SETOR_APROVACAO")->SetAsString(setor);
    q->ParamByName("ARQUIVO")->LoadFromFile(arquivo, ftBlob);
    q->ExecSQL();
}

void TF_Produtos::btnCopiarClick(TObject*) {
    if (!vPermissaoProdutoPD) {
        MessageDlg(Permissao("Copiar Produtos"), mtError, mbOK);
        return;
    }
    {
        vcl::Owned<TF_ProdutosCopiar> copia(new TF_ProdutosCopiar(Application, "Produtos"));
        copia->edt_CodigoOrigem->SetText(Q_Produto->FieldByName("CODIGO_PRODUTO")->AsString());
        copia->ShowModal();
    }
    carregaProdutos(true);
}

void TF_Produtos::btnLocalizarClick(TObject*) {
    carregaProdutos(false);
}

void TF_Produtos::cmbSituacaoPropertiesCloseUp(TObject*) {
    carregaProdutos(true);
}

void TF_Produtos::TabControlChange(TObject*) {
    carregaProdutos(true);
}

void TF_Produtos::Word_SearchEnter(TObject*) {
    Word_Search->SelectAll();
}

void TF_Produtos::grdMaterialDBTableView1DblClick(TObject*) {
    if (B_Altera->Enabled()) B_Altera->Click();
}

void TF_Produtos::grdMaterialDBTableView1CustomDrawCell(TcxGridDBTableView*, TCanvas* ACanvas,
                                                        TcxGridTableDataCellViewInfo* AViewInfo, bool&) {
    if (AViewInfo->Selected) {
        ACanvas->Font.Color = clWhite;
        ACanvas->Brush.Color = static_cast<TColor>(6956042);
    } else {
        const Variant ativo = AViewInfo->Values(grdMaterialDBTableView1Tipo->Index());
        ACanvas->Font.Color = VarToStr(ativo) == "B" ? clRed : clBlack;
    }
    ACanvas->FillRect(AViewInfo->Bounds);
}

void TF_Produtos::Bloquear1Click(TObject*) {
    b_bloquear->Click();
}

void TF_Produtos::Copiar1Click(TObject* Sender) {
    btnCopiarClick(Sender);
}

void TF_Produtos::MudarFoco1Click(TObject*) {
    SelectNext(ActiveControl(), true, true);
}

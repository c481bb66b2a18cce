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

using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;
using produtos_detalhe::Texto;

// The technical sheet: validity, conservation, tares, weights, storage, the movement rules and the sheet's other pages.
void TF_ProdutosDetalhe::CriaFichaTecnica() {
    using kit::Make;
    TDataSource* p = FonteProduto();
    TabFichaTecnica = kit::Sheet(*this, "TabFichaTecnica", PageControl2, "Ficha Técnica");
    pgFichaTecnica = Make<TPageControl>(*this, "pgFichaTecnica", TabFichaTecnica, {.Align = alClient});
    pgFichaTecnica->OnChange = kit::On(this, &TF_ProdutosDetalhe::pgFichaTecnicaChange);
    TabGeral = kit::Sheet(*this, "TabGeral", pgFichaTecnica, "Geral");
    Panel15 = Make<TPanel>(*this, "Panel15", TabGeral, {.Align = alTop});
    cxDBSpinEdit1 = kit::Field<TcxDBSpinEdit>(*this, "cxDBSpinEdit1", Panel15, p, "DIAS_VALIDADE");
    lblDiasValidade = kit::Label(*this, "lblDiasValidade", Panel15, "Dias Validade", cxDBSpinEdit1);
    DBLookupComboBox1 = kit::Field<TDBLookupComboBox>(*this, "DBLookupComboBox1", Panel15, p, "ID_TIPO_CONSERVACAO");
    lblConservacao = kit::Label(*this, "lblConservacao", Panel15, "Conservação", DBLookupComboBox1);
    edtCategoriaSIF = kit::Field<TDBEdit>(*this, "edtCategoriaSIF", Panel15, p, "ID_CATEGORIA_SIF");
    lblCategoriaSIF = kit::Label(*this, "lblCategoriaSIF", Panel15, "Categoria SIF", edtCategoriaSIF);
    pgMovimentacao = Make<TPageControl>(*this, "pgMovimentacao", TabGeral, {.Align = alClient});
    tabTaras = kit::Sheet(*this, "tabTaras", pgMovimentacao, "Taras");
    DBEdit12 = kit::Field<TDBEdit>(*this, "DBEdit12", tabTaras, p, "EMBALAGEM_INDIVIDUAL");
    lblTaraIndividual = kit::Label(*this, "lblTaraIndividual", tabTaras, "Individual", DBEdit12);
    DBEdit13 = kit::Field<TDBEdit>(*this, "DBEdit13", tabTaras, p, "EMBALAGEM_COLETIVA");
    lblTaraColetiva = kit::Label(*this, "lblTaraColetiva", tabTaras, "Coletiva", DBEdit13);
    DBEdit7 = kit::Field<TDBEdit>(*this, "DBEdit7", tabTaras, p, "ID_EMBALAGEM");
    lblEmbalagemSecundaria = kit::Label(*this, "lblEmbalagemSecundaria", tabTaras, "Embalagem Secundária", DBEdit7);
    b_embalagem = Make<TSpeedButton>(*this, "b_embalagem", tabTaras);
    DBEdit38 = kit::Field<TDBEdit>(*this, "DBEdit38", tabTaras, p, "TARA_CARRETILHA");
    lblTaraCarretilha = kit::Label(*this, "lblTaraCarretilha", tabTaras, "Carretilha", DBEdit38);
    dbTaraVara = kit::Field<TDBEdit>(*this, "dbTaraVara", tabTaras, p, "TARA_VARA");
    lblTaraVara = kit::Label(*this, "lblTaraVara", tabTaras, "Vara", dbTaraVara);
    dbTaraBalancim = kit::Field<TDBEdit>(*this, "dbTaraBalancim", tabTaras, p, "TARA_BALANCIM");
    lblTaraBalancim = kit::Label(*this, "lblTaraBalancim", tabTaras, "Balancim", dbTaraBalancim);
    dbTaraGancheira = kit::Field<TDBEdit>(*this, "dbTaraGancheira", tabTaras, p, "TARA_GANCHEIRA");
    lblTaraGancheira = kit::Label(*this, "lblTaraGancheira", tabTaras, "Tara Gancheira", dbTaraGancheira);
    dbCkGancheira =
        kit::Check(*this, "dbCkGancheira", tabTaras, p, "UTILIZA_GANCHEIRA", {.Caption = "Utiliza Gancheira"});
    tabEmbalagem = kit::Sheet(*this, "tabEmbalagem", pgMovimentacao, "Peças/Embalagem");
    tabPeso = kit::Sheet(*this, "tabPeso", pgMovimentacao, "Peso");
    DBEdit15 = kit::Field<TDBEdit>(*this, "DBEdit15", tabEmbalagem, p, "PESO_PECA_MINIMO");
    lblPesoPecaMinimo = kit::Label(*this, "lblPesoPecaMinimo", tabEmbalagem, "Peso Mínimo", DBEdit15);
    DBEdit17 = kit::Field<TDBEdit>(*this, "DBEdit17", tabEmbalagem, p, "PESO_PECA_MAXIMO");
    lblPesoPecaMaximo = kit::Label(*this, "lblPesoPecaMaximo", tabEmbalagem, "Peso Máximo", DBEdit17);
    tabEtiquetas = kit::Sheet(*this, "tabEtiquetas", pgMovimentacao, "Etiquetas");
    tabEstocagem = kit::Sheet(*this, "tabEstocagem", pgMovimentacao, "Estocagem");
    edtCamara = kit::Field<TDBEdit>(*this, "edtCamara", tabEstocagem, p, "CODIGO_CAMARA");
    lblCamara = kit::Label(*this, "lblCamara", tabEstocagem, "Câmara", edtCamara);
    tabRend = kit::Sheet(*this, "tabRend", pgMovimentacao, "Rendimento");
    tbsRotulo = kit::Sheet(*this, "tbsRotulo", pgMovimentacao, "Registro Rótulo");
    Panel19 = Make<TPanel>(*this, "Panel19", tbsRotulo, {.Align = alTop});
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", Panel19, p, "REGISTRO_ROTULO");
    TabMovimentacao = kit::Sheet(*this, "TabMovimentacao", pgMovimentacao, "Movimentação");
    Q_movimentacao = kit::Query(*this, "Q_movimentacao",
                                {"SELECT 'M' VALOR, 'Manual' DESCRICAO FROM DUAL", "UNION ALL",
                                 "SELECT 'A' VALOR, 'Automático' DESCRICAO FROM DUAL"});
    DSQ_movimentacao = kit::Source(*this, "DSQ_movimentacao", Q_movimentacao);
    DBLookupComboBoxmoviment =
        kit::Field<TcxDBLookupComboBox>(*this, "DBLookupComboBoxmoviment", TabMovimentacao, p, "MOVIMENTACAO_PRODUCAO");
    DBLookupComboBoxmoviment->Properties.SetListSource(DSQ_movimentacao);
    DBLookupComboBoxmoviment->Properties.SetKeyFieldNames("VALOR");
    DBLookupComboBoxmoviment->Properties.AddListColumn("DESCRICAO");
    DBLookupComboBoxmoviment->Properties.OnEditValueChanged =
        kit::On(this, &TF_ProdutosDetalhe::DBLookupComboBoxmovimentCloseUp);
    lblMovimentacao =
        kit::Label(*this, "lblMovimentacao", TabMovimentacao, "Movimentação Produção", DBLookupComboBoxmoviment);
    grbMovimentacaoProduto =
        kit::Field<TcxDBRadioGroup>(*this, "grbMovimentacaoProduto", TabMovimentacao, p, "FORMA_MOVIMENTACAO");
    grbMovimentacaoProduto->Caption = "Forma de Movimentação";
    for (auto [caption, value] :
         {std::pair{"Com Código de Barras", "C"}, {"Sem Código de Barras", "S"}, {"Agrupar por Lote", "L"}})
        grbMovimentacaoProduto->Properties.Items.Add(caption, value);
    grbMovimentacaoProduto->Properties.OnEditValueChanged =
        kit::On(this, &TF_ProdutosDetalhe::grbMovimentacaoProdutoPropertiesEditValueChanged);
    rgFormaRecebimento =
        kit::Field<TcxDBRadioGroup>(*this, "rgFormaRecebimento", TabMovimentacao, p, "FORMA_RECEBIMENTO");
    rgFormaRecebimento->Caption = "Forma de Recebimento";
    for (auto [caption, value] : {std::pair{"Etiqueta Pallet", "EP"},
                                  {"Etiqueta Lote", "EL"},
                                  {"Sem Etiqueta", "SE"},
                                  {"Etiqueta Individual (Serial)", "EI"},
                                  {"Balança", "BA"}})
        rgFormaRecebimento->Properties.Items.Add(caption, value);
    rgFormaExpedicao = kit::Field<TcxDBRadioGroup>(*this, "rgFormaExpedicao", TabMovimentacao, p, "REGRA_SAIDA");
    rgFormaExpedicao->Caption = "Regra de Saída";
    for (auto [caption, value] : {std::pair{"Etiqueta Lote", "EL"},
                                  {"Etiqueta Pallet", "EP"},
                                  {"Etiqueta Prefixo2", "E2"},
                                  {"Código de Barras", "CB"},
                                  {"Manual", "MA"},
                                  {"Codigo de Barras Individual (Serial)", "CI"},
                                  {"Balança", "BA"}})
        rgFormaExpedicao->Properties.Items.Add(caption, value);
    cbImprimirEtiquetaProduto = kit::Check(*this, "cbImprimirEtiquetaProduto", TabMovimentacao, p,
                                           "IMPRIMIR_ETIQUETA_PRODUTO", {.Caption = "Imprimir Etiqueta Produto"});
    cbPaletizacaoObrigatoria = kit::Check(*this, "cbPaletizacaoObrigatoria", TabMovimentacao, p,
                                          "PALETIZACAO_OBRIGATORIA", {.Caption = "Paletização Obrigatória"});
    cbCompletarDadosEtqAposRecepcao =
        kit::Check(*this, "cbCompletarDadosEtqAposRecepcao", TabMovimentacao, p, "UTILIZA_ATUALIZACAO_ETQ_RECP",
                   {.Caption = "Completar Dados Etiqueta Após Recepção"});
    comboCodigoBarras =
        kit::Field<TcxDBLookupComboBox>(*this, "comboCodigoBarras", TabMovimentacao, p, "ID_PRODUTO_EAN");
    tabInsumos = kit::Sheet(*this, "tabInsumos", pgFichaTecnica, "Insumos");
    CriaInsumos();
    TabIdiomas = kit::Sheet(*this, "TabIdiomas", pgFichaTecnica, "Idiomas");
    pnlBotaoIdiomas = Make<TPanel>(*this, "pnlBotaoIdiomas", TabIdiomas, {.Align = alTop});
    cxGridIdiomas = Make<TcxGrid>(*this, "cxGridIdiomas", TabIdiomas, {.Align = alClient});
    cxGridDBTableViewIdiomas = Make<TcxGridDBTableView>(*this, "cxGridDBTableViewIdiomas");
    cxGridDBTableViewIdiomas->SetParent(cxGridIdiomas);
    tabPadraoMicrobiologico = kit::Sheet(*this, "tabPadraoMicrobiologico", pgFichaTecnica, "Padrão Microbiológico");
    tabCaracteristicasQualidade =
        kit::Sheet(*this, "tabCaracteristicasQualidade", pgFichaTecnica, "Características Qualidade");
    tabTabelaNutricional = kit::Sheet(*this, "tabTabelaNutricional", pgFichaTecnica, "Tabela Nutricional");
    tabCaracteristicasProduto =
        kit::Sheet(*this, "tabCaracteristicasProduto", pgFichaTecnica, "Características Produto");
    GroupBox1 = Make<TGroupBox>(*this, "GroupBox1", tabCaracteristicasProduto, {.Caption = "Características"});
    DBMemo1 = kit::Field<TDBMemo>(*this, "DBMemo1", GroupBox1, p, "CARACTERISTICA_PRODUTO");
    tabFichaEmbalagemPrimaria = kit::Sheet(*this, "tabFichaEmbalagemPrimaria", pgFichaTecnica, "Embalagem Primária");
    tabFichaEmbalagemSecundaria =
        kit::Sheet(*this, "tabFichaEmbalagemSecundaria", pgFichaTecnica, "Embalagem Secundária");
}

// The page shown opens its rows, of the product and of the page's kind.
void TF_ProdutosDetalhe::pgFichaTecnicaChange(TObject*) {
    const TTabSheet* pagina = pgFichaTecnica->ActivePage();
    const Variant sequencial = Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    auto abre = [sequencial](TQuery* q, const char* parametro, const char* tipo) {
        q->Close();
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
        q->ParamByName(parametro)->SetAsString(tipo);
        q->Open();
    };
    if (pagina == tabPadraoMicrobiologico) abre(Q_PadraoProduto, "TIPO_PADRAO", "M");
    if (pagina == tabCaracteristicasQualidade) abre(Q_PadraoProduto, "TIPO_PADRAO", "Q");
    if (pagina == tabCaracteristicasProduto) AbreImagens("PR");
    if (pagina == tabFichaEmbalagemPrimaria) AbreImagens("EP");
    if (pagina == tabFichaEmbalagemSecundaria) AbreImagens("ES");
}

// The lists the technical sheet's look-ups read.
void TF_ProdutosDetalhe::CriaListasFichaTecnica() {
    Q_Tipo_Conservacao = kit::Query(*this, "Q_Tipo_Conservacao",
                                    {"SELECT /*PRG# 1737*/ T.ID_TIPO_CONSERVACAO, T.DESCRICAO",
                                     "  FROM KORVA_VEN.TIPO_CONSERVACAO T ORDER BY T.DESCRICAO"});
    DSQ_Tipo_Conservacao = kit::Source(*this, "DSQ_Tipo_Conservacao", Q_Tipo_Conservacao);
    DBLookupComboBox1->SetListSource(DSQ_Tipo_Conservacao);
    DBLookupComboBox1->KeyField = "ID_TIPO_CONSERVACAO";
    DBLookupComboBox1->ListField = "DESCRICAO";
    Q_TipoPeca =
        kit::Query(*this, "Q_TipoPeca",
                   {"SELECT 1 CODIGO, 'Traseiro' DESCRICAO FROM DUAL UNION ALL", "SELECT 2, 'PA' FROM DUAL UNION ALL",
                    "SELECT 3, 'Dianteiro' FROM DUAL UNION ALL", "SELECT 4, 'TR+PA' FROM DUAL UNION ALL",
                    "SELECT 5, 'Corte Menor' FROM DUAL UNION ALL", "SELECT 6, 'DI+TR+PA' FROM DUAL"});
    Q_Tipolinha =
        kit::Query(*this, "Q_Tipolinha", {"SELECT 0 CODIGO FROM DUAL UNION ALL", "SELECT 1 CODIGO FROM DUAL"});
}

// The piece type of the technical sheet's general page, over its list.
void TF_ProdutosDetalhe::CriaTipoPeca() {
    TDataSource* p = FonteProduto();
    DSQ_TipoPeca = kit::Source(*this, "DSQ_TipoPeca", Q_TipoPeca);
    cmbTipoPeca = kit::LookUp<TcxDBLookupComboBox>(*this, "cmbTipoPeca", Panel15, p, "TIPO_PECA", DSQ_TipoPeca,
                                                   "CODIGO", "DESCRICAO");
    lblTipoPeca = kit::Label(*this, "lblTipoPeca", Panel15, "Tipo Peça", cmbTipoPeca);
}

namespace {

enum class Caso { A, B, C, D };

Caso CasoMovimentacao(const std::string& movimentacao, const std::string& forma) {
    if (movimentacao == "A" && forma == "C") return Caso::A;
    if (movimentacao == "A" && forma == "L") return Caso::B;
    if (movimentacao == "M" || (movimentacao == "A" && forma == "S")) return Caso::C;
    return Caso::D;
}

void Item(TcxDBRadioGroup* g, const char* valor, bool habilita) {
    int i = g->IndexOfValue(valor);
    if (i >= 0) g->Properties.Items[i].SetEnabled(habilita);
}

std::string Escolha(TcxDBRadioGroup* g) {
    return g->Value();
}

}  // namespace

void TF_ProdutosDetalhe::RegrasEntradaSaida(bool escreve) {
    struct Aplicando {
        bool& flag;
        ~Aplicando() { flag = false; }
    } aplicando{FAplicandoRegras};
    FAplicandoRegras = true;
    TQuery* r = Registro();
    const bool grava = escreve && IsEditState(r->State());
    auto write = [&](const char* campo, const Variant& valor) {
        if (grava) r->FieldByName(campo)->SetValue(valor);
    };
    auto marca = [](TDBCheckBox* c, bool valor) {
        if (c->Checked() != valor && IsEditState(Registro()->State())) c->SetChecked(valor);
    };
    for (TcxDBRadioGroup* g : {rgFormaRecebimento, rgFormaExpedicao}) {
        g->SetEnabled(true);
        for (int i = 0; i < g->Properties.Items.Count(); ++i) g->Properties.Items[i].SetEnabled(true);
    }
    for (TDBCheckBox* c : {cbImprimirEtiquetaProduto, cbPaletizacaoObrigatoria, cbCompletarDadosEtqAposRecepcao})
        c->SetEnabled(true);
    comboCodigoBarras->SetEnabled(true);
    if (!escreve && Escolha(rgFormaRecebimento) == "EP") marca(cbPaletizacaoObrigatoria, true);

    const bool tendal = Texto("TIPO_CLASSIFICACAO") == "CCO";
    const std::string forma = Texto("FORMA_MOVIMENTACAO");
    const Caso caso = CasoMovimentacao(Texto("MOVIMENTACAO_PRODUCAO"), forma);
    auto grupos = [&](bool habilita) {
        rgFormaRecebimento->SetEnabled(habilita);
        rgFormaExpedicao->SetEnabled(habilita);
        comboCodigoBarras->SetEnabled(habilita);
    };
    auto caixas = [&](bool habilita) {
        for (TDBCheckBox* c : {cbImprimirEtiquetaProduto, cbPaletizacaoObrigatoria, cbCompletarDadosEtqAposRecepcao})
            c->SetEnabled(habilita);
    };
    auto desmarca = [&](TDBCheckBox* c) {
        marca(c, false);
        c->SetEnabled(false);
    };
    if (!tendal) {
        Item(rgFormaRecebimento, "BA", false);
        Item(rgFormaExpedicao, "BA", false);
        switch (caso) {
            case Caso::A:
                write("FORMA_RECEBIMENTO", Variant("EI"));
                write("REGRA_SAIDA", Variant("CI"));
                grupos(false);
                break;
            case Caso::B:
                if (escreve) {
                    write("FORMA_RECEBIMENTO", Variant("EP"));
                    write("REGRA_SAIDA", Variant("EP"));
                    write("UTILIZA_ATUALIZACAO_ETQ_RECP", Variant(0));
                    cbCompletarDadosEtqAposRecepcao->SetEnabled(false);
                } else {
                    desmarca(cbCompletarDadosEtqAposRecepcao);
                    const std::string entrada = Escolha(rgFormaRecebimento), saida = Escolha(rgFormaExpedicao);
                    if (entrada == "EL" && saida == "EL") {
                        cbPaletizacaoObrigatoria->SetEnabled(true);
                        desmarca(cbImprimirEtiquetaProduto);
                    } else if ((entrada == "EL" && saida == "EP") || entrada == "EP") {
                        marca(cbPaletizacaoObrigatoria, true);
                        cbPaletizacaoObrigatoria->SetEnabled(false);
                        desmarca(cbImprimirEtiquetaProduto);
                    } else if (entrada == "EL") {
                        cbPaletizacaoObrigatoria->SetEnabled(true);
                        cbImprimirEtiquetaProduto->SetEnabled(true);
                    } else if (entrada == "SE") {
                        desmarca(cbPaletizacaoObrigatoria);
                        desmarca(cbImprimirEtiquetaProduto);
                    }
                }
                Item(rgFormaRecebimento, "EI", false);
                Item(rgFormaExpedicao, "CI", false);
                break;
            case Caso::C:
                write("FORMA_RECEBIMENTO", Variant("SE"));
                write("REGRA_SAIDA", Variant("MA"));
                write("IMPRIMIR_ETIQUETA_PRODUTO", Variant(0));
                write("PALETIZACAO_OBRIGATORIA", Variant(0));
                write("UTILIZA_ATUALIZACAO_ETQ_RECP", Variant(0));
                grupos(false);
                caixas(false);
                break;
            case Caso::D:
                if (Escolha(rgFormaRecebimento) == "SE") {
                    for (const char* v : {"EL", "EP", "CI"}) Item(rgFormaExpedicao, v, false);
                    if (escreve) {
                        desmarca(cbPaletizacaoObrigatoria);
                        desmarca(cbCompletarDadosEtqAposRecepcao);
                        if (IsEditState(r->State()))
                            rgFormaExpedicao->SetItemIndex(rgFormaExpedicao->IndexOfValue("MA"));
                    } else {
                        cbPaletizacaoObrigatoria->SetEnabled(false);
                        cbCompletarDadosEtqAposRecepcao->SetEnabled(false);
                    }
                } else if (cbPaletizacaoObrigatoria->Checked() && forma == "L") {
                    Item(rgFormaRecebimento, "SE", false);
                    if (escreve && IsEditState(r->State()))
                        rgFormaRecebimento->SetItemIndex(rgFormaRecebimento->IndexOfValue("EP"));
                }
                break;
        }
    } else {
        switch (caso) {
            case Caso::A:
                write("FORMA_RECEBIMENTO", Variant("BA"));
                write("REGRA_SAIDA", Variant("BA"));
                grupos(false);
                desmarca(cbCompletarDadosEtqAposRecepcao);
                break;
            case Caso::B:
                write("FORMA_RECEBIMENTO", Variant("EP"));
                write("REGRA_SAIDA", Variant("EP"));
                write("UTILIZA_ATUALIZACAO_ETQ_RECP", Variant(0));
                cbCompletarDadosEtqAposRecepcao->SetEnabled(false);
                for (const char* v : {"EI", "BA"}) Item(rgFormaRecebimento, v, false);
                for (const char* v : {"CI", "BA"}) Item(rgFormaExpedicao, v, false);
                break;
            case Caso::C:
                write("FORMA_RECEBIMENTO", Variant("BA"));
                write("REGRA_SAIDA", Variant("BA"));
                write("IMPRIMIR_ETIQUETA_PRODUTO", Variant(0));
                write("PALETIZACAO_OBRIGATORIA", Variant(0));
                write("UTILIZA_ATUALIZACAO_ETQ_RECP", Variant(0));
                grupos(false);
                caixas(false);
                break;
            case Caso::D:
                break;
        }
    }
    comboCodigoBarras->SetEnabled(rgFormaExpedicao->Enabled() && Escolha(rgFormaExpedicao) == "CB");
    if (Escolha(rgFormaRecebimento) == "EP") {
        marca(cbPaletizacaoObrigatoria, true);
        cbPaletizacaoObrigatoria->SetEnabled(false);
    }
}

void TF_ProdutosDetalhe::controlaRegrasEntradaSaida() {
    RegrasEntradaSaida(true);
}

void TF_ProdutosDetalhe::inicializaRegrasEntradaSaida() {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1733*/ 1 FROM KORVA.V_POSICAO_ETIQUETA E");
    q->SQL().Add(" WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND E.EXPEDIDO = 0 AND E.CANCELADO = 0");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    DBLookupComboBoxmoviment->SetEnabled(q->IsEmpty());
    grbMovimentacaoProduto->SetEnabled(q->IsEmpty());
    RegrasEntradaSaida(false);
}

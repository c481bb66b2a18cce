#include "products/U_ProdutosDetalhe.h"

#include <cmath>
#include <memory>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosControles.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/U_ProdutosDetalheDescricao.h"
#include "products/U_ProdutosDetalheGuiaEan13.h"
#include "products/U_ProdutosWebHooks.h"

TF_ProdutosDetalhe* F_ProdutosDetalhe = nullptr;

namespace {

constexpr TColor kAmarelo = 0x00FFFF;

TDataSource* Produto() {
    return F_Produtos ? F_Produtos->DSQ_Produto : nullptr;
}

TQuery* Registro() {
    return F_Produtos ? F_Produtos->Q_Produto : nullptr;
}

std::unique_ptr<TQuery> Consulta() {
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    return q;
}

using produtos::Caixa;
using produtos::Campo;
using produtos::Pagina;
using produtos::Rotulo;

TQuery* Lista(TComponent& form, const char* name, std::initializer_list<const char*> lines) {
    return kit::Make<TQuery>(form, name, {}, [lines](TQuery& q) {
        q.SetDatabaseName("Data_Base");
        for (const char* l : lines) q.SQL().Add(l);
    });
}

TDataSource* Fonte(TComponent& form, const char* name, TDataSet* data) {
    return kit::Make<TDataSource>(form, name, {}, [data](TDataSource& d) { d.SetDataSet(data); });
}

void Reabre(TQuery* q, const char* param, const Variant& valor) {
    q->Close();
    if (param) q->ParamByName(param)->SetValue(valor);
    q->Open();
}

std::string Texto(const char* campo) {
    return Registro()->FieldByName(campo)->AsString();
}

}  // namespace

TF_ProdutosDetalhe::TF_ProdutosDetalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_ProdutosDetalhe");
    Caption = "Detalhes Produto";
    TDataSource* p = Produto();

    Panel5 = Make<TPanel>(*this, "Panel5", this, {.Align = alTop});
    DBEdit1 = Campo<TDBEdit>(*this, "DBEdit1", Panel5, "CODIGO_PRODUTO", p);
    DBEdit1->OnEnter = On(this, &TF_ProdutosDetalhe::DBEdit1Enter);
    DBEdit1->OnExit = On(this, &TF_ProdutosDetalhe::DBEdit1Exit);
    Label1 = Rotulo(*this, "Label1", Panel5, "Código", DBEdit1);
    DBEdit8 = Campo<TDBEdit>(*this, "DBEdit8", Panel5, "DESCRICAO_PRODUTO", p);
    Label2 = Rotulo(*this, "Label2", Panel5, "Descrição", DBEdit8);
    DBText1 = Campo<TDBText>(*this, "DBText1", Panel5, "DESCRICAO_CODIGO_MATERIAL", p);
    pnlSituacao = Make<TPanel>(*this, "pnlSituacao", Panel5, {.Visible = false});

    PageControl2 = Make<TPageControl>(*this, "PageControl2", this, {.Align = alClient});

    TabInformacoesBasica = Pagina(*this, "TabInformacoesBasica", PageControl2, "Informações Básicas");
    TWinControl* b = TabInformacoesBasica;
    edtFamilia = Campo<TDBEdit>(*this, "edtFamilia", b, "CODIGO_FAMILIA", p);
    lblFamilia = Rotulo(*this, "lblFamilia", b, "Família", edtFamilia);
    txtFamilia = Campo<TDBText>(*this, "txtFamilia", b, "FAMILIA", p);
    edtGrupoProduto = Campo<TDBEdit>(*this, "edtGrupoProduto", b, "CODIGO_GRUPO", p);
    lblGrupo = Rotulo(*this, "lblGrupo", b, "Grupo", edtGrupoProduto);
    txtGrupo = Campo<TDBText>(*this, "txtGrupo", b, "GRUPO", p);
    edtIdentificacao = Campo<TDBEdit>(*this, "edtIdentificacao", b, "CODIGO_IDENTIFICACAO", p);
    lblIdentificacao = Rotulo(*this, "lblIdentificacao", b, "Identificação", edtIdentificacao);
    txtIdentificacao = Campo<TDBText>(*this, "txtIdentificacao", b, "DESCRICAO_IDENTIFICACAO", p);
    edtMarca = Campo<TDBEdit>(*this, "edtMarca", b, "CODIGO_MARCA", p);
    lblMarca = Rotulo(*this, "lblMarca", b, "Marca", edtMarca);
    txtMarca = Campo<TDBText>(*this, "txtMarca", b, "DESCRICAO_MARCA", p);
    edtLinha = Campo<TDBEdit>(*this, "edtLinha", b, "CODIGO_LINHA", p);
    lblLinha = Rotulo(*this, "lblLinha", b, "Linha", edtLinha);
    txtLinha = Campo<TDBText>(*this, "txtLinha", b, "DESCRICAO_LINHA", p);
    edtUnidadeVenda = Campo<TDBEdit>(*this, "edtUnidadeVenda", b, "CODIGO_UNIDADE_MEDIDA", p);
    lblUnidadeVenda = Rotulo(*this, "lblUnidadeVenda", b, "Unidade Venda", edtUnidadeVenda);
    DBEdit3 = Campo<TDBEdit>(*this, "DBEdit3", b, "CODIGO_UNIDADE_PESO", p);
    lblUnidadePeso = Rotulo(*this, "lblUnidadePeso", b, "Unidade Impressão Nota", DBEdit3);
    b_unid_peso = Make<TSpeedButton>(*this, "b_unid_peso", b);
    dbPesoBrt = Campo<TDBEdit>(*this, "dbPesoBrt", b, "PESO_BRUTO", p);
    lblPesoBruto = Rotulo(*this, "lblPesoBruto", b, "Peso Bruto", dbPesoBrt);
    dbPesoLiq = Campo<TDBEdit>(*this, "dbPesoLiq", b, "PESO_LIQUIDO", p);
    lblPesoLiquido = Rotulo(*this, "lblPesoLiquido", b, "Peso Líquido", dbPesoLiq);
    dbEspecie = Campo<TDBEdit>(*this, "dbEspecie", b, "ESPECIE_VOLUME", p);
    lblEspecie = Rotulo(*this, "lblEspecie", b, "Espécie", dbEspecie);
    DBEdit6 = Campo<TDBEdit>(*this, "DBEdit6", b, "VOLUME", p);
    DBCheckBox1 = Caixa(*this, "DBCheckBox1", b, "Por Composição Produto", "ROMANEIO_COMPOSICAO", p);
    DBRGTipoClassificacao = Campo<TcxDBRadioGroup>(*this, "DBRGTipoClassificacao", b, "TIPO_CLASSIFICACAO", p);
    DBRGTipoClassificacao->Caption = "Tipo Classificação";
    for (auto [caption, value] :
         {std::pair{"Tendal", "CCO"}, {"Desossa", "CSO"}, {"Miúdos", "MIU"}, {"Sub - Produto", "SUB"}})
        DBRGTipoClassificacao->Properties.Items.Add(caption, value);
    pgEstoque = Make<TPageControl>(*this, "pgEstoque", b);
    tabEstoque = Pagina(*this, "tabEstoque", pgEstoque, "Estoque");
    tabConversaoUnidades = Pagina(*this, "tabConversaoUnidades", pgEstoque, "Conversão Unidades");
    tabCompra = Pagina(*this, "tabCompra", pgEstoque, "Compra");

    TabFichaTecnica = Pagina(*this, "TabFichaTecnica", PageControl2, "Ficha Técnica");
    pgFichaTecnica = Make<TPageControl>(*this, "pgFichaTecnica", TabFichaTecnica, {.Align = alClient});
    TabGeral = Pagina(*this, "TabGeral", pgFichaTecnica, "Geral");
    Panel15 = Make<TPanel>(*this, "Panel15", TabGeral, {.Align = alTop});
    cxDBSpinEdit1 = Campo<TcxDBSpinEdit>(*this, "cxDBSpinEdit1", Panel15, "DIAS_VALIDADE", p);
    lblDiasValidade = Rotulo(*this, "lblDiasValidade", Panel15, "Dias Validade", cxDBSpinEdit1);
    DBLookupComboBox1 = Campo<TDBLookupComboBox>(*this, "DBLookupComboBox1", Panel15, "ID_TIPO_CONSERVACAO", p);
    lblConservacao = Rotulo(*this, "lblConservacao", Panel15, "Conservação", DBLookupComboBox1);
    edtCategoriaSIF = Campo<TDBEdit>(*this, "edtCategoriaSIF", Panel15, "ID_CATEGORIA_SIF", p);
    lblCategoriaSIF = Rotulo(*this, "lblCategoriaSIF", Panel15, "Categoria SIF", edtCategoriaSIF);
    pgMovimentacao = Make<TPageControl>(*this, "pgMovimentacao", TabGeral, {.Align = alClient});
    tabTaras = Pagina(*this, "tabTaras", pgMovimentacao, "Taras");
    DBEdit12 = Campo<TDBEdit>(*this, "DBEdit12", tabTaras, "EMBALAGEM_INDIVIDUAL", p);
    DBEdit13 = Campo<TDBEdit>(*this, "DBEdit13", tabTaras, "EMBALAGEM_COLETIVA", p);
    DBEdit7 = Campo<TDBEdit>(*this, "DBEdit7", tabTaras, "ID_EMBALAGEM", p);
    b_embalagem = Make<TSpeedButton>(*this, "b_embalagem", tabTaras);
    DBEdit38 = Campo<TDBEdit>(*this, "DBEdit38", tabTaras, "TARA_CARRETILHA", p);
    dbTaraGancheira = Campo<TDBEdit>(*this, "dbTaraGancheira", tabTaras, "TARA_GANCHEIRA", p);
    dbCkGancheira = Caixa(*this, "dbCkGancheira", tabTaras, "Utiliza Gancheira", "UTILIZA_GANCHEIRA", p);
    tabEmbalagem = Pagina(*this, "tabEmbalagem", pgMovimentacao, "Peças/Embalagem");
    tabPeso = Pagina(*this, "tabPeso", pgMovimentacao, "Peso");
    DBEdit18 = Campo<TDBEdit>(*this, "DBEdit18", tabPeso, "PESO_PECA_MINIMO", p);
    lblPesoPecaMinimo = Rotulo(*this, "lblPesoPecaMinimo", tabPeso, "Peso Mínimo", DBEdit18);
    DBEdit17 = Campo<TDBEdit>(*this, "DBEdit17", tabPeso, "PESO_PECA_MAXIMO", p);
    lblPesoPecaMaximo = Rotulo(*this, "lblPesoPecaMaximo", tabPeso, "Peso Máximo", DBEdit17);
    tabEtiquetas = Pagina(*this, "tabEtiquetas", pgMovimentacao, "Etiquetas");
    tabEstocagem = Pagina(*this, "tabEstocagem", pgMovimentacao, "Estocagem");
    edtCamara = Campo<TDBEdit>(*this, "edtCamara", tabEstocagem, "CODIGO_CAMARA", p);
    lblCamara = Rotulo(*this, "lblCamara", tabEstocagem, "Câmara", edtCamara);
    tabRend = Pagina(*this, "tabRend", pgMovimentacao, "Rendimento");
    tbsRotulo = Pagina(*this, "tbsRotulo", pgMovimentacao, "Registro Rótulo");
    Panel19 = Make<TPanel>(*this, "Panel19", tbsRotulo, {.Align = alTop});
    DBEdit4 = Campo<TDBEdit>(*this, "DBEdit4", Panel19, "REGISTRO_ROTULO", p);
    TabMovimentacao = Pagina(*this, "TabMovimentacao", pgMovimentacao, "Movimentação");
    Q_movimentacao = Lista(*this, "Q_movimentacao",
                           {"SELECT 'M' VALOR, 'Manual' DESCRICAO FROM DUAL", "UNION ALL",
                            "SELECT 'A' VALOR, 'Automático' DESCRICAO FROM DUAL"});
    DSQ_movimentacao = Fonte(*this, "DSQ_movimentacao", Q_movimentacao);
    DBLookupComboBoxmoviment =
        Campo<TcxDBLookupComboBox>(*this, "DBLookupComboBoxmoviment", TabMovimentacao, "MOVIMENTACAO_PRODUCAO", p);
    DBLookupComboBoxmoviment->Properties.SetListSource(DSQ_movimentacao);
    DBLookupComboBoxmoviment->Properties.SetKeyFieldNames("VALOR");
    DBLookupComboBoxmoviment->Properties.AddListColumn("DESCRICAO");
    DBLookupComboBoxmoviment->Properties.OnEditValueChanged = [this](TObject*) { controlaRegrasEntradaSaida(); };
    lblMovimentacao =
        Rotulo(*this, "lblMovimentacao", TabMovimentacao, "Movimentação Produção", DBLookupComboBoxmoviment);
    grbMovimentacaoProduto =
        Campo<TcxDBRadioGroup>(*this, "grbMovimentacaoProduto", TabMovimentacao, "FORMA_MOVIMENTACAO", p);
    grbMovimentacaoProduto->Caption = "Forma de Movimentação";
    for (auto [caption, value] :
         {std::pair{"Com Código de Barras", "C"}, {"Sem Código de Barras", "S"}, {"Agrupar por Lote", "L"}})
        grbMovimentacaoProduto->Properties.Items.Add(caption, value);
    grbMovimentacaoProduto->Properties.OnEditValueChanged = [this](TObject*) { controlaRegrasEntradaSaida(); };
    rgFormaRecebimento = Campo<TcxDBRadioGroup>(*this, "rgFormaRecebimento", TabMovimentacao, "FORMA_RECEBIMENTO", p);
    rgFormaRecebimento->Caption = "Forma de Recebimento";
    for (auto [caption, value] : {std::pair{"Etiqueta Pallet", "EP"},
                                  {"Etiqueta Lote", "EL"},
                                  {"Sem Etiqueta", "SE"},
                                  {"Etiqueta Individual (Serial)", "EI"},
                                  {"Balança", "BA"}})
        rgFormaRecebimento->Properties.Items.Add(caption, value);
    rgFormaExpedicao = Campo<TcxDBRadioGroup>(*this, "rgFormaExpedicao", TabMovimentacao, "REGRA_SAIDA", p);
    rgFormaExpedicao->Caption = "Regra de Saída";
    for (auto [caption, value] : {std::pair{"Etiqueta Lote", "EL"},
                                  {"Etiqueta Pallet", "EP"},
                                  {"Etiqueta Prefixo2", "E2"},
                                  {"Código de Barras", "CB"},
                                  {"Manual", "MA"},
                                  {"Codigo de Barras Individual (Serial)", "CI"},
                                  {"Balança", "BA"}})
        rgFormaExpedicao->Properties.Items.Add(caption, value);
    cbImprimirEtiquetaProduto = Caixa(*this, "cbImprimirEtiquetaProduto", TabMovimentacao, "Imprimir Etiqueta Produto",
                                      "IMPRIMIR_ETIQUETA_PRODUTO", p);
    cbPaletizacaoObrigatoria = Caixa(*this, "cbPaletizacaoObrigatoria", TabMovimentacao, "Paletização Obrigatória",
                                     "PALETIZACAO_OBRIGATORIA", p);
    cbCompletarDadosEtqAposRecepcao =
        Caixa(*this, "cbCompletarDadosEtqAposRecepcao", TabMovimentacao, "Completar Dados Etiqueta Após Recepção",
              "UTILIZA_ATUALIZACAO_ETQ_RECP", p);
    comboCodigoBarras = Campo<TcxDBLookupComboBox>(*this, "comboCodigoBarras", TabMovimentacao, "ID_PRODUTO_EAN", p);
    tabInsumos = Pagina(*this, "tabInsumos", pgFichaTecnica, "Insumos");
    TabIdiomas = Pagina(*this, "TabIdiomas", pgFichaTecnica, "Idiomas");
    pnlBotaoIdiomas = Make<TPanel>(*this, "pnlBotaoIdiomas", TabIdiomas, {.Align = alTop});
    cxGridIdiomas = Make<TcxGrid>(*this, "cxGridIdiomas", TabIdiomas, {.Align = alClient});
    cxGridDBTableViewIdiomas = Make<TcxGridDBTableView>(*this, "cxGridDBTableViewIdiomas");
    cxGridDBTableViewIdiomas->SetParent(cxGridIdiomas);
    tabPadraoMicrobiologico = Pagina(*this, "tabPadraoMicrobiologico", pgFichaTecnica, "Padrão Microbiológico");
    tabCaracteristicasQualidade =
        Pagina(*this, "tabCaracteristicasQualidade", pgFichaTecnica, "Características Qualidade");
    tabTabelaNutricional = Pagina(*this, "tabTabelaNutricional", pgFichaTecnica, "Tabela Nutricional");
    tabCaracteristicasProduto = Pagina(*this, "tabCaracteristicasProduto", pgFichaTecnica, "Características Produto");
    GroupBox1 = Make<TGroupBox>(*this, "GroupBox1", tabCaracteristicasProduto, {.Caption = "Características"});
    DBMemo1 = Campo<TDBMemo>(*this, "DBMemo1", GroupBox1, "CARACTERISTICA_PRODUTO", p);
    tabFichaEmbalagemPrimaria = Pagina(*this, "tabFichaEmbalagemPrimaria", pgFichaTecnica, "Embalagem Primária");
    tabFichaEmbalagemSecundaria = Pagina(*this, "tabFichaEmbalagemSecundaria", pgFichaTecnica, "Embalagem Secundária");

    TabComercial = Pagina(*this, "TabComercial", PageControl2, "Comercial");
    pgProdutosComercial = Make<TPageControl>(*this, "pgProdutosComercial", TabComercial, {.Align = alClient});
    tabExpedicao = Pagina(*this, "tabExpedicao", pgProdutosComercial, "Expedição");
    DBCheckBox10 = Caixa(*this, "DBCheckBox10", tabExpedicao, "Permite Pedido Manual", "PERMITE_PEDIDO_SEM_LEITOR", p);
    tabComposicao = Pagina(*this, "tabComposicao", pgProdutosComercial, "Composição");
    tabGtin = Pagina(*this, "tabGtin", pgProdutosComercial, "GTIN");
    Panel28 = Make<TPanel>(*this, "Panel28", tabGtin, {.Align = alTop});
    DBEdit2 = Campo<TDBEdit>(*this, "DBEdit2", Panel28, "CODIGO_BARRA", p);
    lblCodigoBarra = Rotulo(*this, "lblCodigoBarra", Panel28, "Código Barras Principal", DBEdit2);
    pnlBotaoGTIN = Make<TPanel>(*this, "pnlBotaoGTIN", tabGtin, {.Align = alTop});
    cxGridGtin = Make<TcxGrid>(*this, "cxGridGtin", tabGtin, {.Align = alClient});
    cxGridDBTableViewGtin = Make<TcxGridDBTableView>(*this, "cxGridDBTableViewGtin");
    cxGridDBTableViewGtin->SetParent(cxGridGtin);
    tabSimilares = Pagina(*this, "tabSimilares", pgProdutosComercial, "Similares");

    tabFiscal = Pagina(*this, "tabFiscal", PageControl2, "Fiscal");
    PageControl1 = Make<TPageControl>(*this, "PageControl1", tabFiscal, {.Align = alClient});
    tabFaturamento = Pagina(*this, "tabFaturamento", PageControl1, "Faturamento");
    Panel14 = Make<TPanel>(*this, "Panel14", tabFaturamento, {.Align = alTop});
    DBEdit16 = Campo<TDBEdit>(*this, "DBEdit16", Panel14, "CODIGO_CLASSIFICACAO_FISCAL", p);
    DBEdit16->OnExit = On(this, &TF_ProdutosDetalhe::DBEdit16Exit);
    lblClassificacao = Rotulo(*this, "lblClassificacao", Panel14, "Classificação Fiscal", DBEdit16);
    dbGrpICMS = Campo<TDBEdit>(*this, "dbGrpICMS", Panel14, "CODIGO_GRUPO_ICMS", p);
    lblGrupoICMS = Rotulo(*this, "lblGrupoICMS", Panel14, "Grupo ICMS", dbGrpICMS);
    DBText9 = Campo<TDBText>(*this, "DBText9", Panel14, "DESCRICAO_GRUPO_ICMS", p);
    DBCheckBox3 =
        Caixa(*this, "DBCheckBox3", Panel14, "Sustituição Tributária PIS/COFINS ", "SUBSTITUICAO_PIS_COFINS", p);
    DBCheckBox4 = Caixa(*this, "DBCheckBox4", Panel14, "Sustituição Tributária Retenção ", "SUBSTITUICAO_RETENCAO", p);
    DBCheckBox4->OnClick = On(this, &TF_ProdutosDetalhe::DBCheckBox4Click);
    DBEdit10 = Campo<TDBEdit>(*this, "DBEdit10", Panel14, "VALOR_UNITARIO_RETENCAO", p);
    lblValorUnitario = Rotulo(*this, "lblValorUnitario", Panel14, "Valor Unitário", DBEdit10);
    DBEdit11 = Campo<TDBEdit>(*this, "DBEdit11", Panel14, "ALIQUOTA_RETENCAO", p);
    lblAliquota = Rotulo(*this, "lblAliquota", Panel14, "Alíquota", DBEdit11);
    lblPercentual = Rotulo(*this, "lblPercentual", Panel14, "%", nullptr);
    tabEFD = Pagina(*this, "tabEFD", PageControl1, "EFD");
    edtEFDTipo = Campo<TDBEdit>(*this, "edtEFDTipo", tabEFD, "CODIGO_TIPO_EFD", p);
    lblEFDTipo = Rotulo(*this, "lblEFDTipo", tabEFD, "Tipo Item", edtEFDTipo);
    tabCertificado = Pagina(*this, "tabCertificado", PageControl1, "Certificado e Guia de Trânsito");
    Panel4 = Make<TPanel>(*this, "Panel4", tabCertificado, {.Align = alTop});
    DBEdit27 = Campo<TDBEdit>(*this, "DBEdit27", Panel4, "DESCRICAO_CERTIFICADO", p);
    pnlBotaoCertificadoGuiaTransito =
        Make<TPanel>(*this, "pnlBotaoCertificadoGuiaTransito", tabCertificado, {.Align = alTop});
    tabCombustivel = Pagina(*this, "tabCombustivel", PageControl1, "Combustível");

    tabHistoricoAlteracao = Pagina(*this, "tabHistoricoAlteracao", PageControl2, "Histórico Alteração");
    dedtDataInicial = Make<TcxDateEdit>(*this, "dedtDataInicial", tabHistoricoAlteracao, {.TabStop = true});
    dedtDataFinal = Make<TcxDateEdit>(*this, "dedtDataFinal", tabHistoricoAlteracao, {.TabStop = true});
    tabHistoricoBloqueio = Pagina(*this, "tabHistoricoBloqueio", PageControl2, "Histórico Bloqueio");
    cxGridBloqueio = Make<TcxGrid>(*this, "cxGridBloqueio", tabHistoricoBloqueio, {.Align = alClient});
    cxGridBloqueioDBBTV = Make<TcxGridDBBandedTableView>(*this, "cxGridBloqueioDBBTV");
    cxGridBloqueioDBBTV->SetParent(cxGridBloqueio);
    cxGridBloqueioDBBTV->OptionsData.Editing = false;
    cxGridBloqueioDBBTV->Bands.Add().Caption = "";
    cxGridBloqueioDBBTV->Bands.Add().Caption = "Aprovação";

    Q_Descricao =
        Lista(*this, "Q_Descricao",
              {"SELECT /*PRG# 1737*/ P.ID_PRODUTO_PCP, P.ID_IDIOMA, P.SEQUENCIAL_PRODUTO,",
               "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO, 1, 255), '(UNICODE)') DESCRICAO,",
               "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO_MINISTERIO, 1, 255), '(UNICODE)') DESCRICAO_MINISTERIO,",
               "       I.DESCRICAO IDIOMA", "  FROM KORVA_VEN.PRODUTO_PCP P, KORVA_PCP.IDIOMA I",
               " WHERE P.ID_IDIOMA = I.ID_IDIOMA", "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    DSQ_Descricao = Fonte(*this, "DSQ_Descricao", Q_Descricao);
    cxGridDBTableViewIdiomas->DataController.DataSource = DSQ_Descricao;
    CriaIdiomas();
    Q_EAN13 = Lista(*this, "Q_EAN13",
                    {"SELECT /*PRG# 1737*/ E.ID_PRODUTO_EAN, E.SEQUENCIAL_PRODUTO, E.CODIGO_EMPRESA, E.EMPRESA,",
                     "       E.CODIGO_EAN, NVL(E.PADRAO, 'UI') PADRAO,",
                     "       DECODE(E.PADRAO, '8', 'GTIN-8', '12', 'GTIN-12', '13', 'GTIN-13', '14', 'GTIN-14',",
                     "              'Uso Interno') DESCRICAO_PADRAO", "  FROM KORVA_VEN.PRODUTO_EAN E",
                     " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    DSQ_EAN13 = Fonte(*this, "DSQ_EAN13", Q_EAN13);
    cxGridDBTableViewGtin->DataController.DataSource = DSQ_EAN13;
    CriaCodigosBarras();
    Q_Bloqueio = Lista(
        *this, "Q_Bloqueio",
        {"SELECT /*PRG# 1733*/ H.ID_HISTORICO_BLOQUEIO_MATERIAL, H.DATA, H.MOTIVO,",
         "       DECODE(H.TIPO, 'B', 'Bloqueio', 'Desbloqueio') TIPO, H.USUARIO, H.SITUACAO_APROVACAO,",
         "       H.USUARIO_APROVACAO, H.DATA_APROVACAO,",
         "       DECODE(H.TIPO, 'B', NULL, DECODE(NVL(H.SITUACAO_APROVACAO, 'A'), 'A', 'Aprovado', 'R',",
         "              'Reprovado', 'Aguardando Aprovação')) DESCRICAO_SITUACAO_APROVACAO,",
         "       DECODE(H.SITUACAO_APROVACAO, 'R',",
         "              (SELECT SUBSTR(LISTAGG(W.COMENTARIO, '; ') WITHIN GROUP (ORDER BY W.ID_HISTORICO_WORKFLOW), 1, "
         "512)",
         "                 FROM KORVA_GER.HISTORICO_WORKFLOW W", "                WHERE W.ID_TABELA_BASE IN (21, 22)",
         "                  AND W.CHAVE = H.ID_HISTORICO_BLOQUEIO_MATERIAL",
         "                  AND W.RESPOSTA = 'N'), NULL) DESCRICAO_OPS",
         "  FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H", " WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL",
         " ORDER BY H.DATA DESC"});
    Q_Bloqueio->AfterOpen = On(this, &TF_ProdutosDetalhe::Q_BloqueioAfterOpen);
    DSQ_Bloqueio = Fonte(*this, "DSQ_Bloqueio", Q_Bloqueio);
    cxGridBloqueioDBBTV->DataController.DataSource = DSQ_Bloqueio;
    struct {
        const char* caption;
        const char* field;
        int band;
    } const kBloqueio[] = {{"Data", "DATA", 0},
                           {"Motivo", "MOTIVO", 0},
                           {"Ação", "TIPO", 0},
                           {"Usuário", "USUARIO", 0},
                           {"Situação", "DESCRICAO_SITUACAO_APROVACAO", 1},
                           {"Usuário", "USUARIO_APROVACAO", 1},
                           {"Data", "DATA_APROVACAO", 1},
                           {"Justificativa", "DESCRICAO_OPS", 1}};
    for (const auto& c : kBloqueio) {
        auto* col =
            Make<TcxGridDBBandedColumn>(*this, std::string("cxGridBloqueioDBBTV") + c.field + std::to_string(c.band));
        col->Caption = c.caption;
        col->DataBinding.FieldName = c.field;
        col->Position.BandIndex = c.band;
        col->SetParent(cxGridBloqueioDBBTV);
    }
    Q_Tipo_Conservacao = Lista(*this, "Q_Tipo_Conservacao",
                               {"SELECT /*PRG# 1737*/ T.ID_TIPO_CONSERVACAO, T.DESCRICAO",
                                "  FROM KORVA_VEN.TIPO_CONSERVACAO T ORDER BY T.DESCRICAO"});
    DSQ_Tipo_Conservacao = Fonte(*this, "DSQ_Tipo_Conservacao", Q_Tipo_Conservacao);
    DBLookupComboBox1->SetListSource(DSQ_Tipo_Conservacao);
    DBLookupComboBox1->KeyField = "ID_TIPO_CONSERVACAO";
    DBLookupComboBox1->ListField = "DESCRICAO";
    Q_TipoPeca =
        Lista(*this, "Q_TipoPeca",
              {"SELECT 1 CODIGO, 'Traseiro' DESCRICAO FROM DUAL UNION ALL", "SELECT 2, 'PA' FROM DUAL UNION ALL",
               "SELECT 3, 'Dianteiro' FROM DUAL UNION ALL", "SELECT 4, 'TR+PA' FROM DUAL UNION ALL",
               "SELECT 5, 'Corte Menor' FROM DUAL UNION ALL", "SELECT 6, 'DI+TR+PA' FROM DUAL"});
    Q_Tipolinha = Lista(*this, "Q_Tipolinha", {"SELECT 0 CODIGO FROM DUAL UNION ALL", "SELECT 1 CODIGO FROM DUAL"});
    OnDestroy = On(this, &TF_ProdutosDetalhe::FormDestroy);
    CriaCadastro();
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
    create_menu();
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

    auto q = Consulta();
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
        for (TDBEdit* e : {DBEdit12, DBEdit13, DBEdit7, DBEdit38, dbTaraGancheira}) e->ReadOnly = !taras;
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
}

void TF_ProdutosDetalhe::FormClose(TObject*, TCloseAction& Action) {
    TQuery* r = MainTable.get();
    if (r && !NO_Update && r->CachedUpdates() && (r->UpdatesPending() || RegistroAlterado(r))) {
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

void TF_ProdutosDetalhe::Q_BloqueioAfterOpen(TDataSet*) {
    vSituacaoAprovacao = "A";
    if (!F_Produtos->vUtilizaAprovacaoWorkflow) {
        pnlSituacao->SetVisible(false);
        return;
    }
    pnlSituacao->SetVisible(true);
    TQuery* r = Registro();
    const std::string situacao = r->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString();
    if (r->State() == dsInsert || situacao == "P" || (r->FieldByName("ATIVO")->AsString() == "B" && situacao != "R")) {
        pnlSituacao->Caption = "Aguardando Aprovação";
        pnlSituacao->Color = kAmarelo;
        pnlSituacao->Font.Color = clBlack;
        vSituacaoAprovacao = "P";
    } else if (situacao == "R") {
        pnlSituacao->Caption = "Reprovado";
        pnlSituacao->Color = clRed;
        pnlSituacao->Font.Color = clWhite;
        vSituacaoAprovacao = "R";
    } else {
        pnlSituacao->Caption = "Aprovado";
        pnlSituacao->Color = clGreen;
        pnlSituacao->Font.Color = clWhite;
        vSituacaoAprovacao = "A";
    }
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

// Steps of the show that belong to other tabs' work; they do nothing here yet.
void TF_ProdutosDetalhe::create_menu() {}
void TF_ProdutosDetalhe::cbxPesoPadraoClick(TObject*) {}

void TF_ProdutosDetalhe::DBCheckBox4Click(TObject*) {
    const bool mostra = DBCheckBox4->Checked();
    for (TControl* c :
         std::initializer_list<TControl*>{lblValorUnitario, lblAliquota, lblPercentual, DBEdit10, DBEdit11})
        c->SetVisible(mostra);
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

void TF_ProdutosDetalhe::aplicaPermissoes() {
    const bool pd = F_Produtos->vPermissaoProdutoPD;
    const bool fiscal = F_Produtos->vPermissaoProdutoFISCAL;
    for (TWinControl* area : std::initializer_list<TWinControl*>{
             Panel5, TabInformacoesBasica, Panel15, tabTaras, tabEmbalagem, tabPeso, tabEtiquetas, tabEstocagem,
             tabRend, tabInsumos, tabExpedicao, TabMovimentacao, pnlBotaoIdiomas, pnlBotaoGTIN, GroupBox1, Panel28,
             Panel19})
        AlternaEdicaoControles(area, pd);
    DBEdit4->SetEnabled(pd);
    for (TWinControl* area : std::initializer_list<TWinControl*>{Panel14, tabFaturamento, tabEFD, tabCombustivel,
                                                                 pnlBotaoCertificadoGuiaTransito, Panel4})
        AlternaEdicaoControles(area, fiscal);
}

void TF_ProdutosDetalhe::aplicaSituacaoAprovacao() {
    vSituacaoAprovacao = F_Produtos->retornaSituacaoAprovacao(Registro()->FieldByName("codigo_material")->AsFloat());
    if (vSituacaoAprovacao != "P") {
        aplicaPermissoes();
        return;
    }
    for (TWinControl* area : std::initializer_list<TWinControl*>{Panel5,          TabInformacoesBasica,
                                                                 Panel15,         tabTaras,
                                                                 tabEmbalagem,    tabPeso,
                                                                 tabEtiquetas,    tabEstocagem,
                                                                 tabRend,         tabInsumos,
                                                                 tabExpedicao,    TabMovimentacao,
                                                                 pnlBotaoIdiomas, pnlBotaoGTIN,
                                                                 GroupBox1,       Panel28,
                                                                 Panel19,         Panel14,
                                                                 tabFaturamento,  tabEFD,
                                                                 tabCombustivel,  pnlBotaoCertificadoGuiaTransito,
                                                                 Panel4})
        AlternaEdicaoControles(area, false);
    DBEdit4->SetEnabled(false);
}

// ---- entry and exit rules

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
    auto q = Consulta();
    q->SQL().Add("SELECT /*PRG# 1733*/ 1 FROM KORVA.V_POSICAO_ETIQUETA E");
    q->SQL().Add(" WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND E.EXPEDIDO = 0 AND E.CANCELADO = 0");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    DBLookupComboBoxmoviment->SetEnabled(q->IsEmpty());
    grbMovimentacaoProduto->SetEnabled(q->IsEmpty());
    RegrasEntradaSaida(false);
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

void TF_ProdutosDetalhe::GravaProdutoAntesDoFilho() {
    struct Religa {
        TF_Produtos* lista;
        ~Religa() { lista->ValidarTabelasFilhasProduto = true; }
    } religa{F_Produtos};
    F_Produtos->ValidarTabelasFilhasProduto = false;
    TQuery* r = Registro();
    if (r->Active() && IsEditState(r->State())) {
        Grava();
        r->Edit();
    }
}

void TF_ProdutosDetalhe::ClicaSeHabilitado(TSpeedButton* botao) {
    if (botao->Enabled()) botao->Click();
}

#include "receipt_order/U_OrdemRecebimentoDetalhePallet.h"

#include <algorithm>
#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/os/printers.h"
#include "platform/os/process.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

namespace {

// The one value the user types: "Gerar Pallets" on light yellow, RGB (255, 255, 157).
constexpr TColor kCorEditavel = 0x009DFFFF;

constexpr const char* kFalhaEnvio = "Problemas ao enviar dados para a impressora !";

const struct {
    const char* campo;
    const char* titulo;
    int largura;
} kColunasPallet[] = {
    {"GERAR", "Gerar", 40},
    {"CODIGO_PRODUTO", "Produto", 70},
    {"DESCRICAO_PRODUTO", "Nome", 250},
    {"QUANTIDADE", "Quantidade Nota", 100},
    {"CODIGO_UNIDADE_MEDIDA", "Und", 40},
    {"VOLUMES_CALCULADOS", "Volumes Calculados", 110},
    {"PALLETS_SUGERIDOS", "Pallets Sugeridos", 100},
    {"QUANTIDADE_IMPRESSAO", "Gerar Pallets", 90},
};

}  // namespace

std::string PreencheEtiqueta(const std::string& Modelo, const std::vector<LabelColumn>& Colunas) {
    std::string out;
    size_t at = 0;
    while (at < Modelo.size()) {
        const size_t abre = Modelo.find("<<", at);
        const size_t fecha = abre == std::string::npos ? std::string::npos : Modelo.find(">>", abre + 2);
        if (fecha == std::string::npos) {
            out.append(Modelo, at, std::string::npos);
            break;
        }
        out.append(Modelo, at, abre - at);
        const std::string nome = ordem_detalhe::MaiusculasAZ(Modelo.substr(abre + 2, fecha - abre - 2));
        auto coluna = std::find_if(Colunas.begin(), Colunas.end(),
                                   [&](const LabelColumn& c) { return ordem_detalhe::MaiusculasAZ(c.Name) == nome; });
        if (coluna == Colunas.end()) {
            // Not a marker of this query: the text stays, and scanning goes on after its "<<".
            out += "<<";
            at = abre + 2;
            continue;
        }
        for (char c : coluna->Value) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
        at = fecha + 2;
    }
    return out;
}

TF_OrdemRecebimentoDetalhePallet::TF_OrdemRecebimentoDetalhePallet(TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_Single_Form5(AOwner), FDetalhe(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_OrdemRecebimentoDetalhePallet;
    SetName("F_OrdemRecebimentoDetalhePallet");
    Caption = "Detalhe Ordem Recebimento - Gerar Pallets";
    Width = 900;
    Height = 450;
    btnGerar =
        Make<TSpeedButton>(*this, "btnGerar", ToolBar1,
                           {.Caption = "&Gerar", .Hint = "Gerar Pallets", .OnClick = On(this, &Self::btnGerarClick)});

    Q_Modelo = kit::Query(
        *this, "Q_Modelo",
        {"SELECT /*PRG#7637*/ ID_MODELO_PALLET, DESCRICAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, INFORMAR_CLIENTE,\n"
         "       INFORMAR_ORDEM_VENDA, INFORMAR_TARA_PALLET, INFORMAR_TARA_RACK, INFORMAR_TARA_STRETCH,\n"
         "       INFORMAR_TARA_CANTONEIRA, DESMONTAR_PALLET, ID_LAYOUT_PALLET, ID_LAYOUT_CAIXA, QUANTIDADE_PADRAO,\n"
         "       QUANTIDADE_MINIMA, QUANTIDADE_MAXIMA, PERMITE_ALTERAR_CLIENTE, PERMITE_ALTERAR_TARA_PALLET,\n"
         "       PERMITE_ALTERAR_TARA_RACK, PERMITE_ALTERAR_STRETCH, PERMITE_ALTERAR_TARA_CANTONEI,\n"
         "       PERMITE_ALTERAR_ORDEM_VENDA, CODIGO_CLIENTE, TARA_PALLET, TARA_RACK, TARA_STRETCH, TARA_CANTONEIRA\n"
         "  FROM KORVA_PCP.MODELO_PALLET\n"
         " WHERE TIPO = 'P'\n"
         " ORDER BY ID_MODELO_PALLET"});
    DS_Modelo = kit::Source(*this, "DS_Modelo", Q_Modelo);
    // A suggestion that would divide by 0 (a model without standard quantity, a product without net weight)
    // stays empty instead of failing the list.
    Q_ProdutosPallet = kit::Query(
        *this, "Q_ProdutosPallet",
        {"SELECT /*PRG#7637*/ X.*,\n"
         "       ROUND(X.VOLUMES_CALCULADOS / NULLIF(X.QUANTIDADE_PADRAO, 0) + 0.499) PALLETS_SUGERIDOS,\n"
         "       ROUND(X.VOLUMES_CALCULADOS / NULLIF(X.QUANTIDADE_PADRAO, 0) + 0.499) QUANTIDADE_IMPRESSAO\n"
         "  FROM (SELECT 0 GERAR, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.SEQUENCIAL_PRODUTO,\n"
         "               P.PESO_LIQUIDO, I.QUANTIDADE_UND QUANTIDADE, I.UNIDADE_ENTRADA CODIGO_UNIDADE_MEDIDA,\n"
         "               G.CODIGO_ALMOXARIFADO, M.QUANTIDADE_PADRAO,\n"
         "               CASE WHEN I.UNIDADE_ENTRADA = 'KG'\n"
         "                    THEN ROUND(I.QUANTIDADE_UND / NULLIF(P.PESO_LIQUIDO, 0) + 0.499)\n"
         "                    ELSE I.QUANTIDADE_UND END VOLUMES_CALCULADOS\n"
         "          FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
         "          JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO\n"
         "          LEFT JOIN (SELECT IE.CODIGO_MATERIAL, IE.QUANTIDADE_UND, IE.UNIDADE_ENTRADA\n"
         "                       FROM KORVA_MAT.ITEM_ENTRADA IE\n"
         "                       JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
         "IE.SEQUENCIAL_NOTA_ENTRADA\n"
         "                      WHERE N.CHAVE_ACESSO_NFE = :chave_acesso) I ON I.CODIGO_MATERIAL = P.CODIGO_MATERIAL\n"
         "          LEFT JOIN KORVA_PCP.MODELO_PALLET M ON M.ID_MODELO_PALLET = :id_modelo_pallet\n"
         "         WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto) X\n"
         " ORDER BY X.CODIGO_PRODUTO"});
    // The list's edits live only in the dialog: its cache is never applied.
    Q_ProdutosPallet->SetCachedUpdates(true);
    Q_ProdutosPallet->AfterOpen = On(this, &Self::Q_ProdutosPalletAfterOpen);
    DS_ProdutosPallet = kit::Source(*this, "DS_ProdutosPallet", Q_ProdutosPallet);
    Q_LayoutExp = kit::Query(*this, "Q_LayoutExp",
                             {"SELECT /*PRG#7637*/ SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300DPI, ID_IDIOMA\n"
                              "  FROM KORVA_VEN.LAYOUT_EXP\n"
                              " WHERE ID_LAYOUT_EXP = :id_layout_exp\n"
                              "   AND NOVO_LAYOUT = 1"});
    Q_DadosEtiqueta = kit::Query(*this, "Q_DadosEtiqueta", {"SELECT 1 FROM DUAL"});

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 45});
    Label1 = kit::Label(*this, "Label1", Panel1, "Impressora", nullptr);
    cmbImpressora = Make<TComboBox>(*this, "cmbImpressora", Panel1, {.Width = 250});
    cmbImpressora->Style = csDropDownList;
    Label1->FocusControl = cmbImpressora;
    Label2 = kit::Label(*this, "Label2", Panel1, "Modelo Pallet", nullptr);
    cmbModeloPallet = Make<TDBLookupComboBox>(*this, "cmbModeloPallet", Panel1, {.Width = 250});
    cmbModeloPallet->SetListSource(DS_Modelo);
    cmbModeloPallet->KeyField = "ID_MODELO_PALLET";
    cmbModeloPallet->ListField = "DESCRICAO";
    cmbModeloPallet->OnCloseUp = On(this, &Self::cmbModeloPalletCloseUp);
    cmbModeloPallet->OnExit = On(this, &Self::cmbModeloPalletExit);
    Label2->FocusControl = cmbModeloPallet;
    b_SelecionarTodos =
        Make<TSpeedButton>(*this, "b_SelecionarTodos", Panel1,
                           {.Hint = "Selecionar Todos", .OnClick = On(this, &Self::b_SelecionarTodosClick)});
    b_DesmarcarTodos =
        Make<TSpeedButton>(*this, "b_DesmarcarTodos", Panel1,
                           {.Hint = "Desmarcar Todos", .OnClick = On(this, &Self::b_DesmarcarTodosClick)});

    cxGrid1 = Make<TcxGrid>(*this, "cxGrid1", this, {.Align = alClient});
    grdProdutosPallet = Make<TcxGridDBTableView>(*this, "grdProdutosPallet", cxGrid1);
    grdProdutosPallet->DataController.DataSource = DS_ProdutosPallet;
    grdProdutosPallet->OptionsData.Inserting = false;
    grdProdutosPallet->OptionsData.Deleting = false;
    grdProdutosPallet->OnCustomDrawCell = On(this, &Self::grdProdutosPalletCustomDrawCell);
    for (const auto& c : kColunasPallet) {
        Make<TcxGridDBColumn>(*this, std::string("grdProdutosPallet") + c.campo, grdProdutosPallet,
                              {.Caption = c.titulo, .Width = c.largura}, [&](TcxGridDBColumn& column) {
                                  column.DataBinding.FieldName = c.campo;
                                  const bool editavel =
                                      std::string(c.campo) == "GERAR" || std::string(c.campo) == "QUANTIDADE_IMPRESSAO";
                                  column.Options.Editing = editavel;
                                  column.Properties.ReadOnly = !editavel;
                              });
    }
    grdProdutosPallet->GetColumnByFieldName("GERAR")->CheckBox = {true, 1, 0};
}

namespace {

TF_OrdemRecebimento* ListaDaOrdem(TF_OrdemRecebimentoDetalhe* detalhe) {
    return static_cast<TF_OrdemRecebimento*>(detalhe->Owner());
}

}  // namespace

void TF_OrdemRecebimentoDetalhePallet::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // The run's default printer comes first when the spooler does not list it.
    std::vector<std::string> filas = os::InstalledPrinters();
    const std::string padrao = os::DefaultPrinter();
    if (!padrao.empty() && std::find(filas.begin(), filas.end(), padrao) == filas.end())
        filas.insert(filas.begin(), padrao);
    cmbImpressora->Items.Clear();
    for (const auto& f : filas) cmbImpressora->Items.Add(f);
    auto escolhida = std::find(filas.begin(), filas.end(), padrao);
    cmbImpressora->SetItemIndex(filas.empty()              ? -1
                                : escolhida != filas.end() ? static_cast<int>(escolhida - filas.begin())
                                                           : 0);

    TQuery* ordem = ListaDaOrdem(FDetalhe)->MainTable;
    Q_Modelo->Close();
    Q_Modelo->Open();
    if (ordem->FieldByName("PALETIZAR")->AsInteger() == 1 && !ordem->FieldByName("ID_MODELO_PALLET")->IsNull())
        Q_Modelo->Locate("ID_MODELO_PALLET", ordem->FieldByName("ID_MODELO_PALLET")->Value());
    if (!Q_Modelo->IsEmpty()) cmbModeloPallet->SetKeyValue(Q_Modelo->FieldByName("ID_MODELO_PALLET")->Value());
    CarregaProdutosPallet();
}

void TF_OrdemRecebimentoDetalhePallet::CarregaProdutosPallet() {
    // The chosen model becomes the current one of the models' list.
    if (!VarIsClear(cmbModeloPallet->KeyValue()) && Q_Modelo->Active())
        Q_Modelo->Locate("ID_MODELO_PALLET", cmbModeloPallet->KeyValue());
    TQuery* ordem = ListaDaOrdem(FDetalhe)->MainTable;
    Q_ProdutosPallet->Close();
    Q_ProdutosPallet->ParamByName("id_modelo_pallet")
        ->SetValue(Q_Modelo->Active() && !Q_Modelo->IsEmpty() ? Q_Modelo->FieldByName("ID_MODELO_PALLET")->Value()
                                                              : Variant());
    Q_ProdutosPallet->ParamByName("chave_acesso")->SetAsString(ordem->FieldByName("CHAVE_ACESSO_NFE")->AsString());
    Q_ProdutosPallet->ParamByName("id_recepcao_produto")->SetValue(ordem->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_ProdutosPallet->Open();
}

void TF_OrdemRecebimentoDetalhePallet::cmbModeloPalletCloseUp(TObject*) {
    CarregaProdutosPallet();
}

void TF_OrdemRecebimentoDetalhePallet::cmbModeloPalletExit(TObject*) {
    CarregaProdutosPallet();
}

void TF_OrdemRecebimentoDetalhePallet::Q_ProdutosPalletAfterOpen(TDataSet* DataSet) {
    DataSet->FieldByName("QUANTIDADE")->DisplayFormat = "###,###,##0.000";
    for (const char* campo : {"PALLETS_SUGERIDOS", "QUANTIDADE_IMPRESSAO", "VOLUMES_CALCULADOS"})
        DataSet->FieldByName(campo)->DisplayFormat = "###,###,##0";
}

void TF_OrdemRecebimentoDetalhePallet::grdProdutosPalletCustomDrawCell(TcxGridDBTableView*, TCanvas* ACanvas,
                                                                       TcxGridTableDataCellViewInfo* AViewInfo,
                                                                       bool& ADone) {
    if (AViewInfo->Item->DataBinding.FieldName == "QUANTIDADE_IMPRESSAO") {
        ACanvas->Brush.Color = kCorEditavel;
        ACanvas->Font.Color = clBlack;
    }
    ADone = false;
}

void TF_OrdemRecebimentoDetalhePallet::MarcaProdutosPallet(int Valor) {
    // Every row, a product's second invoice item too.
    TQuery* q = Q_ProdutosPallet;
    if (!q->Active()) return;
    TBookmark marca = q->GetBookmark();
    q->DisableControls();
    vcl::ScopeExit restaura([&] { q->EnableControls(); });
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        q->FieldByName("GERAR")->SetAsInteger(Valor);
        q->Post();
    }
    q->GotoBookmark(marca);
}

void TF_OrdemRecebimentoDetalhePallet::b_SelecionarTodosClick(TObject*) {
    MarcaProdutosPallet(1);
}

void TF_OrdemRecebimentoDetalhePallet::b_DesmarcarTodosClick(TObject*) {
    MarcaProdutosPallet(0);
}

double TF_OrdemRecebimentoDetalhePallet::GravaPallet(const std::string& NomeTerminal) {
    auto m = [this](const char* nome) { return Q_Modelo->FieldByName(nome); };
    auto p = [this](const char* nome) { return Q_ProdutosPallet->FieldByName(nome); };
    const double id = ProximoSequencial("KORVA_PCP.SQ_PALLET");
    auto q = kit::CallQuery(
        {"BEGIN\n"
         "  INSERT /*PRG# 7637*/ INTO KORVA_PCP.PALLET\n"
         "    (ID_PALLET, SEQUENCIAL_PRODUTO, DATA_ABERTURA, USUARIO_ABERTURA, SITUACAO, CODIGO_CLIENTE, ID_CAMARA,\n"
         "     DESMONTAR_AUTOMATICO, ID_DESTINO_ABATE, TIPO, TARA_PALLET, TARA_RACK, TARA_STRECH, TARA_CANTONEIRA,\n"
         "     ORIGEM, NOME_TERMINAL, QUANTIDADE_MINIMA, QUANTIDADE_MAXIMA, QUANTIDADE_PADRAO, ID_LAYOUT_EXP_PALLET,\n"
         "     ID_LAYOUT_EXP_CAIXA, CODIGO_ALMOXARIFADO)\n"
         "  VALUES\n"
         "    (:ID_PALLET, :SEQUENCIAL_PRODUTO, SYSDATE, :USUARIO_ABERTURA, 'I', :CODIGO_CLIENTE, :ID_CAMARA,\n"
         "     :DESMONTAR_AUTOMATICO, :ID_DESTINO_ABATE, :TIPO, :TARA_PALLET, :TARA_RACK, :TARA_STRECH,\n"
         "     :TARA_CANTONEIRA, 'E', :NOME_TERMINAL, :QUANTIDADE_MINIMA, :QUANTIDADE_MAXIMA, :QUANTIDADE_PADRAO,\n"
         "     :ID_LAYOUT_EXP_PALLET, :ID_LAYOUT_EXP_CAIXA, :CODIGO_ALMOXARIFADO);\n"
         "  COMMIT;\n"
         "END;"});
    auto par = [&](const char* nome) { return q->ParamByName(nome); };
    auto nao_zero = [&](const char* parametro, TField* f) {
        if (f->AsFloat() != 0)
            par(parametro)->SetAsFloat(f->AsFloat());
        else
            par(parametro)->Clear();
    };
    par("ID_PALLET")->SetAsFloat(id);
    par("SEQUENCIAL_PRODUTO")->SetValue(p("SEQUENCIAL_PRODUTO")->Value());
    par("USUARIO_ABERTURA")->SetAsString(Trim(RetornaUsuario()));
    nao_zero("CODIGO_CLIENTE", m("CODIGO_CLIENTE"));
    par("ID_CAMARA")->Clear();
    par("DESMONTAR_AUTOMATICO")->SetAsInteger(m("DESMONTAR_PALLET")->AsInteger());
    par("ID_DESTINO_ABATE")->Clear();
    par("TIPO")->SetAsString("N");
    par("TARA_PALLET")->SetValue(m("TARA_PALLET")->Value());
    par("TARA_RACK")->SetValue(m("TARA_RACK")->Value());
    par("TARA_STRECH")->SetValue(m("TARA_STRETCH")->Value());
    par("TARA_CANTONEIRA")->SetValue(m("TARA_CANTONEIRA")->Value());
    par("NOME_TERMINAL")->SetAsString(NomeTerminal);
    par("QUANTIDADE_MINIMA")->SetValue(m("QUANTIDADE_MINIMA")->Value());
    par("QUANTIDADE_MAXIMA")->SetValue(m("QUANTIDADE_MAXIMA")->Value());
    par("QUANTIDADE_PADRAO")->SetValue(m("QUANTIDADE_PADRAO")->Value());
    nao_zero("ID_LAYOUT_EXP_PALLET", m("ID_LAYOUT_PALLET"));
    nao_zero("ID_LAYOUT_EXP_CAIXA", m("ID_LAYOUT_CAIXA"));
    par("CODIGO_ALMOXARIFADO")->SetValue(p("CODIGO_ALMOXARIFADO")->Value());
    q->ExecSQL();
    return id;
}

void TF_OrdemRecebimentoDetalhePallet::ExigeConsultaLayout(const std::string& IdLayout) {
    Q_LayoutExp->Close();
    Q_LayoutExp->ParamByName("id_layout_exp")->SetAsString(IdLayout);
    Q_LayoutExp->Open();
    if (Q_LayoutExp->IsEmpty()) return;
    // The layout's text reaches the database as the label's query only when it is one query: a block or
    // another statement would run with the user's rights at every label.
    bool consulta = false;
    Q_DadosEtiqueta->Close();
    Q_DadosEtiqueta->SQL().SetText(Q_LayoutExp->FieldByName("SQL")->AsString());
    try {
        consulta = !Trim(Q_DadosEtiqueta->SQL().Text()).empty() && Q_DadosEtiqueta->IsQuery();
    } catch (const EDatabaseError&) {
        consulta = false;
    }
    Q_DadosEtiqueta->UnPrepare();
    if (!consulta) {
        MessageDlg("Atenção! O SQL do Layout Etiqueta " + IdLayout +
                       " deve ser uma única consulta (SELECT). Verifique o cadastro!",
                   mtError, mbOK);
        Abort();
    }
}

void TF_OrdemRecebimentoDetalhePallet::ImprimeEtiquetaPallet(const std::string& IdPallet, const std::string& IdLayout,
                                                             const std::string& Impressora) {
    Q_LayoutExp->Close();
    Q_LayoutExp->ParamByName("id_layout_exp")->SetAsString(IdLayout);
    Q_LayoutExp->Open();
    if (Q_LayoutExp->IsEmpty()) return;
    std::string modelo = Q_LayoutExp->FieldByName("LAYOUT_ETIQUETA")->AsString();
    if (modelo.empty()) modelo = Q_LayoutExp->FieldByName("LAYOUT_ETIQUETA_300DPI")->AsString();
    TQuery* dados = Q_DadosEtiqueta;
    dados->Close();
    dados->SQL().SetText(Q_LayoutExp->FieldByName("SQL")->AsString());
    if (dados->ParamCount() > 0) dados->Params().Items(0)->SetAsString(IdPallet);
    dados->Open();
    for (dados->First(); !dados->Eof(); dados->Next()) {
        std::vector<LabelColumn> colunas;
        for (int i = 0; i < dados->FieldCount(); ++i) {
            TField* f = dados->Fields().Fields(i);
            colunas.push_back({f->FieldName(), f->IsNull() ? std::string() : f->AsString()});
        }
        EnviaImpressora(Impressora, PreencheEtiqueta(modelo, colunas));
    }
    dados->Close();
}

void TF_OrdemRecebimentoDetalhePallet::EnviaImpressora(const std::string& Impressora, const std::string& Etiqueta) {
    if (Impressora.empty()) throw Exception(std::string(kFalhaEnvio) + "\r" + "Nenhuma impressora selecionada.");
    try {
        // The label printer gets its own commands: the text goes as it stands, in the printer's code page.
        os::SendToPrinter(Impressora, Utf8ToWin1252(Etiqueta + "\r\n"), os::PrintData::Raw, "Etiqueta Pallet");
    } catch (const os::OsError& e) {
        throw Exception(std::string(kFalhaEnvio) + "\r" + e.Message);
    }
}

void TF_OrdemRecebimentoDetalhePallet::btnGerarClick(TObject*) {
    if (MessageDlg("Deseja gerar os pallets para os produtos selecionados?", mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    TQuery* q = Q_ProdutosPallet;
    bool congelada = false;
    try {
        const std::string terminal = RetornaNomeComputador();
        bool gerou = false;
        if (Q_Modelo->IsEmpty() || Q_Modelo->FieldByName("ID_LAYOUT_PALLET")->AsFloat() == 0) {
            MessageDlg(
                "Atenção! Layout Etiqueta não informado para o Modelo de Pallet selecionado, verifique o cadastro!",
                mtError, mbOK);
            Abort();
        }
        const std::string layout = FloatToStr(Q_Modelo->FieldByName("ID_LAYOUT_PALLET")->AsFloat());
        ExigeConsultaLayout(layout);
        const std::string impressora = cmbImpressora->Text();
        q->DisableControls();
        congelada = true;
        for (q->First(); !q->Eof(); q->Next()) {
            if (q->FieldByName("GERAR")->AsInteger() != 1) continue;
            const double quantidade = std::trunc(q->FieldByName("QUANTIDADE_IMPRESSAO")->AsFloat());
            for (double i = 0; i < quantidade; ++i) {
                gerou = true;
                const double id = GravaPallet(terminal);
                ImprimeEtiquetaPallet(FormatFloat("0", id), layout, impressora);
            }
        }
        if (!gerou) {
            MessageDlg("Atenção! Selecione um produto e informe a quantidade de Pallet para impressão!", mtError, mbOK);
            Abort();
        }
        MessageDlg("Pallets gerado com Sucesso!", mtInformation, mbOK);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MessageDlg("Erro " + e.Message, mtError, mbOK);
    }
    if (congelada) q->EnableControls();
}

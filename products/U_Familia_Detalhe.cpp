#include "products/U_Familia_Detalhe.h"

#include <memory>
#include <string>

#include "framework/U_KORVA.h"
#include "framework/kit/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Familia.h"
#include "products/U_ProdutosPesquisa.h"

TF_Familia_Detalhe* F_Familia_Detalhe = nullptr;

namespace {

TDataSource* Familia() {
    return F_Familia ? F_Familia->DS_Familia : nullptr;
}

TDataSet* Registro() {
    return F_Familia->Q_Familia;
}

TField* CampoFamilia(const char* nome) {
    return Registro()->FieldByName(nome);
}

}  // namespace

TF_Familia_Detalhe::TF_Familia_Detalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_Familia_Detalhe");
    Caption = "Detalhes Família";
    TDataSource* f = Familia();
    auto botao = [this](const char* name, TWinControl* parent, void (TF_Familia_Detalhe::*handler)(TObject*)) {
        return Make<TSpeedButton>(*this, name, parent, {.OnClick = On(this, handler)});
    };

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop});
    DBEdit12 = kit::Field<TDBEdit>(*this, "DBEdit12", Panel1, f, "CODIGO_FAMILIA");
    Label1 = kit::Label(*this, "Label1", Panel1, "Código", DBEdit12);
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel1, f, "NOME");
    Label2 = kit::Label(*this, "Label2", Panel1, "Descrição", DBEdit2);

    PageControl1 = Make<TPageControl>(*this, "PageControl1", this, {.Align = alClient});
    tabGeral = kit::Sheet(*this, "tabGeral", PageControl1, "Geral");
    DBCheckBox1 = kit::Check(*this, "DBCheckBox1", tabGeral, f, "IMPRIME_INVENTARIO",
                             {.Caption = "Imprimir Registro Inventário"});
    DBCheckBox2 = kit::Check(*this, "DBCheckBox2", tabGeral, f, "LOTE_VALIDADE_COMPRA",
                             {.Caption = "Informa Lote Validade na Compra"});

    tabInformacoesIniciais = kit::Sheet(*this, "tabInformacoesIniciais", PageControl1, "Informações Iniciais");
    GroupBox1 = Make<TGroupBox>(*this, "GroupBox1", tabInformacoesIniciais, {.Caption = "Dados Básicos"});
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", GroupBox1, f, "CODIGO_IDENTIFICACAO");
    DBEdit4->OnExit = On(this, &TF_Familia_Detalhe::DBEdit4Exit);
    Label4 = kit::Label(*this, "Label4", GroupBox1, "Identificação", DBEdit4);
    b_identificacao = botao("b_identificacao", GroupBox1, &TF_Familia_Detalhe::b_identificacaoClick);
    DBText4 = kit::Field<TDBText>(*this, "DBText4", GroupBox1, f, "DESCRICAO_IDENTIFICACAO");
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", GroupBox1, f, "CODIGO_ALMOXARIFADO");
    DBEdit5->OnExit = On(this, &TF_Familia_Detalhe::DBEdit5Exit);
    Label5 = kit::Label(*this, "Label5", GroupBox1, "Almoxarifado", DBEdit5);
    b_almoxarifado = botao("b_almoxarifado", GroupBox1, &TF_Familia_Detalhe::b_almoxarifadoClick);
    DBText5 = kit::Field<TDBText>(*this, "DBText5", GroupBox1, f, "NOME_ALMOXARIFADO");
    DBEdit6 = kit::Field<TDBEdit>(*this, "DBEdit6", GroupBox1, f, "CODIGO_UNIDADE_MEDIDA");
    DBEdit6->OnExit = On(this, &TF_Familia_Detalhe::DBEdit6Exit);
    Label6 = kit::Label(*this, "Label6", GroupBox1, "Unidade Medida", DBEdit6);
    b_unidade = botao("b_unidade", GroupBox1, &TF_Familia_Detalhe::b_unidadeClick);
    DBText6 = kit::Field<TDBText>(*this, "DBText6", GroupBox1, f, "DESCRICAO_UNIDADE_MEDIDA");
    DBEdit1 = kit::Field<TDBEdit>(*this, "DBEdit1", GroupBox1, f, "CODIGO_MARCA");
    DBEdit1->OnExit = On(this, &TF_Familia_Detalhe::DBEdit1Exit);
    Label7 = kit::Label(*this, "Label7", GroupBox1, "Marca", DBEdit1);
    b_marca = botao("b_marca", GroupBox1, &TF_Familia_Detalhe::b_marcaClick);
    DBText1 = kit::Field<TDBText>(*this, "DBText1", GroupBox1, f, "DESCRICAO_MARCA");
    edtTipoEFD = kit::Field<TDBEdit>(*this, "edtTipoEFD", GroupBox1, f, "CODIGO_TIPO_EFD");
    edtTipoEFD->OnExit = On(this, &TF_Familia_Detalhe::edtTipoEFDExit);
    lblTipoEFD = kit::Label(*this, "lblTipoEFD", GroupBox1, "Tipo EFD", edtTipoEFD);
    btnTipoEFD = botao("btnTipoEFD", GroupBox1, &TF_Familia_Detalhe::btnTipoEFDClick);
    txtTipoEFD = kit::Field<TDBText>(*this, "txtTipoEFD", GroupBox1, f, "DESCRICAO_TIPO_ITEM_EFD");
    DBEdit10 = kit::Field<TDBEdit>(*this, "DBEdit10", GroupBox1, f, "LEAD_TIME");
    Label10 = kit::Label(*this, "Label10", GroupBox1, "Lead Time", DBEdit10);
    DBCheckBox3 = kit::Check(*this, "DBCheckBox3", GroupBox1, f, "APLICACAO_DIRETA", {.Caption = "Aplicação Direta"});
    DBRadioGroup1 = kit::Field<TDBRadioGroup>(*this, "DBRadioGroup1", GroupBox1, f, "FORMA_COMPRA");
    DBRadioGroup1->Caption = "Forma Compra";
    for (auto [caption, value] : {std::pair{"Processo de Compra", "PC"}, {"Compra Direta", "DI"}, {"Ambos", "A"}}) {
        DBRadioGroup1->Items.Add(caption);
        DBRadioGroup1->Values.Add(value);
    }
    DBRadioGroup2 = kit::Field<TDBRadioGroup>(*this, "DBRadioGroup2", GroupBox1, f, "CLASSIFICACAO_XYZ");
    DBRadioGroup2->Caption = "Classificação";
    for (const char* value : {"X", "Y", "Z"}) {
        DBRadioGroup2->Items.Add(value);
        DBRadioGroup2->Values.Add(value);
    }

    GroupBox2 = Make<TGroupBox>(*this, "GroupBox2", tabInformacoesIniciais, {.Caption = "Dados Básicos para Produto"});
    edtLinha = kit::Field<TDBEdit>(*this, "edtLinha", GroupBox2, f, "CODIGO_LINHA");
    edtLinha->OnExit = On(this, &TF_Familia_Detalhe::edtLinhaExit);
    lblLinha = kit::Label(*this, "lblLinha", GroupBox2, "Linha", edtLinha);
    b_Linha = Make<TSpeedButton>(*this, "b_Linha", GroupBox2,
                                 {.Hint = "Pesquisa Linha", .OnClick = On(this, &TF_Familia_Detalhe::b_LinhaClick)});
    txtLinha = kit::Field<TDBText>(*this, "txtLinha", GroupBox2, f, "DESCRICAO_LINHA");
    edtGrupoICMS = kit::Field<TDBEdit>(*this, "edtGrupoICMS", GroupBox2, f, "CODIGO_GRUPO_ICMS");
    edtGrupoICMS->OnExit = On(this, &TF_Familia_Detalhe::edtGrupoICMSExit);
    lblGrupoICMS = kit::Label(*this, "lblGrupoICMS", GroupBox2, "Grupo ICMS", edtGrupoICMS);
    btnGrupoICMS = botao("btnGrupoICMS", GroupBox2, &TF_Familia_Detalhe::btnGrupoICMSClick);
    txtGrupoICMS = kit::Field<TDBText>(*this, "txtGrupoICMS", GroupBox2, f, "DESCRICAO_GRUPO_ICMS");
    // A plain edit: the kind of package has no register to look up.
    edtEspecieVolume = kit::Field<TDBEdit>(*this, "edtEspecieVolume", GroupBox2, f, "ESPECIE_VOLUME");
    lblEspecieVolume = kit::Label(*this, "lblEspecieVolume", GroupBox2, "Espécie Volume", edtEspecieVolume);

    for (auto [edit, b] : {std::pair<TDBEdit*, TSpeedButton*>{DBEdit4, b_identificacao},
                           {DBEdit5, b_almoxarifado},
                           {DBEdit6, b_unidade},
                           {DBEdit1, b_marca},
                           {edtTipoEFD, btnTipoEFD},
                           {edtLinha, b_Linha},
                           {edtGrupoICMS, btnGrupoICMS}})
        kit::SearchKey(edit, b);
}

TF_Familia_Detalhe::~TF_Familia_Detalhe() {
    if (F_Familia_Detalhe == this) F_Familia_Detalhe = nullptr;
}

void TF_Familia_Detalhe::FormShow(TObject* Sender) {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
    PageControl1->SetActivePage(tabGeral->TabVisible ? tabGeral : tabInformacoesIniciais);
}

// ---- search buttons

void TF_Familia_Detalhe::b_identificacaoClick(TObject*) {
    if (PesquisaCodigo(DBEdit4, CampoFamilia("codigo_identificacao"),
                       {"select descricao \"Descrição\", codigo_identificacao \"Código\" from korva_mat.identificacao"},
                       2, false))
        DBEdit4Exit(DBEdit4);
}

void TF_Familia_Detalhe::b_almoxarifadoClick(TObject*) {
    if (PesquisaCodigo(DBEdit5, CampoFamilia("codigo_almoxarifado"),
                       {"select Nome \"Nome\", codigo_almoxarifado \"Código\" from korva_mat.v_almoxarifado",
                        " WHERE Nome like :wordsearch"},
                       2, true))
        DBEdit5Exit(DBEdit5);
}

void TF_Familia_Detalhe::b_unidadeClick(TObject*) {
    if (PesquisaCodigo(
            DBEdit6, CampoFamilia("codigo_unidade_medida"),
            {"select descricao \"Descrição\", codigo_unidade_medida \"Código\" from korva_mat.unidade_medida"}, 2,
            false))
        DBEdit6Exit(DBEdit6);
}

void TF_Familia_Detalhe::b_marcaClick(TObject*) {
    if (PesquisaCodigo(DBEdit1, CampoFamilia("codigo_marca"),
                       {"select descricao \"Descrição\", codigo_marca \"Código\" from korva_mat.marca"}, 2, false))
        DBEdit1Exit(DBEdit1);
}

void TF_Familia_Detalhe::btnTipoEFDClick(TObject*) {
    if (PesquisaCodigo(edtTipoEFD, CampoFamilia("CODIGO_TIPO_EFD"),
                       {"SELECT DESCRICAO \"Descrição\", CODIGO_TIPO_EFD \"Código\" FROM KORVA_FIS.TIPO_ITEM_EFD",
                        " ORDER BY DESCRICAO"},
                       2, false))
        edtTipoEFDExit(edtTipoEFD);
}

void TF_Familia_Detalhe::btnGrupoICMSClick(TObject*) {
    if (PesquisaCodigo(edtGrupoICMS, CampoFamilia("CODIGO_GRUPO_ICMS"),
                       {"SELECT DESCRICAO \"Descrição\", CODIGO_GRUPO_ICMS \"Código\" FROM KORVA_VEN.GRUPO_ICMS",
                        " ORDER BY DESCRICAO"},
                       2, false))
        edtGrupoICMSExit(edtGrupoICMS);
}

void TF_Familia_Detalhe::b_LinhaClick(TObject*) {
    if (PesquisaCodigo(edtLinha, CampoFamilia("CODIGO_LINHA"),
                       {"select descricao \"Descrição\", Codigo_Linha \"Código\" from korva_ven.linha"}, 2, false))
        edtLinhaExit(edtLinha);
}

// ---- look-ups on leaving a code

void TF_Familia_Detalhe::DBEdit4Exit(TObject*) {
    EscreveCampo(CampoFamilia("descricao_identificacao"),
                 BuscaCodigo("KORVA_MAT.IDENTIFICACAO", "descricao", "codigo_identificacao",
                             CampoFamilia("codigo_identificacao")->Value()));
}

void TF_Familia_Detalhe::DBEdit5Exit(TObject*) {
    TField* codigo = CampoFamilia("codigo_almoxarifado");
    if (codigo->AsFloat() == 0) return;
    const Variant nome = BuscaCodigo("KORVA_MAT.V_ALMOXARIFADO", "nome", "codigo_almoxarifado", codigo->Value());
    if (VarIsNull(nome)) {
        MessageDlg("Almoxarifado não cadastrado ou inativo no Sistema!", mtInformation, mbOK);
        CampoFamilia("nome_almoxarifado")->Clear();
        codigo->Clear();
        Abort();
    }
    EscreveCampo(CampoFamilia("nome_almoxarifado"), nome);
}

void TF_Familia_Detalhe::DBEdit6Exit(TObject*) {
    EscreveCampo(CampoFamilia("descricao_unidade_medida"),
                 BuscaCodigo("KORVA_MAT.UNIDADE_MEDIDA", "descricao", "codigo_unidade_medida",
                             CampoFamilia("codigo_unidade_medida")->Value()));
}

void TF_Familia_Detalhe::DBEdit1Exit(TObject*) {
    EscreveCampo(CampoFamilia("descricao_marca"),
                 BuscaCodigo("KORVA_MAT.MARCA", "descricao", "codigo_marca", CampoFamilia("codigo_marca")->Value()));
}

void TF_Familia_Detalhe::CodigoComChave(TDBEdit* edit, const char* tabela, const char* chave, const char* codigo,
                                        const char* descricao, const char* mensagem) {
    // The code is shown, the key is what the family stores: an emptied code empties the key too, or the
    // family would keep the value the user took away.
    const Variant valor = CampoFamilia(codigo)->Value();
    if (VarIsNull(valor)) {
        CampoFamilia(descricao)->Clear();
        CampoFamilia(chave)->Clear();
        return;
    }
    std::unique_ptr<TParams> achado = RetornaCampos(tabela, std::string(chave) + ", DESCRICAO", codigo, "", valor);
    if (!achado) {
        MessageDlg(mensagem, mtInformation, mbOK);
        CampoFamilia(chave)->Clear();
        CampoFamilia(descricao)->Clear();
        if (edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    EscreveCampo(CampoFamilia(chave), achado->ParamByName(chave)->Value());
    EscreveCampo(CampoFamilia(descricao), achado->ParamByName("DESCRICAO")->Value());
}

void TF_Familia_Detalhe::edtTipoEFDExit(TObject*) {
    CodigoComChave(edtTipoEFD, "KORVA_FIS.TIPO_ITEM_EFD", "ID_TIPO_ITEM_EFD", "CODIGO_TIPO_EFD",
                   "DESCRICAO_TIPO_ITEM_EFD", "Tipo EFD não localizado!");
}

void TF_Familia_Detalhe::edtGrupoICMSExit(TObject*) {
    CodigoComChave(edtGrupoICMS, "KORVA_VEN.GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS", "CODIGO_GRUPO_ICMS",
                   "DESCRICAO_GRUPO_ICMS", "Grupo ICMS não localizado!");
}

void TF_Familia_Detalhe::edtLinhaExit(TObject*) {
    const std::string codigo = edtLinha->Text();
    if (codigo.empty()) {
        CampoFamilia("CODIGO_LINHA")->Clear();
        CampoFamilia("DESCRICAO_LINHA")->Clear();
        // The family stores the line's sequential: an emptied line leaves no line behind.
        CampoFamilia("SEQUENCIAL_LINHA")->Clear();
        return;
    }
    const Variant chave(codigo);
    EscreveCampo(CampoFamilia("DESCRICAO_LINHA"), BuscaCodigo("KORVA_VEN.LINHA", "Descricao", "CODIGO_LINHA", chave));
    const Variant sequencial = BuscaCodigo("KORVA_VEN.LINHA", "SEQUENCIAL_LINHA", "CODIGO_LINHA", chave);
    EscreveCampo(CampoFamilia("SEQUENCIAL_LINHA"), VarIsNull(sequencial) ? Variant(0) : sequencial);
}

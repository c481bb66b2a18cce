// The label pages of the technical sheet's general page: the printed label layouts and language the plant
// uses for the product (fields of the product, saved with it) and the product's label registrations per
// company, kept through a dialog made for each operation.

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheRotulo.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::Botao;
using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;

namespace {

// The search dialog's "Iniciado", as a position of its operator list.
constexpr int kOperadorIniciado = 2;

constexpr const char* kLayoutNaoEncontrado = "Layout de Etiqueta não encontrado no Sistema!";

// The exit of a layout or language code: 0 or empty clears the description; an unknown code (for a layout,
// also an inactive one) is refused with the warning and the focus stays; a known one writes its description.
void ConfereDescricao(TDBEdit* edit, const char* descricao, const char* tabela, const char* coluna_chave,
                      const char* condicao, const char* mensagem) {
    TField* codigo = edit->Field();
    if (!codigo) return;
    if (codigo->IsNull() || codigo->AsString().empty() || codigo->AsFloat() == 0) {
        EscreveCampo(CampoProduto(descricao), Null());
        return;
    }
    const Variant texto = RetornaCampo(tabela, "DESCRICAO", coluna_chave, condicao, codigo->Value());
    if (VarIsNull(texto)) {
        MessageDlg(mensagem, mtWarning, mbOK);
        if (edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    EscreveCampo(CampoProduto(descricao), texto);
}

void ConfereLayout(TDBEdit* edit, const char* descricao, const char* mensagem = kLayoutNaoEncontrado) {
    ConfereDescricao(edit, descricao, "KORVA_VEN.LAYOUT_EXP", "ID_LAYOUT_EXP", "ATIVO = 1", mensagem);
}

}  // namespace

void TF_ProdutosDetalhe::CriaEtiquetas() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();

    // Layouts and language: code, search button and description, one row each.
    struct Busca {
        TDBEdit*& edit;
        const char* nome_edit;
        const char* campo;
        const char* nome_label;
        const char* caption;
        TSpeedButton*& botao;
        const char* nome_botao;
        const char* nome_texto;
        const char* descricao;
        void (S::*saida)(TObject*);
        bool idioma;
    };
    TWinControl* e = tabEtiquetas;
    for (const Busca& b :
         {Busca{EdtID_LAYOUT_ETQ_INTERNA, "EdtID_LAYOUT_ETQ_INTERNA", "ID_LAYOUT_ETQ_INTERNA",
                "lblLayoutEtiquetaInterna", "Layout Etiqueta Interna", BtnLAYOUT_ETQ_INTERNA, "BtnLAYOUT_ETQ_INTERNA",
                "txtLayoutEtiquetaInterna", "DESCRICAO_LAYOUT_ETQ_INTERNA", &S::EdtID_LAYOUT_ETQ_INTERNAExit, false},
          Busca{edtTesteiraPadrao, "edtTesteiraPadrao", "ID_LAYOUT_TEST_PADRAO", "lblTesteiraPadrao",
                "Layout Testeira Padrão", btnTesteira, "btnTesteira", "txtTesteiraPadrao", "DESCRICAO_TESTEIRA_PADRAO",
                &S::edtTesteiraPadraoExit, false},
          Busca{edtTesteiraSecundaria, "edtTesteiraSecundaria", "ID_LAYOUT_TEST_SECUNDARIO", "lblTesteiraSegundaria",
                "Layout Testeira Secundária", btnTesteiraSegundaria, "btnTesteiraSegundaria", "txtTesteiraSecundaria",
                "DESCRICAO_TESTEIRA_SECUND", &S::edtTesteiraSecundariaExit, false},
          Busca{edtInternaSecundaria, "edtInternaSecundaria", "ID_LAYOUT_ETQ_INTERNA_SEC", "lblInternaSecundaria",
                "Layout Etiq. Interna Secundária", btnInternaSecundaria, "btnInternaSecundaria", "txtInternaSecundaria",
                "DESCRICAO_TESTEIRA_INTERNA", &S::edtInternaSecundariaExit, false},
          Busca{edtEtiquetaPallet, "edtEtiquetaPallet", "ID_LAYOUT_ETQ_PALLET", "lblEtiquetaPallet",
                "Layout Etiqueta Pallet", btnEtiquetaPallet, "btnEtiquetaPallet", "txtEtiquetaPallet",
                "DESCRICAO_TESTEIRA_PALLET", &S::edtEtiquetaPalletExit, false},
          Busca{edtIdioma, "edtIdioma", "ID_IDIOMA_ETIQUETA", "lblIdioma", "Idioma", btnIdioma, "btnIdioma",
                "txtIdioma", "DESCRICAO_IDIOMA", &S::edtIdiomaExit, true}}) {
        b.edit = kit::Field<TDBEdit>(*this, b.nome_edit, e, p, b.campo, {.OnExit = On(this, b.saida)});
        kit::Label(*this, b.nome_label, e, b.caption, b.edit);
        TDBEdit* edit = b.edit;
        const auto saida = b.saida;
        const bool idioma = b.idioma;
        const char* campo = b.campo;
        b.botao = Make<TSpeedButton>(
            *this, b.nome_botao, e,
            {.Hint = idioma ? "Pesquisa Idioma" : "Pesquisa Layout",
             .OnClick = [this, edit, saida, idioma, campo](TObject*) {
                 const char* sql = idioma ? "SELECT /*PRG# 1737*/ I.ID_IDIOMA \"Código\", I.DESCRICAO \"Descrição\" "
                                            "FROM KORVA_PCP.IDIOMA I"
                                          : "SELECT /*PRG# 1737*/ id_layout_exp \"Código\", descricao \"Descrição\" "
                                            "FROM KORVA_VEN.LAYOUT_EXP WHERE ativo = 1";
                 if (PesquisaCodigo2(edit, CampoProduto(campo), sql, 1, 2, kOperadorIniciado)) (this->*saida)(edit);
             }});
        kit::Field<TDBText>(*this, b.nome_texto, e, p, b.descricao);
        kit::SearchKey(b.edit, b.botao);
    }
    cbxFormatoPadraoData =
        kit::Field<TDBComboBox>(*this, "cbxFormatoPadraoData", e, p, "FORMATO_PADRAO_DATA", {}, [](TDBComboBox& c) {
            c.Style = csDropDownList;
            for (const char* f : {"DD/MM/YYYY", "DD/MM/YY", "MM/DD/YYYY", "MM/YYYY", "YYYY/MM", "YYYY/MM/DD"})
                c.Items.Add(f);
        });
    kit::Label(*this, "lblFormatoPadraoData", e, "Formato Padrão Data", cbxFormatoPadraoData);
    edtDescricaoEtiqueta = kit::Field<TDBEdit>(*this, "edtDescricaoEtiqueta", e, p, "DESCRICAO_ETIQUETA");
    kit::Label(*this, "lblDescricaoEtiqueta", e, "Descrição Etiqueta", edtDescricaoEtiqueta);
    chkExigeEtiquetaInterna = kit::Check(*this, "chkExigeEtiquetaInterna", e, p, "EXIGE_ETIQUETA_INTERNA",
                                         {.Caption = "Exige Conferência de Etiqueta Interna na Embalagem Secundária"});
    chkImprimirEtiquetaProducao = kit::Check(*this, "chkImprimirEtiquetaProducao", e, p, "IMPRIMIR_ETIQUETA_PRODUCAO",
                                             {.Caption = "Imprimir Etiqueta da Embalagem Secundária (Testeira)"});

    // The general registration number, then the registrations per company.
    kit::Label(*this, "lblRegistroRotulo", Panel19, "Registro Rótulo", DBEdit4);
    Q_RegistroRotulo = kit::Query(
        *this, "Q_RegistroRotulo",
        {"SELECT /*PRG# 1737*/ P.ID_REGISTRO_ROTULO, P.SEQUENCIAL_PRODUTO, P.CODIGO_EMPRESA,",
         "       P.REGISTRO_ROTULO, E.RAZAO_SOCIAL", "  FROM KORVA_VEN.PRODUTO_REGISTRO_ROTULO P, KORVA_FIS.EMPRESA E",
         " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA(+)", "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
         " ORDER BY P.CODIGO_EMPRESA"});
    Q_RegistroRotulo->SetCachedUpdates(true);
    Upd_Registro_Rotulo = Make<TUpdateSQL>(*this, "Upd_Registro_Rotulo", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(),
                      {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.PRODUTO_REGISTRO_ROTULO",
                       "  (ID_REGISTRO_ROTULO, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, REGISTRO_ROTULO)",
                       "VALUES (:ID_REGISTRO_ROTULO, :SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, :REGISTRO_ROTULO)"});
        kit::SetLines(u.ModifySQL(), {"UPDATE /*PRG# 1737*/ KORVA_VEN.PRODUTO_REGISTRO_ROTULO",
                                      "   SET CODIGO_EMPRESA = :CODIGO_EMPRESA, REGISTRO_ROTULO = :REGISTRO_ROTULO",
                                      " WHERE ID_REGISTRO_ROTULO = :OLD_ID_REGISTRO_ROTULO"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.PRODUTO_REGISTRO_ROTULO",
                                      " WHERE ID_REGISTRO_ROTULO = :OLD_ID_REGISTRO_ROTULO"});
    });
    Q_RegistroRotulo->SetUpdateObject(Upd_Registro_Rotulo);
    Q_RegistroRotulo->BeforeOpen = On(this, &S::Q_RegistroRotuloBeforeOpen);
    Q_RegistroRotulo->AfterInsert = On(this, &S::Q_RegistroRotuloAfterInsert);
    DS_Registro_Rotulo = kit::Source(*this, "DS_Registro_Rotulo", Q_RegistroRotulo);

    Panel1 = Make<TPanel>(*this, "Panel1", tbsRotulo, {.Align = alTop});
    pbtNovoRotulo = Botao(*this, Panel1, "pbtNovoRotulo", "Adiciona", "Cadastrar Novo Registro Rótulo",
                          On(this, &S::pbtNovoRotuloClick));
    sbtnAlteraRotulo = Botao(*this, Panel1, "sbtnAlteraRotulo", "Modifica", "Alterar Registro Rótulo",
                             On(this, &S::sbtnAlteraRotuloClick));
    sbtnExcluiRotulo = Botao(*this, Panel1, "sbtnExcluiRotulo", "Exclui", "Excluir Registro Rótulo",
                             On(this, &S::sbtnExcluiRotuloClick));
    cxgRegistroRotulo = Make<TcxGrid>(*this, "cxgRegistroRotulo", tbsRotulo, {.Align = alClient});
    auto* v = Make<TcxGridDBTableView>(*this, "cxgRegistroRotuloDBTableView1");
    cxgRegistroRotuloDBTableView1 = v;
    v->SetParent(cxgRegistroRotulo);
    v->DataController.DataSource = DS_Registro_Rotulo;
    v->OptionsData.Editing = false;
    v->OnDblClick = On(this, &S::cxgRegistroRotuloDBTableView1CellDblClick);
    kit::ViewColumn(this, v, "CODIGO_EMPRESA", "Empresa", 80);
    kit::ViewColumn(this, v, "RAZAO_SOCIAL", "Razão Social", 300);
    kit::ViewColumn(this, v, "REGISTRO_ROTULO", "Registro Rótulo", 200);
}

// ---- layouts and language

void TF_ProdutosDetalhe::EdtID_LAYOUT_ETQ_INTERNAExit(TObject*) {
    ConfereLayout(EdtID_LAYOUT_ETQ_INTERNA, "DESCRICAO_LAYOUT_ETQ_INTERNA",
                  "Layout de Etiqueta Interna não encontrado no Sistema!");
}

void TF_ProdutosDetalhe::edtTesteiraPadraoExit(TObject*) {
    ConfereLayout(edtTesteiraPadrao, "DESCRICAO_TESTEIRA_PADRAO");
}

void TF_ProdutosDetalhe::edtTesteiraSecundariaExit(TObject*) {
    ConfereLayout(edtTesteiraSecundaria, "DESCRICAO_TESTEIRA_SECUND");
}

void TF_ProdutosDetalhe::edtInternaSecundariaExit(TObject*) {
    ConfereLayout(edtInternaSecundaria, "DESCRICAO_TESTEIRA_INTERNA");
}

void TF_ProdutosDetalhe::edtEtiquetaPalletExit(TObject*) {
    ConfereLayout(edtEtiquetaPallet, "DESCRICAO_TESTEIRA_PALLET");
}

void TF_ProdutosDetalhe::edtIdiomaExit(TObject*) {
    ConfereDescricao(edtIdioma, "DESCRICAO_IDIOMA", "KORVA_PCP.IDIOMA", "ID_IDIOMA", "",
                     "Idioma não cadastrado no Sistema!");
}

// ---- registrations

void TF_ProdutosDetalhe::Q_RegistroRotuloBeforeOpen(TDataSet*) {
    Q_RegistroRotulo->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
}

void TF_ProdutosDetalhe::Q_RegistroRotuloAfterInsert(TDataSet*) {
    Q_RegistroRotulo->FieldByName("ID_REGISTRO_ROTULO")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_REGISTRO_ROTULO"));
    Q_RegistroRotulo->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
}

namespace {

// A registration button: the dialog, made for this one operation and freed however it ends, runs it on the
// registrations; the sheet's revision is raised whatever the user did in it.
void OperaRotulo(TF_ProdutosDetalhe& f, TSpeedButton* botao, void (TF_DetailGrid2::*operacao)(TQuery*),
                 bool precisa_linha) {
    if (!botao->Enabled()) return;
    TQuery* linhas = f.Q_RegistroRotulo;
    if (precisa_linha && linhas->IsEmpty()) return;
    {
        vcl::Owned<TF_ProdutosDetalhe_Rotulo> dialogo(vcl::CreateForm<TF_ProdutosDetalhe_Rotulo>(&f));
        (dialogo.get()->*operacao)(linhas);
    }
    F_Produtos->atualizaNumeroRevisaoFichaTecnica(CampoProduto("SEQUENCIAL_PRODUTO")->AsFloat());
}

}  // namespace

void TF_ProdutosDetalhe::pbtNovoRotuloClick(TObject*) {
    OperaRotulo(*this, pbtNovoRotulo, &TF_DetailGrid2::NovoRegistro, false);
}

void TF_ProdutosDetalhe::sbtnAlteraRotuloClick(TObject*) {
    OperaRotulo(*this, sbtnAlteraRotulo, &TF_DetailGrid2::AlteraRegistro, true);
}

void TF_ProdutosDetalhe::sbtnExcluiRotuloClick(TObject*) {
    OperaRotulo(*this, sbtnExcluiRotulo, &TF_DetailGrid2::ExcluiRegistro, true);
}

void TF_ProdutosDetalhe::cxgRegistroRotuloDBTableView1CellDblClick(TObject*) {
    sbtnAlteraRotuloClick(sbtnAlteraRotulo);
}

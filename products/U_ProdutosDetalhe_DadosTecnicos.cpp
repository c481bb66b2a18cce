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
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

namespace {

// The search dialog's operators, as positions of its list.
constexpr int kOperadorIgual = 4;

// The warehouses that stock the product's material: the chamber and the address belong to one of them.
constexpr const char* kAlmoxarifadosDoMaterial =
    "(SELECT ES.CODIGO_ALMOXARIFADO FROM KORVA_MAT.ESTOQUE ES WHERE ES.CODIGO_MATERIAL = :CODIGO_MATERIAL)";

void Foca(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

}  // namespace

// The storage page's components and the technical data's further look-ups, made after the pages.
void TF_ProdutosDetalhe::CriaDadosTecnicos() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();
    TWinControl* e = tabEstocagem;
    chkEnderecar = kit::Check(*this, "chkEnderecar", e, p, "ENDERECAR_AUTOMATICAMENTE",
                              {.Caption = "Endereçar Automaticamente", .OnClick = On(this, &S::chkEnderecarClick)});
    btnCamara =
        Make<TSpeedButton>(*this, "btnCamara", e, {.Hint = "Pesquisa Câmara", .OnClick = On(this, &S::btnCamaraClick)});
    txtCamara = kit::Field<TDBText>(*this, "txtCamara", e, p, "DESCRICAO_CAMARA");
    edtCamara->OnExit = On(this, &S::edtCamaraExit);
    edtEnderecoAlmoxarifado = kit::Field<TDBEdit>(*this, "edtEnderecoAlmoxarifado", e, p, "CODIGO_ENDERECO",
                                                  {.OnExit = On(this, &S::edtEnderecoAlmoxarifadoExit)});
    lblEnderecoAlmoxarifado = kit::Label(*this, "lblEnderecoAlmoxarifado", e, "Endereço", edtEnderecoAlmoxarifado);
    btnEnderecoAlmoxarifado =
        Make<TSpeedButton>(*this, "btnEnderecoAlmoxarifado", e,
                           {.Hint = "Pesquisa Endereço", .OnClick = On(this, &S::btnEnderecoAlmoxarifadoClick)});
    txtEnderecoAlmoxarifado = kit::Field<TDBText>(*this, "txtEnderecoAlmoxarifado", e, p, "DESCRICAO_ENDERECO");
    LigaF3(edtCamara, btnCamara);
    LigaF3(edtEnderecoAlmoxarifado, btnEnderecoAlmoxarifado);
    rgApuracaoExpedicao =
        kit::Field<TcxDBRadioGroup>(*this, "rgApuracaoExpedicao", e, p, "APURACAO_QUANTIDADE_EXPEDIDA",
                                    {.OnClick = On(this, &S::rgApuracaoExpedicaoClick)}, [](TcxDBRadioGroup& g) {
                                        g.Caption = "Apuração do Estoque";
                                        g.Properties.Items.Add("Por Etiqueta", "0");
                                        g.Properties.Items.Add("Por Peças da Etiqueta", "1");
                                    });
}

// ---- storage

void TF_ProdutosDetalhe::chkEnderecarClick(TObject*) {
    const bool marcado = chkEnderecar->Checked();
    for (TDBEdit* edit : {edtCamara, edtEnderecoAlmoxarifado}) {
        edit->SetEnabled(marcado);
        edit->Color = marcado ? clWindow : clBtnFace;
    }
    btnCamara->SetEnabled(marcado);
    btnEnderecoAlmoxarifado->SetEnabled(marcado);
    if (marcado || !produtos_detalhe::EmEdicao()) return;
    for (const char* c :
         {"CODIGO_CAMARA", "DESCRICAO_CAMARA", "ID_ENDERECO_ALMOXARIFADO", "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"})
        EscreveCampo(CampoProduto(c), Null());
}

void TF_ProdutosDetalhe::btnCamaraClick(TObject*) {
    if (CampoProduto("CODIGO_ALMOXARIFADO")->AsString().empty()) {
        MessageDlg("É necessário informar o Almoxarifado Padrâo!", mtWarning, mbOK);
        Abort();
    }
    if (PesquisaCodigo2(edtCamara->Enabled() ? edtCamara : nullptr, CampoProduto("codigo_camara"),
                        std::string("SELECT DISTINCT c.codigo_camara \"Código\", c.descricao \"Descrição\" "
                                    "FROM KORVA_MAT.CAMARA c, KORVA_MAT.ENDERECO_ALMOXARIFADO a "
                                    "WHERE c.id_camara = a.id_camara AND a.codigo_almoxarifado IN ") +
                            kAlmoxarifadosDoMaterial + " ORDER BY c.codigo_camara",
                        1, 2, kOperadorIgual, {{"CODIGO_MATERIAL", CampoProduto("CODIGO_MATERIAL")->Value()}}))
        edtCamaraExit(edtCamara);
}

// A chamber must have addresses in a warehouse that stocks the material.
void TF_ProdutosDetalhe::edtCamaraExit(TObject*) {
    TField* camara = CampoProduto("codigo_camara");
    if (camara->IsNull()) {
        EscreveCampo(camara, Null());
        EscreveCampo(CampoProduto("descricao_camara"), Null());
        return;
    }
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ C.DESCRICAO",
                             "  FROM KORVA_MAT.CAMARA C, KORVA_MAT.ENDERECO_ALMOXARIFADO E",
                             " WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA", "   AND E.ID_CAMARA = C.ID_CAMARA",
                             std::string("   AND E.CODIGO_ALMOXARIFADO IN ") + kAlmoxarifadosDoMaterial});
    q->ParamByName("CODIGO_CAMARA")->SetValue(camara->Value());
    q->ParamByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Câmara não localizada para o almoxarifado padrão!", mtWarning, mbOK);
        EscreveCampo(camara, Null());
        EscreveCampo(CampoProduto("descricao_camara"), Null());
        Foca(edtCamara);
        Abort();
    }
    EscreveCampo(CampoProduto("descricao_camara"), q->Fields()[0]->Value());
}

void TF_ProdutosDetalhe::btnEnderecoAlmoxarifadoClick(TObject*) {
    if (CampoProduto("codigo_camara")->IsNull()) {
        MessageDlg("Atenção! Informe uma Câmara!", mtError, mbOK);
        Foca(edtCamara);
        return;
    }
    if (PesquisaCodigo2(edtEnderecoAlmoxarifado, CampoProduto("CODIGO_ENDERECO"),
                        std::string("SELECT e.busca \"Código\", e.descricao \"Descrição\" "
                                    "FROM KORVA_MAT.ENDERECO_ALMOXARIFADO e, KORVA_MAT.CAMARA c "
                                    "WHERE e.ativo = 1 AND e.codigo_almoxarifado IN ") +
                            kAlmoxarifadosDoMaterial +
                            " AND e.id_camara = c.id_camara AND c.codigo_camara = :CODIGO_CAMARA",
                        1, 2, kOperadorIgual,
                        {{"CODIGO_MATERIAL", CampoProduto("CODIGO_MATERIAL")->Value()},
                         {"CODIGO_CAMARA", CampoProduto("codigo_camara")->Value()}}))
        edtEnderecoAlmoxarifadoExit(edtEnderecoAlmoxarifado);
}

// The address is looked up by its search code, among the active addresses of the chosen chamber in a
// warehouse that stocks the material; an unknown one is reported and cleared, the focus staying.
void TF_ProdutosDetalhe::edtEnderecoAlmoxarifadoExit(TObject*) {
    TField* codigo = CampoProduto("CODIGO_ENDERECO");
    if (codigo->IsNull()) {
        EscreveCampo(CampoProduto("DESCRICAO_ENDERECO"), Null());
        return;
    }
    if (CampoProduto("codigo_camara")->IsNull()) {
        MessageDlg("Atenção! É necessário informar a Câmara!", mtError, mbOK);
        Foca(edtCamara);
        return;
    }
    auto q = kit::CallQuery(
        {"SELECT /*PRG# 1733*/ e.descricao, e.id_endereco_almoxarifado",
         "  FROM KORVA_MAT.ENDERECO_ALMOXARIFADO e, KORVA_MAT.CAMARA c", " WHERE e.BUSCA = :CODIGO_ENDERECO",
         std::string("   AND e.codigo_almoxarifado IN ") + kAlmoxarifadosDoMaterial, "   AND e.id_camara = c.id_camara",
         "   AND e.ativo = 1", "   AND c.codigo_camara = :codigo_camara"});
    q->ParamByName("CODIGO_ENDERECO")->SetAsString(codigo->AsString());
    q->ParamByName("CODIGO_MATERIAL")->SetValue(CampoProduto("CODIGO_MATERIAL")->Value());
    q->ParamByName("codigo_camara")->SetValue(CampoProduto("codigo_camara")->Value());
    q->Open();
    if (!q->IsEmpty()) {
        EscreveCampo(CampoProduto("descricao_endereco"), q->Fields()[0]->Value());
        EscreveCampo(CampoProduto("id_endereco_almoxarifado"), q->Fields()[1]->Value());
        return;
    }
    MessageDlg(
        "Endereço não cadastrado no Sistema ou não pertence ao Almoxarifado cadastrado no Material, ou não está "
        "ativo! Verifique!",
        mtError, mbOK);
    Foca(edtEnderecoAlmoxarifado);
    for (const char* c : {"ID_ENDERECO_ALMOXARIFADO", "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"})
        EscreveCampo(CampoProduto(c), Null());
}

// Counting shipped stock by label reads each label once: a product inside a composition cannot.
void TF_ProdutosDetalhe::rgApuracaoExpedicaoClick(TObject*) {
    if (rgApuracaoExpedicao->ItemIndex() != 0 || !Registro() || !Registro()->Active()) return;
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ COUNT(*) FROM KORVA_VEN.COMPOSICAO",
                             " WHERE sequencial_produto = :sequencial_produto",
                             "    OR sequencial_produto_filho = :sequencial_produto"});
    q->ParamByName("sequencial_produto")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    if (q->Fields()[0]->AsFloat() > 0)
        throw Exception(
            "Este Produto possui \"Composição Produto\" cadastrada. Para Apurar Expedição \"Por etiquetas\" lidas o "
            "produto não deve fazer parte de nenhuma composição.");
}

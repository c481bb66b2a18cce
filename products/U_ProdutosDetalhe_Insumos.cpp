#include <map>
#include <set>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_FichaTecnica.h"
#include "products/U_FichaTecnicaDetalhe.h"
#include "products/U_FichaTecnicaDetalheItem.h"
#include "products/U_FichaTecnica_SQL.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"
#include "products/U_RFichaTecnica.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;
using produtos_detalhe::Texto;

namespace {

TOption* Opcao(const TTreeNode* node) {
    return node ? static_cast<TOption*>(node->Data) : nullptr;
}

// The product's sheet key; 0 without a sheet.
double FichaDoProduto() {
    return CampoProduto("ID_FICHA_TECNICA")->AsFloat();
}

// A node of the product's own sheet (rows of an expanded component belong to the component's sheet).
bool DaFichaDoProduto(const TTreeNode* node) {
    const TOption* o = Opcao(node);
    return o && FichaDoProduto() != 0 && o->IdFichaTecnica == FichaDoProduto();
}

// A component node whose sheet is the product's own, or already stands above it, would expand for ever:
// it is shown without its items.
bool FechaCiclo(const TTreeNode* node) {
    const double componente = Opcao(node)->IdFichaTecnicaComponente;
    if (componente == FichaDoProduto()) return true;
    for (const TTreeNode* p = node->Parent(); p; p = p->Parent()) {
        const TOption* o = Opcao(p);
        if (o->IdFichaTecnica == componente || (o->Tipo == "C" && o->IdFichaTecnicaComponente == componente))
            return true;
    }
    return false;
}

// The holders of one addition or change: the sheet list (which makes the editor and the item dialog),
// filtered to the product's sheet; released however the action ends.
struct Holders {
    explicit Holders(TComponent* owner) {
        F_FichaTecnica = vcl::CreateForm<TF_FichaTecnica>(owner);
        F_FichaTecnica->AbreFicha(CampoProduto("ID_FICHA_TECNICA")->Value());
    }
    ~Holders() {
        if (TF_FichaTecnica* f = F_FichaTecnica) {
            F_FichaTecnica = nullptr;
            f->Free();
        }
    }
    Holders(const Holders&) = delete;
    Holders& operator=(const Holders&) = delete;
};

// The tree is built again however an addition or change ends.
struct ReconstroiArvore {
    TF_ProdutosDetalhe& f;
    ~ReconstroiArvore() {
        try {
            f.RecarregaArvoreItens();
        } catch (const Exception&) {
            // The action's own failure is the one the user must see.
        }
    }
};

// An item is written against the product as stored: a product being edited is saved and stays in edit.
void GravaProduto(TF_ProdutosDetalhe& f) {
    TQuery* r = Registro();
    if (r->Active() && IsEditState(r->State())) {
        f.Grava();
        r->Edit();
    }
}

}  // namespace

// The "Insumos" page: the sheet look-up, the technical-sheet report's print button, the item buttons and
// the tree of the sheet's items.
void TF_ProdutosDetalhe::CriaInsumos() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();
    pnlFichaTecnica = Make<TPanel>(*this, "pnlFichaTecnica", tabInsumos, {.Align = alTop, .Height = 70});
    edtFichaTecnica = kit::Field<TDBEdit>(
        *this, "edtFichaTecnica", pnlFichaTecnica, p, "CODIGO_FICHA_TECNICA",
        {.Width = 80, .OnExit = On(this, &S::edtFichaTecnicaExit), .OnKeyDown = On(this, &S::edtFichaTecnicaKeyDown)});
    lblFichaTecnica = kit::Label(*this, "lblFichaTecnica", pnlFichaTecnica, "Lista de Insumos", edtFichaTecnica);
    b_PesquisaFichaTecnica =
        Make<TSpeedButton>(*this, "b_PesquisaFichaTecnica", pnlFichaTecnica,
                           {.Hint = "Pesquisa Ficha Técnica", .OnClick = On(this, &S::b_PesquisaFichaTecnicaClick)});
    DBText7 = kit::Field<TDBText>(*this, "DBText7", pnlFichaTecnica, p, "DESCRICAO_FICHA_TECNICA");
    B_ImprimirFichaTecnica =
        Make<TSpeedButton>(*this, "B_ImprimirFichaTecnica", pnlFichaTecnica,
                           {.Caption = "Imprimir",
                            .Hint = "Imprimir Ficha Técnica do Produto",
                            .Left = 8,
                            .Top = 8,
                            .Width = 90,
                            .Height = 26,
                            .OnClick = On(this, &TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick)});
    btnAddFichaTecnica =
        Make<TSpeedButton>(*this, "btnAddFichaTecnica", pnlFichaTecnica,
                           {.Caption = "Inclui Item", .OnClick = On(this, &S::btnAddFichaTecnicaClick)});
    btnAlteraFichaTecnica =
        Make<TSpeedButton>(*this, "btnAlteraFichaTecnica", pnlFichaTecnica,
                           {.Caption = "Altera Item", .OnClick = On(this, &S::btnAlteraFichaTecnicaClick)});
    btnExcluiFichaTecnica =
        Make<TSpeedButton>(*this, "btnExcluiFichaTecnica", pnlFichaTecnica,
                           {.Caption = "Exclui Item", .OnClick = On(this, &S::btnExcluiFichaTecnicaClick)});
    lblNomeDocumento = Make<TLabel>(*this, "lblNomeDocumento", pnlFichaTecnica, {.Caption = "Nenhum"});
    ImageList1 = Make<TImageList>(*this, "ImageList1", {});
    ImageList1->Texts = {"C", "G", "M"};
    TreeList1 = Make<TTreeList>(*this, "TreeList1", tabInsumos, {.Align = alClient});
    TreeList1->Columns = {
        {"Item", 370, taLeftJustify},  {"Consumo Previsto", 90, taRightJustify}, {"Und", 50, taLeftJustify},
        {"A cada", 65, taLeftJustify}, {"Consumo Teórico", 90, taRightJustify},  {"Und", 50, taLeftJustify},
        {"A cada", 65, taLeftJustify}};
    TreeList1->HeaderSettings = {.Height = 21, .AllowResize = true, .Alignment = taCenter};
    TreeList1->ItemHeight = 16;
    TreeList1->Indent = 19;
    TreeList1->ReadOnly = true;
    TreeList1->Images = ImageList1;
    TreeList1->OnDeletion = [this](TObject* s, TTreeNode* n) { TreeList1Deletion(s, n); };
    Q_Item = kit::Query(*this, "Q_Item", {});
    for (const std::string& linha : ficha_tecnica::LinhasItem()) Q_Item->SQL().Add(linha);
    Q_ItemComponente = kit::Query(*this, "Q_ItemComponente", {});
    for (const std::string& linha : ficha_tecnica::LinhasItemComponente()) Q_ItemComponente->SQL().Add(linha);
}

// The report of this product. A product the user changed is saved first and its sheet's revision raised; one
// only opened prints as it is, so reprinting raises nothing.
void TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick(TObject*) {
    TQuery* r = Registro();
    const bool grava = r->Active() && IsEditState(r->State()) && (r->State() == dsInsert || ProdutoAlterado());
    if (grava) Grava();
    vcl::Owned<TF_RFichaTecnica> relatorio(vcl::CreateForm<TF_RFichaTecnica>(this));
    relatorio->Caption = "Impressão - " + Texto("CODIGO_PRODUTO") + " - " + Texto("DESCRICAO_PRODUTO");
    const Variant produto = r->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    relatorio->setSequencialProduto(produto);
    relatorio->habilitaPesquisaProduto(false);
    if (grava) F_Produtos->atualizaNumeroRevisaoFichaTecnica(r->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    relatorio->ShowModal();
}

void TF_ProdutosDetalhe::TreeList1Deletion(TObject*, TTreeNode* Node) {
    delete Opcao(Node);
    if (Popup_CurrentNode == Node) Popup_CurrentNode = nullptr;
}

TTreeNode* TF_ProdutosDetalhe::create_node(TTreeList* TargetTreeView, TTreeNode* ParentNode, int,
                                           double IdFichaTecnicaItem, double level, const std::string& Descricao,
                                           const std::string& Und_Previsto, const std::string& Und_Real,
                                           const std::string& desc_consumo_previsto,
                                           const std::string& desc_consumo_real, double IdFichaTecnicaComponente,
                                           const std::string& tipo, double IdFichaTecnica, double Quantidade,
                                           double ConsumoReal, const std::string& Cor, const std::string&) {
    auto* o = new TOption{IdFichaTecnicaItem,
                          level,
                          Descricao,
                          IdFichaTecnicaComponente,
                          tipo,
                          IdFichaTecnica,
                          Quantidade,
                          Und_Previsto,
                          desc_consumo_previsto,
                          ConsumoReal,
                          Und_Real,
                          desc_consumo_real,
                          Cor,
                          ""};
    const std::string& s = TargetTreeView->Separator;
    const std::string texto = Descricao + s + FormatFloat(";; ", Quantidade) + s + Und_Previsto + s +
                              desc_consumo_previsto + s + FormatFloat(";; ", ConsumoReal) + s + Und_Real + s +
                              desc_consumo_real;
    TTreeNode* node = TargetTreeView->Items().AddChildObject(ParentNode, texto, o);
    node->ImageIndex = tipo == "C" ? 0 : tipo == "G" ? 1 : 2;
    node->SelectedIndex = node->ImageIndex;
    return node;
}

namespace {

// A row of an item query as a node under parent, its level read from the column given.
TTreeNode* NoDaLinha(TF_ProdutosDetalhe& f, TQuery& q, TTreeNode* parent, const char* coluna_nivel) {
    auto texto = [&](const char* c) { return q.FieldByName(c)->AsString(); };
    auto numero = [&](const char* c) { return q.FieldByName(c)->AsFloat(); };
    const std::string unidade = texto("CODIGO_UNIDADE_MEDIDA");
    return f.create_node(f.TreeList1, parent, 0, numero("ID_FICHA_TECNICA_ITEM"), numero(coluna_nivel),
                         texto("DESCRICAO_ITEM"), unidade, unidade, texto("DESC_CONSUMO_PREVISTO"),
                         texto("DESC_CONSUMO_REAL"), numero("ID_FICHA_TECNICA_COMPONENTE"), texto("TIPO"),
                         numero("ID_FICHA_TECNICA"), numero("QUANTIDADE"), numero("CONSUMO_REAL"),
                         texto("DESCRICAO_COR"), "");
}

}  // namespace

void TF_ProdutosDetalhe::create_menu() {
    if (!Q_Item->Active()) return;
    Q_Item->First();
    while (!Q_Item->Eof()) {
        const double pai = Q_Item->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->AsFloat();
        TTreeNode* parent = nullptr;
        for (int i = 0; i < TreeList1->Items().Count() && pai != 0; ++i)
            if (Opcao(TreeList1->Items()[i])->IdFichaTecnicaItem == pai) {
                parent = TreeList1->Items()[i];
                break;
            }
        // A row whose parent is not in the tree is left out.
        if (pai == 0 || parent) NoDaLinha(*this, *Q_Item, parent, "LEVEL");
        Q_Item->Next();
    }
    GeraSubComponentes();
}

void TF_ProdutosDetalhe::GeraSubComponentes() {
    // Component nodes already read, with rows or without: each sheet is read once per node.
    std::set<TTreeNode*> lidos;
    int i = 0;
    while (i < TreeList1->Items().Count()) {
        TTreeNode* node = TreeList1->Items()[i];
        const TOption* o = Opcao(node);
        if (o->Tipo != "C" || node->HasChildren() || lidos.count(node) || FechaCiclo(node)) {
            ++i;
            continue;
        }
        lidos.insert(node);
        Q_ItemComponente->Close();
        Q_ItemComponente->ParamByName("parametro_level")->SetAsFloat(o->level);
        Q_ItemComponente->ParamByName("id_ficha_tecnica")->SetAsFloat(o->IdFichaTecnicaComponente);
        Q_ItemComponente->Open();
        if (Q_ItemComponente->IsEmpty()) {
            ++i;
            continue;
        }
        std::map<double, TTreeNode*> adicionados;
        for (Q_ItemComponente->First(); !Q_ItemComponente->Eof(); Q_ItemComponente->Next()) {
            auto it = adicionados.find(Q_ItemComponente->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->AsFloat());
            TTreeNode* parent = it != adicionados.end() ? it->second : node;
            TTreeNode* added = NoDaLinha(*this, *Q_ItemComponente, parent, "LEVEL#2");
            adicionados[Opcao(added)->IdFichaTecnicaItem] = added;
        }
        Q_ItemComponente->Close();
        // The nodes just added may be components themselves.
        i = 0;
    }
}

void TF_ProdutosDetalhe::AbreArvoreItens() {
    Q_Item->Close();
    Q_Item->ParamByName("id_ficha_tecnica")->SetValue(CampoProduto("ID_FICHA_TECNICA")->Value());
    Q_Item->Open();
    TreeList1->Items().Clear();
    create_menu();
}

void TF_ProdutosDetalhe::RecarregaArvoreItens() {
    const Variant chave =
        Q_Item->Active() && !Q_Item->IsEmpty() ? Q_Item->FieldByName("ID_FICHA_TECNICA_ITEM")->Value() : Null();
    Q_Item->Close();
    Q_Item->Open();
    if (!VarIsNull(chave)) Q_Item->Locate("ID_FICHA_TECNICA_ITEM", chave);
    TreeList1->Items().Clear();
    create_menu();
}

void TF_ProdutosDetalhe::b_PesquisaFichaTecnicaClick(TObject*) {
    if (PesquisaCodigo(edtFichaTecnica, CampoProduto("CODIGO_FICHA_TECNICA"),
                       {"select /*PRG# 1737*/ Descricao \"Descrição\", Codigo_Ficha_Tecnica \"Código\"",
                        "  from KORVA_PCP.FICHA_TECNICA", " where tipo = 'P'", "   and descricao like :wordsearch"},
                       2, true))
        edtFichaTecnicaExit(edtFichaTecnica);
}

void TF_ProdutosDetalhe::edtFichaTecnicaKeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_F3 && b_PesquisaFichaTecnica->Enabled()) b_PesquisaFichaTecnica->Click();
}

void TF_ProdutosDetalhe::edtFichaTecnicaExit(TObject*) {
    const Variant codigo = CampoProduto("CODIGO_FICHA_TECNICA")->Value();
    const bool tem_codigo = !VarIsNull(codigo) && !codigo.AsString().empty();
    auto coluna = [&](const char* c) {
        return tem_codigo ? RetornaCampo("KORVA_PCP.FICHA_TECNICA", c, "CODIGO_FICHA_TECNICA", "", codigo) : Null();
    };
    EscreveCampo(CampoProduto("ID_FICHA_TECNICA"), coluna("ID_FICHA_TECNICA"));
    EscreveCampo(CampoProduto("DESCRICAO_FICHA_TECNICA"), coluna("DESCRICAO"));
    EscreveCampo(CampoProduto("CAMINHO_DOCUMENTO"), coluna("CAMINHO_DOCUMENTO"));
    AbreArvoreItens();
}

void TF_ProdutosDetalhe::CriaFichaTecnicaProduto() {
    const double id = ProximoSequencial("KORVA_PCP.SQ_FICHA_TECNICA");
    auto q =
        kit::CallQuery({"BEGIN", "  INSERT /*PRG#7207*/ INTO KORVA_PCP.FICHA_TECNICA",
                        "    (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, CODIGO_FICHA_TECNICA)",
                        "  VALUES (:ID_FICHA_TECNICA, 'P', :DESCRICAO, :CODIGO_UNIDADE_MEDIDA, 1, :CODIGO_PRODUTO);",
                        "  COMMIT;", "END;"});
    q->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(id);
    q->ParamByName("DESCRICAO")->SetValue(CampoProduto("DESCRICAO")->Value());
    q->ParamByName("CODIGO_UNIDADE_MEDIDA")->SetValue(CampoProduto("CODIGO_UNIDADE_MEDIDA")->Value());
    q->ParamByName("CODIGO_PRODUTO")->SetValue(CampoProduto("CODIGO_PRODUTO")->Value());
    q->ExecSQL();
    EscreveCampo(CampoProduto("CODIGO_FICHA_TECNICA"), CampoProduto("CODIGO_PRODUTO")->Value());
    EscreveCampo(CampoProduto("ID_FICHA_TECNICA"), id);
    edtFichaTecnicaExit(edtFichaTecnica);
}

void TF_ProdutosDetalhe::btnAddFichaTecnicaClick(TObject*) {
    if (CampoProduto("ID_FICHA_TECNICA")->IsNull()) {
        if (MessageDlg("Atenção! Não foi informado a Ficha Técnica, Deseja criar uma nova Ficha Técnica?", mtWarning,
                       mbOK | mbCancel) != mrOk)
            return;
        CriaFichaTecnicaProduto();
    }
    GravaProduto(*this);
    ReconstroiArvore reconstroi{*this};
    Holders holders(this);
    Popup_CurrentNode = TreeList1->Selected();
    Variant pai = Null();
    if (Popup_CurrentNode && Opcao(Popup_CurrentNode)->Tipo == "G" && DaFichaDoProduto(Popup_CurrentNode))
        pai = Opcao(Popup_CurrentNode)->IdFichaTecnicaItem;
    TF_FichaTecnicaDetalheItem* dialogo = F_FichaTecnicaDetalheItem;
    dialogo->AdrockDBRadioGroup1->ReadOnly = false;
    dialogo->operacao = "N";
    dialogo->IdFichaTecnicaItemPai = pai;
    dialogo->NovoRegistro(F_FichaTecnicaDetalhe->Q_Item);
}

void TF_ProdutosDetalhe::btnAlteraFichaTecnicaClick(TObject*) {
    if (!Q_Item->Active() || Q_Item->IsEmpty()) return;
    TTreeNode* node = TreeList1->Selected() ? TreeList1->Selected() : TreeList1->Items().GetFirstNode();
    if (!DaFichaDoProduto(node)) return;
    GravaProduto(*this);
    ReconstroiArvore reconstroi{*this};
    Holders holders(this);
    Popup_CurrentNode = node;
    const TOption* o = Opcao(node);
    Q_Item->Locate("ID_FICHA_TECNICA_ITEM", o->IdFichaTecnicaItem);
    TQuery* itens = F_FichaTecnicaDetalhe->Q_Item;
    if (!itens->Locate("ID_FICHA_TECNICA_ITEM", o->IdFichaTecnicaItem)) return;
    TF_FichaTecnicaDetalheItem* dialogo = F_FichaTecnicaDetalheItem;
    dialogo->AdrockDBRadioGroup1->ReadOnly = o->Tipo == "G" && node->HasChildren();
    dialogo->operacao = "A";
    dialogo->IdFichaTecnicaItemPai = Null();
    dialogo->AlteraRegistro(itens);
}

void TF_ProdutosDetalhe::btnExcluiFichaTecnicaClick(TObject*) {
    TTreeNode* node = TreeList1->Selected();
    if (!node) {
        MessageDlg("ATENÇÃO: Selecione o item que deseja excluir !", mtError, mbOK);
        return;
    }
    // Rows of an expanded component belong to the component's sheet.
    if (!DaFichaDoProduto(node)) return;
    DeleteOption(node);
    RecarregaArvoreItens();
}

void TF_ProdutosDetalhe::DeleteOption(TTreeNode* CurrentNode) {
    if (!btnExcluiFichaTecnica->Enabled() ||
        MessageDlg("Deseja excluir a opção selecionada?", mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    const TOption* o = Opcao(CurrentNode);
    if (o->Tipo == "G" && CurrentNode->HasChildren()) {
        MessageDlg("Opção possui itens subordinados! Exclusão não permitida.", mtWarning, mbOK);
        return;
    }
    auto sub = kit::CallQuery({"SELECT /*PRG#7207*/ 1 FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                               " WHERE ID_FICHA_TECNICA_ITEM = :ID_FICHA_TECNICA_ITEM"});
    sub->ParamByName("ID_FICHA_TECNICA_ITEM")->SetAsFloat(o->IdFichaTecnicaItem);
    sub->Open();
    if (!sub->IsEmpty()) {
        MessageDlg("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!", mtWarning, mbOK);
        return;
    }
    auto apaga = kit::CallQuery({"DELETE /*PRG#7207*/ FROM KORVA_PCP.FICHA_TECNICA_ITEM",
                                 " WHERE ID_FICHA_TECNICA_ITEM = :ID_FICHA_TECNICA_ITEM"});
    apaga->ParamByName("ID_FICHA_TECNICA_ITEM")->SetAsFloat(o->IdFichaTecnicaItem);
    apaga->ExecSQL();
    CurrentNode->Delete();
}

#include "products/U_FichaTecnicaDetalheItem.h"

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_FichaTecnicaDetalhe.h"
#include "products/U_ProdutosPesquisa.h"

TF_FichaTecnicaDetalheItem* F_FichaTecnicaDetalheItem = nullptr;

namespace {

TDBRadioGroup* Escolha(TComponent& form, const char* nome, TWinControl* parent, TDataSource* d, const char* campo,
                       const char* titulo, std::initializer_list<std::pair<const char*, const char*>> itens,
                       TNotifyEvent on_click = {}) {
    auto* g = kit::Field<TDBRadioGroup>(form, nome, parent, d, campo, {.Caption = titulo});
    for (auto [caption, valor] : itens) {
        g->Items.Add(caption);
        g->Values.Add(valor);
    }
    g->OnClick = std::move(on_click);
    return g;
}

// The dialog's lists are read-only: Tab goes on to the next control.
void SoLeitura(TDBGrid* grid) {
    grid->ReadOnly = true;
    grid->Options = grid->Options & ~dgTabs;
}

void Coluna(TDBGrid* grid, const char* campo, const char* titulo, int largura) {
    TColumn* c = grid->Columns.Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
    c->ReadOnly = true;
}

void Trava(TDBEdit* edit, TSpeedButton* botao, bool editavel) {
    edit->ReadOnly = !editavel;
    edit->Color = editavel ? clWindow : clMenu;
    if (botao) botao->SetEnabled(editavel);
}

}  // namespace

TF_FichaTecnicaDetalheItem::TF_FichaTecnicaDetalheItem(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    using kit::Make, kit::On;
    using S = TF_FichaTecnicaDetalheItem;
    SetName("F_FichaTecnicaDetalheItem");
    Caption = "Detalhes Item";
    // The editor that creates the dialog holds the item query it edits.
    auto* editor = dynamic_cast<TF_FichaTecnicaDetalhe*>(AOwner);
    FEditor = editor;
    TDataSource* d = editor ? editor->DSQ_Item : nullptr;

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    AdrockDBRadioGroup1 =
        Escolha(*this, "AdrockDBRadioGroup1", Panel1, d, "TIPO", "Tipo",
                {{"Item", "M"}, {"Grupo", "G"}, {"Componente", "C"}}, On(this, &S::AdrockDBRadioGroup1Click));
    AdrockDBRadioGroup1->Columns = 3;
    pnlSequencia = Make<TPanel>(*this, "pnlSequencia", Panel1);
    dbeSequencia = kit::Field<TDBEdit>(*this, "dbeSequencia", pnlSequencia, d, "SEQUENCIA");
    Label1 = kit::Label(*this, "Label1", pnlSequencia, "Sequência", dbeSequencia);
    pnlItem = Make<TPanel>(*this, "pnlItem", Panel1);
    DBEdit1 = kit::Field<TDBEdit>(*this, "DBEdit1", pnlItem, d, "CODIGO_MATERIAL",
                                  {.Width = 71, .OnExit = On(this, &S::DBEdit1Exit)});
    lbTipo = kit::Label(*this, "lbTipo", pnlItem, "Material", DBEdit1);
    b_Pesquisa = Make<TSpeedButton>(*this, "b_Pesquisa", pnlItem,
                                    {.Hint = "Pesquisa", .OnClick = On(this, &S::b_PesquisaClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", pnlItem, d, "DESCRICAO_MATERIAL");
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", pnlItem, d, "CODIGO_UNIDADE_MEDIDA",
                                  {.Width = 71, .OnExit = On(this, &S::DBEdit2Exit)});
    Label2 = kit::Label(*this, "Label2", pnlItem, "Unidade Medida", DBEdit2);
    b_PesquisaUnidade =
        Make<TSpeedButton>(*this, "b_PesquisaUnidade", pnlItem,
                           {.Hint = "Pesquisa Unidade Medida", .OnClick = On(this, &S::b_PesquisaUnidadeClick)});
    DBEdit3 = kit::Field<TDBEdit>(*this, "DBEdit3", pnlItem, d, "ID_PROCESSO",
                                  {.Width = 71, .OnExit = On(this, &S::DBEdit3Exit)});
    Label3 = kit::Label(*this, "Label3", pnlItem, "Processo", DBEdit3);
    b_PesquisaProcesso =
        Make<TSpeedButton>(*this, "b_PesquisaProcesso", pnlItem,
                           {.Hint = "Pesquisa Processo", .OnClick = On(this, &S::b_PesquisaProcessoClick)});
    DBText2 = kit::Field<TDBText>(*this, "DBText2", pnlItem, d, "DESCRICAO_PROCESSO");

    pnlConsumo = Make<TPanel>(*this, "pnlConsumo", Panel1);
    grpConsumoPrevisto = Make<TGroupBox>(*this, "grpConsumoPrevisto", pnlConsumo, {.Caption = "Consumo Previsto"});
    DBEdit5 = kit::Field<TDBEdit>(*this, "DBEdit5", grpConsumoPrevisto, d, "QUANTIDADE");
    Label5 = kit::Label(*this, "Label5", grpConsumoPrevisto, "Quantidade", DBEdit5);
    DBText3 = kit::Field<TDBText>(*this, "DBText3", grpConsumoPrevisto, d, "DESC_UNIDADE_MEDIDA");
    Label6 = kit::Label(*this, "Label6", grpConsumoPrevisto, "X", nullptr);
    cxDBRadioGroup1 =
        kit::Field<TcxDBRadioGroup>(*this, "cxDBRadioGroup1", grpConsumoPrevisto, d, "TIPO_CONSUMO_PREVISTO");
    cxDBRadioGroup1->Properties.Items.Add("Fator da Ficha", "F");
    cxDBRadioGroup1->Properties.Items.Add("Peso Produzido", "U");
    grpConsumoReal = Make<TGroupBox>(*this, "grpConsumoReal", pnlConsumo, {.Caption = "Consumo Teórico"});
    DBEdit6 = kit::Field<TDBEdit>(*this, "DBEdit6", grpConsumoReal, d, "CONSUMO_REAL");
    Label7 = kit::Label(*this, "Label7", grpConsumoReal, "Quantidade", DBEdit6);
    DBText4 = kit::Field<TDBText>(*this, "DBText4", grpConsumoReal, d, "DESC_UNIDADE_MEDIDA");
    Label8 = kit::Label(*this, "Label8", grpConsumoReal, "X", nullptr);
    gruopunidadeproduzido =
        kit::Field<TcxDBRadioGroup>(*this, "gruopunidadeproduzido", grpConsumoReal, d, "TIPO_CONSUMO_REAL");
    gruopunidadeproduzido->Properties.Items.Add("Fator da Ficha", "F");
    gruopunidadeproduzido->Properties.Items.Add("Peças Produzida", "U");
    gruopunidadeproduzido->Properties.Items.Add("Peso Produzido", "P");

    pnlTipoItem = Make<TPanel>(*this, "pnlTipoItem", Panel1);
    rdgFormaConsumo = Escolha(*this, "rdgFormaConsumo", pnlTipoItem, d, "FORMA_CONSUMO", "Forma Consumo",
                              {{"Entrada da Produção", "P"}, {"Requisição", "R"}}, On(this, &S::rdgFormaConsumoClick));
    cbxAlteraProducao =
        kit::Check(*this, "cbxAlteraProducao", pnlTipoItem, d, "ALTERACAO_PRODUCAO",
                   {.Caption = "Sofrer Alteração Produção", .OnClick = On(this, &S::cbxAlteraProducaoClick)});
    chkGerarItensSubOP = kit::Check(
        *this, "chkGerarItensSubOP", pnlTipoItem, d, "GERA_ITEM_SUB_OP",
        {.Caption = "Gerar Itens Substitutos na Ordem de Produção", .OnClick = On(this, &S::cbxAlteraProducaoClick)});
    grpItemSubstituto = Make<TGroupBox>(*this, "grpItemSubstituto", pnlTipoItem, {.Caption = "Itens Substitutos"});
    b_AdicionaItem = Make<TSpeedButton>(*this, "b_AdicionaItem", grpItemSubstituto,
                                        {.Caption = "Inclui Item", .OnClick = On(this, &S::b_AdicionaItemClick)});
    b_ExcluiItem = Make<TSpeedButton>(*this, "b_ExcluiItem", grpItemSubstituto,
                                      {.Caption = "Exclui Item", .OnClick = On(this, &S::b_ExcluiItemClick)});
    Q_Item_substituto = kit::Query(
        *this, "Q_Item_substituto",
        {"SELECT /*PRG#7207*/ S.ID_FICHA_TECNICA_ITEM_SUB, S.ID_FICHA_TECNICA_ITEM, S.CODIGO_MATERIAL, M.NOME",
         "  FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB S, KORVA_MAT.MATERIAL M",
         " WHERE M.CODIGO_MATERIAL(+) = S.CODIGO_MATERIAL", "   AND S.ID_FICHA_TECNICA_ITEM = :ID_FICHA_TECNICA_ITEM",
         " ORDER BY M.NOME"});
    Q_Item_substituto->SetCachedUpdates(true);
    Upd_Item_substituto = Make<TUpdateSQL>(*this, "Upd_Item_substituto", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(), {"INSERT /*PRG#7207*/ INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                                      "  (ID_FICHA_TECNICA_ITEM_SUB, ID_FICHA_TECNICA_ITEM, CODIGO_MATERIAL)",
                                      "VALUES (:ID_FICHA_TECNICA_ITEM_SUB, :ID_FICHA_TECNICA_ITEM, :CODIGO_MATERIAL)"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG#7207*/ FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                                      " WHERE ID_FICHA_TECNICA_ITEM_SUB = :OLD_ID_FICHA_TECNICA_ITEM_SUB"});
    });
    Q_Item_substituto->SetUpdateObject(Upd_Item_substituto);
    DSQ_Item_substituto = kit::Source(*this, "DSQ_Item_substituto", Q_Item_substituto);
    grdItemSubstituto = Make<TDBGrid>(*this, "grdItemSubstituto", grpItemSubstituto);
    grdItemSubstituto->SetDataSource(DSQ_Item_substituto);
    SoLeitura(grdItemSubstituto);
    Coluna(grdItemSubstituto, "CODIGO_MATERIAL", "Código", 60);
    Coluna(grdItemSubstituto, "NOME", "Descrição", 250);

    pnlEspecie = Make<TPanel>(*this, "pnlEspecie", Panel1);
    rdgEspecie =
        Escolha(*this, "rdgEspecie", pnlEspecie, d, "ESPECIE", "Espécie",
                {{"Embalagem", "E"}, {"Outros Insumos", "I"}, {"Matéria-Prima", "M"}}, On(this, &S::rdgEspecieClick));
    pnlTipoEmbalagem = Make<TPanel>(*this, "pnlTipoEmbalagem", Panel1);
    rdgTipoEmbalagem = Escolha(*this, "rdgTipoEmbalagem", pnlTipoEmbalagem, d, "TIPO_EMBALAGEM", "Tipo Embalagem",
                               {{"Primária", "P"}, {"Secundária", "S"}});

    Q_CorItem = kit::Query(
        *this, "Q_CorItem",
        {"SELECT /*PRG#7207*/ 1 POSSUI_COR, IC.ID_COR, C.DESCRICAO DESCRICAO_COR, IC.CODIGO_MATERIAL, M.NOME",
         "  FROM KORVA_PCP.FICHA_TECNICA_ITEM_COR IC, KORVA_PCP.COR C, KORVA_MAT.MATERIAL M",
         " WHERE C.ID_COR(+) = IC.ID_COR", "   AND M.CODIGO_MATERIAL(+) = IC.CODIGO_MATERIAL",
         "   AND IC.ID_FICHA_TECNICA_ITEM = :ID_FICHA_TECNICA_ITEM", "UNION ALL",
         "SELECT 0 POSSUI_COR, FC.ID_COR, C.DESCRICAO DESCRICAO_COR, NULL CODIGO_MATERIAL, NULL NOME",
         "  FROM KORVA_PCP.FICHA_TECNICA_COR FC, KORVA_PCP.COR C", " WHERE C.ID_COR(+) = FC.ID_COR",
         "   AND FC.ID_FICHA_TECNICA = :ID_FICHA_TECNICA",
         "   AND NOT EXISTS (SELECT 1 FROM KORVA_PCP.FICHA_TECNICA_ITEM_COR X",
         "                    WHERE X.ID_FICHA_TECNICA_ITEM = :ID_ITEM_COR AND X.ID_COR = FC.ID_COR)"});
    DSQ_CorItem = kit::Source(*this, "DSQ_CorItem", Q_CorItem);
    grpCorItem = Make<TGroupBox>(*this, "grpCorItem", Panel1, {.Caption = "Materiais por Cor"});
    grdCorItem = Make<TDBGrid>(*this, "grdCorItem", grpCorItem);
    grdCorItem->SetDataSource(DSQ_CorItem);
    SoLeitura(grdCorItem);
    Coluna(grdCorItem, "DESCRICAO_COR", "Cor", 120);
    Coluna(grdCorItem, "CODIGO_MATERIAL", "Código", 60);
    Coluna(grdCorItem, "NOME", "Material", 200);

    kit::SearchKey(DBEdit2, b_PesquisaUnidade);
    kit::SearchKey(DBEdit3, b_PesquisaProcesso);
    // F3 in the item's edit searches only for a material or a component.
    DBEdit1->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        const std::string tipo = Campo("TIPO")->AsString();
        if (Key == VK_F3 && (tipo == "M" || tipo == "C") && b_Pesquisa->Enabled()) b_Pesquisa->Click();
    };
}

TF_FichaTecnicaDetalheItem::~TF_FichaTecnicaDetalheItem() {
    if (F_FichaTecnicaDetalheItem == this) F_FichaTecnicaDetalheItem = nullptr;
}

TQuery* TF_FichaTecnicaDetalheItem::Item() const {
    return FEditor->Q_Item;
}

TField* TF_FichaTecnicaDetalheItem::Campo(const char* nome) const {
    return Item()->FieldByName(nome);
}

bool TF_FichaTecnicaDetalheItem::Editando() const {
    return Item()->Active() && IsEditState(Item()->State());
}

void TF_FichaTecnicaDetalheItem::AbreSubstitutos() {
    Q_Item_substituto->Close();
    Q_Item_substituto->ParamByName("ID_FICHA_TECNICA_ITEM")->SetValue(Campo("ID_FICHA_TECNICA_ITEM")->Value());
    Q_Item_substituto->Open();
}

void TF_FichaTecnicaDetalheItem::AbreCores() {
    Q_CorItem->Close();
    const Variant item = Campo("ID_FICHA_TECNICA_ITEM")->Value();
    Q_CorItem->ParamByName("ID_FICHA_TECNICA_ITEM")->SetValue(item);
    Q_CorItem->ParamByName("ID_ITEM_COR")->SetValue(item);
    Q_CorItem->ParamByName("ID_FICHA_TECNICA")->SetValue(Campo("ID_FICHA_TECNICA")->Value());
    Q_CorItem->Open();
}

void TF_FichaTecnicaDetalheItem::FormShow(TObject* Sender) {
    FMostrando = false;
    TF_DetailGrid5::FormShow(Sender);
    AplicaTipo();
    AdrockDBRadioGroup1->SetEnabled(true);
    if (AdrockDBRadioGroup1->CanFocus()) AdrockDBRadioGroup1->SetFocus();
    AbreSubstitutos();
    if (Item()->State() == dsEdit) {
        DBEdit1Exit(DBEdit1);
        // The type of a saved item never changes.
        AdrockDBRadioGroup1->SetEnabled(false);
    }
    grpItemSubstituto->SetVisible(Campo("ALTERACAO_PRODUCAO")->AsFloat() == 1);
    if (dbeSequencia->CanFocus())
        dbeSequencia->SetFocus();
    else if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    pnlTipoEmbalagem->SetVisible(Campo("ESPECIE")->AsString() == "E");
    chkGerarItensSubOP->SetVisible(Campo("FORMA_CONSUMO")->AsString() == "R");
    FMostrando = true;
}

void TF_FichaTecnicaDetalheItem::AdrockDBRadioGroup1Click(TObject*) {
    if (FMostrando) AplicaTipo();
}

void TF_FichaTecnicaDetalheItem::AplicaTipo() {
    const std::string tipo = Campo("TIPO")->AsString();
    const bool editando = Editando();
    auto limpa = [&](std::initializer_list<const char*> campos) {
        if (!editando) return;
        for (const char* c : campos)
            if (!Campo(c)->IsNull()) Campo(c)->Clear();
    };
    auto unidade_interrogacao = [&] {
        if (editando && Campo("DESC_UNIDADE_MEDIDA")->IsNull()) Campo("DESC_UNIDADE_MEDIDA")->SetAsString("?");
    };
    const bool grupo = tipo == "G";
    const bool componente = tipo == "C";
    pnlSequencia->SetVisible(!grupo && !componente);
    if (grupo) {
        lbTipo->Caption = "Descrição";
        DBEdit1->SetDataField("DESCRICAO");
        DBEdit1->Width = 355;
        limpa({"CODIGO_MATERIAL", "DESCRICAO_MATERIAL", "DESCRICAO_FICHA_COMPONENTE", "ID_FICHA_TECNICA_COMPONENTE",
               "CODIGO_UNIDADE_MEDIDA", "DESC_UNIDADE_MEDIDA", "ID_PROCESSO", "DESCRICAO_PROCESSO", "ID_COR",
               "DESCRICAO_COR"});
        if (editando) {
            Campo("QUANTIDADE")->SetAsFloat(0);
            Campo("CONSUMO_REAL")->SetAsFloat(0);
        }
    } else if (componente) {
        lbTipo->Caption = "Componente";
        DBEdit1->SetDataField("ID_FICHA_TECNICA_COMPONENTE");
        DBEdit1->Width = 71;
        DBText1->SetDataField("DESCRICAO_FICHA_COMPONENTE");
        limpa({"CODIGO_MATERIAL", "DESCRICAO_MATERIAL", "DESCRICAO"});
        unidade_interrogacao();
    } else {
        lbTipo->Caption = "Material";
        DBEdit1->SetDataField("CODIGO_MATERIAL");
        DBEdit1->Width = 71;
        DBText1->SetDataField("DESCRICAO_MATERIAL");
        limpa({"DESCRICAO", "DESCRICAO_MATERIAL", "DESCRICAO_FICHA_COMPONENTE", "ID_FICHA_TECNICA_COMPONENTE"});
        unidade_interrogacao();
    }
    DBText1->SetVisible(!grupo);
    b_Pesquisa->SetVisible(!grupo);
    Trava(DBEdit2, b_PesquisaUnidade, componente);
    Trava(DBEdit3, b_PesquisaProcesso, !grupo);
    DBEdit3->SetEnabled(!grupo);
    for (TDBEdit* e : {DBEdit5, DBEdit6}) e->ReadOnly = grupo;
    if (grupo) {
        Q_CorItem->Close();
        // A group has no material per colour: its rows go at once.
        auto apaga =
            kit::CallQuery({"DELETE /*PRG#7207*/ FROM KORVA_PCP.FICHA_TECNICA_ITEM_COR WHERE ID_FICHA_TECNICA_ITEM = "
                            ":ID_FICHA_TECNICA_ITEM"});
        apaga->ParamByName("ID_FICHA_TECNICA_ITEM")->SetValue(Campo("ID_FICHA_TECNICA_ITEM")->Value());
        apaga->ExecSQL();
    } else {
        AbreCores();
    }
    pnlConsumo->SetVisible(!grupo);
    pnlTipoItem->SetVisible(!grupo && !componente);
}

void TF_FichaTecnicaDetalheItem::DBEdit1Exit(TObject*) {
    if (!Editando()) return;
    const std::string tipo = Campo("TIPO")->AsString();
    if (tipo == "M") {
        auto q = kit::CallQuery({"SELECT /*PRG#7207*/ NOME, CODIGO_UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL",
                                 " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"});
        q->ParamByName("CODIGO_MATERIAL")->SetValue(Campo("CODIGO_MATERIAL")->Value());
        q->Open();
        const bool achou = !q->IsEmpty() && !Campo("CODIGO_MATERIAL")->IsNull();
        EscreveCampo(Campo("DESCRICAO_MATERIAL"), achou ? q->Fields()[0]->Value() : Null());
        const Variant unidade = achou ? q->Fields()[1]->Value() : Null();
        EscreveCampo(Campo("CODIGO_UNIDADE_MEDIDA"), unidade);
        EscreveCampo(Campo("DESC_UNIDADE_MEDIDA"), unidade);
    } else if (tipo == "C") {
        auto q = kit::CallQuery({"SELECT /*PRG#7207*/ F.DESCRICAO, F.CODIGO_UNIDADE_MEDIDA,",
                                 "       (SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_UNIDADE U",
                                 "         WHERE U.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA) TEM_CONVERSAO",
                                 "  FROM KORVA_PCP.FICHA_TECNICA F WHERE F.ID_FICHA_TECNICA = :ID_FICHA_TECNICA"});
        q->ParamByName("ID_FICHA_TECNICA")->SetValue(Campo("ID_FICHA_TECNICA_COMPONENTE")->Value());
        q->Open();
        const bool achou = !q->IsEmpty() && !Campo("ID_FICHA_TECNICA_COMPONENTE")->IsNull();
        EscreveCampo(Campo("DESCRICAO_FICHA_COMPONENTE"), achou ? q->Fields()[0]->Value() : Null());
        const Variant unidade = achou ? q->Fields()[1]->Value() : Null();
        const bool conversoes = achou && q->Fields()[2]->AsFloat() > 0;
        if (!conversoes || Item()->State() == dsInsert || Campo("CODIGO_UNIDADE_MEDIDA")->IsNull()) {
            EscreveCampo(Campo("CODIGO_UNIDADE_MEDIDA"), unidade);
            EscreveCampo(Campo("DESC_UNIDADE_MEDIDA"), unidade);
        }
        Trava(DBEdit2, b_PesquisaUnidade, conversoes);
    }
}

void TF_FichaTecnicaDetalheItem::DBEdit2Exit(TObject*) {
    EscreveCampo(Campo("DESC_UNIDADE_MEDIDA"), Campo("CODIGO_UNIDADE_MEDIDA")->Value());
}

void TF_FichaTecnicaDetalheItem::DBEdit3Exit(TObject*) {
    EscreveCampo(Campo("DESCRICAO_PROCESSO"),
                 BuscaCodigo("KORVA_PCP.PROCESSO", "DESCRICAO", "ID_PROCESSO", Campo("ID_PROCESSO")->Value()));
}

Variant TF_FichaTecnicaDetalheItem::Pesquisa(TWinControl* edit, const std::string& sql) {
    if (edit && edit->CanFocus()) edit->SetFocus();
    return F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
}

namespace {
// A key of this database as statement text: the search dialog takes no parameters, and a number read
// from a field can only be written as digits.
std::string Numero(TField* f) {
    return FloatToStr(f->AsFloat());
}
}  // namespace

void TF_FichaTecnicaDetalheItem::b_PesquisaClick(TObject*) {
    const std::string tipo = Campo("TIPO")->AsString();
    Variant escolhido;
    const char* campo = nullptr;
    if (tipo == "M") {
        escolhido = Pesquisa(DBEdit1,
                             "SELECT /*PRG#7207*/ CODIGO_MATERIAL \"Código\", NOME \"Descrição\"\n"
                             "  FROM KORVA_MAT.MATERIAL");
        campo = "CODIGO_MATERIAL";
    } else if (tipo == "C") {
        escolhido = Pesquisa(DBEdit1,
                             "SELECT /*PRG#7207*/ ID_FICHA_TECNICA \"Código\", DESCRICAO \"Descrição\"\n"
                             "  FROM KORVA_PCP.FICHA_TECNICA\n"
                             " WHERE TIPO = 'C'\n"
                             "   AND ID_FICHA_TECNICA <> " +
                                 Numero(Campo("ID_FICHA_TECNICA")));
        campo = "ID_FICHA_TECNICA_COMPONENTE";
    }
    if (!campo || VarIsNull(escolhido) || !Editando()) return;
    Campo(campo)->SetValue(escolhido);
    DBEdit1Exit(DBEdit1);
}

void TF_FichaTecnicaDetalheItem::b_PesquisaUnidadeClick(TObject*) {
    std::string sql;
    if (Campo("TIPO")->AsString() == "C") {
        const std::string componente = Numero(Campo("ID_FICHA_TECNICA_COMPONENTE"));
        sql =
            "SELECT /*PRG#7207*/ DISTINCT U.CODIGO_UNIDADE_MEDIDA \"Código\", M.DESCRICAO \"Descrição\"\n"
            "  FROM KORVA_PCP.FICHA_TECNICA_UNIDADE U, KORVA_MAT.UNIDADE_MEDIDA M\n"
            " WHERE M.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA\n"
            "   AND U.ID_FICHA_TECNICA = " +
            componente +
            "\nUNION\n"
            "SELECT F.CODIGO_UNIDADE_MEDIDA, M.DESCRICAO\n"
            "  FROM KORVA_PCP.FICHA_TECNICA F, KORVA_MAT.UNIDADE_MEDIDA M\n"
            " WHERE M.CODIGO_UNIDADE_MEDIDA = F.CODIGO_UNIDADE_MEDIDA\n"
            "   AND F.ID_FICHA_TECNICA = " +
            componente;
    } else {
        sql =
            "SELECT /*PRG#7207*/ CODIGO_UNIDADE_MEDIDA \"Código\", DESCRICAO \"Descrição\"\n"
            "  FROM KORVA_MAT.UNIDADE_MEDIDA";
    }
    const Variant escolhido = Pesquisa(DBEdit2, sql);
    if (VarIsNull(escolhido) || !Editando()) return;
    Campo("CODIGO_UNIDADE_MEDIDA")->SetValue(escolhido);
    Campo("DESC_UNIDADE_MEDIDA")->SetValue(escolhido);
}

void TF_FichaTecnicaDetalheItem::b_PesquisaProcessoClick(TObject*) {
    const Variant escolhido = Pesquisa(DBEdit3,
                                       "SELECT /*PRG#7207*/ ID_PROCESSO \"Código\", DESCRICAO \"Descrição\"\n"
                                       "  FROM KORVA_PCP.PROCESSO");
    if (VarIsNull(escolhido) || !Editando()) return;
    Campo("ID_PROCESSO")->SetValue(escolhido);
    DBEdit3Exit(DBEdit3);
}

void TF_FichaTecnicaDetalheItem::rdgFormaConsumoClick(TObject*) {
    chkGerarItensSubOP->SetVisible(Campo("FORMA_CONSUMO")->AsString() == "R");
}

void TF_FichaTecnicaDetalheItem::rdgEspecieClick(TObject*) {
    pnlTipoEmbalagem->SetVisible(Campo("ESPECIE")->AsString() == "E");
}

void TF_FichaTecnicaDetalheItem::cbxAlteraProducaoClick(TObject*) {
    if (FMostrando && Showing() && !cbxAlteraProducao->Checked() && Item()->State() != dsInsert &&
        Q_Item_substituto->Active() && !Q_Item_substituto->IsEmpty()) {
        MessageDlg(
            "Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração Produção\" sem antes excluir os itens "
            "Substitutos!",
            mtError, mbOK);
        cbxAlteraProducao->SetChecked(true);
        Abort();
    }
    grpItemSubstituto->SetVisible(cbxAlteraProducao->Checked());
}

void TF_FichaTecnicaDetalheItem::b_AdicionaItemClick(TObject*) {
    std::string sql =
        "SELECT /*PRG#7207*/ M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n"
        "  FROM KORVA_MAT.MATERIAL M\n"
        " WHERE NOT EXISTS (SELECT 1 FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB S\n"
        "                    WHERE S.ID_FICHA_TECNICA_ITEM = " +
        Numero(Campo("ID_FICHA_TECNICA_ITEM")) +
        "\n"
        "                      AND S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)\n";
    if (Campo("TIPO")->AsString() == "M" && !Campo("CODIGO_MATERIAL")->IsNull())
        sql += "   AND M.CODIGO_MATERIAL <> " + Numero(Campo("CODIGO_MATERIAL")) + "\n";
    sql += " ORDER BY M.NOME";
    const Variant escolhido = Pesquisa(nullptr, sql);
    if (VarIsNull(escolhido)) return;
    // The substitute row refers to the item: an item still being written is stored first.
    if (Editando()) {
        kit::SaveRecord(*Item(), nullptr);
        Item()->Edit();
    }
    Q_Item_substituto->Insert();
    Q_Item_substituto->FieldByName("ID_FICHA_TECNICA_ITEM_SUB")
        ->SetValue(ProximoSequencial("KORVA_PCP.SQ_FICHA_TECNICA_ITEM_SUB"));
    Q_Item_substituto->FieldByName("ID_FICHA_TECNICA_ITEM")->SetValue(Campo("ID_FICHA_TECNICA_ITEM")->Value());
    Q_Item_substituto->FieldByName("CODIGO_MATERIAL")->SetValue(escolhido);
    Q_Item_substituto->FieldByName("NOME")->SetValue(
        BuscaCodigo("KORVA_MAT.MATERIAL", "NOME", "CODIGO_MATERIAL", escolhido));
    kit::SaveRecord(*Q_Item_substituto, nullptr);
}

void TF_FichaTecnicaDetalheItem::b_ExcluiItemClick(TObject*) {
    if (Q_Item_substituto->Active() && !Q_Item_substituto->IsEmpty()) kit::DeleteRecord(*Q_Item_substituto, nullptr);
}

void TF_FichaTecnicaDetalheItem::B_NovoClick(TObject*) {
    AdrockDBRadioGroup1->ReadOnly = false;
    ExecutaOnExit();
    Grava();
    // Only an addition keeps its group for the next item.
    if (operacao != "N") IdFichaTecnicaItemPai = Null();
    operacao = "N";
    Novo();
    vcl::Fire(OnShow, this);
}

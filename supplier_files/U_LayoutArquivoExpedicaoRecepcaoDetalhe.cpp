/*
 * Edits one layout and the sequence of its fields. The header controls are bound to the list's
 * MainTable, while two queries feed the grids of available and selected fields. Adding and
 * removing go through moveCampos, which writes straight to the database and then rereads both
 * grids; masks and positions are written through Q_CamposSelecionados, whose AfterPost applies
 * each row at once. Field changes are thus stored before the save button is pressed. Internal
 * layouts are shown with their controls locked.
 */
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoDetalhe.h"

#include <memory>
#include <set>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "supplier_files/LayoutArquivo.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"

// Shown by btnInformacaoFormatoClick. The masks described here are judged by RecusaMascaraCampo,
// so a change in what that function accepts needs a matching change in this text.
const char* const kAjudaFormatoCampo =
    "Os campos Numéricos deverão ser preenchidos com Zero (quando se deseja completar com Zeros)\r\n"
    "ou com Nove (quando se deseja completar com espaços em branco a esquerda).\r\n"
    "Utilizar vírgula para separador de milhar, e ponto para decimal. (Ex: FM999,999.999 ou FM000,000.000)\r\n"
    "\r\n"
    "Os campos Alfanuméricos deverão ser preenchidos com 'X' simbolizando o tamanho máximo da string.\r\n"
    "\r\n"
    "Para os campos de data utilizar 'DD' para dia, 'MM' para o mês e 'YYYY' para o Ano,\r\n"
    "podendo ou não fazer uso da barra. (Ex: DDMMYYYY, DD/MM/YYYY)\r\n"
    "\r\n"
    "E para os campos de hora, utilizar 'HH24' para formato 24 horas (padrão do Sistema)  ou 'HH' \r\n"
    "para formato 12 horas. Utilizar 'MI' para Minutos e 'SS' para segundos, podendo ou não fazer\r\n"
    "uso de dois pontos. (Ex: HHMISS, HH:MI:SS, HH24MISS, HH24:MI:SS)";

// The owner is typed as the list because the editor has no layout table of its own: FLista gives
// it the list's data source and current row. FLista is set in the initializer list, as the body
// reads it at once.
TF_LayoutArquivoExpedicaoRecepcaoDetalhe::TF_LayoutArquivoExpedicaoRecepcaoDetalhe(
    TF_LayoutArquivoExpedicaoRecepcao* AOwner)
    : TF_DetailGrid5(AOwner), FLista(AOwner) {
    using kit::Field, kit::Make, kit::On;
    using Self = TF_LayoutArquivoExpedicaoRecepcaoDetalhe;
    SetName("F_LayoutArquivoExpedicaoRecepcaoDetalhe");
    Caption = "Detalhes Layout Arquivo Expedição/Recepção";
    TDataSource* ds = FLista->DS_MainTable;

    pnlCabecalho = Make<TPanel>(*this, "pnlCabecalho", this, {.Align = alTop, .Height = 90});
    lblId = kit::Label(*this, "lblId", pnlCabecalho, "ID", nullptr);
    DBEdtId = Field<TDBEdit>(*this, "DBEdtId", pnlCabecalho, ds, "ID_LAYOUT_ARQUIVO_EXP_REC", {.Width = 70});
    // The key comes from the sequence when the row is inserted and the field rows refer to it, so
    // it is shown but cannot be typed over.
    DBEdtId->ReadOnly = true;
    DBEdtId->TabStop = false;
    DBEdtId->Color = clBtnFace;
    lblDescricao = kit::Label(*this, "lblDescricao", pnlCabecalho, "Descrição", nullptr);
    DBEdtDescricao = Field<TDBEdit>(*this, "DBEdtDescricao", pnlCabecalho, ds, "DESCRICAO", {.Width = 380});
    DBChkExpedicao = kit::Check(*this, "DBChkExpedicao", pnlCabecalho, ds, "EXPEDICAO", {.Caption = "Expedição"});
    DBChkRecepcao = kit::Check(*this, "DBChkRecepcao", pnlCabecalho, ds, "RECEPCAO", {.Caption = "Recepção"});
    DBChkAtivo = kit::Check(*this, "DBChkAtivo", pnlCabecalho, ds, "ATIVO", {.Caption = "Ativo"});
    // Shown for information only. The flag is not part of the list's update statement, and it
    // decides whether the rest of the form is locked.
    DBChkUsoInterno = kit::Check(*this, "DBChkUsoInterno", pnlCabecalho, ds, "USO_INTERNO",
                                 {.Caption = "Uso Interno", .Enabled = false});
    lblFormato = kit::Label(*this, "lblFormato", pnlCabecalho, "Formato", nullptr);
    std::vector<std::string> formatos;
    for (const auto& f : kFormatosLayout) formatos.push_back(f.descricao);
    // The box is bound to the display text, a computed column that is not saved. The stored code
    // in FORMATO is set by DBCbxFormatoChange, so that handler is what makes a choice last.
    DBCbxFormato = Field<TDBComboBox>(*this, "DBCbxFormato", pnlCabecalho, ds, "DESC_FORMATO",
                                      {.Width = 220,
                                       .Items = formatos,
                                       .OnChange = On(this, &Self::DBCbxFormatoChange),
                                       .OnKeyPress = On(this, &Self::DBCbxFormatoKeyPress)},
                                      [](TDBComboBox& c) { c.Style = csDropDownList; });

    Q_CamposDisponiveis = kit::Query(*this, "Q_CamposDisponiveis",
                                     {"SELECT V.CAMPO, V.DESCRICAO, V.FORMATO_PADRAO, V.PERMITE_EDICAO",
                                      "  FROM KORVA_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP V", " ORDER BY V.DESCRICAO"});
    DS_CamposDisponiveis = kit::Source(*this, "DS_CamposDisponiveis", Q_CamposDisponiveis);

    // The mask shows where it may matter: a field the view lets edit, a fixed-width layout, an internal
    // layout. A hidden mask stays as stored when the row is written (the reorder writes every row).
    Q_CamposSelecionados = kit::Query(
        *this, "Q_CamposSelecionados",
        {"SELECT C.ID_LAYOUT_EXP_REC_CAMPOS,\n"
         "       C.ID_LAYOUT_ARQUIVO_EXP_REC,\n"
         "       C.CAMPO,\n"
         "       V.DESCRICAO,\n"
         "       V.PERMITE_EDICAO,\n"
         "       CASE WHEN V.PERMITE_EDICAO = 'S' OR L.FORMATO = 'F' OR L.USO_INTERNO = 1 THEN 1 ELSE 0 END "
         "EXIBE_FORMATO,\n"
         "       CASE WHEN V.PERMITE_EDICAO = 'S' OR L.FORMATO = 'F' OR L.USO_INTERNO = 1 THEN C.FORMATO END FORMATO,\n"
         "       C.ORDEM\n"
         "  FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS C,\n"
         "       KORVA_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP V,\n"
         "       KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L\n"
         " WHERE V.CAMPO = C.CAMPO\n"
         "   AND L.ID_LAYOUT_ARQUIVO_EXP_REC = C.ID_LAYOUT_ARQUIVO_EXP_REC\n"
         "   AND C.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT\n"
         " ORDER BY C.ORDEM"});
    // The query joins three tables, so an edited row is held in the cache and written by the
    // update statement below, which touches only the field table.
    Q_CamposSelecionados->SetCachedUpdates(true);
    // Only an update statement is given: this form inserts and deletes field rows with direct
    // statements, and the grid allows neither.
    UPD_CamposSelecionados = Make<TUpdateSQL>(*this, "UPD_CamposSelecionados");
    // Take a row whose mask is hidden: the query returns EXIBE_FORMATO 0 and an empty FORMATO.
    // Moving it from position 3 to 2 writes ORDEM = 2 and leaves the stored mask alone, while a
    // plain assignment would wipe it.
    UPD_CamposSelecionados->ModifySQL().SetText(
        "UPDATE KORVA_VEN.LAYOUT_EXP_REC_CAMPOS\n"
        "   SET FORMATO = CASE WHEN :EXIBE_FORMATO = 1 THEN :FORMATO ELSE FORMATO END,\n"
        "       ORDEM = :ORDEM\n"
        " WHERE ID_LAYOUT_EXP_REC_CAMPOS = :OLD_ID_LAYOUT_EXP_REC_CAMPOS");
    Q_CamposSelecionados->SetUpdateObject(UPD_CamposSelecionados);
    Q_CamposSelecionados->AfterPost = On(this, &Self::Q_CamposSelecionadosAfterPost);
    DS_CamposSelecionados = kit::Source(*this, "DS_CamposSelecionados", Q_CamposSelecionados);

    pnlCampos = Make<TPanel>(*this, "pnlCampos", this, {.Align = alClient});
    lblCamposDisponiveis = Make<TLabel>(*this, "lblCamposDisponiveis", pnlCampos, {.Caption = "Campos Disponíveis"});
    cxGridDisponiveis = Make<TcxGrid>(*this, "cxGridDisponiveis", pnlCampos, {.Align = alLeft, .Width = 300});
    cxGridDisponiveisDBTableView = Make<TcxGridDBTableView>(*this, "cxGridDisponiveisDBTableView", cxGridDisponiveis);
    cxGridDisponiveisDBTableView->DataController.DataSource = DS_CamposDisponiveis;
    cxGridDisponiveisDBTableView->OptionsData.Editing = false;
    cxGridDisponiveisDBTableView->OptionsData.Inserting = false;
    cxGridDisponiveisDBTableView->OptionsData.Deleting = false;
    cxGridDisponiveisDBTableView->OptionsView.GroupByBox = false;
    cxGridDisponiveisDBTableView->OptionsSelection.MultiSelect = true;
    kit::ViewColumn(this, cxGridDisponiveisDBTableView, "DESCRICAO", "Campo", 280);
    // Hidden, but needed: moveCampos reads the code and the default mask of the selected lines
    // through these columns, and finds them by field name.
    kit::ViewColumn(this, cxGridDisponiveisDBTableView, "CAMPO", "CAMPO", 80)->Visible = false;
    kit::ViewColumn(this, cxGridDisponiveisDBTableView, "FORMATO_PADRAO", "FORMATO_PADRAO", 80)->Visible = false;
    cxGridDisponiveisDBTableView->OnDblClick = On(this, &Self::cxGridDisponiveisDBTableViewDblClick);

    pnlTransfere = Make<TPanel>(*this, "pnlTransfere", pnlCampos, {.Align = alLeft, .Width = 50});
    btnAdiciona = Make<TSpeedButton>(*this, "btnAdiciona", pnlTransfere,
                                     {.Caption = ">",
                                      .Hint = "Transfere para o Grid da direita somente as linhas selecionadas",
                                      .OnClick = On(this, &Self::btnAdicionaClick)});
    btnAdicionaTodos = Make<TSpeedButton>(*this, "btnAdicionaTodos", pnlTransfere,
                                          {.Caption = ">>",
                                           .Hint = "Transfere todas as linhas da esquerda para direita",
                                           .OnClick = On(this, &Self::btnAdicionaTodosClick)});
    btnRemove = Make<TSpeedButton>(*this, "btnRemove", pnlTransfere,
                                   {.Caption = "<",
                                    .Hint = "Transfere para o Grid da esquerda somente as linhas selecionadas",
                                    .OnClick = On(this, &Self::btnRemoveClick)});
    btnRemoveTodos = Make<TSpeedButton>(*this, "btnRemoveTodos", pnlTransfere,
                                        {.Caption = "<<",
                                         .Hint = "Transfere todas as linhas da direita para esquerda",
                                         .OnClick = On(this, &Self::btnRemoveTodosClick)});

    lblCamposSelecionados = Make<TLabel>(*this, "lblCamposSelecionados", pnlCampos, {.Caption = "Campos Selecionados"});
    cxGridSelecionados = Make<TcxGrid>(*this, "cxGridSelecionados", pnlCampos, {.Align = alClient});
    cxGridSelecionadosDBTableView =
        Make<TcxGridDBTableView>(*this, "cxGridSelecionadosDBTableView", cxGridSelecionados);
    cxGridSelecionadosDBTableView->DataController.DataSource = DS_CamposSelecionados;
    cxGridSelecionadosDBTableView->OptionsData.Inserting = false;
    cxGridSelecionadosDBTableView->OptionsData.Deleting = false;
    cxGridSelecionadosDBTableView->OptionsView.GroupByBox = false;
    cxGridSelecionadosDBTableView->OptionsSelection.MultiSelect = true;
    kit::ViewColumn(this, cxGridSelecionadosDBTableView, "DESCRICAO", "Campo", 280);
    // Editable only where a click on the row allows it.
    cxGridSelecionadosFormato = kit::ViewColumn(this, cxGridSelecionadosDBTableView, "FORMATO", "Formato", 160);
    // Runs before the typed mask reaches the dataset, so a refused mask is never posted.
    cxGridSelecionadosFormato->Properties.OnValidate = On(this, &Self::cxGridSelecionadosFormatoPropertiesValidate);
    // Hidden key column, from which moveCampos takes the keys of the rows to delete.
    kit::ViewColumn(this, cxGridSelecionadosDBTableView, "ID_LAYOUT_EXP_REC_CAMPOS", "ID_LAYOUT_EXP_REC_CAMPOS", 80)
        ->Visible = false;
    kit::ViewColumn(this, cxGridSelecionadosDBTableView, "ORDEM", "ORDEM", 60)->Visible = false;
    cxGridSelecionadosDBTableView->OnCellClick = On(this, &Self::cxGridSelecionadosDBTableViewCellClick);
    cxGridSelecionadosDBTableView->OnEditValueChanged = On(this, &Self::cxGridSelecionadosDBTableViewEditValueChanged);

    pnlOrdem = Make<TPanel>(*this, "pnlOrdem", pnlCampos, {.Align = alRight, .Width = 100});
    btnMoverAcima = Make<TSpeedButton>(*this, "btnMoverAcima", pnlOrdem,
                                       {.Caption = "Mover Acima", .OnClick = On(this, &Self::btnMoverAcimaClick)});
    btnMoverAbaixo = Make<TSpeedButton>(*this, "btnMoverAbaixo", pnlOrdem,
                                        {.Caption = "Mover Abaixo", .OnClick = On(this, &Self::btnMoverAbaixoClick)});
    btnInformacaoFormato = Make<TSpeedButton>(*this, "btnInformacaoFormato", pnlOrdem,
                                              {.Caption = "?", .OnClick = On(this, &Self::btnInformacaoFormatoClick)});

    OnShow = On(this, &Self::FormShow);
    B_Grava->OnClick = On(this, &Self::B_GravaClick);
}

TQuery* TF_LayoutArquivoExpedicaoRecepcaoDetalhe::Layout() const {
    return FLista->MainTable;
}

// The state is tested first because the list may be closed, and then there is no current row to
// ask. A closed list counts as not internal.
bool TF_LayoutArquivoExpedicaoRecepcaoDetalhe::UsoInterno() const {
    return Layout()->Active() && Layout()->FieldByName("USO_INTERNO")->AsInteger() == 1;
}

// Reloads everything for the layout that is now current, because the same editor instance serves
// one layout after another. The fields are read first, then the controls are locked or released to
// suit the layout.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    atualizaCampos();
    habilitaEdicaoLayout();
    // The pause is in milliseconds, so a hint stays up to five minutes. The setting belongs to the
    // application, not to this form.
    Application->HintHidePause = 300000;
    habilitaFormato();
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::B_GravaClick(TObject* Sender) {
    // The layout can be in browse state here, for instance after moveCampos has posted a new one.
    // It is put back into edit so that the base handler finds a record being edited.
    if (!IsEditState(Layout()->State())) Layout()->Edit();
    TF_DetailGrid5::B_GravaClick(Sender);
}

// Writes the pending layout row at once. Post triggers the list's validation, and a refusal leaves
// by exception, so nothing is applied and the callers do not go on.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::GravaLayout() {
    Layout()->Post();
    Layout()->ApplyUpdates();
    Layout()->CommitUpdates();
}

// Counts in the table itself. The query of the selected fields joins the view of available fields,
// so it would leave out a row whose CAMPO the view does not have. A layout not yet written has no
// rows and gives true.
bool TF_LayoutArquivoExpedicaoRecepcaoDetalhe::layoutSemCampos() {
    auto q = kit::CallQuery(
        {"SELECT COUNT(*) QTDE FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT"});
    q->ParamByName("ID_LAYOUT")->SetValue(Layout()->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() == 0;
}

// The format decides how every field is read, so it changes only while there are none; an internal
// layout is read by its built-in reader and keeps its format.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::habilitaFormato() {
    DBCbxFormato->SetEnabled(!UsoInterno() && layoutSemCampos());
}

// Rereads both grids for the current layout. The selected fields depend on the layout's stored
// format and key, so a changed layout has to be written before this call. The format box is
// re-evaluated last, as the number of fields may have gone to or from zero.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::atualizaCampos() {
    Q_CamposDisponiveis->Close();
    Q_CamposDisponiveis->Open();
    Q_CamposSelecionados->Close();
    Q_CamposSelecionados->ParamByName("ID_LAYOUT")
        ->SetValue(Layout()->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
    Q_CamposSelecionados->Open();
    habilitaFormato();
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::habilitaEdicaoLayout() {
    const bool editavel = !UsoInterno();
    for (TControl* c : std::initializer_list<TControl*>{B_Grava, DBEdtDescricao, DBChkExpedicao, DBChkRecepcao,
                                                        DBCbxFormato, DBChkAtivo, pnlTransfere, pnlOrdem})
        c->SetEnabled(editavel);
    // Must come after the loop. The loop enables the format box for any layout that is not
    // internal, and this call takes that back when the layout already has fields.
    habilitaFormato();
}

// Returns the highest position plus one, or 0 when the layout has no fields, since MAX over no
// rows is null and NVL turns that into 0. With positions 1 to 4 the result is 5. The caller turns
// the 0 into 1.
int TF_LayoutArquivoExpedicaoRecepcaoDetalhe::proximaOrdem() {
    auto q = kit::CallQuery(
        {"SELECT NVL(MAX(ORDEM)+1,0) ORDEM FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_ARQUIVO_EXP_REC = "
         ":ID_LAYOUT"});
    q->ParamByName("ID_LAYOUT")->SetValue(Layout()->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
    q->Open();
    return q->FieldByName("ORDEM")->AsInteger();
}

// Inserts one field at the end of the layout. The position is read from the database for each
// call, so fields added in a loop get successive numbers: into an empty layout three calls give 1,
// 2 and 3.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::insereCampoLayout(const Variant& campo, const Variant& formato) {
    int ordem = proximaOrdem();
    if (ordem == 0) ordem = 1;
    auto q =
        kit::CallQuery({"INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS\n"
                        "      (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM)\n"
                        "VALUES (:ID_LAYOUT_EXP_REC_CAMPOS, :ID_LAYOUT_ARQUIVO_EXP_REC, :CAMPO, :FORMATO, :ORDEM)"});
    q->ParamByName("ID_LAYOUT_EXP_REC_CAMPOS")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS"));
    q->ParamByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetValue(Layout()->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
    q->ParamByName("CAMPO")->SetAsString(campo.AsString());
    q->ParamByName("FORMATO")->SetAsString(formato.AsString());
    q->ParamByName("ORDEM")->SetAsInteger(ordem);
    q->ExecSQL();
}

// Numbers the selected fields from 1 without gaps, in the sequence the query delivers. If position
// 2 is removed from 1, 2, 3, 4, the remaining 1, 3, 4 become 1, 2, 3. moveOrdem relies on
// neighbours being one apart.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::renumeraOrdem() {
    TQuery* q = Q_CamposSelecionados;
    int ordem = 1;
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        q->FieldByName("ORDEM")->SetAsInteger(ordem++);
        q->Post();
    }
    q->ApplyUpdates();
    q->CommitUpdates();
}

// Does the work of the four transfer buttons and of deleting a layout. Scope \"T\" takes all
// fields and any other value the grid's selected lines; direction \"A\" adds and any other value
// removes. The grid passed must be the one that holds the lines: the available fields for adding,
// the selected ones for removing.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::moveCampos(TcxGridDBTableView* grid, const std::string& escopo,
                                                          const std::string& direcao) {
    // Field rows refer to the layout's key, so a new layout is written first.
    if (Layout()->State() == dsInsert) GravaLayout();
    // Read after the layout has been written, so the key belongs to a stored row.
    const Variant id_layout = Layout()->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value();
    const bool todos = SameText(escopo, "T");
    // Selected lines deliver their values by column index, so the index is looked up by field name
    // and does not depend on the sequence in which the columns were created.
    auto coluna = [&](const char* campo) { return grid->GetColumnByFieldName(campo)->Index(); };
    if (SameText(direcao, "A")) {
        if (todos) {
            // Every field the layout lacks, so adding all twice gives each field once.
            std::set<std::string> presentes;
            auto q = kit::CallQuery(
                {"SELECT CAMPO FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT"});
            q->ParamByName("ID_LAYOUT")->SetValue(id_layout);
            for (q->Open(); !q->Eof(); q->Next()) presentes.insert(q->FieldByName("CAMPO")->AsString());
            for (Q_CamposDisponiveis->First(); !Q_CamposDisponiveis->Eof(); Q_CamposDisponiveis->Next())
                if (presentes.insert(Q_CamposDisponiveis->FieldByName("CAMPO")->AsString()).second)
                    insereCampoLayout(Q_CamposDisponiveis->FieldByName("CAMPO")->Value(),
                                      Q_CamposDisponiveis->FieldByName("FORMATO_PADRAO")->Value());
        } else {
            const int campo = coluna("CAMPO"), formato = coluna("FORMATO_PADRAO");
            // Lines are added in the sequence of the selection. Unlike the branch above, the
            // fields already in the layout are not consulted here.
            for (int i = 0; i < grid->Controller.SelectedRecordCount(); ++i) {
                const TcxSelectedRecord linha = grid->Controller.SelectedRecords(i);
                insereCampoLayout(linha.Values(campo), linha.Values(formato));
            }
        }
    } else if (todos) {
        // No renumbering is needed after this: with no rows left, the next field added starts
        // again at position 1.
        auto q = kit::CallQuery(
            {"DELETE FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT"});
        q->ParamByName("ID_LAYOUT")->SetValue(id_layout);
        q->ExecSQL();
    } else {
        const int chave = coluna("ID_LAYOUT_EXP_REC_CAMPOS");
        std::vector<Variant> removidos;
        // The keys are copied before the first delete, so the deleting loop does not depend on the
        // grid's selection.
        for (int i = 0; i < grid->Controller.SelectedRecordCount(); ++i)
            removidos.push_back(grid->Controller.SelectedRecords(i).Values(chave));
        for (const Variant& id : removidos) {
            auto q =
                kit::CallQuery({"DELETE FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_EXP_REC_CAMPOS = :ID"});
            q->ParamByName("ID")->SetValue(id);
            q->ExecSQL();
        }
        // The query is reopened so that renumeraOrdem walks only the rows that are left; the
        // direct deletes do not reach the rows already loaded.
        Q_CamposSelecionados->Close();
        Q_CamposSelecionados->Open();
        renumeraOrdem();
    }
    const bool disponiveis = grid == cxGridDisponiveisDBTableView;
    // atualizaCampos reopens the available fields and loses the position, so the current code is
    // remembered and located again. This lets the user add one field after another without
    // scrolling back. With a single row there is nothing to locate.
    Variant atual;
    if (disponiveis && !Q_CamposDisponiveis->IsEmpty()) atual = Q_CamposDisponiveis->FieldByName("CAMPO")->Value();
    atualizaCampos();
    if (disponiveis && Q_CamposDisponiveis->RecordCount() > 1 && !atual.IsEmpty())
        Q_CamposDisponiveis->Locate("CAMPO", atual);
}

// Called by the list before a layout is deleted. It removes all fields of the current layout
// without looking at the grid's selection.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::acaoExcluirCamposSelecionados() {
    moveCampos(cxGridSelecionadosDBTableView, "T", "D");
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnAdicionaClick(TObject*) {
    moveCampos(cxGridDisponiveisDBTableView, "U", "A");
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnAdicionaTodosClick(TObject*) {
    moveCampos(cxGridDisponiveisDBTableView, "T", "A");
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnRemoveClick(TObject*) {
    moveCampos(cxGridSelecionadosDBTableView, "U", "D");
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnRemoveTodosClick(TObject*) {
    moveCampos(cxGridSelecionadosDBTableView, "T", "D");
}

// The double click adds the field as ">" does, and like it not while the layout is locked.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::cxGridDisponiveisDBTableViewDblClick(TObject*) {
    if (pnlTransfere->Enabled() && btnAdiciona->Enabled()) moveCampos(cxGridDisponiveisDBTableView, "U", "A");
}

// Swaps the current field with its neighbour; sentido is -1 for up and 1 for down. Moving position
// 4 up goes to the row at 3 and sets it to 3 + 1 = 4, then returns and sets the first row to 4 - 1
// = 3.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::moveOrdem(int sentido) {
    TQuery* q = Q_CamposSelecionados;
    if (!q->Active() || q->IsEmpty()) return;
    const TBookmark atual = q->GetBookmark();
    if (sentido < 0)
        q->Prior();
    else
        q->Next();
    // Without a neighbour (first row up, last row down) the row itself is raised and lowered again.
    q->Edit();
    q->FieldByName("ORDEM")->SetAsInteger(q->FieldByName("ORDEM")->AsInteger() - sentido);
    q->Post();
    q->GotoBookmark(atual);
    q->Edit();
    q->FieldByName("ORDEM")->SetAsInteger(q->FieldByName("ORDEM")->AsInteger() + sentido);
    q->Post();
    // The key is kept because the bookmark belongs to the result set that is about to be closed.
    // Reopening sorts the rows by their new ORDEM, and Locate puts the cursor back on the moved
    // field, so the button can be pressed repeatedly.
    const Variant chave = q->FieldByName("ID_LAYOUT_EXP_REC_CAMPOS")->Value();
    q->ApplyUpdates();
    q->CommitUpdates();
    q->Close();
    q->Open();
    q->Locate("ID_LAYOUT_EXP_REC_CAMPOS", chave);
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnMoverAcimaClick(TObject*) {
    moveOrdem(-1);
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnMoverAbaixoClick(TObject*) {
    moveOrdem(1);
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::btnInformacaoFormatoClick(TObject*) {
    if (cxGridSelecionadosFormato->Visible) MessageDlg(kAjudaFormatoCampo, mtInformation, mbOK);
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::DBCbxFormatoKeyPress(TObject*, char32_t& Key) {
    // Discards the typed character, so a key press cannot change the format by accident.
    Key = 0;
}

// Translates the chosen position into the stored code and keeps FORMATO in step with the displayed
// text. If the position has no code, FORMATO keeps its value.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::DBCbxFormatoChange(TObject*) {
    const std::string codigo = CodigoFormatoLayout(DBCbxFormato->ItemIndex());
    if (!codigo.empty()) Layout()->FieldByName("FORMATO")->SetAsString(codigo);
    // An existing layout is written at once, because the query of the selected fields reads the
    // format from the table, and is then put back into edit so the user can go on. A new layout
    // stays in insert and is written later.
    if (Layout()->State() == dsEdit) {
        GravaLayout();
        Layout()->Edit();
    }
    atualizaCampos();
}

// Editing is a setting of the whole column, so it is decided again for the row just clicked. An
// internal layout shows its masks, as the query does, but never opens them for editing.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::cxGridSelecionadosDBTableViewCellClick(TcxGridDBTableView*,
                                                                                      TcxGridDBColumn*) {
    if (!Q_CamposSelecionados->Active() || Q_CamposSelecionados->IsEmpty()) return;
    cxGridSelecionadosFormato->Options.Editing =
        !UsoInterno() && (Q_CamposSelecionados->FieldByName("PERMITE_EDICAO")->AsString() == "S" ||
                          Layout()->FieldByName("FORMATO")->AsString() == "F");
}

// Checks a typed mask against the field of the current row. An empty message from
// RecusaMascaraCampo means the mask is accepted; otherwise the text is shown and Error makes the
// grid reject the value.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::cxGridSelecionadosFormatoPropertiesValidate(TObject*,
                                                                                           Variant& DisplayValue,
                                                                                           std::string&, bool& Error) {
    const std::string mensagem =
        RecusaMascaraCampo(Q_CamposSelecionados->FieldByName("CAMPO")->AsString(), DisplayValue.AsString());
    if (mensagem.empty()) return;
    MessageDlg(mensagem, mtInformation, mbOK);
    Error = true;
}

void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::cxGridSelecionadosDBTableViewEditValueChanged(TcxGridDBTableView*,
                                                                                             TcxGridDBColumn*) {
    // Posts as soon as the mask is changed instead of waiting for the user to leave the row. The
    // post triggers Q_CamposSelecionadosAfterPost, which writes the mask to the database.
    if (IsEditState(Q_CamposSelecionados->State())) Q_CamposSelecionados->Post();
}

// Applies each posted row immediately, so no mask or position is left waiting in the cache for the
// save button. The posts in renumeraOrdem and moveOrdem come through here too, one row at a time.
void TF_LayoutArquivoExpedicaoRecepcaoDetalhe::Q_CamposSelecionadosAfterPost(TDataSet*) {
    Q_CamposSelecionados->ApplyUpdates();
    Q_CamposSelecionados->CommitUpdates();
}

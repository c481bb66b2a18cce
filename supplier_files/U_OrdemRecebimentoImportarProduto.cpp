/*
 * Lists product imports in a grid and lets the user create, open, delete or cancel them. MainTable
 * carries the flow: B_LocalizaClick sets its criteria and opens it, the create, edit and delete
 * buttons hand it to the detail form, and its insert, post and delete events fill or guard the
 * row. The shared DadosImportacao supplies the company, supplier, layout and origin, and receives
 * the new import's number, so it must be filled before a search or an insert. FormCreate has to
 * run before those buttons, since it creates the detail form they call.
 */
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"

namespace {

// Red and blue are both 0x80 here, so the value reads the same in RGB and in TColor's BGR byte
// order.
constexpr TColor kPurple = 0x800080;
// TColor keeps red in the lowest byte, then green, then blue: red 10, green 36, blue 106 gives
// 0x6A240A. Swapping the shifts would swap the channels.
constexpr TColor kSelecao = 10 | (36 << 8) | (106 << 16);

// The outer joins keep an import in the list even when it has no matching company, supplier or
// item. D yields one row per distinct document and series, so an import whose items come from two
// documents shows as two rows with the same ID_IMPORTACAO_PRODUTO. Company 0 turns the company
// test off, while the permission test still applies. The CRITERIO-IMPORTADO markers delimit the
// block B_LocalizaClick switches by that name, so the two must be renamed together.
const char* const kSqlPrincipal =
    "SELECT IP.ID_IMPORTACAO_PRODUTO,\n"
    "       IP.DATA_CRIACAO,\n"
    "       IP.DATA_IMPORTACAO,\n"
    "       IP.USUARIO_CRIACAO,\n"
    "       IP.USUARIO_PROCESSAMENTO,\n"
    "       IP.CODIGO_EMPRESA,\n"
    "       IP.CODIGO_FORNECEDOR,\n"
    "       IP.SEQUENCIAL_ROMANEIO,\n"
    "       IP.STATUS,\n"
    "       IP.LAYOUT,\n"
    "       IP.ID_LAYOUT_ARQUIVO_EXP_REC,\n"
    "       IP.ORIGEM,\n"
    "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
    "       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,\n"
    "       D.NUMERO_DOCUMENTO,\n"
    "       D.SERIE\n"
    "  FROM KORVA_VEN.IMPORTACAO_PRODUTO IP,\n"
    "       KORVA_FIS.EMPRESA E,\n"
    "       KORVA_MAT.FORNECEDOR F,\n"
    "       (SELECT DISTINCT A.ID_IMPORTACAO_PRODUTO, I.NUMERO_DOCUMENTO, I.SERIE\n"
    "          FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO A,\n"
    "               KORVA_VEN.IMPORTACAO_PRODUTO_ITEM I\n"
    "         WHERE I.ID_IMPORTACAO_PRODUTO_ARQUIVO = A.ID_IMPORTACAO_PRODUTO_ARQUIVO) D\n"
    " WHERE E.CODIGO_EMPRESA(+) = IP.CODIGO_EMPRESA\n"
    "   AND F.CODIGO_FORNECEDOR(+) = IP.CODIGO_FORNECEDOR\n"
    "   AND D.ID_IMPORTACAO_PRODUTO(+) = IP.ID_IMPORTACAO_PRODUTO\n"
    "   AND (IP.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)\n"
    "   AND KORVA.PERMISSAO_EMPRESA(IP.CODIGO_EMPRESA) = 1\n"
    "/*CRITERIO-IMPORTADO(I)*/\n"
    "   AND IP.ID_IMPORTACAO_PRODUTO = :ID_IMPORTACAO_PRODUTO\n"
    "/*CRITERIO-IMPORTADO(F)*/\n"
    "   AND ((IP.STATUS = 'P' AND :PENDENTES = 1) OR (IP.STATUS = 'I' AND :IMPORTADOS = 1) OR\n"
    "        (IP.STATUS = 'D' AND :DIVERGENTES = 1) OR (IP.STATUS = 'C' AND :CANCELADOS = 1))\n"
    " ORDER BY IP.ID_IMPORTACAO_PRODUTO";

// The insert statement pairs these columns by position with its VALUES list, so a column added or
// moved here needs the same change there.
const char* const kColunas =
    "ID_IMPORTACAO_PRODUTO, DATA_CRIACAO, DATA_IMPORTACAO, USUARIO_CRIACAO, USUARIO_PROCESSAMENTO, CODIGO_EMPRESA,\n"
    "       CODIGO_FORNECEDOR, SEQUENCIAL_ROMANEIO, STATUS, LAYOUT, ID_LAYOUT_ARQUIVO_EXP_REC, ORIGEM";

}  // namespace

// Builds the controls, the grid and the SQL, and wires the events. The detail form is left to
// FormCreate, which runs from the OnCreate event assigned at the end.
TF_OrdemRecebimentoImportarProduto::TF_OrdemRecebimentoImportarProduto(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
    using kit::Make, kit::On;
    SetName("F_OrdemRecebimentoImportarProduto");
    Caption = "Importação de Produtos";

    B_Novo->OnClick = On(this, &TF_OrdemRecebimentoImportarProduto::B_NovoClick);
    B_Print->SetVisible(false);
    // The inherited filter button serves as the cancel button on this form, which is why
    // B_FiltroClick holds the cancel logic.
    B_Filtro->Caption = "&Cancelar";
    B_Filtro->Hint = "Cancelar o Registro Selecionado";
    B_Filtro->ShowHint = true;

    pnlFiltro = Make<TPanel>(*this, "pnlFiltro", this, {.Align = alTop, .Height = 70});
    lblEmpresa = Make<TLabel>(*this, "lblEmpresa", pnlFiltro, {.Caption = "Empresa"});
    cbxEmpresa = Make<TComboBox>(*this, "cbxEmpresa", pnlFiltro, {.TabOrder = 0},
                                 [](TComboBox& c) { c.Style = csDropDownList; });
    chkPendentes = Make<TCheckBox>(*this, "chkPendentes", pnlFiltro, {.Caption = "Pendentes", .Checked = true});
    chkImportado = Make<TCheckBox>(*this, "chkImportado", pnlFiltro, {.Caption = "Importado"},
                                   [](TCheckBox& c) { c.Font.Color = clBlue; });
    chkDivergente = Make<TCheckBox>(*this, "chkDivergente", pnlFiltro, {.Caption = "Divergente", .Checked = true},
                                    [](TCheckBox& c) { c.Font.Color = kPurple; });
    chkCancelados = Make<TCheckBox>(*this, "chkCancelados", pnlFiltro, {.Caption = "Cancelados"},
                                    [](TCheckBox& c) { c.Font.Color = clRed; });
    cbxCampo = Make<TComboBox>(*this, "cbxCampo", pnlFiltro, {}, [](TComboBox& c) { c.Style = csDropDownList; });
    cbxOperador = Make<TComboBox>(*this, "cbxOperador", pnlFiltro,
                                  {.Items = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}},
                                  [](TComboBox& c) { c.Style = csDropDownList; });
    edtConteudo = Make<TEdit>(*this, "edtConteudo", pnlFiltro, {});

    cxGridPrincipal = Make<TcxGrid>(*this, "cxGridPrincipal", this, {.Align = alClient});
    cxGridPrincipalDBTableView = kit::Make<TcxGridDBTableView>(*this, "cxGridPrincipalDBTableView", cxGridPrincipal);
    cxGridPrincipalDBTableView->DataController.DataSource = DS_MainTable;
    // The grid only displays; rows change through the detail form or the button handlers, which
    // keeps the MainTable events and their checks in the path.
    cxGridPrincipalDBTableView->OptionsData.Editing = false;
    cxGridPrincipalDBTableView->OptionsData.Inserting = false;
    cxGridPrincipalDBTableView->OptionsData.Deleting = false;
    cxGridPrincipalDBTableView->OptionsView.GroupByBox = false;
    const std::pair<const char*, const char*> colunas[] = {
        {"ID_IMPORTACAO_PRODUTO", "Código"},
        {"NUMERO_DOCUMENTO", "Documento"},
        {"SERIE", "Série"},
        {"CODIGO_EMPRESA", "Empresa"},
        {"RAZAO_SOCIAL_EMPRESA", "Descrição"},
        {"CODIGO_FORNECEDOR", "Fornecedor"},
        {"RAZAO_SOCIAL_FORNECEDOR", "Descrição"},
        {"DATA_CRIACAO", "Data Criação"},
        {"USUARIO_CRIACAO", "Usuário Criação"},
        {"DATA_IMPORTACAO", "Data Importação"},
        {"USUARIO_PROCESSAMENTO", "Usuário Processamento"},
        {"STATUS", "Status"},
    };
    // STATUS gets a column but stays hidden: the cell drawing reads its value from there to choose
    // the text colour, so removing the column would lose the colours. Comparing through
    // string_view tests the text, not the pointers.
    for (const auto& [campo, titulo] : colunas)
        kit::ViewColumn(this, cxGridPrincipalDBTableView, campo, titulo, 90)->Visible =
            std::string_view(campo) != "STATUS";
    cxGridPrincipalDBTableView->OnCustomDrawCell =
        On(this, &TF_OrdemRecebimentoImportarProduto::cxGridPrincipalDBTableViewCustomDrawCell);
    cxGridPrincipalDBTableView->OnDblClick =
        On(this, &TF_OrdemRecebimentoImportarProduto::cxGridPrincipalDBTableViewCellDblClick);
    cxGridTV = cxGridPrincipalDBTableView;

    // The query joins several tables, so the writes go through UPD_MainTable, whose statements
    // touch IMPORTACAO_PRODUTO alone. The company and supplier names, the document and the series
    // are for display and are not written back.
    MainTable->SQL().SetText(kSqlPrincipal);
    MainTable->AfterInsert = On(this, &TF_OrdemRecebimentoImportarProduto::MainTableAfterInsert);
    MainTable->BeforePost = On(this, &TF_OrdemRecebimentoImportarProduto::MainTableBeforePost);
    MainTable->BeforeDelete = On(this, &TF_OrdemRecebimentoImportarProduto::MainTableBeforeDelete);
    // The OLD_ prefix binds the value the field had before the edit, so the row is still found if
    // the key itself was changed.
    UPD_MainTable->ModifySQL().SetText(
        "UPDATE KORVA_VEN.IMPORTACAO_PRODUTO\n"
        "   SET ID_IMPORTACAO_PRODUTO = :ID_IMPORTACAO_PRODUTO, DATA_CRIACAO = :DATA_CRIACAO,\n"
        "       DATA_IMPORTACAO = :DATA_IMPORTACAO, USUARIO_CRIACAO = :USUARIO_CRIACAO,\n"
        "       USUARIO_PROCESSAMENTO = :USUARIO_PROCESSAMENTO, CODIGO_EMPRESA = :CODIGO_EMPRESA,\n"
        "       CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,\n"
        "       STATUS = :STATUS, LAYOUT = :LAYOUT, ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT_ARQUIVO_EXP_REC,\n"
        "       ORIGEM = :ORIGEM\n"
        " WHERE ID_IMPORTACAO_PRODUTO = :OLD_ID_IMPORTACAO_PRODUTO");
    UPD_MainTable->InsertSQL().SetText(
        std::string("INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO\n      (") + kColunas +
        ")\nVALUES (:ID_IMPORTACAO_PRODUTO, :DATA_CRIACAO, :DATA_IMPORTACAO, :USUARIO_CRIACAO, "
        ":USUARIO_PROCESSAMENTO,\n        :CODIGO_EMPRESA, :CODIGO_FORNECEDOR, :SEQUENCIAL_ROMANEIO, :STATUS, "
        ":LAYOUT,\n"
        "        :ID_LAYOUT_ARQUIVO_EXP_REC, :ORIGEM)");
    UPD_MainTable->DeleteSQL().SetText(
        "DELETE FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = :OLD_ID_IMPORTACAO_PRODUTO");

    // Uses the same permission function as the main query, so the companies offered and the
    // imports listed follow one rule.
    Q_Empresa = kit::Query(*this, "Q_Empresa",
                           {"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL\n"
                            "  FROM KORVA_FIS.EMPRESA\n"
                            " WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"});

    OnCreate = On(this, &TF_OrdemRecebimentoImportarProduto::FormCreate);
}

// The base class is set up first; the detail form is then created once and reused by the create,
// edit and delete buttons.
void TF_OrdemRecebimentoImportarProduto::FormCreate(TObject* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
    F_OrdemRecebimentoImportarProdutoDetalhe = vcl::CreateForm<TF_OrdemRecebimentoImportarProdutoDetalhe>(this);
}

// Rebuilds the search lists each time the form is shown, clearing them first so that entries do
// not pile up on a second showing.
void TF_OrdemRecebimentoImportarProduto::FormShow(TObject* Sender) {
    TF_EntryGrid5::FormShow(Sender);
    WindowState = wsMaximized;
    // Titles are taken from the visible columns, so the hidden STATUS is not offered as a search
    // field.
    std::vector<std::string> titulos;
    for (int i = 0; i < cxGridPrincipalDBTableView->ColumnCount(); ++i)
        if (cxGridPrincipalDBTableView->Columns(i)->Visible)
            titulos.push_back(cxGridPrincipalDBTableView->Columns(i)->Caption);
    cbxCampo->Items.Clear();
    for (const auto& t : titulos) cbxCampo->Items.Add(t);
    // Index 1 is the second visible column, "Documento"; reordering the column table in the
    // constructor changes this default.
    cbxCampo->SetItemIndex(1);
    cbxOperador->SetItemIndex(0);

    // Each company as "(07) Name", with "< Todas >" for every company, in the order of the texts.
    Q_Empresa->Close();
    Q_Empresa->Open();
    std::vector<std::pair<std::string, double>> empresas{{"< Todas >", 0}};
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        double codigo = Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
        empresas.emplace_back(
            "(" + FormatFloat("09", codigo) + ") " + Q_Empresa->FieldByName("RAZAO_SOCIAL")->AsString(), codigo);
    }
    // Pairs sort by text first. "(" comes before "<" in character order, so "(07) ..." precedes "<
    // Todas >", which ends up last. The code is padded to two digits so that 7 sorts before 10;
    // with three digits the order is that of text, "(100)" before "(11)".
    std::sort(empresas.begin(), empresas.end());
    cbxEmpresa->Items.Clear();
    Variant atual = RetornaEmpresa();
    // Stays -1, which selects nothing, when the current company is null or not among those
    // permitted. The position has to be looked up after the sort, since sorting moves the entries.
    int indice = -1;
    for (size_t i = 0; i < empresas.size(); ++i) {
        cbxEmpresa->Items.Add(empresas[i].first);
        if (!atual.IsNull() && empresas[i].second == atual.AsDouble()) indice = static_cast<int>(i);
    }
    cbxEmpresa->SetItemIndex(indice);
}

// The null test covers a form destroyed without its detail form having been created.
void TF_OrdemRecebimentoImportarProduto::FormDestroy(TObject* Sender) {
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_OrdemRecebimentoImportarProdutoDetalhe) F_OrdemRecebimentoImportarProdutoDetalhe->Release();
}

// Reopens MainTable with criteria taken from DadosImportacao. The query is closed before its text
// and parameters change, and the single-import criterion is first switched off so that one left on
// by an earlier search does not remain.
void TF_OrdemRecebimentoImportarProduto::B_LocalizaClick(TObject* Sender) {
    TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable->Close();
    AlternaBlocosSQL(*MainTable, {"CRITERIO-IMPORTADO"}, false);
    MainTable->ParamByName("CODIGO_EMPRESA")->SetAsFloat(DadosImportacao.empresa);
    // Zero means no particular import. With 41, for example, the block is switched on and the list
    // narrows to import 41, still subject to the company and permission tests.
    if (DadosImportacao.id_importacao_produto != 0) {
        AlternaBlocosSQL(*MainTable, {"CRITERIO-IMPORTADO"}, true);
        MainTable->ParamByName("ID_IMPORTACAO_PRODUTO")->SetAsFloat(DadosImportacao.id_importacao_produto);
    }
    // The status test needs a value for each of its four parameters; at 1 they let through P, I, D
    // and C alike.
    for (const char* p : {"PENDENTES", "IMPORTADOS", "DIVERGENTES", "CANCELADOS"})
        MainTable->ParamByName(p)->SetAsInteger(1);
    MainTable->Open();
}

void TF_OrdemRecebimentoImportarProduto::B_NovoClick(TObject*) {
    F_OrdemRecebimentoImportarProdutoDetalhe->NovoRegistro(MainTable);
}

void TF_OrdemRecebimentoImportarProduto::B_AlteraClick(TObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_OrdemRecebimentoImportarProdutoDetalhe->AlteraRegistro(MainTable);
}

void TF_OrdemRecebimentoImportarProduto::cxGridPrincipalDBTableViewCellDblClick(TObject* Sender) {
    B_AlteraClick(Sender);
}

// A delete on MainTable passes through MainTableBeforeDelete, which is where the status rule is
// enforced.
void TF_OrdemRecebimentoImportarProduto::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_OrdemRecebimentoImportarProdutoDetalhe->ExcluiRegistro(MainTable, true, 0);
}

// Fills the new row's defaults as soon as MainTable enters insert mode. The number is drawn from
// the sequence here rather than at post time, so it is known while the import is still being
// edited.
void TF_OrdemRecebimentoImportarProduto::MainTableAfterInsert(TDataSet*) {
    double id = ProximoSequencial("KORVA_VEN.SQ_IMPORTACAO_PRODUTO");
    MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->SetAsFloat(id);
    MainTable->FieldByName("CODIGO_EMPRESA")->SetAsFloat(DadosImportacao.empresa);
    MainTable->FieldByName("DATA_CRIACAO")->SetAsDateTime(RetornaDataServidor());
    MainTable->FieldByName("USUARIO_CRIACAO")->SetAsString(RetornaUsuario());
    MainTable->FieldByName("STATUS")->SetAsString("P");
    MainTable->FieldByName("CODIGO_FORNECEDOR")->SetAsFloat(DadosImportacao.fornecedor);
    MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(DadosImportacao.id_layout_arquivo_exp_rec);
    MainTable->FieldByName("ORIGEM")->SetAsString(DadosImportacao.origem);
    // Sharing the number makes the next B_LocalizaClick narrow the list to this import, for as
    // long as the value stays non-zero.
    DadosImportacao.id_importacao_produto = id;
    F_OrdemRecebimentoImportarProdutoDetalhe->habilitaControles("P");
}

// Runs before every post, inserts and edits alike, and overwrites the row's layout with the shared
// one, so DadosImportacao must hold the layout of the row being posted. LAYOUT is derived from
// ORIGEM: "R" leaves it null, and other values, an empty one included, give "206".
void TF_OrdemRecebimentoImportarProduto::MainTableBeforePost(TDataSet*) {
    MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(DadosImportacao.id_layout_arquivo_exp_rec);
    if (MainTable->FieldByName("ORIGEM")->AsString() != "R")
        MainTable->FieldByName("LAYOUT")->SetAsString("206");
    else
        MainTable->FieldByName("LAYOUT")->Clear();
}

void TF_OrdemRecebimentoImportarProduto::MainTableBeforeDelete(TDataSet*) {
    std::string status = MainTable->FieldByName("STATUS")->AsString();
    if (status != "D" && status != "P") {
        MessageDlg(
            "ATENÇÃO! A Exclusão poderá ser feita somente para registros \"Pendentes\" e \"Divergentes\". "
            "Por favor verifique.",
            mtWarning, mbOK);
        // Abort raises a silent exception, which stops the delete without a second message after
        // the warning. A row with status "I" or "C" ends here.
        Abort();
    }
}

// The cancel frees the import's dispatch list; it is refused while a receipt uses that list, and the
// status, the list's deletion and the import row commit together, so a failure leaves the import as it was.
void TF_OrdemRecebimentoImportarProduto::B_FiltroClick(TObject*) {
    // A disabled button blocks clicks but not direct calls to the handler, so the state is tested
    // here as well.
    if (!B_Filtro->Enabled()) return;
    if (MessageDlg("Deseja cancelar o registro selecionado?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    std::string status = MainTable->FieldByName("STATUS")->AsString();
    if (status != "D" && status != "P") {
        MessageDlg(
            "ATENÇÃO! O Cancelamento poderá ser feita somente para registros \"Pendentes\" e \"Divergentes\". "
            "Por favor verifique.",
            mtWarning, mbOK);
        return;
    }
    // Read before the edit, because the field is cleared below while the check and the deletion
    // still need the number. Null means the import has no list, and both of those steps are
    // skipped.
    Variant romaneio = MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->Value();
    TDatabase* banco = MainTable->Database();
    banco->StartTransaction();
    try {
        if (!romaneio.IsNull()) {
            auto recepcao =
                kit::CallQuery({"SELECT ID_RECEPCAO_PRODUTO, DATA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO\n"
                                " WHERE NUMERO_ROMANEIO = :NUMERO_ROMANEIO"});
            recepcao->ParamByName("NUMERO_ROMANEIO")->SetValue(romaneio);
            recepcao->Open();
            // Throwing sends the refusal through the same catch as a database error, so the
            // transaction is rolled back and the message shown in one place.
            if (!recepcao->IsEmpty())
                throw Exception(MensagemRomaneioEmUso(romaneio.AsString(),
                                                      recepcao->FieldByName("ID_RECEPCAO_PRODUTO")->AsString(),
                                                      recepcao->FieldByName("DATA_RECEPCAO")->AsString()));
        }
        // The import lets go of the list before the list is deleted, so at no point does the row
        // refer to a list that is gone. Post only places the change in the update cache;
        // ApplyUpdates sends it to the database, inside the open transaction.
        MainTable->Edit();
        MainTable->FieldByName("STATUS")->SetAsString("C");
        MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->Clear();
        MainTable->Post();
        MainTable->ApplyUpdates();
        if (!romaneio.IsNull()) {
            auto apaga =
                kit::CallQuery({"DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
            apaga->ParamByName("SEQUENCIAL_ROMANEIO")->SetValue(romaneio);
            apaga->ExecSQL();
        }
        banco->Commit();
    } catch (const Exception& e) {
        // Rollback undoes what reached the database, and CancelUpdates drops the change still
        // cached in MainTable; without the second, the grid would go on showing the row as
        // cancelled.
        if (banco->InTransaction()) banco->Rollback();
        MainTable->CancelUpdates();
        Application->MessageBox(e.Message, "Erro", MB_ICONERROR);
        return;
    }
    // The cache is cleared only after the database commit has succeeded, since until then
    // CancelUpdates may still need it to restore the row. The new search then reads the list
    // afresh.
    MainTable->CommitUpdates();
    B_LocalizaClick(this);
}

// Sets the colours for one cell: white on the selection colour when selected, otherwise a text
// colour by the row's status. An unknown or empty status keeps the font colour the canvas already
// had.
void TF_OrdemRecebimentoImportarProduto::cxGridPrincipalDBTableViewCustomDrawCell(
    TcxGridDBTableView*, TCanvas* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone) {
    if (AViewInfo->Selected) {
        ACanvas->Brush.Color = kSelecao;
        ACanvas->Font.Color = clWhite;
    } else {
        // Finding the column by field name keeps this working if the columns are reordered;
        // without such a column the status counts as empty.
        TcxGridDBColumn* status = cxGridPrincipalDBTableView->GetColumnByFieldName("STATUS");
        std::string valor = status ? AViewInfo->Values(status->Index()).AsString() : "";
        if (valor == "P")
            ACanvas->Font.Color = clBlack;
        else if (valor == "C")
            ACanvas->Font.Color = clRed;
        else if (valor == "I")
            ACanvas->Font.Color = clBlue;
        else if (valor == "D")
            ACanvas->Font.Color = kPurple;
    }
    ACanvas->FillRect(AViewInfo->Bounds);
    // False tells the grid to carry on with its own drawing, which puts the text over the filled
    // background in the colours set here. True would leave the cell blank.
    ADone = false;
}

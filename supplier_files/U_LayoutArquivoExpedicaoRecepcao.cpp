/*
 * Lists the file layouts filtered by active state, opens the editor on the current row, starts the
 * copy form and previews a layout's fields as a report. List and editor share MainTable: the
 * editor works on its current row, while the event handlers here supply defaults, validate and
 * remove dependent fields. The button handlers end in atualizaLista, which reopens the query with
 * the filter of the radio group. FormCreate has to run before the editor is used, because the
 * handlers call it without testing the reference. ImprimeLayoutArquivo goes straight to the report
 * without showing the list.
 */
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"

#include "framework/U_KORVA.h"
#include "framework/U_Preview.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/report_parts.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoCopiar.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoDetalhe.h"

TF_LayoutArquivoExpedicaoRecepcao* F_LayoutArquivoExpedicaoRecepcao = nullptr;

// The buttons, MainTable and UPD_MainTable come from the base form, so the body configures those
// and builds only the controls special to this list. The report is built after its query, and
// FormCreate is attached last, to create the editor once the list is complete.
TF_LayoutArquivoExpedicaoRecepcao::TF_LayoutArquivoExpedicaoRecepcao(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_LayoutArquivoExpedicaoRecepcao;
    SetName("F_LayoutArquivoExpedicaoRecepcao");
    Caption = "Layout Arquivo Expedição/Recepção";

    B_Novo->OnClick = On(this, &Self::B_NovoClick);
    B_Localiza->SetVisible(false);
    // The base form's search button is reused to start the copy, which is why the copy handler
    // carries the name B_Pesquisa_PrincipalClick.
    B_Pesquisa_Principal->Caption = "&Copiar";
    B_Pesquisa_Principal->Hint = "Botão para Copiar Layout Arquivo Origem/Destino";
    B_Pesquisa_Principal->ShowHint = true;
    B_Pesquisa_Principal->SetVisible(true);
    B_Pesquisa_Principal->OnClick = On(this, &Self::B_Pesquisa_PrincipalClick);

    pnlControle = Make<TPanel>(*this, "pnlControle", this, {.Align = alTop, .Height = 45});
    RDG_Controle =
        Make<TRadioGroup>(*this, "RDG_Controle", pnlControle, {.Items = {"Ativos", "Inativos"}}, [](TRadioGroup& g) {
            g.Columns = 2;
            g.SetItemIndex(0);
        });
    RDG_Controle->OnClick = On(this, &Self::RDG_ControleClick);

    cxGridLayout = Make<TcxGrid>(*this, "cxGridLayout", this, {.Align = alClient});
    cxGridLayoutDBTableView = kit::Make<TcxGridDBTableView>(*this, "cxGridLayoutDBTableView", cxGridLayout);
    cxGridLayoutDBTableView->DataController.DataSource = DS_MainTable;
    // The grid itself changes nothing: rows are added, altered and deleted through the editor, so
    // the handlers of MainTable and the lock on internal layouts come into play.
    cxGridLayoutDBTableView->OptionsData.Editing = false;
    cxGridLayoutDBTableView->OptionsData.Inserting = false;
    cxGridLayoutDBTableView->OptionsData.Deleting = false;
    cxGridLayoutDBTableView->OptionsView.GroupByBox = false;
    const std::pair<const char*, const char*> colunas[] = {
        {"ID_LAYOUT_ARQUIVO_EXP_REC", "ID"}, {"DESCRICAO", "Descrição"},          {"DESC_TIPO", "Tipo"},
        {"DESC_FORMATO", "Formato"},         {"DESC_USO_INTERNO", "Uso Interno"},
    };
    for (const auto& [campo, titulo] : colunas) kit::ViewColumn(this, cxGridLayoutDBTableView, campo, titulo, 120);
    cxGridLayoutDBTableView->OnDblClick = On(this, &Self::cxGridLayoutDBTableViewDblClick);
    cxGridTV = cxGridLayoutDBTableView;

    // The raw columns EXPEDICAO, RECEPCAO, FORMATO, ATIVO and USO_INTERNO have no grid column of
    // their own but must stay in the select: the editor's controls bind to them and the statements
    // of UPD_MainTable take their parameters from them. The DESC_ columns are computed texts that
    // no statement writes back.
    MainTable->SQL().SetText(
        "SELECT L.ID_LAYOUT_ARQUIVO_EXP_REC,\n"
        "       L.DESCRICAO,\n"
        "       L.EXPEDICAO,\n"
        "       L.RECEPCAO,\n"
        "       L.FORMATO,\n"
        "       L.ATIVO,\n"
        "       L.USO_INTERNO,\n"
        "       " +
        SqlDescricaoTipo("L") +
        " DESC_TIPO,\n"
        "       " +
        SqlDescricaoFormato("L.FORMATO") +
        " DESC_FORMATO,\n"
        "       CASE WHEN L.USO_INTERNO = 1 THEN 'Sim' WHEN L.USO_INTERNO = 0 THEN 'Não' END DESC_USO_INTERNO\n"
        "  FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L\n"
        " WHERE L.ATIVO = :PARAMETRO\n"
        " ORDER BY L.ID_LAYOUT_ARQUIVO_EXP_REC");
    // The radio group starts on "Ativos".
    MainTable->ParamByName("PARAMETRO")->SetAsInteger(1);
    MainTable->AfterInsert = On(this, &Self::MainTableAfterInsert);
    MainTable->BeforePost = On(this, &Self::MainTableBeforePost);
    MainTable->BeforeDelete = On(this, &Self::MainTableBeforeDelete);
    // USO_INTERNO is the literal 0, so a layout created through this form is never an internal
    // one.
    UPD_MainTable->InsertSQL().SetText(
        "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC\n"
        "      (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, RECEPCAO, FORMATO, ATIVO, USO_INTERNO)\n"
        "VALUES (:ID_LAYOUT_ARQUIVO_EXP_REC, :DESCRICAO, :EXPEDICAO, :RECEPCAO, :FORMATO, :ATIVO, 0)");
    // USO_INTERNO is left out on purpose of the column list, so an update keeps the stored flag.
    // The OLD_ parameter carries the key the row had when it was read.
    UPD_MainTable->ModifySQL().SetText(
        "UPDATE KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC\n"
        "   SET DESCRICAO = :DESCRICAO, EXPEDICAO = :EXPEDICAO, RECEPCAO = :RECEPCAO, FORMATO = :FORMATO,\n"
        "       ATIVO = :ATIVO\n"
        " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :OLD_ID_LAYOUT_ARQUIVO_EXP_REC");
    UPD_MainTable->DeleteSQL().SetText(
        "DELETE FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = "
        ":OLD_ID_LAYOUT_ARQUIVO_EXP_REC");

    // The layout's own columns repeat on each field row, so the page header can print them from
    // whichever row is current. The joins are inner: a layout without fields yields no row at all.
    // The alias TIPO_RECPCAO is referred to by the same spelling in CriaRelLayout, so the two must
    // change together. USER is the database session's user, printed in the footer.
    Q_ReatorioLayoutEtiqExpedRecp = kit::Query(*this, "Q_ReatorioLayoutEtiqExpedRecp",
                                               {"SELECT L.DESCRICAO DESCRICAO_LAYOUT,\n"
                                                "       L.EXPEDICAO TIPO_EXPEDICAO,\n"
                                                "       L.RECEPCAO TIPO_RECPCAO,\n"
                                                "       " +
                                                SqlDescricaoFormato("L.FORMATO") +
                                                " DESC_FORMATO,\n"
                                                "       V.DESCRICAO DESCRICAO_CAMPO,\n"
                                                "       C.FORMATO FORMATACAO_CAMPO,\n"
                                                "       TRIM(USER) USUARIO\n"
                                                "  FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L,\n"
                                                "       KORVA_VEN.LAYOUT_EXP_REC_CAMPOS C,\n"
                                                "       KORVA_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP V\n"
                                                " WHERE C.ID_LAYOUT_ARQUIVO_EXP_REC = L.ID_LAYOUT_ARQUIVO_EXP_REC\n"
                                                "   AND V.CAMPO = C.CAMPO\n"
                                                "   AND L.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT\n"
                                                " ORDER BY C.ORDEM"});
    // Has to follow the creation of the query, because the report's pipeline takes the query
    // pointer at this moment.
    CriaRelLayout();

    OnCreate = On(this, &Self::FormCreate);
}

// Builds the report in code: a header with the layout's data, one detail band per field row and a
// footer. Positions and sizes are in millimetres, measured from the margins. The pipeline is
// created first, since each data-bound element stores a pointer to it.
void TF_LayoutArquivoExpedicaoRecepcao::CriaRelLayout() {
    using kit::ReportLabel, kit::ReportLine, kit::ReportText;
    ppDBLayout = std::make_unique<TppDBPipeline>();
    ppDBLayout->DataSet = Q_ReatorioLayoutEtiqExpedRecp;
    RelLayoutEtiqExpedRecp = std::make_unique<TppReport>();
    TppReport& r = *RelLayoutEtiqExpedRecp;
    r.Units = report::Units::Millimeters;
    r.Page.Orientation = report::poPortrait;
    r.Page.TopMargin = 6.35;
    r.Page.LeftMargin = 6.35;
    r.Page.RightMargin = 6.35;
    r.Page.BottomMargin = 19.05;
    r.Page.DocumentName = "Tabela de Preço";
    r.AllowPrintToFile = true;
    r.Pipeline = ppDBLayout.get();
    // Usable width between the margins, read after the orientation is set because that decides the
    // page width. On a page 210 mm wide it is 210 - 6.35 - 6.35 = 197.3, so a text starting at 45
    // gets 152.3.
    const double largura = r.Page.PageWidth() - r.Page.LeftMargin - r.Page.RightMargin;
    // Creates a text bound to one column of the report query. The column name is a plain string,
    // so a renamed alias in the SQL is not noticed by the compiler.
    auto campo = [&](report::Band* banda, const char* nome, const char* dado, double esquerda, double topo,
                     double comprimento) {
        auto* t = ReportText<TppDBText>(banda, nome, esquerda, topo, comprimento);
        t->Pipeline = ppDBLayout.get();
        t->DataField = dado;
        return t;
    };

    auto* cabecalho = r.AddBand(report::BandKind::PageHeader, "ppHeaderBand1");
    cabecalho->Height = 30;
    ppImageLogo = cabecalho->Add<TppImage>("ppImageLogo");
    ppImageLogo->Width = 40;
    ppImageLogo->Height = 18;
    ppImageLogo->Stretch = true;
    ppImageLogo->MaintainAspectRatio = true;
    auto* descricao = campo(cabecalho, "ppDBTextDescricaoLayout", "DESCRICAO_LAYOUT", 45, 1, largura - 45);
    descricao->Alignment = report::taRightJustify;
    descricao->Font.Size = 12;
    descricao->Font.Bold = true;
    descricao->Height = 6;
    ReportLabel(cabecalho, "ppLabelTipo", "Tipo", 45, 10, 14)->Font.Bold = true;
    auto marca = [&](const char* nome, const char* dado, double esquerda) {
        auto* m = cabecalho->Add<TppDBCheckBox>(nome);
        m->Left = esquerda;
        m->Top = 10;
        m->Width = 4;
        m->Height = 4;
        m->Pipeline = ppDBLayout.get();
        m->DataField = dado;
        // The flags are the numbers 0 and 1 in the table, and the box compares the column's text
        // with this value to decide whether it is ticked.
        m->BooleanTrue = "1";
    };
    marca("ppDBCheckBoxExpedicao", "TIPO_EXPEDICAO", 60);
    ReportLabel(cabecalho, "ppLabelExpedicao", "Expedição", 65, 10, 20);
    marca("ppDBCheckBoxRecepcao", "TIPO_RECPCAO", 90);
    ReportLabel(cabecalho, "ppLabelRecepcao", "Recepção", 95, 10, 20);
    ReportLabel(cabecalho, "ppLabelFormato", "Formato", 45, 16, 14)->Font.Bold = true;
    campo(cabecalho, "ppDBTextFormato", "DESC_FORMATO", 60, 16, 80);
    ReportLine(cabecalho, "ppLine1", 22, largura);
    ReportLabel(cabecalho, "ppLabelCampo", "Campo", 0, 24, 99)->Font.Bold = true;
    ReportLabel(cabecalho, "ppLabelFormatoCampo", "Formato", 100, 24, largura - 100)->Font.Bold = true;
    ReportLine(cabecalho, "ppLine2", 29, largura);

    auto* detalhe = r.AddBand(report::BandKind::Detail, "ppDetailBand1");
    // The band repeats for each field of the layout in the query's ORDEM sequence. Its two texts
    // start at 0 and 100, the same as the headings above them, so a shift in one place needs the
    // same shift in the other.
    detalhe->Height = 5;
    campo(detalhe, "ppDBTextCampo", "DESCRICAO_CAMPO", 0, 0.5, 99);
    campo(detalhe, "ppDBTextFormatacao", "FORMATACAO_CAMPO", 100, 0.5, largura - 100);

    auto* rodape = r.AddBand(report::BandKind::PageFooter, "ppFooterBand1");
    rodape->Height = 9;
    ReportLine(rodape, "ppLine3", 1, largura);
    ReportLabel(rodape, "ppLabelSoftware", "BROLVANE - Software", 0, 3, 50);
    auto* emissao = ReportText<TppSystemVariable>(rodape, "ppSystemVariableData", 55, 3, 30);
    emissao->VarType = report::SystemVariable::PrintDateTime;
    emissao->DisplayFormat = "dd/mm/yyyy hh:nn";
    auto* pagina = ReportText<TppSystemVariable>(rodape, "ppSystemVariablePagina", 90, 3, 30);
    pagina->VarType = report::SystemVariable::PageNoDesc;
    ReportLabel(rodape, "ppLabelUsuario", "Usuário:", 130, 3, 14);
    campo(rodape, "ppDBTextUsuario", "USUARIO", 145, 3, largura - 145);
}

// Creates the editor with the list as its owner, after the base has done its own set-up. The
// editor binds its controls to the list's data source, so it cannot exist before the list.
void TF_LayoutArquivoExpedicaoRecepcao::FormCreate(TObject* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
    auto* detalhe = new TF_LayoutArquivoExpedicaoRecepcaoDetalhe(this);
    // A plain new runs only the constructor, so this step, which completes the creation of a form,
    // is called by hand.
    detalhe->AfterConstruction();
    F_LayoutArquivoExpedicaoRecepcaoDetalhe = detalhe;
}

void TF_LayoutArquivoExpedicaoRecepcao::FormShow(TObject* Sender) {
    TF_EntryGrid5::FormShow(Sender);
    atualizaLista();
}

void TF_LayoutArquivoExpedicaoRecepcao::FormDestroy(TObject* Sender) {
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_LayoutArquivoExpedicaoRecepcaoDetalhe) F_LayoutArquivoExpedicaoRecepcaoDetalhe->Release();
}

// Rereads the list for the chosen state. The radio index runs opposite to the column: index 0,
// \"Ativos\", asks for ATIVO = 1, and index 1, \"Inativos\", for ATIVO = 0. With no choice the
// parameter keeps its last value. The query is closed first, as a new parameter value takes effect
// only when it is opened again.
void TF_LayoutArquivoExpedicaoRecepcao::atualizaLista() {
    MainTable->Close();
    if (RDG_Controle->ItemIndex() == 0)
        MainTable->ParamByName("PARAMETRO")->SetAsInteger(1);
    else if (RDG_Controle->ItemIndex() == 1)
        MainTable->ParamByName("PARAMETRO")->SetAsInteger(0);
    MainTable->Open();
}

void TF_LayoutArquivoExpedicaoRecepcao::RDG_ControleClick(TObject*) {
    atualizaLista();
}

void TF_LayoutArquivoExpedicaoRecepcao::B_NovoClick(TObject*) {
    F_LayoutArquivoExpedicaoRecepcaoDetalhe->NovoRegistro(MainTable);
    atualizaLista();
}

void TF_LayoutArquivoExpedicaoRecepcao::B_AlteraClick(TObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_LayoutArquivoExpedicaoRecepcaoDetalhe->AlteraRegistro(MainTable);
    // The reread also refreshes DESC_TIPO and the other computed texts, which exist only in the
    // select and are not recalculated when a row is written.
    atualizaLista();
}

void TF_LayoutArquivoExpedicaoRecepcao::cxGridLayoutDBTableViewDblClick(TObject* Sender) {
    // A double click does not pass through the button, so its enabled state is tested here;
    // otherwise the grid would open the editor while altering is switched off.
    if (B_Altera->Enabled()) B_AlteraClick(Sender);
}

void TF_LayoutArquivoExpedicaoRecepcao::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_LayoutArquivoExpedicaoRecepcaoDetalhe->ExcluiRegistro(MainTable, true, 0);
    atualizaLista();
}

// Opens the copy form filled from the current row. With a closed or empty list the source is 0,
// which the copy form treats as not informed, and the user can still look one up there.
void TF_LayoutArquivoExpedicaoRecepcao::B_Pesquisa_PrincipalClick(TObject*) {
    auto* copia = vcl::CreateForm<TF_LayoutArquivoExpedicaoRecepcaoCopiar>(this);
    // Registered right after creation, so the form is released even when filling it or the dialog
    // itself raises an exception.
    vcl::ScopeExit libera([copia] { copia->Release(); });
    const bool tem_layout = MainTable->Active() && !MainTable->IsEmpty();
    copia->edtLayoutOrigem->SetValue(tem_layout ? MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat() : 0);
    const std::string descricao = tem_layout ? MainTable->FieldByName("DESCRICAO")->AsString() : "";
    // Setting the number in code does not trigger the exit handler that normally looks up the
    // description, so the caption is filled here.
    copia->lblDescricaoLayoutOrigem->Caption = descricao;
    copia->edtDescricaoLayoutDestino->SetText(descricao);
    copia->cbxFormato->SetText(tem_layout ? MainTable->FieldByName("DESC_FORMATO")->AsString() : "");
    copia->ShowModal();
    atualizaLista();
}

void TF_LayoutArquivoExpedicaoRecepcao::B_PrintClick(TObject*) {
    VisualizaDescricaoLayout(this, MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->Value());
    atualizaLista();
}

// Runs the report query for one layout and shows the result in a preview form. It needs nothing
// from MainTable, so it also works when the list was never opened, as in ImprimeLayoutArquivo.
void TF_LayoutArquivoExpedicaoRecepcao::VisualizaDescricaoLayout(TComponent* dono, const Variant& id_layout) {
    // The guards run in reverse order of declaration: the preview is released first and the query
    // closed after it, so the data stays open for as long as the preview can read it.
    vcl::ScopeExit fecha([this] { Q_ReatorioLayoutEtiqExpedRecp->Close(); });
    Q_ReatorioLayoutEtiqExpedRecp->Close();
    Q_ReatorioLayoutEtiqExpedRecp->ParamByName("ID_LAYOUT")->SetValue(id_layout);
    Q_ReatorioLayoutEtiqExpedRecp->Open();
    RelLayoutEtiqExpedRecp->DeviceType = "Screen";
    RelLayoutEtiqExpedRecp->AllowPrintToFile = true;
    ppImageLogo->Assign(RetornaLogotipoEmpresa().get());
    auto* preview = vcl::CreateForm<TF_Preview>(dono);
    vcl::ScopeExit libera([preview] { preview->Release(); });
    preview->Execute(RelLayoutEtiqExpedRecp.get());
}

void TF_LayoutArquivoExpedicaoRecepcao::MainTableAfterInsert(TDataSet*) {
    // The key is drawn at insert rather than at post, so the editor can show it and field rows can
    // refer to it. An insert that is cancelled leaves a gap in the sequence.
    MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_LAYOUT_ARQUIVO_EXP_REC"));
    MainTable->FieldByName("EXPEDICAO")->SetAsInteger(0);
    MainTable->FieldByName("RECEPCAO")->SetAsInteger(0);
    MainTable->FieldByName("FORMATO")->SetAsString("T");
    // The format box shows the display text of the format the new layout starts with.
    MainTable->FieldByName("DESC_FORMATO")->SetAsString(kFormatosLayout[0].descricao);
    MainTable->FieldByName("ATIVO")->SetAsInteger(1);
    MainTable->FieldByName("USO_INTERNO")->SetAsInteger(0);
}

// Runs before each post, including those the editor makes by itself through GravaLayout. A new
// layout therefore needs a type and a description before its first field can be added. Abort
// leaves by a silent exception, so the post does not happen and the row stays in edit.
void TF_LayoutArquivoExpedicaoRecepcao::MainTableBeforePost(TDataSet*) {
    if (MainTable->FieldByName("EXPEDICAO")->AsInteger() == 0 && MainTable->FieldByName("RECEPCAO")->AsInteger() == 0) {
        MessageDlg("Por Favor Informe a Expedição, Recepção ou Ambas Informações", mtInformation, mbOK);
        Abort();
    }
    if (Trim(MainTable->FieldByName("DESCRICAO")->AsString()).empty()) {
        MessageDlg("Por Favor Informe a Descrição", mtInformation, mbOK);
        Abort();
    }
}

// Field rows refer to the layout's key, so they go first. This has to happen before the delete,
// while the layout is still the current row, because the editor reads the key from there.
void TF_LayoutArquivoExpedicaoRecepcao::MainTableBeforeDelete(TDataSet*) {
    F_LayoutArquivoExpedicaoRecepcaoDetalhe->acaoExcluirCamposSelecionados();
}

void ImprimeLayoutArquivo(TComponent* chamador, double id_layout) {
    Application->CreateForm(F_LayoutArquivoExpedicaoRecepcao);
    vcl::ScopeExit libera([] {
        TF_LayoutArquivoExpedicaoRecepcao* lista = F_LayoutArquivoExpedicaoRecepcao;
        // The global is cleared before the form is freed, so nothing that runs during its
        // destruction can reach a half-destroyed form through it.
        F_LayoutArquivoExpedicaoRecepcao = nullptr;
        lista->Free();
    });
    F_LayoutArquivoExpedicaoRecepcao->VisualizaDescricaoLayout(chamador, id_layout);
}

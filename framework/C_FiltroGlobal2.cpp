/*
 * Turns rows of criteria entered in a grid into the WHERE part of a list query. Filtro drives it:
 * it shows the dialog over the in-memory dataset Q_Criterio, cuts the previous criteria out of a
 * working copy of the statement, has CriteriaLines write the new ones, tries the result on
 * QryTeste and only then rewrites and reopens the list's query. Typed values travel beside the
 * text as Bound entries, which BindAll sets on both queries. The marker comments written into the
 * statement are what the next run uses to find the part to replace.
 */
#include "framework/C_FiltroGlobal2.h"

#include <set>

#include "framework/kit/sort.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"

// The rpad lengths set the column widths and so cap what a row can hold: VALOR1, for instance,
// takes 40 characters, and that includes a whole DENTRO list. CONECTOR has 2, enough for "OU".
const char* const kSQLCriterios =
    "select rpad(' ', 2) CONECTOR, rpad(' ', 30) CAMPO, rpad(' ', 15) OPERADOR, rpad(' ', 40) VALOR1, "
    "rpad(' ', 40) VALOR2 from dual where 1 = 0";

// Leaves the dataset closed; Filtro opens it on first use. The dataset refers to update_object
// from here on, so the two must live equally long, as they do when one form owns both.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& update_object) {
    criterios.SetDatabaseName("Data_base");
    criterios.SetCachedUpdates(true);
    criterios.SetUpdateObject(&update_object);
    criterios.SQL().SetText(kSQLCriterios);
    update_object.ModifySQL().SetText("/* inserido para permitir alterar */");
    update_object.InsertSQL().SetText("/* inserido para permitir inserir */");
    update_object.DeleteSQL().SetText("/* inserido para permitir excluir */");
}

namespace {

struct Operador {
    const char* nome;
    const char* sql;
};
// The first name is shown in the combo box, stored in the row and compared literally in
// CriteriaLines and the edit handlers, so renaming an entry means changing those too. INICIADO,
// CONTENDO and FINALIZADO share LIKE and differ only in where CriteriaLines puts the % sign.
const Operador kOperadores[] = {
    {"IGUAL", "="},         {"DIFERENTE", "<>"},   {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},         {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"CONTENDO", "LIKE"},
    {"FINALIZADO", "LIKE"}, {"ENTRE", "BETWEEN"},  {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

// Exact, case-sensitive match. An empty or unknown name gives nullptr, which CriteriaLines turns
// into an exception.
const Operador* FindOperador(const std::string& nome) {
    for (const auto& o : kOperadores)
        if (nome == o.nome) return &o;
    return nullptr;
}

bool IsTextField(TFieldType t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo || t == ftFmtMemo;
}

bool IsDateField(TFieldType t) {
    return t == ftDate || t == ftDateTime || t == ftTimeStamp;
}

// Trimmed because the columns are blank-padded text: "OU" or "IGUAL" must compare equal without
// padding, and a value of blanks only counts as empty. Blanks at either end of a typed value are
// therefore lost, while inner ones stay.
std::string Valor(TDataSet* criterios, const char* campo) {
    return Trim(criterios->FieldByName(campo)->AsString());
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_FiltroGlobal2");
    Caption = "Filtro";
    BorderStyle = bsSingle;
    Position = poScreenCenter;

    Panel_ToolBar = Own<TPanel>("Panel_ToolBar", this);
    Panel_ToolBar->Align = alTop;
    Panel_ToolBar->Color = clWhite;
    ToolBar1 = Own<TToolBar>("ToolBar1", Panel_ToolBar);
    ToolBar1->ShowCaptions = true;
    B_OK = Own<TSpeedButton>("B_OK", ToolBar1);
    B_OK->Caption = "&OK";
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela = Own<TSpeedButton>("B_Cancela", ToolBar1);
    B_Cancela->Caption = "&Cancela";
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };

    Q_Criterio = Own<TQuery>("Q_Criterio");
    Upd_Criterio = Own<TUpdateSQL>("Upd_Criterio");
    PreparaCriterios(*Q_Criterio, *Upd_Criterio);
    Q_Criterio->OnNewRecord = [this](TDataSet* d) { Q_CriterioNewRecord(d); };
    DS_Criterio = Own<TDataSource>("DS_Criterio");
    DS_Criterio->SetDataSet(Q_Criterio);

    GroupBox1 = Own<TGroupBox>("GroupBox1", this);
    GroupBox1->Caption = "Critério de Seleção";
    Label1 = Own<TLabel>("Label1", GroupBox1);
    Label1->Caption = "Campo";
    Label2 = Own<TLabel>("Label2", GroupBox1);
    Label2->Caption = "Operador";
    Label3 = Own<TLabel>("Label3", GroupBox1);
    Label3->Caption = "Valor";

    DBCtrlGrid1 = Own<TDBCtrlGrid>("DBCtrlGrid1", GroupBox1);
    DBCtrlGrid1->RowCount = 8;
    DBCtrlGrid1->SetDataSource(DS_Criterio);

    DBComboBox3 = Own<TDBComboBox>("DBComboBox3", DBCtrlGrid1);
    // The fixed lists of the three combo boxes keep free text out of the row, so connector, field
    // and operator can only be picked from their items.
    DBComboBox3->Style = csDropDownList;
    DBComboBox3->SetDataSource(DS_Criterio);
    DBComboBox3->SetDataField("CONECTOR");
    DBComboBox3->Items.Add("E");
    DBComboBox3->Items.Add("OU");

    DBComboBox1 = Own<TDBComboBox>("DBComboBox1", DBCtrlGrid1);
    DBComboBox1->Style = csDropDownList;
    DBComboBox1->SetDataSource(DS_Criterio);
    DBComboBox1->SetDataField("CAMPO");

    DBComboBox2 = Own<TDBComboBox>("DBComboBox2", DBCtrlGrid1);
    DBComboBox2->Style = csDropDownList;
    DBComboBox2->SetDataSource(DS_Criterio);
    DBComboBox2->SetDataField("OPERADOR");
    // Sorting changes only the display order; operators are looked up by name, never by position
    // in kOperadores.
    DBComboBox2->SetSorted(true);
    for (const auto& o : kOperadores) DBComboBox2->Items.Add(o.nome);
    DBComboBox2->OnChange = [this](TObject* s) { DBComboBox2Change(s); };

    DBEdit1 = Own<TDBEdit>("DBEdit1", DBCtrlGrid1);
    DBEdit1->SetDataSource(DS_Criterio);
    DBEdit1->SetDataField("VALOR1");
    DBEdit1->OnClick = [this](TObject* s) { DBEdit1Click(s); };

    DBEdit2 = Own<TDBEdit>("DBEdit2", DBCtrlGrid1);
    DBEdit2->SetDataSource(DS_Criterio);
    DBEdit2->SetDataField("VALOR2");
    DBEdit2->OnClick = [this](TObject* s) { DBEdit2Click(s); };
    DBEdit2->OnDblClick = [this](TObject* s) { DBEdit2Click(s); };
    DBEdit2->OnEnter = [this](TObject* s) { DBEdit2Click(s); };

    DBNavigator1 = Own<TDBNavigator>("DBNavigator1", this);
    DBNavigator1->SetDataSource(DS_Criterio);
    // The navigator has no post button, so the row being edited is still pending when OK is
    // pressed; B_OKClick settles it.
    DBNavigator1->VisibleButtons = (1u << nbInsert) | (1u << nbDelete);
    DBNavigator1->ConfirmDelete = false;

    // A separate query for the trial run, so the list's own query keeps its statement until the
    // new one has opened without error.
    QryTeste = Own<TQuery>("QryTeste");
    QryTeste->SetDatabaseName("Data_Base");
}

// Gives each new row a usable start: "E", "IGUAL" and the list's first field. The connector is
// filled on the first row as well, where CriteriaLines ignores it.
void TF_FiltroGlobal2::Q_CriterioNewRecord(TDataSet* DataSet) {
    DataSet->FieldByName("CONECTOR")->SetAsString("E");
    DataSet->FieldByName("OPERADOR")->SetAsString("IGUAL");
    if (Trim(DataSet->FieldByName("CAMPO")->AsString()).empty())
        DataSet->FieldByName("CAMPO")->SetAsString(CampoDefault);
}

// Empties the values the newly chosen operator does not use: NULO clears both, ENTRE keeps both,
// the others keep VALOR1 only. Outside an edit state the fields cannot be written, hence the early
// return.
void TF_FiltroGlobal2::DBComboBox2Change(TObject*) {
    if (!IsEditState(Q_Criterio->State())) return;
    std::string operador = DBComboBox2->Text();
    if (operador == "NULO") Q_Criterio->FieldByName("VALOR1")->Clear();
    if (operador != "ENTRE") Q_Criterio->FieldByName("VALOR2")->Clear();
}

// The control grid uses one edit control for all rows, so whether it accepts typing is decided
// again from the current row's operator at each click.
void TF_FiltroGlobal2::DBEdit1Click(TObject*) {
    bool nulo = Trim(DBComboBox2->Text()) == "NULO";
    DBEdit1->ReadOnly = nulo;
    DBEdit1->Cursor = nulo ? crNo : crIBeam;
}

// Only ENTRE has a second value. The constructor binds this to click, double click and enter, so
// arriving by keyboard sets the state too.
void TF_FiltroGlobal2::DBEdit2Click(TObject*) {
    bool entre = Trim(DBComboBox2->Text()) == "ENTRE";
    DBEdit2->ReadOnly = !entre;
    DBEdit2->Cursor = entre ? crIBeam : crNo;
}

void TF_FiltroGlobal2::B_OKClick(TObject*) {
    // The control being edited hands its text to the row, and the row is kept or dropped as the class
    // library does when the list is walked.
    SetActiveControl(nullptr);
    Q_Criterio->CheckBrowseMode();
    ModalResult = mrOk;
}

// Drops only the row being edited. Rows posted earlier stay in Q_Criterio and appear again the
// next time the dialog is shown.
void TF_FiltroGlobal2::B_CancelaClick(TObject*) {
    Q_Criterio->Cancel();
    ModalResult = mrCancel;
}

std::vector<std::string> TF_FiltroGlobal2::CriteriaLines(TQuery* MTable, const std::vector<std::string>& taken,
                                                         std::vector<Bound>& values) {
    // Kept in upper case because parameter names are matched without regard to case: a statement
    // using :criterio_1 must also block CRITERIO_1.
    std::set<std::string> used;
    for (const auto& n : taken) used.insert(UpperCase(n));
    int counter = 0;
    // Names of the dialog's own, never one the list statement already uses.
    auto next_name = [&] {
        std::string name;
        // The counter starts again at each call and skips names in use: if the statement already
        // has CRITERIO_1, the first value here becomes CRITERIO_2.
        do name = "CRITERIO_" + std::to_string(++counter);
        while (used.count(name));
        used.insert(name);
        return name;
    };
    std::vector<std::string> lines;
    bool first = true;
    Q_Criterio->First();
    while (!Q_Criterio->Eof()) {
        std::string campo = Valor(Q_Criterio, "CAMPO");
        std::string nome_operador = Valor(Q_Criterio, "OPERADOR");
        const Operador* op = FindOperador(nome_operador);
        if (!op) throw Exception("Operador inválido: " + nome_operador);
        TField* field = MTable->FindField(campo);
        // A field name the query does not know is treated as text.
        TFieldType type = field ? field->DataType() : ftString;
        bool pattern = std::string(op->sql) == "LIKE";
        // A pattern is always compared as text, whatever the field's kind.
        auto bind = [&](const std::string& text) {
            std::string name = next_name();
            Bound b{name, ftString, Variant(text)};
            // Nothing to change for text: b was already built as ftString with the text as its
            // value.
            if (pattern || IsTextField(type)) {
            } else if (IsDateField(type)) {
                TDateTime d;
                // Blank text is no date either, so ENTRE on a date field needs both values. Abort
                // leaves through Filtro before the list's query has been touched.
                if (!TryStrToDate(text, d)) {
                    MessageDlg("Data Inválida!\r\nFormato válido : DD/MM/AAAA", mtError, mbOK);
                    Abort();
                }
                b.type = ftDateTime;
                b.value = Variant(d);
            } else {
                // Other kinds, numbers among them, keep the typed text as the value and only take
                // the field's type. Text that does not convert is caught by the trial run in
                // Filtro.
                b.type = type;
            }
            values.push_back(std::move(b));
            return ":" + name;
        };
        std::string valor1 = Valor(Q_Criterio, "VALOR1");
        std::string part;
        if (nome_operador == "INICIADO") {
            part = bind(valor1 + "%");
        } else if (nome_operador == "CONTENDO") {
            part = bind("%" + valor1 + "%");
        } else if (nome_operador == "FINALIZADO") {
            part = bind("%" + valor1);
        } else if (nome_operador == "ENTRE") {
            // Bound in two statements so that the lower value gets the lower number, as in
            // "BETWEEN :CRITERIO_1 AND :CRITERIO_2".
            part = bind(valor1);
            part += " AND " + bind(Valor(Q_Criterio, "VALOR2"));
        } else if (nome_operador == "DENTRO") {
            TStringList items;
            // Only commas separate items and quotes are ordinary characters: "SAO PAULO, RIO"
            // gives two items, bound as (:CRITERIO_1, :CRITERIO_2) after trimming.
            items.StrictDelimiter = true;
            items.Delimiter = ',';
            items.QuoteChar = '\0';
            items.SetDelimitedText(valor1);
            // An empty value would otherwise produce "IN ()", which is not valid SQL; one empty
            // item is bound instead.
            if (items.Count() == 0) items.Add("");
            part = "(";
            for (int i = 0; i < items.Count(); ++i) part += (i ? ", " : "") + bind(Trim(items[i]));
            part += ")";
        } else if (nome_operador != "NULO") {
            part = bind(valor1);
        }
        if (first) {
            // Written only once a row exists, so no rows means no WHERE at all. Filtro searches
            // for this exact text, so the two must change together.
            lines.push_back("/* Clausula WHERE */");
            lines.push_back("WHERE ");
        }
        std::string conector;
        // The first row follows WHERE directly and takes no connector. After that "OU" gives OR
        // and anything else gives AND.
        if (!first) conector = Valor(Q_Criterio, "CONECTOR") == "OU" ? "OR" : "AND";
        // A first row with CONTENDO and "ana" becomes the field's quoted name followed by "LIKE
        // :CRITERIO_1", with "%ana%" as the bound value. For NULO the part after the operator is
        // empty.
        lines.push_back(conector + "  " + kit::QuoteName(campo) + " " + op->sql + " " + part);
        first = false;
        Q_Criterio->Next();
    }
    return lines;
}

// The order of the two loops matters. After an earlier filter the saved list parameters can still
// hold an old CRITERIO_1; the first loop may copy it in, and the second then overwrites it with
// the value just entered.
void TF_FiltroGlobal2::BindAll(TQuery& query, const std::vector<Bound>& values) const {
    for (int i = 0; i < ParametersValues.Count(); ++i) {
        TParam* own = ParametersValues[i];
        if (TParam* p = query.Params().FindParam(own->Name)) p->Assign(*own);
    }
    for (const auto& b : values) {
        TParam* p = query.ParamByName(b.name);
        p->DataType = b.type;
        p->SetValue(b.value);
    }
}

void TF_FiltroGlobal2::Filtro(TQuery* MTable) {
    DBComboBox1->Items.Clear();
    MTable->GetFieldNames(DBComboBox1->Items);
    CampoDefault = DBComboBox1->Items.Count() > 0 ? DBComboBox1->Items[0] : std::string();
    // Saved before the statement is rewritten, since the new text brings a new parameter list and
    // the caller's values must be put back by BindAll.
    ParametersValues = MTable->Params();

    TStringList working;
    working.Assign(MTable->SQL());
    // Opened only once: closing it would discard the buffered rows, so the criteria of the
    // previous run are offered again.
    if (!Q_Criterio->Active()) Q_Criterio->Open();
    Q_Criterio->First();
    OK = false;
    if (ShowModal() != mrOk) return;

    int where = -1, order = -1;
    for (int i = 0; i < working.Count(); ++i) {
        if (working[i].find("/* Clausula WHERE */") != std::string::npos) where = i;
        if (working[i].find("/* Clausula ORDER BY */") != std::string::npos) order = i;
    }
    TStringList order_part;
    if (order > 0) {
        for (int i = order; i < working.Count(); ++i) order_part.Add(working[i]);
        while (working.Count() > order) working.Delete(working.Count() - 1);
    }
    // The previous criteria go.
    if (where > 0)
        while (working.Count() > where) working.Delete(working.Count() - 1);

    // Parsed after the cut, so the names used by the previous criteria are free again, while names
    // in the ordering part still count as taken.
    std::vector<std::string> taken = TParams::ParseSQL(working.Text() + order_part.Text());
    std::vector<Bound> values;
    std::vector<std::string> criteria = CriteriaLines(MTable, taken, values);
    for (const auto& line : criteria) working.Add(line);

    bool valid = true;
    try {
        QryTeste->Close();
        QryTeste->SQL().Assign(working);
        // The extra condition continues the criteria with AND, or opens its own WHERE when there
        // are none. It has to be the last line, which is why the ordering part is still left out
        // here.
        QryTeste->SQL().Add(criteria.empty() ? "WHERE 1 = 0" : "AND 1 = 0");
        // Values are bound after the text is assigned, because assigning it rebuilds the parameter
        // list.
        BindAll(*QryTeste, values);
        QryTeste->Open();
    } catch (const std::exception&) {
        // Any failure, whether in the SQL or in a value's conversion, ends in the same general
        // message below; the list's query is left as it was and OK stays false.
        valid = false;
    }
    QryTeste->Close();
    if (!valid) {
        MessageDlg("Erro no Critério de Seleção!", mtError, mbOK);
        return;
    }
    working.AddStrings(order_part);
    MTable->SQL().Assign(working);
    BindAll(*MTable, values);
    MTable->Open();
    // Set last, so an exception while reopening the list leaves OK false.
    OK = true;
}

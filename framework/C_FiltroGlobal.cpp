/*
 * Lets the user build a criterion and a sort order over the fields of a query, and wraps the list
 * statement SQL_MAINTABLE in a SELECT that applies them. Filtro loads the fields and parameters,
 * then shows the dialog or goes straight to B_OKClick. The operator buttons append text to
 * MemoWhere, while the values go to ParametersValues under marker names. B_OKClick checks the
 * text, tries the statement without fetching rows and only then sets ResultCommand. SQL_MAINTABLE
 * and CONDICAO_EXTRA must be set before Filtro is called, and the caller needs ParametersValues to
 * bind the returned statement.
 */
#include "framework/C_FiltroGlobal.h"

#include <cctype>
#include <set>

#include "framework/kit/sort.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"

namespace {

const char* const kErroFiltro = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";

bool IsTextType(TFieldType t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo || t == ftFmtMemo;
}

bool IsDateType(TFieldType t) {
    return t == ftDate || t == ftDateTime || t == ftTimeStamp;
}

// The suffix is five characters long and must follow at least one other: \"NOME desc\" qualifies,
// \" desc\" alone does not. Case is ignored.
bool EndsWithDesc(const std::string& entry) {
    return entry.size() > 5 && SameText(entry.substr(entry.size() - 5), " desc");
}

// The cast is needed because the character functions of the C library are undefined for negative
// values, which a plain char can hold for accented letters.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_FiltroGlobal");
    Caption = "Filtro";
    BorderStyle = bsDialog;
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

    PageControl1 = Own<TPageControl>("PageControl1", this);
    TabSheet1 = Own<TTabSheet>("TabSheet1");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet1->Caption = "Critério de Seleção";
    Label1 = Own<TLabel>("Label1", TabSheet1);
    Label1->Caption = "Campos disponíveis";
    ListFieldWhere = Own<TListBox>("ListFieldWhere", TabSheet1);
    // Sorting means that a list index is not a field position, so the selected field is looked up
    // by its text.
    ListFieldWhere->SetSorted(true);
    Label2 = Own<TLabel>("Label2", TabSheet1);
    Label2->Caption = "Critério";
    MemoWhere = Own<TMemo>("MemoWhere", TabSheet1);
    MemoWhere->TabStop = true;
    SpeedButton1 = Own<TSpeedButton>("SpeedButton1", TabSheet1);
    SpeedButton1->Caption = "&Limpar";
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2 = Own<TSpeedButton>("SpeedButton2", TabSheet1);
    SpeedButton2->Caption = "&Restaurar";
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };

    GroupBox1 = Own<TGroupBox>("GroupBox1", TabSheet1);
    GroupBox1->Caption = "Operadores";
    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = Own<TSpeedButton>(name, GroupBox1);
        b->Caption = caption;
        b->Hint = hint;
        b->ShowHint = *hint != '\0';
        return b;
    };
    // Returns a click handler that keeps the two pointers by value; this works because they point
    // to string literals, which outlive the form.
    auto comparison = [this](const char* prompt, const char* op) {
        return [this, prompt, op](TObject*) { Acrescenta(Expressao(prompt, op)); };
    };
    SpeedButton3 = button("SpeedButton3", "=", "Igual");
    SpeedButton3->OnClick = comparison("Valor igual a", "=");
    SpeedButton6 = button("SpeedButton6", "<>", "Diferente");
    SpeedButton6->OnClick = comparison("Diferente de", "<>");
    SpeedButton14 = button("SpeedButton14", "<", "Menor");
    SpeedButton14->OnClick = comparison("Menor que", "<");
    SpeedButton16 = button("SpeedButton16", ">", "Maior");
    SpeedButton16->OnClick = comparison("Maior que", ">");
    SpeedButton13 = button("SpeedButton13", "<=", "Menor ou Igual");
    SpeedButton13->OnClick = comparison("Menor ou igual a", "<=");
    SpeedButton15 = button("SpeedButton15", ">=", "Maior ou Igual");
    SpeedButton15->OnClick = comparison("Maior ou igual a", ">=");
    SpeedButton7 = button("SpeedButton7", "Iniciado por", "");
    // The numbers 1, 2 and 3 choose where ExpressaoLike puts the wildcard: at the end, on both
    // sides or at the start.
    SpeedButton7->OnClick = [this](TObject*) { Acrescenta(ExpressaoLike(1)); };
    SpeedButton11 = button("SpeedButton11", "Contendo", "");
    SpeedButton11->OnClick = [this](TObject*) { Acrescenta(ExpressaoLike(2)); };
    SpeedButton10 = button("SpeedButton10", "Finalizado por", "");
    SpeedButton10->OnClick = [this](TObject*) { Acrescenta(ExpressaoLike(3)); };
    SpeedButton12 = button("SpeedButton12", "Período", "");
    SpeedButton12->OnClick = [this](TObject* s) { SpeedButton12Click(s); };
    SpeedButton9 = button("SpeedButton9", "E", "");
    // The blanks keep the word apart from its neighbours; without them a marker such as :FILTRO_1
    // would run on into AND and become another name.
    SpeedButton9->OnClick = [this](TObject*) { Acrescenta(" AND "); };
    SpeedButton8 = button("SpeedButton8", "OU", "");
    SpeedButton8->OnClick = [this](TObject*) { Acrescenta(" OR "); };
    SpeedButton4 = button("SpeedButton4", "(", "Abre Parênteses");
    SpeedButton4->OnClick = [this](TObject*) { Acrescenta(" ( "); };
    SpeedButton5 = button("SpeedButton5", ")", "Fecha Parênteses");
    SpeedButton5->OnClick = [this](TObject*) { Acrescenta(" ) "); };

    TabSheet2 = Own<TTabSheet>("TabSheet2");
    TabSheet2->SetPageControl(PageControl1);
    TabSheet2->Caption = "Classificação";
    Label3 = Own<TLabel>("Label3", TabSheet2);
    Label3->Caption = "Campos disponíveis";
    ListFieldOrder = Own<TListBox>("ListFieldOrder", TabSheet2);
    ListFieldOrder->SetSorted(true);
    ListFieldOrder->OnDblClick = [this](TObject* s) { B_adicionaClick(s); };
    Label4 = Own<TLabel>("Label4", TabSheet2);
    Label4->Caption = "Classificar por";
    ListFieldOrderSelect = Own<TListBox>("ListFieldOrderSelect", TabSheet2);
    ListFieldOrderSelect->OnDblClick = [this](TObject* s) { B_RemoveClick(s); };
    B_adiciona = Own<TSpeedButton>("B_adiciona", TabSheet2);
    B_adiciona->Caption = "&Adiciona >>";
    B_adiciona->OnClick = [this](TObject* s) { B_adicionaClick(s); };
    B_Remove = Own<TSpeedButton>("B_Remove", TabSheet2);
    B_Remove->Caption = "<< &Remove";
    B_Remove->OnClick = [this](TObject* s) { B_RemoveClick(s); };
    ckDesc = Own<TCheckBox>("ckDesc", TabSheet2);
    ckDesc->Caption = "Decrescente";
    PageControl1->SetActivePage(TabSheet1);

    Query1 = Own<TQuery>("Query1");
    Query1->SetDatabaseName("Data_Base");
}

// Returns the new statement after OK and the current text of the query after a cancel. With Oculto
// the dialog is not shown, and a refused criterion leaves through the exception of Abort instead
// of a return value.
std::string TF_FiltroGlobal::Filtro(TQuery* MainTable, bool Oculto) {
    MTable = MainTable;
    // The query's own parameters are taken over first, so that they can be bound again in the
    // wrapped statement and their names count as taken.
    ParametersValues.clear();
    for (int i = 0; i < MTable->ParamCount(); ++i) {
        TParam* p = MTable->Params()[i];
        ParametersValues.push_back({p->Value(), p->Name, p->DataType});
    }
    ListFieldWhere->Items.Clear();
    ListFieldOrder->Items.Clear();
    for (int i = 0; i < MTable->FieldCount(); ++i) {
        std::string name = MTable->Fields()[i]->FieldName();
        ListFieldWhere->Items.Add(name);
        // ListFieldOrderSelect is not cleared between calls, so an earlier sort choice survives; a
        // field already there, plain or with \" desc\", must not be offered twice.
        if (ListFieldOrderSelect->Items.IndexOf(name) < 0 && ListFieldOrderSelect->Items.IndexOf(name + " desc") < 0)
            ListFieldOrder->Items.Add(name);
    }
    // SpeedButton2Click puts this text back.
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    const std::vector<TParametroFiltro> proprios = ParametersValues;
    if (ShowModal() == mrOk) return ResultCommand;
    // Cancelled: the values entered meanwhile are not handed back with the query's own.
    ParametersValues = proprios;
    return MTable->SQL().Text();
}

std::string TF_FiltroGlobal::SelectedField() const {
    int i = ListFieldWhere->ItemIndex();
    return i < 0 ? std::string() : ListFieldWhere->Items[i];
}

// An empty text means that the user gave no value or field, and the criterion stays as it was.
void TF_FiltroGlobal::Acrescenta(const std::string& text) {
    if (!text.empty()) MemoWhere->SetText(MemoWhere->Text() + text);
}

// Stores the answer under a new name and returns the marker for the criterion, so the typed value
// never becomes part of the SQL text. The field's type decides the binding: \"10\" for an integer
// field is kept as the text 10 with the integer type, and a field that is not found counts as
// text. With as_text the type is ignored, as a LIKE pattern on a number or date column requires.
std::string TF_FiltroGlobal::NovoParametro(const std::string& field, const std::string& answer, bool as_text) {
    TField* f = MTable ? MTable->FindField(field) : nullptr;
    TFieldType type = f ? f->DataType() : ftString;
    TParametroFiltro row;
    if (as_text || IsTextType(type)) {
        row.Valor = Variant(answer);
        row.Tipo = ftString;
    } else if (IsDateType(type)) {
        TDateTime d;
        // An invalid date ends the whole click through Abort, before a parameter is stored or text
        // is appended.
        if (!TryStrToDate(answer, d)) {
            MessageDlg("Data Inválida!\r\nEstilo válido : DD/MM/AAAA", mtError, mbOK);
            Abort();
        }
        row.Valor = Variant(d);
        row.Tipo = ftDateTime;
    } else {
        row.Valor = Variant(answer);
        row.Tipo = type;
    }
    // A name no parameter of the list statement or of this filter carries.
    std::set<std::string> taken;
    // The line break keeps the last word of one text from joining the first word of the other.
    // Names are compared in upper case, as the generated ones are written.
    for (const auto& n : TParams::ParseSQL(SQL_MAINTABLE + "\n" + CONDICAO_EXTRA)) taken.insert(UpperCase(n));
    for (const auto& p : ParametersValues) taken.insert(UpperCase(p.Nome));
    // The counter goes up before each try: if it stands at 1 and FILTRO_2 is taken, the value
    // becomes FILTRO_3.
    do row.Nome = "FILTRO_" + std::to_string(++FNextMarker);
    while (taken.count(row.Nome));
    ParametersValues.push_back(row);
    return ":" + row.Nome;
}

// Yields the quoted field, the operator and a marker, with a leading blank so that it can follow
// earlier text. A missing field or an empty answer yields an empty string, which Acrescenta
// ignores.
std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    std::string answer = InputBox(titulo, "", "");
    std::string field = SelectedField();
    if (field.empty()) {
        MessageDlg("Selecione um campo disponível!", mtError, mbOK);
        return "";
    }
    if (answer.empty()) return "";
    std::string marker = NovoParametro(field, answer, false);
    return " " + kit::QuoteName(field) + " " + operador + " " + marker;
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    std::string field = SelectedField();
    if (field.empty()) throw Exception("Nenhum campo foi selecionado !");
    const char* caption = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    std::string answer = InputBox(caption, "", "");
    if (answer.empty()) return "";
    std::string value = Trim(answer);
    // The wildcard belongs to the bound value and not to the SQL text: the answer \"ana\" becomes
    // \"ana%\", \"%ana%\" or \"%ana\" for options 1, 2 and 3.
    value = opcao == 1 ? value + "%" : opcao == 2 ? "%" + value + "%" : "%" + value;
    return " " + kit::QuoteName(field) + " like " + NovoParametro(field, value, true);
}

void TF_FiltroGlobal::SpeedButton12Click(TObject*) {
    std::string field = SelectedField();
    if (field.empty()) {
        MessageDlg("Selecione um campo disponível!", mtError, mbOK);
        return;
    }
    std::string inicial = InputBox("Valor Inicial", "", "");
    std::string final_ = InputBox("Valor Final", "", "");
    // Both values are stored before any text is appended, so a bad date leaves the criterion
    // unchanged. If only the second one fails, the first remains without a marker until B_OKClick
    // drops it.
    std::string first = NovoParametro(field, inicial, false);
    std::string second = NovoParametro(field, final_, false);
    Acrescenta(" " + kit::QuoteName(field) + " BETWEEN " + first + " AND " + second);
}

void TF_FiltroGlobal::SpeedButton1Click(TObject*) {
    MemoWhere->SetText("");
}

void TF_FiltroGlobal::SpeedButton2Click(TObject*) {
    MemoWhere->SetText(StrWhere);
}

void TF_FiltroGlobal::B_adicionaClick(TObject*) {
    int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    std::string name = ListFieldOrder->Items[i];
    // The direction travels inside the entry text, as in \"DATA desc\"; B_RemoveClick and
    // OrderList take it off again.
    ListFieldOrderSelect->Items.Add(ckDesc->Checked() ? name + " desc" : name);
    ListFieldOrder->Items.Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(TObject*) {
    int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    std::string entry = ListFieldOrderSelect->Items[i];
    // The available list holds bare names, so the suffix has to go before the field returns there.
    if (EndsWithDesc(entry)) entry = entry.substr(0, entry.size() - 5);
    ListFieldOrder->Items.Add(entry);
    ListFieldOrderSelect->Items.Delete(i);
}

// Reads the criterion token by token and accepts only what it knows. It does not check the
// grammar: \"= =\" passes here and is left for the database to reject in the trial run of
// B_OKClick. A refusal shows the token and raises through Abort, so the code after a call of
// refuse relies on it not returning.
void TF_FiltroGlobal::ValidaCriterio(const std::string& criterio) const {
    auto refuse = [](const std::string& token) {
        MessageDlg(std::string(kErroFiltro) +
                       "O critério aceita somente os campos disponíveis, os operadores e os valores informados "
                       "pelos botões: " +
                       token,
                   mtError, mbOK);
        Abort();
    };
    auto is_field = [&](const std::string& name, bool quoted) {
        for (int i = 0; i < ListFieldWhere->Items.Count(); ++i) {
            const std::string& f = ListFieldWhere->Items[i];
            // A quoted name must match exactly, while an unquoted one may differ in case, as is
            // usual for SQL identifiers.
            if (quoted ? f == name : SameText(f, name)) return true;
        }
        return false;
    };
    auto is_marker = [&](const std::string& name) {
        for (const auto& p : ParametersValues)
            if (SameText(p.Nome, name)) return true;
        return false;
    };
    const size_t n = criterio.size();
    auto skip_blanks = [&](size_t i) {
        while (i < n && std::isspace(static_cast<unsigned char>(criterio[i]))) ++i;
        return i;
    };
    // A number: digits with an optional fraction, a minus sign written against it; no letter may follow.
    auto number_end = [&](size_t i) -> size_t {
        size_t j = i;
        if (j < n && criterio[j] == '-') ++j;
        const size_t digits = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(criterio[j]))) ++j;
        // Returning the start position means that no number was found; the callers compare the two
        // positions.
        if (j == digits) return i;
        if (j + 1 < n && criterio[j] == '.' && std::isdigit(static_cast<unsigned char>(criterio[j + 1]))) {
            j += 2;
            while (j < n && std::isdigit(static_cast<unsigned char>(criterio[j]))) ++j;
        }
        // 12.5 is taken whole, but 12abc, 1.2.3 and a bare \"12.\" count as no number.
        if (j < n && (IsIdentChar(criterio[j]) || criterio[j] == '.')) return i;
        return j;
    };
    // A bound value: a colon and the name of a value of this dialog or of the list's own parameters.
    auto marker_end = [&](size_t i) -> size_t {
        if (i >= n || criterio[i] != ':') return i;
        size_t j = i + 1;
        while (j < n && IsIdentChar(criterio[j])) ++j;
        const std::string name = criterio.substr(i + 1, j - i - 1);
        if (name.empty() || !is_marker(name)) refuse(criterio.substr(i, j - i));
        return j;
    };
    // Gives the position after a marker or number, or the start position itself if there is
    // neither.
    auto value_end = [&](size_t i) {
        const size_t j = marker_end(i);
        return j != i ? j : number_end(i);
    };
    // The criterion is wrapped in parentheses and joined to the program's extra condition, so it must close
    // every parenthesis it opens and none it did not open.
    int depth = 0;
    size_t i = 0;
    while (i < n) {
        char c = criterio[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            // Checked at each closing parenthesis and not just at the end: in \"A) OR (B\" the
            // counts match, yet the first one would close the wrapping parenthesis.
            if (--depth < 0) refuse(")");
            ++i;
        } else if (c == '=') {
            ++i;
        } else if (c == '<' || c == '>') {
            ++i;
            // Takes the second character of <=, >= and <>, so that each is read as one operator.
            if (i < n && (criterio[i] == '=' || (c == '<' && criterio[i] == '>'))) ++i;
        } else if (c == '"') {
            std::string name;
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (criterio[j] == '"') {
                    // Two quotation marks in a row stand for one inside the name, so \"A\"\"B\" is
                    // read as A\"B.
                    if (j + 1 < n && criterio[j + 1] == '"') {
                        name += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += criterio[j++];
            }
            // For an unclosed name the length reaches past the end of the text, which substr cuts
            // off.
            if (!closed || !is_field(name, true)) refuse(criterio.substr(i, j + 1 - i));
            i = j + 1;
        } else if (c == ':' || std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            const size_t j = value_end(i);
            // A minus sign without a digit right after it ends here, and so does the start of a
            // \"--\" comment.
            if (j == i) refuse(criterio.substr(i, 1));
            i = j;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < n && IsIdentChar(criterio[j])) ++j;
            std::string word = criterio.substr(i, j - i);
            i = j;
            if (SameText(word, "IN")) {
                // IN takes a parenthesised list of bound values and numbers only.
                size_t k = skip_blanks(i);
                if (k >= n || criterio[k] != '(') refuse(word);
                // Each round starts on the opening parenthesis or a comma and steps over one
                // value. For \"IN (1, :FILTRO_2)\" it runs twice and stops at the closing
                // parenthesis. An empty list is refused, because no value follows the parenthesis.
                do {
                    k = skip_blanks(k + 1);
                    const size_t e = value_end(k);
                    if (e == k) refuse(criterio.substr(k, 1));
                    k = skip_blanks(e);
                } while (k < n && criterio[k] == ',');
                // If the text ends inside the list, k equals n, and the last character is shown
                // instead.
                if (k >= n || criterio[k] != ')') refuse(criterio.substr(std::min(k, n - 1), 1));
                // The list is skipped with both its parentheses, so they do not count in depth.
                i = k + 1;
                continue;
            }
            bool keyword = false;
            for (const char* k : {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IS", "NULL"})
                keyword = keyword || SameText(word, k);
            // Any other word has to be an available field, which keeps out function names and
            // subqueries.
            if (!keyword && !is_field(word, false)) refuse(word);
        } else {
            // Quoted text literals, commas outside an IN list, semicolons and slashes come here; a
            // text value has to enter through a button as a marker.
            refuse(criterio.substr(i, 1));
        }
    }
    if (depth != 0) refuse("(");
}

std::string TF_FiltroGlobal::OrderList() const {
    std::string list;
    for (int i = 0; i < ListFieldOrderSelect->Items.Count(); ++i) {
        std::string entry = ListFieldOrderSelect->Items[i];
        // The suffix is cut off before quoting and added after it, since inside the quotes it
        // would be part of the name.
        if (EndsWithDesc(entry)) entry = kit::QuoteName(entry.substr(0, entry.size() - 5)) + " desc";
        // The entries keep the order of the list, so the first one is the main sort key.
        list += (i ? "," : "") + entry;
    }
    return list;
}

// Nothing is published until the trial run succeeds: on any failure Abort leaves ResultCommand and
// the modal result as they were, and the dialog stays open for a correction.
void TF_FiltroGlobal::B_OKClick(TObject*) {
    std::string m = Trim(MemoWhere->Text());
    std::string c = Trim(CONDICAO_EXTRA);
    // Only the user's text is checked; CONDICAO_EXTRA comes from the program and may use SQL that
    // the check would refuse.
    ValidaCriterio(m);
    std::string condicao;
    // AND binds tighter than OR, so both parts need parentheses. Without them, \"A OR B\" joined
    // to \"C\" would let rows that match A through without C.
    if (!m.empty() && !c.empty())
        condicao = "(" + m + ") AND (" + c + ")";
    else if (!m.empty())
        condicao = "(" + m + ")";
    else if (!c.empty())
        condicao = "(" + c + ")";
    // As a derived table, the list statement can have its own joins, conditions or grouping, and
    // the criterion refers to its result columns by name.
    std::string head = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    std::string order;
    // No blank is needed before this text, because an SQL comment separates words like one.
    if (ListFieldOrderSelect->Items.Count() > 0) order = "/* Clausula ORDER BY */ order by " + OrderList();
    std::string result = head + (condicao.empty() ? "" : " where " + condicao) + order;
    // The added 1 = 0 is false for every row, so the database checks names, syntax and values but
    // returns nothing.
    std::string test = head + (condicao.empty() ? " where 1 = 0" : " where " + condicao + " and 1 = 0") + order;

    // Values whose marker left the criterion are not bound any more.
    std::set<std::string> used;
    // The names are read from the final statement, so parameters used inside SQL_MAINTABLE or
    // CONDICAO_EXTRA are kept as well.
    for (const auto& name : TParams::ParseSQL(result)) used.insert(UpperCase(name));
    std::vector<TParametroFiltro> kept;
    for (const auto& p : ParametersValues)
        if (used.count(UpperCase(p.Nome))) kept.push_back(p);
    ParametersValues = kept;

    try {
        Query1->Close();
        Query1->SQL().SetText(test);
        // Binding comes after SetText, because the parameter list is built from the new statement.
        for (const auto& p : ParametersValues) {
            if (TParam* q = Query1->Params().FindParam(p.Nome)) {
                q->SetValue(p.Valor);
                // Set after the value, so that the recorded type is the one that stands.
                q->DataType = p.Tipo;
            }
        }
        Query1->Open();
        Query1->Close();
    } catch (const Exception& e) {
        Query1->Close();
        MessageDlg(std::string(kErroFiltro) + e.Message, mtError, mbOK);
        Abort();
    }
    ResultCommand = result;
    ModalResult = mrOk;
}

// The values entered meanwhile are discarded by Filtro once ShowModal returns.
void TF_FiltroGlobal::B_CancelaClick(TObject*) {
    ModalResult = mrCancel;
}

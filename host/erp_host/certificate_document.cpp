/*
 * Turns the text of a certificate document into database rows and form values.
 * ParseCertificateDocument reads the name = value lines and keeps their line numbers,
 * StoreDocumentRows writes the orders and items to work tables, and ApplyDocument fills the form
 * and opens its queries. The parser stores names it does not handle itself as fields, so an
 * unknown field is refused only when it is applied to a form. Bad input at any stage raises
 * DocumentError with the source and line. The caller provides the transaction, since rows may
 * already be written when a later one is refused.
 */
#include "host/erp_host/certificate_document.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace host {

namespace {

// Builds messages such as "source:12: message". Being noreturn, it lets callers go on without an
// else: what follows a failed check runs only when the check passed.
[[noreturn]] void Fail(const std::string& source, int line, const std::string& message) {
    throw DocumentError(source + ":" + std::to_string(line) + ": " + message);
}

// Reads \n as a carriage return and line feed and a doubled backslash as one. Any other escape
// fails, as does a backslash at the end of the value, which the length checks keep from reading
// past the text.
std::string Unescape(const std::string& source, int line, const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (i + 1 < value.size() && value[i + 1] == 'n')
            out += "\r\n";
        else if (i + 1 < value.size() && value[i + 1] == '\\')
            out += '\\';
        else
            Fail(source, line, "unknown escape in \"" + value + "\" (\\n is a line break, \\\\ a backslash)");
        ++i;
    }
    return out;
}

// Values between " | "; one blank on either side of a bar belongs to the bar, so "a | | b" holds an empty
// value.
std::vector<std::string> SplitBar(const std::string& text) {
    // "a | | b" is cut into "a ", " " and " b"; after the blanks beside the bars go, the parts are
    // "a", "" and "b". A bar at the end adds an empty last part, and an empty text gives one empty
    // part, so the result is never empty.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('|', start);
        std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // start is above 0 only after a bar, so the first part keeps its leading blank; in the
        // same way the next line leaves the last part's trailing blank.
        if (start > 0 && !part.empty() && part.front() == ' ') part.erase(0, 1);
        if (at != std::string::npos && !part.empty() && part.back() == ' ') part.pop_back();
        parts.push_back(part);
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A whole number in the range of an int, in decimal digits with an optional sign.
bool ParseInt(const std::string& text, int& out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    // from_chars does not accept a plus sign, so it is stepped over by hand. The end is compared
    // too, since "12a" would otherwise pass as 12; a number too large for an int fails through ec.
    const auto r = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool ParseNumber(const std::string& text, double& out) {
    const std::string t = Trim(text);
    // strtod follows the C locale, and under one with a decimal comma it would take "1,5".
    // Refusing the comma first makes the answer the same everywhere.
    if (t.empty() || t.find(',') != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // The whole text must have been used: "10kg" stops at the k and fails. out has been written by
    // then, so callers must not use it after false.
    return !*end;
}

bool ParseDate(const std::string& text, double& out) {
    // Its own format settings keep the reading independent of the machine's regional ones.
    TFormatSettings fs;
    fs.ShortDateFormat = "dd/mm/yyyy";
    fs.DateSeparator = '/';
    TDateTime d;
    // The length check demands two-digit days and months and a four-digit year: 05/03/2024 has 10
    // characters, 5/3/2024 only 8. out is left alone on failure.
    if (Trim(text).size() != 10 || !TryStrToDate(Trim(text), d, fs)) return false;
    out = d.Val;
    return true;
}

// What a field of the document does to the form: it sets the value or says why it cannot.
template <class Form>
using Setter = std::function<std::string(Form&, const std::string&)>;

// Captures which member to set, not a form, so one table entry serves every form of the type. An
// empty returned string means success, and this setter accepts any text.
template <class Form>
Setter<Form> Text(TEdit* Form::*edit) {
    return [edit](Form& f, const std::string& v) {
        (f.*edit)->SetText(v);
        return std::string();
    };
}

// The parser has already turned the document's \n into real line breaks, so the memo receives
// several lines.
template <class Form>
Setter<Form> Memo(TMemo* Form::*memo) {
    return [memo](Form& f, const std::string& v) {
        (f.*memo)->SetText(v);
        return std::string();
    };
}

Setter<TF_CertificadoInspecao> Check(TCheckBox* TF_CertificadoInspecao::*box) {
    return [box](TF_CertificadoInspecao& f, const std::string& v) {
        // The comparison is exact: a trailing blank, which the parser leaves in the value, makes
        // it fail.
        if (v != "0" && v != "1") return std::string("expects 0 or 1");
        (f.*box)->SetChecked(v == "1");
        return std::string();
    };
}

// The variable's own type picks the conversion at compile time: string as typed, bool from 0 or 1,
// int, and every other type through the double branch. The variable changes only after its value
// has been read successfully.
template <class T>
Setter<TF_CertificadoInspecao> Variable(T TF_CertificadoInspecao::*variable) {
    return [variable](TF_CertificadoInspecao& f, const std::string& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            f.*variable = v;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v != "0" && v != "1") return std::string("expects 0 or 1");
            f.*variable = v == "1";
        } else if constexpr (std::is_same_v<T, int>) {
            int n = 0;
            if (!ParseInt(v, n)) return std::string("expects a whole number");
            f.*variable = n;
        } else {
            double n = 0;
            if (!ParseNumber(v, n)) return std::string("expects a number with a decimal point");
            f.*variable = n;
        }
        return std::string();
    };
}

const std::map<std::string, Setter<TF_CertificadoInspecao>>& CertificadoFields() {
    using F = TF_CertificadoInspecao;
    // Built once, on the first call, and shared afterwards; the setters hold no form, so nothing
    // carries over from one print to the next.
    static const std::map<std::string, Setter<F>> kFields = {
        {"tipoDocumento",
         [](F& f, const std::string& v) {
             int n = 0;
             if (!ParseInt(v, n)) return std::string("expects the item index (0, 1, 2)");
             f.rgTipoDocumento->SetItemIndex(n);
             return std::string();
         }},
        {"serie", Text(&F::edSerie)},
        {"unidadeTemperatura", Text(&F::edGrau2)},
        {"vias",
         [](F& f, const std::string& v) {
             int n = 0;
             // A blank value is allowed and empties the edit; the number is examined only when
             // there is one, and a negative count is refused.
             if (!Trim(v).empty() && (!ParseInt(v, n) || n < 0)) return std::string("expects a whole number of copies");
             f.edVias->SetText(Trim(v));
             return std::string();
         }},
        {"temperatura", Text(&F::edGrau1)},
        {"notas", Text(&F::edit_notas)},
        {"consignatario", Text(&F::edit_consignatario)},
        {"destino", Text(&F::edit_destino)},
        {"imprimeDataValidade", Check(&F::CheckBox1)},
        {"horaLacre",
         [](F& f, const std::string& v) {
             // The text is set first because the control itself does the reading. A Time() of 0 is
             // taken as unreadable, except for 00:00, where 0 is the right answer, and for a blank
             // value.
             f.edHoraLacre->SetText(v);
             if (!Trim(v).empty() && f.edHoraLacre->Time().Val == 0 && Trim(v) != "00:00")
                 return std::string("expects a time as HH:MM");
             return std::string();
         }},
        {"pontoEmbarqueTransferencia", Text(&F::edtPontoEmbarque)},
        {"marcaTransferencia", Text(&F::edtMarca)},
        {"estabelecimentoOrigemTransferencia", Text(&F::edtEstabelecimentoOrigem)},
        {"remetenteTransferencia", Text(&F::edtRemetente)},
        {"embarcadorTransferencia", Text(&F::edtEmbarcador)},
        {"desdobramentoTransferencia", Check(&F::CheckBox2)},
        {"sif", Text(&F::EdtSIF)},
        {"observacaoCorpo", Memo(&F::Memo1)},
        {"observacaoGeral", Text(&F::edObsGeral)},
        {"embarcador", Text(&F::edit_embarcador)},
        {"remetente", Text(&F::edit_remetente)},
        {"dataEmissao",
         [](F& f, const std::string& v) {
             double d = 0;
             // Blank is allowed here too; d only receives the result of the check, and the edit
             // gets the trimmed text.
             if (!Trim(v).empty() && !ParseDate(v, d)) return std::string("expects a date as DD/MM/YYYY");
             f.edit_data_emissao->SetText(Trim(v));
             return std::string();
         }},
        {"colunaInicial", Variable(&F::FColunaInicial)},
        {"diversosConsignatarios", Variable(&F::FDiversosConsignatarios)},
        {"consignatarioVerificado", Variable(&F::FConsignatarioVerificado)},
        {"consignatarioAnterior", Variable(&F::FConsignatarioAnterior)},
        {"consignatarioAtual", Variable(&F::FConsignatarioAtual)},
        {"destinoAnterior", Variable(&F::FDestinoAnterior)},
        {"destinoAtual", Variable(&F::FDestinoAtual)},
        {"quantidadeTotal", Variable(&F::FQuantidadeTotal)},
        {"pesoTotal", Variable(&F::FPesoTotal)},
        {"ultimoConsignatario", Variable(&F::FUltimoConsignatario)},
        {"ultimoDestino", Variable(&F::FUltimoDestino)},
        {"quantidadeAcumulada", Variable(&F::FQuantidadeAcumulada)},
        {"pesoAcumulado", Variable(&F::FPesoAcumulado)},
        {"numeroDocumento", Variable(&F::FNumeroDocumento)},
        {"quantidadeRegistros", Variable(&F::FQuantidadeRegistros)},
        {"modeloImpressao", Variable(&F::FModeloImpressao)},
    };
    return kFields;
}

// The setters of this table take any text as typed, vias and horaLacre included, where
// CertificadoFields checks the same names. A name may therefore behave differently on the two
// forms.
const std::map<std::string, Setter<TF_CertificadoInspecaoAvulsa>>& AvulsoFields() {
    using F = TF_CertificadoInspecaoAvulsa;
    static const std::map<std::string, Setter<F>> kFields = {
        {"notas", Text(&F::Edit8)},           {"serie", Text(&F::Edit9)},
        {"pontoEmbarque", Text(&F::Edit12)},  {"remetente", Text(&F::Edit13)},
        {"consignatario", Text(&F::Edit2)},   {"estabelecimentoOrigem", Text(&F::Edit14)},
        {"embarcador", Text(&F::Edit15)},     {"meioTransporte", Text(&F::Edit3)},
        {"destino", Text(&F::Edit4)},         {"horaLacre", Text(&F::Edit5)},
        {"numeroLacre", Text(&F::Edit6)},     {"vias", Text(&F::Edit7)},
        {"temperatura", Text(&F::Edit10)},    {"unidadeTemperatura", Text(&F::Edit11)},
        {"observacaoCorpo", Memo(&F::Memo1)},
    };
    return kFields;
}

template <class Form>
void ApplyFields(const CertificateDocument& doc, Form& form, const std::map<std::string, Setter<Form>>& known) {
    // Fields are applied in document order, so the last of a repeated name wins. When one is
    // refused, those before it are already set on the form.
    for (const auto& f : doc.fields) {
        auto it = known.find(f.name);
        if (it == known.end()) Fail(doc.source, f.line, "the " + doc.form + " form has no field " + f.name);
        const std::string why = it->second(form, f.value);
        // The setter returns only the reason, and the name and value are added here: vias = x
        // gives: vias expects a whole number of copies, not "x".
        if (!why.empty()) Fail(doc.source, f.line, f.name + " " + why + ", not \"" + f.value + "\"");
    }
}

}  // namespace

CertificateDocument ParseCertificateDocument(const std::string& source, const std::string& text) {
    CertificateDocument doc;
    doc.source = source;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted as well, so the number in a message is the one an editor
    // shows.
    for (int line = 1; std::getline(in, raw); ++line) {
        // getline stops at the line feed, so a file with Windows line ends leaves a carriage
        // return that would otherwise become part of the value.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string t = Trim(raw);
        // A # starts a comment only as the first character after blanks; later in a line it
        // belongs to the value.
        if (t.empty() || t[0] == '#') continue;
        // Only the first = separates, so a value may hold others.
        const size_t eq = raw.find('=');
        if (eq == std::string::npos) Fail(source, line, "expected name = value");
        const std::string name = Trim(raw.substr(0, eq));
        std::string value = raw.substr(eq + 1);
        // One blank after the = belongs to the separator; further ones are kept as part of the
        // value.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (name.empty()) Fail(source, line, "a value without a name");
        if (name == "form") {
            if (value != "certificado" && value != "avulso") Fail(source, line, "form is certificado or avulso");
            doc.form = value;
        } else if (name == "empresa") {
            if (!ParseInt(value, doc.empresa)) Fail(source, line, "empresa expects a company code");
            doc.empresa_line = line;
        } else if (name == "pedidos") {
            // Commas become blanks and the stream splits on them, so "101, 102 103" gives three
            // orders. A further pedidos line adds to the list instead of replacing it.
            std::istringstream numbers(StringReplace(value, ",", " ", rfReplaceAll));
            std::string n;
            while (numbers >> n) {
                int pedido = 0;
                if (!ParseInt(n, pedido)) Fail(source, line, "pedidos expects order numbers, not \"" + n + "\"");
                doc.pedidos.push_back(pedido);
            }
        } else if (name == "colunas") {
            doc.colunas_line = line;
            doc.colunas.clear();
            // Upper case is what StoreDocumentRows and SumOf compare with, so the document may
            // write column names in either case.
            for (const auto& c : SplitBar(value)) doc.colunas.push_back(UpperCase(Trim(c)));
        } else if (name == "item") {
            if (doc.colunas.empty()) Fail(source, line, "an item before the colunas line");
            auto parts = SplitBar(value);
            // Values are matched to columns by position alone, and later code indexes one list by
            // the other, so the counts must agree.
            if (parts.size() != doc.colunas.size())
                Fail(source, line,
                     "the item has " + std::to_string(parts.size()) + " values for " +
                         std::to_string(doc.colunas.size()) + " columns");
            std::vector<std::optional<std::string>> values;
            for (auto& p : parts) {
                // An empty value is stored as absent, not as an empty text: "a | | b" leaves the
                // second column without a value. Bars are split before escapes are read, so a
                // value cannot contain one.
                if (p.empty())
                    values.emplace_back(std::nullopt);
                else
                    values.emplace_back(Unescape(source, line, p));
            }
            // The line goes with the values because their types are checked only when the rows are
            // stored.
            doc.itens.emplace_back(line, std::move(values));
        } else {
            doc.fields.push_back({line, name, Unescape(source, line, value)});
        }
    }
    return doc;
}

void StoreDocumentRows(dbengine::Session& session, const CertificateDocument& doc) {
    using dbengine::Value;
    {
        // Checked before anything is deleted, and reported at the empresa line.
        auto st = session.Prepare("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E");
        st->Bind("E", Value::Integer(doc.empresa));
        st->Open();
        if (!st->Next() || st->Get(0).AsNumber() == 0)
            Fail(doc.source, doc.empresa_line,
                 "empresa " + std::to_string(doc.empresa) + " names no company of the database");
    }
    // Key 0 holds this document's order numbers; the earlier ones are removed so that only its own
    // remain.
    session.Execute("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 0");
    for (int pedido : doc.pedidos)
        session.Execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :NUMERO)",
                        {{"NUMERO", Value::Integer(pedido)}});
    session.Execute("DELETE FROM KORVA.CERTIFICADO_ITEM_HOST");
    // The table has been emptied by now, so a document without items leaves no rows of an earlier
    // one.
    if (doc.itens.empty()) return;

    // Only the table's own columns reach the statement; everything typed is bound.
    std::map<std::string, dbengine::ColumnKind> known;
    {
        // The condition is never true: the query returns no rows and serves only to learn the
        // column names and kinds.
        auto st = session.Prepare("SELECT * FROM KORVA.CERTIFICADO_ITEM_HOST WHERE 1 = 0");
        st->Open();
        for (int i = 0; i < st->ColumnCount(); ++i) known[UpperCase(st->Column(i).Name)] = st->Column(i).Kind;
    }
    // Columns PRODUTO and PESO give "LINHA, PRODUTO, PESO" with ":LINHA, :P0, :P1". Parameters are
    // numbered by position and the loop over the values binds the same numbers, so both must count
    // alike.
    std::string columns = "LINHA", params = ":LINHA";
    for (size_t i = 0; i < doc.colunas.size(); ++i) {
        const std::string& c = doc.colunas[i];
        // LINHA exists in the table but is numbered here, and a document naming it would put the
        // column in the statement twice.
        if (!known.count(c) || c == "LINHA")
            Fail(doc.source, doc.colunas_line, "the document rows have no column " + c);
        columns += ", " + c;
        params += ", :P" + std::to_string(i);
    }
    const std::string sql = "INSERT INTO KORVA.CERTIFICADO_ITEM_HOST (" + columns + ") VALUES (" + params + ")";
    int linha = 0;
    for (const auto& [line, values] : doc.itens) {
        // Rows are numbered from 1 in document order, apart from their line numbers in the text.
        std::vector<std::pair<std::string, Value>> binds = {{"LINHA", Value::Integer(++linha)}};
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string& c = doc.colunas[i];
            // Stays as constructed when the document gave no value, and is bound all the same,
            // since the statement names every column.
            Value v;
            if (values[i]) {
                double n = 0;
                // The column's kind in the table decides how the text is read; a kind other than
                // number or date takes it unchanged.
                if (known[c] == dbengine::ColumnKind::Number) {
                    if (!ParseNumber(*values[i], n))
                        Fail(doc.source, line, c + " expects a number, not \"" + *values[i] + "\"");
                    v = Value::Number(n);
                } else if (known[c] == dbengine::ColumnKind::Date) {
                    if (!ParseDate(*values[i], n)) Fail(doc.source, line, c + " expects a date as DD/MM/YYYY");
                    v = Value::Date(n);
                } else {
                    v = Value::Text(*values[i]);
                }
            }
            binds.emplace_back("P" + std::to_string(i), v);
        }
        session.Execute(sql, binds);
    }
}

namespace {

// The sum of a column over the document's rows, nulls as 0; nothing when the rows have no such column.
std::optional<double> SumOf(const CertificateDocument& doc, const std::string& column) {
    // The names were stored in upper case, so column must be given that way too.
    const auto at = std::find(doc.colunas.begin(), doc.colunas.end(), column);
    if (at == doc.colunas.end()) return std::nullopt;
    const auto i = static_cast<size_t>(at - doc.colunas.begin());
    double sum = 0;
    for (const auto& [line, values] : doc.itens) {
        double n = 0;
        // Text that is no number adds nothing: values 10.5, none and 2 sum to 12.5.
        if (values[i] && ParseNumber(*values[i], n)) sum += n;
    }
    return sum;
}

// Asks whether the field was typed, whatever its value, so a typed total of 0 still counts as
// given.
bool Names(const CertificateDocument& doc, const std::string& field) {
    return std::any_of(doc.fields.begin(), doc.fields.end(), [&](const auto& f) { return f.name == field; });
}

}  // namespace

void ApplyDocument(const CertificateDocument& doc, TF_CertificadoInspecao& form) {
    ApplyFields(doc, form, CertificadoFields());
    // The host's form keeps the document's totals as the clerk's screen shows them.
    if (!Names(doc, "quantidadeTotal"))
        if (auto q = SumOf(doc, "QUANTIDADE")) form.FQuantidadeTotal = *q;
    // A typed total wins over the sum. With weights 10.5 and 2 and no pesoTotal the form gets
    // 12.5; without a PESO column it keeps the value it had.
    if (!Names(doc, "pesoTotal"))
        if (auto p = SumOf(doc, "PESO")) form.FPesoTotal = *p;
    form.AbreConsultas(doc.empresa);
    // The selection acts on the query's current row, so the cursor visits each order in turn and
    // all of them end up selected.
    for (form.Q_Pedidos->First(); !form.Q_Pedidos->Eof(); form.Q_Pedidos->Next())
        form.DBGrid2->SelectedRows.SetCurrentRowSelected(true);
    // The loop ends past the last row, so the cursor is put back on the first order before the
    // form is used.
    form.Q_Pedidos->First();
}

// Sets no totals and selects no rows: the fields are applied and the queries opened for the
// company.
void ApplyDocument(const CertificateDocument& doc, TF_CertificadoInspecaoAvulsa& form) {
    ApplyFields(doc, form, AvulsoFields());
    form.AbreConsultas(doc.empresa);
}

}  // namespace host

// Values on their way to the backend: every bound value converted to the column it meets; declared column types.
#include <cmath>
#include <cstdlib>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

// The value of the i-th parameter that is a caller's value or a hidden literal (a literal's text in `literal`).
const Value* BoundValue(StatementImpl& m, size_t i, Value& literal) {
    // The first byte of a parameter's name tells its source: \x01 and \x03 are followed by a
    // decimal index into Literals or Numbers, and other names are looked up with Find. Callers
    // handle \x02 themselves before coming here. A literal's result points into the caller's
    // `literal`, so the next call that fills it overwrites the value.
    const std::string& name = m.Tr->ParamNames[i];
    if (name[0] == '\x01') {
        literal = Value::Text(m.Tr->Literals[size_t(std::atoi(name.c_str() + 1))]);
        return &literal;
    }
    if (name[0] == '\x03') return &m.Tr->Numbers[size_t(std::atoi(name.c_str() + 1))];
    return m.Find(name);
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "ação" is 6 bytes but counts
// as 4.
size_t CharCount(const std::string& t) {
    size_t chars = 0;
    for (unsigned char c : t) chars += (c & 0xC0) != 0x80;
    return chars;
}

}  // namespace

// Throws a fuller error in place of e, naming the first written column whose text is too long. It
// returns normally when e has another code, already quotes a name, or no such column is found, so
// the caller still has e to deal with.
void NameTooLongColumn(StatementImpl& m, const Error& e) {
    if (e.Code() != ora::kValueTooLargeForColumn.Code || std::string(e.what()).find('"') != std::string::npos ||
        !m.Conv)
        return;
    const auto& names = m.Tr->ParamNames;
    Value literal;
    // Conv is offset by one: parameter i is described by entry i + 1, the same number Bind takes
    // as its position.
    for (size_t i = 0; i < names.size() && i + 1 < m.Conv->size(); ++i) {
        const ColumnInfo& c = (*m.Conv)[i + 1];
        // A written column's name is "SCHEMA.TABLE.COLUMN" (ColumnKinds); a compared one's is the column alone.
        if (names[i][0] == '\x02' || c.Name.find('.') == std::string::npos || c.Length <= 0) continue;
        const Value* v = BoundValue(m, i, literal);
        if (v && v->Type() == ValueType::Text && CharCount(*v->TextPtr()) > size_t(c.Length))
            throw OraError(ora::kValueTooLargeForColumn, {QuoteDotted(c.Name), std::to_string(c.Length)});
    }
}

// Order matters here: nulls go first, then text becomes a date or number, and only then is the
// scale applied, so a number that arrived as text is rounded too.
void BindAll(SessionImpl& s, StatementImpl& m) {
    m.Cur->Reset();
    const auto& names = m.Tr->ParamNames;
    Value literal;
    // Stands in when the statement has no Conv, so the size checks below give Unknown for every
    // parameter.
    static const std::vector<ColumnInfo> kNoColumns;
    const std::vector<ColumnInfo>& conv = m.Conv ? *m.Conv : kNoColumns;
    for (size_t i = 0; i < names.size(); ++i) {
        const Value* bound;
        if (names[i][0] == '\x02') {
            // the scale of the NUMBER(p,s) column an expression is written into
            const ColumnInfo* c = i + 1 < conv.size() ? &conv[i + 1] : nullptr;
            m.Cur->Bind(int(i + 1),
                        c && c->Kind == ColumnKind::Number && c->Scale >= 0 ? Value::Integer(c->Scale) : Value());
            continue;
        } else {
            bound = BoundValue(m, i, literal);
        }
        // A null pointer means the parameter was never given a value; a value that is null passes
        // on to the next test.
        if (!bound) throw OraError(ora::kNotAllVariablesBound);
        ColumnKind k = i + 1 < conv.size() ? conv[i + 1].Kind : ColumnKind::Unknown;
        if (bound->IsNull() && k != ColumnKind::Unknown) {
            m.Cur->BindNull(int(i + 1), k);
            continue;
        }
        Value converted;
        if (bound->Type() == ValueType::Text && k == ColumnKind::Date) {
            double d;
            const std::string& t = *bound->TextPtr();
            // ISO text is tried first, then the session's date format.
            if (!IsoToDate(t, d)) {
                // The client writes a date with its time only when the time is not midnight.
                try {
                    d = CharToDate(t, s.DateFormat());
                } catch (const Error& e) {
                    // Only 1830, text left over after the format was used up, earns a second try
                    // with the time; other errors reach the caller.
                    if (e.Code() != 1830) throw;
                    d = CharToDate(t, s.DateFormat() + " HH24:MI:SS");
                }
            }
            converted = Value::Date(d);
            bound = &converted;
        } else if (bound->Type() == ValueType::Text && k == ColumnKind::Number) {
            double n;
            try {
                n = CharToNumber(*bound->TextPtr(), s.DecimalChar());
            } catch (const Error&) {
                // Retries with a point when the session's decimal character fails; a second
                // failure is thrown.
                n = CharToNumber(*bound->TextPtr(), '.');
            }
            converted = Value::Number(n);
            bound = &converted;
        }
        if (k == ColumnKind::Number && bound->Type() == ValueType::Number && conv[i + 1].Scale >= 0) {
            // A NUMBER(p,s) column keeps s decimals, rounded as the server rounds.
            double v = bound->AsNumber(), scale = std::pow(10.0, conv[i + 1].Scale);
            double scaled = v * scale;
            // With scale 2, 12.345 scales to 1234.5, is rounded to 1235 and bound as 12.35, while
            // 12.34 is already whole at that scale and is bound unchanged below.
            if (std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::fabs(scaled))) {
                m.Cur->Bind(int(i + 1), Value::Number(Round15(std::round(Round15(scaled)) / scale)));
                continue;
            }
        }
        if (k == ColumnKind::Char && bound->Type() == ValueType::Text && conv[i + 1].Scale == 0) {
            // CHAR(n) keeps its value padded with blanks to n characters.
            const std::string& t = *bound->TextPtr();
            const size_t chars = CharCount(t);
            // For CHAR(5), "ab" gains three blanks; text already at or over the length is bound as
            // it is.
            if (chars < size_t(conv[i + 1].Length)) {
                m.Cur->Bind(int(i + 1), Value::Text(t + std::string(size_t(conv[i + 1].Length) - chars, ' ')));
                continue;
            }
        }
        m.Cur->Bind(int(i + 1), *bound);
    }
}

// Without a declaration only the name is set, and a type matching no branch below keeps the
// default kind.
ColumnInfo ParseDeclaredType(const std::string& name, const char* decl) {
    ColumnInfo c;
    c.Name = name;
    if (!decl) return c;
    std::string d = UpperAscii(decl);
    c.DeclaredType = d;
    std::string base = d.substr(0, d.find('('));
    int a = 0, b = -1;
    size_t open = d.find('(');
    if (open != std::string::npos) {
        // atoi stops at the comma, so "NUMBER(10,2)" gives a = 10 and b = 2.
        a = std::atoi(d.c_str() + open + 1);
        size_t comma = d.find(',', open);
        if (comma != std::string::npos) b = std::atoi(d.c_str() + comma + 1);
    }
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT" || base == "INTEGER" ||
        base == "INT" || base == "SMALLINT" || base == "BINARY_DOUBLE" || base == "BINARY_FLOAT" || base == "REAL") {
        c.Kind = ColumnKind::Number;
        c.Precision = a;
        // NUMBER gives -1, which keeps BindAll from rounding; NUMBER(10) gives 0 and NUMBER(10,2)
        // gives 2.
        c.Scale = open == std::string::npos ? -1 : (b < 0 ? 0 : b);
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") c.Precision = 38, c.Scale = 0;
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2") {
        c.Kind = ColumnKind::Varchar;
        c.Length = a;
    } else if (base == "CHAR" || base == "NCHAR") {
        c.Kind = ColumnKind::Char;
        // CHAR with no length holds one character.
        c.Length = a ? a : 1;
    } else if (base == "DATE" || base.rfind("TIMESTAMP", 0) == 0) {
        // The prefix test also accepts longer forms such as TIMESTAMP WITH TIME ZONE.
        c.Kind = ColumnKind::Date;
    } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
        c.Kind = ColumnKind::Blob;
        c.Length = a;
    } else if (base == "CLOB" || base == "NCLOB" || base == "LONG") {
        c.Kind = ColumnKind::Clob;
    }
    return c;
}

}  // namespace dbengine

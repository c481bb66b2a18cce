/*
 * Gathers the helpers shared by the library's forms: text conversion, small one-shot queries,
 * dataset checks and control lookup. The query helpers take a fresh query from kit::CallQuery,
 * read what they need and let it go on return; AbreConsulta instead hands an open query to its
 * caller. Several of them depend on the session's current company, which the shared data module
 * sets. ValidaCamposObrigatorios combines the control helpers: it finds the control of an empty
 * field, focuses it, names it by its label and aborts the operation.
 */
#include "framework/U_KORVA.h"

#include <exception>

#include "framework/kit/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace {

// "SELECT coluna FROM tabela WHERE chave = :1" and the optional condition line.
void MontaConsultaCampo(TQuery& q, std::string_view tabela, std::string_view coluna, std::string_view coluna_chave,
                        std::string_view condicao) {
    // Bind variables can hold values but not names, so the table, the columns and the condition
    // become statement text and only the key is bound.
    q.SQL().Add("SELECT " + std::string(coluna) + " FROM " + std::string(tabela) + " WHERE " +
                std::string(coluna_chave) + " = :1");
    // The parentheses keep an OR inside the condition: without them "A = 1 OR B = 2" would also
    // return rows of other keys.
    if (!condicao.empty()) q.SQL().Add("AND (" + std::string(condicao) + ")");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Any other character counts as the digit 0, so HexParaString does not raise on malformed
    // input.
    return 0;
}

bool IsBlank(char32_t c) {
    return c <= ' ';
}

bool IsFieldControl(TControl* c, std::string_view campo) {
    const vcl::FieldControl* fc = nullptr;
    if (auto* e = dynamic_cast<TDBEdit*>(c))
        fc = e;
    else if (auto* m = dynamic_cast<TDBMemo*>(c))
        fc = m;
    else if (auto* l = dynamic_cast<TDBLookupComboBox*>(c))
        fc = l;
    else if (auto* s = dynamic_cast<TcxDBSpinEdit*>(c))
        fc = s;
    // A control of a class not tested above is never matched, even if it shows the field. The name
    // comparison is case-sensitive.
    return fc && fc->DataField() == campo;
}

}  // namespace

// Writes the text as UTF-16 code units, low byte first, in four hexadecimal digits per unit: "A"
// gives "4100". HexParaString reads this same layout.
std::string StringParaHex(std::string_view texto) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    auto byte = [&](unsigned b) {
        out += kDigits[(b >> 4) & 0xF];
        out += kDigits[b & 0xF];
    };
    auto unit = [&](unsigned u) {
        byte(u & 0xFF);
        byte((u >> 8) & 0xFF);
    };
    for (char32_t cp : ToCodePoints(texto)) {
        if (cp >= 0x10000) {
            // Characters beyond the 16-bit range take two units: U+1F600 leaves v = 0xF600, so the
            // units are D83D and DE00 and the output is "3DD800DE".
            const unsigned v = static_cast<unsigned>(cp) - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(static_cast<unsigned>(cp));
        }
    }
    return out;
}

std::string HexParaString(std::string_view hex) {
    std::vector<unsigned> units;
    // A tail of fewer than four digits makes no unit and is dropped.
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
        const unsigned lo = static_cast<unsigned>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
        const unsigned hi = static_cast<unsigned>(HexDigit(hex[i + 2]) * 16 + HexDigit(hex[i + 3]));
        // The low byte comes first: "E300" gives lo = 0xE3 and hi = 0, so the unit is 0x00E3.
        units.push_back(lo | (hi << 8));
    }
    std::u32string cps;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Reverses the split in StringParaHex: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra increment then skips the low half, which would otherwise be read
            // again as a lone surrogate.
            cps += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            cps += U'\uFFFD';  // a lone surrogate has no character of its own
        } else {
            cps += static_cast<char32_t>(u);
        }
    }
    return FromCodePoints(cps);
}

std::string RetornaNomeEmpresa(double codigo_empresa) {
    // Zero and negative codes stand for all companies and need no query.
    if (codigo_empresa <= 0) return "<Todas>";
    auto q = kit::CallQuery();
    q->SQL().Add("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    q->Open();
    return AnsiUpperCase(q->FieldByName("NOME")->AsString());
}

std::unique_ptr<TBitmap> RetornaLogotipoEmpresa() {
    // The logo only decorates reports: whatever goes wrong, the report prints without it.
    try {
        auto q = kit::CallQuery();
        q->SQL().Add("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA");
        // The company is the session's current one, as set on connect or through SetEmpresa, so
        // the logo follows a change of company.
        q->SQL().Add(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA");
        q->Open();
        if (q->IsEmpty()) return nullptr;
        TField* f = q->FieldByName("LOGOTIPO");
        if (f->IsNull()) return nullptr;
        const std::string bytes = f->AsString();
        auto bmp = std::make_unique<TBitmap>();
        // The copy goes by length, so zero bytes inside the picture do not cut it short.
        bmp->LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return bmp;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string RetornaUsuario() {
    auto q = kit::CallQuery();
    // USER is a reserved word in Oracle, so the alias needs its quotes.
    q->SQL().Add("select user \"USER\" from dual");
    q->Open();
    return q->FieldByName("USER")->AsString();
}

// Returns Null when no row has the key. When several rows have it, the first one fetched counts,
// and no order is set. The key is bound as text here, while RetornaCampos binds the variant as it
// is.
Variant RetornaCampo(std::string_view tabela, std::string_view coluna, std::string_view coluna_chave,
                     std::string_view condicao, const Variant& valor_chave) {
    auto q = kit::CallQuery();
    MontaConsultaCampo(*q, tabela, coluna, coluna_chave, condicao);
    q->ParamByName("1")->SetAsString(VarToStr(valor_chave));
    q->Open();
    if (q->IsEmpty()) return Null();
    return q->Fields()[0]->Value();
}

std::unique_ptr<TParams> RetornaCampos(std::string_view tabela, std::string_view colunas, std::string_view coluna_chave,
                                       std::string_view condicao, const Variant& valor_chave) {
    auto q = kit::CallQuery();
    MontaConsultaCampo(*q, tabela, colunas, coluna_chave, condicao);
    q->ParamByName("1")->SetValue(valor_chave);
    q->Open();
    if (q->IsEmpty()) return nullptr;
    auto params = std::make_unique<TParams>();
    for (int i = 0; i < q->FieldCount(); ++i) {
        TField* f = q->Fields()[i];
        TParam* p = params->CreateParam(f->DataType(), f->FieldName(), ptInputOutput);
        // The parameters keep the field's type but receive its value as text, with an empty string
        // for a null. They hold their own values, so the result outlives the query.
        p->SetValue(Variant(f->IsNull() ? std::string() : f->AsString()));
    }
    return params;
}

Variant RetornaConfiguracao(std::string_view coluna) {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT " + std::string(coluna) + " FROM KORVA.CONFIG_KORVA");
    q->Open();
    if (q->IsEmpty()) return Null();
    return q->Fields()[0]->Value();
}

Variant RetornaEmpresa() {
    auto q = kit::CallQuery();
    q->SQL().Add("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
    q->Open();
    return Variant(q->FieldByName("EMPRESA")->AsInteger());
}

void SubstituiTextoLinhas(TQuery& query, std::string_view procura, std::string_view troca) {
    TStringList linhas;
    linhas.Assign(query.SQL());
    // The replacement works line by line, so a search text that spans two SQL lines is not found.
    for (int i = 0; i < linhas.Count(); ++i) linhas.Put(i, SubstituiTexto(linhas[i], procura, troca));
    query.SetSQL(linhas);
}

double ProximoSequencial(std::string_view sequence) {
    const std::string nome = Trim(sequence);
    try {
        auto q = kit::CallQuery();
        // NEXTVAL advances the sequence even if the caller later rolls back, so numbers can be
        // skipped but are not given out twice.
        q->SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

TDateTime RetornaDataServidor() {
    auto q = kit::CallQuery();
    q->SQL().Add("select sysdate \"Data\" from dual");
    q->Open();
    return q->FieldByName("Data")->AsDateTime();
}

// Compares new with old values while editing, and while inserting counts any filled field as a
// change, defaults included. Without an active dataset or a record the answer is false.
bool RegistroAlterado(TDataSet* dataset) {
    if (!dataset || !dataset->Active() || dataset->IsEmpty()) return false;
    for (int i = 0; i < dataset->FieldCount(); ++i) {
        TField* f = dataset->Fields()[i];
        if (f->IsBlob()) {
            // Blobs are judged by their Modified flag, which spares comparing their contents.
            if (auto* b = dynamic_cast<TBlobField*>(f); b && b->Modified) return true;
            continue;
        }
        if (dataset->State() == dsEdit) {
            // VarToStr turns a null into an empty string, so going from null to empty text is not
            // a change.
            if (VarToStr(f->NewValue()) != VarToStr(f->OldValue())) return true;
        } else if (dataset->State() == dsInsert) {
            if (!f->IsNull()) return true;
        }
    }
    return false;
}

void LimpaClausulaIn(int chave) {
    auto q = kit::CallQuery();
    q->SQL().Add("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q->ParamByName("Chave")->SetAsInteger(chave);
    q->ExecSQL();
}

// Adds one value under the key and keeps those already there. A caller that reuses a key runs
// LimpaClausulaIn first, or the old values stay in the list.
void InsereClausulaIn(int chave, const Variant& valor) {
    std::string coluna;
    // The variant's type picks the column that stores the value. A type not listed, a null
    // included, raises before any statement runs.
    switch (VarType(valor)) {
        case varSmallint:
        case varInteger:
        case varSingle:
        case varDouble:
        case varCurrency:
        case varByte:
            coluna = "NUMERO ) ";
            break;
        case varDate:
            coluna = "DATA )";
            break;
        case varString:
        case varOleStr:
        case varUString:
            coluna = "CARACTER ) ";
            break;
        default:
            throw Exception("Tipo de dado inválido!");
    }
    auto q = kit::CallQuery();
    q->SQL().Add("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ");
    q->SQL().Add(coluna);
    q->SQL().Add("VALUES ( :CHAVE , :DADOS )");
    q->ParamByName("CHAVE")->SetAsInteger(chave);
    // The value is bound as text for all three columns, so Oracle converts numbers and dates by
    // the session's NLS settings.
    q->ParamByName("DADOS")->SetAsString(VarToStr(valor));
    q->ExecSQL();
}

std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca) {
    // An empty search text would match at each position without advancing, and the loop would not
    // end.
    if (procura.empty()) return std::string(texto);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = texto.find(procura, pos);
        if (hit == std::string_view::npos) break;
        out.append(texto.substr(pos, hit - pos));
        out.append(troca);
        // The search resumes after the match in the source, so inserted text is not searched
        // again: replacing "a" by "aa" in "aba" gives "aabaa" and ends.
        pos = hit + procura.size();
    }
    out.append(texto.substr(pos));
    return out;
}

// Trims each line and joins them with one space: "  select a", CR LF, "  from b" becomes "select a
// from b". Blanks inside a line stay, and a blank line between two others leaves a second space.
std::string JuntaLinhas(std::string_view texto) {
    std::string out;
    std::size_t i = 0;
    auto add_line = [&](std::string_view linha) {
        std::size_t a = 0, b = linha.size();
        while (a < b && IsBlank(static_cast<unsigned char>(linha[a]))) ++a;
        while (b > a && IsBlank(static_cast<unsigned char>(linha[b - 1]))) --b;
        out.append(linha.substr(a, b - a));
        out += ' ';
    };
    std::size_t start = 0;
    while (i < texto.size()) {
        if (texto[i] == '\r' || texto[i] == '\n') {
            add_line(texto.substr(start, i - start));
            // CR LF is one line break; without this step it would add an empty line.
            if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < texto.size()) add_line(texto.substr(start));
    std::size_t a = 0, b = out.size();
    while (a < b && out[a] == ' ') ++a;
    while (b > a && out[b - 1] == ' ') --b;
    return out.substr(a, b - a);
}

TQuery* AbreConsulta(TQuery*& query, std::string_view sql) {
    // The query has no owner, so the caller must free it. The pointer passed in is overwritten
    // without being freed, so an earlier query has to be released before the call.
    query = new TQuery(nullptr);
    // The caller never receives a query that did not open, so nothing is left to free.
    vcl::ScopeFail undo([&] {
        delete query;
        query = nullptr;
    });
    query->SetDatabaseName("data_base");
    query->SQL().Clear();
    query->SQL().Add(std::string(sql));
    query->Open();
    return query;
}

// Lays the buttons out by Tag from 0 up to the control count less one; a tag outside that range
// leaves its button where it is. Hidden buttons take no room: widths 23, 23 (hidden) and 23 put
// the visible ones at 0 and 23. Of several with the same tag only the first is placed.
void OrdenaBotoesToolBar(TToolBar* toolbar) {
    const int n = toolbar->ControlCount();
    int posicao = 0;
    for (int tag = 0; tag < n; ++tag) {
        for (int i = 0; i < n; ++i) {
            TControl* c = toolbar->Controls(i);
            if (c->Tag != tag) continue;
            if (c->Visible()) {
                c->Left = posicao;
                posicao += c->Width;
            }
            break;
        }
    }
}

void FocaControle(TWinControl* controle) {
    std::vector<TWinControl*> cadeia;
    // Collects the control and its parents below the form, then walks them from the outside in.
    // The tab page has to be active before anything on it can take the focus, and the wanted
    // control comes last and keeps it.
    for (TWinControl* c = controle; c && !dynamic_cast<TCustomForm*>(c); c = c->Parent()) cadeia.push_back(c);
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it) {
        TWinControl* c = *it;
        if (auto* tab = dynamic_cast<TTabSheet*>(c); tab && tab->PageControl()) tab->PageControl()->SetActivePage(tab);
        if (c->CanFocus()) c->SetFocus();
    }
}

TWinControl* LocalizaControleCampo(TWinControl* container, std::string_view campo) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && w->ControlCount() > 0) {
            // Children are searched before the container itself, to any depth, and the first match
            // wins.
            if (TWinControl* hit = LocalizaControleCampo(w, campo)) return hit;
        }
        if (w && IsFieldControl(c, campo)) return w;
    }
    return nullptr;
}

TLabel* LocalizaLabelControle(TWinControl* container, TWinControl* controle) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && w->ControlCount() > 0) {
            if (TLabel* hit = LocalizaLabelControle(w, controle)) return hit;
        }
        if (auto* l = dynamic_cast<TLabel*>(c); l && l->FocusControl.get() == controle) return l;
    }
    return nullptr;
}

// Reports only the first empty field, in the order of campos. Without a container, or with no
// control found for the field, the message uses the field's name and the focus does not move.
void ValidaCamposObrigatorios(TDataSet* dataset, const std::vector<std::string>& campos, TWinControl* container) {
    TField* vazio = nullptr;
    for (const auto& nome : campos) {
        TField* f = dataset->FieldByName(nome);
        if (f->IsNull() || f->AsString().empty()) {
            vazio = f;
            break;
        }
    }
    if (!vazio) return;
    std::string nome = vazio->FieldName();
    if (TWinControl* controle = container ? LocalizaControleCampo(container, vazio->FieldName()) : nullptr) {
        FocaControle(controle);
        if (controle->Parent()) {
            // The search covers only the control's direct parent and what lies within it, so a
            // label placed further out is not found and the field name stays.
            if (TLabel* rotulo = LocalizaLabelControle(controle->Parent(), controle)) nome = rotulo->Caption;
        }
    }
    MessageDlg("Atenção! O Campo " + nome + " deve ser preenchido. Por favor verifique!", mtError, mbOK);
    // Abort raises the VCL's silent exception: the caller's save stops without a second error
    // message.
    Abort();
}

// Takes the session parameters out of the table: each row becomes a NAME=value line in n_value
// order, and the rows are then deleted, so a second call finds none of them. The asterisks are
// plain characters to LIKE; only % is a wildcard. A failure on the way leaves texto unchanged.
void LeParametrosSessao(std::string& texto) {
    TStringList linhas;
    auto q = kit::CallQuery();
    q->SQL().Add("select * from korva.korva_session where name like '*BDE*%' order by n_value");
    q->Open();
    while (!q->Eof()) {
        linhas.Add(SubstituiTexto(q->FieldByName("name")->AsString(), "*BDE*", "") + "=" +
                   q->FieldByName("c_value")->AsString());
        q->Next();
    }
    q->Close();
    std::string out;
    for (int i = 0; i < linhas.Count(); ++i) {
        if (i > 0) out += "\r\n";
        out += linhas[i];
    }
    q->SQL().Clear();
    q->SQL().Add("delete korva.korva_session where name like '*BDE*%'");
    q->ExecSQL();
    texto = out;
}

// This is an ordinary function, so both values are evaluated before the choice; an expression
// valid only under the condition must not be passed.
Variant IIF(const Variant& condicao, const Variant& verdadeiro, const Variant& falso) {
    return condicao.AsBoolean() ? verdadeiro : falso;
}

bool RecursoApiHabilitado(std::string_view nome_api, std::string_view nome_recurso) {
    auto q = kit::CallQuery();
    q->SQL().Add("select 1 from KORVA_MAT.INTEGRACAO_RECURSO r, KORVA_MAT.INTEGRACAO_API a");
    q->SQL().Add(" where r.id_integracao_api = a.id_integracao_api");
    q->SQL().Add("   and upper(r.nome_recurso) = upper(:NomeRecurso)");
    // The API matches on part of its name, the resource on its whole name. An empty nome_api is
    // null to Oracle and leaves '%%', which matches any API that has a name.
    q->SQL().Add("   and upper(a.nome) like '%' || upper(:nomeApi) || '%'");
    q->SQL().Add("   and a.url is not null");
    q->ParamByName("NomeRecurso")->SetAsString(std::string(nome_recurso));
    q->ParamByName("nomeApi")->SetAsString(std::string(nome_api));
    q->Open();
    return !q->IsEmpty();
}

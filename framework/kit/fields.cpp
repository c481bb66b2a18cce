/*
 * Builds queries on the host's connection, sources over datasets and the F3 link between a field
 * and its search button. Each way of passing a statement ends in SetText, which replaces the
 * query's lines. Query and Source build components of the form, while CallQuery returns a pointer
 * that frees its query; none of them opens it.
 */
#include "framework/kit/fields.h"

#include "framework/kit/query.h"
#include "platform/vcl/menus.h"

namespace kit {

namespace {

constexpr std::string_view kHostDatabase = "Data_Base";

// A line without breaks is one line, even an empty one; a text with breaks gives its lines as SetText
// reads them.
template <class Lines>
void SetText(TStrings& sql, const Lines& lines) {
    sql.Clear();
    for (const auto& line : lines) {
        const std::string_view text(line);
        if (text.find_first_of("\r\n") == std::string_view::npos) {
            sql.Add(std::string(text));
            continue;
        }
        // Split apart from sql, so the lines already gathered stay: "a\nb", "", "c" gives the four
        // lines a, b, an empty one and c.
        TStringList split;
        split.SetText(text);
        for (const std::string& l : split.ToVector()) sql.Add(l);
    }
}

}  // namespace

void SetLines(TStrings& sql, std::initializer_list<std::string_view> lines) {
    SetText(sql, lines);
}

TQuery* Query(TComponent& form, std::string_view name, std::initializer_list<std::string_view> lines) {
    // Capturing the list copies no strings, only a view of the caller's array, so this step has to
    // run before the call returns.
    return Make<TQuery>(form, name, {}, [lines](TQuery& q) {
        q.SetDatabaseName(std::string(kHostDatabase));
        SetLines(q.SQL(), lines);
    });
}

TQuery* Query(TComponent& form, std::string_view name, std::span<const char* const> lines) {
    return Make<TQuery>(form, name, {}, [lines](TQuery& q) {
        q.SetDatabaseName(std::string(kHostDatabase));
        SetText(q.SQL(), lines);
    });
}

TDataSource* Source(TComponent& form, std::string_view name, TDataSet* data) {
    return Make<TDataSource>(form, name, {}, [data](TDataSource& d) { d.SetDataSet(data); });
}

std::unique_ptr<TQuery> CallQuery(std::initializer_list<std::string_view> lines) {
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName(std::string(kHostDatabase));
    SetText(q->SQL(), lines);
    return q;
}

std::unique_ptr<TQuery> CallQuery(const std::vector<std::string>& lines, TComponent* owner) {
    auto q = std::make_unique<TQuery>(owner);
    q->SetDatabaseName(std::string(kHostDatabase));
    SetText(q->SQL(), lines);
    return q;
}

void SearchKey(TWinControl* field, TControl* button) {
    static const WORD kSearchKey = TextToShortCut("F3");
    button->SearchFields.emplace_back(field);
    // Replaces the field's earlier key handler, so the last button linked to a field is the one F3
    // presses. The reference is tested because the button may be freed before the field.
    field->OnKeyDown = [target = vcl::Ref<TControl>(button)](TObject*, WORD& Key, TShiftState) {
        if (Key == kSearchKey && target && target->Enabled()) target->Click();
    };
}

}  // namespace kit

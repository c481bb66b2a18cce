#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "framework/kit/builder.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/cx_db_editors.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"

// Declaring the data-aware part of a form: controls on the fields of a source, the labels that name
// them, the pages they sit on, and the queries and sources behind them. Each is one call beside Make,
// with the same Props and the same last step for what only the class knows.
namespace kit {

// A data-aware control on a field of a source. A control that can take the focus is a tab stop, as
// every field of a record form is, unless the properties say otherwise. What only the class knows (a
// combo's style, a radio group's values) is set before the control first reads its field.
template <class T, class P>
T* Field(TComponent& form, std::string_view name, P* parent, TDataSource* source, std::string_view field,
         const Props& props = {}, const std::function<void(T&)>& before_binding = {}) {
    T* c = form.Own<T>(name, parent);
    if constexpr (requires { c->TabStop = true; }) c->TabStop = true;
    Apply(*c, props);
    if (before_binding) before_binding(*c);
    c->SetDataSource(source);
    c->SetDataField(field);
    return c;
}

// A check box on a field that holds checked or unchecked ("1" and "0", the flags of the schema).
template <class P>
TDBCheckBox* Check(TComponent& form, std::string_view name, P* parent, TDataSource* source, std::string_view field,
                   const Props& props = {}, std::string_view checked = "1", std::string_view unchecked = "0") {
    auto* c = Field<TDBCheckBox>(form, name, parent, source, field, props);
    c->ValueChecked = std::string(checked);
    c->ValueUnchecked = std::string(unchecked);
    return c;
}

// A look-up box on a field: the list comes from list, the key field is written to the field and the
// shown field is what the user reads.
template <class T, class P>
T* LookUp(TComponent& form, std::string_view name, P* parent, TDataSource* source, std::string_view field,
          TDataSource* list, std::string_view key, std::string_view shown, const Props& props = {},
          const std::function<void(T&)>& then = {}) {
    T* c = Field<T>(form, name, parent, source, field, props);
    if constexpr (requires { c->Properties.AddListColumn(std::string(shown)); }) {
        c->Properties.SetListSource(list);
        c->Properties.SetKeyFieldNames(std::string(key));
        c->Properties.AddListColumn(std::string(shown));
    } else {
        c->SetListSource(list);
        c->KeyField = std::string(key);
        c->ListField = std::string(shown);
    }
    if (then) then(*c);
    return c;
}

// A label naming a control (named may be null: a caption only): a windowed control is its FocusControl, which
// its accelerator focuses; a display-only one (a data-aware text) is the value it names.
template <class P>
TLabel* Label(TComponent& form, std::string_view name, P* parent, std::string_view caption, TControl* named,
              Props props = {}) {
    props.Caption = std::string(caption);
    auto* l = Make<TLabel>(form, name, parent, props);
    if (auto* windowed = dynamic_cast<TWinControl*>(named))
        l->FocusControl = windowed;
    else
        l->ValueControl = named;
    return l;
}

// The search button of a field: F3 in the field presses it while it is enabled, and it names the field among
// those it searches, so a presenter shows it beside them.
void SearchKey(TWinControl* field, TControl* button);

// A tab sheet, the next page of pages.
inline TTabSheet* Sheet(TComponent& form, std::string_view name, TPageControl* pages, std::string_view caption,
                        Props props = {}) {
    props.Caption = std::string(caption);
    return Make<TTabSheet>(form, name, pages, props);
}

// Sets the text of a statement from its lines; a line may itself hold several, separated by line breaks.
void SetLines(TStrings& sql, std::initializer_list<std::string_view> lines);

// A query of the form on the host's connection ("Data_Base") with its statement, written out or kept in
// a table of lines.
TQuery* Query(TComponent& form, std::string_view name, std::initializer_list<std::string_view> lines);
TQuery* Query(TComponent& form, std::string_view name, std::span<const char* const> lines);

// A data source of the form over a dataset.
TDataSource* Source(TComponent& form, std::string_view name, TDataSet* data);

}  // namespace kit

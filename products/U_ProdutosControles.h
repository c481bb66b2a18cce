#pragma once

#include <string>

#include "framework/kit/builder.h"
#include "platform/db/datasource.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"

// The registry's forms build their bound controls alike: a data-aware control on a field of a source, a
// check box of 1 and 0, a label that focuses its control, a page of a page control.
namespace produtos {

template <class T>
T* Campo(TComponent& form, const char* name, TWinControl* parent, const char* field, TDataSource* source) {
    T* c = kit::Make<T>(form, name, parent);
    if constexpr (requires { c->TabStop = true; }) c->TabStop = true;
    c->SetDataSource(source);
    c->SetDataField(field);
    return c;
}

inline TDBCheckBox* Caixa(TComponent& form, const char* name, TWinControl* parent, const char* caption,
                          const char* field, TDataSource* source) {
    auto* c = kit::Make<TDBCheckBox>(form, name, parent, {.Caption = caption, .TabStop = true});
    c->SetDataSource(source);
    c->SetDataField(field);
    c->ValueChecked = "1";
    c->ValueUnchecked = "0";
    return c;
}

inline TLabel* Rotulo(TComponent& form, const char* name, TWinControl* parent, const char* caption, TWinControl* foco) {
    auto* l = kit::Make<TLabel>(form, name, parent, {.Caption = caption});
    l->FocusControl = foco;
    return l;
}

inline TTabSheet* Pagina(TComponent& form, const char* name, TPageControl* pages, const char* caption) {
    auto* t = kit::Make<TTabSheet>(form, name, pages, {.Caption = caption});
    t->SetPageControl(pages);
    return t;
}

}  // namespace produtos

#pragma once

#include <string>

#include "platform/dbctrls/grid_pack.h"

namespace kit {

// A read-only column of the view over `field`, owned by the form, named after the view and the field.
inline TcxGridDBColumn* ViewColumn(TComponent* form, TcxGridDBTableView* view, const char* field, const char* caption,
                                   int width) {
    auto* c = form->Own<TcxGridDBColumn>(std::string(view->Name()) + field);
    c->SetParent(view);
    c->Caption = caption;
    c->DataBinding.FieldName = field;
    c->HeaderAlignmentHorz = taCenter;
    c->Width = width;
    c->Options.Editing = false;
    return c;
}

}  // namespace kit

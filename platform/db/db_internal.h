#pragma once

#include <utility>

#include "platform/db/db_types.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/variant.h"

namespace db {

// Runs an engine call; an engine error leaves as the data layer's EDBEngineError with the server's text.
template <class F>
auto EngineCall(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const dbengine::Error& e) {
        throw EDBEngineError(e.Code(), e.Text());
    }
}

// The field type of an engine column: NUMBER(p,0) as integers where they fit, DATE as date-time.
TFieldType FieldTypeOfColumn(const dbengine::ColumnInfo& column);

// A value of the engine as a variant of the field type's kind.
Variant VariantOfValue(const dbengine::Value& value, TFieldType type);

}  // namespace db

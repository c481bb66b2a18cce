#pragma once
// The ORA code a call raises, 0 when it succeeds: for tables of cases that expect an error or none.
#include <functional>

#include "platform/dbengine/engine.h"

namespace dbengine::testing {

inline int CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Code();
    }
    return 0;
}

}  // namespace dbengine::testing

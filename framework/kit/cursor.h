#pragma once

#include "platform/vcl/controls.h"

namespace kit {

// The wait cursor while a statement, a search or a sort runs; the cursor of before comes back when the
// scope ends, also on error.
class WaitCursor {
public:
    explicit WaitCursor(TCursor shape = crHourGlass);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    TCursor FPrevious;
};

}  // namespace kit

/*
 * Swaps the screen's cursor on construction and restores the saved one on destruction, so nested
 * scopes unwind in order.
 */
#include "framework/kit/cursor.h"

#include "platform/vcl/forms.h"

namespace kit {

WaitCursor::WaitCursor(TCursor shape) : FPrevious(Screen->Cursor()) {
    Screen->SetCursor(shape);
}

WaitCursor::~WaitCursor() {
    Screen->SetCursor(FPrevious);
}

}  // namespace kit

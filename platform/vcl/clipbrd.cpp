#include "platform/vcl/clipbrd.h"

#include "platform/vcl/presenter.h"

std::string TClipboard::AsText() const {
    return vcl::CurrentPresenter().ClipboardText();
}

void TClipboard::SetAsText(const std::string& text) {
    vcl::CurrentPresenter().SetClipboardText(text);
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

#pragma once

#include <string>

// The clipboard, through the presenter: Clipboard()->SetAsText("...").
class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
};

TClipboard* Clipboard();

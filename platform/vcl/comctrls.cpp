#include "platform/vcl/comctrls.h"

#include <algorithm>

#include "platform/vcl/forms.h"

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {}

TTabSheet::~TTabSheet() {
    BeginDestroy();
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    TWinControl::SetParent(pc);
    if (pc) pc->AddPage(this);
}

void TTabSheet::SetParent(TWinControl* parent) {
    if (auto* pc = dynamic_cast<TPageControl*>(parent)) {
        SetPageControl(pc);
        return;
    }
    if (FPageControl) FPageControl->RemovePage(this);
    TWinControl::SetParent(parent);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::~TPageControl() {
    BeginDestroy();
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
    FPages.clear();
}

void TPageControl::AddPage(TTabSheet* page) {
    page->FPageControl = this;
    FPages.push_back(page);
    if (!FActive)
        SetActivePage(page);
    else
        page->FVisible = false;
}

void TPageControl::RemovePage(TTabSheet* page) {
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    page->FPageControl = nullptr;
    page->FVisible = true;
    if (FActive == page) {
        FActive = nullptr;
        if (!FPages.empty() && !Destroying()) SetActivePage(FPages.front());
    }
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->FPageControl != this) return;
    if (page == FActive) return;
    TTabSheet* old = FActive;
    TCustomForm* form = ParentForm();
    const bool focus_on_old = form && old && form->FocusedControl() && old->ContainsControl(form->FocusedControl());
    FActive = page;
    if (page) page->FVisible = true;
    if (old) old->SetVisible(false);  // the focus leaves a page that is hidden
    // The focus that was on the page left goes to the first tab stop of the page in front, else to the
    // pages themselves, as the class library selects the first control of the page it changes to.
    if (!focus_on_old || !page || form->FocusedControl() || !form->Visible()) return;
    if (TWinControl* first = page->FindNextControl(nullptr, true, true, false))
        first->SetFocus();
    else if (CanFocus())
        SetFocus();
}

int TPageControl::ActivePageIndex() const {
    return FActive ? FActive->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
}

void TPageControl::UserSelectPage(TTabSheet* page) {
    if (!page || page == FActive) return;
    bool allow = true;
    vcl::Fire(OnChanging, this, allow);
    if (!allow) return;
    SetActivePage(page);
    vcl::Fire(OnChange, this);
}

void TTabControl::UserSelectTab(int index) {
    if (index < 0 || index >= Tabs.Count())
        throw EInvalidOperation("Tab " + std::to_string(index) + " does not exist in " + Name());
    if (index == FTabIndex) return;
    bool allow = true;
    vcl::Fire(OnChanging, this, allow);
    if (!allow) return;
    FTabIndex = index;
    vcl::Fire(OnChange, this);
}

#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/vcl/controls.h"

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TToolBar : public TWinControl {
    VCL_CLASS(TToolBar)
public:
    explicit TToolBar(TComponent* AOwner) : TWinControl(AOwner) { Align = alTop; }
    int ButtonWidth = 23, ButtonHeight = 22;
    bool Flat = false;
    bool ShowCaptions = false;
    void Describe(hostapi::ControlView& view) const override;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
    VCL_CLASS(TToolButton)
public:
    explicit TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {}
    TToolButtonStyle Style = tbsButton;
    bool Down = false;
    int ImageIndex = -1;
    void Describe(hostapi::ControlView& view) const override;
};

class TPageControl;

class TTabSheet : public TWinControl {
    VCL_CLASS(TTabSheet)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    // Joins the page control (as its last page) and takes it as its parent.
    void SetPageControl(TPageControl* pc);
    void SetParent(TWinControl* parent) override;
    int PageIndex() const;
    bool TabVisible = true;
    void Describe(hostapi::ControlView& view) const override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
};

// Pages in order; only the active one is showing, so controls of the other pages cannot take the focus.
class TPageControl : public TWinControl {
    VCL_CLASS(TPageControl)
public:
    explicit TPageControl(TComponent* AOwner) : TWinControl(AOwner) { TabStop = true; }
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return FActive; }
    // By the program: no change events.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    // The user clicks a tab: OnChanging may refuse, then the page changes and OnChange fires.
    void UserSelectPage(TTabSheet* page);
    void Describe(hostapi::ControlView& view) const override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActive = nullptr;
};

class TTabControl : public TWinControl {
    VCL_CLASS(TTabControl)
public:
    explicit TTabControl(TComponent* AOwner) : TWinControl(AOwner) { TabStop = true; }
    TStringList Tabs;
    int TabIndex() const { return FTabIndex < Tabs.Count() ? FTabIndex : -1; }
    // By the program: no change events.
    void SetTabIndex(int index) { FTabIndex = (index >= 0 && index < Tabs.Count()) ? index : -1; }
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    void UserSelectTab(int index);
    void Describe(hostapi::ControlView& view) const override;

private:
    int FTabIndex = -1;
};

class TProgressBar : public TWinControl {
    VCL_CLASS(TProgressBar)
public:
    explicit TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {}
    int Min = 0, Max = 100, Position = 0;
    void Describe(hostapi::ControlView& view) const override;
};

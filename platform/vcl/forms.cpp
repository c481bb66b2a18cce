#include "platform/vcl/forms.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/rtl/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/form_view.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/presenter.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/user_actions.h"

// ---- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    Color = clBtnFace;
    vcl::ScreenInstance()->AddForm(this);
}

TCustomForm::~TCustomForm() {
    BeginDestroy();
    if (FVisible) {
        FVisible = false;
        SendHidden();
    }
    vcl::ScreenInstance()->RemoveForm(this);
}

namespace {
void FireDestroy(TComponent* c, const TNotifyEvent& handler) {
    try {
        vcl::Fire(handler, c);
    } catch (...) {
        // Freeing goes on: the application's handler reports the failure.
        try {
            Application->HandleException(c);
        } catch (...) {
        }
    }
}
}  // namespace

void TCustomForm::BeforeDestruction() {
    if (FDestroyFired) return;
    FDestroyFired = true;
    FireDestroy(this, OnDestroy);
}

void TCustomForm::SetName(std::string_view name) {
    std::string base(name);
    if (Owner() && !base.empty()) {
        TComponent* other = Owner()->FindComponent(base);
        if (other && other != this) {
            for (int i = 1;; ++i) {
                std::string candidate = base + "_" + std::to_string(i);
                if (!Owner()->FindComponent(candidate)) {
                    base = candidate;
                    break;
                }
            }
        }
    }
    TWinControl::SetName(base);
}

void TCustomForm::AfterConstruction() {
    try {
        vcl::Fire(OnCreate, this);
    } catch (const vcl::ScriptFailure&) {
        throw;
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::SetVisible(bool value) {
    if (value == FVisible) return;
    if (value) {
        FVisible = true;
        vcl::Fire(OnShow, this);
        if (!FVisible) return;  // the show handler closed the form again
        // A question asked while the form activates comes up over it, so the presenter hears of the
        // form first.
        static unsigned shown = 0;
        FShowPending = ++shown;
        FHandle = vcl::NewFormHandle();
        Activate();
        vcl::SendChangedViews();
    } else {
        Deactivate();
        FVisible = false;
        // The focus leaves with the window, without exit handlers; the active control is kept for the
        // next showing.
        FFocused = nullptr;
        vcl::Fire(OnHide, this);
        SendHidden();
    }
}

hostapi::FormView TCustomForm::View() const {
    return vcl::DescribeForm(*this);
}

void TCustomForm::SendView() {
    if (!FVisible || Destroying() || (!FShowPending && !FViewSent)) return;
    hostapi::FormView view = View();
    if (FShowPending) {
        FShowPending = 0;
        FViewSent = true;
        FSentView = std::move(view);
        vcl::CurrentPresenter().FormShown(FSentView);
    } else if (view != FSentView) {
        FSentView = std::move(view);
        vcl::CurrentPresenter().FormChanged(FSentView);
    }
}

void TCustomForm::SendHidden() {
    FShowPending = 0;
    if (!FViewSent) return;
    FViewSent = false;
    vcl::CurrentPresenter().FormHidden(FSentView);
}

void TCustomForm::Show() {
    SetVisible(true);
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::Activate() {
    TScreen* screen = vcl::ScreenInstance();
    if (screen->FActiveForm != this) {
        FPreviousActive = screen->FActiveForm;
        if (FPreviousActive) FPreviousActive->Deactivate();
        screen->FActiveForm = this;
    }
    FActive = true;
    vcl::Fire(OnActivate, this);
    // The control to focus: the one focused before, the active control, or the first in tab order.
    if (!FFocused) {
        TWinControl* target = FActiveControl;
        if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
        if (target && target->CanFocus()) FocusControl(target);
    }
}

void TCustomForm::Deactivate() {
    if (!FActive) return;
    FActive = false;
    vcl::Fire(OnDeactivate, this);
    TScreen* screen = vcl::ScreenInstance();
    if (screen->FActiveForm == this) {
        TCustomForm* back = FPreviousActive;
        FPreviousActive = nullptr;
        screen->FActiveForm = nullptr;
        if (back && back->Visible() && !back->Destroying()) {
            // The form under a closed modal one becomes active again and hears of it.
            screen->FActiveForm = back;
            back->FActive = true;
            try {
                vcl::Fire(back->OnActivate, back);
            } catch (const vcl::ScriptFailure&) {
                throw;
            } catch (...) {
                Application->HandleException(back);
            }
        }
    }
}

TModalResult TCustomForm::ShowModal() {
    if (FVisible || !FEnabled) throw EInvalidOperation("Cannot make a visible window modal");
    ModalResult = mrNone;
    FModal = true;
    vcl::Ref<TCustomForm> self(this);
    vcl::ScopeExit end_modal([&] {
        if (!self) return;
        FModal = false;
        if (FVisible) {
            try {
                Hide();
            } catch (...) {
            }
        }
    });
    Show();
    while (self) {
        Application->ProcessMessages();
        if (!self) break;
        if (ModalResult != mrNone) {
            CloseModal();
            if (ModalResult != mrNone) break;
            continue;
        }
        if (!FVisible) {
            // Hidden from inside the loop: the class library ends the loop with Cancel.
            ModalResult = mrCancel;
            break;
        }
        try {
            vcl::SendChangedViews();
            if (!self) break;
            vcl::UserAct act = vcl::CurrentPresenter().ModalStep(FSentView);
            if (act.tolerant) {
                try {
                    vcl::PerformAct(*this, act);
                } catch (const vcl::ScriptFailure& refused) {
                    if (self) vcl::CurrentPresenter().ActRefused(FSentView, refused.what());
                }
            } else {
                vcl::PerformAct(*this, act);
            }
        } catch (const vcl::ScriptFailure&) {
            throw;
        } catch (...) {
            Application->HandleException(self ? static_cast<TObject*>(this) : nullptr);
        }
    }
    TModalResult result = self ? ModalResult : mrCancel;
    if (self) {
        FModal = false;
        if (FVisible) Hide();
    }
    return result;
}

void TCustomForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            ModalResult = mrNone;
        else if (action == caFree)
            Release();
    } catch (const vcl::ScriptFailure&) {
        throw;
    } catch (...) {
        ModalResult = mrNone;
        Application->HandleException(this);
    }
}

bool TCustomForm::CloseQuery() {
    bool can_close = true;
    vcl::Fire(OnCloseQuery, this, can_close);
    return can_close;
}

void TCustomForm::DoClose(TCloseAction& action) {
    vcl::Fire(OnClose, this, action);
}

void TCustomForm::Close() {
    if (FModal) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caHide || action == caMinimize)
        Hide();
    else if (action == caFree)
        Release();
}

void TCustomForm::Release() {
    if (FReleased) return;
    FReleased = true;
    Application->QueueRelease(this);
}

void TCustomForm::PostClose() {
    vcl::Ref<TCustomForm> self(this);
    Application->Post([self]() {
        if (self) self->Close();
    });
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control && (!ContainsControl(control) || control == this))
        throw EInvalidOperation("Invalid control for the form's active control");
    if (control && FVisible && !control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (FVisible && FActive) {
        FocusControl(control);
    } else {
        FActiveControl = control;
    }
}

bool TCustomForm::CanFocus() const {
    return FVisible && FEnabled;
}

void TCustomForm::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FocusControl(nullptr);
}

void TCustomForm::FocusControl(TWinControl* control, bool onto_container) {
    if (control == this) control = nullptr;
    unsigned generation = ++FFocusGeneration;
    if (control == FFocused.get()) {
        FActiveControl = control;
        return;
    }
    // Focusing a container of the focused control is no move away from it: the focus stays, so a
    // refusal that brings the focus back to its field through the field's page and panels starts no exit.
    // A click on the container itself (a page control's tab) does move the focus there, as Tab does: the
    // page it then hides would otherwise take the focus with it. Inside an exit handler the click's focus
    // is the handler's to decide.
    if (vcl::MouseFocusing() && FExiting.empty()) onto_container = true;
    if (!onto_container && control && FFocused && control->ContainsControl(FFocused)) {
        FActiveControl = FFocused;
        return;
    }
    // Exits: from the focused control outwards, through every container that does not hold the new one.
    // An exception of a handler leaves the focus where it is; a handler that moves the focus itself
    // (a validation keeping it) ends this change.
    while (FFocused && !FFocused->ContainsControl(control)) {
        TWinControl* leaving = FFocused;
        // A control whose exit handler is already running, further up this call, is not exited again
        // when that handler moves the focus: the handler is the one deciding.
        if (std::find(FExiting.begin(), FExiting.end(), leaving) == FExiting.end()) {
            // While its exit runs the control no longer counts as focused, as when the window system has
            // already moved the focus.
            FExiting.push_back(leaving);
            {
                vcl::ScopeExit exited([&] { FExiting.pop_back(); });
                leaving->DoExit();
            }
            if (generation != FFocusGeneration || FFocused.get() != leaving) return;
        }
        TWinControl* up = leaving->Parent();
        FFocused = (up == this) ? nullptr : up;
    }
    FActiveControl = control;
    if (!control) return;
    // Enters: from the outermost container not yet entered inwards to the control.
    std::vector<TWinControl*> chain;
    for (TWinControl* c = control; c && c != this && c != FFocused.get(); c = c->Parent()) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        FFocused = *it;
        (*it)->DoEnter();
        if (generation != FFocusGeneration) return;  // the enter handler moved the focus on
    }
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (!control) return;
    if (removing) {
        if (FFocused && control->ContainsControl(FFocused)) {
            TWinControl* up = control->Parent();
            FFocused = (up == this || Destroying()) ? nullptr : up;
        }
        if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
        return;
    }
    if (FFocused && control->ContainsControl(FFocused)) SetActiveControl(nullptr);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
}

namespace {

// The letter a caption underlines, upper case: the one after a single "&" ("&&" is an ampersand); 0 for none
// or for a letter outside ASCII.
char AcceleratorOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(caption[i + 1]);
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : 0;
    }
    return 0;
}

// The first control showing whose caption underlines the letter: a label that names a control, a button, a
// speed button, a check box or a radio button.
TControl* Accelerated(const TWinControl& parent, char letter) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        const auto* label = dynamic_cast<const TLabel*>(c);
        const bool takes = (label && label->FocusControl) || dynamic_cast<TButton*>(c) ||
                           dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
                           dynamic_cast<TRadioButton*>(c);
        if (takes && c->Showing() && AcceleratorOf(c->Caption) == letter) return c;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* inner = Accelerated(*w, letter)) return inner;
    }
    return nullptr;
}

// Alt and a caption's underlined letter: a label's control takes the focus, a button is pressed, a box is
// focused and ticked. False when no caption underlines it.
bool Accelerate(TCustomForm& form, WORD key) {
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    TControl* c = letter ? Accelerated(form, static_cast<char>(key)) : nullptr;
    if (!c) return false;
    if (auto* label = dynamic_cast<TLabel*>(c)) {
        if (label->FocusControl->CanFocus()) label->FocusControl->SetFocus();
    } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
        if (box->CanFocus()) box->SetFocus();
        box->Toggle();
    } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
        if (radio->CanFocus()) radio->SetFocus();
        radio->SetChecked(true);
    } else {
        c->Click();
    }
    return true;
}

}  // namespace

void TCustomForm::SendKey(WORD key, TShiftState shift) {
    TWinControl* target = FFocused ? FFocused.get() : this;
    TShortCut sc = ShortCut(key, shift);
    // Shortcuts: pop-up menus along the parent chain (the form's own is the last), then the main menu.
    for (TControl* c = target; c; c = c->Parent()) {
        if (c->PopupMenu && c->PopupMenu->IsShortCut(sc)) return;
    }
    if (Menu && Menu->IsShortCut(sc)) return;
    // Alt+F4 that no menu took closes the window, as the window system does.
    if (key == VK_F4 && shift == ssAlt) {
        Close();
        return;
    }
    // Dialog keys, unless the control takes the key itself.
    if (!target->WantsKey(key, shift) || target == this) {
        if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
            // The next tab stop takes the focus, also one that holds the focused control (a control grid
            // around its fields), as the window system moves the focus onto it.
            if (TWinControl* next = FindNextControl(FFocused, !(shift & ssShift), true, false))
                FocusControl(next, true);
            return;
        }
        if ((key == VK_RETURN || key == VK_ESCAPE) && shift == 0) {
            std::vector<TWinControl*> list;
            GetTabOrderList(list);
            for (TWinControl* w : list) {
                auto* b = dynamic_cast<TButton*>(w);
                if (!b || !b->CanFocus()) continue;
                bool focused_button = dynamic_cast<TButton*>(target) != nullptr;
                if ((key == VK_RETURN && b->Default && !focused_button) || (key == VK_ESCAPE && b->Cancel)) {
                    b->Click();
                    return;
                }
            }
        }
    }
    WORD k = key;
    if (KeyPreview && target != this) {
        KeyDown(k, shift);
        if (k == 0) return;
    }
    vcl::Ref<TWinControl> t(target);
    target->KeyDown(k, shift);
    if (k == 0 || !t) return;
    if (shift == ssAlt && Accelerate(*this, k)) return;
    t->DefaultKeyDown(k, shift);
    char32_t ch = vcl::CharFromKey(k, shift);
    if (ch && t) SendChar(ch);
}

void TCustomForm::SendChar(char32_t ch) {
    TWinControl* target = FFocused ? FFocused.get() : this;
    char32_t k = ch;
    if (KeyPreview && target != this) {
        KeyPress(k);
        if (k == 0) return;
    }
    vcl::Ref<TWinControl> t(target);
    target->KeyPress(k);
    if (k == 0 || !t) return;
    t->DefaultKeyPress(k);
}

// ---- TDataModule

TDataModule::~TDataModule() {
    BeginDestroy();
}

void TDataModule::BeforeDestruction() {
    if (FDestroyFired) return;
    FDestroyFired = true;
    FireDestroy(this, OnDestroy);
}

void TDataModule::AfterConstruction() {
    try {
        vcl::Fire(OnCreate, this);
    } catch (const vcl::ScriptFailure&) {
        throw;
    } catch (...) {
        Application->HandleException(this);
    }
}

// ---- TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    Terminated = true;
    BeginDestroy();
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const vcl::ScriptFailure&) {
        throw;
    } catch (const EAbort&) {
        // The silent abort: the operation was cancelled after its own message.
    } catch (const Exception& e) {
        if (OnException) {
            vcl::Fire(OnException, Sender, e);
        } else {
            ShowException(e);
        }
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        if (OnException) {
            vcl::Fire(OnException, Sender, wrapped);
        } else {
            ShowException(wrapped);
        }
    }
}

void TApplication::ShowException(const Exception& E) {
    std::string msg = E.Message;
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
    vcl::MessageRequest r;
    r.kind = mtError;
    r.text = msg;
    r.caption = Title;
    r.buttons = mbOK;
    vcl::Ask().MessageBox(r);
}

void TApplication::Post(std::function<void()> call) {
    FPosted.push_back(std::move(call));
}

void TApplication::QueueRelease(TComponent* form) {
    FReleased.emplace_back(form);
}

void TApplication::ProcessMessages() {
    while (!FPosted.empty()) {
        auto call = std::move(FPosted.front());
        FPosted.pop_front();
        try {
            call();
        } catch (const vcl::ScriptFailure&) {
            throw;
        } catch (...) {
            HandleException(this);
        }
    }
    while (!FReleased.empty()) {
        TComponent* c = FReleased.front();
        FReleased.erase(FReleased.begin());
        if (!c) continue;
        auto* f = dynamic_cast<TCustomForm*>(c);
        if (f && f->Modal()) {
            // Still inside its own loop: freed once that loop has returned.
            FReleased.emplace_back(c);
            break;
        }
        c->Free();
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    vcl::MessageRequest r;
    r.text = text;
    r.caption = caption;
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            r.kind = mtError;
            break;
        case MB_ICONQUESTION:
            r.kind = mtConfirmation;
            break;
        case MB_ICONWARNING:
            r.kind = mtWarning;
            break;
        case MB_ICONINFORMATION:
            r.kind = mtInformation;
            break;
        default:
            r.kind = mtCustom;
            break;
    }
    switch (flags & 0x0F) {
        case MB_OKCANCEL:
            r.buttons = mbOK | mbCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            r.buttons = mbAbort | mbRetry | mbIgnore;
            break;
        case MB_YESNOCANCEL:
            r.buttons = mbYes | mbNo | mbCancel;
            break;
        case MB_YESNO:
            r.buttons = mbYes | mbNo;
            break;
        case MB_RETRYCANCEL:
            r.buttons = mbRetry | mbCancel;
            break;
        default:
            r.buttons = mbOK;
            break;
    }
    // The IDs of the answers equal the modal results of the buttons.
    return vcl::Ask().MessageBox(r);
}

// ---- TScreen

void TScreen::SetCursor(TCursor cursor) {
    FCursor = cursor;
    vcl::CurrentPresenter().CursorChanged(cursor);
}

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->FocusedControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* f) {
    FForms.push_back(f);
}

void TScreen::RemoveForm(TCustomForm* f) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
    if (FActiveForm == f) FActiveForm = nullptr;
    for (TCustomForm* other : FForms)
        if (other->FPreviousActive == f) other->FPreviousActive = nullptr;
}

// ---- globals

namespace {

struct Globals {
    std::unique_ptr<TScreen> screen;
    std::unique_ptr<TApplication> application;
    TScreen* screen_ptr = nullptr;
    TApplication* application_ptr = nullptr;
    ~Globals() {
        // Forms first: their destruction still reaches the screen.
        application.reset();
        application_ptr = nullptr;
        screen.reset();
        screen_ptr = nullptr;
    }
};

Globals& TheGlobals() {
    static Globals g;
    return g;
}

TApplication* g_application = nullptr;
TScreen* g_screen = nullptr;

}  // namespace

namespace vcl {

TScreen* ScreenInstance() {
    Globals& g = TheGlobals();
    if (!g.screen) {
        g.screen = std::make_unique<TScreen>(nullptr);
        g.screen_ptr = g.screen.get();
        g_screen = g.screen_ptr;
    }
    return g.screen.get();
}

TApplication* ApplicationInstance() {
    Globals& g = TheGlobals();
    ScreenInstance();
    if (!g.application) {
        g.application = std::make_unique<TApplication>(nullptr);
        g.application_ptr = g.application.get();
        g_application = g.application_ptr;
    }
    return g.application.get();
}

void ResetApplication() {
    TApplication* app = ApplicationInstance();
    app->ProcessMessages();
    while (app->ComponentCount() > 0) app->Components(app->ComponentCount() - 1)->Free();
    app->OnException = nullptr;
    ScreenInstance()->SetCursor(crDefault);
}

}  // namespace vcl

namespace {
// The globals exist before any library code runs, so the references below are always valid.
struct EagerInit {
    EagerInit() { vcl::ApplicationInstance(); }
} g_eager_init;
}  // namespace

TApplication* const& Application = g_application;
TScreen* const& Screen = g_screen;

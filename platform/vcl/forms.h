#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"

class TMainMenu;

namespace vcl {
void SendChangedViews();
}

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter, poDesktopCenter };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// A form: shown, modal with its own loop, closed, released; it keeps its focused control, routes keys
// (shortcuts, dialog keys, key preview) and runs enter and exit handlers in the class library's order.
class TCustomForm : public TWinControl {
    VCL_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // A second form of the same name under one owner gets "_1", "_2" ... as the class library does.
    void SetName(std::string_view name) override;

    TModalResult ModalResult = mrNone;
    bool KeyPreview = false;
    TBorderStyle BorderStyle = bsSizeable;
    TPosition Position = poDesigned;
    TWindowState WindowState = wsNormal;
    int ClientWidth = 0, ClientHeight = 0;
    vcl::Ref<TMainMenu> Menu;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Runs OnCreate (exceptions go to the application's handler, as the class library does); called by
    // the factories once the most-derived object exists.
    void AfterConstruction();

    void SetVisible(bool value) override;
    void Show();
    void Hide();
    // Shows the form and runs its loop until ModalResult is set and the close is accepted; returns it.
    // Raises EInvalidOperation for a form already visible.
    virtual TModalResult ShowModal();
    // Modal: sets ModalResult to mrCancel. Otherwise asks OnCloseQuery and OnClose and hides, frees or
    // keeps the form as the close action says.
    void Close();
    // Frees the form once control returns to the loop.
    void Release();
    // Asks for a close the next time messages are processed.
    void PostClose();
    bool CloseQuery();
    bool Modal() const { return FModal; }
    bool Active() const { return FActive; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    // nullptr focuses the form itself, so the exit handlers of the control being left run.
    void SetActiveControl(TWinControl* control);
    // The control that holds the focus now (nullptr when the form itself has it).
    TWinControl* FocusedControl() const { return FFocused; }
    // The control whose exit handler is running, if any (the innermost one when a handler moved the focus).
    TWinControl* ExitingControl() const { return FExiting.empty() ? nullptr : FExiting.back(); }

    // A key as the user presses it on the focused control: shortcuts of the pop-up menus along the parent
    // chain and of the main menu, then dialog keys, then key-down (form first with key preview), then the
    // character it produces.
    void SendKey(WORD key, TShiftState shift = 0);
    // A typed character: the form first with key preview, then the focused control.
    void SendChar(char32_t ch);

    bool CanFocus() const override;
    void SetFocus() override;

    // Focus change as the class library does it: exits of the controls being left, inner to outer, then
    // enters of the new chain, outer to inner. Used by SetFocus of every control. Focusing a container of
    // the focused control keeps the focus where it is, unless onto_container (Tab onto a container that is a
    // tab stop) moves it there.
    void FocusControl(TWinControl* control, bool onto_container = false);
    // Called when a control that holds the focus is hidden, disabled or freed.
    void DefocusControl(TWinControl* control, bool removing);

    // Names the form to the presenter while it is shown (the view's handle): a number given at each
    // showing and never given again in the process, so an act meant for a form already gone cannot
    // reach another; 0 before the first showing.
    std::uint64_t Handle() const { return FHandle; }
    // The form as the presenter sees it now (vcl::DescribeForm).
    hostapi::FormView View() const;
    // Tells the presenter of the form's view: shown, once the form is active, or changed, when it differs
    // from the view last sent. Nothing while the form is hidden.
    void SendView();

protected:
    void BeforeDestruction() override;
    void Activate();
    void Deactivate();
    void DoClose(TCloseAction& action);
    void CloseModal();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TScreen;
    bool FModal = false;
    bool FActive = false;
    bool FReleased = false;
    bool FDestroyFired = false;
    unsigned FFocusGeneration = 0;
    std::vector<TWinControl*> FExiting;  // the controls whose exit handlers are running, outermost first
    vcl::Ref<TWinControl> FActiveControl;
    vcl::Ref<TWinControl> FFocused;
    TCustomForm* FPreviousActive = nullptr;
    // The presenter has the form as shown (FViewSent) or is yet to hear of it (FShowPending, the order
    // of showing, so forms are announced in the order they were shown).
    friend void vcl::SendChangedViews();
    unsigned FShowPending = 0;
    std::uint64_t FHandle = 0;
    bool FViewSent = false;
    hostapi::FormView FSentView;
    void SendHidden();
};

class TForm : public TCustomForm {
    VCL_CLASS(TForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A data module: a non-visual container with create and destroy events.
class TDataModule : public TComponent {
    VCL_CLASS(TDataModule)
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
    ~TDataModule() override;
    void AfterConstruction();
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    void BeforeDestruction() override;

private:
    bool FDestroyFired = false;
};

namespace vcl {

// Creates a form or data module and runs its OnCreate once the object is complete.
template <class T>
T* CreateForm(TComponent* owner) {
    T* f = new T(owner);
    f->AfterConstruction();
    return f;
}

}  // namespace vcl

// The application object of the library: owner of the library's global forms, its exception handler,
// the queue of posted calls and released forms.
class TApplication : public TComponent {
    VCL_CLASS(TApplication)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    std::string Title = "Application";
    // How long a hint stays up, in milliseconds.
    int HintHidePause = 2500;
    // The main window exists only once someone asks for it (the host hands it over after loading).
    bool HandleAllocated() const { return FHandleAllocated; }
    void CreateHandle() { FHandleAllocated = true; }

    TExceptionEvent OnException;
    // Handles the exception in flight: EAbort passes silently, others go to OnException or, without one,
    // to ShowException. A failure of the scripted user itself is never swallowed.
    void HandleException(TObject* Sender);
    void ShowException(const Exception& E);

    // Creates a form owned by the application; the reference is set before OnCreate runs.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        reference->AfterConstruction();
    }

    // Runs posted calls and frees released forms.
    void ProcessMessages();
    void Post(std::function<void()> call);
    void QueueRelease(TComponent* form);

    // Message box with Windows flags (MB_OK | MB_ICONWARNING ...); returns IDOK, IDYES ...
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // Forms created after the application's own destruction started are not kept.
    bool Terminated = false;

private:
    bool FHandleAllocated = false;
    std::deque<std::function<void()>> FPosted;
    std::vector<vcl::Ref<TComponent>> FReleased;
};

// Forms on screen, the active one, and the cursor.
class TScreen : public TComponent {
    VCL_CLASS(TScreen)
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
    TCursor Cursor() const { return FCursor; }
    // Tells the presenter every change.
    void SetCursor(TCursor cursor);
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const;
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* f);
    void RemoveForm(TCustomForm* f);
    TCursor FCursor = crDefault;
    TCustomForm* FActiveForm = nullptr;
    std::vector<TCustomForm*> FForms;
};

// Windows message-box flags and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The library's application object and screen: one per library, since each shared library carries its
// own copy of this layer. Created on first use, destroyed when the library unloads (application first).
extern TApplication* const& Application;
extern TScreen* const& Screen;

namespace vcl {
TApplication* ApplicationInstance();
TScreen* ScreenInstance();
// Frees every component the application owns (forms left open), for tests that need a clean start.
void ResetApplication();
}  // namespace vcl

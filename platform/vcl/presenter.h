#pragma once

#include <string>

#include "platform/hostapi/presenter.h"

// The library's side of the presenter (platform/hostapi/presenter.h): the class library's names for
// message boxes, and the presenter this library talks to.

// Buttons of a message dialog, as a bit set: mbYes | mbNo.
using TMsgDlgButtons = unsigned;
enum TMsgDlgBtn : unsigned {
    mbYes = hostapi::kButtonYes,
    mbNo = hostapi::kButtonNo,
    mbOK = hostapi::kButtonOk,
    mbCancel = hostapi::kButtonCancel,
    mbAbort = hostapi::kButtonAbort,
    mbRetry = hostapi::kButtonRetry,
    mbIgnore = hostapi::kButtonIgnore,
    mbAll = hostapi::kButtonAll,
    mbNoToAll = hostapi::kButtonNoToAll,
    mbYesToAll = hostapi::kButtonYesToAll,
    mbHelp = hostapi::kButtonHelp,
};
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

using TMsgDlgType = hostapi::MessageKind;
inline constexpr TMsgDlgType mtWarning = TMsgDlgType::Warning;
inline constexpr TMsgDlgType mtError = TMsgDlgType::Error;
inline constexpr TMsgDlgType mtInformation = TMsgDlgType::Information;
inline constexpr TMsgDlgType mtConfirmation = TMsgDlgType::Confirmation;
inline constexpr TMsgDlgType mtCustom = TMsgDlgType::Custom;

namespace vcl {

using Presenter = hostapi::Presenter;
using MessageRequest = hostapi::MessageRequest;
using FileDialogRequest = hostapi::FileDialogRequest;
using PrintDialogRequest = hostapi::PrintDialogRequest;
using UserAct = hostapi::UserAct;
using ActKind = hostapi::ActKind;
using ScriptFailure = hostapi::ScriptFailure;

// The modal result a button gives (mbYes gives mrYes ...).
int ModalResultOfButton(TMsgDlgBtn button);
// "OK", "Yes" ... for printing and for error texts.
std::string ButtonName(TMsgDlgBtn button);
std::string ButtonsText(TMsgDlgButtons buttons);
std::string KindName(TMsgDlgType kind);  // "warning", "error", "information", "confirmation", "custom"

// The presenter of this library; without one installed every question fails with ScriptFailure.
Presenter& CurrentPresenter();
// Installs a presenter (nullptr restores the refusing default); returns the previous one.
Presenter* SetPresenter(Presenter* presenter);

// Installs a presenter for a scope.
class PresenterScope {
public:
    explicit PresenterScope(Presenter& p) : FPrevious(SetPresenter(&p)) {}
    ~PresenterScope() { SetPresenter(FPrevious); }
    PresenterScope(const PresenterScope&) = delete;
    PresenterScope& operator=(const PresenterScope&) = delete;

private:
    Presenter* FPrevious;
};

}  // namespace vcl

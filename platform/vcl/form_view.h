#pragma once

#include <cstdint>
#include <vector>

#include "platform/hostapi/presenter.h"
#include "platform/rtl/component.h"

class TCustomForm;
class TStrings;

// A form's view for the presenter (platform/hostapi/presenter.h): every control describes itself
// (TControl::Describe), in tab order, each container followed by what it holds.
namespace vcl {

hostapi::FormView DescribeForm(const TCustomForm& form);

// A form handle not given before in the process, by any library's copy of this layer.
std::uint64_t NewFormHandle();

// The lines of a list, for a control's items.
std::vector<std::string> ItemsOf(const TStrings& items);

// Sends the view of every shown form whose view changed since it was last sent (or that was shown and
// not yet told). Called before each modal step and each question, so the presenter always shows the
// forms as they are when it asks the user something: at most one send per form per act.
void SendChangedViews();
// The presenter, once the changed views are sent: for asking the user something (vcl::Ask().MessageBox).
hostapi::Presenter& Ask();

// Runs a library entry point's body; the forms it leaves shown are sent as they are when it returns or
// fails, so the last changes to a non-modal form reach the presenter without waiting for a next step.
template <class F>
decltype(auto) RunEntry(F&& body) {
    ScopeExit send([] {
        try {
            SendChangedViews();
        } catch (...) {  // the entry point's own outcome stands
        }
    });
    return body();
}

}  // namespace vcl

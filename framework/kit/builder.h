#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"

// Declaring a form: one Make call per component with its properties, handlers bound with On.
namespace kit {

// A handler of the form bound to an event: the method is called through the form at event time, so a
// descendant's override runs. Fits every event shape (notify, key, key press, close ...).
template <class Form, class Owner, class R, class... Args>
requires std::derived_from<Form, Owner> std::function<R(Args...)> On(Form* form, R (Owner::*method)(Args...)) {
    return [form, method](Args... args) -> R { return (form->*method)(std::forward<Args>(args)...); };
}

// The properties a component is declared with, as designated initialisers in this order; a property
// left out keeps the class's default. A property the component's class does not have is a mistake in the
// form's declaration and raises std::logic_error naming the component and the property. Every member has a
// default initialiser, so leaving properties out is not a missing initialiser to the compiler.
struct Props {
    std::optional<std::string> Caption{};
    std::optional<std::string> Text{};
    std::optional<std::string> Hint{};  // shown: ShowHint goes on with it where the class has it
    std::optional<TAlign> Align{};
    std::optional<int> Left{}, Top{}, Width{}, Height{};
    std::optional<TColor> Color{};
    std::optional<bool> Visible{};
    std::optional<bool> Enabled{};
    std::optional<bool> TabStop{};
    std::optional<int> TabOrder{};
    std::optional<bool> Checked{};
    std::vector<std::string> Items{};
    std::optional<std::string> ShortCut{};  // as TextToShortCut reads it: "Ctrl+P", "Esc"
    TNotifyEvent OnClick{};
    TNotifyEvent OnDblClick{};
    TNotifyEvent OnChange{};
    TNotifyEvent OnEnter{};
    TNotifyEvent OnExit{};
    TKeyPressEvent OnKeyPress{};
    TKeyEvent OnKeyDown{};
};

[[noreturn]] void NoSuchProperty(const TComponent& component, std::string_view property);

// Sets the given properties on c.
template <class T>
void Apply(T& c, const Props& p) {
    auto set = [&](bool given, std::string_view property, auto&& assign) {
        if (!given) return;
        if constexpr (std::is_invocable_v<decltype(assign), T&>)
            assign(c);
        else
            NoSuchProperty(c, property);
    };
    set(p.Caption.has_value(), "Caption",
        [&](auto& x) -> decltype(void(x.Caption = *p.Caption)) { x.Caption = *p.Caption; });
    set(p.Text.has_value(), "Text", [&](auto& x) -> decltype(void(x.SetText(*p.Text))) { x.SetText(*p.Text); });
    set(p.Hint.has_value(), "Hint", [&](auto& x) -> decltype(void(x.Hint = *p.Hint)) {
        x.Hint = *p.Hint;
        if constexpr (requires { x.ShowHint = true; }) x.ShowHint = true;
    });
    set(p.Align.has_value(), "Align", [&](auto& x) -> decltype(void(x.Align = *p.Align)) { x.Align = *p.Align; });
    set(p.Left.has_value(), "Left", [&](auto& x) -> decltype(void(x.Left = *p.Left)) { x.Left = *p.Left; });
    set(p.Top.has_value(), "Top", [&](auto& x) -> decltype(void(x.Top = *p.Top)) { x.Top = *p.Top; });
    set(p.Width.has_value(), "Width", [&](auto& x) -> decltype(void(x.Width = *p.Width)) { x.Width = *p.Width; });
    set(p.Height.has_value(), "Height", [&](auto& x) -> decltype(void(x.Height = *p.Height)) { x.Height = *p.Height; });
    set(p.Color.has_value(), "Color", [&](auto& x) -> decltype(void(x.Color = *p.Color)) { x.Color = *p.Color; });
    set(p.Visible.has_value(), "Visible",
        [&](auto& x) -> decltype(void(x.SetVisible(*p.Visible))) { x.SetVisible(*p.Visible); });
    set(p.Enabled.has_value(), "Enabled",
        [&](auto& x) -> decltype(void(x.SetEnabled(*p.Enabled))) { x.SetEnabled(*p.Enabled); });
    set(p.TabStop.has_value(), "TabStop",
        [&](auto& x) -> decltype(void(x.TabStop = *p.TabStop)) { x.TabStop = *p.TabStop; });
    set(p.TabOrder.has_value(), "TabOrder",
        [&](auto& x) -> decltype(void(x.SetTabOrder(*p.TabOrder))) { x.SetTabOrder(*p.TabOrder); });
    set(p.Checked.has_value(), "Checked",
        [&](auto& x) -> decltype(void(x.SetChecked(*p.Checked))) { x.SetChecked(*p.Checked); });
    set(!p.Items.empty(), "Items", [&](auto& x) -> decltype(void(x.Items.Add(p.Items[0]))) {
        for (const std::string& item : p.Items) x.Items.Add(item);
    });
    set(p.ShortCut.has_value(), "ShortCut", [&](auto& x) -> decltype(void(x.ShortCut = TextToShortCut(*p.ShortCut))) {
        x.ShortCut = TextToShortCut(*p.ShortCut);
    });
    set(bool(p.OnClick), "OnClick", [&](auto& x) -> decltype(void(x.OnClick = p.OnClick)) { x.OnClick = p.OnClick; });
    set(bool(p.OnDblClick), "OnDblClick",
        [&](auto& x) -> decltype(void(x.OnDblClick = p.OnDblClick)) { x.OnDblClick = p.OnDblClick; });
    set(bool(p.OnChange), "OnChange",
        [&](auto& x) -> decltype(void(x.OnChange = p.OnChange)) { x.OnChange = p.OnChange; });
    set(bool(p.OnEnter), "OnEnter", [&](auto& x) -> decltype(void(x.OnEnter = p.OnEnter)) { x.OnEnter = p.OnEnter; });
    set(bool(p.OnExit), "OnExit", [&](auto& x) -> decltype(void(x.OnExit = p.OnExit)) { x.OnExit = p.OnExit; });
    set(bool(p.OnKeyPress), "OnKeyPress",
        [&](auto& x) -> decltype(void(x.OnKeyPress = p.OnKeyPress)) { x.OnKeyPress = p.OnKeyPress; });
    set(bool(p.OnKeyDown), "OnKeyDown",
        [&](auto& x) -> decltype(void(x.OnKeyDown = p.OnKeyDown)) { x.OnKeyDown = p.OnKeyDown; });
}

// A component of form, named and placed on parent, with its properties; then, when given, runs what only
// its own class knows (styles, a numeric edit's format ...).
template <class T, class P>
T* Make(TComponent& form, std::string_view name, P* parent, const Props& props = {},
        const std::function<void(T&)>& then = {}) {
    T* c = form.Own<T>(name, parent);
    Apply(*c, props);
    if (then) then(*c);
    return c;
}

// A component without a parent (menus, datasets, stores).
template <class T>
T* Make(TComponent& form, std::string_view name, const Props& props = {}, const std::function<void(T&)>& then = {}) {
    T* c = form.Own<T>(name);
    Apply(*c, props);
    if (then) then(*c);
    return c;
}

}  // namespace kit

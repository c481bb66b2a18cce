#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"

RTL_EXCEPTION_CLASS(EComponentError, Exception);
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception);

class TComponent;

enum TOperation { opInsert, opRemove };

namespace vcl {

// Base of Ref: a non-owning link to a component that the component clears when it is freed.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase&) = delete;
    RefBase& operator=(const RefBase&) = delete;
    ~RefBase() { Reset(nullptr); }

protected:
    void Reset(TComponent* target);
    TComponent* FTarget = nullptr;

private:
    friend class ::TComponent;
};

// A component-valued property (FocusControl, ActiveControl, DataSource ...). Reads as a plain pointer;
// freeing the component it points at turns it into nullptr, so nothing dangles.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { Reset(Up(target)); }  // NOLINT: assigned like the pointer it stands for
    Ref(const Ref& other) : RefBase() { Reset(other.FTarget); }
    Ref& operator=(const Ref& other) {
        Reset(other.FTarget);
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(Up(target));
        return *this;
    }
    T* get() const { return static_cast<T*>(Down(FTarget)); }
    operator T*() const { return get(); }  // NOLINT
    T* operator->() const { return get(); }

private:
    static TComponent* Up(T* p) { return p; }
    static T* Down(TComponent* c) { return static_cast<T*>(c); }
};

}  // namespace vcl

// Owner and owned components. An owner holds what it owns in creation order and frees it last-made first;
// a component freed any other way (Free, delete) leaves its owner's list first. Names are unique among the
// components of one owner, without regard to case.
class TComponent : public TObject {
    VCL_CLASS(TComponent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that a sibling already carries.
    virtual void SetName(std::string_view name);
    int Tag = 0;

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (any case), or nullptr.
    TComponent* FindComponent(std::string_view name) const;

    // Takes the component from its current owner (if any) into this one's list, at the end.
    void InsertComponent(TComponent* component);
    // Hands the component out of this owner's list to the caller.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* component);

    // Frees the component: its destroy handlers run while it is whole, references to it are cleared, then
    // it and what it owns are destroyed. Free (or the owner) is the way to free a form, so its OnDestroy
    // sees the complete form; vcl::Owned holds one that has no owner.
    void Free();
    bool Destroying() const { return FDestroying; }

    template <class T>
    bool Is() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    // Asks to be told (Notification with opRemove) when the other component is freed, and tells it the same.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // Creates a component owned by this one under the given name (the pattern of a form's constructor).
    template <class T>
    T* Own(std::string_view name) {
        auto* c = new T(this);
        try {
            c->SetName(name);
        } catch (...) {
            delete c;  // a refused name leaves nothing behind in the owner
            throw;
        }
        return c;
    }
    // The same for a control, adopted by its parent.
    template <class T, class P>
    T* Own(std::string_view name, P* parent) {
        T* c = Own<T>(name);
        c->SetParent(parent);
        return c;
    }

protected:
    // Runs before any destructor, while the object is complete (a form fires OnDestroy here).
    virtual void BeforeDestruction() {}
    // Called when a component this one was linked to (owner's siblings, free notifications) is going away.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Marks the component as going away and clears every reference to it; runs once, before destruction.
    void BeginDestroy();

private:
    friend class vcl::RefBase;
    void DestroyComponents();
    void Detach(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<vcl::RefBase*> FRefs;
    bool FDestroying = false;
};

namespace vcl {

// Calls a bound handler; the handler is copied first, so it may rebind or clear itself while it runs.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

// Runs an action when the scope ends, however it ends (a flag set for the length of a call is cleared
// on an exception as well), unless dismissed first. An exception of the action while another one is
// leaving the scope is dropped: the first failure is the one reported.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : FAction(std::move(action)), FUnwinding(std::uncaught_exceptions()) {}
    ~ScopeExit() noexcept(false) {
        if (!FArmed) return;
        if (std::uncaught_exceptions() <= FUnwinding) {
            FAction();
            return;
        }
        try {
            FAction();
        } catch (...) {
        }
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    // The action is not run: the work it would undo went through.
    void Dismiss() { FArmed = false; }

private:
    F FAction;
    int FUnwinding;
    bool FArmed = true;
};

// Runs an action only when the scope is left by an exception, which then goes on: the undo of a change
// made halfway (a transaction rolled back, an object made for the scope freed).
template <class F>
class ScopeFail {
public:
    explicit ScopeFail(F action) : FAction(std::move(action)), FUnwinding(std::uncaught_exceptions()) {}
    ~ScopeFail() {
        if (std::uncaught_exceptions() <= FUnwinding) return;
        try {
            FAction();
        } catch (...) {
        }
    }
    ScopeFail(const ScopeFail&) = delete;
    ScopeFail& operator=(const ScopeFail&) = delete;

private:
    F FAction;
    int FUnwinding;
};

// Frees through TComponent::Free, for std::unique_ptr.
struct FreeDeleter {
    void operator()(TComponent* c) const {
        if (c) c->Free();
    }
};
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

}  // namespace vcl

#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/strutils.h"

namespace vcl {

void RefBase::Reset(TComponent* target) {
    if (FTarget == target) return;
    if (FTarget) {
        auto& refs = FTarget->FRefs;
        refs.erase(std::remove(refs.begin(), refs.end(), this), refs.end());
    }
    FTarget = target;
    if (FTarget) FTarget->FRefs.push_back(this);
}

}  // namespace vcl

namespace {

bool IsIdent(std::string_view s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    BeginDestroy();
    DestroyComponents();
    if (FOwner) FOwner->Detach(this);
}

void TComponent::BeginDestroy() {
    if (FDestroying) return;
    FDestroying = true;
    for (auto* ref : std::vector<vcl::RefBase*>(FRefs)) ref->FTarget = nullptr;
    FRefs.clear();
    for (auto* other : std::vector<TComponent*>(FFreeNotifies)) {
        auto& back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    FFreeNotifies.clear();
    if (FOwner && !FOwner->FDestroying) {
        for (auto& sibling : FOwner->FComponents)
            if (sibling.get() != this) sibling->Notification(this, opRemove);
        FOwner->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        std::unique_ptr<TComponent> last = std::move(FComponents.back());
        FComponents.pop_back();
        last->BeforeDestruction();
        last->BeginDestroy();
        last->FOwner = nullptr;
        last.reset();
    }
}

void TComponent::Detach(TComponent* component) {
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [&](const std::unique_ptr<TComponent>& p) { return p.get() == component; });
    if (it == FComponents.end()) return;
    (void)it->release();  // the component is being destroyed by someone else
    FComponents.erase(it);
    component->FOwner = nullptr;
}

void TComponent::SetName(std::string_view name) {
    if (name == FName) return;
    if (!name.empty() && !IsIdent(name))
        throw EComponentError("\"" + std::string(name) + "\" is not a valid component name");
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this) throw EComponentError("A component named " + std::string(name) + " already exists");
    }
    FName = std::string(name);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FComponents[static_cast<size_t>(index)].get();
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    for (int i = 0; i < FOwner->ComponentCount(); ++i)
        if (FOwner->FComponents[static_cast<size_t>(i)].get() == this) return i;
    return -1;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& c : FComponents)
        if (SameText(c->FName, name)) return c.get();
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->FOwner == this) return;
    if (!component->FName.empty()) {
        TComponent* other = FindComponent(component->FName);
        if (other) throw EComponentError("A component named " + component->FName + " already exists");
    }
    std::unique_ptr<TComponent> held;
    if (component->FOwner)
        held = component->FOwner->RemoveComponent(component);
    else
        held.reset(component);
    component->FOwner = this;
    FComponents.push_back(std::move(held));
    Notification(component, opInsert);
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [&](const std::unique_ptr<TComponent>& p) { return p.get() == component; });
    if (it == FComponents.end()) return nullptr;
    std::unique_ptr<TComponent> out = std::move(*it);
    FComponents.erase(it);
    component->FOwner = nullptr;
    Notification(component, opRemove);
    return out;
}

void TComponent::Free() {
    if (!FDestroying) BeforeDestruction();
    BeginDestroy();
    if (FOwner) {
        std::unique_ptr<TComponent> self = FOwner->RemoveComponent(this);
        self.reset();
    } else {
        delete this;
    }
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
        FFreeNotifies.push_back(other);
    if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) == other->FFreeNotifies.end())
        other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), other), FFreeNotifies.end());
    auto& back = other->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

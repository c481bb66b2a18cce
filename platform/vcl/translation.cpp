#include "platform/vcl/translation.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner) : TComponent(AOwner) {}

TsiLangDispatcher::~TsiLangDispatcher() {
    BeginDestroy();
    for (TsiLang* s : FStores) s->FDispatcher = nullptr;
    FStores.clear();
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    if (language < 1 || language > NumOfLanguages())
        throw EInvalidOperation("Language " + std::to_string(language) + " does not exist");
    FActiveLanguage = language;
    for (TsiLang* s : std::vector<TsiLang*>(FStores)) s->SetActiveLanguage(language);
}

TsiLang::TsiLang(TComponent* AOwner) : TComponent(AOwner) {}

TsiLang::~TsiLang() {
    BeginDestroy();
    SetLangDispatcher(nullptr);
}

void TsiLang::SetLangDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher == FDispatcher) return;
    if (FDispatcher) {
        auto& v = FDispatcher->FStores;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FDispatcher = dispatcher;
    if (FDispatcher) {
        FDispatcher->FStores.push_back(this);
        SetActiveLanguage(FDispatcher->ActiveLanguage());
    }
}

void TsiLang::SetActiveLanguage(int language) {
    if (language < 1) language = 1;
    FActiveLanguage = language;
    Apply();
}

void TsiLang::AddProperty(std::string_view component, std::string_view property, Texts texts) {
    for (auto& e : FProperties) {
        if (SameText(e.component, component) && SameText(e.property, property)) {
            e.texts = std::move(texts);
            return;
        }
    }
    FProperties.push_back({std::string(component), std::string(property), std::move(texts)});
}

void TsiLang::AddString(std::string_view id, Texts texts) {
    FStrings[std::string(id)] = std::move(texts);
}

std::string TsiLang::Pick(const Texts& texts, int language) {
    size_t i = static_cast<size_t>(language - 1);
    if (i < texts.size() && !texts[i].empty()) return texts[i];
    return texts.empty() ? std::string() : texts[0];
}

std::string TsiLang::GetText(std::string_view id) const {
    auto it = FStrings.find(id);
    if (it == FStrings.end()) return {};
    size_t i = static_cast<size_t>(FActiveLanguage - 1);
    return i < it->second.size() ? it->second[i] : std::string();
}

std::string TsiLang::GetTextOrDefault(std::string_view id) const {
    auto it = FStrings.find(id);
    if (it == FStrings.end()) return std::string(id);
    return Pick(it->second, FActiveLanguage);
}

void TsiLang::Apply() {
    TComponent* form = Owner();
    if (!form) return;
    for (const auto& e : FProperties) {
        TComponent* c = SameText(form->Name(), e.component) ? form : form->FindComponent(e.component);
        if (!c) continue;
        std::string text = Pick(e.texts, FActiveLanguage);
        if (auto* control = dynamic_cast<TControl*>(c)) {
            if (SameText(e.property, "Caption"))
                control->Caption = text;
            else if (SameText(e.property, "Hint"))
                control->Hint = text;
        } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            if (SameText(e.property, "Caption"))
                item->Caption = text;
            else if (SameText(e.property, "Hint"))
                item->Hint = text;
        }
    }
}

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/component.h"

class TsiLang;

// The translation dispatcher: the languages, numbered from 1, and the active one. Switching it switches
// every store linked to it, and so every form.
class TsiLangDispatcher : public TComponent {
    VCL_CLASS(TsiLangDispatcher)
public:
    explicit TsiLangDispatcher(TComponent* AOwner);
    ~TsiLangDispatcher() override;

    // Language names in order; the first is language 1.
    std::vector<std::string> LangNames{"Portuguese", "Spanish", "English"};
    int NumOfLanguages() const { return static_cast<int>(LangNames.size()); }
    int ActiveLanguage() const { return FActiveLanguage; }
    // Raises EInvalidOperation for a number outside 1..NumOfLanguages (nothing changes then).
    void SetActiveLanguage(int language);

    int StoreCount() const { return static_cast<int>(FStores.size()); }

private:
    friend class TsiLang;
    std::vector<TsiLang*> FStores;
    int FActiveLanguage = 1;
};

// A form's translation store: per component, the texts of its captions and hints in each language, and
// the form's own strings (IDS_0, IDS_1 ...). It applies the texts of the active language to the
// components of its owner (the form).
class TsiLang : public TComponent {
    VCL_CLASS(TsiLang)
public:
    explicit TsiLang(TComponent* AOwner);
    ~TsiLang() override;

    TsiLangDispatcher* LangDispatcher() const { return FDispatcher; }
    // Links the store and takes the dispatcher's language at once.
    void SetLangDispatcher(TsiLangDispatcher* dispatcher);

    int ActiveLanguage() const { return FActiveLanguage; }
    void SetActiveLanguage(int language);

    // Texts by language, the first for language 1. A missing or empty text falls back to language 1.
    using Texts = std::vector<std::string>;
    // The property is "Caption" or "Hint"; the component is named as it is on the form (the form's own
    // name for the form).
    void AddProperty(std::string_view component, std::string_view property, Texts texts);
    void AddCaption(std::string_view component, Texts texts) { AddProperty(component, "Caption", std::move(texts)); }
    void AddHint(std::string_view component, Texts texts) { AddProperty(component, "Hint", std::move(texts)); }
    void AddString(std::string_view id, Texts texts);

    // The string in the active language ("" when the id is unknown).
    std::string GetText(std::string_view id) const;
    // The string in the active language, else in language 1, else the id itself.
    std::string GetTextOrDefault(std::string_view id) const;

    // Writes the active language's texts into the components.
    void Apply();

private:
    friend class TsiLangDispatcher;
    static std::string Pick(const Texts& texts, int language);
    struct Entry {
        std::string component;
        std::string property;
        Texts texts;
    };
    std::vector<Entry> FProperties;
    std::map<std::string, Texts, std::less<>> FStrings;
    TsiLangDispatcher* FDispatcher = nullptr;
    int FActiveLanguage = 1;
};

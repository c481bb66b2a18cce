#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/translation.h"

// The grid and editor pack's localizer: the pack's own texts (grid menus, filter and summary captions)
// by resource name, in the languages of a translation file. The file is an INI text: each section is one
// language, named by its title, in file order (language 0 is the first section); each line of a section
// is RESOURCE_NAME=text. Blank lines and lines starting with ';' or '#' are skipped.
class TcxLocalizer : public TComponent {
    VCL_CLASS(TcxLocalizer)
public:
    // The pack's texts come from the localizer while it exists (the built-in ones while it is inactive).
    explicit TcxLocalizer(TComponent* AOwner);
    ~TcxLocalizer() override;

    // Replaces the languages by those of the file; raises EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& file_name);
    int LanguageCount() const { return static_cast<int>(FLanguages.size()); }
    std::string LanguageName(int index) const { return FLanguages.at(static_cast<std::size_t>(index)).Name; }
    // -1 for none.
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int index);
    bool Active = false;
    // The text of the active language for the resource, or the built-in text while inactive or missing.
    std::string Translate(std::string_view resource, std::string_view built_in) const;

private:
    struct Language {
        std::string Name;
        std::map<std::string, std::string, std::less<>> Texts;
    };
    std::vector<Language> FLanguages;
    int FLanguageIndex = -1;
};

// The one data module every form and routine reaches the database through: Database1 stands for the
// host's connection under the name "Data_Base".
class TDataModule_Library : public TDataModule {
    VCL_CLASS(TDataModule_Library)
public:
    explicit TDataModule_Library(TComponent* AOwner);

    TDatabase* Database1 = nullptr;
    TsiLangDispatcher* siLangDispatcher_Main = nullptr;
    TcxLocalizer* cxLocalizer = nullptr;

    virtual void DataModuleCreate(TObject* Sender);
    virtual void Database1AfterConnect(TObject* Sender);
    // Makes the company the session's current one.
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// The translation dispatcher of the library, or nullptr before the data module exists.
TsiLangDispatcher* DispatcherDaBiblioteca();

// The folder of the process's executable (the host's, not the library's), with a trailing slash.
std::string PastaExecutavel();

// The password of the database role KORVA_USER, a setting of the installation: the environment variable
// KORVA_ROLE_PASSWORD, else the line ROLE_PASSWORD=... of "korva.conf" beside the host's executable.
// Raises an exception naming where to set it when neither holds one. Never written to any log or screen.
std::string SenhaRoleKorva();

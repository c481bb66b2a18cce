/*
 * Prepares the library's shared data module: the connection "Data_Base", the session state it
 * needs, and the translated texts of the grid pack. On creation DataModuleCreate loads the
 * translation file from the program's folder into the localizer, picks a language and only then
 * activates it. When the database connects, Database1AfterConnect enables the role, sets the
 * session's NLS parameters and chooses the company, which SetEmpresa can change later. A localizer
 * registers itself as the pack's text source when built and withdraws when destroyed.
 */
#include "framework/U_DataModule_Library.h"

#include <fstream>
#include <memory>

#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/dbengine/engine.h"
#include "platform/os/installation.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {

std::string TrimLine(std::string s) {
    // The file is read in binary, so a line ending in CR LF still carries its CR here.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return Trim(s);
}

}  // namespace

// ---- TcxLocalizer

namespace {
TcxLocalizer* g_fonte_textos = nullptr;  // the localizer the pack's texts come from
}

TcxLocalizer::TcxLocalizer(TComponent* AOwner) : TComponent(AOwner) {
    g_fonte_textos = this;
    cxSetTextSource(
        [this](std::string_view resource, std::string_view built_in) { return Translate(resource, built_in); });
}

TcxLocalizer::~TcxLocalizer() {
    // With two localizers alive the newer one is the source, so destroying the older must leave
    // the newer one's callback in place. The callback holds a bare this pointer and must not
    // outlive its localizer.
    if (g_fonte_textos != this) return;
    g_fonte_textos = nullptr;
    cxSetTextSource({});
}

// Parses into a local list and moves it in at the end, so a malformed line raises with the
// previous languages and selection intact. A successful load clears the selection, and a language
// has to be chosen again.
void TcxLocalizer::LoadFromFile(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) throw Exception("Cannot open file \"" + file_name + "\"");
    std::vector<Language> languages;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = TrimLine(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                throw Exception(file_name + ", line " + std::to_string(number) + ": a section needs a closing ']'");
            languages.push_back({Trim(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || languages.empty())
            throw Exception(file_name + ", line " + std::to_string(number) + ": expected NAME=text inside a section");
        // The split is at the first '=' and only the name is trimmed: "A = b=c" stores " b=c"
        // under "A". A name repeated in a section keeps its last text.
        languages.back().Texts[Trim(line.substr(0, eq))] = line.substr(eq + 1);
    }
    FLanguages = std::move(languages);
    FLanguageIndex = -1;
}

void TcxLocalizer::SetLanguageIndex(int index) {
    FLanguageIndex = (index >= 0 && index < LanguageCount()) ? index : -1;
}

std::string TcxLocalizer::Translate(std::string_view resource, std::string_view built_in) const {
    if (!Active || FLanguageIndex < 0) return std::string(built_in);
    const auto& texts = FLanguages[static_cast<std::size_t>(FLanguageIndex)].Texts;
    auto it = texts.find(resource);
    return it == texts.end() ? std::string(built_in) : it->second;
}

// ---- TDataModule_Library

TDataModule_Library::TDataModule_Library(TComponent* AOwner) : TDataModule(AOwner) {
    SetName("DataModule_Library");
    OnCreate = [this](TObject* s) { DataModuleCreate(s); };

    Database1 = Own<TDatabase>("Database1");
    Database1->SetDatabaseName("Data_Base");
    Database1->DriverName = "ORACLE";
    Database1->LoginPrompt = false;
    Database1->SetSessionName("Default");
    Database1->AfterConnect = [this](TObject* s) { Database1AfterConnect(s); };

    siLangDispatcher_Main = Own<TsiLangDispatcher>("siLangDispatcher_Main");

    cxLocalizer = Own<TcxLocalizer>("cxLocalizer");
}

void TDataModule_Library::DataModuleCreate(TObject*) {
    const std::string caminho = PastaExecutavel() + "traducaodevexpress.ini";
    if (access(caminho.c_str(), F_OK) != 0) return;
    cxLocalizer->LoadFromFile(caminho);
    // Language 1 of the file, or its last one when it holds fewer.
    const int n = cxLocalizer->LanguageCount();
    // Three languages give 1, a single one gives 0, and a file without sections gives -1, which
    // keeps the built-in texts.
    cxLocalizer->SetLanguageIndex(n > 1 ? 1 : n - 1);
    cxLocalizer->Active = true;
}

// Oracle holds enabled roles and NLS settings per session, so they are set again on each connect.
void TDataModule_Library::Database1AfterConnect(TObject* Sender) {
    auto* db = static_cast<TDatabase*>(Sender);
    {
        // The role is enabled through the engine's own call, so its password never becomes statement text
        // that a trace or a statement cache could keep.
        db->Connection().SetRole("KORVA_USER", SenhaRoleKorva());
    }
    {
        auto q = kit::CallQuery();
        q->SQL().Add("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        q->ExecSQL();
    }
    {
        auto q = kit::CallQuery();
        q->SQL().Add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
        // A missing or non-numeric DEFAULT COMPANY selects company 1.
        q->ParamByName("empresa")->SetAsFloat(StrToFloatDef(db->Params().Values("DEFAULT COMPANY"), 1));
        q->ExecSQL();
    }
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    auto q = kit::CallQuery();
    q->SQL().Add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
    q->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    q->ExecSQL();
}

TsiLangDispatcher* DispatcherDaBiblioteca() {
    return DataModule_Library ? DataModule_Library->siLangDispatcher_Main : nullptr;
}

std::string PastaExecutavel() {
    return os::ProgramFolder();
}

std::string SenhaRoleKorva() {
    if (auto senha = os::InstallationSetting("ROLE_PASSWORD", "KORVA_ROLE_PASSWORD")) return *senha;
    throw Exception(
        "The password of the role KORVA_USER is not configured: set KORVA_ROLE_PASSWORD or "
        "ROLE_PASSWORD in korva.conf beside the program");
}

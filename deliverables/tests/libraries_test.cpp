// Both libraries loaded into one process with dlopen, as the host loads them. Their own objects are
// reached through the libraries' symbol tables (white box): only the entry points are exported.

#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <link.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/U_DataModule_Library.h"
#include "framework/U_Erro.h"
#include "platform/dbengine/engine.h"
#include "platform/hostapi/exports.h"
#include "platform/soap/registry.h"
#include "testkit/export_list.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;

// A loaded library and the addresses of its local symbols, read from the file's symbol table.
class Library {
public:
    explicit Library(const std::string& path) {
        FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!FHandle) throw std::runtime_error(dlerror());
        link_map* map = nullptr;
        dlinfo(FHandle, RTLD_DI_LINKMAP, &map);
        FBase = map->l_addr;
        ReadSymbols(path);
        Table = reinterpret_cast<ExportTableFn>(dlsym(FHandle, kExportTableSymbol));
        SetPresenter = reinterpret_cast<SetHostPresenterFn>(dlsym(FHandle, kSetHostPresenterSymbol));
    }
    ~Library() {
        SetPresenter(nullptr);
        dlclose(FHandle);
    }
    void* Exported(const char* name) const { return dlsym(FHandle, name); }
    // The address of a global of the library (nullptr when it has none).
    template <class T>
    T* Global(const std::string& symbol) const {
        const ElfW(Addr) value = Find(symbol);
        return value ? reinterpret_cast<T*>(FBase + value) : nullptr;
    }
    void* Function(const std::string& symbol) const { return Global<void>(symbol); }
    // The names the file's dynamic symbol table defines: what a host can bind.
    std::set<std::string> DynamicSymbols() const {
        const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(FFile.data());
        const auto* sh = reinterpret_cast<const Elf64_Shdr*>(FFile.data() + eh->e_shoff);
        std::set<std::string> out;
        for (int i = 0; i < eh->e_shnum; ++i) {
            if (sh[i].sh_type != SHT_DYNSYM) continue;
            const char* names = FFile.data() + sh[sh[i].sh_link].sh_offset;
            const auto* sym = reinterpret_cast<const Elf64_Sym*>(FFile.data() + sh[i].sh_offset);
            for (std::size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
                if (sym[k].st_shndx != SHN_UNDEF && ELF64_ST_BIND(sym[k].st_info) != STB_LOCAL && sym[k].st_name)
                    out.insert(names + sym[k].st_name);
        }
        return out;
    }
    // The export table: each entry's ordinal and form.
    std::map<std::string, std::pair<int, std::string>> Entries() const {
        int n = 0;
        const LibraryExport* e = Table(&n);
        std::map<std::string, std::pair<int, std::string>> out;
        for (int i = 0; i < n; ++i) out[e[i].Name] = {e[i].Ordinal, e[i].Form};
        return out;
    }
    void DBSync(dbengine::Session* s) const {
        int n = 0;
        const LibraryExport* e = Table(&n);
        for (int i = 0; i < n; ++i)
            if (std::string(e[i].Name) == "DBSync") reinterpret_cast<DBSyncFn>(e[i].Address)(nullptr, s, nullptr);
    }
    void LibExit() const { reinterpret_cast<LibExitFn>(Exported("LibExit"))(); }

    ExportTableFn Table = nullptr;
    SetHostPresenterFn SetPresenter = nullptr;

private:
    void ReadSymbols(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        FFile.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(FFile.data(), static_cast<std::streamsize>(FFile.size()));
    }
    ElfW(Addr) Find(const std::string& symbol) const {
        const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(FFile.data());
        const auto* sh = reinterpret_cast<const Elf64_Shdr*>(FFile.data() + eh->e_shoff);
        for (int i = 0; i < eh->e_shnum; ++i) {
            if (sh[i].sh_type != SHT_SYMTAB) continue;
            const char* names = FFile.data() + sh[sh[i].sh_link].sh_offset;
            const auto* sym = reinterpret_cast<const Elf64_Sym*>(FFile.data() + sh[i].sh_offset);
            for (std::size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
                if (sym[k].st_value && sym[k].st_shndx != SHN_UNDEF && symbol == names + sym[k].st_name)
                    return sym[k].st_value;
        }
        return 0;
    }
    void* FHandle = nullptr;
    ElfW(Addr) FBase = 0;
    std::vector<char> FFile;
};

// The application object of a library (the form layer's own global).
TApplication* ApplicationOf(const Library& lib) {
    return *lib.Global<TApplication*>("_ZN12_GLOBAL__N_113g_applicationE");
}

using TranslateFn = void (*)(TF_Erro*, TObject*, const Exception&);
constexpr const char* kTranslate = "_ZN7TF_Erro9TranslateEP7TObjectRK9Exception";

struct Libraries : testing::Test {
    static void SetUpTestSuite() {
        prod = new Library(PRODPATCH_PATH);
        recv = new Library(RECVPATCH_PATH);
    }
    static void TearDownTestSuite() {
        delete prod;
        delete recv;
    }
    static Library* prod;
    static Library* recv;
};
Library* Libraries::prod = nullptr;
Library* Libraries::recv = nullptr;

// Each library's dynamic symbols are exactly its list and ExportTable, and its table holds the list's ordinals
// and forms; nothing of the framework it carries is exported.
TEST_F(Libraries, ExportExactlyWhatTheirListsName) {
    for (auto [lib, list] : {std::pair{prod, PRODPATCH_EXPORTS}, std::pair{recv, RECVPATCH_EXPORTS}}) {
        SCOPED_TRACE(list);
        const auto entries = testkit::ExportList(list);
        ASSERT_FALSE(entries.empty());
        std::set<std::string> names = {kExportTableSymbol};
        std::map<std::string, std::pair<int, std::string>> table;
        for (const auto& e : entries) {
            names.insert(e.Name);
            if (e.Ordinal != "-") table[e.Name] = {std::stoi(e.Ordinal), e.Form};
            EXPECT_NE(lib->Exported(e.Name.c_str()), nullptr) << e.Name;
        }
        EXPECT_EQ(lib->DynamicSymbols(), names);
        EXPECT_EQ(lib->Entries(), table);
        EXPECT_EQ(lib->Exported("F_Erro"), nullptr);
        EXPECT_EQ(lib->Exported("InicializaBiblioteca"), nullptr);
        EXPECT_EQ(lib->Exported(kTranslate), nullptr);
    }
}

TEST_F(Libraries, EachStartsWithItsOwnGlobalsOwnedByItsOwnApplication) {
    TApplication* prod_app = ApplicationOf(*prod);
    TApplication* recv_app = ApplicationOf(*recv);
    ASSERT_NE(prod_app, nullptr);
    ASSERT_NE(recv_app, nullptr);
    EXPECT_NE(prod_app, recv_app);
    EXPECT_FALSE(prod_app->HandleAllocated());

    struct Global {
        const char* name;
        bool in_prod, in_recv;
    };
    const Global kGlobals[] = {
        {"F_PesquisaGlobal", true, true},    {"F_PesquisaGlobal2", true, true},
        {"F_PesquisaGlobal5", true, true},   {"F_PesquisaGlobal5Report", true, false},
        {"F_PesquisaGlobalXE", false, true}, {"F_Erro", true, true},
        {"DataModule_Library", true, true},
    };
    for (const auto& g : kGlobals) {
        SCOPED_TRACE(g.name);
        auto* p = prod->Global<TComponent*>(g.name);
        auto* r = recv->Global<TComponent*>(g.name);
        EXPECT_EQ(p && *p, g.in_prod);
        EXPECT_EQ(r && *r, g.in_recv);
        if (p && *p) {
            EXPECT_EQ((*p)->Owner(), prod_app);
        }
        if (r && *r) {
            EXPECT_EQ((*r)->Owner(), recv_app);
        }
        if (p && r) {
            EXPECT_NE(p, r);
        }
    }
    // The start order: the dialogs, the error dialog, then the data module.
    std::vector<std::string> order;
    for (int i = 0; i < recv_app->ComponentCount(); ++i) order.push_back(recv_app->Components(i)->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                               "F_PesquisaGlobalXE", "F_Erro", "DataModule_Library"}));
}

// The host's rows in KORVA.KORVA_SESSION, in insertion order: name, value, n_value.
struct SessionRow {
    std::string name, value;
    int order;
};

void WriteRows(dbengine::Session& s, const std::vector<SessionRow>& rows) {
    for (const auto& r : rows)
        s.Execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, :O)",
                  {{"N", Value::Text(r.name)}, {"V", Value::Text(r.value)}, {"O", Value::Integer(r.order)}});
}

struct SyncCase {
    const char* name;
    std::vector<SessionRow> rows;
    std::vector<std::string> expected_params;
    int expected_language;
};

const SyncCase kSyncCases[] = {
    {"rows become lines in n_value order, every marker removed",
     {{"*BDE*USER NAME", "DEMO", 2},
      {"*BDE*SERVER NAME", "KORVA", 1},
      {"*BDE*LANG*BDE*UAGE", "3", 3},
      {"OTHER", "kept", 0}},
     {"SERVER NAME=KORVA", "USER NAME=DEMO", "LANGUAGE=3"},
     3},
    {"Spanish", {{"*BDE*LANGUAGE", "2", 1}}, {"LANGUAGE=2"}, 2},
    {"a language that is not a number gives Portuguese", {{"*BDE*LANGUAGE", "x", 1}}, {"LANGUAGE=x"}, 1},
    {"a language the dispatcher lacks gives Portuguese", {{"*BDE*LANGUAGE", "9", 1}}, {"LANGUAGE=9"}, 1},
    {"no rows give an empty list and Portuguese", {}, {}, 1},
};

// Loading a library registers its service contracts in that library's own SOAP registry.
TEST_F(Libraries, EachRegistersItsServiceContractsInItsOwnRegistry) {
    using RegistryFn = TRemotableTypeRegistry* (*)();
    auto* prod_registry = reinterpret_cast<RegistryFn>(prod->Function("_Z16RemClassRegistryv"))();
    auto* recv_registry = reinterpret_cast<RegistryFn>(recv->Function("_Z16RemClassRegistryv"))();
    ASSERT_NE(prod_registry, nullptr);
    ASSERT_NE(recv_registry, nullptr);
    EXPECT_NE(prod_registry, recv_registry);
    EXPECT_NE(prod_registry, RemClassRegistry());
    // The cargo, NF-e, CT-e and MDF-e modules, each with its own share: classes 468 + 174 + 238 + 94, arrays
    // and enumerations 180 + 80 + 111 + 49, item names 117 + 32 + 53 + 21; then the trip-monitoring module's
    // 35 classes, 16 arrays and 6 item names and the small services' 4 classes, 3 arrays and 2 string types,
    // 1 item name.
    for (auto* registry : {prod_registry, recv_registry}) {
        EXPECT_EQ(registry->Classes().size(), 1013u);
        EXPECT_EQ(registry->Infos().size(), 441u);
        EXPECT_EQ(registry->ExternalPropNames().size(), 230u);
    }
    EXPECT_TRUE(RemClassRegistry()->Classes().empty());
    // And the four TMS ports, in the modules' order, in its own invocation registry.
    using InvFn = TInvokableClassRegistry* (*)();
    auto* prod_ports = reinterpret_cast<InvFn>(prod->Function("_Z11InvRegistryv"))();
    auto* recv_ports = reinterpret_cast<InvFn>(recv->Function("_Z11InvRegistryv"))();
    ASSERT_NE(prod_ports, nullptr);
    ASSERT_NE(recv_ports, nullptr);
    EXPECT_NE(prod_ports, recv_ports);
    const std::vector<std::string> order = {"ICargas",
                                            "INFe",
                                            "ICTe",
                                            "IMDFe",
                                            "SiviraFullWebServiceSoap",
                                            "SiviraFullWebServiceHttpGet",
                                            "SiviraFullWebServiceHttpPost",
                                            "WSTransacional",
                                            "ISDMCep",
                                            "ISDM",
                                            "LeitorCarnesWS",
                                            "InvoiceCareServicesSoap",
                                            "VisiLog_Rotas_PRO_WSSoap",
                                            "ATMWebSvrPortType"};
    for (auto* ports : {prod_ports, recv_ports}) {
        std::vector<std::string> names;
        for (const soap::PortInfo* p : ports->Interfaces()) names.push_back(p->name);
        EXPECT_EQ(names, order);
    }
}

TEST_F(Libraries, DBSyncTakesTheHostsRowsAndLanguage) {
    testkit::FreshDatabase fresh;
    for (const Library* lib : {prod, recv}) {
        TDataModule_Library* dm = *lib->Global<TDataModule_Library*>("DataModule_Library");
        for (const auto& c : kSyncCases) {
            SCOPED_TRACE(c.name);
            WriteRows(fresh.Session(), c.rows);
            lib->DBSync(&fresh.Session());
            std::vector<std::string> params;
            for (int i = 0; i < dm->Database1->Params().Count(); ++i) params.push_back(dm->Database1->Params()[i]);
            EXPECT_EQ(params, c.expected_params);
            EXPECT_EQ(dm->siLangDispatcher_Main->ActiveLanguage(), c.expected_language);
            EXPECT_EQ(dm->Database1->Handle(), &fresh.Session());
            EXPECT_TRUE(dm->Database1->Borrowed());
            EXPECT_EQ(fresh.Value("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'").AsInteger(), 0);
            fresh.Exec("DELETE KORVA.KORVA_SESSION");
        }
        EXPECT_TRUE(ApplicationOf(*lib)->HandleAllocated());
        EXPECT_TRUE(ApplicationOf(*lib)->OnException);
    }
}

TEST_F(Libraries, ErrorDialogShowsTheDatabasesTextAndCopiesTheTechnicalOne) {
    testkit::FreshDatabase fresh;
    prod->DBSync(&fresh.Session());
    testkit::ScriptedUser user;
    prod->SetPresenter(&user);
    user.In("F_Erro").Click("Copiarinformaestcnicas1").Click("SpeedButton1");

    TF_Erro* erro = *prod->Global<TF_Erro*>("F_Erro");
    const Exception e("ORA-00001: unique constraint (KORVA_MAT.PK_PRODUTO) violated");
    reinterpret_cast<TranslateFn>(prod->Function(kTranslate))(erro, nullptr, e);
    prod->SetPresenter(nullptr);

    ASSERT_EQ(user.Forms.size(), 1u);
    EXPECT_EQ(user.Forms[0].name, "F_Erro");
    EXPECT_TRUE(user.Forms[0].modal);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(erro->sMensagemTecnica, e.Message);
    EXPECT_EQ(user.Clipboard,
              "****** Mensagem Exibida ******\r\n"
              "unique constraint (KORVA_MAT.PK_PRODUTO) violated\r\n"
              "\r\n"
              "****** Mensagem Técnica ******\r\n"
              "ORA-00001: unique constraint (KORVA_MAT.PK_PRODUTO) violated\r\n");
}

TEST_F(Libraries, AFailingHandOverReachesTheHost) {
    testkit::FreshDatabase fresh;
    fresh.Exec("DROP TABLE KORVA.KORVA_SESSION");
    try {
        recv->DBSync(&fresh.Session());
        FAIL() << "DBSync returned";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00942"), std::string::npos) << e.what();
    }
    TDataModule_Library* dm = *recv->Global<TDataModule_Library*>("DataModule_Library");
    EXPECT_EQ(dm->Database1->Handle(), &fresh.Session()) << "the handle adopted before the failing query";
    dm->Database1->SetHandle(nullptr);
}

// Runs last in this suite: after LibExit the libraries stay released.
TEST_F(Libraries, ZZ_LibExitClearsTheGlobalsAndLeavesTheHostsConnectionOpen) {
    testkit::FreshDatabase fresh;
    prod->DBSync(&fresh.Session());
    recv->DBSync(&fresh.Session());
    prod->LibExit();
    recv->LibExit();
    for (const char* name :
         {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro", "DataModule_Library"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(*prod->Global<TComponent*>(name), nullptr);
        EXPECT_EQ(*recv->Global<TComponent*>(name), nullptr);
    }
    EXPECT_EQ(*recv->Global<TComponent*>("F_PesquisaGlobalXE"), nullptr);
    // Left to its owner, the application object, until the library is unloaded.
    EXPECT_NE(*prod->Global<TComponent*>("F_PesquisaGlobal5Report"), nullptr);
    EXPECT_EQ(ApplicationOf(*recv)->ComponentCount(), 0);
    EXPECT_FALSE(ApplicationOf(*prod)->OnException);
    EXPECT_EQ(fresh.Value("SELECT 1 FROM DUAL").AsInteger(), 1);
    // A hand-over after the release is refused instead of reaching freed objects.
    EXPECT_THROW(prod->DBSync(&fresh.Session()), std::exception);
}

}  // namespace

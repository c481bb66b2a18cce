// The supplier product-file import of a 218-position file of 1,000, 10,000 and 50,000 lines into a receipt
// order, as the clerk runs it (the file added, stored line by line with its duplicate-box check, then
// imported into the order), on a database folder made by `erp-host init` as a user gets it (the demo's
// supplier 100 of that layout, its code "00123"), so every write reaches the disk and the sequences are the
// ones init leaves. Reported: the seconds, the time a line and its ratio to the 1,000-line run's in the same
// run (goal: linear, 50,000 lines under 15 s on a local disk).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "framework/U_DataModule_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/vcl/forms.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"
#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"
#include "supplier_files/tests/importacao_fixture.h"
#include "testkit/host.h"
#include "testkit/scripted_user.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kDetalhe = "F_OrdemRecebimentoImportarProdutoDetalhe";

// A 218-position file of that many boxes of the supplier's code "00123".
std::string File(int lines) {
    const std::string tail =
        "                                 00123                                                                   "
        "                                      21358     220000112202501032026                              \r\n";
    std::string text;
    char box[16];
    for (int i = 1; i <= lines; ++i) {
        std::snprintf(box, sizeof box, "%010d", i);
        text += "    " + std::string(box) + tail;
    }
    return text;
}

double PerLineAt1000 = 0;
constexpr const char* kBoxes = "SELECT COUNT(*) FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO";

// A demo database folder made by the host's own init, and the demo user's login on it.
struct InitFolder {
    std::unique_ptr<dbengine::Database> Db;
    std::unique_ptr<dbengine::Session> Session;
    explicit InitFolder(const std::filesystem::path& folder) {
        const std::string user_password = host::RandomSecret(), role_password = host::RandomSecret();
        const std::string init = "KORVA_PASSWORD=" + user_password + " KORVA_ROLE_PASSWORD=" + role_password + " " +
                                 ERP_HOST_PATH + " init --db " + folder.string() + " >/dev/null";
        if (std::system(init.c_str()) != 0) throw std::runtime_error("erp-host init failed: " + init);
        Db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
        host::RegisterProjectPackages(*Db);
        Session = host::Login(*Db, "DEMO", user_password, role_password);
        Session->Execute("BEGIN KORVA.PKG_KORVA.SET_MODULO(1); END;");
        Session->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    }
};

void BM_SupplierImport(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("import_bench_" + std::to_string(::getpid()));
    const std::string path = (folder.string() + ".txt");
    std::ofstream(path, std::ios::binary) << File(lines);
    double seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        InitFolder fresh(folder);
        const int layout = static_cast<int>(
            fresh.Session
                ->QueryValue("SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 100")
                .AsInteger());
        // The demo's own receptions may hold boxes of their own.
        const int64_t before = fresh.Session->QueryValue(kBoxes).AsInteger();
        testkit::ScriptedUser user;
        Application->CreateForm(DataModule_Library);
        DataModule_Library->Database1->SetHandle(fresh.Session.get());
        Application->CreateForm(F_PesquisaGlobal5);
        auto* lista = importacao_test::ListaImportacao(0, 1, layout);
        user.In(kDetalhe).Type("edtCaminhoArquivo", path).Click("btnAdicionaArquivo");
        user.Answer(mrYes);
        user.In(kDetalhe).Click("B_Importar").Click("B_Sair");
        auto start = std::chrono::steady_clock::now();
        lista->Novo1Click(lista);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += s;
        state.SetIterationTime(s);
        const int stored = static_cast<int>(fresh.Session->QueryValue(kBoxes).AsInteger() - before);
        lista->Free();
        vcl::ResetApplication();
        DataModule_Library = nullptr;
        F_PesquisaGlobal5 = nullptr;
        if (stored != lines) {
            state.SkipWithError("the order did not receive every box");
            break;
        }
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(path);
    const double per_line = seconds / static_cast<double>(state.iterations()) / lines;
    if (lines == 1000) PerLineAt1000 = per_line;
    state.counters["import_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["per_line_ms"] = per_line * 1000.0;
    if (PerLineAt1000 > 0) state.counters["per_line_ratio_to_1000"] = per_line / PerLineAt1000;
}
BENCHMARK(BM_SupplierImport)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The supplier product-file import of a 218-position file of 1,000, 10,000 and 50,000 lines into a receipt
// order, as the clerk runs it (the file added, stored line by line with its duplicate-box check, then
// imported into the order), on a database in a folder so every write reaches the disk. Reported: the
// seconds, the time a line and its ratio to the 1,000-line run's in the same run (goal: linear, 50,000
// lines under 30 s on a local disk).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/U_DataModule_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/vcl/forms.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"
#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"
#include "supplier_files/tests/importacao_fixture.h"
#include "testkit/fresh_database.h"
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

void BM_SupplierImport(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("import_bench_" + std::to_string(::getpid()));
    const std::string path = (folder.string() + ".txt");
    std::ofstream(path, std::ios::binary) << File(lines);
    double seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        testkit::FreshDatabase fresh(folder.string());
        for (const char* sql : importacao_test::kMundoImportacao) fresh.Exec(sql);
        testkit::ScriptedUser user;
        Application->CreateForm(DataModule_Library);
        DataModule_Library->Database1->SetHandle(&fresh.Session());
        Application->CreateForm(F_PesquisaGlobal5);
        auto* lista = importacao_test::ListaImportacao(0, 1);
        user.In(kDetalhe).Type("edtCaminhoArquivo", path).Click("btnAdicionaArquivo");
        user.Answer(mrYes);
        user.In(kDetalhe).Click("B_Importar").Click("B_Sair");
        auto start = std::chrono::steady_clock::now();
        lista->Novo1Click(lista);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += s;
        state.SetIterationTime(s);
        const int stored = fresh.Value("SELECT COUNT(*) FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO").AsInteger();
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

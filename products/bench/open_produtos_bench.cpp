// Opening the product list as `open produtos` does, on 1,000, 10,000 and 100,000 products with one block
// history row and a fiscal classification each: the wall time to the first screen (the form shown, its grid's rows in
// view described) and the memory it took at its peak, against the engine's own cursor reading the list's first screen
// in the same run. Goal at 100,000: under 1 s and under 200 MB.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "framework/U_DataModule_Library.h"
#include "platform/hostapi/presenter.h"
#include "platform/vcl/forms.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <benchmark/benchmark.h>

namespace {

using dbengine::Value;

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark back to the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Fill(testkit::FreshDatabase& fresh, int products) {
    fresh.Exec("BEGIN KORVA.PKG_KORVA.SET_MODULO(1); END;");
    fresh.Exec("INSERT INTO KORVA.CONFIG_KORVA (ATIVA_CAD_PRODUTO_SUPRIMENTO, VALIDAR_EAN_PRODUTO) VALUES (1, 0)");
    fresh.Exec(
        "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
        "VALUES ('TESTE', 1, 0, 0, 0)");
    fresh.Exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_WORKFLOW_PRODUTOS) VALUES (1, 0)");
    fresh.Exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (10, 'BOVINOS')");
    fresh.Exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) VALUES (10, 1, 'CORTES', 1)");
    // A classification's description is long text the view cuts and puts in capitals for every row.
    fresh.Exec(
        "INSERT INTO KORVA_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM, "
        "DESCRICAO) VALUES (1, '0201.30.00', '02013000', 'Carnes de animais da espécie bovina, frescas ou "
        "refrigeradas: desossadas, em cortes resfriados para a indústria e o comércio atacadista de carnes')");
    auto& s = fresh.Session();
    s.StartTransaction();
    auto material = s.Prepare("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (:C, :D)");
    auto product = s.Prepare(
        "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
        "CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, PESO_LIQUIDO, CODIGO_BARRA, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (:S, :C, :M, :D, 10, 1, 'KG', 1.2, 1, :B, 1)");
    auto history = s.Prepare(
        "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
        "TIPO, SITUACAO_APROVACAO) VALUES (:S, :M, 'D', 'A')");
    for (int i = 1; i <= products; ++i) {
        const std::string code = std::to_string(4000 + i);
        const std::string description = "PRODUTO BOVINO RESFRIADO " + code;
        material->Bind("C", Value::Integer(4000 + i));
        material->Bind("D", Value::Text(description));
        material->Execute();
        product->Bind("S", Value::Integer(i));
        product->Bind("C", Value::Text(code));
        product->Bind("M", Value::Integer(4000 + i));
        product->Bind("D", Value::Text(description));
        product->Bind("B", Value::Text("789" + std::to_string(1000000000 + i)));
        product->Execute();
        history->Bind("S", Value::Integer(i));
        history->Bind("M", Value::Integer(4000 + i));
        history->Execute();
    }
    s.Commit();
}

// The baseline: the list's statement through the engine's cursor, the first screen's rows read.
double EngineFirstScreen(dbengine::Session& s, const std::string& sql, int rows, std::string& first_code) {
    auto start = std::chrono::steady_clock::now();
    auto st = s.Prepare(sql);
    st->Bind("ATIVO", Value::Text("T"));
    st->Bind("UTILIZA_WORKFLOW", Value::Integer(0));
    st->Bind("SITUACAO_APROVACAO_HISTORICO", Value::Text("A"));
    st->Open();
    const int columns = st->ColumnCount();
    int code_column = 0;
    for (int c = 0; c < columns; ++c)
        if (st->Column(c).Name == "CODIGO_PRODUTO") code_column = c;
    for (int r = 0; r < rows && st->Next(); ++r) {
        for (int c = 0; c < columns; ++c) (void)st->Get(c);
        if (r == 0) first_code = st->Get(code_column).ToString();
    }
    st->Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenProdutos(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    testkit::FreshDatabase fresh;
    Fill(fresh, products);
    testkit::ScriptedUser user;
    double form_time = 0, engine_time = 0;
    long peak_kb = 0;
    for (auto _ : state) {
        Application->CreateForm(DataModule_Library);
        DataModule_Library->Database1->SetHandle(&fresh.Session());
        const long before_kb = StatusKb("VmRSS");
        ResetPeak();
        auto start = std::chrono::steady_clock::now();
        Application->CreateForm(F_Produtos);
        F_Produtos->Show();
        hostapi::ControlView view;
        F_Produtos->grdMaterial->Describe(view);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        form_time += seconds;
        state.SetIterationTime(seconds);
        peak_kb = std::max(peak_kb, StatusKb("VmHWM") - before_kb);
        const std::string sql = F_Produtos->Q_Produto->SQL().Text();
        std::string first_code;
        engine_time += EngineFirstScreen(fresh.Session(), sql, static_cast<int>(view.rows.size()), first_code);
        if (view.rows.empty() || first_code != "4001" ||
            F_Produtos->Q_Produto->FieldByName("CODIGO_PRODUTO")->AsString() != "4001") {
            state.SkipWithError("the list did not open at the first product");
            return;
        }
        vcl::ResetApplication();
        DataModule_Library = nullptr;
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_screen_s"] = form_time / n;
    state.counters["engine_s"] = engine_time / n;
    state.counters["ratio"] = form_time / engine_time;
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024.0;
}
BENCHMARK(BM_OpenProdutos)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

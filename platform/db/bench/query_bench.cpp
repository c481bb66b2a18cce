// Opening a 100,000-row query and reading every field of every row, and opening a one-row query by its
// key many times over, each against the same work done with the engine's own cursor in the same run. Both
// ratios must stay at or below 3.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "testkit/host.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "select id, nome, preco, qtd, cadastro from korva.bench order by id";

struct Data {
    std::unique_ptr<dbengine::Database> Engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
    std::unique_ptr<dbengine::Session> Host = Engine->ConnectOwner();
    Data() {
        Host->Execute(
            "create table korva.bench (id number(9,0) primary key, nome varchar2(30), "
            "preco number(12,2), qtd number(4,0), cadastro date)");
        Host->StartTransaction();
        auto insert = Host->Prepare("insert into korva.bench values (:id, :nome, :preco, :qtd, :cadastro)");
        for (int i = 1; i <= kRows; ++i) {
            insert->Bind("ID", dbengine::Value::Integer(i));
            insert->Bind("NOME", dbengine::Value::Text("Produto de teste " + std::to_string(i)));
            insert->Bind("PRECO", dbengine::Value::Number(i * 0.25));
            insert->Bind("QTD", i % 7 ? dbengine::Value::Integer(i % 1000) : dbengine::Value());
            insert->Bind("CADASTRO", dbengine::Value::Date(45000.0 + i % 365));
            insert->Execute();
        }
        Host->Commit();
    }
};

Data& Shared() {
    static Data data;
    return data;
}

// Wall and processor seconds since a start.
struct Clock {
    std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
    double Processor = ThreadSeconds();
    static double ThreadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    std::pair<double, double> Elapsed() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - Wall).count(),
                ThreadSeconds() - Processor};
    }
};

// The baseline: the engine's cursor, every column of every row.
std::pair<double, double> EngineWalk(dbengine::Session& session, std::int64_t& checksum) {
    Clock clock;
    auto st = session.Prepare(kSelect);
    st->Open();
    int columns = st->ColumnCount();
    while (st->Next())
        for (int c = 0; c < columns; ++c) {
            dbengine::Value v = st->Get(c);
            checksum += v.IsNull() ? 0 : 1;
        }
    st->Close();
    return clock.Elapsed();
}

// The same walk through a query of the data-access layer, the fields bound once before the loop.
std::pair<double, double> QueryWalk(TQuery& query, std::int64_t& checksum) {
    Clock clock;
    query.Open();
    std::vector<TField*> fields;
    for (TField* f : query.Fields()) fields.push_back(f);
    for (query.First(); !query.Eof(); query.Next())
        for (TField* f : fields) checksum += f->IsNull() ? 0 : (f->Value(), 1);
    query.Close();
    return clock.Elapsed();
}

void BM_OpenAndReadEveryField(benchmark::State& state) {
    Data& data = Shared();
    TComponent form(nullptr);
    auto* database = form.Own<TDatabase>("Database1");
    database->SetDatabaseName("Data_Base");
    database->SetHandle(data.Host.get());
    auto* query = form.Own<TQuery>("Q_Bench");
    query->SetDatabaseName("Data_Base");
    query->SQL().SetText(kSelect);

    // Checked on the thread's processor time, which other processes on a loaded machine do not stretch.
    double engine_time = 0, query_time = 0, engine_wall = 0, query_wall = 0;
    for (auto _ : state) {
        std::int64_t engine_sum = 0, query_sum = 0;
        auto [ew, ep] = EngineWalk(*data.Host, engine_sum);
        auto [qw, qp] = QueryWalk(*query, query_sum);
        if (engine_sum != query_sum || engine_sum == 0) {
            state.SkipWithError("the two walks read different values");
            return;
        }
        engine_time += ep;
        query_time += qp;
        engine_wall += ew;
        query_wall += qw;
    }
    double ratio = query_time / engine_time;
    state.counters["engine_s"] = engine_time / static_cast<double>(state.iterations());
    state.counters["query_s"] = query_time / static_cast<double>(state.iterations());
    state.counters["ratio"] = ratio;
    state.counters["ratio_wall"] = query_wall / engine_wall;
    if (ratio > 3.0) {
        static std::string message;
        message = "the query walk costs " + std::to_string(ratio) + " times the engine's cursor, above 3";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_OpenAndReadEveryField)->Unit(benchmark::kMillisecond)->Iterations(5);

const char* const kSelectOne = "select id, nome, preco, qtd, cadastro from korva.bench where id = :id";
constexpr int kLookups = 2000;

// The baseline: the prepared statement bound, opened, its row read and closed, for each key.
std::pair<double, double> EngineLookups(dbengine::Statement& st, int from, std::int64_t& checksum) {
    Clock clock;
    int columns = st.ColumnCount();
    for (int key = from; key < from + kLookups; ++key) {
        st.Bind("ID", dbengine::Value::Integer(key));
        st.Open();
        while (st.Next())
            for (int c = 0; c < columns; ++c) checksum += st.Get(c).IsNull() ? 0 : 1;
        st.Close();
    }
    return clock.Elapsed();
}

// The same through a query of the data-access layer: the parameter set, opened, every field read, closed.
std::pair<double, double> QueryLookups(TQuery& query, int from, std::int64_t& checksum) {
    Clock clock;
    TParam* id = query.ParamByName("ID");
    for (int key = from; key < from + kLookups; ++key) {
        id->SetAsInteger(key);
        query.Open();
        for (; !query.Eof(); query.Next())
            for (TField* f : query.Fields()) checksum += f->IsNull() ? 0 : (f->Value(), 1);
        query.Close();
    }
    return clock.Elapsed();
}

// Rounds of lookups, the two kinds taking turns; the ratios are the medians of the rounds' ratios, so a
// moment of load on the machine falls on one round and not on the figure, and the goal is checked on the
// thread's processor time, which other processes on a loaded machine do not stretch. The lookups run in one
// transaction, so neither side pays for taking the file's lock each time and the figure is the layer's own.
void BM_OneRowQuery(benchmark::State& state) {
    Data& data = Shared();
    TComponent form(nullptr);
    auto* database = form.Own<TDatabase>("Database1");
    database->SetDatabaseName("Data_Base");
    database->SetHandle(data.Host.get());
    auto* query = form.Own<TQuery>("Q_Bench");
    query->SetDatabaseName("Data_Base");
    query->SQL().SetText(kSelectOne);
    auto engine = data.Host->Prepare(kSelectOne);
    data.Host->StartTransaction();

    std::vector<double> wall_ratios, processor_ratios;
    double engine_time = 0, query_time = 0;
    int from = 1;
    for (auto _ : state) {
        std::int64_t engine_sum = 0, query_sum = 0;
        auto [engine_wall, engine_processor] = EngineLookups(*engine, from, engine_sum);
        auto [query_wall, query_processor] = QueryLookups(*query, from, query_sum);
        if (engine_sum != query_sum || engine_sum == 0) {
            data.Host->Rollback();
            state.SkipWithError("the two lookups read different values");
            return;
        }
        engine_time += engine_processor;
        query_time += query_processor;
        wall_ratios.push_back(query_wall / engine_wall);
        processor_ratios.push_back(query_processor / engine_processor);
        from = from + kLookups < kRows - kLookups ? from + kLookups : 1;
    }
    data.Host->Rollback();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(processor_ratios);
    const double lookups = static_cast<double>(state.iterations()) * kLookups;
    state.counters["engine_us"] = engine_time / lookups * 1e6;
    state.counters["query_us"] = query_time / lookups * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["ratio_wall"] = median(wall_ratios);
    if (ratio > 3.0) {
        static std::string message;
        message = "a one-row query costs " + std::to_string(ratio) + " times the engine's call, above 3";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_OneRowQuery)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

BENCHMARK_MAIN();

// Reading a reply against the document's size: a contract with a million children the class does not know,
// and one of the same size in elements it knows, each against parsing the same bytes with pugixml alone in
// the same run. The reader matches children through a name index per class, so both ratios stay flat as
// the document grows; a ratio above 10 means the reader does more than linear work.
#include <chrono>
#include <memory>
#include <string>

#include "platform/soap/envelope.h"
#include "platform/soap/tests/fixture.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

std::string Reply(const char* child, long children) {
    std::string body;
    body.reserve(static_cast<std::size_t>(children) * 24 + 400);
    body +=
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><EnviarResponse><EnviarResult>"
        "<Objeto>";
    for (long i = 0; i < children; ++i) {
        body += '<';
        body += child;
        body += ">abcdefgh</";
        body += child;
        body += '>';
    }
    body += "</Objeto><Status>true</Status></EnviarResult></EnviarResponse></s:Body></s:Envelope>";
    return body;
}

void ReadAgainstParse(benchmark::State& state, const char* child) {
    TRemotableTypeRegistry types;
    TInvokableClassRegistry inv;
    RegisterFixtureTypes(types);
    RegisterFixturePort(inv, true);
    const auto entry = *inv.Find(IPedidos::Info());
    const soap::MethodDecl& method = *IPedidos::Info().FindMethod("Enviar");
    const std::string reply = Reply(child, state.range(0));
    double parse_time = 0, read_time = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            pugi::xml_document doc;
            if (!doc.load_buffer(reply.data(), reply.size())) {
                state.SkipWithError("pugixml refused the reply");
                return;
            }
        }
        auto middle = std::chrono::steady_clock::now();
        RetornoOfPedido2* result = nullptr;
        soap::ReadResponse(reply, entry, method, &result, types);
        std::unique_ptr<RetornoOfPedido2> owned(result);
        auto end = std::chrono::steady_clock::now();
        if (!owned || !owned->Status() || !owned->Objeto()) {
            state.SkipWithError("the reply was not read");
            return;
        }
        parse_time += std::chrono::duration<double>(middle - start).count();
        read_time += std::chrono::duration<double>(end - middle).count();
    }
    const double ratio = read_time / parse_time;
    state.counters["bytes"] = static_cast<double>(reply.size());
    state.counters["ratio"] = ratio;
    // Small documents are dominated by fixed costs and the machine's noise; the bound holds for large ones.
    if (state.range(0) >= 100000 && ratio > 10.0) {
        static std::string message;
        message = "reading costs " + std::to_string(ratio) + " times parsing, above 10";
        state.SkipWithError(message.c_str());
    }
}

void BM_UnknownChildren(benchmark::State& state) {
    ReadAgainstParse(state, "Outro");
}
void BM_KnownChildren(benchmark::State& state) {
    ReadAgainstParse(state, "Texto");
}
BENCHMARK(BM_UnknownChildren)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KnownChildren)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The walk against find(1) over the same generated trees, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/subdirs.h"
#include "tests/support/temporario.h"

namespace {

namespace fs = std::filesystem;

struct Arvores {
    teste::DiretorioTemporario raiz;
    std::string funda, plana;
    Arvores() {
        // Deep: 1000 chains of 100 nested directories (100 000 in all).
        funda = (raiz.caminho() / "funda").string();
        for (int c = 0; c < 1000; ++c) {
            fs::path p = fs::path(funda) / ("c" + std::to_string(c));
            for (int n = 1; n < 100; ++n) p /= "d" + std::to_string(n);
            fs::create_directories(p);
        }
        // Flat: 20 000 subdirectories in one folder.
        plana = (raiz.caminho() / "plana").string();
        for (int i = 0; i < 20000; ++i) fs::create_directories(fs::path(plana) / std::to_string(i));
    }
};

Arvores& arvores() {
    static Arvores a;
    return a;
}

void anda(benchmark::State& state, const std::string& dir) {
    teste::VoltaDiretorio volta;
    std::size_t n = 0;
    for (auto _ : state) {
        auto l = app::listaSubdiretorios(dir);
        n = l->size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["diretorios"] = static_cast<double>(n);
}

void procura(benchmark::State& state, const std::string& dir) {
    std::string cmd = "find '" + dir + "' -type d > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("find failed");
}

void BM_Walk_Deep(benchmark::State& s) { anda(s, arvores().funda); }
void BM_Find_Deep(benchmark::State& s) { procura(s, arvores().funda); }
void BM_Walk_Flat(benchmark::State& s) { anda(s, arvores().plana); }
void BM_Find_Flat(benchmark::State& s) { procura(s, arvores().plana); }

BENCHMARK(BM_Walk_Deep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Find_Deep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Walk_Flat)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Find_Flat)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

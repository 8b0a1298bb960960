// The walk against find(1) over the same generated trees, in the same run:
// each iteration walks the tree and runs `find DIR -type d` on it, and the
// counter "vezes_find" is the walk's time over find's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/subdirs.h"
#include "tests/support/temporario.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

teste::DiretorioTemporario& raiz() {
    static teste::DiretorioTemporario r;
    return r;
}

// Deep: 1000 chains of 100 nested directories (100 000 in all).
const std::string& funda() {
    static const std::string dir = [] {
        fs::path d = raiz().caminho() / "funda";
        for (int c = 0; c < 1000; ++c) {
            fs::path p = d / ("c" + std::to_string(c));
            for (int n = 1; n < 100; ++n) p /= "d" + std::to_string(n);
            fs::create_directories(p);
        }
        return d.string();
    }();
    return dir;
}

// Flat: n subdirectories in one folder.
const std::string& plana(int n) {
    static std::map<int, std::string> dirs;
    auto [it, nova] = dirs.try_emplace(n);
    if (nova) {
        fs::path d = raiz().caminho() / ("plana" + std::to_string(n));
        for (int i = 0; i < n; ++i) fs::create_directories(d / std::to_string(i));
        it->second = d.string();
    }
    return it->second;
}

// Seconds that `find dir -type d > /dev/null` takes; negative on failure.
double tempoDoFind(const std::string& dir) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    std::string a0 = "find", a2 = "-type", a3 = "d";
    std::string a1 = dir;
    char* args[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    const auto inicio = Relogio::now();
    pid_t pid;
    int status = -1;
    bool ok = posix_spawnp(&pid, "find", &acoes, nullptr, args, environ) == 0 &&
              ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
    posix_spawn_file_actions_destroy(&acoes);
    return ok ? s : -1;
}

void compara(benchmark::State& state, const std::string& dir) {
    teste::VoltaDiretorio volta;
    // Both start from a warm cache.
    app::listaSubdiretorios(dir);
    tempoDoFind(dir);
    double anda = 0, acha = 0;
    std::size_t n = 0;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        auto l = app::listaSubdiretorios(dir);
        const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
        state.SetIterationTime(s);
        n = l->size();
        benchmark::DoNotOptimize(l);
        const double f = tempoDoFind(dir);
        if (f < 0) {
            state.SkipWithError("find failed");
            return;
        }
        anda += s;
        acha += f;
    }
    state.counters["diretorios"] = static_cast<double>(n);
    state.counters["find_ms"] = 1000 * acha / static_cast<double>(state.iterations());
    state.counters["vezes_find"] = anda / acha;
}

void BM_Walk_Deep(benchmark::State& s) { compara(s, funda()); }
void BM_Walk_Flat(benchmark::State& s) { compara(s, plana(static_cast<int>(s.range(0)))); }

BENCHMARK(BM_Walk_Deep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Walk_Flat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Arg(5000)->Arg(10000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();

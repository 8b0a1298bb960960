// Looking up unit names in the voice index: the binary search the player
// uses against a linear scan of the same records (the peer), on an index the
// size of a full syllable database.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "syllable/tvinter.h"

namespace {

// 3000 sorted records named "$" + two to four letters, as the units are.
const std::vector<syllable::RegistroIndice>& indice() {
    static const std::vector<syllable::RegistroIndice> r = [] {
        std::vector<syllable::RegistroIndice> v;
        for (int i = 0; v.size() < 3000; ++i) {
            std::string nome = "$";
            for (int k = i; k > 0 || nome.size() < 3; k /= 26) nome += static_cast<char>('A' + k % 26);
            syllable::RegistroIndice reg;
            reg.nome = nome;
            v.push_back(reg);
        }
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
        return v;
    }();
    return r;
}

std::vector<std::string> procurados() {
    std::vector<std::string> r;
    const auto& ind = indice();
    for (std::size_t i = 0; i < ind.size(); i += 7) r.push_back(ind[i].nome);
    r.push_back("$ZZZZZ");  // missing: the fallbacks ask for such names often
    return r;
}

void BM_BuscaBinaria(benchmark::State& estado) {
    const auto nomes = procurados();
    for (auto _ : estado)
        for (const auto& n : nomes) benchmark::DoNotOptimize(syllable::buscaIndice(indice(), n));
    estado.SetItemsProcessed(static_cast<int64_t>(estado.iterations() * nomes.size()));
}
BENCHMARK(BM_BuscaBinaria);

void BM_BuscaLinear(benchmark::State& estado) {
    const auto nomes = procurados();
    const auto& ind = indice();
    for (auto _ : estado)
        for (const auto& n : nomes)
            benchmark::DoNotOptimize(
                std::find_if(ind.begin(), ind.end(), [&n](const auto& r) { return r.nome == n; }));
    estado.SetItemsProcessed(static_cast<int64_t>(estado.iterations() * nomes.size()));
}
BENCHMARK(BM_BuscaLinear);

}  // namespace

BENCHMARK_MAIN();

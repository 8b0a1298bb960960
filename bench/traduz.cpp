// traduzPalavra over the whole Brazilian word list: words per second, and
// the memory the loaded rules and exceptions hold. The peer is copying the
// same words (the least any per-word pass costs), measured in the same run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "syllable/tvTradut.h"

namespace {

// Built on the first call and kept for the rest of the run, so later calls cost no file reading. A
// file that can't be opened gives an empty list, which BM_TraduzListaDePalavras checks for.
const std::vector<std::string>& palavras() {
    static const std::vector<std::string> lista = [] {
        std::vector<std::string> l;
        std::ifstream f("/usr/share/dict/brazilian");
        for (std::string p; std::getline(f, p);)
            if (!p.empty()) l.push_back(plat::utf8ParaCp1252(p));
        // Words are converted from UTF-8 once, here, so neither benchmark times the conversion.
        return l;
    }();
    return lista;
}

// The exceptions are loaded only if the rules loaded; false means at least one of the two is
// missing.
bool carrega() {
    const std::string dir = std::string(TEVILA_DATA_ROOT) + "/kelmor/som/difones/";
    return syllable::carregaRegras(dir + "regras.rgr") && syllable::carregaExcecoes(dir + "portug.exc");
}

void BM_TraduzListaDePalavras(benchmark::State& state) {
    // Runs before the timed loop, so loading the rules and building the list stay out of the
    // measurement.
    if (!carrega() || palavras().empty()) {
        state.SkipWithError("no rules or no word list");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& p : palavras()) {
            std::string c = syllable::traduzPalavra(p);
            bytes += c.size();
            benchmark::DoNotOptimize(c);
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * palavras().size()));
    state.counters["regras"] = static_cast<double>(syllable::numeroDeRegras());
    state.counters["excecoes"] = syllable::numeroDeExcecoes();
    state.counters["memoria_bytes"] = static_cast<double>(syllable::memoriaDoTradutor());
    // Average output length per word: 30 bytes over 2 iterations of 3 words gives 5.
    state.counters["codigo_medio"] = static_cast<double>(bytes) / static_cast<double>(state.iterations() * palavras().size());
}
BENCHMARK(BM_TraduzListaDePalavras)->Unit(benchmark::kMillisecond);

void BM_CopiaListaDePalavras(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& p : palavras()) {
            // The copy is built and destroyed for each word, as the translated string is above.
            std::string c = p;
            benchmark::DoNotOptimize(c);
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * palavras().size()));
}
BENCHMARK(BM_CopiaListaDePalavras)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

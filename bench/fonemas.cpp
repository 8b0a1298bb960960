// Text to MBROLA phoneme lines over a long Portuguese text, against
// espeak-ng producing its phoneme mnemonics for the same text; and the load
// time of the engine's five data files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

namespace {

const std::string kDados = TEVILA_DATA_ROOT "/kelmor/zareltts/";

bool carregaDados() {
    return tts::carregaDicionarios(kDados + "portug.nrl", kDados + "portug.exc") &&
           tts::carregaAbreviaturas(kDados + "portug.abr") &&
           tts::carregaProsodia(kDados + "portug.pro") && tts::carregaDifones(kDados + "portug.dfn");
}

// Sentences of eight dictionary words (every 13th word of the list), CP1252;
// some end in "?" or "!", some have a comma.
const std::vector<std::string>& frases() {
    static const std::vector<std::string> lista = [] {
        std::vector<std::string> r;
        std::ifstream dic("/usr/share/dict/brazilian");
        std::string palavra, frase;
        int n = 0, k = 0;
        while (std::getline(dic, palavra) && r.size() < 1000) {
            if (n++ % 13 != 0) continue;
            frase += (k == 0 ? "" : (k == 4 && r.size() % 3 == 0) ? ", " : " ");
            frase += plat::utf8ParaCp1252(palavra);
            if (++k == 8) {
                const char* fins[] = {".", "?", ".", "!", "."};
                frase += fins[r.size() % 5];
                r.push_back(frase);
                frase.clear();
                k = 0;
            }
        }
        return r;
    }();
    return lista;
}

std::size_t bytes() {
    std::size_t b = 0;
    for (const std::string& f : frases()) b += f.size() + 1;
    return b;
}

// One engine text per sentence, as the console hands them over.
void BM_TextoParaLinhas(benchmark::State& state) {
    if (!carregaDados() || frases().empty()) return state.SkipWithError("no data or no word list");
    std::size_t linhas = 0;
    for (auto _ : state) {
        for (const std::string& f : frases()) {
            const auto codigos = tts::atribuiCodigos(tts::separaPalavras(tts::preprocessa(f)), true);
            const auto saida = tts::geraProsodia(tts::transcreve(codigos), 1, 1);
            linhas += saida.size();
            benchmark::DoNotOptimize(saida.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes()));
    state.counters["linhas"] = benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextoParaLinhas)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: one espeak-ng process for the whole text, one sentence a line.
void BM_EspeakNgMnemonicos(benchmark::State& state) {
    if (frases().empty()) return state.SkipWithError("no word list");
    const std::string arquivo = "/tmp/bench_fonemas_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream f(arquivo, std::ios::binary);
        for (const std::string& s : frases()) f << plat::cp1252ParaUtf8(s) << '\n';
    }
    const std::string comando = "espeak-ng -q -x -v pt-br -f " + arquivo + " > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(comando.c_str()) != 0) {
            state.SkipWithError("espeak-ng failed");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes()));
    std::remove(arquivo.c_str());
}
BENCHMARK(BM_EspeakNgMnemonicos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CargaDosCincoArquivos(benchmark::State& state) {
    for (auto _ : state)
        if (!carregaDados()) return state.SkipWithError("the data files did not load");
}
BENCHMARK(BM_CargaDosCincoArquivos)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

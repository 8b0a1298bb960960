// The console's syllable voice against espeak-ng on the same sentence:
// latency from fala to the first block handed to the (null) sound device,
// the whole sentence's processing time, and the memory the loaded voice holds.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "console/tvwin.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "syllable/tvTradut.h"
#include "syllable/tvinter.h"

namespace {

using namespace plat::literais;
using Relogio = std::chrono::steady_clock;

constexpr std::string_view kFrase = "Função retornou com 3 diretórios"_cp;
constexpr const char* kFraseUtf8 = "Função retornou com 3 diretórios";

void iniciaUmaVez() {
    static bool feito = [] {
        plat::escolheSaidaSom("null");
        console::iniciaConsole(3, "");
        return true;
    }();
    (void)feito;
}

// fala of the sentence until the sound device has its first block. A watcher
// thread, already spinning when the clock starts, notes the moment the
// device's block count moves.
void BM_LatenciaPrimeiroBloco(benchmark::State& estado) {
    iniciaUmaVez();
    for (auto _ : estado) {
        const uint64_t antes = plat::contagemSom().blocos;
        std::atomic<bool> pronto{false}, fim{false};
        std::atomic<Relogio::rep> momento{0};
        Relogio::time_point inicio;
        std::atomic<bool> comecou{false};
        std::thread vigia([&] {
            pronto = true;
            while (!comecou.load(std::memory_order_acquire)) {}
            while (!fim.load(std::memory_order_relaxed)) {
                if (plat::contagemSom().blocos != antes) {
                    momento = (Relogio::now() - inicio).count();
                    return;
                }
            }
        });
        while (!pronto) {}
        inicio = Relogio::now();
        comecou.store(true, std::memory_order_release);
        console::fala(kFrase);
        fim = true;
        vigia.join();
        estado.SetIterationTime(std::chrono::duration<double>(Relogio::duration(momento.load())).count());
    }
}
BENCHMARK(BM_LatenciaPrimeiroBloco)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole sentence, processed and handed to the null device.
void BM_FraseInteira(benchmark::State& estado) {
    iniciaUmaVez();
    for (auto _ : estado) console::fala(kFrase);
}
BENCHMARK(BM_FraseInteira)->Unit(benchmark::kMicrosecond);

int guardaAmostras(short* amostras, int n, espeak_EVENT*) {
    (void)amostras;
    benchmark::DoNotOptimize(n);
    return 0;
}

// The peer: espeak-ng synthesizing the same sentence to memory.
void BM_EspeakFrase(benchmark::State& estado) {
    static bool pronto = [] {
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0) return false;
        espeak_SetSynthCallback(guardaAmostras);
        return espeak_SetVoiceByName("pt-br") == EE_OK || espeak_SetVoiceByName("pt") == EE_OK;
    }();
    if (!pronto) {
        estado.SkipWithError("espeak-ng did not start");
        return;
    }
    for (auto _ : estado)
        espeak_Synth(kFraseUtf8, std::strlen(kFraseUtf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, nullptr);
}
BENCHMARK(BM_EspeakFrase)->Unit(benchmark::kMicrosecond);

// What the loaded voice holds: the translator's tables, the index and the
// sound buffer (the sound file stays on disk).
void BM_MemoriaDaVoz(benchmark::State& estado) {
    iniciaUmaVez();
    for (auto _ : estado) benchmark::DoNotOptimize(syllable::memoriaDoTradutor());
    std::error_code ec;
    const auto indice = std::filesystem::file_size(
        plat::caminhoNativo(syllable::dirUnidades + syllable::nomeBanco + ".IND"), ec);
    const double registros = ec ? 0.0 : static_cast<double>(indice / syllable::kTamanhoRegistro);
    estado.counters["tradutor_bytes"] = static_cast<double>(syllable::memoriaDoTradutor());
    estado.counters["indice_bytes"] = registros * sizeof(syllable::RegistroIndice);
    estado.counters["buffer_bytes"] = static_cast<double>(syllable::kTamanhoBufferSom);
}
BENCHMARK(BM_MemoriaDaVoz)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The speech-server drivers against calling their component directly in the
// same run: from the speak call to the first audio block, from Stop to
// silence during a long text, and the driver's start-up.
//   types 4, 54: libespeak-ng in RETRIEVAL mode (peer: espeak_Synth with a
//                callback of our own, espeak_Cancel with an abort flag,
//                espeak_SetVoiceByName);
//   type 5:      a private speech-dispatcher (peer: libspeechd's spd_open2
//                and spd_set_language, spd_cancel).
// Sound goes to the null device; the type 5 server plays into a null sink.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>
#include <speech-dispatcher/libspeechd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "drivers/TVSAPI54.h"
#include "drivers/espeak_motor.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi4.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/sound.h"
#include "tests/support/speechd_privado.h"

namespace {

using Relogio = std::chrono::steady_clock;

using namespace plat::literais;
// The drivers take CP1252, libespeak-ng UTF-8: the same sentence for both.
const std::string_view kFrase = "Função retornou com trinta e quatro diretórios."_cp;
// Converted once at static initialisation, after kFrase above it, so no conversion cost falls
// inside the peer's timed span.
const std::string kFraseUtf8 = plat::cp1252ParaUtf8(kFrase);

// The sentence is 56 bytes in CP1252, so the result is 5600 bytes, long enough for speech to be
// still running when a stop is timed.
std::string textoLongo() {
    std::string t;
    for (int i = 0; i < 100; ++i) t += "Listagem da estrutura do diretório, um depois do outro. "_cp;
    return t;
}

// Seconds, because SetIterationTime expects them: a 12 ms wait is passed as 0.012 and reported as
// 12 in the millisecond unit.
double segundosDesde(Relogio::time_point t0) {
    return std::chrono::duration<double>(Relogio::now() - t0).count();
}

// Spins until the device's block count differs from antes, or for at most 5 s. The caller must
// read antes before speaking; read afterwards, it could already include the first block. A timeout
// returns just as a success does, so such a sample shows about 5000 ms.
void esperaBlocos(uint64_t antes) {
    const long long fim = plat::milissegundos() + 5000;
    while (plat::contagemSom().blocos == antes && plat::milissegundos() < fim) {
    }
}

// --- types 4 and 54 ---------------------------------------------------------

struct Tipo {
    // One table of entry points per driver lets the same timing bodies run types 4 and 54.
    bool (*start)(int32_t, int32_t, int32_t, std::string_view);
    void (*speak)(std::string_view);
    void (*stop)();
    void (*end)();
};
const Tipo kTipo4{drivers::Sapi4Start, drivers::Sapi4Speak, drivers::Sapi4Stop, drivers::Sapi4End};
const Tipo kTipo54{drivers::Sapi54Start, drivers::Sapi54Speak, drivers::Sapi54Stop, drivers::Sapi54End};

// The driver is started once, outside the loop, so its start-up does not enter the first-audio
// figure.
void primeiroAudio(benchmark::State& st, const Tipo& t) {
    plat::escolheSaidaSom("null");
    t.start(1, 0, 0, "");
    for (auto _ : st) {
        const uint64_t antes = plat::contagemSom().blocos;
        const auto t0 = Relogio::now();
        t.speak(kFrase);
        esperaBlocos(antes);
        st.SetIterationTime(segundosDesde(t0));
        // Called after the time is recorded: under manual timing the cost of stopping is left out.
        t.stop();
    }
    t.end();
}
void BM_Tipo4_PrimeiroAudio(benchmark::State& st) { primeiroAudio(st, kTipo4); }
void BM_Tipo54_PrimeiroAudio(benchmark::State& st) { primeiroAudio(st, kTipo54); }

// Waits for the first block before starting the clock, so the stop meets speech under way and not
// a request still being prepared.
void paradaEspeak(benchmark::State& st, const Tipo& t) {
    plat::escolheSaidaSom("null:realtime");
    const std::string longo = textoLongo();
    t.start(1, 0, 0, "");
    for (auto _ : st) {
        const uint64_t antes = plat::contagemSom().blocos;
        t.speak(longo);
        esperaBlocos(antes);
        const auto t0 = Relogio::now();
        t.stop();
        st.SetIterationTime(segundosDesde(t0));
    }
    t.end();
}
void BM_Tipo4_Parada(benchmark::State& st) { paradaEspeak(st, kTipo4); }
void BM_Tipo54_Parada(benchmark::State& st) { paradaEspeak(st, kTipo54); }

// Each pass ends the driver after recording the time, so the next start begins from an ended
// driver and the ending is not counted.
void inicio(benchmark::State& st, const Tipo& t) {
    plat::escolheSaidaSom("null");
    for (auto _ : st) {
        const auto t0 = Relogio::now();
        benchmark::DoNotOptimize(t.start(1, 0, 0, ""));
        st.SetIterationTime(segundosDesde(t0));
        t.end();
    }
}
void BM_Tipo4_Inicio(benchmark::State& st) { inicio(st, kTipo4); }
void BM_Tipo54_Inicio(benchmark::State& st) { inicio(st, kTipo54); }

// The peer: libespeak-ng alone, with a callback that only notes the first
// samples and returns the abort flag.
std::atomic<bool> primeiroChegou{false};
// Atomic because in retrieval mode the library calls the callback from its own thread while the
// benchmark thread changes the flag.
std::atomic<bool> abortaDireto{false};
int aoSintetizarDireto(short* amostras, int n, espeak_EVENT*) {
    // The library also calls with a null buffer at the end of synthesis, and with no samples when
    // it has only events; neither counts as audio.
    if (amostras && n > 0) primeiroChegou = true;
    // A nonzero return tells the library to abandon the current synthesis.
    return abortaDireto ? 1 : 0;
}
// The order matters: the first call initialises the engine, which must happen before a callback or
// voice is set. The voice list must not be empty, as its first entry is used.
void preparaDireto() {
    drivers::vozesEspeak();  // the engine is initialised once, as the drivers do
    espeak_SetSynthCallback(aoSintetizarDireto);
    espeak_SetVoiceByName(drivers::vozesEspeak()[0].nome.c_str());
}
// The size includes the terminating zero. The call queues the text and returns, so callers watch
// primeiroChegou to learn when samples arrive.
void falaDireto(const std::string& t) {
    espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}

void BM_Espeak_PrimeiroAudio(benchmark::State& st) {
    preparaDireto();
    for (auto _ : st) {
        // Cleared before the request; cleared later, it could erase the arrival it is meant to
        // record.
        primeiroChegou = false;
        const auto t0 = Relogio::now();
        falaDireto(kFraseUtf8);
        while (!primeiroChegou) {
        }
        st.SetIterationTime(segundosDesde(t0));
        // Raised before the cancel so that a callback in progress ends the synthesis, and lowered
        // after it, or the next sentence would be abandoned at its first callback.
        abortaDireto = true;
        espeak_Cancel();
        abortaDireto = false;
    }
}

void BM_Espeak_Parada(benchmark::State& st) {
    preparaDireto();
    const std::string longo = textoLongo();
    for (auto _ : st) {
        primeiroChegou = false;
        // The UTF-8 conversion happens before the clock starts.
        falaDireto(plat::cp1252ParaUtf8(longo));
        while (!primeiroChegou) {
        }
        const auto t0 = Relogio::now();
        // Here raising the flag is inside the timed span, since it is part of how the peer stops.
        abortaDireto = true;
        espeak_Cancel();
        st.SetIterationTime(segundosDesde(t0));
        abortaDireto = false;
    }
}

// Times voice selection alone, as preparaDireto has already initialised the engine.
void BM_Espeak_Inicio(benchmark::State& st) {
    preparaDireto();
    for (auto _ : st) {
        const auto t0 = Relogio::now();
        espeak_SetVoiceByName(drivers::vozesEspeak()[0].nome.c_str());
        st.SetIterationTime(segundosDesde(t0));
    }
}

// --- type 5 ------------------------------------------------------------------

teste::ServidorSpeechd* servidor = nullptr;

// True means the benchmark has been marked as skipped and the caller must return before its loop.
bool semServidor(benchmark::State& st) {
    if (servidor && servidor->iniciado()) return false;
    st.SkipWithError("no private speech-dispatcher");
    return true;
}

void BM_Tipo5_Inicio(benchmark::State& st) {
    if (semServidor(st)) return;
    for (auto _ : st) {
        const auto t0 = Relogio::now();
        // Voice 1 needs no list; voice 2 lists the server's voices.
        benchmark::DoNotOptimize(drivers::Sapi5Start(static_cast<int32_t>(st.range(0)), 0, 0, ""));
        st.SetIterationTime(segundosDesde(t0));
        drivers::Sapi5End();
    }
}

void BM_Speechd_Inicio(benchmark::State& st) {
    if (semServidor(st)) return;
    for (auto _ : st) {
        const auto t0 = Relogio::now();
        // Autospawn is 0, so the library will not launch a daemon itself; a failed connection
        // gives null, hence the checks below.
        SPDConnection* c = spd_open2("tevila-bench", "main", nullptr, SPD_MODE_THREADED, nullptr, 0, nullptr);
        if (c) spd_set_language(c, "pt-BR");
        st.SetIterationTime(segundosDesde(t0));
        if (c) spd_close(c);
    }
}

void BM_Tipo5_Parada(benchmark::State& st) {
    if (semServidor(st)) return;
    const std::string longo = textoLongo();
    drivers::Sapi5Start(1, 0, 0, "");
    for (auto _ : st) {
        drivers::Sapi5Speak(longo);
        // The sound is played by the server's process, so the local block count cannot show when
        // it begins; a fixed wait takes its place.
        plat::dorme(300);
        const auto t0 = Relogio::now();
        drivers::Sapi5Stop();
        st.SetIterationTime(segundosDesde(t0));
    }
    drivers::Sapi5End();
}

void BM_Speechd_Parada(benchmark::State& st) {
    if (semServidor(st)) return;
    const std::string longo = textoLongo();
    SPDConnection* c = spd_open2("tevila-bench", "main", nullptr, SPD_MODE_THREADED, nullptr, 0, nullptr);
    if (!c) {
        st.SkipWithError("no connection");
        return;
    }
    spd_set_language(c, "pt-BR");
    for (auto _ : st) {
        spd_say(c, SPD_MESSAGE, plat::cp1252ParaUtf8(longo).c_str());
        plat::dorme(300);
        const auto t0 = Relogio::now();
        // Times the cancel request until the library returns.
        spd_cancel(c);
        st.SetIterationTime(segundosDesde(t0));
    }
    spd_close(c);
}

}  // namespace

// Iteration counts are fixed because the library would otherwise choose them from the manual time
// alone, ignoring the untimed waits. Five passes of a type 5 stop already spend 1.5 s waiting.
BENCHMARK(BM_Tipo4_PrimeiroAudio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Tipo54_PrimeiroAudio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Espeak_PrimeiroAudio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Tipo4_Parada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tipo54_Parada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Espeak_Parada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tipo4_Inicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Tipo54_Inicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Espeak_Inicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
// Runs twice, once for each voice number, with ten starts each.
BENCHMARK(BM_Tipo5_Inicio)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Speechd_Inicio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tipo5_Parada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Speechd_Parada)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Created before any benchmark runs; if it did not start, only the type 5 group is skipped.
    auto s = std::make_unique<teste::ServidorSpeechd>();
    servidor = s.get();
    benchmark::RunSpecifiedBenchmarks();
    // Cleared before the server is destroyed, so the global pointer never dangles.
    servidor = nullptr;
    s.reset();  // ends the server's processes
    benchmark::Shutdown();
    return 0;
}

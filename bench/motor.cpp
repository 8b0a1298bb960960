// The text-to-speech engine against espeak-ng on the same sentence: time
// from the text to the first image handed to the (null) wave output, the
// whole sentence, and the memory a started engine holds. Each figure is
// also given as a ratio to espeak-ng measured in the same run. The engine
// runs over the test synthesizer (build/teste) and over our own when built.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "syllable/tvwav.h"
#include "tts/mbrola.h"
#include "tts/uttsZarel.h"

namespace {

using namespace plat::literais;
using Relogio = std::chrono::steady_clock;

constexpr std::string_view kFrase = "Função retornou com 3 diretórios"_cp;
constexpr const char* kFraseUtf8 = "Função retornou com 3 diretórios";

std::string pastaBuild() {
    const std::string programa = plat::cp1252ParaUtf8(plat::caminhoPrograma());
    return programa.substr(0, programa.rfind('/')) + "/..";
}

std::size_t heap() { return mallinfo2().uordblks; }

// --- espeak-ng, the peer -------------------------------------------------------
Relogio::time_point inicioEspeak, primeiroEspeak;
bool chegouEspeak = false;

int recebeEspeak(short* amostras, int n, espeak_EVENT*) {
    if (amostras && n > 0 && !chegouEspeak) {
        primeiroEspeak = Relogio::now();
        chegouEspeak = true;
    }
    return 0;
}

std::size_t memoriaEspeak = 0;

bool iniciaEspeak() {
    static bool pronto = [] {
        const std::size_t antes = heap();
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0) return false;
        espeak_SetSynthCallback(recebeEspeak);
        bool ok = espeak_SetVoiceByName("pt-br") == EE_OK || espeak_SetVoiceByName("pt") == EE_OK;
        memoriaEspeak = heap() - antes;
        return ok;
    }();
    return pronto;
}

struct Tempos {
    double primeiro = 0, inteiro = 0;  // seconds
};

Tempos umaVezEspeak() {
    chegouEspeak = false;
    inicioEspeak = Relogio::now();
    espeak_Synth(kFraseUtf8, std::strlen(kFraseUtf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, nullptr);
    const auto fim = Relogio::now();
    return {std::chrono::duration<double>(primeiroEspeak - inicioEspeak).count(),
            std::chrono::duration<double>(fim - inicioEspeak).count()};
}

// The median of a few runs, once per process, for the ratios.
const Tempos& referenciaEspeak() {
    static Tempos t = [] {
        std::vector<double> p, i;
        for (int k = 0; k < 21; ++k) {
            Tempos u = umaVezEspeak();
            p.push_back(u.primeiro);
            i.push_back(u.inteiro);
        }
        std::nth_element(p.begin(), p.begin() + 10, p.end());
        std::nth_element(i.begin(), i.begin() + 10, i.end());
        return Tempos{p[10], i[10]};
    }();
    return t;
}

void BM_EspeakPrimeiroBloco(benchmark::State& estado) {
    if (!iniciaEspeak()) return estado.SkipWithError("espeak-ng did not start");
    for (auto _ : estado) estado.SetIterationTime(umaVezEspeak().primeiro);
}
BENCHMARK(BM_EspeakPrimeiroBloco)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EspeakFrase(benchmark::State& estado) {
    if (!iniciaEspeak()) return estado.SkipWithError("espeak-ng did not start");
    for (auto _ : estado) estado.SetIterationTime(umaVezEspeak().inteiro);
}
BENCHMARK(BM_EspeakFrase)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- the engine ------------------------------------------------------------------
struct Sintetizador {
    const char* nome;
    std::string biblioteca, banco;
};

std::vector<Sintetizador> sintetizadores() {
    const std::string b = pastaBuild();
    std::vector<Sintetizador> v{{"teste", b + "/teste/libtevila_mbrola_teste.so", "br4"}};
    if (std::filesystem::exists(b + "/lib/libtevila_difones.so"))
        v.push_back({"difones", b + "/lib/libtevila_difones.so", "c:\\kelmor\\zareltts\\br4.voz"});
    return v;
}

Relogio::time_point primeiraImagem;
bool chegouImagem = false;

void entrega(const uint8_t* imagem, std::size_t tamanho) {
    if (tamanho > 44 && !chegouImagem) {
        primeiraImagem = Relogio::now();
        chegouImagem = true;
    }
    syllable::tocaWavMemoria(imagem, tamanho);
}

// Starts the engine over one synthesizer; the heap it took, or -1.
long long inicia(const Sintetizador& s) {
    plat::escolheSaidaSom("null");
    tts::finaliza();
    tts::defineBibliotecaMbrola(s.biblioteca);
    tts::defineEntregaImagem(entrega);
    const std::string d = "c:\\kelmor\\zareltts\\";
    const std::size_t antes = heap();
    if (!tts::inicializa(s.banco, d + "portug.nrl", d + "portug.exc", d + "portug.abr", d + "portug.pro",
                         d + "portug.dfn"))
        return -1;
    return static_cast<long long>(heap() - antes);
}

Tempos umaVezMotor() {
    chegouImagem = false;
    const auto inicio = Relogio::now();
    tts::sintetiza(kFrase);
    const auto fim = Relogio::now();
    while (syllable::somOcupado()) {}
    return {std::chrono::duration<double>((chegouImagem ? primeiraImagem : fim) - inicio).count(),
            std::chrono::duration<double>(fim - inicio).count()};
}

// One figure of umaVezMotor, and its ratio to espeak-ng's.
void BM_Motor(benchmark::State& estado, const Sintetizador& s, double Tempos::*figura) {
    if (!iniciaEspeak() || inicia(s) < 0) return estado.SkipWithError("no start");
    double soma = 0;
    for (auto _ : estado) {
        const double t = umaVezMotor().*figura;
        soma += t;
        estado.SetIterationTime(t);
    }
    estado.counters["razao_espeak"] =
        soma / static_cast<double>(estado.iterations()) / (referenciaEspeak().*figura);
}

// The heap a start takes (tables, data files, the synthesizer's own) plus
// the engine's fixed read block and WAV image.
void BM_MotorMemoria(benchmark::State& estado, const Sintetizador& s) {
    if (!iniciaEspeak()) return estado.SkipWithError("espeak-ng did not start");
    long long bytes = 0;
    for (auto _ : estado) bytes = inicia(s);
    if (bytes < 0) return estado.SkipWithError("no start");
    const double total = static_cast<double>(bytes) + 2 * 16000 + 44 + 32000;
    estado.counters["motor_bytes"] = total;
    estado.counters["espeak_bytes"] = static_cast<double>(memoriaEspeak);
    estado.counters["razao_espeak"] = total / static_cast<double>(std::max<std::size_t>(memoriaEspeak, 1));
}

[[maybe_unused]] const bool registrados = [] {
    for (const Sintetizador& s : sintetizadores()) {
        const std::string n = s.nome;
        // First: a later start reuses tables an earlier one left behind.
        benchmark::RegisterBenchmark(("BM_MotorMemoria/" + n).c_str(), BM_MotorMemoria, s)->Iterations(1);
        benchmark::RegisterBenchmark(("BM_MotorPrimeiraImagem/" + n).c_str(), BM_Motor, s, &Tempos::primeiro)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_MotorFrase/" + n).c_str(), BM_Motor, s, &Tempos::inteiro)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

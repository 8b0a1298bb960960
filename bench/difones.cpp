// The project's diphone synthesizer against espeak-ng on the same text of
// about ten seconds: the whole synthesis (espeak-ng to memory), the time from
// the flush to the first samples ready, and what a loaded voice holds.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mbrola/difones/base.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "tts/mbrola.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr const char* kTextoUtf8 =
    "Bom dia. Hoje o tempo está bom, com sol pela manhã e chuva fraca à tarde. A reunião do "
    "trabalho começa às três horas, e depois vou ao mercado comprar pão, leite e frutas para o "
    "jantar da família.";

std::string base() { return plat::caminhoNativo("c:\\kelmor\\zareltts\\br4.voz"); }

// The phoneme lines the engine makes of the text, once.
const std::vector<std::string>& linhas() {
    static const std::vector<std::string> l = [] {
        const std::string dir = "\\kelmor\\zareltts\\";
        std::vector<std::string> r;
        if (!tts::carregaDicionarios(dir + "portug.nrl", dir + "portug.exc") ||
            !tts::carregaAbreviaturas(dir + "portug.abr") || !tts::carregaProsodia(dir + "portug.pro") ||
            !tts::carregaDifones(dir + "portug.dfn"))
            return r;
        const auto tokens = tts::separaPalavras(tts::preprocessa(plat::utf8ParaCp1252(kTextoUtf8)));
        for (const std::string& s : tts::geraProsodia(tts::transcreve(tts::atribuiCodigos(tokens, true)), 1.0, 1.0))
            if (!s.empty()) r.push_back(s + "\r\n");
        return r;
    }();
    return l;
}

bool iniciaUmaVez() {
    static bool pronto = [] {
        return !linhas().empty() && tts::carregaMbrola() && tts::mbrola.init_MBR(base().c_str()) >= 0;
    }();
    if (pronto) tts::mbrola.setNoError_MBR(1);
    return pronto;
}

std::size_t drena() {
    static std::vector<short> bloco(16000);
    std::size_t total = 0;
    int n;
    while ((n = tts::mbrola.read_MBR(bloco.data(), static_cast<int>(bloco.size()))) > 0) total += std::size_t(n);
    return total;
}

// The whole text, line by line as the engine writes it, read to the end.
void BM_DifonesTexto(benchmark::State& estado) {
    if (!iniciaUmaVez()) return estado.SkipWithError("synthesizer or voice missing");
    std::size_t amostras = 0;
    for (auto _ : estado) {
        tts::mbrola.reset_MBR();
        for (const std::string& l : linhas()) tts::mbrola.write_MBR(l.c_str());
        tts::mbrola.flush_MBR();
        amostras = drena();
    }
    estado.counters["segundos_de_fala"] = double(amostras) / 16000.0;
}
BENCHMARK(BM_DifonesTexto)->Unit(benchmark::kMillisecond);

// From the flush to the first block of samples ready (the lines already written).
void BM_DescargaAtePrimeiraAmostra(benchmark::State& estado) {
    if (!iniciaUmaVez()) return estado.SkipWithError("synthesizer or voice missing");
    std::vector<short> bloco(16000);
    for (auto _ : estado) {
        tts::mbrola.reset_MBR();
        for (const std::string& l : linhas()) tts::mbrola.write_MBR(l.c_str());
        const auto inicio = Relogio::now();
        tts::mbrola.flush_MBR();
        const int n = tts::mbrola.read_MBR(bloco.data(), static_cast<int>(bloco.size()));
        estado.SetIterationTime(std::chrono::duration<double>(Relogio::now() - inicio).count());
        benchmark::DoNotOptimize(n);
    }
    tts::mbrola.reset_MBR();
}
BENCHMARK(BM_DescargaAtePrimeiraAmostra)->UseManualTime()->Unit(benchmark::kMicrosecond);

int guardaAmostras(short* amostras, int n, espeak_EVENT*) {
    static std::vector<short> memoria;
    if (amostras && n > 0) memoria.insert(memoria.end(), amostras, amostras + n);
    if (memoria.size() > 1000000) memoria.clear();
    return 0;
}

// The peer: espeak-ng synthesizing the same text to memory.
void BM_EspeakTexto(benchmark::State& estado) {
    static bool pronto = [] {
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0) return false;
        espeak_SetSynthCallback(guardaAmostras);
        return espeak_SetVoiceByName("pt-br") == EE_OK;
    }();
    if (!pronto) return estado.SkipWithError("espeak-ng did not start");
    for (auto _ : estado)
        espeak_Synth(kTextoUtf8, std::strlen(kTextoUtf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}
BENCHMARK(BM_EspeakTexto)->Unit(benchmark::kMillisecond);

// What a loaded voice holds in memory, and the size of its file.
void BM_MemoriaDaVoz(benchmark::State& estado) {
    difones::Base b;
    std::string erro;
    for (auto _ : estado) benchmark::DoNotOptimize(b.carrega(base(), erro));
    const double bytes = double(b.amostras.size() * sizeof(int16_t) + b.marcas.size() * sizeof(uint32_t) +
                                b.difones.size() * sizeof(difones::Difone));
    std::error_code ec;
    estado.counters["voz_bytes"] = bytes;
    estado.counters["arquivo_bytes"] = double(std::filesystem::file_size(base(), ec));
}
BENCHMARK(BM_MemoriaDaVoz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// How long after tocaWavMemoria the first block of a short sound reaches the
// device (the delay a user feels after every key, before the device's own),
// on the null device, with the device closed between sounds (as the unit
// leaves it) and still open. Peer: copying the same samples once, the work
// that cannot be avoided. And the cost of the close and reopen around every
// sound on the SDL layer, which keeps the real device open, against opening
// and closing a real SDL device each time (SDL's dummy driver).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/TvCrt.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "syllable/tvwav.h"

namespace {

const plat::FormatoPcm kMono8{11025, 8, 1};

// A key's echo: about 0.1 s of recorded sound.
std::vector<uint8_t> somCurto() {
    std::vector<uint8_t> dados(1103);
    for (std::size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<uint8_t>(100 + i % 50);
    std::vector<uint8_t> img = plat::cabecalhoWav(kMono8, static_cast<uint32_t>(dados.size()));
    img.insert(img.end(), dados.begin(), dados.end());
    return img;
}

void BM_PrimeiroBloco_DispositivoFechado(benchmark::State& st) {
    plat::escolheSaidaSom("null");
    auto img = somCurto();
    for (auto _ : st) {
        syllable::tocaWavMemoria(img.data(), img.size());
        st.PauseTiming();
        while (syllable::somOcupado()) {
        }
        st.ResumeTiming();
    }
}
BENCHMARK(BM_PrimeiroBloco_DispositivoFechado);

void BM_PrimeiroBloco_DispositivoAberto(benchmark::State& st) {
    plat::escolheSaidaSom("null");
    auto img = somCurto();
    for (auto _ : st) {
        syllable::tocaWavMemoria(img.data(), img.size());
        st.PauseTiming();
        console::processaMensagens();  // takes the block back, leaves the device open
        st.ResumeTiming();
    }
    syllable::paraSom();
}
BENCHMARK(BM_PrimeiroBloco_DispositivoAberto);

void BM_Par_CopiaDasAmostras(benchmark::State& st) {
    auto img = somCurto();
    std::vector<uint8_t> bloco(65534);
    for (auto _ : st) {
        std::memcpy(bloco.data(), img.data() + 44, img.size() - 44);
        benchmark::DoNotOptimize(bloco.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Par_CopiaDasAmostras);

void BM_FechaEReabre_CamadaSdl(benchmark::State& st) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::escolheSaidaSom("sdl");
    plat::SaidaSom* s = nullptr;
    plat::abreSaidaSom(s, kMono8);  // the first open starts the device
    plat::fechaSaidaSom(s);
    for (auto _ : st) {
        plat::abreSaidaSom(s, kMono8);
        plat::fechaSaidaSom(s);
    }
    plat::escolheSaidaSom("null");
}
BENCHMARK(BM_FechaEReabre_CamadaSdl);

void BM_Par_FechaEReabre_DispositivoSdl(benchmark::State& st) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec pedido{};
    pedido.freq = 11025;
    pedido.format = AUDIO_U8;
    pedido.channels = 1;
    pedido.samples = 512;
    pedido.callback = [](void*, Uint8* s, int n) { std::memset(s, 128, static_cast<std::size_t>(n)); };
    for (auto _ : st) {
        SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &pedido, nullptr, 0);
        SDL_PauseAudioDevice(d, 0);
        SDL_CloseAudioDevice(d);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_Par_FechaEReabre_DispositivoSdl);

}  // namespace

int main(int argc, char** argv) {
    setenv("TEVILA_VIDEO", "headless", 1);
    plat::usaEntradaPadraoHeadless(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

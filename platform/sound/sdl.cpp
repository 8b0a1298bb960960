// The SDL2 audio backend (PulseAudio, PipeWire or ALSA, as SDL finds them).
// One real device stays open in one format while sessions come and go: each
// session converts its own format through an SDL audio stream and the device
// callback mixes them. Only after some seconds without any session is the
// device closed, so that the unit's close and reopen around every sound
// costs neither a gap nor the start-up time of the device.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sound/interno.h"

namespace plat::som {
namespace {

using Relogio = std::chrono::steady_clock;
constexpr auto kOcioso = std::chrono::seconds(5);

void calaAlsa(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib reports every failed probe on standard error; with no sound card
// that is a screenful of noise on the user's terminal. Its error handler is
// process-wide, so setting it here also quiets the copy SDL loads.
void silenciaAlsa() {
    using Tratador = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool feito = false;
    if (feito) return;
    feito = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    auto define = reinterpret_cast<int (*)(Tratador)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (define) define(calaAlsa);
}

struct VozSdl : Voz {
    explicit VozSdl(SDL_AudioStream* s) : stream(s) {}
    ~VozSdl() override { SDL_FreeAudioStream(stream); }
    SDL_AudioStream* stream;
    std::vector<uint8_t> resto;  // a frame split between two blocks, any frame size
    bool pendente = false;   // samples put since the last silence after them
    // The stream holds up to 1024 input frames before any output comes out,
    // so input is put ahead of what has been played: `adiante` bytes past
    // the session's play position. A block is done when the output taken
    // from the stream covers it (`credito`, in input bytes).
    std::size_t adiante = 0;
    double credito = 0;
};

// Silence put after the last samples pushes them through the stream's
// buffer and resampler. (Flushing the stream instead ends every sound with
// a few wild samples, a click.)
constexpr std::size_t kQuadrosDeSilencio = 1024 + 128;

VozSdl& voz(SaidaSom& s) { return static_cast<VozSdl&>(*s.voz); }

class SaidaSdl final : public Saida {
public:
    ~SaidaSdl() override {
        {
            std::lock_guard<std::mutex> d(travaDispositivo_);
            fim_ = true;
        }
        sinalVigia_.notify_all();
        if (vigia_.joinable()) vigia_.join();
        if (dispositivo_) SDL_CloseAudioDevice(dispositivo_);
        if (iniciado_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int abre(SaidaSom& s) override {
        std::lock_guard<std::mutex> d(travaDispositivo_);
        if (!dispositivo_ && !abreDispositivo()) return kIndisponivel;
        SDL_AudioStream* stream =
            SDL_NewAudioStream(s.formato.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(s.formato.canais),
                               static_cast<int>(s.formato.taxa), obtido_.format, obtido_.channels, obtido_.freq);
        if (!stream) return SOM_FORMATO;
        auto v = std::make_unique<VozSdl>(stream);
        std::lock_guard<std::mutex> g(trava());
        s.voz = std::move(v);
        ativas_.push_back(&s);
        return SOM_OK;
    }

    void escreveu(SaidaSom&) override {}  // the callback takes it when it needs it

    void reinicia(SaidaSom& s) override {
        VozSdl& v = voz(s);
        SDL_AudioStreamClear(v.stream);
        v.resto.clear();
        v.pendente = false;
        v.adiante = 0;
        v.credito = 0;
    }

    void fecha(SaidaSom& s) override {
        std::erase(ativas_, &s);
        // What is still in the stream (the end of the resampler's ringing in
        // the silence after the sound) is played to its end.
        auto v = std::unique_ptr<VozSdl>(static_cast<VozSdl*>(s.voz.release()));
        if (SDL_AudioStreamAvailable(v->stream) > 0) esvaziando_.push_back(std::move(v));
        ociosoDesde_ = Relogio::now();
        sinalVigia_.notify_all();
    }

    std::string motivo() const override { return motivo_; }

private:
    // With travaDispositivo_.
    bool abreDispositivo() {
        if (!iniciado_) {
            silenciaAlsa();
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                motivo_ = SDL_GetError();
                return false;
            }
            iniciado_ = true;
        }
        SDL_AudioSpec pedido{};
        pedido.freq = 48000;
        pedido.format = AUDIO_S16SYS;
        pedido.channels = 2;
        pedido.samples = 512;  // about 11 ms: the delay after every key
        pedido.callback = [](void* eu, Uint8* saida, int tamanho) {
            static_cast<SaidaSdl*>(eu)->mistura(saida, tamanho);
        };
        pedido.userdata = this;
        SDL_AudioSpec obtido{};
        dispositivo_ = SDL_OpenAudioDevice(nullptr, 0, &pedido, &obtido,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                               SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (!dispositivo_) {
            motivo_ = SDL_GetError();
            return false;
        }
        {
            std::lock_guard<std::mutex> g(trava());
            obtido_ = obtido;
            mistura_.assign(obtido.size, 0);
            ociosoDesde_ = Relogio::now();
        }
        SDL_PauseAudioDevice(dispositivo_, 0);
        if (!vigia_.joinable()) vigia_ = std::thread([this] { vigia(); });
        sinalVigia_.notify_all();
        return true;
    }

    // The device callback, on SDL's audio thread.
    void mistura(Uint8* saida, int tamanho) {
        std::lock_guard<std::mutex> g(trava());
        std::memset(saida, obtido_.silence, static_cast<std::size_t>(tamanho));
        if (mistura_.size() < static_cast<std::size_t>(tamanho)) mistura_.resize(static_cast<std::size_t>(tamanho));
        for (SaidaSom* s : ativas_) {
            alimenta(*s, tamanho);
            contabiliza(*s, soma(voz(*s), saida, tamanho));
        }
        for (auto it = esvaziando_.begin(); it != esvaziando_.end();) {
            VozSdl& v = **it;
            soma(v, saida, tamanho);
            if (SDL_AudioStreamAvailable(v.stream) > 0) {
                ++it;
            } else {
                it = esvaziando_.erase(it);
                ociosoDesde_ = Relogio::now();
            }
        }
    }

    double entradaPorSaida(const SaidaSom& s) const {
        return double(s.formato.taxa) * s.formato.bytesPorQuadro() /
               (double(obtido_.freq) * obtido_.channels * (SDL_AUDIO_BITSIZE(obtido_.format) / 8));
    }

    // The next bytes not yet put, inside one block; empty when all are.
    std::span<const uint8_t> aPor(SaidaSom& s, std::size_t maximo) {
        if (s.laco) return proximoTrecho(s, maximo);  // never done: nothing to account
        std::size_t desvio = s.posicao + voz(s).adiante;
        for (const CabecalhoSom* c : s.fila) {
            if (desvio < c->tamanho)
                return {c->dados + desvio, std::min<std::size_t>(c->tamanho - desvio, maximo)};
            desvio -= c->tamanho;
        }
        return {};
    }

    // Puts just enough of the queue into the stream for one callback.
    void alimenta(SaidaSom& s, int tamanho) {
        VozSdl& v = voz(s);
        const std::size_t quadro = s.formato.bytesPorQuadro();
        for (;;) {
            int tem = SDL_AudioStreamAvailable(v.stream);
            if (tem >= tamanho) break;
            auto t = aPor(s, static_cast<std::size_t>((tamanho - tem) * entradaPorSaida(s)) + quadro);
            if (t.empty()) {
                if (!v.pendente) break;
                poeSilencio(s, v);
                v.pendente = false;
                continue;
            }
            // Silence left behind the last sound would now be a gap.
            if (!v.pendente && v.adiante == 0) {
                SDL_AudioStreamClear(v.stream);
                v.credito = 0;
            }
            poe(v, t, quadro);
            if (!s.laco) v.adiante += t.size();
            v.pendente = true;
        }
    }

    // Moves the play position by what the output taken covers; once all is
    // put and played, every block left is done.
    void contabiliza(SaidaSom& s, int saiu) {
        VozSdl& v = voz(s);
        if (s.laco) return;
        v.credito += saiu * entradaPorSaida(s);
        std::size_t tocado = std::min(static_cast<std::size_t>(v.credito), v.adiante);
        v.credito -= static_cast<double>(tocado);
        v.adiante -= tocado;
        while (tocado > 0 && !s.fila.empty()) tocado -= proximoTrecho(s, tocado).size();
        if (v.adiante == 0 && !v.pendente && aPor(s, 1).empty())
            while (!s.fila.empty()) proximoTrecho(s, SIZE_MAX);  // blocks of no bytes
    }

    void poe(VozSdl& v, std::span<const uint8_t> t, std::size_t quadro) {
        std::size_t i = 0;
        if (!v.resto.empty()) {  // complete the frame the last block began
            i = std::min(quadro - v.resto.size(), t.size());
            v.resto.insert(v.resto.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(i));
            if (v.resto.size() < quadro) return;
            SDL_AudioStreamPut(v.stream, v.resto.data(), static_cast<int>(quadro));
            v.resto.clear();
        }
        const std::size_t inteiros = (t.size() - i) / quadro * quadro;
        if (inteiros) SDL_AudioStreamPut(v.stream, t.data() + i, static_cast<int>(inteiros));
        v.resto.assign(t.begin() + static_cast<std::ptrdiff_t>(i + inteiros), t.end());
    }

    void poeSilencio(const SaidaSom& s, VozSdl& v) {
        v.resto.clear();  // a torn last frame is dropped
        std::vector<uint8_t>& z = silencio_;
        z.assign(kQuadrosDeSilencio * s.formato.bytesPorQuadro(), s.formato.bits == 8 ? 128 : 0);
        SDL_AudioStreamPut(v.stream, z.data(), static_cast<int>(z.size()));
    }

    // Mixes what the stream has, up to one callback; the bytes taken.
    int soma(VozSdl& v, Uint8* saida, int tamanho) {
        int n = SDL_AudioStreamGet(v.stream, mistura_.data(), tamanho);
        if (n <= 0) return 0;
        SDL_MixAudioFormat(saida, mistura_.data(), obtido_.format, static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
        return n;
    }

    // Closes the device after kOcioso without sessions.
    void vigia() {
        std::unique_lock<std::mutex> d(travaDispositivo_);
        while (!fim_) {
            if (!dispositivo_) {
                sinalVigia_.wait(d);
                continue;
            }
            bool ocioso;
            Relogio::time_point desde;
            {
                std::lock_guard<std::mutex> g(trava());
                ocioso = ativas_.empty() && esvaziando_.empty();
                desde = ociosoDesde_;
            }
            if (!ocioso) {
                sinalVigia_.wait_for(d, std::chrono::seconds(1));
            } else if (Relogio::now() >= desde + kOcioso) {
                SDL_CloseAudioDevice(dispositivo_);  // waits for the callback, which takes only trava
                dispositivo_ = 0;
            } else {
                sinalVigia_.wait_until(d, desde + kOcioso);
            }
        }
    }

    // The device and its opening and closing.
    std::mutex travaDispositivo_;
    std::condition_variable sinalVigia_;
    std::thread vigia_;
    bool fim_ = false;
    bool iniciado_ = false;
    SDL_AudioDeviceID dispositivo_ = 0;
    std::string motivo_;

    // Under trava.
    SDL_AudioSpec obtido_{};
    std::vector<SaidaSom*> ativas_;
    std::vector<std::unique_ptr<VozSdl>> esvaziando_;  // closed sessions still playing their end
    std::vector<uint8_t> mistura_;
    std::vector<uint8_t> silencio_;
    Relogio::time_point ociosoDesde_;
};

}  // namespace

std::unique_ptr<Saida> criaSaidaSdl() { return std::make_unique<SaidaSdl>(); }

}  // namespace plat::som

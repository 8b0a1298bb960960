#include "drivers/espeak_motor.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace drivers {

namespace {

constexpr int kMsPorBloco = 50;
// The engine runs far ahead of the device; beyond this much queued audio its
// thread waits, so a long text does not sit whole in memory.
constexpr int kMsNaFilaNoMaximo = 2000;

struct Fecha {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The engine is one per process: started once, never terminated (its
// thread would have to be joined while static objects go away).
int iniciaEngine() {
    static const int taxa = [] {
        return espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, kMsPorBloco, nullptr,
                                 espeakINITIALIZE_DONT_EXIT);
    }();
    return taxa;
}

std::string primeiraLingua(const char* linguas) {
    // Pairs of a priority byte and a NUL-terminated name, ended by a 0 byte.
    if (!linguas || !linguas[0]) return {};
    return linguas + 1;
}

bool ehPortuguesDoBrasil(const VozEspeak& v) { return v.lingua == "pt-br"; }

}  // namespace

const std::vector<VozEspeak>& vozesEspeak() {
    static const std::vector<VozEspeak> vozes = [] {
        std::vector<VozEspeak> v;
        if (iniciaEngine() <= 0) return v;
        const espeak_VOICE** lista = espeak_ListVoices(nullptr);
        for (; lista && *lista; ++lista) {
            const espeak_VOICE& e = **lista;
            if (!e.name || !e.identifier || std::strncmp(e.identifier, "mb/", 3) == 0) continue;
            v.push_back({e.name, e.identifier, primeiraLingua(e.languages)});
        }
        std::stable_partition(v.begin(), v.end(), ehPortuguesDoBrasil);
        return v;
    }();
    return vozes;
}

struct Bloco {
    std::vector<uint8_t> dados;
    plat::CabecalhoSom cabecalho;
};

struct MotorEspeak::Estado {
    int taxa = 0;
    std::unique_ptr<std::FILE, Fecha> arquivo;
    uint32_t bytesNoArquivo = 0;
    plat::SaidaSom* dispositivo = nullptr;

    // Shared with the engine's thread, under trava.
    std::mutex trava;
    std::list<Bloco> blocos;  // queued on the device, in order
    std::size_t bytesNaFila = 0;
    std::vector<EventoEspeak> eventos;
    int pendentes = 0;  // texts accepted and not yet ended
    bool tocando = false;
    std::atomic<bool> abortar{false};

    // Under trava: blocks the device has finished go.
    void recolheBlocos() {
        while (!blocos.empty() &&
               plat::desfazCabecalho(dispositivo, &blocos.front().cabecalho) != plat::SOM_TOCANDO) {
            bytesNaFila -= blocos.front().dados.size();
            blocos.pop_front();
        }
    }
    // Under trava.
    void notaFimDoAudio() {
        if (tocando && blocos.empty() && (dispositivo || pendentes == 0)) {
            tocando = false;
            eventos.push_back(EventoEspeak::AudioParado);
        }
    }

    void recebe(const short* amostras, int n);
    void fimDeTexto() {
        std::lock_guard<std::mutex> g(trava);
        if (pendentes > 0) --pendentes;
        eventos.push_back(EventoEspeak::TextoConcluido);
        if (!dispositivo) notaFimDoAudio();
    }
};

namespace {

// The open engine user; the callback reaches it through this. Never
// destroyed: an engine may still be open while the program exits.
struct Atual {
    std::mutex trava;
    MotorEspeak::Estado* estado = nullptr;
};
Atual& atual() {
    static Atual* a = new Atual;
    return *a;
}

int aoSintetizar(short* amostras, int n, espeak_EVENT* eventos) {
    std::lock_guard<std::mutex> g(atual().trava);
    MotorEspeak::Estado* e = atual().estado;
    if (!e || e->abortar) return 1;
    if (amostras && n > 0) e->recebe(amostras, n);
    for (espeak_EVENT* ev = eventos; ev && ev->type != espeakEVENT_LIST_TERMINATED; ++ev)
        if (ev->type == espeakEVENT_MSG_TERMINATED) e->fimDeTexto();
    return e->abortar ? 1 : 0;
}

}  // namespace

void MotorEspeak::Estado::recebe(const short* amostras, int n) {
    const std::size_t bytes = static_cast<std::size_t>(n) * 2;
    if (arquivo) {
        std::vector<uint8_t> le(bytes);
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<uint16_t>(amostras[i]);
            le[2 * static_cast<std::size_t>(i)] = static_cast<uint8_t>(v & 0xFF);
            le[2 * static_cast<std::size_t>(i) + 1] = static_cast<uint8_t>(v >> 8);
        }
        std::fwrite(le.data(), 1, bytes, arquivo.get());
        bytesNoArquivo += static_cast<uint32_t>(bytes);
        std::lock_guard<std::mutex> g(trava);
        if (!tocando) {
            tocando = true;
            eventos.push_back(EventoEspeak::AudioIniciado);
        }
        return;
    }
    const std::size_t limite = static_cast<std::size_t>(taxa) * 2 * kMsNaFilaNoMaximo / 1000;
    for (;;) {
        {
            std::lock_guard<std::mutex> g(trava);
            recolheBlocos();
            if (bytesNaFila < limite || abortar) break;
        }
        plat::dorme(10);
    }
    std::lock_guard<std::mutex> g(trava);
    if (abortar) return;
    Bloco& b = blocos.emplace_back();
    b.dados.resize(bytes);
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<uint16_t>(amostras[i]);
        b.dados[2 * static_cast<std::size_t>(i)] = static_cast<uint8_t>(v & 0xFF);
        b.dados[2 * static_cast<std::size_t>(i) + 1] = static_cast<uint8_t>(v >> 8);
    }
    b.cabecalho.dados = b.dados.data();
    b.cabecalho.tamanho = static_cast<uint32_t>(bytes);
    if (plat::preparaCabecalho(dispositivo, &b.cabecalho) != plat::SOM_OK ||
        plat::escreveBloco(dispositivo, &b.cabecalho) != plat::SOM_OK) {
        blocos.pop_back();
        return;
    }
    bytesNaFila += bytes;
    if (!tocando) {
        tocando = true;
        eventos.push_back(EventoEspeak::AudioIniciado);
    }
}

MotorEspeak::MotorEspeak(std::unique_ptr<Estado> e) : e_(std::move(e)) {}

std::unique_ptr<MotorEspeak> MotorEspeak::abre(std::string_view arquivoSaida) {
    const int taxa = iniciaEngine();
    if (taxa <= 0) return nullptr;
    auto e = std::make_unique<Estado>();
    e->taxa = taxa;
    const plat::FormatoPcm formato{static_cast<uint32_t>(taxa), 16, 1};
    if (!arquivoSaida.empty()) {
        e->arquivo.reset(std::fopen(plat::caminhoNativo(arquivoSaida).c_str(), "wb"));
        if (!e->arquivo) return nullptr;
        const std::vector<uint8_t> cab = plat::cabecalhoWav(formato, 0);
        if (std::fwrite(cab.data(), 1, cab.size(), e->arquivo.get()) != cab.size()) return nullptr;
    }
    {
        std::lock_guard<std::mutex> g(atual().trava);
        if (atual().estado) return nullptr;
        if (!e->arquivo && plat::abreSaidaSom(e->dispositivo, formato) != plat::SOM_OK) return nullptr;
        espeak_SetSynthCallback(aoSintetizar);
        atual().estado = e.get();
    }
    // The engine keeps its settings between users: each one starts afresh.
    espeak_SetParameter(espeakRATE, espeakRATE_NORMAL, 0);
    espeak_SetParameter(espeakPITCH, 50, 0);
    return std::unique_ptr<MotorEspeak>(new MotorEspeak(std::move(e)));
}

MotorEspeak::~MotorEspeak() {
    cancela();
    completaArquivo();
    {
        std::lock_guard<std::mutex> g(atual().trava);
        atual().estado = nullptr;
    }
    if (e_->dispositivo) plat::fechaSaidaSom(e_->dispositivo);
}

bool MotorEspeak::escolheVoz(std::size_t indice) {
    const auto& vozes = vozesEspeak();
    if (indice >= vozes.size()) return false;
    return espeak_SetVoiceByName(vozes[indice].nome.c_str()) == EE_OK ||
           espeak_SetVoiceByFile(vozes[indice].identificador.c_str()) == EE_OK;
}

bool MotorEspeak::velocidade(int ppm) {
    if (ppm < espeakRATE_MINIMUM || ppm > espeakRATE_MAXIMUM) return false;
    return espeak_SetParameter(espeakRATE, ppm, 0) == EE_OK;
}

bool MotorEspeak::tom(int valor) {
    if (valor < 0 || valor > 100) return false;
    return espeak_SetParameter(espeakPITCH, valor, 0) == EE_OK;
}

bool MotorEspeak::fala(std::string_view textoCp1252) {
    const std::string utf8 = plat::cp1252ParaUtf8(textoCp1252);
    {
        // Before the engine has it: a short text can end on the engine's
        // thread before espeak_Synth returns, and its start must come first.
        std::lock_guard<std::mutex> g(e_->trava);
        ++e_->pendentes;
        e_->eventos.push_back(EventoEspeak::TextoIniciado);
    }
    unsigned int id = 0;
    if (espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, &id,
                     nullptr) == EE_OK)
        return true;
    // Refused: nothing of it reached the engine's thread. Events are taken
    // only on this thread, so the start is still in the list.
    std::lock_guard<std::mutex> g(e_->trava);
    --e_->pendentes;
    auto it = std::find(e_->eventos.rbegin(), e_->eventos.rend(), EventoEspeak::TextoIniciado);
    if (it != e_->eventos.rend()) e_->eventos.erase(std::next(it).base());
    return false;
}

void MotorEspeak::cancela() {
    // The callback returns the flag, so the text being synthesized ends at
    // its next block and espeak_Cancel does not wait for the whole of it.
    e_->abortar = true;
    espeak_Cancel();
    std::lock_guard<std::mutex> g(e_->trava);
    if (e_->dispositivo && !e_->blocos.empty()) plat::reiniciaSaidaSom(e_->dispositivo);
    e_->recolheBlocos();
    e_->eventos.clear();
    e_->pendentes = 0;
    e_->tocando = false;
    e_->abortar = false;
}

std::vector<EventoEspeak> MotorEspeak::recolhe() {
    std::lock_guard<std::mutex> g(e_->trava);
    if (e_->dispositivo) {
        e_->recolheBlocos();
        e_->notaFimDoAudio();
    }
    std::vector<EventoEspeak> v;
    v.swap(e_->eventos);
    return v;
}

bool MotorEspeak::ocioso() {
    std::lock_guard<std::mutex> g(e_->trava);
    if (e_->dispositivo) e_->recolheBlocos();
    return e_->pendentes == 0 && e_->blocos.empty();
}

void MotorEspeak::completaArquivo() {
    if (!e_->arquivo) return;
    std::FILE* f = e_->arquivo.get();
    const std::vector<uint8_t> cab =
        plat::cabecalhoWav({static_cast<uint32_t>(e_->taxa), 16, 1}, e_->bytesNoArquivo);
    if (std::fseek(f, 0, SEEK_SET) == 0) std::fwrite(cab.data(), 1, cab.size(), f);
}

int MotorEspeak::taxa() const { return e_->taxa; }

}  // namespace drivers

/*
 * Drives one speech engine through the single static estado, which owns the component, the engine
 * chosen from it and the sinks. The engine's notifications reach the sinks, so the functions that
 * speak, poll or stop call entregaAvisos before they look at the counts. Sapi4Start has to succeed
 * before anything is spoken; it and Sapi4End both release the previous engine through liberaTudo.
 */
#include "drivers/tvsapi4.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "console/TvCrt.h"
#include "syllable/tvwav.h"

namespace drivers {

namespace {

constexpr std::size_t kMaxTexto = 64000;

// The two sinks, as one object: the counts they keep are the driver's.
class Sinks final : public AvisosSapi4 {
public:
    int32_t pendentes = 0;
    bool falando = false;

    void textoIniciado() override { ++pendentes; }
    // Clamped because Sapi4Stop zeroes the count by hand: a completion arriving afterwards would
    // otherwise take it to -1 and hide the next text.
    void textoConcluido() override { pendentes = std::max(0, pendentes - 1); }
    void audioIniciado() override { falando = true; }
    void audioParado() override { falando = false; }
};

struct Estado {
    FabricaSapi4 fabrica = nullptr;
    std::string arquivoSaida;
    bool paraArquivo = false;
    std::unique_ptr<ComponenteSapi4> componente;  // destination and enumerator
    ModoSapi4 modo;
    std::unique_ptr<MotorSapi4> motor;
    Sinks sinks;
    bool registrado = false;
};
Estado estado;

// Puts the current directory back however the start returns.
class GuardaDiretorio {
public:
    GuardaDiretorio() : antes_(std::filesystem::current_path(erro_)) {}
    ~GuardaDiretorio() {
        if (!erro_) std::filesystem::current_path(antes_, erro_);
    }

private:
    // Declared before antes_ because members are built in this order and current_path(erro_)
    // writes to it while antes_ is being initialised.
    std::error_code erro_;
    std::filesystem::path antes_;
};

bool ehBrancoOuControle(char c) { return static_cast<unsigned char>(c) <= ' '; }

void entregaAvisos() {
    if (estado.motor) estado.motor->entregaAvisos();
}

void liberaTudo() {
    Estado& e = estado;
    // The sinks are detached while the engine still exists, and the engine goes before the
    // component that produced it.
    if (e.motor && e.registrado) e.motor->registra(nullptr);
    e.registrado = false;
    e.motor.reset();
    e.componente.reset();
}

}  // namespace

void usaComponenteSapi4(FabricaSapi4 fabrica) { estado.fabrica = fabrica; }

bool Sapi4Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida) {
    Estado& e = estado;
    liberaTudo();
    e.arquivoSaida = arquivoSaida;
    e.paraArquivo = !arquivoSaida.empty();
    if (voz < 1) voz = 1;
    GuardaDiretorio guarda;

    e.componente = (e.fabrica ? e.fabrica : criaComponenteEspeakSapi4)();
    if (!e.componente || !e.componente->destino(e.arquivoSaida)) {
        e.componente.reset();
        return false;
    }
    e.componente->reiniciaModos();
    bool ok = true;
    // Voices are numbered from 1 in enumeration order: voz 3 calls proximoModo three times and
    // keeps the third mode. Running out earlier leaves motor null, so the start fails.
    for (int32_t i = 0; i < voz && ok; ++i) ok = e.componente->proximoModo(e.modo);
    if (ok) e.motor = e.componente->seleciona(e.modo);
    if (!e.motor) {
        liberaTudo();
        return false;
    }
    e.motor->registra(&e.sinks);
    e.registrado = true;
    // Refused values leave the engine's own; nothing reports them.
    if (velocidade != 0) e.motor->velocidade(velocidade);
    if (tom != 0) e.motor->tom(static_cast<uint16_t>(tom));
    return true;
}

void Sapi4Speak(std::string_view texto) {
    Estado& e = estado;
    while (!texto.empty() && ehBrancoOuControle(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && ehBrancoOuControle(texto.back())) texto.remove_suffix(1);
    if (texto.empty()) return;
    std::string t(texto.substr(0, kMaxTexto));
    // A lone digit gets a full stop, so "7" is sent as "7.".
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') t += '.';
    if (!e.motor) return;
    if (syllable::paraComTecla && console::teclaPressionada()) return;
    entregaAvisos();
    if (e.sinks.pendentes > 0) console::espera(20);
    // A refused text also stops whatever is already queued or sounding.
    if (!e.motor->textData(t)) Sapi4Stop();
}

bool Sapi4Busy(uint8_t modo) {
    entregaAvisos();
    const Sinks& s = estado.sinks;
    if (modo == 1) return s.pendentes > 0;
    return s.pendentes > 0 || s.falando;
}

void Sapi4Stop() {
    Estado& e = estado;
    entregaAvisos();
    // Text the engine has taken but not yet begun to sound is silenced too:
    // otherwise it would still be heard after the key that stopped it.
    if ((e.sinks.falando || e.sinks.pendentes > 0) && e.motor) {
        console::espera(50);
        e.motor->audioReset();
        console::espera(150);
    }
    // Cleared by hand, so Sapi4Busy need not wait for the reset to bring its own notifications.
    e.sinks.falando = false;
    e.sinks.pendentes = 0;
}

void Sapi4End() {
    // Releasing the engine completes an output file.
    liberaTudo();
}

}  // namespace drivers

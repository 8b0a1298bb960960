#include "drivers/tvsapi.h"

#include "console/TvCrt.h"
#include "drivers/TVSAPI54.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi4.h"
#include "drivers/tvtts.h"

namespace drivers {

int32_t synthType = 4;

namespace {

bool nunca() { return false; }

// Only the SAPI 4 driver tells queued text from audio still playing. The
// in-process engines cannot go away; the server of type 5 can.
const Driver kTts{TtsStart, TtsSpeak, [](uint8_t) { return TtsBusy(); }, TtsStop, TtsEnd, nunca};
const Driver kSapi5{Sapi5Start, Sapi5Speak, [](uint8_t) { return Sapi5Busy(); }, Sapi5Stop,
                    Sapi5End, Sapi5Perdido};
const Driver kSapi54{Sapi54Start, Sapi54Speak, [](uint8_t) { return Sapi54Busy(); }, Sapi54Stop,
                     Sapi54End, Sapi54Perdido};
const Driver kSapi4{Sapi4Start, Sapi4Speak, Sapi4Busy, Sapi4Stop, Sapi4End, nunca};

// A lost server is noticed by the next call that reaches its driver.
struct Perda {
    bool perdido = false;
    std::string ultimoTexto;       // handed to the server last
    bool ultimoConcluido = true;   // the server went idle after it
    std::string interrompido;
};
Perda perda;

// True, and the loss is remembered, when the current driver's server has gone.
bool notaPerda() {
    if (perda.perdido) return true;
    if (!driverDoTipo(synthType).perdido()) return false;
    perda.perdido = true;
    if (!perda.ultimoConcluido) perda.interrompido = perda.ultimoTexto;
    return true;
}

}  // namespace

const Driver& driverDoTipo(int32_t tipo) {
    switch (tipo) {
        case 3: return kTts;
        case 5: return kSapi5;
        case 54: return kSapi54;
        default: return kSapi4;
    }
}

bool SynthStart(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida,
                int32_t tipo) {
    synthType = tipo;
    perda = Perda{};
    if (!driverDoTipo(tipo).start(voz, velocidade, tom, arquivoSaida)) return false;
    while (SynthBusy(1)) console::espera(50);
    return true;
}

void SynthSpeak(std::string_view texto) {
    if (notaPerda()) return;
    driverDoTipo(synthType).speak(texto);
    // A text that met the loss here was never heard: the caller still has it.
    if (notaPerda()) return;
    perda.ultimoTexto = texto;
    perda.ultimoConcluido = false;
}

bool SynthBusy(uint8_t modo) {
    console::processaMensagens();
    if (notaPerda()) return false;
    const bool ocupado = driverDoTipo(synthType).busy(modo);
    if (notaPerda()) return false;
    if (!ocupado) perda.ultimoConcluido = true;
    return ocupado;
}

void SynthStop() {
    if (!notaPerda()) driverDoTipo(synthType).stop();
}

// A lost server's driver still frees what it holds; its waits end at once.
void SynthEnd() { driverDoTipo(synthType).end(); }

bool servidorPerdido() { return notaPerda(); }

std::string tomaTextoInterrompido() {
    std::string t;
    t.swap(perda.interrompido);
    return t;
}

}  // namespace drivers

#include "drivers/tvsapi.h"

#include "console/TvCrt.h"
#include "drivers/TVSAPI54.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi4.h"
#include "drivers/tvtts.h"

namespace drivers {

int32_t synthType = 4;

namespace {

// Only the SAPI 4 driver tells queued text from audio still playing.
const Driver kTts{TtsStart, TtsSpeak, [](uint8_t) { return TtsBusy(); }, TtsStop, TtsEnd};
const Driver kSapi5{Sapi5Start, Sapi5Speak, [](uint8_t) { return Sapi5Busy(); }, Sapi5Stop,
                    Sapi5End};
const Driver kSapi54{Sapi54Start, Sapi54Speak, [](uint8_t) { return Sapi54Busy(); }, Sapi54Stop,
                     Sapi54End};
const Driver kSapi4{Sapi4Start, Sapi4Speak, Sapi4Busy, Sapi4Stop, Sapi4End};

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
    if (!driverDoTipo(tipo).start(voz, velocidade, tom, arquivoSaida)) return false;
    while (SynthBusy(1)) console::espera(50);
    return true;
}

void SynthSpeak(std::string_view texto) { driverDoTipo(synthType).speak(texto); }

bool SynthBusy(uint8_t modo) {
    console::processaMensagens();
    return driverDoTipo(synthType).busy(modo);
}

void SynthStop() { driverDoTipo(synthType).stop(); }

void SynthEnd() { driverDoTipo(synthType).end(); }

}  // namespace drivers

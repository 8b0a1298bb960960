// The SAPI 4 speech server driver: engine modes chosen by number, texts
// queued with the engine, and two notification sinks that keep the pending
// count and the speaking flag.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/sapi4_componente.h"

namespace drivers {

bool Sapi4Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi4Speak(std::string_view texto);
bool Sapi4Busy(uint8_t modo);
void Sapi4Stop();
void Sapi4End();

// The component later starts create (libespeak-ng unless changed); tests
// put in a scripted one. Null restores the default.
void usaComponenteSapi4(FabricaSapi4 fabrica);

}  // namespace drivers

// The SAPI 5 speech server driver, over speech-dispatcher:
// the server every screen reader shares.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/sapi5_componente.h"

namespace drivers {

bool Sapi5Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi5Speak(std::string_view texto);
bool Sapi5Busy();
void Sapi5Stop();
void Sapi5End();
// The voice's server went away during the run.
bool Sapi5Perdido();

// Tests: the voice object later starts create (null: the default).
void usaVozSapi5(FabricaSapi5 fabrica);

}  // namespace drivers

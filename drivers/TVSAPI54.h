// The SAPI 5.4 speech server driver, over libespeak-ng in process:
// a voice that needs no server and can write an output file.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/sapi5_componente.h"

namespace drivers {

bool Sapi54Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi54Speak(std::string_view texto);
bool Sapi54Busy();
void Sapi54Stop();
void Sapi54End();
// The voice's server went away during the run.
bool Sapi54Perdido();

// Tests: the voice object later starts create (null: the default).
void usaVozSapi54(FabricaSapi5 fabrica);

}  // namespace drivers

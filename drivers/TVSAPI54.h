// The SAPI 5.4 speech server driver.
#pragma once

#include <cstdint>
#include <string_view>

namespace drivers {

bool Sapi54Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi54Speak(std::string_view texto);
bool Sapi54Busy();
void Sapi54Stop();
void Sapi54End();

}  // namespace drivers

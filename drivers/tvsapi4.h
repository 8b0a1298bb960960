// The SAPI 4 speech server driver.
#pragma once

#include <cstdint>
#include <string_view>

namespace drivers {

bool Sapi4Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi4Speak(std::string_view texto);
bool Sapi4Busy(uint8_t modo);
void Sapi4Stop();
void Sapi4End();

}  // namespace drivers

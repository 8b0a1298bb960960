// The SAPI 5 speech server driver.
#pragma once

#include <cstdint>
#include <string_view>

namespace drivers {

bool Sapi5Start(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void Sapi5Speak(std::string_view texto);
bool Sapi5Busy();
void Sapi5Stop();
void Sapi5End();

}  // namespace drivers

// The internal text-to-speech engine's speech server driver.
#pragma once

#include <cstdint>
#include <string_view>

namespace drivers {

bool TtsStart(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void TtsSpeak(std::string_view texto);
bool TtsBusy();
void TtsStop();
void TtsEnd();

}  // namespace drivers

// This server is not available on this system: it never starts, so the
// console keeps speaking with the recorded-syllable voice.
#include "drivers/tvsapi4.h"

namespace drivers {

bool Sapi4Start(int32_t, int32_t, int32_t, std::string_view) { return false; }
void Sapi4Speak(std::string_view) {}
bool Sapi4Busy(uint8_t) { return false; }
void Sapi4Stop() {}
void Sapi4End() {}

}  // namespace drivers

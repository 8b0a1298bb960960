// This server is not available on this system: it never starts, so the
// console keeps speaking with the recorded-syllable voice.
#include "drivers/tvSapi5.h"

namespace drivers {

bool Sapi5Start(int32_t, int32_t, int32_t, std::string_view) { return false; }
void Sapi5Speak(std::string_view) {}
bool Sapi5Busy() { return false; }
void Sapi5Stop() {}
void Sapi5End() {}

}  // namespace drivers

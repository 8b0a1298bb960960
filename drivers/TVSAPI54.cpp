// This server is not available on this system: it never starts, so the
// console keeps speaking with the recorded-syllable voice.
#include "drivers/TVSAPI54.h"

namespace drivers {

bool Sapi54Start(int32_t, int32_t, int32_t, std::string_view) { return false; }
void Sapi54Speak(std::string_view) {}
bool Sapi54Busy() { return false; }
void Sapi54Stop() {}
void Sapi54End() {}

}  // namespace drivers

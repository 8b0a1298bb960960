// This server is not available on this system: it never starts, so the
// console keeps speaking with the recorded-syllable voice.
#include "drivers/tvtts.h"

namespace drivers {

bool TtsStart(int32_t, int32_t, int32_t, std::string_view) { return false; }
void TtsSpeak(std::string_view) {}
bool TtsBusy() { return false; }
void TtsStop() {}
void TtsEnd() {}

}  // namespace drivers

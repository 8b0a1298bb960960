// The sample formats readtype_MBR offers besides 16-bit linear.
#pragma once

#include <cstdint>

namespace difones {

uint8_t paraLinear8(int16_t v);  // unsigned, 128 is silence (as 8-bit WAV)
uint8_t paraMuLaw(int16_t v);    // G.711 mu-law
uint8_t paraALaw(int16_t v);     // G.711 A-law

}  // namespace difones

/*
 * Turns single 16-bit samples into one byte each; the two companding functions share one search
 * for a sample's segment, and none keeps state between calls.
 */
#include "mbrola/difones/codifica.h"

namespace difones {
namespace {

// The segment of a magnitude: the first end it does not pass.
int segmento(int v, const int (&fins)[8]) {
    for (int i = 0; i < 8; ++i)
        if (v <= fins[i]) return i;
    return 8;
}

}  // namespace

uint8_t paraLinear8(int16_t v) { return static_cast<uint8_t>((v >> 8) + 128); }

uint8_t paraMuLaw(int16_t v) {
    static const int fins[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
    int s = v >> 2;
    int mascara = 0xFF;
    if (s < 0) {
        s = -s;
        mascara = 0x7F;
    }
    if (s > 8159) s = 8159;
    // The bias lets magnitudes from 0 up start in segment 0. For v = 1000, s goes from 250 to 283,
    // segment 3, step 1: 0x31, inverted to 0xCE.
    s += 0x21;
    const int seg = segmento(s, fins);
    if (seg >= 8) return static_cast<uint8_t>(0x7F ^ mascara);
    return static_cast<uint8_t>(((seg << 4) | ((s >> (seg + 1)) & 0x0F)) ^ mascara);
}

uint8_t paraALaw(int16_t v) {
    static const int fins[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int s = v >> 3;
    int mascara = 0xD5;
    if (s < 0) {
        mascara = 0x55;
        // Maps -1..-4096 onto 0..4095, so -32768 still falls in the last segment.
        s = -s - 1;
    }
    const int seg = segmento(s, fins);
    if (seg >= 8) return static_cast<uint8_t>(0x7F ^ mascara);
    const int a = (seg << 4) | ((seg < 2 ? s >> 1 : s >> seg) & 0x0F);
    return static_cast<uint8_t>(a ^ mascara);
}

}  // namespace difones

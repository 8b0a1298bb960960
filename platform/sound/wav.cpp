// Reading and writing the RIFF/WAVE layout.
#include <cstring>

#include "platform/sound.h"

namespace plat {
namespace {

uint32_t le32(const uint8_t* p) {
    // Widening each byte first keeps a top byte of 0x80 or more out of the sign bit of an int.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void poe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void poe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Setting bit 0x20 folds ASCII case, so riff passes as well as RIFF; the other tags are compared
// exactly.
bool riff(const uint8_t* p) {
    static const char kRiff[] = "RIFF";
    for (int i = 0; i < 4; ++i)
        if ((p[i] | 0x20) != (kRiff[i] | 0x20)) return false;
    return true;
}

}  // namespace

bool formatoSuportado(const FormatoPcm& f) {
    return (f.bits == 8 || f.bits == 16) && (f.canais == 1 || f.canais == 2) && f.taxa >= 1000 &&
           f.taxa <= 400000;
}

// saida is written only when the result is true, and saida.dados points into imagem, which must
// outlive it. The format values are copied without a range check; that is the work of
// formatoSuportado.
bool analisaWav(const uint8_t* imagem, std::size_t tamanho, ImagemWav& saida) {
    // The format body must hold the bits per sample at offset 14.
    if (!imagem || tamanho < 20 || !riff(imagem) || std::memcmp(imagem + 12, "fmt ", 4) != 0)
        return false;
    uint32_t tamFormato = le32(imagem + 16);
    if (tamFormato < 16 || tamFormato > tamanho - 20) return false;
    const uint8_t* corpo = imagem + 20;
    std::size_t pos = 20 + std::size_t{tamFormato};
    // pos does not pass tamanho, so the unsigned subtraction cannot wrap; tam is compared with
    // what is left before it is added to pos. With 100 bytes left after a chunk header, a size of
    // 101 fails.
    while (tamanho - pos >= 8) {
        const uint8_t* bloco = imagem + pos;
        uint32_t tam = le32(bloco + 4);
        pos += 8;
        if (tam > tamanho - pos) return false;
        if (std::memcmp(bloco, "data", 4) == 0) {
            saida.formato.canais = le16(corpo + 2);
            saida.formato.taxa = le32(corpo + 4);
            saida.formato.bits = le16(corpo + 14);
            saida.dados = imagem + pos;
            saida.tamanho = tam;
            return true;
        }
        pos += tam;
    }
    return false;
}

std::vector<uint8_t> cabecalhoWav(const FormatoPcm& f, uint32_t tamanhoDados) {
    std::vector<uint8_t> c(44);
    uint8_t* p = c.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, so 1000 data bytes give 1036.
    poe32(p + 4, tamanhoDados + 36);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    poe32(p + 16, 16);
    poe16(p + 20, 1);
    poe16(p + 22, f.canais);
    poe32(p + 24, f.taxa);
    poe32(p + 28, f.taxa * f.bytesPorQuadro());
    poe16(p + 32, static_cast<uint16_t>(f.bytesPorQuadro()));
    poe16(p + 34, f.bits);
    std::memcpy(p + 36, "data", 4);
    poe32(p + 40, tamanhoDados);
    return c;
}

}  // namespace plat

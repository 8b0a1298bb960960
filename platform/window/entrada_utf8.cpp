/*
 * Takes one character off the front of a byte stream: the lead byte gives the expected length, the
 * continuation bytes present are checked, and a whole valid sequence is converted to CP1252, while
 * a byte that starts none is returned as it is.
 */
#include "platform/window/entrada_utf8.h"

#include "platform/cp1252.h"

namespace plat {

std::size_t proximoCaractere(std::string_view entrada, bool fim, unsigned char& caractere) {
    if (entrada.empty()) return 0;
    const auto b = static_cast<unsigned char>(entrada[0]);
    std::size_t n = 1;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    if (n > 1) {
        // Wait for the rest only while what is there still fits a sequence.
        std::size_t ha = std::min(n, entrada.size());
        bool continua = true;
        for (std::size_t i = 1; i < ha; ++i)
            continua = continua && (static_cast<unsigned char>(entrada[i]) & 0xC0) == 0x80;
        // E2 82 alone waits, since n is 3; with fim it yields E2.
        if (continua && ha < n && !fim) return 0;
        std::string_view seq = entrada.substr(0, n);
        if (seq.size() == n && utf8Valido(seq)) {
            caractere = static_cast<unsigned char>(utf8ParaCp1252(seq)[0]);
            return n;
        }
    }
    caractere = b;
    return 1;
}

}  // namespace plat

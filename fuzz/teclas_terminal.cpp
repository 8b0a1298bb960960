// The terminal key decoder on arbitrary bytes, fed in pieces as a terminal
// delivers them: it must never read out of bounds, and once the input is
// over (the escape timeout passed) nothing may stay undecoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/window/teclas_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0) return 0;
    // The first byte chooses the piece size.
    const std::size_t pedaco = 1 + dados[0] % 16;
    std::string entrada;
    for (std::size_t i = 1; i < tamanho; i += pedaco) {
        entrada.append(reinterpret_cast<const char*>(dados + i), std::min(pedaco, tamanho - i));
        for (const plat::Msg& m : plat::decodificaTeclas(entrada, false))
            if (m.tecla < 0 || m.tecla > 255) std::abort();
        // Only the start of one key can be waiting for more bytes.
        if (entrada.size() > 40) std::abort();
    }
    plat::decodificaTeclas(entrada, true);
    if (!entrada.empty()) std::abort();
    return 0;
}

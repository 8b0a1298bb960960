// Feeds arbitrary bytes as a registry file: every lookup ends with a clear
// answer, and a value found is never longer than the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tts/minireg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    const std::string_view arquivo(reinterpret_cast<const char*>(dados), tamanho);
    for (std::string_view caminho : {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", "A\\", "A\\b", "\\", "x"}) {
        std::string texto;
        if (tts::leTextoRegistroConteudo(arquivo, tts::HKEY_LOCAL_MACHINE, caminho, texto) &&
            texto.size() > tamanho)
            __builtin_trap();
    }
    return 0;
}

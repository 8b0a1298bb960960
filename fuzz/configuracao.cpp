// Feeds arbitrary TEVILA.INI contents to the console's value readers: the
// profile lookup, number and yes/no reading and the "@" expansion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/tvwin.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    const std::string_view ini(reinterpret_cast<const char*>(dados), tamanho);
    std::string programa = plat::lePerfilTexto(ini, "TEVILA", "PGMTEVILA", "", 255);
    if (programa.empty() || programa[0] == '@') programa = "/inicio";
    for (std::string_view chave : {"PAUSAPONTO3", "CORTEFON3", "SAPI", "DIFONES3", "X"}) {
        std::string valor = plat::lePerfilTexto(ini, "SINTETIZADOR", chave, "", 255);
        bool completo = false;
        (void)console::valorNumerico(valor, &completo);
        (void)console::valorSimNao(valor);
        std::string expandido = console::expandeArroba(valor, programa);
        // The program directory is never empty, so nothing can shrink.
        if (expandido.size() < valor.size()) __builtin_trap();
    }
    // The raw input as one value, too.
    (void)console::valorNumerico(ini);
    (void)console::expandeArroba(std::string(ini), programa);
    return 0;
}

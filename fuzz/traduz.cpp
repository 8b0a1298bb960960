// Any text translates with the installed rules into a well-formed code
// string: groups that open and close in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "syllable/tvTradut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    static const bool carregado = [] {
        const std::string dir = std::string(TEVILA_DATA_ROOT) + "/kelmor/som/difones/";
        syllable::carregaRegras(dir + "regras.rgr");
        syllable::carregaExcecoes(dir + "portug.exc");
        return true;
    }();
    (void)carregado;
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    const std::string codigos = syllable::traduzPalavra(texto);
    // The installed rules emit no brackets, so they must pair up; a default
    // unit names the letter after "_", which may itself be a bracket.
    int aberto = 0;
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        if (codigos[i] == '_') { ++i; continue; }
        if (codigos[i] == '[') { if (aberto++) __builtin_trap(); }
        else if (codigos[i] == ']') { if (--aberto) __builtin_trap(); }
    }
    if (aberto) __builtin_trap();
    return 0;
}

// Any bytes as a profile file: every lookup ends with a value or the default.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view texto(reinterpret_cast<const char*>(data), size);
    for (const char* secao : {"VIDEO", "TRADUTOR", ""})
        for (const char* chave : {"FONTE", "TABCORES", ""})
            (void)plat::lePerfilTexto(texto, secao, chave, "padrao", 80);
    return 0;
}

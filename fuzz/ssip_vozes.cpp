// speech-dispatcher's voice list as the type 5 driver reads it, in pieces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drivers/ssip_vozes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t n) {
    if (n == 0) return 0;
    // The first byte chooses the size of the pieces the socket gives.
    const std::size_t pedaco = 1 + dados[0] % 64;
    std::string_view resto(reinterpret_cast<const char*>(dados + 1), n - 1);
    drivers::LeitorVozesSsip leitor;
    while (!resto.empty()) {
        const std::string_view p = resto.substr(0, pedaco);
        resto.remove_prefix(p.size());
        if (leitor.alimenta(p) != drivers::LeitorVozesSsip::Estado::Lendo) break;
    }
    for (const auto& v : leitor.vozes())
        if (v.nome.empty()) __builtin_trap();
    return 0;
}

// The TABCORES setting reader on arbitrary text: no crash, no read outside
// the text, and the entries it sets are the leading ones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/TvCrt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    std::string_view valor(reinterpret_cast<const char*>(dados), tamanho);
    // Two tables with different contents tell the entries read from the others.
    std::array<uint8_t, 16> a, b;
    a.fill(200);
    b.fill(201);
    console::leTabelaCores(valor, a);
    console::leTabelaCores(valor, b);
    bool depoisDoFim = false;
    for (std::size_t i = 0; i < 16; ++i) {
        const bool lida = !(a[i] == 200 && b[i] == 201);
        if (lida && (a[i] != b[i] || depoisDoFim)) std::abort();
        if (!lida) depoisDoFim = true;
    }
    return 0;
}

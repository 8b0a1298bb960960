// Any bytes as a code string: the walk ends, names stay within 12
// characters, and every fallback chain terminates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "syllable/tvinter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t mascara = data[0];
    std::string_view codigos(reinterpret_cast<const char*>(data + 1), size - 1);
    // Which names exist depends on the names themselves, so fallbacks are
    // taken in every mix.
    auto existe = [mascara](std::string_view nome) {
        unsigned h = mascara;
        for (char c : nome) h = h * 31u + static_cast<unsigned char>(c);
        return (h & 3u) == 0;
    };
    for (const auto& p : syllable::passosDosCodigos(codigos, (mascara & 1) != 0, existe))
        if (p.nome.size() > 12) __builtin_trap();
    return 0;
}

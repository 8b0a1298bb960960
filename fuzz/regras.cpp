// Rules files of any content load and translate without a crash or a stall.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "syllable/tvTradut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    static const std::string caminho =
        (std::filesystem::temp_directory_path() / ("fuzz-regras-" + std::to_string(::getpid()))).string();
    // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
    // file before carregaRegras opens it.
    std::ofstream(caminho, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    // Bad content is no excuse for a false result: even an empty file must load.
    if (!syllable::carregaRegras(caminho)) __builtin_trap();
    for (const char* palavra : {"casa", "Brasil", "qu\xE3o", "a'b\"c^d`e~f", "xyz", "1.a,b;c"})
        syllable::traduzPalavra(palavra);
    syllable::liberaTradutor();
    return 0;
}

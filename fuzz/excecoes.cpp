// Exceptions files of any content load, sort and are looked up safely.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "syllable/tvTradut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    static const std::string dir = std::filesystem::temp_directory_path().string();
    static const std::string regras = dir + "/fuzz-exc-regras-" + std::to_string(::getpid());
    static const std::string caminho = dir + "/fuzz-excecoes-" + std::to_string(::getpid());
    static const bool preparado = [] {
        std::ofstream(regras) << "(A)=a\n(S)= s\n(M)= m\n(B)= b\n";
        return true;
    }();
    (void)preparado;
    std::ofstream(caminho, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    syllable::carregaRegras(regras);
    if (!syllable::carregaExcecoes(caminho)) __builtin_trap();
    if (syllable::numeroDeExcecoes() > syllable::kMaxExcecoes) __builtin_trap();
    // Words that may be entries or their plurals, and the input's first line itself.
    const std::string entrada(reinterpret_cast<const char*>(dados), tamanho);
    const std::string primeira = entrada.substr(0, entrada.find_first_of("=\n"));
    for (const std::string& p : {primeira, primeira + "s", primeira + "ms", std::string("abas")})
        syllable::traduzPalavra(p);
    return 0;
}

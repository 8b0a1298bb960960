// The rules loader on arbitrary files, then each of its lines converted as
// a word with the rules it produced.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tts/uttsInic.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string arquivo = "/tmp/fuzz_regras_" + std::to_string(::getpid()) + ".nrl";
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    std::ofstream(arquivo, std::ios::binary) << texto;
    tts::carregaRegrasFonemas(arquivo);
    std::istringstream linhas(texto);
    std::string linha;
    std::vector<std::string> fonemas;
    int tonica = 0;
    while (std::getline(linhas, linha)) {
        tts::aplicaRegras(tts::maiusculas(linha), tonica++ % 7, fonemas);
        fonemas.clear();
    }
    tts::liberaRegrasFonemas();
    return 0;
}

// The wave output unit on arbitrary files and images: the file reader, the
// block cutting and the speech cutting, played on the null device. The
// input's length chooses the switches, so that every path is reached.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound.h"
#include "platform/window.h"
#include "syllable/tvwav.h"

namespace {
std::string arquivo;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TEVILA_VIDEO", "headless", 1);
    setenv("TEVILA_AUDIO", "null", 1);
    plat::usaEntradaPadraoHeadless(false);
    // In memory where possible: rewriting a disk file is most of the time.
    char modelo[] = "/dev/shm/tevila-fuzz-wav-XXXXXX";
    char reserva[] = "/tmp/tevila-fuzz-wav-XXXXXX";
    int fd = mkstemp(modelo);
    if (fd < 0) fd = mkstemp(reserva);
    if (fd < 0) std::abort();
    close(fd);
    arquivo = modelo[sizeof modelo - 2] != 'X' ? modelo : reserva;
    std::atexit([] { unlink(arquivo.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    syllable::cortaFala = tamanho & 1;
    syllable::tocaRapido = tamanho & 2;
    std::FILE* f = std::fopen(arquivo.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(dados, 1, tamanho, f);
    std::fclose(f);
    syllable::tocaWavArquivo(arquivo);
    syllable::tocaWavMemoria(dados, tamanho);
    while (syllable::somOcupado()) {
    }
    return 0;
}

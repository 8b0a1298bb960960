// Any bytes as a voice: the first part as the index file, the rest as the
// sound file and as a letter recording. Opening, playing every record and the
// recording, and closing must stay within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "syllable/tvinter.h"

namespace {

std::filesystem::path pasta() {
    static const std::filesystem::path p = [] {
        auto d = std::filesystem::temp_directory_path() / ("tevila-fuzz-indice-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "letras");
        std::filesystem::create_directories(d / "difones");
        std::ofstream(d / "TEVILA.INI") << "[TRADUTOR]\ndirLetras=" << (d / "letras").string()
                                        << "\nDIRDIFONES=" << (d / "difones").string() << "\n";
        std::ofstream(d / "difones" / "regras.rgr");
        std::ofstream(d / "difones" / "portug.exc");
        ::setenv("TEVILA_WINDIR", d.c_str(), 1);
        ::setenv("TEVILA_AUDIO", "null", 1);
        ::setenv("TEVILA_VIDEO", "headless", 1);
        return d;
    }();
    return p;
}

void escreve(const std::filesystem::path& p, const uint8_t* dados, std::size_t n) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(dados),
                                            static_cast<std::streamsize>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto d = pasta();
    // The first byte says how many 15-byte records the index takes.
    const std::size_t corte = size == 0 ? 0 : std::min<std::size_t>(size - 1, data[0] * 15u + data[0] % 15u);
    const uint8_t* resto = size == 0 ? data : data + 1;
    escreve(d / "difones" / "DIFONES2.IND", resto, corte);
    escreve(d / "difones" / "DIFONES2.DIF", resto + corte, size == 0 ? 0 : size - 1 - corte);
    escreve(d / "letras" / "_1.wav", resto + corte, size == 0 ? 0 : size - 1 - corte);
    if (syllable::iniciaVoz() == 0) {
        const auto registros = syllable::leIndice(std::span(resto, corte));
        syllable::ajustaCortes(data[0] % 3 * 100, 50, 100);
        for (const auto& r : registros) {
            syllable::tocaDoBanco(r.nome, false, 1.0);
            syllable::tocaDoBanco(r.nome, true, 0.6);
        }
        syllable::tocaLetra("_1");
        syllable::descarregaSom();
    }
    syllable::terminaVoz();
    return 0;
}

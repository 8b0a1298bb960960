// Helpers of the sound tests: WAV images made in memory, and the WAV files
// the file backend writes, read back.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace teste {

inline std::vector<uint8_t> imagemWav(const plat::FormatoPcm& f, const std::vector<uint8_t>& dados) {
    std::vector<uint8_t> img = plat::cabecalhoWav(f, static_cast<uint32_t>(dados.size()));
    img.insert(img.end(), dados.begin(), dados.end());
    return img;
}

inline std::vector<uint8_t> leBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void escreveBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// The names of the files in a folder, in order.
inline std::vector<std::string> arquivosEm(const std::filesystem::path& pasta) {
    std::vector<std::string> nomes;
    std::error_code erro;
    for (const auto& e : std::filesystem::directory_iterator(pasta, erro)) nomes.push_back(e.path().filename());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

struct SomGravado {
    plat::FormatoPcm formato;
    std::vector<uint8_t> dados;
};

// A WAV file as the file backend wrote it; nullopt when it is not one.
inline std::optional<SomGravado> leGravado(const std::filesystem::path& p) {
    std::vector<uint8_t> bytes = leBytes(p);
    plat::ImagemWav w;
    if (!plat::analisaWav(bytes.data(), bytes.size(), w)) return std::nullopt;
    return SomGravado{w.formato, std::vector<uint8_t>(w.dados, w.dados + w.tamanho)};
}

}  // namespace teste

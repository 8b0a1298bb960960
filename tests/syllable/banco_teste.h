// Small voice fixtures written by the tests: a TEVILA.INI, a letters
// directory with WAV recordings and a units directory with .IND/.DIF files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temporario.h"

namespace teste {

inline void poe16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void poe32(std::string& s, uint32_t v) {
    poe16(s, v & 0xFFFF);
    poe16(s, v >> 16);
}

// A plain 8-bit mono 11025 Hz WAV file of the samples.
inline std::string wav(const std::vector<uint8_t>& amostras) {
    std::string s = "RIFF";
    poe32(s, static_cast<uint32_t>(36 + amostras.size()));
    s += "WAVEfmt ";
    poe32(s, 16);
    poe16(s, 1);
    poe16(s, 1);
    poe32(s, 11025);
    poe32(s, 11025);
    poe16(s, 1);
    poe16(s, 8);
    s += "data";
    poe32(s, static_cast<uint32_t>(amostras.size()));
    s.append(amostras.begin(), amostras.end());
    return s;
}

// n samples that tell where they came from: marca, marca+1, ... (mod 256).
inline std::vector<uint8_t> amostras(std::size_t n, uint8_t marca) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(marca + i);
    return v;
}

// One 15-byte index record.
inline std::string registro(const std::string& nome, uint32_t tamanho, uint32_t deslocamento) {
    std::string s(1, static_cast<char>(nome.size()));
    std::string campo = nome;
    campo.resize(8, '\0');
    s += campo;
    poe16(s, tamanho);
    poe32(s, deslocamento);
    return s;
}

// A voice installation in a temporary tree: TEVILA.INI in windows/ points
// TRADUTOR at letras/ and difones/. Units are written as DIFONES2.IND/.DIF.
class VozTeste {
public:
    VozTeste()
        : windir_("TEVILA_WINDIR", (dir.caminho() / "windows").string()) {
        dir.cria("windows");
        dir.cria("letras");
        dir.cria("difones");
        ini("[TRADUTOR]\ndirLetras=" + letras() + "\nDIRDIFONES=" + unidades() + "\n");
        dir.escreve("difones/regras.rgr", "");
        dir.escreve("difones/portug.exc", "");
    }

    std::string letras() const { return (dir.caminho() / "letras").string(); }
    std::string unidades() const { return (dir.caminho() / "difones").string(); }
    void ini(const std::string& texto) const { dir.escreve("windows/TEVILA.INI", texto); }

    // Writes the units (sorted by name) into the index and the sound file.
    void banco(const std::map<std::string, std::vector<uint8_t>>& unidades) const {
        std::string ind, dif;
        for (const auto& [nome, dados] : unidades) {
            ind += registro(nome, static_cast<uint32_t>(dados.size()),
                            static_cast<uint32_t>(dif.size()));
            dif.append(dados.begin(), dados.end());
        }
        dir.escreve("difones/DIFONES2.IND", ind);
        dir.escreve("difones/DIFONES2.DIF", dif);
    }
    void letra(const std::string& nome, const std::vector<uint8_t>& dados) const {
        dir.escreve("letras/" + nome + ".wav", wav(dados));
    }

    DiretorioTemporario dir;

private:
    Ambiente windir_;
};

// A sound as the wave output plays it: its last sample silenced (against a
// click at the end) and a short one filled with silence to 256 samples.
inline std::vector<uint8_t> tocado(std::vector<uint8_t> amostras) {
    if (!amostras.empty()) amostras.back() = 128;
    if (amostras.size() < 256) amostras.resize(256, 128);
    return amostras;
}

// The first n samples of a unit as the player copies a unit it stops short:
// the last 44 (4 ms) fall to silence in a line.
inline std::vector<uint8_t> cortado(const std::vector<uint8_t>& unidade, std::size_t n) {
    std::vector<uint8_t> r(unidade.begin(), unidade.begin() + static_cast<long>(n));
    const std::size_t m = std::min<std::size_t>(44, n);
    for (std::size_t j = 0; j < m; ++j) {
        uint8_t& v = r[n - 1 - j];
        v = static_cast<uint8_t>(128 + (v - 128) * static_cast<int>(j) / static_cast<int>(m));
    }
    return r;
}

// The sound played from now on, one sample vector per WAV image, read from
// the file sound backend's folder (TEVILA_AUDIO=file:DIR; the backend is
// chosen once per process, so the folder is set here before any sound).
class SomTocado {
public:
    SomTocado() : inicio_(arquivos().size()) {}

    std::vector<std::vector<uint8_t>> imagens() const {
        std::vector<std::vector<uint8_t>> r;
        const auto todos = arquivos();
        for (std::size_t i = inicio_; i < todos.size(); ++i) r.push_back(amostrasDe(todos[i]));
        return r;
    }
    std::vector<std::size_t> tamanhos() const {
        std::vector<std::size_t> r;
        for (const auto& a : imagens()) r.push_back(a.size());
        return r;
    }

    static const std::string& pasta() {
        static const std::string p = [] {
            const char* v = std::getenv("TEVILA_AUDIO");
            if (v && std::string_view(v).starts_with("file:")) return std::string(v + 5);
            static DiretorioTemporario t;
            ::setenv("TEVILA_AUDIO", ("file:" + t.str()).c_str(), 1);
            return t.str();
        }();
        return p;
    }

private:
    static std::vector<std::string> arquivos() {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(pasta()))
            if (e.path().extension() == ".wav") r.push_back(e.path().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    static std::vector<uint8_t> amostrasDe(const std::string& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t p = 12;
        while (p + 8 <= s.size()) {
            const uint32_t n = static_cast<uint8_t>(s[p + 4]) | (static_cast<uint8_t>(s[p + 5]) << 8) |
                               (static_cast<uint8_t>(s[p + 6]) << 16) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(s[p + 7])) << 24);
            if (s.compare(p, 4, "data") == 0) {
                const std::size_t fim = std::min<std::size_t>(s.size(), p + 8 + n);
                return std::vector<uint8_t>(s.begin() + static_cast<long>(p + 8),
                                            s.begin() + static_cast<long>(fim));
            }
            p += 8 + n;
        }
        return {};
    }

    std::size_t inicio_;
};

}  // namespace teste

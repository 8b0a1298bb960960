// Speaks MBROLA phoneme lines with a synthesizer library and writes the
// sound as a WAV file (16-bit mono at the library's output rate).
//   falapho [-l BIBLIOTECA] [-d BASE] [-o SAIDA.wav]
// Lines come from standard input; the end of the input flushes the rest.
// Without -o the WAV goes to standard output.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "tts/mbrola.h"

using namespace plat::literais;

namespace app {
namespace {

constexpr std::string_view kUso =
    "uso: falapho [-l BIBLIOTECA] [-d BASE] [-o SAIDA.wav]\n"
    "  -l  biblioteca do sintetizador (padrão: a do próprio projeto)\n"
    "  -d  base de difones (padrão: c:\\kelmor\\zareltts\\br4.voz)\n"
    "  -o  arquivo WAV de saída (padrão: a saída padrão)\n"
    "Lê linhas de fonemas (.pho) da entrada padrão."_cp;

// A message (CP1252) and, after it, a native path or a library's own text.
void erro(std::string_view cp1252, std::string_view nativo = {}) {
    std::cerr << plat::cp1252ParaUtf8(cp1252) << nativo << '\n';
}

struct Opcoes {
    std::string biblioteca, base, saida;
};

// 0 to go on, otherwise the exit status.
int leOpcoes(int argc, char** argv, Opcoes& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << plat::cp1252ParaUtf8(kUso) << '\n';
            return -1;
        }
        if ((a == "-l" || a == "-d" || a == "-o") && i + 1 < argc) {
            (a == "-l" ? o.biblioteca : a == "-d" ? o.base : o.saida) = argv[++i];
        } else {
            erro(kUso);
            return 2;
        }
    }
    return 0;
}

void drena(std::vector<int16_t>& som) {
    std::vector<short> bloco(16000);
    while (true) {
        const int n = tts::mbrola.read_MBR(bloco.data(), static_cast<int>(bloco.size()));
        if (n <= 0) break;
        som.insert(som.end(), bloco.begin(), bloco.begin() + n);
    }
}

bool escreveWav(const std::string& arquivo, const std::vector<int16_t>& som, uint32_t taxa) {
    std::vector<uint8_t> imagem = plat::cabecalhoWav({taxa, 16, 1}, static_cast<uint32_t>(som.size() * 2));
    for (int16_t v : som) {
        imagem.push_back(static_cast<uint8_t>(v & 0xFF));
        imagem.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
    }
    if (arquivo.empty() || arquivo == "-") {
        std::cout.write(reinterpret_cast<const char*>(imagem.data()), static_cast<std::streamsize>(imagem.size()));
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    std::ofstream f(arquivo, std::ios::binary);
    f.write(reinterpret_cast<const char*>(imagem.data()), static_cast<std::streamsize>(imagem.size()));
    return static_cast<bool>(f);
}

int principal(int argc, char** argv) {
    Opcoes o;
    if (int r = leOpcoes(argc, argv, o); r != 0) return r < 0 ? 0 : r;
    if (!o.biblioteca.empty()) tts::defineBibliotecaMbrola(o.biblioteca);
    if (!tts::carregaMbrola()) {
        erro("Biblioteca do sintetizador não carregou: "_cp, tts::bibliotecaMbrola());
        return 1;
    }
    const std::string base = o.base.empty() ? plat::caminhoNativo("c:\\kelmor\\zareltts\\br4.voz") : o.base;
    if (tts::mbrola.init_MBR(base.c_str()) < 0) {
        erro("Base de difones recusada: ", base);
        tts::liberaMbrola();
        return 1;
    }
    // As the engine: a missing diphone is replaced, not fatal.
    tts::mbrola.setNoError_MBR(1);
    std::vector<int16_t> som;
    bool ok = true;
    std::string linha;
    while (std::getline(std::cin, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        tts::mbrola.write_MBR((linha + "\r\n").c_str());
        if (tts::mbrola.lastError_MBR() != 0) {
            char texto[256];
            tts::mbrola.lastErrorStr_MBR(texto, sizeof texto);
            erro(texto);  // the library's texts are CP1252
            tts::mbrola.reset_MBR();
            ok = false;
        }
        drena(som);
    }
    tts::mbrola.flush_MBR();
    drena(som);
    const auto taxa = static_cast<uint32_t>(tts::mbrola.getFreq_MBR());
    tts::mbrola.close_MBR();
    tts::liberaMbrola();
    if (!escreveWav(o.saida, som, taxa)) {
        erro("Erro ao gravar ", o.saida);
        return 1;
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace app

int main(int argc, char** argv) { return app::principal(argc, argv); }

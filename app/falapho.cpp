// Speaks MBROLA phoneme lines with a synthesizer library and writes the
// sound as a WAV file (16-bit mono at the library's output rate).
//   falapho [-l BIBLIOTECA] [-d BASE] [-o SAIDA.wav]
// Lines come from standard input; the end of the input flushes the rest.
// Without -o the WAV goes to standard output.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/opcoes.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "tts/mbrola.h"

using namespace plat::literais;

namespace app {
namespace {

const plat::Programa kFalapho = {"falapho",
    "Uso: falapho [-l BIBLIOTECA] [-d BASE] [-o SAIDA.wav]\n"
    "Fala as linhas de fonemas MBROLA (.pho) da entrada padrão com um sintetizador\n"
    "compatível com o MBROLA e grava o som num arquivo WAV de 16 bits, mono.\n"
    "  -l BIBLIOTECA  biblioteca do sintetizador (padrão: a do próprio Tevila)\n"
    "  -d BASE        base de difones (padrão: c:\\kelmor\\zareltts\\br4.voz)\n"
    "  -o SAIDA.wav   arquivo de saída (padrão: a saída padrão)\n"
    "  --help         mostra esta ajuda\n"
    "  --version      mostra a versão\n"};

constexpr plat::Opcao kOpcoes[] = {{'l', nullptr, true}, {'d', nullptr, true}, {'o', nullptr, true}};

// A message (CP1252) and, after it, a native path or a library's own text.
void erro(std::string_view cp1252, std::string_view nativo = {}) {
    std::cerr << plat::cp1252ParaUtf8(cp1252) << nativo << '\n';
}

struct Opcoes {
    std::string biblioteca, base, saida;
};

// A status to end with on a bad command line, --help or --version.
std::optional<int> leOpcoes(int argc, char** argv, Opcoes& o) {
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kFalapho, kOpcoes, linha)) return fim;
    for (const auto& d : linha.opcoes) (d.curta == 'l' ? o.biblioteca : d.curta == 'd' ? o.base : o.saida) = d.valor;
    if (!linha.argumentos.empty()) return plat::erroDeUso(kFalapho, "argumento a mais: " + linha.argumentos[0]);
    return std::nullopt;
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
    if (auto fim = leOpcoes(argc, argv, o)) return *fim;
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

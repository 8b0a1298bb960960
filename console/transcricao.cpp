#include "console/transcricao.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/cp1252.h"

namespace console {

namespace {

// Opened for each line so that every line is on disk even if the program is
// killed, and the variable can change while the program runs.
void anota(std::string_view prefixo, std::string_view textoUtf8) {
    const char* arquivo = std::getenv("TEVILA_TRANSCRIPT");
    if (!arquivo || !*arquivo) return;
    std::ofstream f(arquivo, std::ios::app | std::ios::binary);
    if (!f) return;
    std::string linha(prefixo);
    // A text spoken with line breaks still makes one line.
    for (char c : textoUtf8) {
        if (c == '\n') linha += "\\n";
        else if (c == '\r') linha += "\\r";
        else linha += c;
    }
    linha += '\n';
    f << linha;
}

}  // namespace

void transcreveFala(std::string_view texto) { anota("fala: ", plat::cp1252ParaUtf8(texto)); }

void transcreveWav(std::string_view arquivo) { anota("wav: ", plat::cp1252ParaUtf8(arquivo)); }

void transcreveImagem(std::size_t bytes) { anota("img: ", std::to_string(bytes)); }

}  // namespace console

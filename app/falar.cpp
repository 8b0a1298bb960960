// falar: speaks its arguments, or each line of standard input, with the
// console's voice, then waits for the speech to end. Text in UTF-8 is
// converted to CP1252; other bytes are taken as CP1252 already.
#include <iostream>
#include <string>

#include "console/tvwin.h"
#include "platform/cp1252.h"

namespace {

std::string paraCp1252(const std::string& texto) {
    return plat::utf8Valido(texto) ? plat::utf8ParaCp1252(texto) : texto;
}

}  // namespace

int main(int argc, char** argv) {
    console::iniciaConsole(0, "");
    if (argc > 1) {
        std::string texto;
        for (int i = 1; i < argc; ++i) {
            if (i > 1) texto += ' ';
            texto += argv[i];
        }
        console::fala(paraCp1252(texto));
    } else {
        std::string linha;
        while (std::getline(std::cin, linha)) {
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            console::fala(paraCp1252(linha));
        }
    }
    console::terminaConsole();
    return 0;
}

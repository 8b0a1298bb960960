// falar: speaks its arguments, a file or each line of standard input with the
// console's voice. A key pressed while it speaks ends it; so does the end of
// the input (Ctrl+D, or Esc, on an empty line when the lines are typed).
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "platform/cp1252.h"
#include "platform/opcoes.h"

namespace {

const plat::Programa kFalar = {"falar",
    "Uso: falar [-v N] [TEXTO...]\n"
    "     falar [-v N] -f ARQUIVO\n"
    "     falar [-v N] [-]\n"
    "Fala o TEXTO, cada linha do ARQUIVO ou cada linha da entrada padrão.\n"
    "Sem TEXTO e num terminal, fala cada linha digitada; Ctrl+D ou Esc numa\n"
    "linha vazia termina. Uma tecla pressionada durante a fala termina o programa.\n"
    "\n"
    "  -v N          velocidade de 1 (lenta) a 5 (rápida); sem ela, a do TEVILA.INI\n"
    "  -f ARQUIVO    fala cada linha do ARQUIVO\n"
    "  -             fala cada linha da entrada padrão\n"
    "  --help        mostra esta ajuda\n"
    "  --version     mostra a versão\n"
    "\n"
    "Sai com 0 ao terminar, 1 se o arquivo não abre ou a voz não inicia, 2 com\n"
    "opções erradas.\n"};

constexpr plat::Opcao kOpcoes[] = {{'v', "velocidade", true}, {'f', "arquivo", true}};

// Speaks one text; false when a key stopped it (the key stays unread).
bool falaTexto(const std::string& texto) {
    console::fala(plat::textoExterno(texto));
    return !console::teclaPressionada();
}

bool falaLinhas(std::istream& entrada) {
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (!falaTexto(linha)) return false;
    }
    return true;
}

// Lines typed into the console's own window (a terminal or a desktop window),
// where standard input belongs to the keyboard.
void falaDigitadas() {
    std::string linha;
    for (;;) {
        const unsigned char c = console::leTecla();
        if ((c == 4 || c == 27) && linha.empty()) return;  // Ctrl+D or Esc: the end
        if (c == 0) {
            console::leTecla();  // an extended key types nothing
        } else if (c == 13) {
            console::escreveTexto("\r\n");
            console::fala(linha);
            linha.clear();
        } else if (c == 8) {
            if (!linha.empty()) {
                linha.pop_back();
                console::escreveTexto("\b \b");
            }
        } else if (c >= 32) {
            linha += static_cast<char>(c);
            console::escreveCaractere(static_cast<char>(c));
            if (console::eco) console::tocaCaractere(c);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kFalar, kOpcoes, linha)) return *fim;
    int velocidade = 0;
    std::string arquivo;
    for (const auto& o : linha.opcoes) {
        if (o.curta == 'v') {
            if (o.valor.size() != 1 || o.valor[0] < '1' || o.valor[0] > '5')
                return plat::erroDeUso(kFalar, "a velocidade vai de 1 a 5: " + o.valor);
            velocidade = o.valor[0] - '0';
        } else {
            arquivo = o.valor;
        }
    }
    const bool daEntrada = linha.argumentos.size() == 1 && linha.argumentos[0] == "-";
    if (!arquivo.empty() && !linha.argumentos.empty())
        return plat::erroDeUso(kFalar, "use -f ARQUIVO ou TEXTO, não os dois");
    std::ifstream arq;
    if (!arquivo.empty()) {
        arq.open(arquivo, std::ios::binary);
        if (!arq) {
            std::cerr << "falar: não foi possível abrir " << arquivo << "\n";
            return 1;
        }
    }

    console::iniciaConsole(velocidade, "");
    if (arq.is_open()) {
        falaLinhas(arq);
    } else if (!linha.argumentos.empty() && !daEntrada) {
        std::string texto;
        for (const std::string& a : linha.argumentos) {
            if (!texto.empty()) texto += ' ';
            texto += a;
        }
        falaTexto(texto);
    } else if (!daEntrada && ::isatty(STDIN_FILENO)) {
        falaDigitadas();
    } else {
        falaLinhas(std::cin);
    }
    // A key that stopped the speech also stops what was still to be said.
    if (console::teclaPressionada()) console::paraFala();
    console::terminaConsole();
    return 0;
}

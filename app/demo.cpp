// A first look at the text window: echoes typed keys, sounds a short tone
// for each, Escape ends. With a file name as argument every key byte and
// Braille mode change is also written there, one line each.
#include <cstdio>
#include <memory>
#include <string>

#include "console/TvCrt.h"
#include "platform/opcoes.h"

namespace {
// Runs a single loop that waits for a key, logs and echoes it, then compares the Braille mode and
// sounds the tone. The log is optional: a null file pointer makes the logging lambda do nothing,
// so the loop need not test for it. The window opens only once the arguments and the log file have
// been accepted.
const plat::Programa kDemo = {"demo",
    "Uso: demo [REGISTRO]\n"
    "Abre a janela de texto e mostra cada tecla digitada, com um bipe; Esc termina.\n"
    "Com REGISTRO, anota nesse arquivo cada tecla e cada mudança do modo Braille.\n"
    "\n"
    "  --help        mostra esta ajuda\n"
    "  --version     mostra a versão\n"};
}  // namespace

int main(int argc, char** argv) {
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kDemo, {}, linha)) return *fim;
    if (linha.argumentos.size() > 1) return plat::erroDeUso(kDemo, "um só arquivo de registro");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> registro(
        linha.argumentos.empty() ? nullptr : std::fopen(linha.argumentos[0].c_str(), "w"),
        [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    // A null pointer alone may just mean no log was asked for; only with an argument given is it a
    // failed open.
    if (!linha.argumentos.empty() && !registro) {
        std::fprintf(stderr, "demo: não foi possível criar %s\n", linha.argumentos[0].c_str());
        return 1;
    }
    auto anota = [&](const std::string& s) {
        if (!registro) return;
        std::fprintf(registro.get(), "%s\n", s.c_str());
        // Flushed after each line, so the log is current while the program waits for a key.
        std::fflush(registro.get());
    };
    console::abreJanela();
    int modo = console::modoBraille;
    anota("pronto");
    for (;;) {
        unsigned char b = console::leTecla();
        if (b == 27) {
            anota("fim");
            console::fechaJanela();
        }
        if (b == 0) {
            // The second byte must be read here, or the next round would take it for a key of its
            // own.
            unsigned char e = console::leTecla();
            anota("tecla 0 " + std::to_string(e));
            console::escreveTexto("[" + std::to_string(e) + "]");
        } else {
            anota("tecla " + std::to_string(b));
            // Bytes below 32 without a case of their own show in caret form: 9 gives '@' + 9, so
            // ^I.
            if (b == 13) console::escreveTexto("\r\n");
            else if (b == 8) console::escreveTexto("\b");
            else if (b == 7) console::escreveTexto("^G\a");
            else if (b >= 32) console::escreveCaractere(static_cast<char>(b));
            else console::escreveTexto("^" + std::string(1, static_cast<char>('@' + (b & 31))));
        }
        // Compared once per key, so a mode change is logged after the key read before it.
        if (console::modoBraille != modo) {
            modo = console::modoBraille;
            anota("modo Braille " + std::to_string(modo));
        }
        console::tom(b == 0 ? 440 : 880);
        console::espera(60);
        console::semTom();
    }
}

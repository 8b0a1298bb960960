// A first program on the talking console: asks the user's name, greets them,
// plays a sound when one is given, and waits for a key.
//   c++ -std=c++20 ola.cpp $(pkg-config --cflags --libs tevila) -o ola
//   ./ola [SOM.wav]
#include <tevila/tevila.h>

#include <string>

int main(int argc, char** argv) {
    tevila::inicia();
    tevila::fala("Olá! Qual é o seu nome?");
    const std::string nome = tevila::leLinha();
    tevila::fala(nome.empty() ? "Bom dia." : "Bom dia, " + nome + ".");
    if (argc > 1 && !tevila::tocaSom(argv[1])) tevila::fala("Não consegui tocar o som.");
    tevila::fala("Pressione uma tecla para terminar.");
    const int tecla = tevila::leTecla();
    tevila::fala(tecla == tevila::kEsc ? "Até logo." : "Obrigado.");
    tevila::termina();
    return 0;
}

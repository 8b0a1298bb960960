// The talking console: start-up and speech settings, speaking text, the
// spoken line editor and screen review. The module state is public: programs
// and the other console files read and set it directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// --- module state -------------------------------------------------------------
extern int velocidade;              // current speed 1..5 (suffix of the per-speed keys)
extern bool servidorAtivo;          // a speech server started and receives all speech
extern int tipoServidor;            // server type last configured (TIPOSAPI)
extern std::string arquivoSaida;    // output file for SynthStart; always empty here
extern std::string dirSons;         // tocaSom's directory for names without "_"
extern std::string dirLetras;       // the console's named sounds ("_DEL", "_zero", ...)
extern std::string dirInicial;      // start-up directory, no trailing separator
extern bool eco;                    // the line editor speaks each typed character
extern bool falaPontuacao;          // punctuation is spoken before its pause
extern bool limpaNaPrimeiraTecla;   // first key typed into a full field clears it
extern bool acumulando;             // fala collects texts instead of speaking
extern std::string acumulado;       // the collected text
extern bool esperaServidor;         // wait for the server before the next local sound
extern bool falaInterrompida;       // stop flag: set by paraFala, ends the current fala
extern int pausaPonto;              // ms after a full stop
extern int pausaVirgula;            // ms after a comma or dash
extern int pausaDoisPontos;         // ms after a colon, semicolon or parenthesis
extern int ultimaPosicao;           // cursor position when the line editor last returned

constexpr std::size_t kTamanhoCabecalhoWav = 44;
extern std::array<uint8_t, kTamanhoCabecalhoWav + 256> somClique;  // header + 256 samples

// Names of the private message paraFala posts to wake a message wait.
constexpr uint32_t kMensagemAcorda = 1123;

// --- start-up and settings ------------------------------------------------------
// Runs the unit's initialisation once (flags, click sound, dirInicial); later
// calls do nothing. It also runs before main.
void inicializaTvwin();

// Starts speech. velocidade <= 0 takes TRADUTOR VELOCIDADE (3 when outside
// 1..5). A voice that cannot be loaded writes the error to the window, waits
// for Enter and ends the program.
void iniciaConsole(int velocidade, std::string_view dirSons);
void terminaConsole();
// One TEVILA.INI value after the file search and the "@" expansion; empty when
// missing. An empty section means TEVILA.
std::string leConfiguracao(std::string_view secao, std::string_view chave);
// Reads the per-speed keys of SINTETIZADOR and hands them on.
void carregaAjustesVoz(int velocidade);

// Reading values: decimal with leading blanks and a sign ("$" or "0x" for
// hexadecimal), stopping at the first character outside the number. completo
// (when given) tells whether the whole, non-empty value was a number.
int valorNumerico(std::string_view valor, bool* completo = nullptr);
// Yes unless empty or beginning with "N"/"n".
bool valorSimNao(std::string_view valor);
// Replaces a leading "@" and every "@\" by programa. The inserted text is
// not expanded again, so a program directory holding "@\" cannot loop.
std::string expandeArroba(std::string valor, std::string_view programa);

// --- speaking ------------------------------------------------------------------
void fala(std::string_view texto);
bool falando();                     // a waiting key stops speech and answers false
void paraFala();
void aguardaServidor();
void tocaCaractere(unsigned char c);
void tocaSom(std::string_view nome);
// Plays a WAV image and returns when it has ended.
void tocaImagemWav(const uint8_t* imagem, std::size_t tamanho);
void montaCabecalhoWav(uint8_t* imagem, uint32_t tamanhoDados, uint32_t taxa,
                       uint16_t canais, uint16_t bits);
void clique();
void bipe();
void somDeErro();  // the start-up failure's sound
void soletra(std::string_view texto);
void pausa(int ms);
void pontua(std::string_view texto);
unsigned char leTeclaFalada();
std::string maiusculas(std::string_view texto);
unsigned char maiuscula(unsigned char c);  // one character, as maiusculas

// Waits, processing window messages, while falando().
void esperaFimDaFala();

}  // namespace console

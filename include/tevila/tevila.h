// Tevila: the talking console for programs of your own.
//
// A program starts the console, speaks, reads spoken lines and keys, plays
// sounds, and ends it. Everything happens on the calling thread; every call
// that waits also keeps the console's window alive. A key the user presses
// silences the speech at once and stays waiting to be read.
//
// Texts are UTF-8; a text that is not valid UTF-8 is taken as Windows-1252.
// Settings come from TEVILA.INI (see the README: per-user settings live in
// ~/.config/tevila) and the environment variables TEVILA_VIDEO, TEVILA_AUDIO,
// TEVILA_ROOT, ...
//
// Build with: c++ -std=c++20 prog.cpp $(pkg-config --cflags --libs tevila)
#pragma once

#include <string>
#include <string_view>

namespace tevila {

// The library's version, as "0.1.0".
const char* versao();

// Starts the console's voice with speed 1 (slow) to 5 (fast); 0 takes the
// speed of TEVILA.INI. The window (a desktop window, the terminal, or none)
// opens when it is first used. When the voice data cannot be loaded the
// console shows the error, waits for Enter and ends the program.
void inicia(int velocidade = 0);

// Speaks a text and returns when it has been said, or as soon as a key is
// pressed.
void fala(std::string_view texto);

// The spoken line editor at the text cursor: every key is spoken, and the
// editor's key commands (read the word, the field, the time, screen review,
// ...) work. Returns the line when the user presses Enter; Esc gives an
// empty text.
std::string leLinha();

// Special keys: leTecla gives 256 plus the PC console's extended code.
constexpr int kF1 = 256 + 59;
constexpr int kCima = 256 + 72, kBaixo = 256 + 80, kEsquerda = 256 + 75, kDireita = 256 + 77;
constexpr int kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;

// Waits for a key: a character code 1..255 (Windows-1252: 'a', 13 Enter,
// 27 Esc, ...) or 256 plus the extended code of a function, cursor or Alt
// key (F1 is 256 + 59).
int leTecla();
// Whether a key is waiting (it stays to be read).
bool teclaEsperando();

// Writes text at the cursor of the console's window ("\r\n" ends a line).
void escreve(std::string_view texto);

// Plays a WAV file and returns when it has ended (or when a key is
// pressed). False when the file cannot be read or is not a PCM WAV file.
bool tocaSom(std::string_view arquivo);

// Ends the console: waits for the speech to end, stops every sound and
// frees the voice. inicia may be called again afterwards.
void termina();

}  // namespace tevila

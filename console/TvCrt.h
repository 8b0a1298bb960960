// The text window: an 80 x 25 grid of CP1252 cells with colour attributes,
// its keyboard (PC-console key bytes, Braille chords) and the program's
// standard output and line input bound to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

constexpr int kColunas = 80;
constexpr int kLinhas = 25;

// --- window and screen ---------------------------------------------------
extern uint8_t atributoTexto;               // low 4 bits text, high 4 background
extern std::array<uint8_t, 16> tabelaCores; // attribute colour -> palette entry
extern bool coresFixas;                     // programs cannot change the background

void abreJanela();
[[noreturn]] void fechaJanela(int status = 0);  // ends the program with this exit status
void escreveTexto(std::string_view bytes);
void escreveCaractere(char c);
void vaiPara(int coluna, int linha);        // 1-based, clamped
int colunaAtual();                          // 1..81
int linhaAtual();                           // 1..25
void limpaFimLinha();
void corDeFundo(int cor);
char caractereEm(int coluna, int linha);    // 1-based
uint8_t atributoEm(int coluna, int linha);
void espera(int ms);
void processaMensagens();                   // a quit message ends the program (255)
void copiaParaAreaTransferencia(std::string_view texto);
void leAreaTransferencia(char* buffer, std::size_t tamanho);
void leData(int& ano, int& mes, int& dia, int& diaDaSemana);
void leHora(int& horas, int& minutos, int& segundos, int& centesimos);

// Reads a TABCORES value into the table: up to 16 comma-separated whole
// numbers; entries after the last number read keep their value.
void leTabelaCores(std::string_view valor, std::array<uint8_t, 16>& tabela);
// The palette entry of a table value (above 15: black), as red, green, blue.
std::array<uint8_t, 3> corDaPaleta(uint8_t entrada);

// MM_WOM_DONE handler: the window procedure calls it for every finished block.
using GanchoFimDeSom = void (*)(void* dispositivo, void* cabecalho);
void ganchoFimDeSom(GanchoFimDeSom gancho);

// Standard output bound to the window: 128-byte buffer, flushed when full,
// at each line end and by descarregaSaida; pending messages are processed
// after each flush.
void escreveSaida(std::string_view texto);
void descarregaSaida();
// A line read from standard input (through leLinhaEntrada, 128-byte buffer),
// without its line end.
std::string leLinhaPadrao();

// --- keyboard ------------------------------------------------------------
extern int modoBraille;                     // 0 off, 1, 2

bool teclaPressionada();                    // a byte is waiting; it stays
// Whether Shift / Alt was held with the key the program read last, or, when
// key messages came after it, with the latest of them.
bool shiftPressionado();
bool altPressionado();
unsigned char leTecla();                    // next byte, waiting for one
int leLinhaEntrada(char* buffer, int tamanho);
void defineModoBraille(int modo);
void tom(int frequencia);                   // looping square wave
void semTom();
// The WAV image tom plays: one second of square wave, 11025 Hz, 8 bits.
std::vector<uint8_t> imagemDoTom(int frequencia);

// Tests only: destroys the window without ending the program and puts the
// unit back as it was at start (empty key buffer, Braille off).
void reiniciaJanela();

}  // namespace console

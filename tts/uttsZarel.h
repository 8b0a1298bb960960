// The outward face of the text-to-speech engine: loads the MBROLA-compatible
// synthesizer and the data files, and speaks a text through the whole
// pipeline (normalisation, tokens, phonemes, prosody, synthesis), handing the
// 16 kHz, 16-bit mono samples to the wave output or to a WAV file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tts {

// Message of the last failed start; kept for callers, never shown.
extern std::string ultimoErro;

// The WAV file the next inicializa writes (CP1252 path); empty: the sound
// goes to the wave output.
void defineArquivoSaida(std::string_view nome);
// Loads the synthesizer and the data files; empty arguments take the
// defaults ("br4", "portug.nrl", "portug.exc", "portug.abr", "portug.pro",
// "portug.dfn"). Paths are CP1252, Windows style or native.
bool inicializa(std::string_view banco, std::string_view regras, std::string_view excessoes,
                std::string_view abreviaturas, std::string_view prosodia, std::string_view difones);
void defineTomVelocidade(double fatorTom, double fatorVelocidade);
// Speaks one text: returns when all of it has been handed to the wave output
// (playback goes on) or written to the file. False when the synthesizer
// reported an error or a file write failed; the text is still processed.
bool sintetiza(std::string_view texto);
bool ocupado();
void interrompe();
// Completes the WAV file and releases the data files and the synthesizer.
void finaliza();

// The 44-byte header of a PCM WAV file.
void escreveCabecalhoWav(uint8_t* destino, int32_t taxa, uint16_t bits, int32_t tamanhoDados,
                         uint16_t canais);

// The database path init_MBR is given for a database argument: the
// registry's entry, else where distributions install MBROLA voices, else
// the argument itself (an empty one "c:\kelmor\zareltts\br4"), native.
std::string caminhoBanco(std::string_view banco);

// Where sintetiza hands its WAV images; null restores the wave output.
// For tests that look at the images themselves.
using EntregaImagem = void (*)(const uint8_t* imagem, std::size_t tamanho);
void defineEntregaImagem(EntregaImagem entrega);

}  // namespace tts

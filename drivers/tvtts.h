// The internal text-to-speech engine's speech server driver: finds the
// engine's data files from section ZARELTTS (or the MBROLA voice's registry
// entry), starts the engine with the console's speed and pitch, forwards
// speak, busy, stop and end, and lets a key cut speech short.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drivers {

// Private message posted to the text window whenever the driver's state may
// have changed; it only ends a pending message wait.
constexpr uint32_t wakeMessage = 2980;

// The settings the driver starts the engine with (CP1252).
struct AjustesTts {
    std::string banco;        // MBROLA_DB, else "br4"
    std::string diretorio;    // DIR, else the registry's, else "\kelmor\zareltts\"; ends in "\"
    std::string base;         // BASE, else "portug"
    std::string regras, excessoes, abreviaturas, prosodia, difones;
    std::string biblioteca;   // BIBLIOTECA: the synthesizer library, empty for the default
};
// Read once, at the first start; leAjustesTts reads them again (tests).
const AjustesTts& ajustesTts();
void leAjustesTts();

bool TtsStart(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
void TtsSpeak(std::string_view texto);
bool TtsBusy();
void TtsStop();
void TtsEnd();

}  // namespace drivers

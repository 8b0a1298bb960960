// libespeak-ng in process, in RETRIEVAL mode: its own thread synthesizes the
// queued texts and hands the samples to us, and we play them through the
// sound layer or write them to a WAV file. The types 4 and 54 drivers stand
// on it. libespeak-ng is one engine per process, so one MotorEspeak at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drivers {

struct VozEspeak {
    std::string nome;           // "Portuguese_(Brazil)"
    std::string identificador;  // "roa/pt-BR"
    std::string lingua;         // first language, "pt-br"
};

// The voices in the order they are numbered: Brazilian Portuguese first, then
// every other one in libespeak-ng's own order. MBROLA voices are left out:
// they need a program that may not be installed. Empty when libespeak-ng
// cannot start.
const std::vector<VozEspeak>& vozesEspeak();

// What happened in the engine, in order, for the main thread.
enum class EventoEspeak {
    TextoIniciado,   // a text was accepted
    TextoConcluido,  // its end message came
    AudioIniciado,   // the first block was queued
    AudioParado,     // the queue drained
};

class MotorEspeak {
public:
    // Speaks to the sound device, or into the WAV file when arquivoSaida (a
    // CP1252 path) is not empty; the file is complete when the engine goes. Null when libespeak-ng cannot start, when
    // another MotorEspeak is open, or when the file cannot be created.
    static std::unique_ptr<MotorEspeak> abre(std::string_view arquivoSaida);
    ~MotorEspeak();
    MotorEspeak(const MotorEspeak&) = delete;
    MotorEspeak& operator=(const MotorEspeak&) = delete;

    // Index into vozesEspeak(); false when out of range or refused.
    bool escolheVoz(std::size_t indice);
    // Words per minute, 80..450; false (and nothing changes) outside.
    bool velocidade(int palavrasPorMinuto);
    // Base pitch 0..100 (50 normal); false outside.
    bool tom(int valor);

    // Queues a CP1252 text; false when the engine refuses it.
    bool fala(std::string_view textoCp1252);
    // Silences at once: the text being synthesized is aborted, queued texts
    // and queued audio are dropped, and undelivered events with them.
    void cancela();

    // Main thread: the events since the last call.
    std::vector<EventoEspeak> recolhe();
    // No text queued or being synthesized and no audio still playing.
    bool ocioso();

    // Samples per second of what the engine produces.
    int taxa() const;

    struct Estado;

private:
    explicit MotorEspeak(std::unique_ptr<Estado> e);
    // Writes the final sizes into the WAV file's header.
    void completaArquivo();
    std::unique_ptr<Estado> e_;
};

}  // namespace drivers

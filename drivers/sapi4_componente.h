// What the SAPI 4 driver needs of a speech engine, in that API's terms: audio
// destinations, an enumerator of engine modes, and an engine that queues
// texts and sends the two sinks' notifications. Implemented over
// libespeak-ng (espeak_sapi4.cpp) and, in tests, by scripted fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace drivers {

// The notification sinks (TTSBufNotifySink, TTSNotifySink).
class AvisosSapi4 {
public:
    virtual ~AvisosSapi4() = default;
    virtual void textoIniciado() = 0;   // TextDataStarted
    virtual void textoConcluido() = 0;  // TextDataDone
    virtual void audioIniciado() = 0;   // AudioStart
    virtual void audioParado() = 0;     // AudioStop
};

struct ModoSapi4 {
    std::string identificador;  // what selects the engine
    std::string nome;
};

// The engine's central interface and its attributes. Releasing it completes
// an output file.
class MotorSapi4 {
public:
    virtual ~MotorSapi4() = default;
    // TextData: queues a copy of the text; false when refused.
    virtual bool textData(std::string_view texto) = 0;
    virtual bool audioReset() = 0;
    virtual bool velocidade(int32_t valor) = 0;  // SpeedSet, engine units
    virtual bool tom(uint16_t valor) = 0;        // PitchSet
    // Register (a sink) / UnRegister (nullptr).
    virtual void registra(AvisosSapi4* avisos) = 0;
    // Main thread: calls the registered sinks for every notification since
    // the last call, in order.
    virtual void entregaAvisos() = 0;
};

// The audio destination and the engine enumerator.
class ComponenteSapi4 {
public:
    virtual ~ComponenteSapi4() = default;
    // The destination: the sound device (empty name) or a file, which may be
    // refused (false).
    virtual bool destino(std::string_view arquivo) = 0;
    virtual void reiniciaModos() = 0;              // Reset
    virtual bool proximoModo(ModoSapi4& modo) = 0;  // Next (one mode)
    // Select: the engine for a mode, speaking to the destination; null on failure.
    virtual std::unique_ptr<MotorSapi4> seleciona(const ModoSapi4& modo) = 0;
};

// The component the driver creates at each start; null when none exists.
using FabricaSapi4 = std::unique_ptr<ComponenteSapi4> (*)();
std::unique_ptr<ComponenteSapi4> criaComponenteEspeakSapi4();

}  // namespace drivers

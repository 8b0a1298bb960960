// One interface over the speech servers: the internal engine (type 3),
// SAPI 5 (5), SAPI 5.4 (54) and SAPI 4 (any other type).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drivers {

extern int32_t synthType;  // set by every SynthStart, initially 4

// Starts the server of the given type and waits until it is idle. True when
// ready. The type is kept even when the start fails.
bool SynthStart(int32_t voz, int32_t velocidade, int32_t tom,
                std::string_view arquivoSaida, int32_t tipo);
void SynthSpeak(std::string_view texto);
// Mode 1: only text still queued; other modes also count audio playing.
// Processes pending window messages first.
bool SynthBusy(uint8_t modo);
void SynthStop();
void SynthEnd();

// The server started last went away during the run (its process died or
// stopped answering). From then on nothing more is routed to it: SynthBusy
// answers false and the other calls do nothing, so the console can go on
// with the recorded voice.
bool servidorPerdido();
// The text the server was still speaking when it went away; empty once
// taken, or when it had finished.
std::string tomaTextoInterrompido();

// The five entry points of one driver.
struct Driver {
    bool (*start)(int32_t voz, int32_t velocidade, int32_t tom, std::string_view arquivoSaida);
    void (*speak)(std::string_view texto);
    bool (*busy)(uint8_t modo);
    void (*stop)();
    void (*end)();
    bool (*perdido)();  // the server behind the driver has gone
};
// The driver that serves a type.
const Driver& driverDoTipo(int32_t tipo);

}  // namespace drivers

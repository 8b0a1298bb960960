/*
 * Keeps one driver object, built over criaVozSpeechd, and forwards the free functions to it, so
 * they all share its state; the pitch argument is dropped.
 */
#include "drivers/tvSapi5.h"

#include "drivers/sapi5_driver.h"

namespace drivers {

namespace {
DriverSapi5 driver(criaVozSpeechd);
}

bool Sapi5Start(int32_t voz, int32_t velocidade, int32_t, std::string_view arquivoSaida) {
    return driver.start(voz, velocidade, arquivoSaida);
}
void Sapi5Speak(std::string_view texto) { driver.speak(texto); }
bool Sapi5Busy() { return driver.busy(); }
void Sapi5Stop() { driver.stop(); }
void Sapi5End() { driver.end(); }
bool Sapi5Perdido() { return driver.perdido(); }
void usaVozSapi5(FabricaSapi5 fabrica) { driver.usaFabrica(fabrica); }

}  // namespace drivers

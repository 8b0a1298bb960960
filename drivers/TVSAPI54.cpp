/*
 * Forwards each speech call to one shared driver object, which holds all the state; it starts with
 * criaVozEspeak until usaVozSapi54 passes another factory.
 */
#include "drivers/TVSAPI54.h"

#include "drivers/sapi5_driver.h"

namespace drivers {

namespace {
DriverSapi5 driver(criaVozEspeak);
}

// The third number is accepted but ignored.
bool Sapi54Start(int32_t voz, int32_t velocidade, int32_t, std::string_view arquivoSaida) {
    return driver.start(voz, velocidade, arquivoSaida);
}
void Sapi54Speak(std::string_view texto) { driver.speak(texto); }
bool Sapi54Busy() { return driver.busy(); }
void Sapi54Stop() { driver.stop(); }
void Sapi54End() { driver.end(); }
bool Sapi54Perdido() { return driver.perdido(); }
void usaVozSapi54(FabricaSapi5 fabrica) { driver.usaFabrica(fabrica); }

}  // namespace drivers

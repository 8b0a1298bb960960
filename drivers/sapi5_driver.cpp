#include "drivers/sapi5_driver.h"

#include "console/TvCrt.h"
#include "drivers/tvtts.h"  // wakeMessage, shared by the drivers
#include "platform/messages.h"

namespace drivers {

bool DriverSapi5::start(int32_t voz, int32_t velocidade, std::string_view arquivoSaida) {
    // A failed start keeps the voice object until the next start replaces
    // it. The old one goes first: an engine may allow one user at a time.
    voz_.reset();
    voz_ = (fabrica_ ? fabrica_ : padrao_)();
    if (!voz_) return false;
    const int32_t total = voz_->contaVozes(voz < 1 ? 1 : voz);
    if (total == 0) return false;
    if (voz < 1 || voz > total) {
        voz = 1;
        velocidade = 0;
    }
    voz_->escolheVoz(voz - 1);
    voz_->velocidade(velocidade);  // a refused rate leaves the voice's own
    // Without a way to write the file, speech would go to the device the
    // caller asked to keep free: the start fails instead.
    if (!arquivoSaida.empty() && !voz_->abreArquivo(arquivoSaida)) return false;
    return true;
}

void DriverSapi5::speak(std::string_view texto) {
    if (!voz_) return;
    if (texto.empty()) texto = " ";
    if (!voz_->fala(texto)) console::escreveTexto("\a");  // the system's beep
}

bool DriverSapi5::busy() {
    if (!voz_) return false;
    if (voz_->esperaOciosa(20)) return false;
    plat::Msg m;
    m.id = wakeMessage;
    plat::postaMensagem(m);
    return true;
}

void DriverSapi5::stop() {
    if (!voz_) return;
    voz_->purga();
    console::espera(50);
}

void DriverSapi5::end() {
    while (busy()) console::espera(300);
    voz_.reset();  // closes an output file
}

bool DriverSapi5::perdido() const { return voz_ && voz_->perdida(); }

}  // namespace drivers

// The SAPI 5.4 voice over libespeak-ng: the voices of vozesEspeak(), the
// rate −10..10 as words per minute (175 × 3^(rate / 10), clamped to the
// engine's 80..450), and a file output that is a WAV file of the engine's
// samples.
#include <algorithm>
#include <cmath>

#include "drivers/espeak_motor.h"
#include "drivers/sapi5_componente.h"
#include "platform/clock.h"

namespace drivers {

namespace {

int palavrasPorMinuto(int32_t rate) {
    const double ppm = 175.0 * std::pow(3.0, rate / 10.0);
    return std::clamp(static_cast<int>(std::lround(ppm)), 80, 450);
}

class VozEspeakSapi5 final : public VozSapi5 {
public:
    explicit VozEspeakSapi5(std::unique_ptr<MotorEspeak> m) : m_(std::move(m)) {}

    int32_t contaVozes(int32_t) override { return static_cast<int32_t>(vozesEspeak().size()); }
    bool escolheVoz(int32_t indice) override {
        if (indice < 0 || !m_->escolheVoz(static_cast<std::size_t>(indice))) return false;
        voz_ = indice;
        return true;
    }
    bool velocidade(int32_t rate) override {
        if (rate < -10 || rate > 10 || !m_->velocidade(palavrasPorMinuto(rate))) return false;
        rate_ = rate;
        return true;
    }
    bool abreArquivo(std::string_view nome) override {
        // The engine is opened again, speaking into the file, with the same
        // voice and rate.
        m_.reset();
        m_ = MotorEspeak::abre(nome);
        const bool abriu = m_ != nullptr;
        if (!abriu) m_ = MotorEspeak::abre("");  // the device, as before
        if (!m_) return false;
        m_->escolheVoz(static_cast<std::size_t>(voz_));
        m_->velocidade(palavrasPorMinuto(rate_));
        return abriu;
    }
    bool fala(std::string_view texto) override { return m_ && m_->fala(texto); }
    bool purga() override {
        if (m_) m_->cancela();
        return true;
    }
    bool esperaOciosa(int ms) override {
        if (!m_) return true;
        const long long limite = plat::milissegundos() + ms;
        while (!m_->ocioso()) {
            if (plat::milissegundos() >= limite) return false;
            plat::dorme(2);
        }
        return true;
    }

private:
    std::unique_ptr<MotorEspeak> m_;
    int32_t voz_ = 0;
    int32_t rate_ = 0;
};

}  // namespace

std::unique_ptr<VozSapi5> criaVozEspeak() {
    auto m = MotorEspeak::abre("");
    if (!m) return nullptr;
    return std::make_unique<VozEspeakSapi5>(std::move(m));
}

}  // namespace drivers

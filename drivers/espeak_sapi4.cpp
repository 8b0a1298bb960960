// The SAPI 4 engine modes over libespeak-ng: one mode per voice, in the
// order of vozesEspeak(); speed in words per minute, pitch on the engine's
// 0..100 scale.
#include <charconv>
#include <cstdio>
#include <vector>

#include "drivers/espeak_motor.h"
#include "drivers/sapi4_componente.h"
#include "platform/paths.h"

namespace drivers {

namespace {

class MotorEspeakSapi4 final : public MotorSapi4 {
public:
    explicit MotorEspeakSapi4(std::unique_ptr<MotorEspeak> m) : m_(std::move(m)) {}

    bool textData(std::string_view texto) override { return m_->fala(texto); }
    // The cut texts get no textoConcluido and their audio no audioParado: cancela also drops the
    // events not yet delivered.
    bool audioReset() override {
        m_->cancela();
        return true;
    }
    bool velocidade(int32_t valor) override { return m_->velocidade(valor); }
    bool tom(uint16_t valor) override { return m_->tom(valor); }
    void registra(AvisosSapi4* avisos) override { avisos_ = avisos; }
    // Has to be called regularly: with the sound device, the end of the audio is noticed only
    // inside recolhe, so audioParado waits for this call.
    void entregaAvisos() override {
        for (EventoEspeak e : m_->recolhe()) {
            // The events have already left the engine's list, so without a sink they are lost, not
            // kept for a later registra.
            if (!avisos_) continue;
            switch (e) {
                case EventoEspeak::TextoIniciado: avisos_->textoIniciado(); break;
                case EventoEspeak::TextoConcluido: avisos_->textoConcluido(); break;
                case EventoEspeak::AudioIniciado: avisos_->audioIniciado(); break;
                case EventoEspeak::AudioParado: avisos_->audioParado(); break;
            }
        }
    }

private:
    std::unique_ptr<MotorEspeak> m_;
    // Not owned: the sink must outlive its registration.
    AvisosSapi4* avisos_ = nullptr;
};

class ComponenteEspeak final : public ComponenteSapi4 {
public:
    bool destino(std::string_view arquivo) override {
        if (!arquivo.empty()) {
            // The file destination refuses a file it cannot create.
            std::FILE* f = std::fopen(plat::caminhoNativo(arquivo).c_str(), "wb");
            if (!f) return false;
            std::fclose(f);
        }
        // Opened for real only in seleciona; a refused name leaves the previous destination in
        // place.
        arquivo_ = arquivo;
        return true;
    }
    void reiniciaModos() override { proximo_ = 0; }
    bool proximoModo(ModoSapi4& modo) override {
        const auto& vozes = vozesEspeak();
        if (proximo_ >= vozes.size()) return false;
        // The identifier is the voice's index in decimal, so the third voice is "2"; seleciona
        // parses it back into the same list, which is built once per process.
        modo = {std::to_string(proximo_), vozes[proximo_].nome};
        ++proximo_;
        return true;
    }
    std::unique_ptr<MotorSapi4> seleciona(const ModoSapi4& modo) override {
        std::size_t indice = 0;
        const char* fim = modo.identificador.data() + modo.identificador.size();
        // The whole identifier must be digits: "12x" stops at the x and is refused.
        if (std::from_chars(modo.identificador.data(), fim, indice).ptr != fim) return nullptr;
        // Null while an engine selected earlier is still alive, since only one MotorEspeak can be
        // open.
        auto m = MotorEspeak::abre(arquivo_);
        // An index past the list fails in escolheVoz; m then goes out of scope, which closes the
        // engine for the next attempt.
        if (!m || !m->escolheVoz(indice)) return nullptr;
        return std::make_unique<MotorEspeakSapi4>(std::move(m));
    }

private:
    std::string arquivo_;
    std::size_t proximo_ = 0;
};

}  // namespace

std::unique_ptr<ComponenteSapi4> criaComponenteEspeakSapi4() {
    return std::make_unique<ComponenteEspeak>();
}

}  // namespace drivers

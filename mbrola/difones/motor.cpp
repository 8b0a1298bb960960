/*
 * Takes phoneme lines to 16-bit samples in stages: escreve parses lines into fila_, descarrega
 * turns that run into an utterance in enunciados_, and le has renderiza pull sound from the oldest
 * one, through volume and resampling, into prontas_. Nothing can be read from a run until it is
 * flushed. A phoneme or diphone that is missing is reported, but the sound is still made. A base
 * must be loaded first; the output rate, volume and error setting outlive both fecha and reinicia.
 */
#include "mbrola/difones/motor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "mbrola/difones/pho.h"

namespace difones {

int Motor::inicia(const char* base, const char* renomeia, const char* clona) {
    // Everything from the earlier base goes first, so a failed load leaves the synthesizer not
    // started instead of on the old voice.
    fecha();
    if (!base) {
        falha(kBaseAusente, "nenhuma base de difones");
        return kBaseAusente;
    }
    std::string texto;
    if (!base_.carrega(base, texto)) {
        // The two failures are told apart only by how the message from carrega begins, so that
        // wording must stay in step with this test.
        const int codigo = texto.rfind("base de difones ausente", 0) == 0 ? kBaseAusente : kBaseMalformada;
        falha(codigo, texto);
        return codigo;
    }
    // Renaming runs before cloning, so the clone list must use the new names. A bad list also
    // drops the loaded base.
    if ((renomeia && !base_.renomeia(renomeia, false)) || (clona && !base_.renomeia(clona, true))) {
        base_ = Base{};
        falha(kArgumentoInvalido, "lista de nomes de fonemas inv\xe1lida");
        return kArgumentoInvalido;
    }
    anterior_ = base_.fonema("_");
    reamostra_.configura(base_.taxa, static_cast<uint32_t>(taxaSaida_));
    return 0;
}

void Motor::fecha() {
    enunciados_.clear();
    fila_.clear();
    prontas_.clear();
    lidas_ = 0;
    base_ = Base{};
    erro_ = kSemErro;
    textoErro_.clear();
}

void Motor::falha(int codigo, std::string texto) {
    erro_ = codigo;
    textoErro_ = std::move(texto);
}

void Motor::confereDifone(int esquerdo, int direito) {
    if (semErros_ || esquerdo < 0 || direito < 0 || base_.difone(esquerdo, direito) >= 0) return;
    falha(kDifoneAusente, "difone ausente: " + base_.fonemas[std::size_t(esquerdo)] + "-" +
                              base_.fonemas[std::size_t(direito)]);
}

int Motor::escreve(const char* linhas) {
    if (!iniciado()) {
        falha(kNaoIniciado, "sintetizador n\xe3o iniciado");
        return kNaoIniciado;
    }
    if (!linhas) return 1;
    int resultado = 1;
    std::string_view resto = linhas;
    while (!resto.empty()) {
        const std::size_t fim = resto.find_first_of("\r\n");
        const std::string_view linha = resto.substr(0, fim);
        resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
        const int antes = erro_;
        // Cleared so that an error from this line can be told from an older one, which is put back
        // if the line is clean. With lines giving -5 and then -3, the call returns -5 while erro()
        // reports -3.
        erro_ = kSemErro;
        const LinhaPho l = analisaLinha(linha);
        switch (l.tipo) {
        case LinhaPho::Tipo::vazia: break;
        case LinhaPho::Tipo::descarga: descarrega(); break;
        case LinhaPho::Tipo::erro: falha(kLinhaMalformada, "linha malformada: " + std::string(linha)); break;
        case LinhaPho::Tipo::fonema: {
            FoneEntrada f{base_.fonema(l.nome), l.duracaoMs, l.alvos};
            // An unknown phoneme is heard as a pause of its duration.
            if (f.fonema < 0) {
                if (!semErros_) falha(kFonemaDesconhecido, "fonema desconhecido: " + l.nome);
                // The pause also becomes anterior_, so the next phoneme is checked as following
                // silence.
                f.fonema = base_.fonema("_");
            } else {
                confereDifone(anterior_, f.fonema);
            }
            anterior_ = f.fonema;
            fila_.push_back(std::move(f));
            break;
        }
        }
        if (erro_ != kSemErro && resultado == 1) resultado = erro_;
        if (erro_ == kSemErro) erro_ = antes;
    }
    return resultado;
}

int Motor::descarrega() {
    if (!iniciado()) {
        falha(kNaoIniciado, "sintetizador n\xe3o iniciado");
        return kNaoIniciado;
    }
    const int silencio = base_.fonema("_");
    int resultado = 1;
    if (!fila_.empty()) {
        const int antes = erro_;
        erro_ = kSemErro;
        confereDifone(anterior_, silencio);
        if (erro_ != kSemErro) resultado = erro_;
        else erro_ = antes;
        // The utterance is queued even when the check above failed, since montaEnunciado finds a
        // replacement for the missing diphone.
        enunciados_.push_back(std::make_unique<Psola>(base_, montaEnunciado(base_, fila_)));
        fila_.clear();
    }
    // The next run starts out of silence, just as montaEnunciado will build it.
    anterior_ = silencio;
    return resultado;
}

// Values beyond 16 bits saturate instead of wrapping round to the opposite sign.
void Motor::guarda(const std::vector<float>& amostras) {
    for (float v : amostras)
        prontas_.push_back(static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)));
}

void Motor::renderiza(std::size_t quantas) {
    std::vector<float> bruto, saida;
    while (prontas_.size() - lidas_ < quantas && !enunciados_.empty()) {
        Psola& p = *enunciados_.front();
        bruto.clear();
        saida.clear();
        // Asking for at least 1024 samples keeps small reads from rendering in tiny steps; the
        // surplus waits in prontas_. Volume is applied at this point, so a later change does not
        // touch samples already waiting.
        const bool mais = p.produz(bruto, std::max<std::size_t>(quantas, 1024));
        for (float& v : bruto) v *= volume_;
        reamostra_.empurra(bruto.data(), bruto.size(), saida);
        if (!mais) {
            // The resampler's remaining output belongs to this utterance and must come out before
            // the next one starts.
            reamostra_.termina(saida);
            enunciados_.pop_front();
        }
        guarda(saida);
    }
}

int Motor::le(int16_t* saida, int quantas) {
    if (!saida || quantas <= 0 || !iniciado()) return 0;
    if (lidas_ > 0 && lidas_ == prontas_.size()) {
        prontas_.clear();
        lidas_ = 0;
    }
    renderiza(std::size_t(quantas));
    const std::size_t n = std::min(std::size_t(quantas), prontas_.size() - lidas_);
    std::copy_n(prontas_.begin() + long(lidas_), n, saida);
    lidas_ += n;
    // Read samples are dropped from the front only after 65536 have piled up, because each erase
    // moves all the unread ones.
    if (lidas_ > 65536) {
        prontas_.erase(prontas_.begin(), prontas_.begin() + long(lidas_));
        lidas_ = 0;
    }
    return static_cast<int>(n);
}

void Motor::reinicia() {
    enunciados_.clear();
    fila_.clear();
    prontas_.clear();
    lidas_ = 0;
    anterior_ = base_.fonema("_");
    reamostra_.limpa();
    erro_ = kSemErro;
    textoErro_.clear();
}

void Motor::defineTaxa(int hertz) {
    if (hertz < 1000 || hertz > 192000) return;
    taxaSaida_ = hertz;
    // Before a base is loaded the rate is only remembered, and inicia applies it. Rates out of
    // range leave the current one in place.
    if (iniciado()) reamostra_.configura(base_.taxa, static_cast<uint32_t>(hertz));
}

void Motor::defineVolume(float fator) {
    // Negative, infinite and NaN factors are ignored, keeping the previous volume; larger ones
    // stop at 64.
    if (std::isfinite(fator) && fator >= 0) volume_ = std::min(fator, 64.0f);
}

std::string Motor::info(int indice) const {
    if (!iniciado() || indice != 0) return {};
    return base_.info;
}

}  // namespace difones

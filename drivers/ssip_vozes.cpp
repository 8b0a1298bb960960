/*
 * Splits the incoming bytes into CRLF-ended lines and runs them through a small state machine that
 * collects voice names and languages. alimenta buffers and cuts, while linha judges one line and
 * returns the next state. Once the state leaves Lendo it stays put and further bytes are ignored.
 */
#include "drivers/ssip_vozes.h"

namespace drivers {

namespace {
// A server that sends more than this is not listing voices.
constexpr std::size_t kMaxLinha = 4096;
constexpr std::size_t kMaxVozes = 200000;
}  // namespace

LeitorVozesSsip::Estado LeitorVozesSsip::alimenta(std::string_view bytes) {
    if (estado_ != Estado::Lendo) return estado_;
    resto_.append(bytes);
    std::size_t inicio = 0, fim;
    while (estado_ == Estado::Lendo && (fim = resto_.find("\r\n", inicio)) != std::string::npos) {
        estado_ = linha(std::string_view(resto_).substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    // An unfinished tail stays for the next call, so a line or its CRLF may arrive split across
    // pieces.
    resto_.erase(0, inicio);
    if (estado_ == Estado::Lendo && resto_.size() > kMaxLinha) estado_ = Estado::Erro;
    return estado_;
}

LeitorVozesSsip::Estado LeitorVozesSsip::linha(std::string_view l) {
    if (l.size() < 4 || (l[3] != ' ' && l[3] != '-')) return Estado::Erro;
    const std::string_view codigo = l.substr(0, 3);
    if (!nomeAceito_) {
        if (codigo != "208" || l[3] != ' ') return Estado::Erro;
        nomeAceito_ = true;
        return Estado::Lendo;
    }
    if (codigo != "249") return Estado::Erro;
    if (l[3] == ' ') return Estado::Pronto;
    const std::string_view campos = l.substr(4);
    const std::size_t t1 = campos.find('\t');
    if (t1 == std::string_view::npos || t1 == 0) return Estado::Lendo;  // a line without a language
    const std::size_t t2 = campos.find('\t', t1 + 1);
    // For "249-Ana\tpt\tnone", t1 is 3 and t2 is 6, giving "Ana" and "pt"; without a second tab
    // the language runs to the end.
    const std::string_view lingua =
        campos.substr(t1 + 1, t2 == std::string_view::npos ? std::string_view::npos : t2 - t1 - 1);
    if (vozes_.size() >= kMaxVozes) return Estado::Erro;
    vozes_.push_back({std::string(campos.substr(0, t1)), std::string(lingua)});
    return Estado::Lendo;
}

}  // namespace drivers

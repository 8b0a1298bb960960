/*
 * Turns a line of phoneme text into a typed record: text from ';' on is cut, the rest is split at
 * white space, and the field count and number checks decide the type. No state is kept between
 * calls.
 */
#include "mbrola/difones/pho.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace difones {
namespace {

bool branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string_view> campos(std::string_view s) {
    std::vector<std::string_view> c;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && branco(s[i])) ++i;
        const std::size_t inicio = i;
        while (i < s.size() && !branco(s[i])) ++i;
        if (i > inicio) c.push_back(s.substr(inicio, i - inicio));
    }
    return c;
}

// The whole field must be used up, so "12ms" fails; from_chars also accepts "inf" and "nan", which
// isfinite turns away.
bool numero(std::string_view s, float& v) {
    const char* fim = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), fim, v);
    return ec == std::errc{} && p == fim && std::isfinite(v);
}

}  // namespace

LinhaPho analisaLinha(std::string_view linha) {
    LinhaPho r;
    if (const std::size_t c = linha.find(';'); c != std::string_view::npos) linha = linha.substr(0, c);
    const auto c = campos(linha);
    if (c.empty()) return r;
    if (c[0] == "#") {
        r.tipo = c.size() == 1 ? LinhaPho::Tipo::descarga : LinhaPho::Tipo::erro;
        return r;
    }
    // Stays an error until the last pair has passed. A bad later pair leaves nome, duracaoMs and
    // the earlier targets filled in, so callers must check tipo first.
    r.tipo = LinhaPho::Tipo::erro;
    if (c.size() < 2 || c.size() % 2 != 0) return r;
    float d;
    if (!numero(c[1], d) || d < 0) return r;
    r.nome = std::string(c[0]);
    r.duracaoMs = std::min(d, kMaxDuracaoMs);
    for (std::size_t i = 2; i + 1 < c.size(); i += 2) {
        AlvoTom a;
        if (!numero(c[i], a.posicao) || !numero(c[i + 1], a.hertz)) return r;
        a.posicao = std::clamp(a.posicao, 0.0f, 100.0f);
        r.alvos.push_back(a);
    }
    r.tipo = LinhaPho::Tipo::fonema;
    return r;
}

}  // namespace difones

/*
 * Picks a diphone for each join between neighbouring phonemes, then lays out two segments per
 * phoneme in playing order. The choice falls back through a table of similar phonemes, and a join
 * that finds nothing leaves a silent segment instead of failing. Durations, gains and pitch times
 * come from one pass over the phonemes, with a running start time counted in samples at the base's
 * own rate.
 */
#include "mbrola/difones/enunciado.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace difones {
namespace {

// Phonemes that stand in for one another when a diphone is missing, nearest first.
const std::map<std::string, std::vector<std::string>>& substitutos() {
    static const std::map<std::string, std::vector<std::string>> t = {
        {"s2", {"s", "z", "x"}}, {"s", {"s2", "z"}}, {"z", {"s", "j"}}, {"x", {"j", "s"}},
        {"j", {"x", "z"}}, {"h", {"rr", "r2"}}, {"m2", {"m", "n", "w"}}, {"m", {"n", "m2"}},
        {"n", {"m", "nh"}}, {"nh", {"n", "y"}}, {"l", {"lh", "r"}}, {"lh", {"l", "nh"}},
        {"r", {"r2", "l"}}, {"r2", {"r", "rr"}}, {"rr", {"r2", "r", "h"}},
        {"a", {"an", "@"}}, {"an", {"@", "a"}}, {"@", {"an", "a"}}, {"e", {"ee", "en", "y"}},
        {"ee", {"e"}}, {"en", {"e", "in"}}, {"i", {"in", "y"}}, {"in", {"i", "en"}},
        {"o", {"oo", "on", "w"}}, {"oo", {"o"}}, {"on", {"o", "un"}}, {"u", {"un", "w"}},
        {"un", {"u", "on"}}, {"w", {"u", "o"}}, {"y", {"i", "e"}}, {"p", {"b", "t"}},
        {"b", {"p", "d"}}, {"t", {"d", "p"}}, {"d", {"t", "b"}}, {"k", {"g", "t"}},
        {"g", {"k", "d"}}, {"f", {"v", "s"}}, {"v", {"f", "b"}},
    };
    return t;
}

// The phoneme itself comes first, then the substitutes this base has, so a position in the list
// serves as a distance from the original.
std::vector<int> alternativas(const Base& base, int fonema) {
    std::vector<int> r{fonema};
    if (fonema < 0) return r;
    auto it = substitutos().find(base.fonemas[std::size_t(fonema)]);
    if (it == substitutos().end()) return r;
    for (const std::string& s : it->second)
        if (int i = base.fonema(s); i >= 0) r.push_back(i);
    return r;
}

constexpr float kNivelMinimo = 60.0f;  // below it an end is silence: nothing to match
// A level-matching gain never takes a half-diphone's loudest sample past
// this, so matching cannot clip.
constexpr float kPicoMaximo = 30000.0f;
// The two branches meet at a peak of 15000, where both give 2. A peak of 20000 allows 1.5, and one
// above 30000 gives less than 1, which turns that end down.
float teto(float pico) { return pico > kPicoMaximo / 2.0f ? kPicoMaximo / pico : 2.0f; }

}  // namespace

EscolhaDifone escolheDifone(const Base& base, int esquerdo, int direito) {
    if (int d = base.difone(esquerdo, direito); d >= 0) return {d, d, true};
    const auto ae = alternativas(base, esquerdo), ad = alternativas(base, direito);
    // soma is the distance of both sides added up, so the closest pairs are tried first. With s-a
    // missing and the substitutes present in the base, the order is s-an, s2-a, then s-@, s2-an,
    // z-a.
    for (std::size_t soma = 1; soma < ae.size() + ad.size(); ++soma)
        for (std::size_t i = 0; i <= soma && i < ae.size(); ++i)
            if (soma - i < ad.size())
                if (int d = base.difone(ae[i], ad[soma - i]); d >= 0) return {d, d, false};
    const int silencio = base.fonema("_");
    return {base.difone(esquerdo, silencio), base.difone(silencio, direito), false};
}

Enunciado montaEnunciado(const Base& base, const std::vector<FoneEntrada>& fones) {
    Enunciado e;
    const int silencio = base.fonema("_");
    const std::size_t n = fones.size();
    // Join i comes before phoneme i and join n closes the run, so two phonemes have three joins
    // and phoneme i lies between joins i and i + 1.
    std::vector<EscolhaDifone> juntas(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const int esq = i == 0 ? silencio : fones[i - 1].fonema;
        const int dir = i == n ? silencio : fones[i].fonema;
        juntas[i] = escolheDifone(base, esq, dir);
    }
    const double porMs = base.taxa / 1000.0;
    const uint32_t nominal = base.taxa / 40;  // a silent half counts as 25 ms
    double inicio = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Segmento entrada, saida;
        entrada.difone = juntas[i].metadeDireita;
        saida.difone = juntas[i + 1].metadeEsquerda;
        uint32_t nEntrada = nominal, nSaida = nominal;
        if (entrada.difone >= 0) {
            const Difone& d = base.difones[std::size_t(entrada.difone)];
            entrada.de = d.corte;
            entrada.ate = d.fim;
            nEntrada = d.fim - d.corte;
        }
        if (saida.difone >= 0) {
            const Difone& d = base.difones[std::size_t(saida.difone)];
            saida.de = d.inicio;
            saida.ate = d.corte;
            nSaida = d.corte - d.inicio;
        }
        // The two diphones meet in the middle of this phoneme: bring both ends to a common level.
        if (entrada.difone >= 0 && saida.difone >= 0) {
            const float a = base.difones[std::size_t(entrada.difone)].nivelFim;
            const float b = base.difones[std::size_t(saida.difone)].nivelInicio;
            if (a > kNivelMinimo && b > kNivelMinimo) {
                // The geometric mean asks the same ratio of both sides: levels 400 and 100 meet at
                // 200, with gains 0.5 and 2. The peak limit may then lower either gain, leaving
                // the levels only closer.
                const float m = std::sqrt(a * b);
                entrada.ganhoAte = std::min(std::clamp(m / a, 0.5f, 2.0f), teto(base.difones[std::size_t(entrada.difone)].picoFim));
                saida.ganhoDe = std::min(std::clamp(m / b, 0.5f, 2.0f), teto(base.difones[std::size_t(saida.difone)].picoInicio));
            }
        }
        const double duracao = double(fones[i].duracaoMs) * porMs;
        // The phoneme's time is shared in proportion to the recorded halves: with 300 and 100
        // samples, a duration of 1600 splits into 1200 and 400. Two empty halves share it equally,
        // which avoids dividing zero by zero.
        const double parte = nEntrada + nSaida > 0 ? double(nEntrada) / double(nEntrada + nSaida) : 0.5;
        entrada.duracao = duracao * parte;
        saida.duracao = duracao - entrada.duracao;
        for (const AlvoTom& a : fones[i].alvos) e.entoacao.adiciona(inicio + duracao * a.posicao / 100.0, a.hertz);
        e.segmentos.push_back(entrada);
        e.segmentos.push_back(saida);
        inicio += duracao;
    }
    return e;
}

}  // namespace difones

/*
 * Renders an utterance by adding windowed grains of recorded sound at successive synthesis marks.
 * For each mark, produz picks the segment and recorded mark, grao adds the grain and its window
 * weight to two parallel buffers, and emite gives out the samples that later grains cannot reach.
 * Buffers, mark and emitted count carry over between calls, so produz is called until it returns
 * false.
 */
#include "mbrola/difones/psola.h"

#include <algorithm>
#include <cmath>

#include "mbrola/difones/formato.h"

namespace difones {

// Keeps a reference to base, which must outlive this object.
Psola::Psola(const Base& base, Enunciado enunciado) : base_(base), e_(std::move(enunciado)) {
    for (const Segmento& s : e_.segmentos) total_ += s.duracao;
}

void Psola::grao(long centro, const Difone& d, uint32_t pos, long esq, long dir, float ganho) {
    const int16_t* x = base_.amostras.data() + d.primeira;
    // Samples already given out are final, so the grain's left side is cut there; at the first
    // mark this drops times below zero.
    const long de = std::max(centro - esq, emitido_);
    const long ate = centro + dir;
    if (ate - base0_ + 1 > static_cast<long>(acc_.size())) {
        acc_.resize(std::size_t(ate - base0_ + 1), 0.0f);
        peso_.resize(acc_.size(), 0.0f);
    }
    for (long t = de; t <= ate; ++t) {
        const long k = t - centro;
        const double w = k < 0 ? 0.5 * (1 + std::cos(M_PI * double(k) / double(esq)))
                         : k > 0 ? 0.5 * (1 - std::cos(M_PI * (1 - double(k) / double(dir)))) : 1.0;
        const auto i = std::size_t(t - base0_);
        acc_[i] += static_cast<float>(w * ganho * x[long(pos) + k]);
        // The gain stays out of the weight, or the division in emite would cancel it.
        peso_[i] += static_cast<float>(w);
    }
}

void Psola::emite(long ate, std::vector<float>& saida) {
    for (; emitido_ < ate; ++emitido_) {
        const auto i = std::size_t(emitido_ - base0_);
        // A weight of 2 halves the sum; below 1 the sum is left alone, so that fades are not
        // raised to full level.
        const float v = i < acc_.size() ? acc_[i] / std::max(1.0f, peso_[i]) : 0.0f;
        saida.push_back(v);
    }
    const long feitos = emitido_ - base0_;
    if (feitos > 8192 && feitos <= static_cast<long>(acc_.size())) {
        acc_.erase(acc_.begin(), acc_.begin() + feitos);
        peso_.erase(peso_.begin(), peso_.begin() + feitos);
        base0_ = emitido_;
    }
}

bool Psola::produz(std::vector<float>& saida, std::size_t quantas) {
    if (terminou_) return false;
    const std::size_t alvo = saida.size() + quantas;
    const float periodoPadrao = float(base_.taxa) / base_.tom;
    while (saida.size() < alvo) {
        // An utterance of no length ends here, before any segment is indexed.
        if (marca_ >= total_) {
            emite(std::lround(total_), saida);
            terminou_ = true;
            return false;
        }
        while (seg_ + 1 < e_.segmentos.size() && marca_ >= inicioSeg_ + e_.segmentos[seg_].duracao)
            inicioSeg_ += e_.segmentos[seg_++].duracao;
        const Segmento& s = e_.segmentos[seg_];
        const double frac = s.duracao > 0 ? std::clamp((marca_ - inicioSeg_) / s.duracao, 0.0, 1.0) : 0.0;
        double passo = periodoPadrao;
        if (s.difone >= 0) {
            const Difone& d = base_.difones[std::size_t(s.difone)];
            const double ta = s.de + frac * (double(s.ate) - double(s.de));
            const uint32_t* m = base_.marcas.data() + d.primeiraMarca;
            const auto pos = [&](uint32_t j) { return long(m[j] & ~kMarcaVozeada); };
            if (d.marcas > 0) {
                // The recorded mark nearest the point the output has reached.
                uint32_t j = static_cast<uint32_t>(
                    std::lower_bound(m, m + d.marcas, 0u, [&](uint32_t v, uint32_t) {
                        return double(v & ~kMarcaVozeada) < ta;
                    }) - m);
                // With marks at 100, 180 and 260 and ta at 210, the search gives 260; 180 is
                // nearer (30 against 50), so j steps back.
                if (j == d.marcas || (j > 0 && ta - double(pos(j - 1)) < double(pos(j)) - ta)) --j;
                const long p = pos(j);
                long esq = j > 0 ? p - pos(j - 1) : long(periodoPadrao);
                long dir = j + 1 < d.marcas ? pos(j + 1) - p : long(periodoPadrao);
                esq = std::clamp(esq, 1L, kMaxLargura);
                dir = std::clamp(dir, 1L, kMaxLargura);
                // Keeps the grain inside the diphone's samples. A side cut to 0 leaves this mark
                // without a grain, though time still advances.
                esq = std::min(esq, p);
                dir = std::min(dir, long(d.amostras) - 1 - p);
                const float ganho = static_cast<float>(s.ganhoDe + frac * (s.ganhoAte - s.ganhoDe));
                if (m[j] & kMarcaVozeada) {
                    passo = base_.taxa / e_.entoacao.em(marca_, base_.tom);
                    // Raising the pitch narrows the windows to the new period:
                    // overlapping copies of a long period would blur it.
                    const long largura = std::max(1L, std::lround(passo));
                    esq = std::min(esq, largura);
                    dir = std::min(dir, largura);
                } else {
                    passo = std::max(1.0, 0.5 * double(esq + dir));
                }
                if (esq > 0 && dir > 0) grao(std::lround(marca_), d, uint32_t(p), esq, dir, ganho);
            }
        }
        marca_ += std::max(passo, 1.0);
        // The next grain starts at most kMaxLargura before its centre, so earlier samples are
        // final: with the mark at 1000, those up to 598 go out.
        emite(std::min(std::lround(marca_) - kMaxLargura - 1, std::lround(total_)), saida);
    }
    return true;
}

}  // namespace difones

/*
 * Keeps pitch targets sorted as they are added and interpolates between the two around a queried
 * time, resuming from where the previous query stopped.
 */
#include "mbrola/difones/entoacao.h"

#include <algorithm>
#include <cmath>

namespace difones {

void Entoacao::adiciona(double tempo, float hertz) {
    if (!std::isfinite(hertz)) hertz = kTomMinimo;
    const Ponto p{tempo, std::clamp(hertz, kTomMinimo, kTomMaximo)};
    // Kept sorted by time; equal times stay in the order given.
    auto pos = std::upper_bound(pontos_.begin(), pontos_.end(), tempo,
                                [](double t, const Ponto& q) { return t < q.tempo; });
    pontos_.insert(pos, p);
    // The insertion may shift the points, so a remembered index no longer holds.
    ultimo_ = 0;
}

float Entoacao::em(double tempo, float semAlvos) const {
    if (pontos_.empty()) return semAlvos;
    if (tempo <= pontos_.front().tempo) return pontos_.front().hertz;
    if (tempo >= pontos_.back().tempo) return pontos_.back().hertz;
    // Past the returns above, tempo lies strictly between the first and last targets, so the walk
    // below stops before running off the end.
    if (ultimo_ >= pontos_.size() || pontos_[ultimo_].tempo > tempo) ultimo_ = 0;
    while (pontos_[ultimo_ + 1].tempo < tempo) ++ultimo_;
    const Ponto& a = pontos_[ultimo_];
    const Ponto& b = pontos_[ultimo_ + 1];
    if (b.tempo <= a.tempo) return b.hertz;
    const double f = (tempo - a.tempo) / (b.tempo - a.tempo);
    return static_cast<float>(a.hertz + f * (b.hertz - a.hertz));
}

}  // namespace difones

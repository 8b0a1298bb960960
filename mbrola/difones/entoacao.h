// The pitch contour of an utterance: targets at points in time, joined by
// straight lines; before the first target and after the last the pitch holds.
#pragma once

#include <vector>

namespace difones {

// Pitch targets outside this range (0 Hz, absurd values) are brought into it.
inline constexpr float kTomMinimo = 50.0f;
inline constexpr float kTomMaximo = 1000.0f;

class Entoacao {
public:
    // A target at tempo (any unit, in the order targets occur); hertz is clamped.
    void adiciona(double tempo, float hertz);
    // The pitch at tempo; semAlvos when there is no target at all.
    float em(double tempo, float semAlvos) const;
    bool vazia() const { return pontos_.empty(); }

private:
    struct Ponto { double tempo; float hertz; };
    std::vector<Ponto> pontos_;
    mutable std::size_t ultimo_ = 0;  // where the last lookup ended: times mostly rise
};

}  // namespace difones

// Pitch-synchronous overlap-add: renders an utterance's segments at the
// pitch of its contour. Each output pitch period takes the recorded period
// (a grain around a pitch mark, under a Hann window reaching the neighbour
// marks, and no wider than the new period) nearest the matching point of the
// diphone; unvoiced stretches keep their own spacing. Where grains overlap
// more than the recording did the sum is divided by the window weight, so the
// level holds.
#pragma once

#include <cstddef>
#include <vector>

#include "mbrola/difones/base.h"
#include "mbrola/difones/enunciado.h"

namespace difones {

class Psola {
public:
    Psola(const Base& base, Enunciado enunciado);
    // Appends about quantas more finished samples (fewer at the end) to
    // saida, at the base's rate; false once everything was given.
    bool produz(std::vector<float>& saida, std::size_t quantas);
    bool terminou() const { return terminou_; }

private:
    static constexpr long kMaxLargura = 400;  // longest half-window, samples

    const Base& base_;
    Enunciado e_;
    double total_ = 0;          // length of the utterance, samples
    std::size_t seg_ = 0;       // segment under the next mark
    double inicioSeg_ = 0;      // its start time
    double marca_ = 0;          // the next synthesis mark's time
    long base0_ = 0;            // time of acc_[0]
    long emitido_ = 0;          // samples given so far
    std::vector<float> acc_, peso_;
    bool terminou_ = false;

    void grao(long centro, const Difone& d, uint32_t pos, long esq, long dir, float ganho);
    void emite(long ate, std::vector<float>& saida);
};

}  // namespace difones

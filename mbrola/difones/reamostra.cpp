/*
 * Resamples by weighing the input around each output time with a tabulated kernel. empurra stores
 * input and gives the outputs whose whole window has arrived; termina pads with zeros to release
 * the rest. Before configura, or with equal or zero rates, input is copied straight through.
 */
#include "mbrola/difones/reamostra.h"

#include <algorithm>
#include <cmath>

namespace difones {

void Reamostrador::configura(uint32_t de, uint32_t para) {
    igual_ = de == para || de == 0 || para == 0;
    passo_ = igual_ ? 1.0 : double(de) / double(para);
    if (!igual_) {
        // From 48000 to 16000, passo_ is 3, corte about 0.313 and meio_ 39; when the rate goes up,
        // corte is 0.94 and meio_ 13.
        const double corte = std::min(1.0, 1.0 / passo_) * 0.94;
        meio_ = static_cast<int>(std::ceil(12.0 / corte));
        // The last two entries stay zero, giving h a right-hand neighbour up to the kernel's edge.
        nucleo_.assign(std::size_t(meio_) * kFases + 2, 0.0f);
        for (std::size_t i = 0; i < nucleo_.size(); ++i) {
            const double x = double(i) / kFases;
            if (x >= meio_) break;
            const double s = x == 0 ? 1.0 : std::sin(M_PI * corte * x) / (M_PI * corte * x);
            const double u = x / meio_;
            const double w = 0.42 + 0.5 * std::cos(M_PI * u) + 0.08 * std::cos(2 * M_PI * u);
            nucleo_[i] = static_cast<float>(corte * s * w);
        }
    }
    limpa();
}

void Reamostrador::limpa() {
    // Zeros stand for the time before the stream, so the first output can be centred on the first
    // input sample.
    buffer_.assign(std::size_t(meio_), 0.0f);
    pos_ = meio_;
}

float Reamostrador::h(double x) const {
    const double a = std::fabs(x) * kFases;
    const auto i = static_cast<std::size_t>(a);
    if (i + 1 >= nucleo_.size()) return 0.0f;
    const float f = static_cast<float>(a - double(i));
    return nucleo_[i] + f * (nucleo_[i + 1] - nucleo_[i]);
}

float Reamostrador::amostraEm(double t) const {
    const auto centro = static_cast<long>(t);
    double acc = 0;
    for (long k = centro - meio_ + 1; k <= centro + meio_; ++k) acc += buffer_[std::size_t(k)] * h(t - double(k));
    return static_cast<float>(acc);
}

void Reamostrador::produz(std::vector<float>& saida) {
    while (static_cast<std::size_t>(pos_) + std::size_t(meio_) < buffer_.size()) {
        saida.push_back(amostraEm(pos_));
        pos_ += passo_;
    }
    // Keep only what later outputs still reach.
    const long descarte = static_cast<long>(pos_) - meio_;
    if (descarte > 4096) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + descarte);
        // pos_ counts from the buffer's start, so it must move back with the data.
        pos_ -= double(descarte);
    }
}

void Reamostrador::empurra(const float* x, std::size_t n, std::vector<float>& saida) {
    if (igual_) {
        saida.insert(saida.end(), x, x + n);
        return;
    }
    buffer_.insert(buffer_.end(), x, x + n);
    produz(saida);
}

void Reamostrador::termina(std::vector<float>& saida) {
    if (!igual_) {
        // The outputs up to the input's end, with zeros after it.
        const double fimEntrada = double(buffer_.size());
        buffer_.insert(buffer_.end(), std::size_t(meio_) + 1, 0.0f);
        // The margin keeps rounding in the summed pos_ from adding an extra output: 300 samples at
        // step 3 give 100.
        while (pos_ < fimEntrada - 1e-6) {
            saida.push_back(amostraEm(pos_));
            pos_ += passo_;
        }
    }
    limpa();
}

}  // namespace difones

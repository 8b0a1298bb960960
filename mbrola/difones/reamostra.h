// Changes the sample rate of a stream: windowed-sinc interpolation with the
// cut-off below the lower of the two Nyquist frequencies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace difones {

class Reamostrador {
public:
    // Starts a new stream from rate de to rate para (both positive).
    void configura(uint32_t de, uint32_t para);
    // Adds input samples; the output ready so far is appended to saida.
    void empurra(const float* x, std::size_t n, std::vector<float>& saida);
    // Ends the stream: the output of the last input samples is appended
    // (about n * para / de in all) and a new stream starts.
    void termina(std::vector<float>& saida);
    // Drops what is buffered and starts a new stream.
    void limpa();

private:
    static constexpr int kFases = 256;  // kernel table steps per input sample
    double passo_ = 1;                  // input samples per output sample
    int meio_ = 0;                      // kernel half-width, input samples
    std::vector<float> nucleo_;         // the kernel at 0, 1/kFases, ... meio_
    std::vector<float> buffer_;
    double pos_ = 0;                    // next output's time, in buffer samples
    bool igual_ = true;

    float h(double x) const;
    float amostraEm(double t) const;  // needs buffer_ from t - meio_ to t + meio_
    void produz(std::vector<float>& saida);
};

}  // namespace difones

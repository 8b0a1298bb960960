#include "mbrola/difones/reamostra.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<float> seno(double hz, int taxa, int n) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[std::size_t(i)] = float(std::sin(2 * M_PI * hz * i / taxa));
    return x;
}

double rms(const std::vector<float>& x, std::size_t de, std::size_t ate) {
    double s = 0;
    for (std::size_t i = de; i < ate; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(ate - de));
}

// The stream cut in pieces gives the same as in one go, the length follows
// the rate, a tone keeps its level and phase, and what the new rate cannot
// hold is removed rather than folded back.
TEST(Reamostrador, TomMantidoEAcimaDeNyquistRemovido) {
    difones::Reamostrador r;
    r.configura(16000, 8000);
    const auto x = seno(1000, 16000, 16000);
    std::vector<float> y;
    for (std::size_t i = 0; i < x.size(); i += 777) r.empurra(x.data() + i, std::min<std::size_t>(777, x.size() - i), y);
    r.termina(y);
    ASSERT_EQ(y.size(), 8000u);
    EXPECT_NEAR(rms(y, 100, 7900), std::sqrt(0.5), 0.01);
    for (std::size_t i = 100; i < 7900; i += 97) EXPECT_NEAR(y[i], std::sin(2 * M_PI * 1000 * double(i) / 8000), 0.02);

    const auto alto = seno(6000, 16000, 16000);
    std::vector<float> z;
    r.empurra(alto.data(), alto.size(), z);
    r.termina(z);
    EXPECT_LT(rms(z, 100, 7900), 0.01);

    r.configura(16000, 22050);
    std::vector<float> w;
    r.empurra(x.data(), x.size(), w);
    r.termina(w);
    EXPECT_EQ(w.size(), 22050u);
    EXPECT_NEAR(rms(w, 200, 21800), std::sqrt(0.5), 0.01);
}

TEST(Reamostrador, MesmaTaxaCopia) {
    difones::Reamostrador r;
    r.configura(16000, 16000);
    const auto x = seno(440, 16000, 1000);
    std::vector<float> y;
    r.empurra(x.data(), x.size(), y);
    r.termina(y);
    EXPECT_EQ(y, x);
}

}  // namespace

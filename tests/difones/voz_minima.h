// A small diphone voice built in memory for the tests: phonemes "_", "a" and
// "i", every pair but i-i, each diphone 200 ms of a 100 Hz tone with its
// pitch marks, and a file of it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mbrola/difones/formato.h"

namespace teste {

inline constexpr int kTomMinima = 100;
inline constexpr uint32_t kCorteMinima = 1600;  // the cut inside every diphone

// A sample of diphone (esquerdo, direito) at sample t of it, at phase f of its period;
// the standard voice when none is given.
using FormaMinima = double (*)(int esquerdo, int direito, uint32_t t, double f);

struct VozMinima {
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    void texto(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

    explicit VozMinima(FormaMinima forma = nullptr) {
        const std::vector<std::string> nomes = {"_", "a", "i"};
        std::vector<std::pair<int, int>> pares;
        for (int e = 0; e < 3; ++e)
            for (int d = 0; d < 3; ++d)
                if (!(e == 2 && d == 2)) pares.emplace_back(e, d);
        constexpr uint32_t n = 3200, periodo = 16000 / kTomMinima;
        texto(std::string(difones::kMagica, 8));
        u32(difones::kVersao);
        u32(16000);
        u32(kTomMinima * 100);
        texto("");
        u32(4);
        texto("mini");
        u32(uint32_t(nomes.size()));
        for (const std::string& s : nomes) { u8(uint32_t(s.size())); texto(s); }
        u32(uint32_t(pares.size()));
        const uint32_t marcas = n / periodo;
        for (std::size_t i = 0; i < pares.size(); ++i) {
            u16(uint32_t(pares[i].first)); u16(uint32_t(pares[i].second));
            u32(uint32_t(i) * n); u32(n);
            u32(400); u32(kCorteMinima); u32(2800);
            u32(uint32_t(i) * marcas); u32(marcas);
        }
        u32(uint32_t(pares.size()) * n);
        // A pulse-like tone, its highest peak starting each period; silence
        // on the side of "_".
        auto mudo = [&](std::size_t i, uint32_t t) {
            return t < kCorteMinima ? pares[i].first == 0 : pares[i].second == 0;
        };
        for (std::size_t i = 0; i < pares.size(); ++i)
            for (uint32_t t = 0; t < n; ++t) {
                const double f = 2 * M_PI * double(t % periodo) / periodo;
                const double v = mudo(i, t)  ? 0
                                 : forma ? forma(pares[i].first, pares[i].second, t, f)
                                         : 4000 * (std::cos(f) + 0.5 * std::cos(2 * f));
                u16(uint32_t(uint16_t(int16_t(std::lround(v)))));
            }
        u32(uint32_t(pares.size()) * marcas);
        for (std::size_t i = 0; i < pares.size(); ++i)
            for (uint32_t m = 0; m < marcas; ++m)
                u32((m * periodo) | (mudo(i, m * periodo) ? 0 : difones::kMarcaVozeada));
    }
    std::string str() const { return std::string(b.begin(), b.end()); }
};

}  // namespace teste

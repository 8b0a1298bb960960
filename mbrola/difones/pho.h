// One line of the phoneme format: "NAME DURATION_MS [POSITION_PERCENT PITCH_HZ]...",
// a ';' comment, a blank line, or '#' (flush). Fields are separated by
// blanks or tabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace difones {

struct AlvoTom {
    float posicao;  // percent of the phoneme's duration, 0..100
    float hertz;
};

struct LinhaPho {
    enum class Tipo { vazia, fonema, descarga, erro } tipo = Tipo::vazia;
    std::string nome;
    float duracaoMs = 0;
    std::vector<AlvoTom> alvos;
};

// Longest phoneme the lines may hold, in milliseconds: longer ones are cut
// to it, so a stray number cannot ask for hours of sound.
inline constexpr float kMaxDuracaoMs = 60000.0f;

// Reads one line (without its line end). Positions outside 0..100 are
// brought to the nearest end; a duration or pair that is not a number, a
// negative duration or an odd pair count is an error.
LinhaPho analisaLinha(std::string_view linha);

}  // namespace difones

// The letter-to-phoneme rules of the engine: loaded from the rules file and
// kept in one list per first focus character (32-255), in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tts {

inline constexpr size_t kMaxContexto = 5;  // left and right context
inline constexpr size_t kMaxFoco = 5;
inline constexpr size_t kMaxSaida = 20;

struct TRegra {
    std::string esquerda;  // read from its last character back
    std::string foco;      // 1 to 5 characters
    std::string direita;
    std::string saida;     // phoneme names separated by "&"
};

// Splits one rules-file line at "(", ")", "=" and "|", cutting each field to
// its size. A missing delimiter runs its field to the end of the line.
TRegra separaRegra(std::string_view linha);

// Empties the lists and loads the rules file (CP1252 path, Windows style or
// native). Comments (";"), blank lines, lines without "(", empty foci and
// foci beginning below code 32 load nothing. False when the file cannot be
// opened; a read error after opening throws std::ios_base::failure.
bool carregaRegrasFonemas(std::string_view caminho);
// Releases every rule.
void liberaRegrasFonemas();
// The rules whose focus begins with c, in file order (empty below code 32).
const std::vector<TRegra>& regrasFonemas(unsigned char c);
// Number of rules loaded.
int numeroRegrasFonemas();

}  // namespace tts

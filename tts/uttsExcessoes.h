// The engine's exceptions dictionary: respellings of words the letter rules
// get wrong, looked up by binary search.
#pragma once

#include <string>
#include <string_view>

namespace tts {

inline constexpr int kMaxExcessoes = 15000;
inline constexpr size_t kMaxLinhaExcessao = 255;

// One entry: a word and its respelling, both upper case.
struct palavra_alias {
    std::string palavra;
    std::string alias;
};

// Empties the table, reads the file (CP1252 path, Windows style or native),
// upper-cases every line and sorts the entries by word. False when the file
// cannot be opened; a read error after opening throws std::ios_base::failure.
bool carregaExcessoes(std::string_view caminho);
// Empties the table.
void zeraExcessoes();
int numeroExcessoes();
// Replaces the word by its respelling; a final S or M is tried off and put back.
void buscaExcessao(std::string& palavra);

}  // namespace tts

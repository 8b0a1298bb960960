// Numbers spoken as recorded whole words: the words of a number and the
// player that plays them back to back from the letter recordings directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace syllable {

constexpr std::size_t kMaxAmostrasPalavras = 30000;  // one play buffer of falaPalavras

// The cardinal words of a number (0..999999 in practice), spelled as the
// recordings are: "tres", "cinquenta"; 1000 gives "mil ".
std::string numeroPorExtenso(int32_t valor);
// The recorded-word names falaPalavras plays for the words, in order
// ("dezessete mil" gives "_dezeset", "_mil"); feminino turns a last "_um"
// into "_uma" and a last "_dois" into "_duas".
std::vector<std::string> nomesDasPalavras(std::string_view palavras, bool feminino);
// Plays the recordings dirLetras + name + ".wav" (their 44-byte headers
// skipped) as one sound, in buffers of up to 30000 samples; a missing file is
// skipped. Returns when the sound has ended.
void falaPalavras(std::string_view palavras, bool feminino);

}  // namespace syllable

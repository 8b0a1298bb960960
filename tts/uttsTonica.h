// Finds the stressed letter of a Portuguese word from its written form.
#pragma once

#include <string_view>

namespace tts {

// The 1-based position of the stressed letter; 0 when the word has no vowel.
// Any case.
int posicaoTonica(std::string_view palavra);

}  // namespace tts

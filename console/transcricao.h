// The transcript: when TEVILA_TRANSCRIPT names a file, one UTF-8 line is
// appended to it for each text spoken ("fala: "), each sound file played
// ("wav: ") and each WAV image played ("img: " and its size in bytes), so
// that tests and sighted helpers can see what the user heard.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

void transcreveFala(std::string_view textoCp1252);
void transcreveWav(std::string_view arquivoCp1252);
void transcreveImagem(std::size_t bytes);

}  // namespace console

// Characters typed into a terminal or piped to standard input: UTF-8 when it
// is valid, otherwise CP1252 bytes as they are.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

// The CP1252 character at the front of the input ('?' for a character with
// no CP1252 form) and how many bytes it took. 0 bytes when the input is
// empty, or holds only the start of a UTF-8 sequence and more may come
// (fim false).
std::size_t proximoCaractere(std::string_view entrada, bool fim, unsigned char& caractere);

}  // namespace plat

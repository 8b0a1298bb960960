// Text inside the system is CP1252; file names, terminals, SDL and the
// clipboard speak UTF-8. These are the only conversions between the two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The Unicode code point of a CP1252 byte (undefined bytes map to themselves).
char32_t cp1252ParaUnicode(unsigned char c);
// The CP1252 byte of a code point, or -1 when it has none.
int unicodeParaCp1252(char32_t u);

// UTF-8 to CP1252. Sequences that are not valid UTF-8 are taken as CP1252
// bytes as they are; valid characters with no CP1252 form become '?'.
std::string utf8ParaCp1252(std::string_view utf8);
// True when the whole text is valid UTF-8.
bool utf8Valido(std::string_view texto);
std::string cp1252ParaUtf8(std::string_view cp1252);
// Text from outside (arguments, files, pipes, calling programs): converted when
// the whole of it is valid UTF-8, otherwise taken as CP1252 already.
std::string textoExterno(std::string_view texto);

namespace detail {

constexpr char32_t kAltos[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

constexpr int paraCp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == u) return 0x80 + i;
    return -1;
}

template <std::size_t N>
struct LiteralUtf8 {
    char bytes[N]{};
    constexpr LiteralUtf8(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct Convertido {
    std::array<char, N> bytes{};
    std::size_t tamanho = 0;
};

// Converts at compile time; a literal that is not valid UTF-8 or holds a
// character with no CP1252 form does not compile.
template <std::size_t N>
consteval Convertido<N> converte(const LiteralUtf8<N>& lit) {
    Convertido<N> out;
    std::size_t i = 0;
    const std::size_t fim = N - 1;  // the literal's terminating zero
    while (i < fim) {
        auto b = static_cast<unsigned char>(lit.bytes[i]);
        char32_t u = 0;
        int extra = 0;
        if (b < 0x80) { u = b; }
        else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { u = b & 0x07; extra = 3; }
        else throw "literal is not valid UTF-8";
        if (i + extra >= N) throw "literal is not valid UTF-8";
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(lit.bytes[i + k]);
            if ((c & 0xC0) != 0x80) throw "literal is not valid UTF-8";
            u = (u << 6) | (c & 0x3F);
        }
        i += 1 + extra;
        int cp = paraCp1252(u);
        if (cp < 0) throw "character has no CP1252 form";
        out.bytes[out.tamanho++] = static_cast<char>(cp);
    }
    out.bytes[out.tamanho] = '\0';
    return out;
}

template <LiteralUtf8 L>
struct Guardado {
    static constexpr Convertido<sizeof(L.bytes)> valor = converte(L);
};

}  // namespace detail

namespace literais {
// "Função"_cp is the CP1252 text of the UTF-8 literal, zero-terminated.
template <detail::LiteralUtf8 L>
constexpr std::string_view operator""_cp() {
    return {detail::Guardado<L>::valor.bytes.data(), detail::Guardado<L>::valor.tamanho};
}
}  // namespace literais

}  // namespace plat

namespace plat {
// Upper case of a CP1252 letter: a-z and the accented letters 224-254 (but
// the division sign 247) differ from their capitals by 32.
constexpr char maiuscula(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 224 && u != 247 && u != 255)) return static_cast<char>(u - 32);
    return c;
}
constexpr char minuscula(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 192 && u <= 222 && u != 215)) return static_cast<char>(u + 32);
    return c;
}
// Equal without regard to case (CP1252).
bool iguaisSemCaixa(std::string_view a, std::string_view b);
}  // namespace plat

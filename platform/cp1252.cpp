/*
 * Converts text between CP1252 and UTF-8 at run time. One strict decoder, decodifica, serves both
 * the validity test and the conversion, so they agree on what counts as valid UTF-8. Text of
 * unknown encoding goes through textoExterno, which tests all of it before choosing whether to
 * convert.
 */
#include "platform/cp1252.h"

namespace plat {

char32_t cp1252ParaUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return detail::kAltos[c - 0x80];
    return c;
}

int unicodeParaCp1252(char32_t u) { return detail::paraCp1252(u); }

namespace {
// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when invalid.
std::size_t decodifica(std::string_view s, std::size_t i, char32_t& u) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t minimo;
    if (b < 0x80) { u = b; return 1; }
    if ((b & 0xE0) == 0xC0) { u = b & 0x1F; extra = 1; minimo = 0x80; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; extra = 2; minimo = 0x800; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; extra = 3; minimo = 0x10000; }
    else return 0;
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (i + extra >= s.size()) return 0;
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        u = (u << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // below the minimum 0x80 for two bytes.
    if (u < minimo || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return 1 + extra;
}
}  // namespace

std::string textoExterno(std::string_view texto) {
    // One invalid byte leaves the whole text unchanged, whereas utf8ParaCp1252 alone would still
    // convert the valid sequences around it.
    return utf8Valido(texto) ? utf8ParaCp1252(texto) : std::string(texto);
}

bool utf8Valido(std::string_view texto) {
    for (std::size_t i = 0; i < texto.size();) {
        char32_t u;
        std::size_t n = decodifica(texto, i, u);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string utf8ParaCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u;
        std::size_t n = decodifica(utf8, i, u);
        if (n == 0) {
            // Only one byte is consumed, so decoding resumes at the very next byte and a valid
            // sequence there is still recognised.
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        int cp = unicodeParaCp1252(u);
        out.push_back(cp < 0 ? '?' : static_cast<char>(cp));
        i += n;
    }
    return out;
}

std::string cp1252ParaUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (unsigned char c : cp1252) {
        char32_t u = cp1252ParaUnicode(c);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // Three bytes are enough, as every value in kAltos is below 0x10000: byte 0x80 becomes
            // U+20AC, written E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace plat

namespace plat {
bool iguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (maiuscula(a[i]) != maiuscula(b[i])) return false;
    return true;
}
}  // namespace plat

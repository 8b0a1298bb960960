/*
 * Turns the bytes a terminal sends into the key-down and character messages of a PC console.
 * decodificaTeclas walks the buffer and picks a path by the first bytes: plain bytes and Alt
 * combinations go to byteSimples, "ESC [" sequences to csi, and "ESC O" sequences to the letter
 * table. Messages are appended in input order, and an unfinished sequence stays in the caller's
 * buffer until more bytes arrive or the caller reports a timeout.
 */
#include "platform/window/teclas_terminal.h"

#include <string_view>

#include "platform/window/entrada_utf8.h"

namespace plat {
namespace {

constexpr char kEsc = 0x1B;

void teclaDesce(std::vector<Msg>& saida, int tecla, uint32_t mods) {
    Msg m;
    m.id = MSG_TECLA_DESCE;
    m.tecla = tecla;
    m.mods = mods;
    // Alt without Ctrl, or F10, counts as a system key.
    m.sistema = ((mods & MOD_ALT) && !(mods & MOD_CTRL)) || tecla == VK_F10;
    saida.push_back(m);
}

void caractere(std::vector<Msg>& saida, unsigned char c, uint32_t mods) {
    Msg m;
    m.id = MSG_CARACTERE;
    m.tecla = c;
    m.mods = mods;
    saida.push_back(m);
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4).
uint32_t modsDoParametro(int p) {
    // An absent parameter is 0 and means no modifiers. 6 becomes 5, which is bits 1 and 4: Shift
    // and Ctrl.
    if (p < 2) return 0;
    p -= 1;
    uint32_t m = 0;
    if (p & 1) m |= MOD_SHIFT;
    if (p & 2) m |= MOD_ALT;
    if (p & 4) m |= MOD_CTRL;
    return m;
}

int teclaDaLetraFinal(char f) {
    switch (f) {
        case 'A': return VK_UP;
        case 'B': return VK_DOWN;
        case 'C': return VK_RIGHT;
        case 'D': return VK_LEFT;
        case 'H': return VK_HOME;
        case 'F': return VK_END;
        case 'P': return VK_F1;
        case 'Q': return VK_F2;
        case 'R': return VK_F3;
        case 'S': return VK_F4;
        default: return 0;
    }
}

int teclaDoNumero(int n) {
    switch (n) {
        case 1: case 7: return VK_HOME;
        case 2: return VK_INSERT;
        case 3: return VK_DELETE;
        case 4: case 8: return VK_END;
        case 5: return VK_PRIOR;
        case 6: return VK_NEXT;
        // The numbering has gaps: 11 to 15 are F1 to F5, 17 to 21 are F6 to F10.
        case 11: case 12: case 13: case 14: case 15: return VK_F1 + (n - 11);
        case 17: case 18: case 19: case 20: case 21: return VK_F6 + (n - 17);
        case 23: return VK_F11;
        case 24: return VK_F12;
        default: return 0;
    }
}

// A control byte, or a printable one; mods adds Alt for a byte after ESC.
void byteSimples(std::vector<Msg>& saida, unsigned char b, uint32_t mods) {
    if (b == '\r') {
        teclaDesce(saida, VK_RETURN, mods);
        caractere(saida, 13, mods);
    } else if (b == '\n') {  // Ctrl+Enter (Ctrl+J)
        teclaDesce(saida, VK_RETURN, mods | MOD_CTRL);
        caractere(saida, 13, mods | MOD_CTRL);
    } else if (b == '\t') {
        teclaDesce(saida, VK_TAB, mods);
        caractere(saida, 9, mods);
    } else if (b == 0x7F) {
        teclaDesce(saida, VK_BACK, mods);
        caractere(saida, 8, mods);
    } else if (b == 0x08) {  // Ctrl+Backspace on most terminals
        teclaDesce(saida, VK_BACK, mods | MOD_CTRL);
        caractere(saida, 8, mods | MOD_CTRL);
    } else if (b == 0x1C) {  // Ctrl+\ stands for Ctrl+Break
        teclaDesce(saida, VK_CANCEL, mods | MOD_CTRL);
    } else if (b == kEsc) {
        teclaDesce(saida, VK_ESCAPE, mods);
        // With Alt held there is a key-down but no character, here and for the control letters
        // below.
        if (!(mods & MOD_ALT)) caractere(saida, 27, mods);
    } else if (b >= 1 && b <= 26) {
        teclaDesce(saida, 'A' + b - 1, mods | MOD_CTRL);
        if (!(mods & MOD_ALT)) caractere(saida, b, mods | MOD_CTRL);
    } else if (b < 32) {
        // Ctrl+Space, Ctrl+] and the like make no key here.
    } else if (mods & MOD_ALT) {
        // Key codes use capitals, so ESC a gives 'A' with Alt, and ESC A the same with Shift
        // added. Alt with punctuation or an accented letter produces nothing.
        int tecla = (b >= 'a' && b <= 'z') ? b - 32 : b;
        if (tecla == ' ') tecla = VK_SPACE;
        if ((tecla >= 'A' && tecla <= 'Z') || (tecla >= '0' && tecla <= '9') || tecla == VK_SPACE)
            teclaDesce(saida, tecla, mods | ((b >= 'A' && b <= 'Z') ? uint32_t{MOD_SHIFT} : 0u));
    } else {
        caractere(saida, b, 0);
    }
}

enum class Resultado { completo, incompleto };

// A CSI sequence after "ESC [": parameters, then a final byte.
Resultado csi(std::string_view s, std::size_t& usados, std::vector<Msg>& saida) {
    // usados counts the bytes after "ESC [" and is set on each path, even for an incomplete
    // sequence, because the caller skips that many when time has run out.
    std::size_t i = 0;
    if (i < s.size() && s[i] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
        usados = 1;
        if (s.size() < 2) return Resultado::incompleto;
        usados = 2;
        if (s[1] >= 'A' && s[1] <= 'E') teclaDesce(saida, VK_F1 + (s[1] - 'A'), 0);
        return Resultado::completo;
    }
    int params[4] = {0, 0, 0, 0};
    int n = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            // Parameters past the fourth are ignored, and a value stops growing once it reaches
            // 10000, so a long run of digits cannot overflow.
            if (n < 4 && params[n] < 10000) params[n] = params[n] * 10 + (c - '0');
        } else if (c == ';') {
            ++n;
        } else if (c >= 0x20 && c <= 0x3F) {
            // other parameter and intermediate bytes: the sequence is not a key
        } else {
            break;
        }
    }
    usados = i;
    // No final byte yet; a sequence longer than any key is dropped.
    if (i == s.size()) return i > 32 ? Resultado::completo : Resultado::incompleto;
    usados = i + 1;
    const char final = s[i];
    if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E)
        return Resultado::completo;  // broken sequence: dropped
    if (final == '~') {
        // "3;5~" is Delete with Ctrl: 3 selects the key and 5 the modifier.
        if (int t = teclaDoNumero(params[0])) teclaDesce(saida, t, modsDoParametro(params[1]));
    } else if (final == 'Z') {
        teclaDesce(saida, VK_TAB, MOD_SHIFT);
        caractere(saida, 9, MOD_SHIFT);
    } else if (int t = teclaDaLetraFinal(final)) {
        teclaDesce(saida, t, modsDoParametro(n >= 1 ? params[1] : 0));
    }
    return Resultado::completo;
}

}  // namespace

// Consumes the decoded bytes from entrada and leaves an unfinished tail for the next call. With
// tempoEsgotado nothing is left waiting: a lone ESC becomes the Escape key and a partial sequence
// is resolved or dropped.
std::vector<Msg> decodificaTeclas(std::string& entrada, bool tempoEsgotado) {
    std::vector<Msg> saida;
    std::size_t pos = 0;
    std::string_view s(entrada);
    while (pos < s.size()) {
        const std::string_view resto = s.substr(pos);
        const auto b = static_cast<unsigned char>(resto[0]);
        if (b == kEsc) {
            // Could be the Escape key or the start of a sequence; only the passing of time can
            // tell.
            if (resto.size() == 1) {
                if (!tempoEsgotado) break;
                byteSimples(saida, kEsc, 0);
                pos += 1;
                continue;
            }
            const char segundo = resto[1];
            if (segundo == kEsc) {  // Escape pressed twice
                byteSimples(saida, kEsc, 0);
                // Just the first ESC is consumed, as the second may begin a sequence: ESC ESC [ A
                // gives Escape, then Up.
                pos += 1;
                continue;
            }
            if (segundo == '[' || segundo == 'O') {
                std::size_t usados = 0;
                if (segundo == '[') {
                    if (csi(resto.substr(2), usados, saida) == Resultado::incompleto) {
                        if (!tempoEsgotado) break;
                        // Cut short: dropped, like an unknown one.
                        pos += 2 + usados;
                        continue;
                    }
                    pos += 2 + usados;
                } else {
                    if (resto.size() < 3) {
                        if (!tempoEsgotado) break;
                        // No third byte came, so this was Alt with a capital O.
                        byteSimples(saida, 'O', MOD_ALT);
                        pos += 2;
                        continue;
                    }
                    // ESC O M is the keypad's Enter.
                    if (resto[2] == 'M') byteSimples(saida, '\r', 0);
                    else if (int t = teclaDaLetraFinal(resto[2])) teclaDesce(saida, t, 0);
                    pos += 3;
                }
                continue;
            }
            // ESC and a key: that key with Alt.
            unsigned char c;
            std::size_t n = proximoCaractere(resto.substr(1), tempoEsgotado, c);
            if (n == 0) break;
            byteSimples(saida, c, MOD_ALT);
            pos += 1 + n;
            continue;
        }
        if (b < 0x80) {
            byteSimples(saida, b, 0);
            pos += 1;
            continue;
        }
        unsigned char c;
        std::size_t n = proximoCaractere(resto, tempoEsgotado, c);
        if (n == 0) break;
        // Characters outside ASCII get no key-down message.
        caractere(saida, c, 0);
        pos += n;
    }
    // Erased only now, because s and resto point into this string.
    entrada.erase(0, pos);
    return saida;
}

}  // namespace plat

/*
 * Picks the stressed letter by reading the word backwards. A written accent decides at once;
 * otherwise a small state machine looks at the ending and the vowels before it. The result r is
 * provisional: each state may move it left, and if the word runs out the last value stands.
 */
#include "tts/uttsTonica.h"

#include <string>

#include "platform/cp1252.h"
#include "tts/uttsPreproc.h"

namespace tts {

using namespace plat::literais;

namespace {

// Expects lower case, which posicaoTonica ensures. The ü is missing here on purpose of the rules
// below: it counts as a vowel but does not mark stress.
bool acentuada(char c) {
    return "àáâãéêíóôõú"_cp.find(c) != std::string_view::npos;
}

bool vogal(char c) { return c != 0 && "aeiouwyü"_cp.find(c) != std::string_view::npos; }

bool umDe(char c, std::string_view s) { return c != 0 && s.find(c) != std::string_view::npos; }

}  // namespace

int posicaoTonica(std::string_view entrada) {
    const std::string w = minusculas(entrada);
    const int n = static_cast<int>(w.size());
    bool temVogal = false;
    for (int i = n; i >= 1; --i) {
        if (acentuada(w[i - 1])) return i;
        temVogal |= vogal(w[i - 1]);
    }
    if (!temVogal) return 0;

    // States 0 and 40 read the ending, 1 to 5 look for the vowel before a final a, e or o, and the
    // others settle words ending in u, i or another consonant. "casa" goes 0, 1, 2 and stops at 2.
    int r = 0, estado = 0;
    for (int i = n; i >= 1; --i) {
        const char c = w[i - 1];
        bool para = false;
        switch (estado) {
            case 0:
                if (umDe(c, "aeo")) { r = i; estado = 1; }
                else if (c == 'u') { r = i; estado = 10; }
                else if (c == 'i') { r = i; estado = 20; }
                else if (c == 's') {}
                else if (c == 'm') estado = 40;
                else estado = 30;
                break;
            case 1:
                if (c == 'u') estado = 4;
                else if (vogal(c)) { r = i; para = true; }
                else estado = 2;
                break;
            case 2:
                if (umDe(c, "aeo")) { r = i; para = true; }
                else if (umDe(c, "iu")) { r = i; estado = 3; }
                break;
            // An a, e or o before i or u takes the stress from it: "peixe" moves from 3 to 2.
            case 3:
                if (umDe(c, "aeo")) { r = i; para = true; }
                else if (c == 'u') estado = 5;
                else para = true;
                break;
            case 4:
                // After g or q the u is passed over and the search goes on; otherwise it is
                // stressed, as in "rua", giving 2.
                if (umDe(c, "gq")) { r = i + 2; estado = 2; }
                else { r = i + 1; para = true; }
                break;
            case 5:
                r = umDe(c, "gq") ? i + 2 : i + 1;
                para = true;
                break;
            case 10:
                if (umDe(c, "aeio")) r = i;
                para = true;
                break;
            case 20:
                if (umDe(c, "aeo")) r = i;
                else if (c == 'u') estado = 21;
                else para = true;
                break;
            case 21:
                // "segui" keeps the final i, at 5, because of the g; "fui" moves to the u, at 2.
                r = umDe(c, "gq") ? i + 2 : i + 1;
                para = true;
                break;
            case 30:
                if (vogal(c)) { r = i; para = true; }
                break;
            case 40:
                // "bom" stops at its o, while "falam" treats am like a final a and goes on to 2.
                if (umDe(c, "iou")) { r = i; para = true; }
                else if (umDe(c, "ae")) { r = i; estado = 1; }
                else estado = 0;
                break;
        }
        if (para) break;
    }
    return r;
}

}  // namespace tts

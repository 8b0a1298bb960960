/*
 * Turns coded tokens into a flat list of phoneme names by context rules. transcreve writes a
 * header per token, then takes the upper-case word through the exceptions lookup and the stress
 * position to aplicaRegras, which walks the word asking buscaRegra for the first rule that fits at
 * its position. Word positions are 1-based, and letra gives -1 beyond either end, which the rule
 * tests treat as the word boundary. ajustaJuntura runs last because it needs the finished phonemes
 * of both neighbouring words. carregaDicionarios must come first; with no rules loaded, words give
 * no phonemes.
 */
#include "tts/uttsPortug.h"

#include <climits>

#include "platform/cp1252.h"
#include "tts/uttsExcessoes.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsTonica.h"

namespace tts {

using namespace plat::literais;

namespace {

bool umDe(int c, std::string_view s) {
    return c > 0 && s.find(static_cast<char>(c)) != std::string_view::npos;
}

bool vogal(int c) { return umDe(c, "AEIOUÀÁÂÃÉÊÌÍÓÔÕÙÚÜaeiouàáâãéêìíóôõùúü"_cp); }
bool consoante(int c) { return umDe(c, "BCDFGHJKLMNPQRSTVWXYZÇÑbcdfghjklmnpqrstvwxyzçñ"_cp); }

int maiusculaAscii(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The letter at 1-based k, or -1 outside the word.
int letra(std::string_view w, int k) {
    if (k < 1 || k > static_cast<int>(w.size())) return -1;
    return static_cast<unsigned char>(w[k - 1]);
}

// Folds ASCII case only: a rule's "a" fits "A", but an accented letter has to have the same code
// on both sides.
bool igual(int simbolo, int c) { return c >= 0 && maiusculaAscii(simbolo) == maiusculaAscii(c); }

}  // namespace

bool carregaDicionarios(std::string_view arquivoRegras, std::string_view arquivoExcessoes) {
    // Emptied before the rules load, so a failed rules file leaves no exceptions from an earlier
    // load.
    zeraExcessoes();
    return carregaRegrasFonemas(arquivoRegras) && carregaExcessoes(arquivoExcessoes);
}

void liberaRegras() { liberaRegrasFonemas(); }

bool casaFoco(const TRegra& regra, std::string_view palavra, int p) {
    const int n = static_cast<int>(regra.foco.size());
    if (n == 0 || p < 1 || p + n - 1 > static_cast<int>(palavra.size())) return false;
    for (int i = 0; i < n; ++i)
        if (!igual(static_cast<unsigned char>(regra.foco[i]), letra(palavra, p + i))) return false;
    return true;
}

bool casaEsquerda(const TRegra& regra, std::string_view palavra, int p) {
    // The context and the word are both read outwards from the focus, so k moves left. A symbol
    // that leaves k alone tests a position without using it up.
    int k = p - 1;
    for (auto it = regra.esquerda.rbegin(); it != regra.esquerda.rend(); ++it) {
        const int c = letra(palavra, k);
        switch (*it) {
            case '#':
                if (!vogal(c)) return false;
                --k;
                break;
            case '%':
                if (c >= 0) return false;
                break;
            case ']':
                if (!umDe(c, "AOÁÂÓÔaoáâóô"_cp)) return false;
                --k;
                break;
            case '_':
                if (c < 0) break;
                if (!vogal(c)) return false;
                --k;
                break;
            case '|':
                if (!umDe(c, "NRSnrs")) return false;
                --k;
                break;
            default:
                if (!igual(static_cast<unsigned char>(*it), c)) return false;
                --k;
        }
    }
    return true;
}

bool casaDireita(const TRegra& regra, std::string_view palavra, int p) {
    int k = p + static_cast<int>(regra.foco.size());
    for (const char s : regra.direita) {
        const int c = letra(palavra, k);
        switch (s) {
            case '#':
                if (!vogal(c)) return false;
                ++k;
                break;
            case '%':
                if (c >= 0) return false;
                break;
            case '&':
                if (!umDe(c, "LMNRZlmnrz")) return false;
                ++k;
                break;
            case '*':
                // Looks ahead without consuming, so the next symbol tests this same letter.
                if (!consoante(c) || umDe(c, "LRlr")) return false;
                break;
            case '+':
                if (!umDe(c, "EIÉÍeiéí"_cp)) return false;
                ++k;
                break;
            case '[':
                if (c >= 0 && (!consoante(c) || umDe(c, "Hh"))) return false;
                break;
            case '\\':
                // An S is skipped when present, so this symbol followed by "%" fits both at the
                // word end and before a final S.
                if (umDe(c, "Ss")) ++k;
                break;
            default:
                if (!igual(static_cast<unsigned char>(s), c)) return false;
                ++k;
        }
    }
    return true;
}

const TRegra* buscaRegra(std::string_view palavra, int p) {
    const int c = letra(palavra, p);
    if (c < 32) return nullptr;
    // The first fit wins, so file order decides and narrower rules must stand before broader ones.
    // The pointer refers into the loaded list and is lost when the rules are reloaded or released.
    for (const TRegra& r : regrasFonemas(static_cast<unsigned char>(c)))
        if (casaFoco(r, palavra, p) && casaEsquerda(r, palavra, p) && casaDireita(r, palavra, p)) return &r;
    return nullptr;
}

void aplicaRegras(std::string_view palavra, int tonica, std::vector<std::string>& fonemas) {
    // A flag rather than a moved position keeps the mark single in words of any length.
    bool marcada = false;
    if (tonica < 1) marcada = true;
    std::string acumulado;
    const int n = static_cast<int>(palavra.size());
    int p = 1;
    while (p <= n) {
        const TRegra* regra = buscaRegra(palavra, p);
        if (regra == nullptr) {
            ++p;
            continue;
        }
        const std::string_view saida = std::string_view(regra->saida).substr(0, kSaidaUsada);
        for (const char ch : saida) {
            // The mark precedes the first output of a rule starting at or after the stressed
            // letter. With stress at 2 and a two-letter focus at 1, it waits for the rule at 3.
            if (!marcada && p >= tonica) {
                acumulado += '>';
                marcada = true;
            }
            if (ch == '&') {
                // "&" closes a name: "a&b" gives the entries "a" and "b", the second pushed after
                // the loop.
                fonemas.push_back(std::move(acumulado));
                acumulado.clear();
            } else {
                acumulado += ch;
            }
        }
        if (!saida.empty()) {
            fonemas.push_back(std::move(acumulado));
            acumulado.clear();
        }
        p += regra->foco.empty() ? 1 : static_cast<int>(regra->foco.size());
    }
    // acumulado is empty here, so this adds the empty entry that ends the word.
    fonemas.push_back(std::move(acumulado));
}

bool palavraAtona(std::string_view palavra) {
    if (palavra.size() < 3) return true;
    for (std::string_view f : {"POR"_cp, "DAS"_cp, "DOS"_cp, "COM"_cp, "NÃO"_cp, "SIM"_cp})
        if (palavra == f) return true;
    return false;
}

void marcaPausa(char c, std::vector<std::string>& fonemas) {
    if (umDe(static_cast<unsigned char>(c), ",:;.()!?")) fonemas.push_back(std::string("_") + c);
}

void ajustaJuntura(std::vector<std::string>& f) {
    const size_t n = f.size();
    // Starts at 3 so that f[i - 2] exists. Between two words, f[i - 1] is the first word's empty
    // end entry and f[i - 2] its last phoneme; after a punctuation mark f[i - 2] is that mark's
    // header, so the pause blocks the change.
    size_t i = 3;
    while (i + 1 < n) {
        if (f[i].empty() || f[i][0] != ';') {
            ++i;
            continue;
        }
        std::string_view primeiro = f[i + 1];
        if (!primeiro.empty() && static_cast<unsigned char>(primeiro[0]) == 168) primeiro.remove_prefix(1);
        if (!primeiro.empty() && umDe(static_cast<unsigned char>(primeiro[0]), "aeiouwy")) {
            std::string& ultimo = f[i - 2];
            if (ultimo == "r2") ultimo = "r";
            else if (ultimo == "s2") ultimo = "z";
        }
        i += 2;
    }
}

std::vector<std::string> transcreve(const std::vector<std::string>& tokens) {
    std::vector<std::string> f;
    for (const std::string& entrada : tokens) {
        f.push_back(";" + entrada);
        // Drops the three tone characters and the "|"; nothing left means a phrase boundary.
        std::string palavra = maiusculas(entrada.size() > 4 ? std::string_view(entrada).substr(4) : "");
        if (palavra.empty()) {
            f.push_back("__");
            f.emplace_back();
        } else if (umDe(static_cast<unsigned char>(palavra[0]), " !(),.:;?")) {
            marcaPausa(palavra[0], f);
        } else {
            buscaExcessao(palavra);
            const int tonica = palavraAtona(palavra) ? 0 : posicaoTonica(palavra);
            aplicaRegras(palavra, tonica, f);
        }
    }
    f.push_back("__");
    ajustaJuntura(f);
    return f;
}

}  // namespace tts

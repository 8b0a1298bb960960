// Text-to-syllable translator. Rules are kept in one list per first focus
// character, exceptions in a sorted table, so the work per word depends only
// on the word and its letters' rule lists.
#include "syllable/tvTradut.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "platform/textfile.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace syllable {

namespace {

// These limits are applied by campo and carregaExcecoes while loading; longer text is cut, not
// refused.
constexpr std::size_t kMaxContexto = 5;
constexpr std::size_t kMaxFoco = 5;
constexpr std::size_t kMaxSaida = 11;
constexpr std::size_t kMaxLinhaExcecao = 255;
// Stands for a character that has no replacement. prepara puts it between spaces so that it
// becomes a word of its own, and soletrada then has it spelled.
constexpr char kDesconhecido = '\x01';

// The focus is the text a rule consumes; esquerda and direita are only tested around it, and saida
// is what the rule emits. Literal letters must be upper case, because the word's letters are
// raised before they are compared.
struct regra {
    std::string esquerda, foco, direita, saida;
};

// One list per first focus character, 32 ('space') to 95 ('_').
std::array<std::vector<regra>, 64> listas;
// Kept sorted by palavra, which the binary search in buscaExcecao relies on.
std::vector<palavra_alias> excecoes;

bool ehVogal(unsigned char c) {
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U': return true;
    default: return false;
    }
}
bool ehLetra(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ehConsoante(unsigned char c) { return ehLetra(c) && !ehVogal(c); }
// Accents are separate characters that follow their letter, as in "e'", so the context tests have
// to step over them.
bool ehAcento(unsigned char c) { return c == '"' || c == '\'' || c == '^' || c == '`' || c == '~'; }
bool ehSeparador(unsigned char c) {
    return c == ' ' || c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}
bool ehPosterior(unsigned char c) { return c == 'A' || c == 'O' || c == 'a' || c == 'o'; }
bool ehAnterior(unsigned char c) { return c == 'E' || c == 'I' || c == 'e' || c == 'i'; }
char maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool ehVogalOuAcento(unsigned char c) { return ehVogal(c) || ehAcento(c); }

// The next field: up to the delimiter (or the end of the line when it is
// missing, which leaves every later field empty), cut to its limit.
std::string campo(std::string_view linha, std::size_t& pos, char fim, std::size_t limite,
                  bool& acabou) {
    // Once a delimiter was missing, the rest of the line has already been given out, so the later
    // fields come back empty.
    if (acabou) return {};
    std::size_t achado = linha.find(fim, pos);
    std::string_view parte = linha.substr(pos, achado == std::string_view::npos
                                                    ? std::string_view::npos : achado - pos);
    if (achado == std::string_view::npos) acabou = true;
    else pos = achado + 1;
    // The cut comes after pos has passed the delimiter, so an overlong field does not shift the
    // ones after it.
    return std::string(parte.substr(0, limite));
}

// ---- per-word working state ----
std::string palavra;  // the working word (positions 1..n are palavra[0..n-1])
// Counted by traduzPalavra while it reads the letters. A respelling from the exceptions does not
// change the count, so marcaTonica decides by the word as it was written.
int vogaisLidas = 0;
bool temAcento = false;

// The character at 1-based position j, or 0 outside the word.
unsigned char em(int j) {
    // The 0 belongs to none of the character classes, so scans that run past either end of the
    // word stop by themselves.
    return (j >= 1 && j <= static_cast<int>(palavra.size()))
               ? static_cast<unsigned char>(palavra[j - 1]) : 0;
}

// The pointer leads into excecoes and holds only until that table is loaded again or cleared.
const std::string* buscaExcecao(std::string_view w) {
    auto it = std::lower_bound(excecoes.begin(), excecoes.end(), w,
                               [](const palavra_alias& a, std::string_view b) { return a.palavra < b; });
    if (it != excecoes.end() && it->palavra == w) return &it->substituta;
    return nullptr;
}

// Looks up the whole word first, then strips trailing 's' and 'm' one at a time until an entry
// fits. If only "mesa" is listed, "mesas" becomes its respelling plus "s". With no match, raiz and
// sufixo join again into the unchanged word.
void aplicaExcecoes() {
    std::string raiz = palavra, sufixo;
    const std::string* achada = buscaExcecao(raiz);
    while (!achada && !raiz.empty() && (raiz.back() == 's' || raiz.back() == 'm')) {
        sufixo.insert(sufixo.begin(), raiz.back());
        raiz.pop_back();
        achada = buscaExcecao(raiz);
    }
    palavra = (achada ? *achada : raiz) + sufixo;
    // A respelling with its suffix can be longer than a word may be.
    if (palavra.size() > kMaxPalavra) palavra.resize(kMaxPalavra);
}

bool ehLmnrz(unsigned char c) { return c == 'l' || c == 'm' || c == 'n' || c == 'r' || c == 'z'; }

// Marks the stressed vowel by making it upper case; converte later carries that capital into the
// output. The scan runs from the last letter back, with estado remembering the ending seen so far.
// States 6 and 7 are final: the stress is on the current letter or on the one just after it.
// "casa" goes 0, 5, 5, 6 and becomes "cAsa"; "papel" goes 0, 1, 6 and becomes "papEl".
void marcaTonica() {
    const int n = static_cast<int>(palavra.size());
    // A written accent already shows the stress.
    if (temAcento) return;
    // A word with a single vowel is left unmarked unless it ends in 'l', as "sal" does.
    if (!(vogaisLidas >= 2 || (vogaisLidas == 1 && n > 0 && palavra.back() == 'l'))) return;
    int estado = 0;
    for (int j = n; j >= 1; --j) {
        const unsigned char c = em(j);
        int prox = estado;
        switch (estado) {
        case 0:
            // The last letter picks the path: 1 stresses the nearest vowel before it, 3 a final i
            // or u, and 5 looks for an earlier vowel because the final a, e or o is unstressed.
            // Letters not listed leave the state at 0.
            if (c == 'l' || c == 'n' || c == 'r' || c == 'x' || c == 'z') prox = 1;
            else if (c == 'm') prox = 2;
            else if (c == 'i' || c == 'u') prox = 3;
            else if (c == 's') prox = 4;
            else if (c == 'a' || c == 'e' || c == 'o') prox = 5;
            break;
        case 1:
            if (ehVogal(c)) prox = 6;
            break;
        case 2:
            // Before a final 'm' an 'o' takes the stress, "batom" giving "batOm", but 'a' and 'e'
            // pass it back, "falam" giving "fAlam".
            if (c == 'i' || c == 'u') prox = 3;
            else if (c == 'a' || c == 'e') prox = 5;
            else if (c == 'o') prox = 6;
            break;
        case 3:
            // A consonant before the final i or u leaves the stress on that vowel: "caju" becomes
            // "cajU".
            if (ehConsoante(c)) prox = 7;
            else if (em(j - 1) == 'u' && (em(j - 2) == 'g' || em(j - 2) == 'q')) prox = 7;
            else prox = 6;
            break;
        case 4:
            // A final 's' is looked through: the vowel before it chooses the path as if it ended
            // the word.
            if (c == 'a' || c == 'e' || c == 'o') prox = 5;
            else if (c == 'i' || c == 'u') prox = 3;
            break;
        case 5:
            // An i or u met on the way back may be half of a diphthong, so state 8 looks at the
            // letter before it to decide.
            if (c == 'a' || c == 'e' || c == 'o') prox = 6;
            else if (c == 'i' || c == 'u') prox = 8;
            break;
        case 8: {
            // Here j + 1 is the i or u, and c2 and c3 are the two letters after it.
            const unsigned char c2 = em(j + 2), c3 = em(j + 3);
            // After a consonant the i or u is stressed: "padaria" becomes "padarIa". After a vowel
            // the pair normally stresses its first half, "caixa" giving "cAixa". When l, m, n, r
            // or z closes the syllable, the second half takes it: "caindo" has c2 = 'n' and c3 =
            // 'd' and becomes "caIndo".
            if (ehConsoante(c)) prox = 7;
            else if (c == 'u' && (em(j - 1) == 'g' || em(j - 1) == 'q')) prox = 7;
            else if (ehLmnrz(c2) && (((c2 == 'n' && c3 == 'h') || (c2 == 'r' && c3 == 'r')) ||
                                     (ehConsoante(c3) && c3 != 'h')))
                prox = 7;
            else prox = 6;
            break;
        }
        default: break;
        }
        estado = prox;
        if (estado == 6 || estado == 7) {
            // The mark is applied on reaching the next position; the scan
            // running out first marks nothing.
            if (j - 1 >= 1) {
                // State 7 is reached only after at least one letter has been passed, so j + 1 is
                // still inside the word.
                const int alvo = estado == 6 ? j : j + 1;
                palavra[alvo - 1] = maiuscula(palavra[alvo - 1]);
            }
            return;
        }
    }
}

// An empty word (an empty respelling) is spelled as nothing at all.
bool soletrada() {
    // The marker for an unknown character is neither consonant nor separator, so it needs this
    // test of its own.
    if (!palavra.empty() && palavra[0] == kDesconhecido) return true;
    // Holds for words made only of consonants, such as "bc", and for lone punctuation. A digit or
    // an accent mark fails the test and goes to the rules.
    return std::all_of(palavra.begin(), palavra.end(), [](char c) {
        return ehConsoante(static_cast<unsigned char>(c)) || ehSeparador(static_cast<unsigned char>(c));
    });
}

// Left context, matched from its last symbol back, starting just before the focus.
bool casaEsquerda(const std::string& ctx, int p) {
    // j is the next position still to be matched; symbols that consume text move it left, the
    // others only look.
    int j = p - 1;
    for (int k = static_cast<int>(ctx.size()) - 1; k >= 0; --k) {
        const char s = ctx[static_cast<std::size_t>(k)];
        switch (s) {
        // One or more vowels and accents. The whole run is taken with no backtracking, so the next
        // symbol must fit what stands before the run.
        case '#':
            if (!ehVogalOuAcento(em(j))) return false;
            while (ehVogalOuAcento(em(j))) --j;
            break;
        // Start of the word; consumes nothing.
        case '%':
            if (j >= 1) return false;
            break;
        // An a or o, with or without its accent. Going backwards, the accent is met before its
        // letter, hence the step of 2.
        case ']':
            if (ehPosterior(em(j))) --j;
            else if (ehAcento(em(j)) && ehPosterior(em(j - 1))) j -= 2;
            else return false;
            break;
        // A vowel with or without its accent; the start of the word is accepted too.
        case '_':
            if (j < 1) break;
            if (ehVogal(em(j))) --j;
            else if (ehAcento(em(j)) && ehVogal(em(j - 1))) j -= 2;
            else return false;
            break;
        // One n, r or s.
        case '|': {
            const unsigned char c = em(j);
            if (c != 'n' && c != 'r' && c != 's') return false;
            --j;
            break;
        }
        // Any other symbol is a literal, compared without regard to the word's case, so a stress
        // mark does not hinder the match.
        default:
            if (j < 1 || maiuscula(static_cast<char>(em(j))) != s) return false;
            --j;
        }
    }
    return true;
}

// Right context, matched from its first symbol, starting just after the focus.
bool casaDireita(const std::string& ctx, int q) {
    const int n = static_cast<int>(palavra.size());
    // q may be one past the last letter when the focus ends the word; em then gives 0.
    int j = q;
    for (const char s : ctx) {
        switch (s) {
        case '#':
            if (!ehVogalOuAcento(em(j))) return false;
            while (ehVogalOuAcento(em(j))) ++j;
            break;
        // End of the word; consumes nothing.
        case '%':
            if (j <= n) return false;
            break;
        case '&': {
            if (!ehLmnrz(em(j))) return false;
            ++j;
            break;
        }
        // Any consonant but r and l. It is only looked at, so a following symbol tests the same
        // letter.
        case '*': {
            const unsigned char c = em(j);
            if (!ehConsoante(c) || c == 'r' || c == 'l') return false;
            break;
        }
        // An e or i together with its accent, if it has one.
        case '+':
            if (!ehAnterior(em(j))) return false;
            ++j;
            if (ehAcento(em(j))) ++j;
            break;
        // End of the word or a consonant other than 'h', again without consuming it.
        case '[': {
            const unsigned char c = em(j);
            if (!(j > n || (ehConsoante(c) && c != 'h'))) return false;
            break;
        }
        // An optional 's'. This symbol never fails, so followed by '%' it accepts a word's end
        // with or without a plural 's'.
        case '\\':
            if (em(j) == 's') ++j;
            break;
        default:
            if (j > n || maiuscula(static_cast<char>(em(j))) != s) return false;
            ++j;
        }
    }
    return true;
}

// The length is checked first so that the loop cannot index beyond the word. The stress capital is
// ignored here as well.
bool casaFoco(const std::string& foco, int p) {
    if (p - 1 + static_cast<int>(foco.size()) > static_cast<int>(palavra.size())) return false;
    for (std::size_t k = 0; k < foco.size(); ++k)
        if (maiuscula(palavra[static_cast<std::size_t>(p - 1) + k]) != foco[k]) return false;
    return true;
}

// Appends one bracketed group for the word, its units separated by '/'. At each position the rules
// of the current character are tried in file order and the first that fits wins, so the order of
// the rule file is their priority.
void converte(std::string& saida) {
    const int n = static_cast<int>(palavra.size());
    saida += '[';
    int p = 1;
    while (p <= n) {
        const char c = maiuscula(palavra[static_cast<std::size_t>(p - 1)]);
        const regra* tomada = nullptr;
        const auto uc = static_cast<unsigned char>(c);
        // Raised characters above 95, such as '~', have no list and always take the fallback
        // below.
        if (uc >= 32 && uc <= 95) {
            for (const regra& r : listas[uc - 32]) {
                if (casaFoco(r.foco, p) && casaEsquerda(r.esquerda, p) &&
                    casaDireita(r.direita, p + static_cast<int>(r.foco.size()))) {
                    tomada = &r;
                    break;
                }
            }
        }
        // With no rule, the character stands for itself: a '7' without one gives " /_7", the same
        // form traduzPalavra uses for spelled letters.
        std::string unidade = tomada ? tomada->saida : std::string(" /_") + c;
        const unsigned char atual = em(p);
        // A capital vowel in the working word is the mark left by marcaTonica; it moves to the
        // first vowel of the unit. Only the first letter of the focus is checked.
        if (ehVogal(atual) && atual >= 'A' && atual <= 'Z') {
            auto v = std::find_if(unidade.begin(), unidade.end(),
                                  [](char x) { return ehVogal(static_cast<unsigned char>(x)); });
            if (v != unidade.end()) *v = maiuscula(*v);
        }
        saida += unidade;
        // carregaRegras refuses rules with an empty focus, so p advances on every round and the
        // loop ends.
        p += tomada ? static_cast<int>(tomada->foco.size()) : 1;
        if (p <= n) saida += '/';
    }
    saida += ']';
}

// Replacement of the codes 128..255 in the internal alphabet; "" is unknown.
const char* substituto(unsigned char c) {
    // Accented letters become the plain letter followed by its mark, and capitals lose their case.
    // Several codes may share an entry: 0x82, 0x90, 0xC9 and 0xE9 all give "e'".
    switch (c) {
    case 0x80: case 0x87: case 0xC7: case 0xE7: return "ss";
    case 0x81: case 0x9A: return "u\"";
    case 0x82: case 0x90: case 0xC9: case 0xE9: return "e'";
    case 0x83: case 0xC2: case 0xE2: return "a^";
    case 0x84: case 0x8E: case 0xC3: case 0xC4: case 0xE3: case 0xE4: return "a~";
    case 0x85: case 0xC0: case 0xE0: return "a`";
    case 0x86: case 0x8F: case 0xA0: case 0xC1: case 0xE1: return "a'";
    case 0x88: case 0xCA: case 0xEA: return "e^";
    case 0x89: case 0xCB: case 0xEB: return "e\"";
    case 0x8A: case 0xC8: case 0xE8: return "e`";
    case 0x8B: case 0xCF: case 0xEF: return "i\"";
    case 0x8C: case 0xCE: case 0xEE: return "i^";
    case 0x8D: case 0xCC: case 0xEC: return "i`";
    case 0x91: case 0xC6: case 0xE6: return "ae";
    case 0x92: return "-";
    case 0x93: case 0xD4: case 0xF4: return "o^";
    case 0x94: case 0x99: case 0xD5: case 0xF5: return "o~";
    case 0x95: case 0xD2: case 0xD6: case 0xF2: case 0xF6: return "o`";
    case 0x96: case 0xDB: case 0xFB: return "u^";
    case 0x97: case 0xD9: case 0xF9: return "u`";
    case 0x98: return "y-";
    case 0xA1: case 0xCD: case 0xED: return "i'";
    case 0xA2: case 0xD3: case 0xF3: return "o'";
    case 0xA3: case 0xDA: case 0xFA: return "u'";
    case 0xA4: case 0xA5: case 0xD1: case 0xF1: return "nh";
    case 0xA7: return "\xA7";
    case 0xA8: case 0xBF: return "?";
    case 0xAB: return "\xAA";
    case 0xAD: return "!";
    case 0xAE: case 0xAF: return "\"";
    case 0xBB: return "\xBA";
    case 0xC5: case 0xE5: return "a";
    case 0xD7: case 0xF7: return "x";
    case 0xD8: case 0xF8: return "0";
    case 0xDC: case 0xFC: return "u";
    default: return "";
    }
}

// Brings the text into the alphabet of the rules before it is split into words. The result can be
// longer than the input, as one code may turn into two or three characters.
std::string prepara(std::string_view texto) {
    std::string lido(texto), novo;
    novo.reserve(lido.size() + 8);
    for (std::size_t i = 0; i < lido.size(); ++i) {
        const auto c = static_cast<unsigned char>(lido[i]);
        // Next to a letter, w and y are read as vowels: "web" becomes "ueb". Standing alone they
        // stay as they are and can be spelled.
        const bool vizinhoLetra =
            (i > 0 && ehLetra(static_cast<unsigned char>(lido[i - 1]))) ||
            (i + 1 < lido.size() && ehLetra(static_cast<unsigned char>(lido[i + 1])));
        if ((c == 'W' || c == 'w') && vizinhoLetra) lido[i] = 'u';
        else if ((c == 'Y' || c == 'y') && vizinhoLetra) lido[i] = 'i';
        const auto d = static_cast<unsigned char>(lido[i]);
        // The apostrophe in "d'agua" is dropped; kept, it would count as an accent mark and stop
        // marcaTonica from marking the word.
        if (d == '\'' && i > 0 && (lido[i - 1] == 'D' || lido[i - 1] == 'd')) continue;
        const char* troca = nullptr;
        if (d < 32) troca = "";
        else if (d >= 128) troca = substituto(d);
        // A null troca keeps the character, a text replaces it, and an empty text means unknown.
        // The spaces around the marker cut it off from neighbouring letters.
        if (!troca) novo += static_cast<char>(d);
        else if (*troca) novo += troca;
        else { novo += ' '; novo += kDesconhecido; novo += ' '; }
    }
    return novo;
}

}  // namespace

// Empties the exceptions as well as the rules, so carregaExcecoes has to be called after this. If
// the file cannot be opened, both tables stay empty.
bool carregaRegras(std::string_view caminho) {
    for (auto& l : listas) l.clear();
    excecoes.clear();
    plat::ArquivoTexto f;
    if (!f.abre(caminho)) return false;
    std::string linha;
    while (f.proxima(linha)) {
        if (linha.find('(') == std::string::npos) continue;
        std::size_t pos = 0;
        bool acabou = false;
        regra r;
        // The delimiters are searched in the order '(', ')', '=', '|'. "A(B)C=xy|" gives esquerda
        // "A", foco "B", direita "C" and saida "xy".
        r.esquerda = campo(linha, pos, '(', kMaxContexto, acabou);
        r.foco = campo(linha, pos, ')', kMaxFoco, acabou);
        r.direita = campo(linha, pos, '=', kMaxContexto, acabou);
        r.saida = campo(linha, pos, '|', kMaxSaida, acabou);
        if (r.foco.empty()) continue;
        const auto c = static_cast<unsigned char>(r.foco[0]);
        // Also drops a focus that starts with a lower-case letter, which the raised characters in
        // converte could not reach.
        if (c < 32 || c > 95) continue;
        listas[c - 32].push_back(std::move(r));
    }
    return true;
}

bool carregaExcecoes(std::string_view caminho) {
    excecoes.clear();
    plat::ArquivoTexto f;
    if (!f.abre(caminho)) return false;
    std::string linha;
    // The count is tested before the read, so loading stops at kMaxExcecoes entries without taking
    // another line.
    while (static_cast<int>(excecoes.size()) < kMaxExcecoes && f.proxima(linha)) {
        if (linha.size() > kMaxLinhaExcecao) linha.resize(kMaxLinhaExcecao);
        if (linha.empty()) continue;
        palavra_alias e;
        const std::size_t igual = linha.find('=');
        if (igual == std::string::npos) {
            e.palavra = linha + "|";
        } else {
            e.palavra = linha.substr(0, igual);
            const std::size_t barra = linha.find('|', igual + 1);
            // The respelling runs from '=' to the next '|' or to the end of the line: "abc=def|x"
            // gives "def".
            e.substituta = linha.substr(igual + 1, barra == std::string::npos
                                                       ? std::string::npos : barra - igual - 1);
        }
        excecoes.push_back(std::move(e));
    }
    // Needed before any lookup, because the entries arrive in file order.
    std::sort(excecoes.begin(), excecoes.end(),
              [](const palavra_alias& a, const palavra_alias& b) { return a.palavra < b.palavra; });
    return true;
}

// clear alone would keep the capacity, hence shrink_to_fit. Only the rules go; the exceptions
// stay. Until carregaRegras runs again, converte has nothing but its fallback units.
void liberaTradutor() {
    for (auto& l : listas) {
        l.clear();
        l.shrink_to_fit();
    }
}

// Accepts a whole text, not just one word. After prepara, each run of letters and each other
// character is taken as a word, goes through exceptions, stress, and spelling or rules, and is
// appended to saida. The working state is shared by the whole namespace, so calls must not
// overlap.
std::string traduzPalavra(std::string_view texto) {
    const std::string t = prepara(texto);
    std::string saida;
    std::size_t pos = 0;
    while (true) {
        while (pos < t.size() && t[pos] == ' ') ++pos;
        if (pos >= t.size()) break;
        palavra.clear();
        vogaisLidas = 0;
        temAcento = false;
        const char c = minuscula(t[pos]);
        if (ehLetra(static_cast<unsigned char>(c))) {
            // Letters and accent marks; a run longer than a word can hold is cut.
            while (pos < t.size()) {
                const char d = minuscula(t[pos]);
                const auto ud = static_cast<unsigned char>(d);
                if (!ehLetra(ud) && !ehAcento(ud)) break;
                // Letters beyond the limit are still consumed, so the rest of a long run does not
                // become a second word; they add nothing to vogaisLidas or temAcento.
                if (palavra.size() < kMaxPalavra) {
                    palavra += d;
                    if (ehVogal(ud)) ++vogaisLidas;
                    // The '"' mark does not show stress, so a word that has only this one is still
                    // handled by marcaTonica.
                    if (ehAcento(ud) && ud != '"') temAcento = true;
                }
                ++pos;
            }
        } else {
            // A digit, a sign or the unknown marker forms a word of one character.
            palavra = c;
            ++pos;
        }
        // The exceptions come first because their lookup compares exact case, and marcaTonica puts
        // a capital into the word. This way a respelling gets its stress mark too.
        aplicaExcecoes();
        marcaTonica();
        if (soletrada()) {
            // Every character gets brackets of its own: "bc" gives "[ /_b][ /_c]".
            for (const char x : palavra) {
                saida += "[ /_";
                saida += x;
                saida += ']';
            }
        } else {
            converte(saida);
        }
    }
    return saida;
}

std::string maiusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) {
        const auto u = static_cast<unsigned char>(c);
        // The codes from 224 up lie 32 above their capitals just as a to z do: 0xE9 becomes 0xC9.
        if ((u >= 97 && u <= 122) || u >= 224) c = static_cast<char>(u - 32);
    }
    return r;
}

// Counts only the rules that were accepted; lines skipped while loading are not included.
std::size_t numeroDeRegras() {
    std::size_t n = 0;
    for (const auto& l : listas) n += l.size();
    return n;
}

int numeroDeExcecoes() { return static_cast<int>(excecoes.size()); }

// An estimate in bytes: reserved capacity is counted, not just the elements in use, plus the
// separate storage of long strings.
std::size_t memoriaDoTradutor() {
    auto texto = [](const std::string& s) {
        return s.capacity() > 15 ? s.capacity() + 1 : 0;  // short texts live inside the string
    };
    std::size_t total = 0;
    for (const auto& l : listas) {
        total += l.capacity() * sizeof(regra);
        for (const regra& r : l)
            total += texto(r.esquerda) + texto(r.foco) + texto(r.direita) + texto(r.saida);
    }
    total += excecoes.capacity() * sizeof(palavra_alias);
    for (const auto& e : excecoes) total += texto(e.palavra) + texto(e.substituta);
    return total;
}

}  // namespace syllable

// Screen review mode.
#include "console/revisao.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "platform/cp1252.h"

namespace console {

using namespace plat::literais;

// Lets the user explore the text window by ear with a separate cursor, rc, speaking its cells
// without altering them. revisaTela runs the loop: it puts the text cursor on rc, reads a key,
// hands it to teclaEstendida, esquerda or teclaSimples, then has corrigeFaixa pull rc back into
// range. The handlers may therefore leave rc out of range for a moment. Longer stretches are read
// through leTrecho, which speaks word by word or, with a speech server, line by line. rc starts
// afresh at each entry, while the search text survives.
std::string textoProcurado;

namespace {

constexpr int kLargura = 80;        // review treats every line as 80 columns
constexpr int kDepoisDoFim = 81;    // the position after the last column
constexpr int kRepeticoesLidas = 3; // of a run of one sign, only this many are spoken

// Unsigned, so that codes from 128 up stay positive in the range tests below.
unsigned char ch(int coluna, int linha) { return static_cast<unsigned char>(caractereEm(coluna, linha)); }
bool ehBranco(unsigned char c) { return c == ' '; }
bool ehLetraAZ(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ehCaracterePalavra(unsigned char c) {
    static constexpr std::string_view kAcentuadas = "ÀÁÂÃÇÉÊÍÑÓÔÕÚàáâãçéêíñóôõú"_cp;
    return ehLetraAZ(c) || (c >= '0' && c <= '9') ||
           kAcentuadas.find(static_cast<char>(c)) != std::string_view::npos;
}
bool ehConsoante(unsigned char c) {
    return std::string_view("BCDFGHJKLMNPQRSTVWXYZbcdfghjklmnpqrstvwxyz").find(static_cast<char>(c)) !=
                         std::string_view::npos;
}
bool ehSeparador(unsigned char c) {
    return c == '!' || c == ':' || c == '?' || c == '|' || (c >= 176 && c <= 223);
}
void erro() {
    bipe();
    clique();
    bipe();
}

// The review cursor, alive for one revisaTela.
struct Cursor {
    // Line first, the reverse of the column-first order of ch, vaiPara and limitesDoCampo:
    // {kLinhas, 1} is the start of the last line.
    int linha = 1, coluna = 1;
};
Cursor rc;

// Lands just after the last non-blank cell: column 1 on a blank line, 81 when column 80 is
// occupied.
void fimDaLinha() {
    int c = kLargura;
    while (c >= 1 && ehBranco(ch(c, rc.linha))) --c;
    rc.coluna = c + 1;
}

// Speaks the next word at or after rc and leaves rc just past it, so repeated calls walk along the
// line. When only blanks remain it says nothing and leaves column 81, which ends the callers'
// reading.
void lePalavraNoCursor() {
    while (rc.coluna <= kLargura && ehBranco(ch(rc.coluna, rc.linha))) ++rc.coluna;
    if (rc.coluna > kLargura) return;
    // The first character is taken whatever it is, so a sign joins the word it precedes: "-12" is
    // spoken as one text.
    const unsigned char primeiro = ch(rc.coluna, rc.linha);
    std::string texto(1, static_cast<char>(primeiro));
    ++rc.coluna;
    while (rc.coluna <= kLargura && ehCaracterePalavra(ch(rc.coluna, rc.linha))) {
        texto += static_cast<char>(ch(rc.coluna, rc.linha));
        ++rc.coluna;
    }
    vaiPara(rc.coluna, rc.linha);
    if (texto.size() == 1) {
        // For "=====" texto stops growing at "===" while repeticoes reaches 5, and three clicks
        // tell that the run was longer. A run of exactly three gets no clicks.
        int repeticoes = 1;
        while (rc.coluna <= kLargura && ch(rc.coluna, rc.linha) == primeiro) {
            if (repeticoes < kRepeticoesLidas) texto += static_cast<char>(primeiro);
            ++repeticoes;
            ++rc.coluna;
        }
        vaiPara(rc.coluna, rc.linha);
        fala(texto);
        if (repeticoes > kRepeticoesLidas)
            for (int i = 0; i < 3; ++i) clique();
        return;
    }
    // "CPF" is spelled out; a single vowel, digit, sign or accented letter, as in "CPF1", makes
    // the whole text be spoken instead.
    bool consoantes = true;
    for (char c : texto) consoantes = consoantes && ehConsoante(static_cast<unsigned char>(c));
    if (consoantes) soletra(texto);
    else fala(texto);
}

// Reads from (primeiraColuna, primeiraLinha) to (ultimaColuna, ultimaLinha).
void leTrecho(int primeiraLinha, int primeiraColuna, int ultimaLinha, bool mantem, int ultimaColuna) {
    // An empty range, such as "start of line up to the cursor" at column 1, which asks for columns
    // 1 to 0. A field under a separator is also inverted and ends here.
    if (primeiraLinha == ultimaLinha && ultimaColuna < primeiraColuna) {
        bipe();
        return;
    }
    const Cursor lembrado = rc;
    rc.coluna = primeiraColuna;
    for (int l = primeiraLinha; l <= ultimaLinha; ++l) {
        rc.linha = l;
        // Column 81 is a position, not a cell: nothing there can be read.
        const int ultima = std::min(l == ultimaLinha ? ultimaColuna : kLargura, kLargura);
        // The server receives the line as one text; the local voice gets one word at a time, so
        // that a key can stop it between words.
        if (servidorAtivo) {
            std::string texto;
            for (int c = rc.coluna; c <= ultima; ++c) texto += static_cast<char>(ch(c, l));
            fala(texto);
        } else {
            while (rc.coluna <= ultima && !teclaPressionada()) {
                lePalavraNoCursor();
                while (rc.coluna <= kLargura && ehBranco(ch(rc.coluna, l))) ++rc.coluna;
            }
        }
        // The key is not consumed here: it ends the range, and revisaTela then reads it as the
        // next command.
        if (teclaPressionada()) break;
        rc.coluna = 1;
        clique();
    }
    // Called for its effect, not its answer: with a key waiting it stops the speech.
    falando();
    if (ultimaColuna >= kLargura) fimDaLinha();
    // Must come last, since the loop and fimDaLinha have moved rc. Without mantem, a range ending
    // at column 80 leaves rc after the text of the last line reached, even when a key cut it
    // short.
    if (mantem) rc = lembrado;
}

void linhaInteira() { leTrecho(rc.linha, 1, rc.linha, true, kLargura); }

// With "ab cd" at column 1, column 5 goes to 4 with a click, and column 4 goes to 1 with a beep,
// which marks that the line's start was reached.
void palavraAnterior() {
    int c = rc.coluna - 1;
    while (c >= 1 && ehBranco(ch(c, rc.linha))) --c;
    if (c < 1) {
        bipe();
        rc.coluna = 1;
        return;
    }
    if (ehCaracterePalavra(ch(c, rc.linha))) {
        while (c >= 1 && ehCaracterePalavra(ch(c, rc.linha))) --c;
    } else {
        --c;  // a sign is a word of its own
    }
    if (c < 1) bipe();
    else clique();
    rc.coluna = c + 1;
}

// Leaves the current word or sign, then skips blanks: in "ab cd" column 1 goes to 4. With no
// further word it beeps and stops after the line's text.
void proximaPalavra() {
    int c = rc.coluna;
    if (c <= kLargura && !ehBranco(ch(c, rc.linha))) {
        if (ehCaracterePalavra(ch(c, rc.linha))) {
            while (c <= kLargura && ehCaracterePalavra(ch(c, rc.linha))) ++c;
        } else {
            ++c;
        }
    }
    while (c <= kLargura && ehBranco(ch(c, rc.linha))) ++c;
    if (c > kLargura) {
        bipe();
        fimDaLinha();
    } else {
        clique();
        rc.coluna = c;
    }
}

// The first (or last) letter of the screen, then its line is read.
void vaiParaLetra(bool primeira) {
    for (int i = 0; i < kLinhas; ++i) {
        const int l = primeira ? 1 + i : kLinhas - i;
        for (int j = 0; j < kLargura; ++j) {
            const int c = primeira ? 1 + j : kLargura - j;
            // Accented letters and digits do not count as a letter here. If the screen has none,
            // the cursor stays and its own line is read.
            if (ehLetraAZ(ch(c, l))) {
                rc.linha = l;
                rc.coluna = c;
                linhaInteira();
                return;
            }
        }
    }
    linhaInteira();
}

void procuraTexto() {
    if (!textoProcurado.empty()) {
        for (int l = rc.linha; l <= kLinhas; ++l) {
            std::string linha;
            for (int c = 1; c <= kLargura; ++c) linha += static_cast<char>(ch(c, l));
            // The column counts from 1 and the index from 0, so this starts one cell after the
            // cursor and a repeated search does not find the same match again. Column 5 gives
            // index 5, which is column 6. The search runs down to the last line and does not wrap.
            const std::size_t desde = l == rc.linha ? static_cast<std::size_t>(std::min(rc.coluna, kLargura)) : 0;
            const std::size_t achado = linha.find(textoProcurado, desde);
            if (achado != std::string::npos) {
                rc.linha = l;
                rc.coluna = static_cast<int>(achado) + 1;
                clique();
                return;
            }
        }
    }
    bipe();
    bipe();
}

void pedeTextoEProcura() {
    fala("Qual texto");
    // Cleared before typing starts, so after Esc there is no text left and repeating the search
    // only gives the two beeps.
    textoProcurado.clear();
    for (;;) {
        const unsigned char k = leTecla();
        if (k == 27) {
            textoProcurado.clear();
            return;
        }
        if (k == 13) break;
        if (k == 0) {
            leTecla();  // a function or cursor key types nothing
        } else if (k == 8) {
            if (!textoProcurado.empty()) {
                // The sounds come before pop_back because they need the character being removed.
                tocaSom("_DEL");
                tocaCaractere(static_cast<unsigned char>(textoProcurado.back()));
                textoProcurado.pop_back();
            }
        } else {
            textoProcurado += static_cast<char>(k);
            tocaCaractere(k);
        }
    }
    procuraTexto();
}

void pedeLinhaEColuna() {
    fala("Entre linha e coluna");
    int digitos[4];
    for (int& d : digitos) {
        const unsigned char k = leTecla();
        if (k < '0' || k > '9') {
            bipe();
            bipe();
            return;
        }
        tocaCaractere(k);
        d = k - '0';
    }
    rc.linha = digitos[0] * 10 + digitos[1];
    rc.coluna = digitos[2] * 10 + digitos[3];
}

void copiaTela() {
    std::string texto;
    // The 2 is the line break added to each row. Rows are copied at full width, trailing blanks
    // included.
    texto.reserve(static_cast<std::size_t>(kLinhas * (kColunas + 2)));
    for (int l = 1; l <= kLinhas; ++l) {
        for (int c = 1; c <= kColunas; ++c) texto += caractereEm(c, l);
        texto += "\r\n";
    }
    copiaParaAreaTransferencia(texto);
}

void leituraDeDuasTeclas(unsigned char primeira) {
    primeira = maiuscula(primeira);
    // L as the first key is a synonym of T, so "LL" reads the whole line just as "TL" does.
    if (primeira == 'L') primeira = 'T';
    if (primeira != 'I' && primeira != 'T' && primeira != 'F') {
        erro();
        return;
    }
    const unsigned char segunda = maiuscula(leTecla());
    const int l = rc.linha, c = rc.coluna;
    switch (segunda) {
        case 'T':
            if (primeira == 'I') leTrecho(1, 1, l, false, c - 1);
            else if (primeira == 'T') leTrecho(1, 1, kLinhas, false, kLargura);
            else leTrecho(l, c, kLinhas, false, kLargura);
            break;
        case 'L':
            if (primeira == 'I') leTrecho(l, 1, l, true, c - 1);
            else if (primeira == 'T') leTrecho(l, 1, l, true, kLargura);
            else leTrecho(l, c, l, true, kLargura);
            break;
        case 'C': {
            const LimitesCampo f = limitesDoCampo(c, l);
            // Unlike the line and screen readings with I, this one includes the cell under the
            // cursor.
            if (primeira == 'I') leTrecho(l, f.primeira, l, true, c);
            else if (primeira == 'T') leTrecho(l, f.primeira, l, true, f.ultima);
            else leTrecho(l, c, l, true, f.ultima);
            break;
        }
        case 0:
            leTecla();  // the second code of an extended key
            erro();
            break;
        default:
            erro();
            break;
    }
}

void teclaSimples(unsigned char k) {
    switch (k) {
        case 13:
            // May step below the last line; corrigeFaixa then brings it back with a beep.
            ++rc.linha;
            rc.coluna = 1;
            clique();
            break;
        case 32: linhaInteira(); break;
        case 9:
            // Steps over one separator cell: a field ending at column 10 with a separator at 11
            // leads to 12. From the separator itself, ultima is 10 and the result is the same.
            rc.coluna = limitesDoCampo(rc.coluna, rc.linha).ultima + 2;
            if (rc.coluna > kLargura) fimDaLinha();
            else clique();
            break;
        case 11: case 12:
            fala(std::to_string(rc.linha) + " " + std::to_string(rc.coluna));
            break;
        case 3: copiaTela(); break;
        default:
            if (ehLetraAZ(k)) leituraDeDuasTeclas(k);
            else erro();
            break;
    }
}

void esquerda() {
    if (rc.coluna > 1) tocaCaractere(ch(rc.coluna - 1, rc.linha));
    else bipe();
    // Done even at column 1; the resulting 0 is put back to 1 by corrigeFaixa, with a second beep.
    --rc.coluna;
}

void teclaEstendida(unsigned char k) {
    switch (k) {
        case 59:
            // With a server, a key already waiting skips the word and leaves rc in place.
            if (!(servidorAtivo && teclaPressionada())) lePalavraNoCursor();
            // The word reader has run to the edge of the line, so rc returns to the end of its
            // text.
            if (rc.coluna >= kLargura) {
                clique();
                fimDaLinha();
            }
            break;
        case 94: {
            const LimitesCampo f = limitesDoCampo(rc.coluna, rc.linha);
            leTrecho(rc.linha, f.primeira, rc.linha, true, f.ultima);
            break;
        }
        case 63: pedeTextoEProcura(); break;
        case 98: procuraTexto(); break;
        case 64: pedeLinhaEColuna(); break;
        case 71: rc.coluna = 1; break;
        case 79: fimDaLinha(); break;
        case 72:
            if (rc.linha > 1) {
                --rc.linha;
                rc.coluna = 1;
                linhaInteira();
            } else {
                bipe();
            }
            break;
        case 80:
            if (rc.linha < kLinhas) {
                ++rc.linha;
                rc.coluna = 1;
                clique();
                linhaInteira();
            } else {
                bipe();
            }
            break;
        case 73:
            rc = {1, 1};
            linhaInteira();
            break;
        case 81:
            rc = {kLinhas, 1};
            linhaInteira();
            break;
        case 75: esquerda(); break;
        case 77:
            if (rc.coluna <= kDepoisDoFim) tocaCaractere(ch(rc.coluna, rc.linha));
            else bipe();
            ++rc.coluna;
            break;
        case 115: palavraAnterior(); break;
        case 116: proximaPalavra(); break;
        case 15:
            // The mirror of the forward step: a field starting at 12 leads to 10, the last cell of
            // the field before the separator. From a field starting at column 1 it gives -1, which
            // is corrected to 1.
            rc.coluna = limitesDoCampo(rc.coluna, rc.linha).primeira - 2;
            clique();
            break;
        case 132: vaiParaLetra(true); break;
        case 118: vaiParaLetra(false); break;
        default: erro(); break;
    }
}

// Every correction of the review cursor is an error beep.
void corrigeFaixa() {
    if (rc.coluna < 1) {
        rc.coluna = 1;
        bipe();
    }
    // Column 81 is allowed, so that the cursor can rest after a full line; 82 goes back to 80.
    if (rc.coluna > kDepoisDoFim) {
        rc.coluna = kLargura;
        bipe();
    }
    if (rc.linha < 1) {
        rc.linha = 1;
        bipe();
    }
    if (rc.linha > kLinhas) {
        rc.linha = kLinhas;
        bipe();
    }
}

}  // namespace

LimitesCampo limitesDoCampo(int coluna, int linha) {
    if (ehSeparador(ch(coluna, linha))) return {coluna + 1, coluna - 1};
    const uint8_t atributo = atributoEm(coluna, linha);
    // The column test comes first, so the scan reads no cell outside 1 to 80. Blanks of the same
    // attribute belong to the field.
    auto doCampo = [&](int c) {
        return c >= 1 && c <= kLargura && atributoEm(c, linha) == atributo && !ehSeparador(ch(c, linha));
    };
    int a = coluna, b = coluna;
    while (doCampo(a - 1)) --a;
    while (doCampo(b + 1)) ++b;
    return {a, b};
}

void revisaTela() {
    bipe();
    const int linhaAntes = linhaAtual(), colunaAntes = colunaAtual();
    rc = {linhaAntes, colunaAntes};
    for (;;) {
        vaiPara(rc.coluna, rc.linha);
        const unsigned char k = leTecla();
        if (k == 27) break;
        // A 0 announces an extended key, whose code is the next one read. Backspace is picked out
        // below because teclaSimples would answer it with an error.
        if (k == 0) teclaEstendida(leTecla());
        else if (k == 8) esquerda();
        else teclaSimples(k);
        corrigeFaixa();
    }
    bipe();
    bipe();
    // Undoes the cursor moves made by the loop and by the word reader.
    vaiPara(colunaAntes, linhaAntes);
}

}  // namespace console

// The spoken line editor and its key commands.
#include "console/tvwin_linha.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "console/revisao.h"
#include "console/transcricao.h"
#include "console/tvwin.h"
#include "platform/abre.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "syllable/tvHora.h"
#include "syllable/tvinter.h"
#include "syllable/tvwav.h"

namespace console {

namespace {

constexpr unsigned char kEspaco = ' ';
constexpr int kCorSelecao = 8;
constexpr int kTamanhoLeLinha = 255;
// Trimmed from both ends of a word before it is opened.
constexpr std::string_view kAparaAbrir = "\"(*-.<=>[_{";

bool ehDigito(unsigned char c) { return c >= '0' && c <= '9'; }
// Codes from 128 up count as letters, so accented characters do not break a word.
bool ehLetraPalavra(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}
// Knows capitals only, so callers convert first. W and Y are not in the list and count like
// vowels.
bool ehConsoante(unsigned char c) {
    return std::string_view("BCDFGHJKLMNPQRSTVXZ").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// State of one editaLinha call. Positions are 1-based; the text always holds
// exactly maximo characters.
class Editor {
public:
    // Input longer than maximo is cut and shorter input is padded with blanks, which lets the
    // other methods index any position up to maximo_ without growing the string.
    Editor(std::string& texto, int coluna, int linha, bool editavel, int largura, int maximo)
        : saida_(texto), coluna_(coluna), linha_(linha), editavel_(editavel) {
        maximo_ = std::clamp(maximo, 0, kTamanhoMaximoCampo);
        largura_ = std::min(largura, maximo_);
        // On the last row a field reaching the right edge gives up one column, since filling the
        // corner cell could scroll the window.
        if (linha_ == kLinhas && coluna_ + largura_ > kColunas) --largura_;
        largura_ = std::max(largura_, 0);
        texto_ = texto.substr(0, static_cast<std::size_t>(maximo_));
        texto_.resize(static_cast<std::size_t>(maximo_), ' ');
        inicial_ = texto_;
    }

    unsigned char executa();

private:
    // The cursor may stand at maximo_ + 1, just behind a full field; that position reads as a
    // blank.
    unsigned char em(int pos) const {
        return pos >= 1 && pos <= maximo_ ? static_cast<unsigned char>(texto_[pos - 1]) : kEspaco;
    }
    // "ab" gives 3 and a blank field gives 1.
    int fimDoTexto() const {  // just after the last non-space character
        int p = maximo_;
        while (p >= 1 && em(p) == ' ') --p;
        return p + 1;
    }
    // 0 means no end is set. selInicio_ is where the selection began and selFim_ follows the
    // cursor, so either may be the larger; users take the minimum and maximum.
    bool temSelecao() const { return selInicio_ != 0 && selFim_ != 0 && selInicio_ != selFim_; }
    void tiraSelecao() { selInicio_ = selFim_ = 0; }
    void escreveNaJanela(std::string_view s);
    void desenha();
    bool trataCaractere(unsigned char k, unsigned char& fim);
    bool trataEstendida(unsigned char k, bool shift, unsigned char& fim);
    void regraPrimeiraTecla(unsigned char k);
    void insereCaractere(unsigned char c);
    void apagaCaractere(bool anuncia);
    void proximaPalavra();
    void palavraAnterior();
    void apagaPalavra();
    void falaPalavraAtual();
    void apagaSelecao();
    void copia();
    void cola();
    void mudaVelocidade();
    void abrePalavraDoCursor();

    // The caller's string, written only when executa finishes; all editing happens in texto_.
    std::string& saida_;
    std::string texto_, inicial_;
    int coluna_, linha_, largura_ = 0, maximo_ = 0;
    bool editavel_;
    // cursor_ runs from 1 to maximo_ + 1. primeiroVisivel_ is the text position shown in the
    // field's first column.
    int cursor_ = 1, primeiroVisivel_ = 1;
    int selInicio_ = 0, selFim_ = 0;
    bool primeiraTecla_ = true;
};

// Writes at the window's cursor, cut at the right edge of the window so that
// a field wider than the window never wraps or scrolls the screen.
void Editor::escreveNaJanela(std::string_view s) {
    const int livres = kColunas + 1 - colunaAtual();
    // A negative count would turn into a huge size in the conversion below.
    if (livres <= 0) return;
    escreveTexto(s.substr(0, static_cast<std::size_t>(livres)));
}

// Scrolls sideways just enough to keep the cursor in view. With width 10 and the first position at
// 1, cursor 11 still fits right behind the field, while cursor 12 moves the first position to 2.
void Editor::desenha() {
    if (cursor_ < primeiroVisivel_) primeiroVisivel_ = cursor_;
    if (primeiroVisivel_ + largura_ < cursor_) primeiroVisivel_ = cursor_ - largura_;
    vaiPara(coluna_, linha_);
    const int inicio = primeiroVisivel_;
    // Near the end fewer characters remain than the width: with maximo_ 20, first position 15 and
    // width 10, n is 6.
    const int n = std::max(0, std::min(largura_, maximo_ - inicio + 1));
    const std::string_view visivel =
        std::string_view(texto_).substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(n));
    // a and b clip the selection to the visible part, b being exclusive. A selection scrolled
    // fully out of view gives a >= b and is drawn as plain text.
    const int a = std::max(std::min(selInicio_, selFim_), inicio);
    const int b = std::min(std::max(selInicio_, selFim_), inicio + n);
    if (temSelecao() && a < b) {
        escreveNaJanela(visivel.substr(0, static_cast<std::size_t>(a - inicio)));
        // corDeFundo changes the current attribute, so it is saved and put back for the text after
        // the selection.
        const uint8_t antes = atributoTexto;
        corDeFundo(kCorSelecao);
        escreveNaJanela(visivel.substr(static_cast<std::size_t>(a - inicio), static_cast<std::size_t>(b - a)));
        atributoTexto = antes;
        escreveNaJanela(visivel.substr(static_cast<std::size_t>(b - inicio)));
    } else {
        escreveNaJanela(visivel);
    }
    if (n < kColunas) limpaFimLinha();
    vaiPara(coluna_ + cursor_ - primeiroVisivel_, linha_);
}

// When limpaNaPrimeiraTecla is on and the field came with text, a printable first key replaces
// that text instead of being inserted before it. The two clicks tell the user. It must run before
// insereCaractere, or the new character would be wiped as well.
void Editor::regraPrimeiraTecla(unsigned char k) {
    if (!primeiraTecla_ || !limpaNaPrimeiraTecla || fimDoTexto() <= cursor_) return;
    clique();
    clique();
    if (k >= 32 && editavel_) texto_.assign(static_cast<std::size_t>(maximo_), ' ');
}

// Inserting and dropping the last character keeps the length at maximo_; in a full field the last
// character is pushed out.
void Editor::insereCaractere(unsigned char c) {
    if (!editavel_) return;
    if (cursor_ > maximo_) {
        bipe();
        return;
    }
    texto_.insert(static_cast<std::size_t>(cursor_ - 1), 1, static_cast<char>(c));
    texto_.pop_back();
    if (colunaAtual() <= kColunas) escreveCaractere(static_cast<char>(c));
    if (eco) tocaCaractere(c);
    ++cursor_;
}

// The rest moves left and a blank fills the end, so repeated calls at the same cursor delete
// forward. The removed character is spoken whatever eco says; anuncia lets a loop play the
// deletion sound only once.
void Editor::apagaCaractere(bool anuncia) {
    if (!editavel_) return;
    if (cursor_ > maximo_) {  // nothing under the cursor of a full field
        bipe();
        return;
    }
    const unsigned char removido = em(cursor_);
    texto_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
    texto_ += ' ';
    desenha();
    if (anuncia) tocaSom("_DEL");
    tocaCaractere(removido);
}

// A word is a run of digits, or one character plus the letters after it; following blanks are
// skipped too. In "abc 12" the cursor goes from 1 to 5; from there no word follows, so it lands
// behind the text at 7 and beeps.
void Editor::proximaPalavra() {
    int p = cursor_;
    const unsigned char c = em(p);
    if (p <= maximo_) {
        if (ehDigito(c)) {
            while (p <= maximo_ && ehDigito(em(p))) ++p;
        } else if (c != ' ') {
            ++p;
            while (p <= maximo_ && ehLetraPalavra(em(p))) ++p;
        }
        while (p <= maximo_ && em(p) == ' ') ++p;
    }
    if (p > maximo_) {
        cursor_ = fimDoTexto();
        bipe();
    } else {
        cursor_ = p;
        clique();
    }
}

// After the loops p is one position before the word, hence the + 1. With only blanks to the left p
// drops to -1, so the cursor is set to 1 with a beep.
void Editor::palavraAnterior() {
    int p = cursor_ - 1;
    while (p >= 1 && em(p) == ' ') --p;
    if (p >= 1 && ehDigito(em(p))) {
        while (p >= 1 && ehDigito(em(p))) --p;
    } else {
        --p;
        while (p >= 1 && ehLetraPalavra(em(p))) --p;
    }
    cursor_ = p + 1;
    if (cursor_ < 1) {
        cursor_ = 1;
        bipe();
    } else {
        clique();
    }
}

// Measures the word by moving over it, then deletes that many characters at the cursor, including
// the blanks behind it. In "abc 12" with the cursor on b: back to 1, forward to 5, back to 1, and
// four deletions leave "12".
void Editor::apagaPalavra() {
    if (cursor_ > 1 && em(cursor_ - 1) != ' ') palavraAnterior();
    const int a = cursor_;
    proximaPalavra();
    const int b = cursor_;
    palavraAnterior();
    for (int i = 0; i < b - a; ++i) apagaCaractere(i == 0);
}

// Leaves the cursor behind what was read, so pressing the key again reads on word by word. Blanks
// are skipped first; if nothing follows, it beeps and the cursor stays.
void Editor::falaPalavraAtual() {
    int p = cursor_;
    while (p <= maximo_ && em(p) == ' ') ++p;
    if (p > maximo_) {
        bipe();
        return;
    }
    const int inicio = p;
    const unsigned char c = em(p);
    // p is captured by reference, so the piece is cut with the value p has when trecho is called.
    auto trecho = [&] {
        return texto_.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(p - inicio));
    };
    auto letra = [](unsigned char x) {
        const unsigned char m = maiuscula(x);
        return (m >= 'A' && m <= 'Z') || x >= 128;
    };
    // A hyphen starts a number, so "-12" is read in one piece.
    if (ehDigito(c) || c == '-') {
        ++p;
        while (p <= maximo_ && ehDigito(em(p))) ++p;
        cursor_ = p;
        fala(trecho());
    } else if (letra(c)) {
        while (p <= maximo_ && letra(em(p))) ++p;
        cursor_ = p;
        const std::string palavra = trecho();
        // An abbreviation such as "CPF" has consonants only and is spelled.
        if (naoSoConsoantes(palavra)) fala(palavra);
        else soletra(palavra);
    } else {
        cursor_ = p + 1;
        soletra(std::string(1, static_cast<char>(c)));
    }
}

// The cursor stays at the left end while the selected characters move under it one after another.
// Equal ends afterwards mean that nothing is selected.
void Editor::apagaSelecao() {
    cursor_ = std::min(selInicio_, selFim_);
    const int n = std::abs(selFim_ - selInicio_);
    tocaSom("_DEL");
    for (int i = 0; i < n; ++i) apagaCaractere(false);
    selFim_ = selInicio_;
}

void Editor::copia() {
    std::string s;
    if (temSelecao()) {
        const int a = std::min(selInicio_, selFim_);
        s = texto_.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(std::abs(selFim_ - selInicio_)));
    } else {
        // Without a selection the whole text is copied as a line, without its trailing blanks.
        s = texto_.substr(0, static_cast<std::size_t>(fimDoTexto() - 1)) + "\r\n";
    }
    copiaParaAreaTransferencia(s);
}

void Editor::cola() {
    // One byte more than the field holds, for the terminating zero.
    std::vector<char> buffer(static_cast<std::size_t>(maximo_) + 1, '\0');
    leAreaTransferencia(buffer.data(), buffer.size());
    std::string colado(buffer.data());
    // Only the first line is pasted, which also removes the line break that copia adds to a whole
    // field.
    colado = colado.substr(0, colado.find_first_of("\r\n"));
    if (primeiraTecla_ && limpaNaPrimeiraTecla) {
        clique();
        clique();
        texto_.assign(static_cast<std::size_t>(maximo_), ' ');
    }
    if (temSelecao()) {
        cursor_ = std::min(selInicio_, selFim_);
    } else {
        // An empty range at the cursor lets the same splice below serve for inserting and for
        // replacing a selection.
        selInicio_ = selFim_ = cursor_;
    }
    const int a = std::min(selInicio_, selFim_);
    const int b = std::max(selInicio_, selFim_);
    std::string novo = texto_.substr(0, static_cast<std::size_t>(a - 1)) + colado +
                       texto_.substr(static_cast<std::size_t>(std::min(b, maximo_ + 1) - 1));
    // Restores the fixed length: what no longer fits is cut off at the end, and a shorter result
    // is padded.
    novo.resize(static_cast<std::size_t>(maximo_), ' ');
    texto_ = novo;
    // The pasted text becomes the selection, with the cursor at its start.
    selInicio_ = a;
    selFim_ = a + static_cast<int>(colado.size());
    cursor_ = a;
}

void Editor::mudaVelocidade() {
    tocaSom("_VELOC");
    unsigned char k = leTeclaFalada();
    while (teclaPressionada()) k = leTeclaFalada();
    if (k == 27 || k == 13) return;
    // Copied before the console closes, so the restart gets the same sound directory.
    const std::string sons = dirSons;
    terminaConsole();
    iniciaConsole(static_cast<int>(k) - '0', sons);
}

// Extends to the blanks on both sides. With the cursor just behind a word, the search to the left
// still finds it.
void Editor::abrePalavraDoCursor() {
    int i = std::min(cursor_, maximo_ + 1);
    while (i > 1 && em(i - 1) != ' ') --i;
    int j = cursor_;
    while (j <= maximo_ && em(j) != ' ') ++j;
    std::string palavra = j > i ? texto_.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(j - i)) : "";
    // "<doc.txt>." becomes "doc.txt". An empty word, or one made only of trimmed signs, beeps.
    const auto inicio = palavra.find_first_not_of(kAparaAbrir);
    if (inicio == std::string::npos) {
        bipe();
        return;
    }
    palavra = palavra.substr(inicio, palavra.find_last_not_of(kAparaAbrir) - inicio + 1);
    abreEndereco(palavra);
}

// Character keys. True when the key ends editing (its code in fim).
bool Editor::trataCaractere(unsigned char k, unsigned char& fim) {
    // Copy (3) and paste (22) still need the selection; other character keys drop it.
    if (k != 3 && k != 22) tiraSelecao();
    switch (k) {
        case 3: copia(); break;
        case 4:
            if (editavel_) {
                for (int p = cursor_; p <= maximo_; ++p) texto_[static_cast<std::size_t>(p - 1)] = ' ';
                tocaSom("_APFCPO");
            }
            break;
        case 8:
            if (cursor_ == 1) {
                bipe();
            } else {
                --cursor_;
                apagaCaractere(true);
            }
            break;
        case 9: case 10: case 13: case 27:
            fim = k;
            return true;
        case 11: fala(std::to_string(cursor_)); break;
        case 19:
            if (editavel_) {
                // The text from the cursor on moves to position 1; with the cursor behind a full
                // field nothing is left.
                texto_ = texto_.substr(static_cast<std::size_t>(std::min(cursor_, maximo_ + 1) - 1));
                texto_.resize(static_cast<std::size_t>(maximo_), ' ');
                cursor_ = 1;
                tocaSom("_APICPO");
            }
            break;
        case 21:
            if (editavel_) {
                // Goes back to the text the field had when editing began.
                texto_ = inicial_;
                cursor_ = 1;
                bipe();
                bipe();
                bipe();
            }
            break;
        case 22: cola(); break;
        case 25:
            if (editavel_) {
                texto_.assign(static_cast<std::size_t>(maximo_), ' ');
                tocaSom("_CPOAPA");
                cursor_ = 1;
            }
            break;
        case 28:
        case 20:  // Ctrl+T, for the front ends where Ctrl+\ never arrives
            for (char c : texto_) tocaDTMF(std::string_view(&c, 1));
            break;
        case 127: apagaPalavra(); break;
        default:
            // Must come before the insertion, as it may empty the field for the new character.
            regraPrimeiraTecla(k);
            if (k >= 32) insereCaractere(k);
            break;
    }
    return false;
}

bool Editor::trataEstendida(unsigned char k, bool shift, unsigned char& fim) {
    // The start is fixed before the key moves the cursor, and selFim_ takes the new position at
    // the end, so successive moves with Shift extend one selection.
    if (shift && selInicio_ == 0) selInicio_ = cursor_;
    if (!shift && k != 254 && k != 255) tiraSelecao();
    switch (k) {
        case 59: falaPalavraAtual(); break;
        case 62:
            eco = !eco;
            tocaSom(eco ? "_FALACI" : "_FALDLG");
            break;
        case 66: syllable::falaHoraAtual(); break;
        case 70: abrePalavraDoCursor(); break;
        case 71: cursor_ = 1; break;
        case 75:
            if (cursor_ == 1) {
                bipe();
            } else {
                --cursor_;
                // Going left speaks the character arrived at; going right speaks the one passed
                // over.
                tocaCaractere(em(cursor_));
            }
            break;
        case 77:
            if (cursor_ > maximo_) {
                bipe();
            } else {
                const unsigned char c = maiuscula(em(cursor_));
                // With Alt held, a letter plays its own sound, named by the capital's code:
                // "_FON65" for a.
                if (altPressionado() && c >= 'A' && c <= 'Z') tocaSom("_FON" + std::to_string(c));
                else tocaCaractere(em(cursor_));
                ++cursor_;
            }
            break;
        case 79: cursor_ = fimDoTexto(); break;
        case 83:
            if (temSelecao()) apagaSelecao();
            else apagaCaractere(true);
            break;
        case 94: fala(texto_); break;
        case 97: mudaVelocidade(); break;
        case 101: syllable::falaDataAtual(); break;
        case 102:
            if (!altPressionado()) {
                fim = k;
                return true;
            }
            revisaTela();
            break;
        case 115: palavraAnterior(); break;
        case 116: proximaPalavra(); break;
        case 254: cola(); break;
        case 255: copia(); break;
        default:
            if (k >= 120 && k <= 129) break;  // Ctrl+Alt+digits
            // An extended key not handled above ends the edit, and the caller gets its code.
            fim = k;
            return true;
    }
    if (shift) selFim_ = cursor_;
    return false;
}

unsigned char Editor::executa() {
    unsigned char fim = 0;
    for (;;) {
        desenha();
        // Collected text is spoken once the field is drawn and before waiting, so the prompt is
        // heard.
        if (!acumulado.empty()) fala("");
        unsigned char k;
        unsigned char estendida = 0;
        bool shift;
        for (;;) {
            k = leTecla();
            // Each key silences the current speech. A 0 from leTecla announces an extended key,
            // whose code is read next.
            paraFala();
            shift = shiftPressionado();
            if (k != 0) break;
            estendida = leTecla();
            // Ctrl+Alt+Q, W, E: the same press may also bring a character,
            // which is the key then.
            if (estendida < 16 || estendida > 18) break;
        }
        const bool termina = k != 0 ? trataCaractere(k, fim) : trataEstendida(estendida, shift, fim);
        if (termina) break;
        // Moving the cursor first also counts, so text typed afterwards no longer replaces the
        // field.
        primeiraTecla_ = false;
    }
    // Lets the caller learn where the cursor was; the field is then shown again from its
    // beginning, without selection colour.
    ultimaPosicao = cursor_;
    vaiPara(coluna_, linha_);
    escreveNaJanela(std::string_view(texto_).substr(0, static_cast<std::size_t>(largura_)));
    vaiPara(coluna_, linha_);
    saida_ = texto_.substr(0, static_cast<std::size_t>(fimDoTexto() - 1));
    return fim;
}

// The width editaLinhaAqui gives a field at coluna.
int larguraAqui(int coluna) { return kColunas - coluna - 1; }

}  // namespace

// "casa" is true at its first a; an empty text is false.
bool naoSoConsoantes(std::string_view texto) {
    for (char c : texto)
        if (!ehConsoante(maiuscula(static_cast<unsigned char>(c)))) return true;
    return false;
}

unsigned char editaLinha(std::string& texto, int coluna, int linha, bool editavel, int largura,
                         int tamanhoMaximo) {
    return Editor(texto, coluna, linha, editavel, largura, tamanhoMaximo).executa();
}

unsigned char editaLinhaAqui(std::string& texto, int coluna, int linha, bool editavel,
                             int tamanhoMaximo) {
    return editaLinha(texto, coluna, linha, editavel, larguraAqui(coluna), tamanhoMaximo);
}

void leLinha(std::string& texto) {
    texto.clear();
    // Taken before editing, because the editor moves the window's cursor.
    const int coluna = colunaAtual();
    const int linha = linhaAtual();
    if (editaLinhaAqui(texto, coluna, linha, true, kTamanhoLeLinha) == 27) {
        // Only what the field showed is blanked: spaces beyond the window's
        // edge would wrap and scroll the screen.
        vaiPara(coluna, linha);
        const int visiveis = std::max(0, std::min(larguraAqui(coluna), kColunas + 1 - coluna));
        // The typed text comes back even after Esc, so its length tells how much to blank before
        // it is cleared.
        escreveTexto(std::string(std::min(texto.size(), static_cast<std::size_t>(visiveis)), ' '));
        texto.clear();
    }
    escreveCaractere('\n');
}

void abreEndereco(std::string_view palavra) {
    const std::string w(palavra);
    std::string programa;  // as configured; empty: the desktop's opener
    std::vector<std::string> parametros;
    if (w.starts_with("http://") || w.starts_with("https://") || w.starts_with("www.")) {
        programa = leConfiguracao("TEVILA", "PROG.HTM");
        parametros = {plat::cp1252ParaUtf8(w)};
    } else {
        const auto ponto = w.find('.');
        // The extension is cut to three letters, so "page.html" uses PROG.HTM like a web address.
        // Without a dot the first three letters of the word serve instead.
        const std::string extensao =
            maiusculas(ponto == std::string::npos ? w.substr(0, 3) : w.substr(ponto + 1, 3));
        if (extensao == "EXE" || extensao == "COM") {
            // A drive letter or leading slash marks a full path; any other program name is looked
            // up in the current directory.
            const bool absoluto =
                (w.size() >= 2 && w[1] == ':') || w.starts_with("\\") || w.starts_with("/");
            std::string dir = plat::diretorioAtual();
            if (!dir.ends_with("/")) dir += '/';
            // Only a program file that exists and may run is started.
            programa = absoluto ? w : dir + w;
        } else {
            programa = leConfiguracao("TEVILA", "PROG." + extensao);
            parametros = {plat::caminhoNativo(w)};
        }
    }
    // Speech finishes before the other program starts.
    esperaFimDaFala();
    if (!programa.empty()) plat::iniciaPrograma(plat::caminhoNativo(programa), parametros);
    else if (!parametros.empty()) plat::abreComSistema(parametros[0]);
    esperaFimDaFala();
}

void tocaDTMF(std::string_view texto) {
    const bool rapido = syllable::tocaRapido;
    // tocaRapido is off while the tones play and gets its previous value back at the end.
    syllable::tocaRapido = false;
    for (unsigned char c : maiusculas(texto)) {
        if (c == '#' || c == '*' || ehDigito(c)) {
            // The tone for '*' is in "dtmf_X.wav".
            const std::string nome = syllable::dirLetras + "dtmf_" + static_cast<char>(c == '*' ? 'X' : c) + ".wav";
            transcreveWav(nome);
            syllable::tocaWavArquivo(nome);
            // Waiting for the sound and then 100 ms more keeps the tones apart.
            esperaFimDaFala();
            espera(100);
        } else if (c == ',') {
            espera(1000);
        }
    }
    syllable::tocaRapido = rapido;
}

}  // namespace console

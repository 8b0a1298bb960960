// The code string player: cuts a code string into chunks, chunks into
// pieces and pieces into unit names, with the fallbacks for missing units.
#include <string>

#include "syllable/tvinter.h"

namespace syllable {

namespace {

// Speaks a code string, or lists the steps that speaking it would take, with one walk shared by
// both. Leitor cuts the string into chunks, tocaTrecho splits a chunk at its consonants, glides
// and marks, tocaSilaba builds the unit names, and tocaUnidade asks a Destino for each. The answer
// steers the walk: a name reported missing is replaced by shorter or plainer names, by noise or by
// nothing. The list therefore follows the spoken steps as long as existe agrees with the voice.
constexpr std::size_t kMaxTrecho = 40;
constexpr std::size_t kMaxNome = 12;

// Where the walk's steps go: the sound buffer, or a list of steps.
class Destino {
public:
    virtual ~Destino() = default;
    // False makes Leitor try fallback names, so it must mean that the name is missing, not that no
    // sound came out.
    virtual bool unidade(const std::string& nome, bool tonica, double fator) = 0;
    virtual bool letra(const std::string& nome) = 0;
    virtual void silencio(int bytes) = 0;
    virtual void ruido() = 0;
};

class DestinoSom final : public Destino {
public:
    bool unidade(const std::string& n, bool t, double f) override { return tocaDoBanco(n, t, f); }
    bool letra(const std::string& n) override { return tocaLetra(n); }
    void silencio(int bytes) override { insereSilencio(bytes); }
    void ruido() override { insereRuido(); }
};

class DestinoLista final : public Destino {
public:
    explicit DestinoLista(const ExisteUnidade& e) : existe_(e) {}
    std::vector<PassoFala> passos;

    bool unidade(const std::string& n, bool t, double f) override {
        return registra(PassoFala::Tipo::unidade, n, t, f);
    }
    bool letra(const std::string& n) override {
        return registra(PassoFala::Tipo::letra, n, false, 1.0);
    }
    void silencio(int bytes) override {
        PassoFala p;
        p.tipo = PassoFala::Tipo::silencio;
        p.bytes = bytes;
        passos.push_back(p);
    }
    void ruido() override {
        PassoFala p;
        p.tipo = PassoFala::Tipo::ruido;
        // Keep equal to kTamanhoRuido, the length of the burst insereRuido writes.
        p.bytes = 300;
        passos.push_back(p);
    }

private:
    bool registra(PassoFala::Tipo tipo, const std::string& n, bool t, double f) {
        PassoFala p;
        p.tipo = tipo;
        p.nome = n;
        p.tonica = t;
        p.fator = f;
        p.achado = existe_ && existe_(n);
        passos.push_back(p);
        return p.achado;
    }
    // Held by reference: the caller's function must outlive this object.
    const ExisteUnidade& existe_;
};

bool consoanteDeTrecho(char c) {
    return c >= 'a' && c <= 'z' && c != 'a' && c != 'e' && c != 'i' && c != 'o' &&
           c != 'u' && c != 'h' && c != 'w' && c != 'y';
}
bool vogalOuSemivogal(char c) {
    switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'w': case 'y':
        return true;
    default:
        return false;
    }
}
bool semivogal(char c) { return c == 'w' || c == 'y'; }
bool marca(char c) { return c == '^' || c == '~'; }
bool vogalTonica(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
bool terminaEm(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && s.substr(s.size() - fim.size()) == fim;
}

// One walk over a code string; the stress state lives for one falaCodigos.
class Leitor {
public:
    Leitor(Destino& d, bool mantemPontuacao) : d_(d), mantem_(mantemPontuacao) {}

    void fala(std::string_view codigos) {
        c_ = codigos;
        pos_ = 0;
        tonica_ = false;
        while (pos_ < c_.size()) {
            char fim = 0;
            const std::string trecho = proximoTrecho(fim);
            tocaTrecho(trecho, 1.0);
            // No gap follows the last chunk or one ended by a space; the other endings, "]" and a
            // "/" after more than 8 characters, get one.
            if (pos_ < c_.size() && fim != ' ') d_.silencio(intervaloPalavras);
        }
    }

private:
    std::string proximoTrecho(char& fim) {
        if (c_[pos_] == '[') {
            tonica_ = false;
            ++pos_;
        }
        std::string t;
        auto junta = [&t](char ch) {
            if (t.size() < kMaxTrecho) t += ch;
        };
        while (pos_ < c_.size() && c_[pos_] != ' ' && c_[pos_] != ']') {
            const char ch = c_[pos_];
            if (ch == '/') {
                // A "/" otherwise just joins: "ka/za" gathers "kaza". Past 8 characters it ends
                // the chunk and is consumed below as fim.
                if (t.size() > 8) break;
                ++pos_;
            } else if (ch == '_') {
                // The next character is taken as it is, so a spelled space, "]" or "/" does not
                // end the chunk.
                ++pos_;
                // A "_" that ends the string names no letter and is dropped.
                if (pos_ < c_.size()) {
                    junta('_');
                    junta(c_[pos_]);
                    ++pos_;
                }
            } else if (ch == '|') {
                t = "_TRACO";
                ++pos_;
            } else {
                junta(ch);
                ++pos_;
            }
        }
        fim = 0;
        if (pos_ < c_.size()) fim = c_[pos_++];
        if (!mantem_ && t.size() == 2 && t[0] == '_') {
            // -1 tells "no punctuation" from a pause set to 0, which still has to clear the chunk.
            int pausa = -1;
            switch (t[1]) {
            case ',': pausa = pausaVirgula; break;
            case '.': pausa = pausaPonto; break;
            case ':': pausa = pausaDoisPontos; break;
            case ';': pausa = pausaPontoEVirgula; break;
            default: break;
            }
            if (pausa >= 0) {
                t.clear();
                d_.silencio(pausa);
            }
        }
        return t;
    }

    // Each recursive call gets a shorter text, so the splitting ends. The order of the tests
    // counts: "pra" gives "p" and "ra", "karr" must give up its "rr" before the single-consonant
    // rule would take one "r", and "kar" gives "ka" and "r". x is the share of a unit's length to
    // play.
    void tocaTrecho(const std::string& t, double x) {
        const std::size_t n = t.size();
        if (n == 0) return;
        if (n == 1) {
            tocaSilaba(t, x);
            return;
        }
        if (n > 2) {
            const std::string_view dois = std::string_view(t).substr(0, 2);
            if (consoanteDeTrecho(t[0]) && consoanteDeTrecho(t[1]) && dois != "dj" &&
                dois != "nh" && dois != "rr" && dois != "ks" && t.compare(0, 3, "tch") != 0) {
                tocaSilaba(t.substr(0, 1), 1.0);
                tocaTrecho(t.substr(1), x);
                return;
            }
            if (terminaEm(t, "rr")) {
                tocaTrecho(t.substr(0, n - 2), x);
                tocaSilaba("rr", x);
                return;
            }
            if (consoanteDeTrecho(t[n - 1])) {
                tocaTrecho(t.substr(0, n - 1), x);
                tocaTrecho(t.substr(n - 1), x);
                return;
            }
        }
        // "kaw" plays "ka" at 0.6 and then "aw" at x. "ka~w" plays "ka^" at 0.6 and then "aw~":
        // the glide moves ahead of the mark because tocaSilaba closes a name at the mark.
        if (semivogal(t[n - 1])) {
            const char antes = t[n - 2];
            if (vogalOuSemivogal(antes) && n > 2) {
                tocaTrecho(t.substr(0, n - 1), 0.6);
                tocaSilaba(t.substr(n - 2), x);
                return;
            }
            if (marca(antes)) {
                if (n > 3) {
                    if (antes == '~')
                        tocaTrecho(t.substr(0, n - 2) + "^", 0.6);
                    else
                        tocaTrecho(t.substr(0, n - 1), 0.6);
                }
                if (n >= 3)
                    tocaSilaba(std::string{t[n - 3], t[n - 1], t[n - 2]}, x);
                else
                    tocaSilaba(t.substr(1), x);  // a mark with no vowel: the glide alone
                return;
            }
        }
        // Longer chunks have already lost a final "s" to the consonant rule, so this meets two
        // characters such as "as": "a" at 0.7, then "s". "_s" is the spelled letter and stays
        // whole.
        if (t != "_s" && t[n - 1] == 's') {
            tocaTrecho(t.substr(0, n - 1), 0.7);
            tocaSilaba("s", x);
            return;
        }
        tocaSilaba(t, x);
    }

    void tocaSilaba(std::string p, double x) {
        if (p.size() > kMaxNome) p.resize(kMaxNome);
        if (p[0] == '_') {
            if (p.size() >= 2)
                tocaUnidade("_" + std::to_string(static_cast<unsigned char>(p[1])), tonica_, x);
            return;
        }
        bool marcouTonica = false;
        std::string nome = "$";
        for (const char ch : p) {
            // A capital vowel stresses the rest of this syllable, including the fallbacks
            // tocaUnidade makes. Names are asked for only at a mark or at the end, so "kA" is
            // stressed as a whole.
            if (vogalTonica(ch) && !tonica_) {
                tonica_ = true;
                marcouTonica = true;
            }
            if (ch == '^') {
                tocaUnidade(nome + "CIRC", tonica_, x);
                nome = "$";
            } else if (ch == '~') {
                tocaUnidade(nome + "TIL", tonica_, x);
                nome = "$";
            } else {
                nome += ch;
            }
        }
        if (nome.size() > 1) tocaUnidade(nome, tonica_, x);
        if (marcouTonica) tonica_ = false;
    }

    void tocaUnidade(std::string nome, bool tonica, double x) {
        if (nome.size() > kMaxNome) nome.resize(kMaxNome);
        const bool ok = nome[0] == '_' ? d_.letra(nome) : d_.unidade(nome, tonica, x);
        if (ok) return;
        const std::size_t k = nome.size();
        if (k <= 2) {
            d_.ruido();
            return;
        }
        // "$ka" falls back to "$k" at 0.9 of x and "$a" at x. A missing name that fits none of
        // these cases, such as "_65" or "$pr", is passed over without sound.
        if (vogalOuSemivogal(nome[k - 1])) {
            tocaUnidade(nome.substr(0, k - 1), tonica_, 0.9 * x);
            tocaUnidade(std::string("$") + nome[k - 1], tonica_, x);
        } else if (terminaEm(nome, "CIRC") && k > 6) {
            tocaUnidade(nome.substr(0, k - 5), tonica_, 0.9 * x);
            tocaUnidade("$" + nome.substr(k - 5), tonica_, x);
        } else if (terminaEm(nome, "TIL")) {
            // "$kaTIL" becomes "$kaCIRC" and "$nn", while "$kiTIL" becomes "$ki" and "$nn".
            // Passing true spares the CIRC form the cut for unstressed units.
            const std::string m = nome.substr(0, k - 3);
            const char ultima = m.back();
            if (ultima == 'I' || ultima == 'i' || ultima == 'U' || ultima == 'u')
                tocaUnidade(m, tonica_, 0.9 * x);
            else
                tocaUnidade(m + "CIRC", true, 0.9 * x);
            tocaUnidade("$nn", false, 0.9);
        }
    }

    Destino& d_;
    bool mantem_;
    std::string_view c_;
    std::size_t pos_ = 0;
    bool tonica_ = false;
};

}  // namespace

void falaCodigos(std::string_view codigos, bool mantemPontuacao) {
    DestinoSom som;
    Leitor(som, mantemPontuacao).fala(codigos);
    descarregaSom();
}

std::vector<PassoFala> passosDosCodigos(std::string_view codigos, bool mantemPontuacao,
                                        const ExisteUnidade& existe) {
    DestinoLista lista(existe);
    Leitor(lista, mantemPontuacao).fala(codigos);
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(lista.passos);
}

}  // namespace syllable

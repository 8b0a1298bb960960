// Tokens with word-class and tone codes, and the MBROLA lines of a phoneme
// list: durations, pitch targets and fillers for missing diphones.
#include <algorithm>
#include <cmath>

#include "platform/cp1252.h"
#include "tts/uttsProsodia.h"

namespace tts {

using namespace plat::literais;

namespace {

constexpr char kFimDoAlongamento = '\xA8';  // "¨": the stressed stretch ends
constexpr std::size_t kMaxNome = 255;

bool letraDePalavra(unsigned char c) {
    static constexpr std::string_view acentuadas =
        "ÀÁÂÃÇÉÊÌÍÑÓÔÕÙÚÜàáâãçéêìíñóôõùúü"_cp;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           acentuadas.find(static_cast<char>(c)) != std::string_view::npos;
}

struct Token {
    std::string texto;  // empty at the end of the text
    bool sinal = false;
};

// The next word, sign or ellipsis from pos (0-based), which moves past it.
Token proximoToken(std::string_view texto, std::size_t& pos) {
    while (pos < texto.size() && texto[pos] == ' ') ++pos;
    if (pos + 1 < texto.size() && texto[pos] == '.' && texto[pos + 1] == '.') {
        while (pos < texto.size() && texto[pos] == '.') ++pos;
        return {".-", true};
    }
    if (pos < texto.size() && !letraDePalavra(static_cast<unsigned char>(texto[pos]))) {
        const char c = texto[pos++];
        return {std::string(2, c), true};
    }
    const std::size_t inicio = pos;
    while (pos < texto.size() && letraDePalavra(static_cast<unsigned char>(texto[pos]))) ++pos;
    return {std::string(texto.substr(inicio, pos - inicio)), false};
}

// Characters 2-3 of a token entry.
std::string_view codigoDe(std::string_view entrada) {
    return entrada.substr(std::min<std::size_t>(1, entrada.size()), 2);
}

bool casa(const std::string& exigido, std::string_view codigo) {
    return exigido.empty() || exigido == codigo;
}

// A double product truncated toward zero and divided by 100, kept within
// the range of the result so that no factor can overflow it.
int64_t centesimos(double produto) {
    constexpr double limite = 9.2e18;
    if (!(produto == produto)) return 0;  // NaN
    produto = std::clamp(produto, -limite, limite);
    return static_cast<int64_t>(std::trunc(produto)) / 100;
}

// Generator state kept across calls: the last two phoneme names.
std::string nomeAnterior;
std::string nomeAtual;

struct Estado {
    std::string tom = "555";
    int estagio = 0;  // 0 before the first phoneme, 1 before the stressed one,
                      // 2 at it, 3 after it
    bool fimDePalavra = false;
    double fatorTom = 1.0;
};

// The pitch target of the phoneme being written ("position pitch"), or "".
std::string alvoAltura(Estado& e) {
    char tom = 0;
    int posicao = 0;
    if (e.estagio == 0) {
        tom = e.tom[0], posicao = 50, e.estagio = 1;
    } else if (e.estagio == 2) {
        tom = e.tom[1], posicao = 80, e.estagio = 3;
    } else if (e.estagio == 3 && e.fimDePalavra) {
        tom = e.tom[2], posicao = 50;
    } else {
        return {};
    }
    if (tom < '0' || tom > '9') return {};
    const int32_t percentual = tabHertz[tom - '0'];
    if (percentual == 0) return {};
    const int64_t altura = centesimos(static_cast<double>(percentual) * e.fatorTom * hertz);
    return std::to_string(posicao) + " " + std::to_string(altura);
}

// Puts a short filler before the entry when the voice has no diphone from
// the previous phoneme to the current one.
void verificaDifone(ListaTexto& saida) {
    if (nomeAtual.empty()) return;
    if (!existeDifone(nomeAnterior + "-" + nomeAtual)) {
        if (nomeAnterior == "r2" && existeDifone(nomeAnterior + "-_"))
            saida.push_back("_ 50");
        else if (existeDifone(nomeAnterior + "-y"))
            saida.push_back("y 50");
        else
            saida.push_back("_ 50");
    }
    nomeAnterior = nomeAtual;
}

void defineNome(std::string& destino, std::string_view nome) {
    destino = nome.substr(0, kMaxNome);
}

}  // namespace

ListaTexto separaPalavras(std::string_view texto) {
    ListaTexto lista{"[--]"};
    std::size_t pos = 0;
    for (;;) {
        Token t = proximoToken(texto, pos);
        if (t.texto.empty()) break;
        std::string codigo;
        if (t.sinal) {
            codigo = t.texto;
            t.texto.resize(1);
        } else {
            codigo = buscaChave(t.texto);
            if (codigo.empty()) codigo = "XX";
            // A one-letter code would swallow the word's first letter.
            codigo.resize(2, ' ');
        }
        lista.push_back("[" + codigo + "]" + t.texto);
        if (t.texto[0] == '.' || t.texto[0] == '!' || t.texto[0] == '?') lista.push_back("[--]");
    }
    return lista;
}

ListaTexto atribuiCodigos(const ListaTexto& tokens, bool aplicaRegras) {
    std::vector<const std::string*> entradas;
    for (const std::string& t : tokens)
        if (!t.empty()) entradas.push_back(&t);
    ListaTexto lista;
    char terceiroAnterior = '5';
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        const std::string_view anterior = i > 0 ? codigoDe(*entradas[i - 1]) : std::string_view{};
        const std::string_view atual = codigoDe(*entradas[i]);
        const std::string_view seguinte =
            i + 1 < entradas.size() ? codigoDe(*entradas[i + 1]) : std::string_view{};
        std::string valor = "555";
        if (aplicaRegras)
            for (const TProsodia& r : regrasProsodia())
                if (casa(r.anterior, anterior) && casa(r.atual, atual) &&
                    casa(r.seguinte, seguinte)) {
                    valor = r.valor;
                    break;
                }
        // Later stages find the token after exactly three tone characters; a
        // value of another length would cut the word or hide the header.
        valor.resize(3, ' ');
        if (valor[0] == '?') valor[0] = terceiroAnterior;
        terceiroAnterior = valor[2];
        lista.push_back(valor + "|" + entradas[i]->substr(std::min<std::size_t>(4, entradas[i]->size())));
    }
    return lista;
}

ListaTexto geraProsodia(const ListaTexto& fonemas, double fatorTom, double fatorVelocidade) {
    ListaTexto saida;
    saida.reserve(fonemas.size() + fonemas.size() / 4);
    nomeAnterior = "_";
    Estado e;
    e.fatorTom = fatorTom;
    int fatorDuracao = 100;
    std::size_t tamanhoPalavra = 0;
    const std::size_t n = fonemas.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::string entrada = fonemas[i];
        e.fimDePalavra = i + 1 == n || fonemas[i + 1].empty();
        if (entrada.empty()) {
            fatorDuracao = 100;
            nomeAtual.clear();
        } else if (entrada[0] == ';' && entrada.size() >= 5 && entrada[4] == '|') {
            e.tom = entrada.substr(1, 3);
            entrada.erase(1, 4);
            tamanhoPalavra = entrada.size();
            e.estagio = 0;
        } else {
            if (entrada[0] == '>') {
                fatorDuracao = 145;
                entrada.erase(0, 1);
                if (!entrada.empty() && entrada[0] == kFimDoAlongamento) entrada.erase(0, 1);
                e.estagio = 2;
            } else if (entrada[0] == kFimDoAlongamento) {
                entrada.erase(0, 1);
                fatorDuracao = 100;
            }
            std::string nome;
            int64_t duracao;
            if (!entrada.empty() && entrada[0] == '_') {
                if (entrada == "_") entrada = "_ 100";
                if (entrada.size() >= 2 && entrada[1] == ' ') {
                    // Only an integer is a duration; anything else is the default.
                    duracao = leInteiro(std::string_view(entrada).substr(2)).value_or(100);
                } else {
                    duracao = duracaoFonema(entrada);
                }
                nome = "_";
            } else {
                nome = entrada;
                duracao = duracaoFonema(nome);
                if (e.estagio < 2) {
                    if (tamanhoPalavra > 13) duracao = duracao * 80 / 100;
                    else if (tamanhoPalavra > 9) duracao = duracao * 90 / 100;
                }
            }
            defineNome(nomeAtual, nome);
            const int64_t ms = centesimos(static_cast<double>(duracao) * fatorDuracao * fatorVelocidade);
            entrada = nome + " " + std::to_string(ms);
            const std::string alvo = alvoAltura(e);
            if (!alvo.empty()) entrada += " " + alvo;
        }
        verificaDifone(saida);
        saida.push_back(std::move(entrada));
    }
    return saida;
}

}  // namespace tts

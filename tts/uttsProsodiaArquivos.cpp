// The prosody file and the diphone list: loaders, tables and lookups.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>

#include "platform/textfile.h"
#include "platform/cp1252.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

namespace tts {

using namespace plat::literais;

// Starting value before a load. carregaProsodia puts 230 back at each load, so a file without a
// HERTZ= line does not keep the pitch of the one before.
int32_t hertz = 230;
std::array<int32_t, 10> tabHertz{};

namespace {

// Kept in file order and searched from the front, so the first line for a repeated phoneme is the
// one that counts.
std::vector<TDuracao> tabelaDuracoes;
// Must be in ascending byte order of palavra whenever buscaChave runs, because that lookup halves
// the range.
std::vector<TChave> tabelaChaves;
std::vector<TProsodia> tabelaRegras;
// Held folded to lower case, so that the byte order of the folded texts is
// the case-insensitive order of the pairs, for sorting and for searching.
std::vector<std::string> listaDifones;

// Blanks and control characters at both ends.
std::string_view apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The lines of a text file without their CR LF or LF; nullopt when it
// cannot be read.
std::optional<std::vector<std::string>> leLinhas(std::string_view arquivo) {
    plat::ArquivoTexto f;
    if (!f.abre(arquivo)) return std::nullopt;
    std::vector<std::string> linhas;
    std::string linha;
    try {
        while (f.proxima(linha)) linhas.push_back(std::move(linha));
    } catch (const std::ios_base::failure&) {
        // A read that fails midway throws away the lines already gathered, so callers get the
        // whole file or nothing.
        return std::nullopt;
    }
    return linhas;
}

// Looks at the first column alone: a ';' after leading blanks does not make a comment, and the
// line goes to the section's parser.
bool ignorada(const std::string& linha) {
    return linha.empty() || linha[0] == ';' || linha[0] == '*';
}

void mensagem(std::string_view inicio, std::string_view linha = {}) {
    std::string texto(inicio);
    texto += linha;
    plat::mostraMensagem(texto);
}

// The text after the first "=", at most 999 characters, trimmed.
std::string_view depoisDoIgual(std::string_view linha, std::size_t igual) {
    // igual must be a position that was found. With "=" as the last character, substr starts at
    // the end of the text, which is allowed and gives "".
    return apara(linha.substr(igual + 1, 999));
}

// "name = milliseconds". False ends the load.
bool linhaDuracao(const std::string& linha) {
    const std::size_t igual = linha.find('=');
    if (igual == std::string::npos) {
        mensagem("Configuração da prosódia: fonema errado: "_cp, linha);
        return false;
    }
    TDuracao d;
    // Trimmed first and cut afterwards, so " abc = 80" is stored as "ab". The case is kept because
    // duracaoFonema compares exactly.
    d.fonema = std::string(apara(std::string_view(linha).substr(0, igual)).substr(0, 2));
    const auto ms = leInteiro(depoisDoIgual(linha, igual));
    // A bad number is reported but does not end the load: the phoneme gets 100, the same value
    // duracaoFonema gives to an unknown name.
    if (!ms) mensagem("Configuração da prosódia: fonema errado: "_cp, linha);
    d.duracao = ms.value_or(100);
    if (tabelaDuracoes.size() < kMaxDuracoes) tabelaDuracoes.push_back(std::move(d));
    return true;
}

// "word = code".
bool linhaChave(const std::string& linha) {
    const std::size_t igual = linha.find('=');
    if (igual == std::string::npos) {
        mensagem("Configuração da prosódia: chave errada: "_cp, linha);
        return false;
    }
    TChave c;
    // Stored in upper case because buscaChave folds its argument the same way before comparing.
    c.palavra = maiusculas(apara(std::string_view(linha).substr(0, igual)));
    c.codigo = maiusculas(depoisDoIgual(linha, igual)).substr(0, 2);
    if (tabelaChaves.size() < kMaxChaves) tabelaChaves.push_back(std::move(c));
    return true;
}

// "HERTZ=n", "TABHERTZ=n0,...,n9" or "prev|cur|next = value"; upper-cased
// first, so any case is accepted.
bool linhaProsodia(const std::string& original) {
    const std::string linha = maiusculas(original);
    const std::string_view v(linha);
    // Shows the upper-cased line and yields false, so each check below can report and give up in
    // one return.
    auto errada = [&] {
        mensagem("Configuração da prosódia: chave errada: "_cp, linha);
        return false;
    };
    // The prefix must begin in the first column, with no blank before "="; otherwise the line is
    // read as a tone rule.
    if (v.substr(0, 6) == "HERTZ=") {
        const auto h = leInteiro(v.substr(6));
        if (!h) return errada();
        hertz = *h;
        return true;
    }
    if (v.substr(0, 9) == "TABHERTZ=") {
        std::string resto(v.substr(9));
        // The added comma closes the last number, so all ten are cut out the same way.
        resto += ',';
        std::size_t inicio = 0;
        for (int digito = 0; digito < 10; ++digito) {
            const std::size_t virgula = resto.find(',', inicio);
            // With fewer than ten numbers the search finds no comma, and the empty view makes
            // leInteiro fail. The digits already read stay in tabHertz. Numbers after the tenth
            // are not looked at.
            const auto p = leInteiro(virgula == std::string::npos
                                       ? std::string_view{}
                                       : std::string_view(resto).substr(inicio, virgula - inicio));
            if (!p) return errada();
            tabHertz[digito] = *p;
            inicio = virgula + 1;
        }
        return true;
    }
    const std::size_t igual = linha.find('=');
    if (igual == std::string::npos) return errada();
    TProsodia r;
    r.valor = std::string(depoisDoIgual(linha, igual));
    std::string chave(apara(v.substr(0, igual)));
    // Three extra bars guarantee that each search below finds one. "A|B" becomes "A|B|||" and
    // gives "A", "B" and "", the last matching anything.
    chave += "|||";
    std::string* partes[3] = {&r.anterior, &r.atual, &r.seguinte};
    std::size_t inicio = 0;
    for (std::string* parte : partes) {
        const std::size_t barra = chave.find('|', inicio);
        *parte = chave.substr(inicio, std::min<std::size_t>(barra - inicio, 3));
        inicio = barra + 1;
    }
    if (tabelaRegras.size() < kMaxRegras) tabelaRegras.push_back(std::move(r));
    return true;
}

// Exchange sort by the bytes of the keywords, as unsigned values.
void ordenaChaves() {
    // Written as i + 1 < size() because size() - 1 would wrap to a huge unsigned number on an
    // empty table.
    for (std::size_t i = 0; i + 1 < tabelaChaves.size(); ++i)
        for (std::size_t j = i + 1; j < tabelaChaves.size(); ++j)
            if (tabelaChaves[i].palavra > tabelaChaves[j].palavra)
                std::swap(tabelaChaves[i], tabelaChaves[j]);
}

// Digits other than '2', blanks and '-' are not part of a name, so they separate the names and end
// the second one.
bool caractereDeNome(char c) {
    return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// "first-second" from a diphone line: the first name, one character passed
// over unseen, then anything up to the second name.
std::string parDaLinha(std::string_view linha) {
    // "a-b 120" gives "a-b", and so does "a b 120", since the separator is not copied. A line with
    // the single name "a" gives "a-".
    std::size_t p = 0;
    while (p < linha.size() && caractereDeNome(linha[p])) ++p;
    std::string par(linha.substr(0, p));
    par += '-';
    std::size_t q = p + 1;
    while (q < linha.size() && !caractereDeNome(linha[q])) ++q;
    const std::size_t inicio = q;
    while (q < linha.size() && caractereDeNome(linha[q])) ++q;
    // On a short line inicio can lie past the end, where substr would throw; the test leaves the
    // second name empty instead.
    if (inicio < linha.size()) par += linha.substr(inicio, q - inicio);
    return par;
}

}  // namespace

std::optional<int32_t> leInteiro(std::string_view s) {
    s = apara(s);
    // from_chars accepts a minus sign but not a plus, so the plus is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping before the end rejects "12a", and the error code rejects numbers that do not fit 32
    // bits.
    if (s.empty() || erro != std::errc() || fim != s.data() + s.size()) return std::nullopt;
    return v;
}

const std::vector<TDuracao>& duracoes() { return tabelaDuracoes; }
const std::vector<TChave>& chaves() { return tabelaChaves; }
const std::vector<TProsodia>& regrasProsodia() { return tabelaRegras; }

// The tables are emptied before the file is opened, so a failed load does not keep the old ones.
// Sections read before the failure stay loaded.
bool carregaProsodia(std::string_view arquivo) {
    tabelaDuracoes.clear();
    tabelaChaves.clear();
    tabelaRegras.clear();
    hertz = 230;
    const auto linhas = leLinhas(arquivo);
    if (!linhas) {
        mensagem("Configuração da prosódia não foi achada"_cp);
        return false;
    }
    // Ties a section's heading to the message for its absence and to the parser of its lines, so
    // one loop serves all three.
    struct Secao {
        std::string_view cabecalho, ausente;
        bool (*linha)(const std::string&);
    };
    const Secao secoes[] = {
        {"[DURAÇÃO]"_cp, "Duração dos difones errada ou ausente"_cp, linhaDuracao},
        {"[CHAVES]"_cp, "Prosódia: palavras chaves ausentes"_cp, linhaChave},
        {"[PROSÓDIA]"_cp, "Prosódia: especificações ausentes"_cp, linhaProsodia},
    };
    // Each section is looked for from the top, so they may stand in any order.
    for (const Secao& s : secoes) {
        // The heading must match exactly, case included, apart from blanks around it. The first
        // match is used, so a repeated section is not read.
        auto l = std::find_if(linhas->begin(), linhas->end(),
                              [&](const std::string& x) { return apara(x) == s.cabecalho; });
        if (l == linhas->end()) {
            mensagem(s.ausente);
            return false;
        }
        // A '[' in the first column ends the section, whatever heading it opens. The empty test
        // comes first to protect the look at character 0.
        for (++l; l != linhas->end() && (l->empty() || (*l)[0] != '['); ++l)
            if (!ignorada(*l) && !s.linha(*l)) return false;
        // Sorted once the whole section is in, since buscaChave depends on the order.
        if (s.linha == linhaChave) ordenaChaves();
    }
    return true;
}

bool carregaDifones(std::string_view arquivo) {
    listaDifones.clear();
    const auto linhas = leLinhas(arquivo);
    if (!linhas) return false;
    for (const std::string& bruta : *linhas) {
        const std::string_view linha = apara(bruta);
        // Comment signs are tested after trimming here, so they may be indented, unlike in the
        // prosody file.
        if (linha.empty() || linha[0] == '!' || linha[0] == '*' || linha[0] == ';') continue;
        listaDifones.push_back(minusculas(parDaLinha(linha)));
    }
    // existeDifone uses a binary search, which needs this order and the same lower-case folding of
    // its argument.
    std::sort(listaDifones.begin(), listaDifones.end());
    return true;
}

void liberaDifones() {
    listaDifones.clear();
    // clear() keeps the capacity; this asks for the memory to be given back as well.
    listaDifones.shrink_to_fit();
}

std::string buscaChave(std::string_view palavra) {
    const std::string chave = maiusculas(palavra);
    // Signed indexes let alto become -1, which ends the search at once on an empty table and also
    // when the word sorts before the first keyword.
    int baixo = 0, alto = static_cast<int>(tabelaChaves.size()) - 1;
    while (baixo <= alto) {
        const int meio = (baixo + alto) / 2;
        const std::string& p = tabelaChaves[meio].palavra;
        if (p == chave) return tabelaChaves[meio].codigo;
        if (p > chave) alto = meio - 1;
        else baixo = meio + 1;
    }
    return {};
}

int32_t duracaoFonema(std::string_view nome) {
    for (const TDuracao& d : tabelaDuracoes)
        if (d.fonema == nome) return d.duracao;
    return 100;
}

bool existeDifone(std::string_view par) {
    return std::binary_search(listaDifones.begin(), listaDifones.end(), minusculas(par));
}

}  // namespace tts

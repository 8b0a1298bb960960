// Coverage of the generated voice: every unit name that speaking the words
// of the Brazilian word list asks for must be in the database, or reach
// recorded units through the player's fallbacks, never noise or silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "syllable/tvTradut.h"
#include "syllable/tvinter.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSom = fs::path(TEVILA_DATA_ROOT) / "kelmor" / "som";
const char* const kListaDePalavras = "/usr/share/dict/brazilian";

std::vector<uint8_t> leBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The length test comes first because size() is unsigned: for a name shorter than the ending the
// subtraction would wrap and compare would throw.
bool terminaEm(const std::string& s, std::string_view fim) {
    return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// A missing name that the player can take no further: it plays nothing.
bool semSaida(std::string nome) {
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t k = nome.size();
    if (k <= 2) return false;  // noise, counted on its own
    // A name ending in a vowel or a glide can still be split, as "$pa" into "$p" and "$a", so it
    // has a way out.
    if (std::string_view("AEIOUWY").find(nome.back()) != std::string_view::npos) return false;
    // A circumflex name splits only if more than one letter stands before the mark: "$ACIRC" has 6
    // characters and ends here, while "$PACIRC" has 7 and goes on to "$p" and "$aCIRC".
    if (terminaEm(nome, "CIRC")) return k <= 6;
    // A tilde name goes on to its circumflex or plain form followed by "$nn". What is left, such
    // as "$kas" or a missing letter "_65", is silent.
    return !terminaEm(nome, "TIL");
}

// pedidos equals achados plus the counts in faltas. Silences and noise bursts stay outside it, and
// mudos counts a part of the missing names.
struct Contagem {
    long palavras = 0, palavrasDiretas = 0;
    long pedidos = 0, achados = 0, ruidos = 0, mudos = 0;
    std::vector<std::string> lacunas;  // words where a letter had no rule
    std::map<std::string, long> faltas;  // missing names and how often
    std::map<std::string, std::string> exemplo;
};

void contaPalavra(const std::string& palavraUtf8, const syllable::ExisteUnidade& existe,
                  Contagem& c) {
    const std::string codigos = syllable::traduzPalavra(plat::utf8ParaCp1252(palavraUtf8));
    // A default unit inside a word says a letter's name mid-word: a gap in
    // the rules. A group of its own ("[ /_b]") is a spelled character.
    for (std::size_t i = codigos.find("/_"); i != std::string::npos; i = codigos.find("/_", i + 2)) {
        // In "[ /_b]" the marker is at i = 2, with "[ " before it and "]" at i + 3, so it passes.
        // In "[ /_X/a]" a "/" stands at i + 3 and the word is a gap.
        const bool grupoProprio = i >= 2 && codigos.compare(i - 2, 2, "[ ") == 0 &&
                                  i + 3 < codigos.size() && codigos[i + 3] == ']';
        if (!grupoProprio) {
            // Leaving at the first gap keeps lacunas.size() a count of words, as the failure
            // message reports it.
            c.lacunas.push_back(palavraUtf8 + " -> " + plat::cp1252ParaUtf8(codigos));
            break;
        }
    }
    const auto passos = syllable::passosDosCodigos(codigos, false, existe);
    bool direta = true;
    for (const auto& p : passos) {
        using T = syllable::PassoFala::Tipo;
        if (p.tipo == T::ruido) { ++c.ruidos; direta = false; continue; }
        if (p.tipo == T::silencio) continue;
        ++c.pedidos;
        if (p.achado) { ++c.achados; continue; }
        direta = false;
        if (semSaida(p.nome)) ++c.mudos;
        // The count is compared before it is raised, so exemplo keeps the first word that asked
        // for the name.
        if (c.faltas[p.nome]++ == 0) c.exemplo[p.nome] = palavraUtf8;
    }
    ++c.palavras;
    if (direta) ++c.palavrasDiretas;
}

TEST(CoberturaDaVoz, EveryWordOfTheWordListReachesRecordedUnits) {
    if (!fs::exists(kListaDePalavras)) GTEST_SKIP() << "no word list at " << kListaDePalavras;
    ASSERT_TRUE(syllable::carregaRegras((kSom / "difones" / "regras.rgr").string()));
    // The exceptions must be loaded after the rules, because loading rules empties the exception
    // table.
    ASSERT_TRUE(syllable::carregaExcecoes((kSom / "difones" / "portug.exc").string()));
    const auto indice = syllable::leIndice(leBytes(kSom / "difones" / "DIFONES2.IND"));
    ASSERT_FALSE(indice.empty());
    std::set<std::string> letras;
    for (const auto& e : fs::directory_iterator(kSom / "letras"))
        letras.insert(e.path().stem().string());
    const syllable::ExisteUnidade existe = [&](std::string_view nome) {
        // Letter names must match a file stem in exact case. Unit names are raised to capitals
        // below, so the stressed "$kA" and the plain "$ka" both look for "$KA".
        if (!nome.empty() && nome[0] == '_') return letras.count(std::string(nome)) > 0;
        std::string m(nome);
        for (char& ch : m) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return syllable::buscaIndice(indice, m) != nullptr;
    };

    Contagem c;
    std::ifstream lista(kListaDePalavras);
    for (std::string palavra; std::getline(lista, palavra);)
        if (!palavra.empty()) contaPalavra(palavra, existe, c);
    syllable::liberaTradutor();

    // Without this floor a short or unreadable list would let the zero checks below pass on
    // nothing.
    ASSERT_GT(c.palavras, 100000);
    std::cout << "words: " << c.palavras << ", spoken with no fallback: "
              << 100.0 * c.palavrasDiretas / c.palavras << "%\n"
              << "unit names asked for: " << c.pedidos << ", found directly: "
              << 100.0 * c.achados / c.pedidos << "%\n"
              << "noise bursts: " << c.ruidos << ", silent pieces: " << c.mudos << "\n";
    std::vector<std::pair<long, std::string>> maiores;
    for (const auto& [nome, n] : c.faltas) maiores.push_back({n, nome});
    std::sort(maiores.rbegin(), maiores.rend());
    for (std::size_t i = 0; i < maiores.size() && i < 15; ++i)
        std::cout << "  missing " << maiores[i].second << " x" << maiores[i].first << " (e.g. "
                  << c.exemplo[maiores[i].second] << ")\n";
    for (std::size_t i = 0; i < c.lacunas.size() && i < 10; ++i) std::cout << "  rule gap: " << c.lacunas[i] << "\n";
    EXPECT_TRUE(c.lacunas.empty()) << c.lacunas.size() << " words";
    EXPECT_EQ(c.ruidos, 0);
    EXPECT_EQ(c.mudos, 0);
}

}  // namespace

/*
 * Runs the shipped rules, exceptions and diphone list over real vocabulary instead of a few chosen
 * words. The fixture loads all three into the tts code before each test and releases them
 * afterwards. One test respells and transcribes each word of the system's Brazilian word list,
 * then checks its letters, its phonemes and its neighbouring pairs against the voice. The other
 * reads the exceptions file directly and puts each respelling through the same rules. Both rely on
 * one walk that follows the rules through a word and collects the letters none of them covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/tts/br4.h"
#include "tts/uttsExcessoes.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

namespace {

constexpr const char* kListaPalavras = "/usr/share/dict/brazilian";

class ListaPalavras : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running without data; TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(tts::carregaDicionarios("\\kelmor\\zareltts\\portug.nrl", "\\kelmor\\zareltts\\portug.exc"));
        ASSERT_TRUE(tts::carregaDifones("\\kelmor\\zareltts\\portug.dfn"));
    }
    void TearDown() override {
        tts::liberaRegras();
        tts::zeraExcessoes();
        tts::liberaDifones();
    }
};

// The letters of an upper-case word at which no rule applies.
std::string letrasSemRegra(std::string_view palavra) {
    std::string faltam;
    for (int p = 1; p <= static_cast<int>(palavra.size());) {
        const tts::TRegra* r = tts::buscaRegra(palavra, p);
        if (r == nullptr) faltam += palavra[static_cast<size_t>(p - 1)];
        p += r == nullptr ? 1 : static_cast<int>(r->foco.size());
    }
    return faltam;
}

bool ehFonemaBr4(std::string_view nome) {
    return std::find(std::begin(kFonemasBr4), std::end(kFonemasBr4), nome) != std::end(kFonemasBr4);
}

// Every word of the Brazilian word list: each letter has a rule, each
// phoneme is the voice's, and few neighbouring pairs lack a diphone.
TEST_F(ListaPalavras, EveryWordSpeaksWithTheVoice) {
    std::ifstream lista(kListaPalavras);
    // The word list is an optional system package, so its absence skips the test and doesn't fail
    // it.
    if (!lista) GTEST_SKIP() << kListaPalavras << " is not installed (package wbrazilian)";
    std::string linha;
    int palavras = 0, comPar = 0, pares = 0, paresFaltando = 0, semRegra = 0, estranhos = 0;
    std::map<std::string, int> faltantes;
    while (std::getline(lista, linha)) {
        if (linha.empty()) continue;
        // The list is in UTF-8, while the rules and exceptions work on CP1252, one byte to a
        // letter.
        const std::string palavra = plat::utf8ParaCp1252(linha);
        ++palavras;

        // Upper case has to come first, because the exceptions are looked up in that form. The
        // letters are then checked on the respelling, as that is what the rules receive.
        std::string respelada = tts::maiusculas(palavra);
        tts::buscaExcessao(respelada);
        const std::string faltam = letrasSemRegra(respelada);
        // Every such word is counted, but only the first ten are printed, so a broken rule doesn't
        // flood the output. The total is checked after the loop.
        if (!faltam.empty() && ++semRegra <= 10) ADD_FAILURE() << linha << ": no rule for " << faltam;

        const std::vector<std::string> f = tts::transcreve({"555|" + palavra});
        // Speech starts from silence, so the first pair joins _ to the first phoneme.
        std::string anterior = "_";
        bool faltou = false;
        // Leaves out the first entry, which repeats the token, and the last, which closes the
        // list.
        for (size_t i = 1; i + 1 < f.size(); ++i) {
            // The empty entry at the end of a word counts as silence. Phonemes k, a, z, a are thus
            // checked as _-k, k-a, a-z, z-a and a-_.
            std::string nome = f[i].empty() ? "_" : f[i];
            if (nome[0] == '>') nome.erase(0, 1);
            if (!ehFonemaBr4(nome) && ++estranhos <= 10) ADD_FAILURE() << linha << ": phoneme " << nome;
            ++pares;
            if (!tts::existeDifone(anterior + "-" + nome)) {
                ++paresFaltando;
                ++faltantes[anterior + "-" + nome];
                faltou = true;
            }
            anterior = nome;
        }
        // Adds 1 for the word however many of its pairs are missing.
        comPar += faltou;
    }
    EXPECT_EQ(semRegra, 0);
    EXPECT_EQ(estranhos, 0);
    // A cut or nearly empty list would pass the other checks without proving much.
    EXPECT_GT(palavras, 200000);

    std::vector<std::pair<int, std::string>> piores;
    for (const auto& [par, n] : faltantes) piores.emplace_back(n, par);
    // Sorting through reverse iterators puts the highest counts first.
    std::sort(piores.rbegin(), piores.rend());
    std::cout << palavras << " words, " << comPar << " with a pair the voice lacks ("
              << 100.0 * comPar / palavras << "%); " << paresFaltando << " of " << pares
              << " pairs missing; most often:";
    for (size_t i = 0; i < piores.size() && i < 8; ++i) std::cout << " " << piores[i].second << " " << piores[i].first;
    std::cout << "\n";
    RecordProperty("palavras_com_par_faltando", comPar);
    // Fillers are for the rare foreign spelling, not for ordinary words.
    EXPECT_LT(comPar, palavras / 1000);
}

// Each respelling of the exceptions file converts completely and only to the
// voice's phonemes.
TEST_F(ListaPalavras, RespellingsUseTheRules) {
    std::ifstream exc(TEVILA_DATA_ROOT "/kelmor/zareltts/portug.exc", std::ios::binary);
    ASSERT_TRUE(exc);
    std::string linha;
    int n = 0;
    while (std::getline(exc, linha)) {
        // The file is opened in binary, so the CR of a CRLF line is still there and would count as
        // a letter without a rule.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        const size_t igual = linha.find('=');
        ASSERT_NE(igual, std::string::npos) << linha;
        const std::string alias = tts::maiusculas(linha.substr(igual + 1));
        EXPECT_EQ(alias.find(' '), std::string::npos) << linha;
        EXPECT_EQ(letrasSemRegra(alias), "") << linha;
        std::vector<std::string> f;
        // A stress position of 0 means no stress mark, so the names can be compared with the
        // voice's as they are.
        tts::aplicaRegras(alias, 0, f);
        for (const std::string& nome : f) {
            if (!nome.empty()) {
                EXPECT_TRUE(ehFonemaBr4(nome)) << linha << ": " << nome;
            }
        }
        ++n;
    }
    // The file's lines and the loaded entries must agree; a difference would mean that the loader
    // dropped some.
    EXPECT_EQ(n, tts::numeroExcessoes());
}

}  // namespace

/*
 * Transcribes each word of a tab-separated table and compares its phonemes, and the one marked as
 * stressed, with the expected columns. The rules and exceptions are global, so the fixture loads
 * both before a test and releases them afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tts/uttsExcessoes.h"
#include "tts/uttsPortug.h"

namespace {

// The engine's own data, from its default directory.
class DadosReais : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tts::carregaDicionarios("\\kelmor\\zareltts\\portug.nrl", "\\kelmor\\zareltts\\portug.exc"));
    }
    void TearDown() override {
        tts::liberaRegras();
        tts::zeraExcessoes();
    }
};

// The phonemes of one word, space separated, without the header and end entries.
std::string fonemasDe(const std::string& palavra) {
    const std::vector<std::string> f = tts::transcreve({"555|" + palavra});
    std::string r;
    // Adding 1 to i, rather than subtracting 1 from the size, keeps an empty result from wrapping
    // round to a huge unsigned limit.
    for (size_t i = 1; i + 1 < f.size(); ++i) {
        if (f[i].empty()) continue;
        if (!r.empty()) r += ' ';
        r += f[i];
    }
    return r;
}

TEST_F(DadosReais, PronunciationTable) {
    std::ifstream tabela(TEVILA_SOURCE_DIR "/tests/tts/pronuncia.tsv");
    ASSERT_TRUE(tabela);
    std::string linha;
    int palavras = 0;
    while (std::getline(tabela, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::istringstream campos(linha);
        std::string palavra, fonemas, tonico;
        ASSERT_TRUE(std::getline(campos, palavra, '\t') && std::getline(campos, fonemas, '\t') &&
                    std::getline(campos, tonico))
            << linha;
        const std::string obtidos = fonemasDe(plat::utf8ParaCp1252(palavra));
        EXPECT_EQ(obtidos, fonemas) << palavra;
        std::string marcado = "-";
        // Runs at most once, for the first ">": "k >a k" gives "a". A word without a mark keeps
        // "-", which the table must then show.
        for (size_t p = obtidos.find('>'); p != std::string::npos; p = std::string::npos)
            marcado = obtidos.substr(p + 1, obtidos.find(' ', p) - p - 1);
        EXPECT_EQ(marcado, tonico) << palavra;
        ++palavras;
    }
    // Keeps an empty or shortened table from passing unnoticed.
    EXPECT_GE(palavras, 300);
}

}  // namespace

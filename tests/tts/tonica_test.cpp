/*
 * Checks tts::posicaoTonica against a table of words and the expected 1-based position of the
 * stressed vowel, with 0 where a word has no vowel, as in "brr" or the empty string.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/cp1252.h"
#include "tts/uttsTonica.h"

using namespace plat::literais;

namespace {

TEST(PosicaoTonica, FollowsAccentsEndingsAndDigraphs) {
    // Positions count bytes, so accented words need the one-byte _cp form: the stressed e of
    // "cinqüenta" is at 6, but would be at 7 in UTF-8. A u after g or q is passed over: "guia"
    // gives 3, "rua" 2.
    const std::pair<std::string_view, int> casos[] = {
        {"casa", 2},     {"amor", 3},      {"parque", 2},  {"papel", 4},
        {"continua", 7}, {"feliz", 4},     {"dia", 2},     {"cantar", 5},
        {"boa", 2},      {"jardim", 5},    {"causa", 2},   {"bom", 2},
        {"seguida", 5},  {"algum", 4},     {"livro", 2},   {"falam", 2},
        {"meu", 2},      {"homem", 2},     {"urubu", 5},   {"item", 1},
        {"aqui", 4},     {"homens", 4},    {"pai", 2},     {"quase", 3},
        {"fui", 2},      {"guerra", 3},    {"rua", 2},     {"igual", 4},
        {"café"_cp, 4},  {"lápis"_cp, 2},  {"pão"_cp, 2},  {"órgão"_cp, 4},
        {"xyz", 2},      {"brr", 0},       {"CASA", 2},    {"PÃO"_cp, 2},
        {"", 0},         {"guia", 3},      {"qui", 3},     {"linguiça"_cp, 6},
        {"a", 1},        {"s", 0},         {"tem", 2},     {"cinqüenta"_cp, 6},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing word.
    for (const auto& [palavra, posicao] : casos) EXPECT_EQ(tts::posicaoTonica(palavra), posicao) << palavra;
}

}  // namespace

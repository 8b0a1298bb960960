/*
 * Checks both directions of the conversion between UTF-8 and CP1252: the _cp literal on constants,
 * and the two functions on strings built at run time.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace plat::literais;

TEST(Cp1252Literal, AccentedLettersBecomeSingleBytes) {
    // Being constexpr, the literal has to be converted by the compiler.
    constexpr std::string_view s = "Função diretório"_cp;
    EXPECT_EQ(s, std::string_view("Fun\xE7\xE3o diret\xF3rio"));
    // The view is followed by a NUL, so data() also works as a C string.
    EXPECT_EQ(s.data()[s.size()], '\0');
    EXPECT_EQ("€“”"_cp, std::string_view("\x80\x93\x94"));
}

TEST(Cp1252Conversion, RoundTripsEveryDefinedByte) {
    std::string todos;
    // Starts at 1, leaving NUL out, and includes bytes such as 0x81 to which CP1252 gives no
    // character.
    for (int c = 1; c < 256; ++c) todos.push_back(static_cast<char>(c));
    EXPECT_EQ(plat::utf8ParaCp1252(plat::cp1252ParaUtf8(todos)), todos);
}

TEST(Cp1252Conversion, Utf8EdgeCases) {
    struct Caso { std::string entrada, esperado; };
    const Caso casos[] = {
        {"ol\xC3\xA1", "ol\xE1"},          // valid UTF-8
        {"ol\xE1", "ol\xE1"},              // already CP1252: kept as bytes
        {"\xE2\x82\xAC", "\x80"},          // euro sign
        {"\xE4\xB8\xAD", "?"},             // valid, no CP1252 form
        {"\xC3", "\xC3"},                  // cut sequence at the end
        {"\xC0\xAF", "\xC0\xAF"},          // overlong form is not UTF-8
    };
    for (const auto& c : casos) EXPECT_EQ(plat::utf8ParaCp1252(c.entrada), c.esperado) << c.entrada;
    EXPECT_TRUE(plat::utf8Valido("a\xC3\xA7"));
    EXPECT_FALSE(plat::utf8Valido("a\xE7"));
}

/*
 * Runs the text normaliser over whole sentences and then over its building blocks. preprocessa is
 * compared with exact output, doubled and trailing blanks included, while the number,
 * character-name and case functions are called directly with their edge values. The abbreviation
 * table is global state in tts: the fixture writes a file in its own folder, loads it, and clears
 * the table after each test. Engine text is CP1252, so accented literals carry the _cp suffix, and
 * a bare escape such as \x96 is already a code page byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "tests/tts/texto_temp.h"
#include "tts/uttsPreproc.h"

using namespace plat::literais;

namespace {

// Writes an abbreviations file in a fresh temporary folder.
class Abreviaturas : public ::testing::Test {
protected:
    PastaTemp pasta;
    void TearDown() override { tts::carregaAbreviaturas(""); }  // leave the table empty
    // A failed ASSERT returns from this helper only, so the calling test goes on with whatever
    // table is then loaded.
    void carrega(std::string_view conteudo) {
        ASSERT_TRUE(tts::carregaAbreviaturas(pasta.escreve("teste.abr", conteudo)));
    }
};

struct Caso {
    std::string_view entrada, saida;
};

TEST_F(Abreviaturas, NormalisesTheReferenceTexts) {
    // Covers a comment line, blanks round the equals sign, both line endings and a mixed-case key.
    // "Dr" in a text still finds DR, because case is ignored.
    carrega("; comment\nDR = doutor\r\nAv=avenida\n");
    // Small changes of form pick another reading. In 1.500,50 the point groups thousands, but
    // 1.0000 has four digits after it, so the point is spoken and the zeros are read singly. A
    // fraction starting with zero is also read digit by digit: 3,14 ends in "quatorze", 3,05 in
    // "zero cinco". A leading hyphen is "menos", while one between digits is "traço" and splits
    // the number into digits. "Dr." at the end of the text stays, since an abbreviation needs a
    // blank after its point.
    const Caso casos[] = {
        {"O Dr. Silva tem 3 filhos e 1.500,50 reais!"_cp,
         "O doutor Silva tem três  filhos e mil e quinhentos vírgula cinqüenta  reais!"_cp},
        {"Av. Paulista", "avenida Paulista"},
        {"Dr.", "Dr."},
        {"Sra. Dr. Lia", "Sra. doutor Lia"},
        {"1234", "mil e duzentos e trinta e quatro "},
        {"1000", "mil  "},
        {"1001000", "um milhão e um mil  "_cp},
        {"999999999999999",
         "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões novecentos e "
         "noventa e nove milhões novecentos e noventa e nove mil e novecentos e noventa e nove "_cp},
        {"12.345.678",
         "doze milhões trezentos e quarenta e cinco mil e seiscentos e setenta e oito "_cp},
        {"1.000 reais", "mil   reais"},
        {"1.0000", "um ponto zero zero zero zero "},
        {"3,14", "três vírgula quatorze "_cp},
        {"3,05", "três vírgula zero cinco "_cp},
        {"-5", "menos cinco "},
        {"10-5", " um zero traço cinco "_cp},
        {"555-1234", " cinco cinco cinco traço um dois três quatro "_cp},
        {"007", "zero zero sete "},
        {"0007º"_cp, "sétimo "_cp},
        {"1a", "um a"},
        {"1a. vez", "primeira  vez"},
        {"3o. lugar", "terceiro  lugar"},
        {"2as. feiras", "segundas  feiras"},
        {"21os.", "vigésimo primeiros "_cp},
        {"70ª"_cp, "septuagésima "_cp},
        {"1999º"_cp, "milésimo nongentésimo nonagésimo nono "_cp},
        {"2000º"_cp, "dois mil  "},
        {"5.", "cinco ."},
        {"5.a", "cinco  ponto a"},
        {"site.com", "site ponto com"},
        {"PMDB", "pêême dêbê"_cp},
        {"www", "dábliudábliudábliu"_cp},
        {"BR-3", "bêérretraçotrês "_cp},  // the word takes the hyphen
        {"a - b", "a , bê"_cp},
        {"a*b", "a asterisco bê"_cp},
        {"fim...", "fim... "},
        {"guarda-chuva", "guarda-chuva"},
        {"não sei"_cp, "não sei"_cp},
        {"a\tb\r\n", "abê"_cp},
        {"x÷y"_cp, "xis vezes ípsilon"_cp},
        {"\x96z", "  zê"_cp},
        {"Ãgua Èta"_cp, "Ãgua  É grave ta"_cp},
        {"0", "zéro"_cp},
        {"x", "xis"},
        {"à"_cp, "A grave"},
        {"5", "cinco"},
        {"?", "interrogação"_cp},
        {"C", " sê"_cp},
        {"\x96", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(tts::preprocessa(c.entrada), c.saida) << c.entrada;
    }
    // Sixteen digits: the first fifteen are one number, the last a number of its own.
    EXPECT_EQ(tts::preprocessa("1234567890123456"),
              tts::preprocessa("123456789012345") + "seis ");
    // A long run is read fifteen digits at a time, unless a hyphen anywhere in it
    // makes it a digit-by-digit run.
    const std::string quinze(15, '7');
    EXPECT_EQ(tts::preprocessa(quinze + quinze + quinze), tts::preprocessa(quinze) + tts::preprocessa(quinze) +
                                                            tts::preprocessa(quinze));
    // The hyphen follows the seventeenth digit, beyond the first group of fifteen, so the whole
    // run must be searched before a group is read.
    EXPECT_EQ(tts::preprocessa("12345678901234567-8"),
              " um dois três quatro cinco seis sete oito nove zero um dois três quatro cinco seis "
              "sete traço oito "_cp);
}

TEST_F(Abreviaturas, LoaderKeepsFileOrderAndItsLimits) {
    carrega("  dr = doutor  \n;AV = comentário\n\nDR = outro\nsem igual\n ÁGUA = aguinha\n"_cp);
    // Six lines give four entries: dr, DR, the line without "=" and ÁGUA. The comment and the
    // blank line take no slot.
    EXPECT_EQ(tts::numeroAbreviaturas(), 4);  // a line without "=" takes a slot
    EXPECT_EQ(tts::buscaAbreviatura("Dr"), "doutor");  // the first of two equal keys wins
    EXPECT_EQ(tts::buscaAbreviatura("av"), "");
    EXPECT_EQ(tts::buscaAbreviatura("água"_cp), "aguinha");  // keys are upper-cased with accents
    EXPECT_EQ(tts::buscaAbreviatura("sem igual"), "");  // a line without "=" never matches
    EXPECT_EQ(tts::buscaAbreviatura(""), "");

    // A reload replaces the whole table; an empty expansion behaves as absent.
    carrega("AV=avenida\nDR=\n");
    EXPECT_EQ(tts::buscaAbreviatura("DR"), "");
    // With no expansion for DR the word is spelled and its point kept, while Av. in the same text
    // is still replaced.
    EXPECT_EQ(tts::preprocessa("Dr. Av. Rio"), " dêérre. avenida Rio"_cp);

    // Expansions are cut at 999 characters; lines past 2000 entries are ignored.
    std::string grande = "LONGA=" + std::string(1500, 'a') + "\n";
    for (int i = 0; i < tts::kMaxAbreviaturas + 10; ++i) grande += "K" + std::to_string(i) + "=v\n";
    carrega(grande);
    EXPECT_EQ(tts::numeroAbreviaturas(), tts::kMaxAbreviaturas);
    EXPECT_EQ(tts::buscaAbreviatura("LONGA").size(), 999u);
    // LONGA takes the first slot, so K0 to K1998 fill the other 1999 and K1999 is the first line
    // dropped.
    EXPECT_EQ(tts::buscaAbreviatura("K1998"), "v");
    EXPECT_EQ(tts::buscaAbreviatura("K1999"), "");

    // A failed load also empties the table: the 2000 entries loaded above are gone.
    EXPECT_FALSE(tts::carregaAbreviaturas(pasta.caminho("falta.abr")));
    EXPECT_EQ(tts::numeroAbreviaturas(), 0);
}

TEST_F(Abreviaturas, AcronymFoundInTheTableIsExpandedNotSpelled) {
    carrega("PQ = parque\n");
    // The point goes away with the abbreviation, leaving one blank before the next word.
    EXPECT_EQ(tts::preprocessa("PQ. Lage"), "parque Lage");
    EXPECT_EQ(tts::preprocessa("PQ.com"), "PQ ponto com");  // found, but no space after the point
    // Without a point the expansion is not used, and PQ is spelled like an acronym that is not in
    // the table.
    EXPECT_EQ(tts::preprocessa("PQ Lage"), "pêquê Lage"_cp);
}

TEST(Extenso, CardinalsAndOrdinals) {
    // A scale word keeps a trailing blank when the groups below it are zero, as in "mil " against
    // "mil e um". One thousand is plain "mil", but one million keeps its "um". The last row has
    // sixteen digits; dropping the first leaves fourteen zeros and a 1.
    const std::pair<int64_t, std::string_view> cardinais[] = {
        {0, "zero"}, {7, "sete"}, {15, "quinze"}, {21, "vinte e um"}, {100, "cem"},
        {101, "cento e um"}, {115, "cento e quinze"}, {150, "cento e cinqüenta"_cp},
        {200, "duzentos"}, {1000, "mil "}, {1001, "mil e um"},
        {1100, "mil e cem"}, {2021, "dois mil e vinte e um"}, {100000, "cem mil "},
        {1000000, "um milhão "_cp}, {2000000, "dois milhões "_cp},
        {1000001, "um milhão e um"_cp}, {1000000000, "um bilhão "_cp},
        {1000000000000, "um trilhão "_cp},
        {1000000000000001, "um"},  // only the last fifteen digits count
    };
    for (const auto& [v, palavras] : cardinais) EXPECT_EQ(tts::cardinalPorExtenso(v), palavras) << v;
    EXPECT_EQ(tts::cardinalPorExtenso(-3), "menos três"_cp);

    // Leading zeros add no word, and an all-zero group gives nothing at all, unlike the number 0,
    // which is "zero".
    EXPECT_EQ(tts::centenaPorExtenso("070"), "setenta");
    EXPECT_EQ(tts::centenaPorExtenso("000"), "");
    // The second argument counts groups of three digits from the left, starting at 0: in fifteen
    // digits, group 2 is the millions and group 4 the units.
    EXPECT_EQ(tts::grupoPorExtenso("000000001000000", 2), "um milhão "_cp);
    EXPECT_EQ(tts::grupoPorExtenso("000000000000005", 4), "cinco");

    // Every part of a compound ordinal takes the gender, as 1999 with 'f' shows. 1999 is still an
    // ordinal, but 0 and 2000 come out as cardinals, and there the gender changes nothing.
    const std::tuple<char, int64_t, std::string_view> ordinais[] = {
        {'m', 1, "primeiro"}, {'f', 2, "segunda"}, {'m', 10, "décimo"_cp},
        {'f', 71, "septuagésima primeira"_cp}, {'m', 100, "centésimo"_cp},
        {'m', 1000, "milésimo"_cp}, {'f', 1999, "milésima nongentésima nonagésima nona"_cp},
        {'m', 0, "zero"}, {'f', 2000, "dois mil "},
    };
    for (const auto& [g, v, palavras] : ordinais)
        EXPECT_EQ(tts::ordinalPorExtenso(g, v), palavras) << v;
}

TEST(NomeCaractere, CoversTheCodePage) {
    // These names are not the number words: cardinalPorExtenso(0) gives "zero" without the accent.
    // They may also differ by case, as J and j do.
    EXPECT_EQ(tts::nomeCaractere('0'), "zéro"_cp);
    EXPECT_EQ(tts::nomeCaractere('J'), "jóta"_cp);
    EXPECT_EQ(tts::nomeCaractere('j'), "jota");
    EXPECT_EQ(tts::nomeCaractere('|'), "barra vertical");
    EXPECT_EQ(tts::nomeCaractere(0xBA), "ordinal masculino");
    EXPECT_EQ(tts::nomeCaractere(0xE7), "Cê cedilha"_cp);  // lower case named like its capital
    EXPECT_EQ(tts::nomeCaractere(0xF7), "vezes");
    for (int c : {0, 9, 31, 127, 128, 150, 160, 221, 223, 253, 255})
        EXPECT_EQ(tts::nomeCaractere(static_cast<unsigned char>(c)), "") << c;
    int comNome = 0;
    for (int c = 0; c < 256; ++c) comNome += !tts::nomeCaractere(static_cast<unsigned char>(c)).empty();
    // The count over all 256 codes, 184 in total, catches a name gained or lost at a code the
    // samples above do not test.
    EXPECT_EQ(comNome, 95 + 31 + 29 + 29);
}

TEST(Caixa, IsCodePageAware) {
    // ÿ and ÷ lie among the lower-case letters, but the codes 32 below them are ß and ×, so a
    // plain shift by 32 would change them wrongly. The same holds for × when lowering.
    EXPECT_EQ(tts::maiusculas("ação ÿ ÷ x"_cp), "AÇÃO ÿ ÷ X"_cp);
    EXPECT_EQ(tts::minusculas("AÇÃO × X"_cp), "ação × x"_cp);
}

}  // namespace

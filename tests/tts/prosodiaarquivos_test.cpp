/*
 * Feeds small prosody and diphone files to the loaders and checks the resulting tables, the
 * lookups and the exact messages on standard error. Each case writes its text to disk, loads it
 * through the public function and then reads the global tables in tts. A load replaces what the
 * previous one stored, except for the TABHERTZ values, so the order of loads within a test
 * matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp1252.h"
#include "tts/uttsProsodia.h"

using namespace plat::literais;
namespace fs = std::filesystem;

namespace {

// Writes prosody and diphone files (given in UTF-8, stored as CP1252) in a
// fresh folder, and catches the loader's messages on standard error.
class Arquivos : public ::testing::Test {
protected:
    // The process number keeps test programs running at the same time apart. Tests within one
    // process share the name, so TearDown removes the folder each time.
    fs::path dir = fs::temp_directory_path() / ("prosodia_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        fs::remove_all(dir);
        // Only the diphone list is released here. The prosody tables outlive the test, so a test
        // that reads them loads its own text first.
        tts::liberaDifones();
    }
    std::string escreve(std::string_view utf8, std::string_view nome = "teste.pro") {
        const fs::path f = dir / nome;
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // loader opens it. Binary mode keeps the line endings as written.
        std::ofstream(f, std::ios::binary) << plat::utf8ParaCp1252(utf8);
        return f.string();
    }
    // Loads the text and returns the result; the messages go to mensagens.
    bool carrega(std::string_view utf8) {
        const std::string f = escreve(utf8);
        ::testing::internal::CaptureStderr();
        // Nothing may return between the start and the end of the capture, since googletest allows
        // only one capture of standard error at a time.
        const bool ok = tts::carregaProsodia(f);
        mensagens = ::testing::internal::GetCapturedStderr();
        return ok;
    }
    std::string mensagens;
};

// Mixes CRLF endings, two comment signs, a blank line, blanks round "=" and lower-case codes:
// de=pr is later found as PR.
constexpr std::string_view kCompleto =
    "; comment\r\n"
    "[DURAÇÃO]\r\n"
    "a = 90\r\n"
    "* another comment\r\n"
    "\r\n"
    "s2=80\r\n"
    "[CHAVES]\r\n"
    "de=pr\r\n"
    "ação=xy\r\n"
    "Zebra=ZZ\r\n"
    "último=u\r\n"
    "[PROSÓDIA]\r\n"
    "HERTZ=200\r\n"
    "TABHERTZ=0,10,20,30,40,50,60,70,80,90\r\n"
    "--|XX|..=531\r\n"
    "|XX|=565\r\n";

TEST_F(Arquivos, SectionsLoadInAnyOrder) {
    ASSERT_TRUE(carrega(kCompleto));
    EXPECT_EQ(mensagens, "");
    const auto duracoes = tts::duracoes();
    const auto chaves = tts::chaves();
    const auto regras = tts::regrasProsodia();
    ASSERT_EQ(duracoes.size(), 2u);
    EXPECT_EQ(tts::duracaoFonema("a"), 90);
    EXPECT_EQ(tts::duracaoFonema("s2"), 80);
    EXPECT_EQ(tts::hertz, 200);
    EXPECT_EQ(tts::tabHertz[9], 90);
    ASSERT_EQ(regras.size(), 2u);
    EXPECT_TRUE(regras[0] == (tts::TProsodia{"--", "XX", "..", "531"}));

    // The same entries with the sections and the keywords in reverse. The keywords still compare
    // equal because their table is sorted; the tone rules keep file order, so their two lines are
    // not swapped here.
    ASSERT_TRUE(carrega(
        "[PROSÓDIA]\nHERTZ=200\nTABHERTZ=0,10,20,30,40,50,60,70,80,90\n--|XX|..=531\n|XX|=565\n"
        "[CHAVES]\núltimo=u\nZebra=ZZ\nação=xy\nde=pr\n"
        "[DURAÇÃO] \t\na=90\ns2=80\n"));
    EXPECT_EQ(tts::duracoes().size(), duracoes.size());
    EXPECT_EQ(tts::duracaoFonema("s2"), 80);
    EXPECT_TRUE(tts::chaves() == chaves);
    EXPECT_TRUE(tts::regrasProsodia() == regras);
}

TEST_F(Arquivos, KeywordsAreUpperCaseAndFoundInAnyCase) {
    ASSERT_TRUE(carrega(kCompleto));
    // Sorted by unsigned bytes: the accented capital comes after Z.
    ASSERT_EQ(tts::chaves().size(), 4u);
    EXPECT_EQ(tts::chaves()[0].palavra, "AÇÃO"_cp);
    // Ú is 0xDA and Z is 0x5A. Compared as signed characters, Ú would be negative and come first.
    EXPECT_EQ(tts::chaves()[3].palavra, "ÚLTIMO"_cp);
    EXPECT_EQ(tts::buscaChave("Último"_cp), "U");
    EXPECT_EQ(tts::buscaChave("de"), "PR");
    EXPECT_EQ(tts::buscaChave("zEBRA"), "ZZ");
    EXPECT_EQ(tts::buscaChave("aÇão"_cp), "XY");
    EXPECT_EQ(tts::buscaChave("AÇÃO"_cp), "XY");
    // Case is ignored but accents are not: without them the word is a different key.
    EXPECT_EQ(tts::buscaChave("acao"), "");
    EXPECT_EQ(tts::buscaChave(""), "");
}

TEST_F(Arquivos, MissingFileOrSectionIsReported) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(tts::carregaProsodia((dir / "none.pro").string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Configuração da prosódia não foi achada\n");

    // All three headers must be present, spelled with their accents and in capitals; [DURACAO] and
    // [prosódia] count as absent. The sections themselves may be empty, as the last load shows.
    struct Caso {
        std::string_view texto, mensagem;
    } casos[] = {
        {"[CHAVES]\n[PROSÓDIA]\n", "Duração dos difones errada ou ausente\n"},
        {"[DURACAO]\n[CHAVES]\n[PROSÓDIA]\n", "Duração dos difones errada ou ausente\n"},
        {"[DURAÇÃO]\n[PROSÓDIA]\n", "Prosódia: palavras chaves ausentes\n"},
        {"[DURAÇÃO]\n[CHAVES]\n[prosódia]\n", "Prosódia: especificações ausentes\n"},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(carrega(c.texto)) << c.texto;
        EXPECT_EQ(mensagens, c.mensagem) << c.texto;
    }
    EXPECT_TRUE(carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"));
}

TEST_F(Arquivos, DurationLines) {
    // A bad number is shown, stored as 100, and loading goes on.
    ASSERT_TRUE(carrega("[DURAÇÃO]\nx=9x\nlh=75\nabc=40\nlh=99\n[CHAVES]\n[PROSÓDIA]\n"));
    EXPECT_EQ(mensagens, "Configuração da prosódia: fonema errado: x=9x\n");
    EXPECT_EQ(tts::duracaoFonema("x"), 100);
    EXPECT_EQ(tts::duracaoFonema("lh"), 75);  // the first entry wins
    // Phoneme names are matched with their case, and a name that is not in the table lasts 100.
    EXPECT_EQ(tts::duracaoFonema("LH"), 100);
    // Names are cut to two characters.
    EXPECT_EQ(tts::duracaoFonema("ab"), 40);
    // The cut applies when the line is stored, not when a name is looked up: abc=40 is kept as
    // "ab", so "abc" finds nothing.
    EXPECT_EQ(tts::duracaoFonema("abc"), 100);

    // A line without "=" ends the load; the tables keep what came before.
    EXPECT_FALSE(carrega("[DURAÇÃO]\na=90\nb 70\nc=60\n[CHAVES]\n[PROSÓDIA]\n"));
    EXPECT_EQ(mensagens, "Configuração da prosódia: fonema errado: b 70\n");
    EXPECT_EQ(tts::duracaoFonema("a"), 90);
    // This is the default again: c=60 comes after the faulty line and was not stored.
    EXPECT_EQ(tts::duracaoFonema("c"), 100);
}

TEST_F(Arquivos, ToneRuleKeys) {
    // The bars decide which field a name fills: none before it means the previous token, one the
    // current, two the next. Each name is cut to three characters, and a fourth field is dropped.
    // The key ends at the first "=", so the last row keeps "5A1=2" as its value, in capitals.
    struct Caso {
        std::string_view linha;
        tts::TProsodia regra;
    } casos[] = {
        {"XX=123", {"XX", "", "", "123"}},
        {"|XX=123", {"", "XX", "", "123"}},
        {"||XX=123", {"", "", "XX", "123"}},
        {"  a|b|c  =  ?44 ", {"A", "B", "C", "?44"}},
        {"ABCD|EFGH|IJKL|MNO=1", {"ABC", "EFG", "IJK", "1"}},
        {"=555", {"", "", "", "555"}},
        {"|xx|..=5a1=2", {"", "XX", "..", "5A1=2"}},
    };
    for (const Caso& c : casos) {
        // The rule ends the file without a line break and must still be read.
        ASSERT_TRUE(carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n" + std::string(c.linha)))
            << c.linha;
        ASSERT_EQ(tts::regrasProsodia().size(), 1u) << c.linha;
        EXPECT_TRUE(tts::regrasProsodia()[0] == c.regra)
            << c.linha << ": " << tts::regrasProsodia()[0].anterior << "|"
            << tts::regrasProsodia()[0].atual << "|" << tts::regrasProsodia()[0].seguinte << "="
            << tts::regrasProsodia()[0].valor;
    }
}

TEST_F(Arquivos, PitchScale) {
    // The names of both settings are accepted in lower case, blanks round the numbers are skipped,
    // and the eleventh value is ignored.
    ASSERT_TRUE(carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\nhertz= 180 \n"
                        "tabhertz=1, 2,3,4,5,6,7,8,9,10,11\n"));
    EXPECT_EQ(tts::hertz, 180);
    EXPECT_EQ(tts::tabHertz, (std::array<int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // HERTZ goes back to 230 at every load; TABHERTZ keeps its values.
    ASSERT_TRUE(carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"));
    EXPECT_EQ(tts::hertz, 230);
    EXPECT_EQ(tts::tabHertz[9], 10);

    // The first value holds letters O instead of zeros. A scale with fewer than ten numbers, or
    // with one that is not a number, is refused as a whole.
    const std::string_view errados[] = {
        "HERTZ=2OO", "HERTZ=", "TABHERTZ=1,2,3", "TABHERTZ=1,2,3,4,5,6,7,8,9,X", "|XX|.. 531",
    };
    for (std::string_view linha : errados) {
        // A valid rule follows the faulty line. The table stays empty, which shows that loading
        // stops there, whereas a bad number in a duration line lets it go on.
        EXPECT_FALSE(carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n" + std::string(linha) +
                             "\n|XX|=565\n"))
            << linha;
        EXPECT_EQ(mensagens, "Configuração da prosódia: chave errada: " + std::string(linha) + "\n");
        EXPECT_TRUE(tts::regrasProsodia().empty());
    }
}

TEST_F(Arquivos, TablesKeepTheirSize) {
    std::string texto = "[DURAÇÃO]\n";
    for (int i = 0; i < 120; ++i) texto += std::to_string(i % 100) + "=" + std::to_string(i) + "\n";
    texto += "[CHAVES]\n";
    for (int i = 0; i < 1010; ++i) texto += "w" + std::to_string(i) + "=AB\n";
    texto += "[PROSÓDIA]\n";
    // Cut to three characters, X100 to X109 all become X10. Reaching 300 rules therefore shows
    // that repeated keys each take a slot.
    for (int i = 0; i < 310; ++i) texto += "|X" + std::to_string(i) + "=555\n";
    ASSERT_TRUE(carrega(texto));
    EXPECT_EQ(mensagens, "");
    EXPECT_EQ(tts::duracoes().size(), 100u);
    EXPECT_EQ(tts::chaves().size(), 1000u);
    EXPECT_EQ(tts::regrasProsodia().size(), 300u);
    // The limit follows file order, not sorted order: W1000 sorts before W999, yet W999 is the
    // thousandth line and is the one kept.
    EXPECT_EQ(tts::buscaChave("W999"), "AB");
    EXPECT_EQ(tts::buscaChave("W1000"), "");
}

TEST_F(Arquivos, DiphoneFileSyntax) {
    // Names may be parted by a hyphen or by blanks, and words after the second are ignored. A line
    // with no separator, such as s2_y or g, is a pair with an empty second name; -k has an empty
    // first one.
    const std::string f = escreve(
        "; comment\n! comment\n* comment\n\n"
        "a-b\n  c d  \ne\tf extra words\ns2_y\ng\n@--__\nR2-T\n-k\n",
        "teste.dfn");
    ASSERT_TRUE(tts::carregaDifones(f));
    // Case is ignored for diphones, unlike for durations: R2-T is found as r2-t, and A-B finds
    // a-b. The order of the two names counts, so b-a is absent.
    struct Caso {
        std::string_view par;
        bool existe;
    } casos[] = {
        {"a-b", true}, {"c-d", true}, {"e-f", true},   {"s2_y-", true},
        {"g-", true},  {"@-__", true}, {"r2-t", true}, {"A-B", true},
        {"-k", true},  {"b-a", false}, {"e-extra", false}, {"", false},
        {"s2-_", false}, {"; comment", false}, {"!-", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(tts::existeDifone(c.par), c.existe) << c.par;

    tts::liberaDifones();
    EXPECT_FALSE(tts::existeDifone("a-b"));
    EXPECT_FALSE(tts::carregaDifones((dir / "none.dfn").string()));
    EXPECT_FALSE(tts::existeDifone("a-b"));
}

}  // namespace

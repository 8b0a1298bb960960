#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/cp1252.h"
#include "tests/tts/br4.h"
#include "tts/uttsProsodia.h"

using namespace plat::literais;
namespace fs = std::filesystem;
using tts::ListaTexto;

namespace {

constexpr std::string_view kProsodia =
    "[DURAÇÃO]\n"
    "a=100\ne=100\ni=60\nk=80\nr2=50\n__=200\n"
    "[CHAVES]\n"
    "de=PR\nk=A\n"
    "[PROSÓDIA]\n"
    "HERTZ=230\n"
    "TABHERTZ=0,50,60,70,80,100,120,140,160,180\n"
    "|XX|..=531\n"
    "|PR|=?44\n"
    "|SH|=7\n"
    "|LG|=12345\n"
    "--|XX|=576\n"
    "|..|=?00\n";

constexpr std::string_view kDifones =
    "_-_\n_-a\n_-k\n_-i\n_-e\n_-r2\na-_\na-k\nk-a\na-y\na-i\ni-a\ni-_\nr2-_\nr2-y\n";

// A small voice: durations, two keywords, tone rules and a few diphones.
class Prosodia : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("prosodia5_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        carrega(kProsodia);
        std::ofstream(dir / "t.dfn", std::ios::binary) << kDifones;
        ASSERT_TRUE(tts::carregaDifones((dir / "t.dfn").string()));
        tts::geraProsodia({""}, 1, 1);  // no phoneme name left from other tests
    }
    void TearDown() override {
        fs::remove_all(dir);
        tts::liberaDifones();
    }
    void carrega(std::string_view utf8) {
        std::ofstream(dir / "t.pro", std::ios::binary) << plat::utf8ParaCp1252(utf8);
        ASSERT_TRUE(tts::carregaProsodia((dir / "t.pro").string()));
    }
};

TEST_F(Prosodia, Tokens) {
    struct Caso {
        std::string_view texto;
        ListaTexto tokens;
    } casos[] = {
        {"", {"[--]"}},
        {"   ", {"[--]"}},
        {"Casa.", {"[--]", "[XX]Casa", "[..].", "[--]"}},
        {"sim? oi!", {"[--]", "[XX]sim", "[??]?", "[--]", "[XX]oi", "[!!]!", "[--]"}},
        {"a, de", {"[--]", "[XX]a", "[,,],", "[PR]de"}},
        {"ah... sim", {"[--]", "[XX]ah", "[.-].", "[--]", "[XX]sim"}},
        {"..", {"[--]", "[.-].", "[--]"}},
        {"3-x'", {"[--]", "[33]3", "[--]-", "[XX]x", "['']'"}},
        {"DE ação Ünica"_cp,
         {"[--]", "[PR]DE", std::string("[XX]ação"_cp), std::string("[XX]Ünica"_cp)}},
        {"Äb"_cp, {"[--]", std::string("[ÄÄ]Ä"_cp), "[XX]b"}},
        // A one-letter keyword code keeps the whole word.
        {"k", {"[--]", "[A ]k"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(tts::separaPalavras(c.texto), c.tokens) << c.texto;
}

TEST_F(Prosodia, ToneCodes) {
    const ListaTexto tokens = tts::separaPalavras("casa de pedra.");
    EXPECT_EQ(tts::atribuiCodigos(tokens, true),
              (ListaTexto{"555|", "576|casa", "644|de", "531|pedra", "100|.", "555|"}));
    EXPECT_EQ(tts::atribuiCodigos(tokens, false),
              (ListaTexto{"555|", "555|casa", "555|de", "555|pedra", "555|.", "555|"}));
    // "?" takes the third tone of the entry before, "5" for the first entry.
    // Values of other lengths are made three characters long, blanks giving
    // no tone. Empty entries are passed over.
    EXPECT_EQ(tts::atribuiCodigos({"[PR]de", "", "[PR]de", "[SH]x", "[PR]de", "[LG]y", "[PR]de"},
                                  true),
              (ListaTexto{"544|de", "444|de", "7  |x", " 44|de", "123|y", "344|de"}));

    carrega("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n");
    EXPECT_EQ(tts::atribuiCodigos(tokens, true),
              (ListaTexto{"555|", "555|casa", "555|de", "555|pedra", "555|.", "555|"}));
}

TEST_F(Prosodia, LinesOfOneWord) {
    const ListaTexto fonemas{";565|kaka", "k", ">a", "k", "a", ""};
    EXPECT_EQ(tts::geraProsodia(fonemas, 1, 1),
              (ListaTexto{";kaka", "k 80 50 230", "a 145 80 276", "k 116", "a 145 50 230", ""}));
    // The factors scale pitch and duration, truncating.
    EXPECT_EQ(tts::geraProsodia({";161|a", "a", ""}, 1.5, 0.333),
              (ListaTexto{";a", "a 33 50 172", ""}));
    // A stressed first phoneme takes the second tone and no first one.
    EXPECT_EQ(tts::geraProsodia({";564|ka", ">k", "a", ""}, 1, 1),
              (ListaTexto{";ka", "k 116 80 276", "a 145 50 184", ""}));

    carrega(std::string(kProsodia) + "TABHERTZ=0,0,0,0,0,0,0,0,0,0\n");
    EXPECT_EQ(tts::geraProsodia(fonemas, 1, 1),
              (ListaTexto{";kaka", "k 80", "a 145", "k 116", "a 145", ""}));
}

// The duration field of every phoneme line.
std::vector<int> milissegundos(const ListaTexto& linhas) {
    std::vector<int> ms;
    for (const std::string& l : linhas) {
        if (l.empty() || l[0] == ';') continue;
        std::istringstream in(l);
        std::string nome;
        int d = 0;
        in >> nome >> d;
        ms.push_back(d);
    }
    return ms;
}

TEST_F(Prosodia, LongWordsShortenOnlyBeforeTheStress) {
    struct Caso {
        std::size_t letras;
        int antes;
    } casos[] = {{15, 48}, {13, 48}, {12, 54}, {9, 54}, {8, 60}, {1, 60}};
    for (const Caso& c : casos) {
        const ListaTexto fonemas{";000|" + std::string(c.letras, 'x'), "i", ">a", "i", ""};
        EXPECT_EQ(milissegundos(tts::geraProsodia(fonemas, 1, 1)),
                  (std::vector<int>{c.antes, 145, 87}))
            << c.letras;
    }
    // "¨" ends the lengthened stretch; both marks may stand together.
    EXPECT_EQ(milissegundos(tts::geraProsodia(
                  {";000|kakaka", ">k", "a", "\xA8k", "a", ">\xA8k", "a", ""}, 1, 1)),
              (std::vector<int>{116, 145, 80, 100, 116, 145}));
}

TEST_F(Prosodia, Pauses) {
    struct Caso {
        std::string_view entrada;
        double velocidade;
        std::string_view linha;
    } casos[] = {
        {"_ 300", 0.5, "_ 150"}, {"_", 1, "_ 100"},      {"__", 1, "_ 200"},
        {"_.", 2, "_ 200"},      {"_  42 ", 1, "_ 42"},  {"_ x", 1, "_ 100"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tts::geraProsodia({";000|", std::string(c.entrada)}, 1, c.velocidade),
                  (ListaTexto{";", std::string(c.linha)}))
            << c.entrada;
    // The pause that follows its token's header takes the first tone.
    EXPECT_EQ(tts::geraProsodia({";500|.", "_."}, 1, 1), (ListaTexto{";.", "_ 100 50 230"}));
}

TEST_F(Prosodia, FillersWhereTheVoiceLacksADiphone) {
    struct Caso {
        ListaTexto fonemas;
        ListaTexto linhas;
        double velocidade = 1;
    } casos[] = {
        // a-k exists: nothing added.
        {{";000|ak", "a", "k", ""}, {";ak", "a 100", "k 80", ""}},
        // i-k is missing, i-y too: a silence.
        {{";000|ik", "i", "k", ""}, {";ik", "i 60", "_ 50", "k 80", ""}},
        // a-e is missing, a-y exists: the glide.
        {{";000|ae", "a", "e", ""}, {";ae", "a 100", "y 50", "e 100", ""}},
        // After r2 the silence wins over the glide; the filler takes no factor.
        {{";000|r2k", "r2", ">k", ""}, {";r2k", "r2 100", "_ 50", "k 232", ""}, 2},
        // Across a word end the pair is the last and the first phoneme.
        {{";000|a", "a", "", ";000|e", "e", ""}, {";a", "a 100", "", ";e", "y 50", "e 100", ""}},
        // A header right after a phoneme checks that phoneme with itself.
        {{";000|a", "a", ";000|i", "i", ""}, {";a", "a 100", "y 50", ";i", "i 60", ""}},
    };
    for (const Caso& c : casos) {
        tts::geraProsodia({""}, 1, 1);
        EXPECT_EQ(tts::geraProsodia(c.fonemas, 1, c.velocidade), c.linhas)
            << c.fonemas[0];
    }
    // The last name of one call is the first of the pair in the next: i-k is
    // missing (_-k would not be).
    tts::geraProsodia({";000|i", "i"}, 1, 1);
    EXPECT_EQ(tts::geraProsodia({";000|k", "k", ""}, 1, 1), (ListaTexto{";k", "_ 50", "k 80", ""}));
}

// The shipped files: every phoneme of the voice has its own duration, and the
// diphone list is the voice's.
TEST(DadosProsodia, ShippedFilesDescribeTheVoice) {
    const std::string raiz = TEVILA_DATA_ROOT "/kelmor/zareltts/";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(tts::carregaProsodia(raiz + "portug.pro"));
    ASSERT_TRUE(tts::carregaDifones(raiz + "portug.dfn"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    for (std::string_view n : kFonemasBr4) {
        if (n == "_") continue;
        const bool propria = std::any_of(tts::duracoes().begin(), tts::duracoes().end(),
                                         [&](const tts::TDuracao& d) { return d.fonema == n; });
        EXPECT_TRUE(propria) << n;
        EXPECT_GT(tts::duracaoFonema(n), 0) << n;
    }
    for (const tts::TProsodia& r : tts::regrasProsodia()) EXPECT_EQ(r.valor.size(), 3u) << r.valor;
    EXPECT_TRUE(tts::existeDifone("s2-t"));
    EXPECT_FALSE(tts::existeDifone("an-a"));

    // The voice's own list, where the sources sit beside it.
    std::ifstream tsv(TEVILA_SOURCE_DIR "/../../shared/voices/br4-diphones.tsv");
    std::string a, b;
    while (tsv >> a >> b) EXPECT_TRUE(tts::existeDifone(a + "-" + b)) << a << "-" << b;
    tts::liberaDifones();
}

}  // namespace

// Reading TEVILA.INI: numbers and yes/no values, the file search, the "@"
// expansion and the per-speed settings.
#include <gtest/gtest.h>

#include "console/tvwin.h"
#include "fala_apoio.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "syllable/tvinter.h"
#include "syllable/tvwav.h"

namespace {

using namespace fala_apoio;
using namespace plat::literais;

// The second argument reports whether the whole text was a number, while the result keeps whatever
// prefix could be read. "0X1g" therefore gives 1 and false: the hexadecimal prefix and the 1 are
// taken and the g ends the reading. Leading spaces and a sign are accepted, but a lone "-" or a
// blank gives 0 and false.
TEST(ValorNumerico, ReadsLeadingNumberAndTellsWhetherItWasWhole) {
    struct Caso {
        std::string valor;
        int numero;
        bool completo;
    } casos[] = {
        {"", 0, false},        {"42", 42, true},       {"  42", 42, true},
        {"-7", -7, true},      {"+3", 3, true},        {"$1F", 31, true},
        {"0x10", 16, true},    {"0X1g", 1, false},     {"40x", 40, false},
        {"abc", 0, false},     {" ", 0, false},        {"-", 0, false},
        {"4 2", 4, false},     {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},
        // Too many digits: the reading stops before the overflow.
        {"99999999999", 999999999, false},
    };
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected flag, so a call that leaves it unset fails the
        // check below.
        bool completo = !c.completo;
        EXPECT_EQ(console::valorNumerico(c.valor, &completo), c.numero) << '"' << c.valor << '"';
        EXPECT_EQ(completo, c.completo) << '"' << c.valor << '"';
    }
}

// The first character alone decides, in either case: "nao" is no because of its n, while " n" is
// yes because it starts with a space. Even "0" counts as yes.
TEST(ValorSimNao, OnlyEmptyOrNMeansNo) {
    struct Caso {
        std::string valor;
        bool sim;
    } casos[] = {
        {"", false}, {"n", false}, {"N", false}, {std::string("Não"_cp), false},
        {"nao", false}, {"s", true}, {"Sim", true}, {"yes", true}, {"0", true}, {" n", true},
    };
    for (const Caso& c : casos) EXPECT_EQ(console::valorSimNao(c.valor), c.sim) << c.valor;
}

// An "@" is replaced when it is the first character or stands before a backslash, so "a@b" stays
// as it is. In "@@\x" with c:\p the first goes by the first rule and the second by the other,
// giving c:\pc:\p\x. Inserted text is not scanned again.
TEST(ExpandeArroba, ReplacesLeadingAndBackslashedAt) {
    struct Caso {
        std::string valor, programa, esperado;
    } casos[] = {
        {"@\\som\\", "c:\\prog", "c:\\prog\\som\\"},
        {"x;@\\a", "c:\\prog", "x;c:\\prog\\a"},
        {"@\\a;@\\b", "c:\\p", "c:\\p\\a;c:\\p\\b"},
        {"@", "c:\\p", "c:\\p"},
        {"@@\\x", "c:\\p", "c:\\pc:\\p\\x"},
        {"a@b", "c:\\p", "a@b"},
        {"sem arroba", "c:\\p", "sem arroba"},
        // A program directory holding "@\" is inserted as it is.
        {"@\\som", "c:\\p@\\q", "c:\\p@\\q\\som"},
        {"x@\\y", "@\\@\\", "x@\\@\\\\y"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(console::expandeArroba(c.valor, c.programa), c.esperado) << c.valor;
}

// A Windows directory and a start-up directory, each of which may hold a
// TEVILA.INI.
class Configuracao : public ::testing::Test {
protected:
    // dirInicial is a global of the console, so its old value is kept for TearDown. Both folders
    // start without a TEVILA.INI; a test that writes none runs with no file at all.
    void SetUp() override {
        dirInicialAntigo_ = console::dirInicial;
        console::dirInicial = (pasta_.caminho() / "inicio").string();
        fs::create_directories(pasta_.caminho() / "inicio");
        fs::create_directories(pasta_.caminho() / "windows");
    }
    void TearDown() override { console::dirInicial = dirInicialAntigo_; }

    void noWindows(const std::string& ini) { escreveArquivo(pasta_.caminho() / "windows" / "TEVILA.INI", ini); }
    // Writing replaces the whole file, so a later call in the same test drops the keys of the
    // earlier one.
    void noInicio(const std::string& ini) { escreveArquivo(pasta_.caminho() / "inicio" / "TEVILA.INI", ini); }

    PastaTemporaria pasta_;
    // Must stay declared after pasta_, because its initialiser takes the folder's path from it.
    Ambiente windir_{"TEVILA_WINDIR", (pasta_.caminho() / "windows").string()};
    std::string dirInicialAntigo_;
};

TEST_F(Configuracao, WindowsCopyHidesTheStartUpCopy) {
    noInicio("[TEVILA]\nCHAVE=do inicio\nSO=inicio\n");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "CHAVE"), "do inicio");
    // This copy is written after a first read and still takes effect, so the file search cannot be
    // settled once at the first call. The lower-case names must match the upper-case ones asked
    // for.
    noWindows("[tevila]\nchave=do windows\n");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "CHAVE"), "do windows");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "SO"), "");  // never mixed
}

TEST_F(Configuracao, EmptySectionIsTevilaAndMissingIsEmpty) {
    noInicio("[TEVILA]\nPROG.HTM=navegador\n[OUTRA]\nX=1\n");
    EXPECT_EQ(console::leConfiguracao("", "PROG.HTM"), "navegador");
    EXPECT_EQ(console::leConfiguracao("OUTRA", "Y"), "");
    EXPECT_EQ(console::leConfiguracao("NENHUMA", "X"), "");
}

TEST_F(Configuracao, NoFileAtAllGivesEmptyValues) {
    EXPECT_EQ(console::leConfiguracao("TRADUTOR", "SAPI"), "");
}

TEST_F(Configuracao, AtTakesTheProgramDirectoryOrTheStartUpDirectory) {
    noInicio("[TEVILA]\nPGMTEVILA=c:\\prog\nSOM=@\\som\\\n");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "SOM"), "c:\\prog\\som\\");
    noInicio("[TEVILA]\nSOM=@\\som\\\n");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "SOM"), console::dirInicial + "\\som\\");
    // A PGMTEVILA that itself starts with "@" is not used for other values. SOM goes straight to
    // the start-up directory, without the \x, so the expansion does not have to resolve itself
    // first.
    noInicio("[TEVILA]\nPGMTEVILA=@\\x\nSOM=@\\som\\\n");
    EXPECT_EQ(console::leConfiguracao("TEVILA", "SOM"), console::dirInicial + "\\som\\");
    // Asked for by itself, PGMTEVILA is expanded like any other value.
    EXPECT_EQ(console::leConfiguracao("TEVILA", "PGMTEVILA"), console::dirInicial + "\\x");
}

// The program directory contains "@\" in its middle. Replacing over and over until no "@\" is left
// would insert a new one each time and loop for ever, so one pass over the original value is
// required.
TEST_F(Configuracao, ProgramDirectoryHoldingAtBackslashEnds) {
    noInicio("[TEVILA]\nPGMTEVILA=c:\\a@\\b\n[SINTETIZADOR]\nDIR=x;@\\d;@\\e\n");
    EXPECT_EQ(console::leConfiguracao("SINTETIZADOR", "DIR"), "x;c:\\a@\\b\\d;c:\\a@\\b\\e");
}

// The expanded value joins the start-up directory to \sons\a.txt with backslashes, and
// plat::arquivoExiste has to find the file that was written through fs::path.
TEST_F(Configuracao, ExpandedStartUpDirectoryOpensAsAPath) {
    noInicio("[TEVILA]\nARQ=@\\sons\\a.txt\n");
    escreveArquivo(pasta_.caminho() / "inicio" / "sons" / "a.txt", "x");
    EXPECT_TRUE(plat::arquivoExiste(console::leConfiguracao("", "ARQ")));
}

TEST_F(Configuracao, StartUpCopyServesTheSearchRuleButNotDirLetras) {
    // The voice's own locations default to the installed data.
    noInicio("[TRADUTOR]\nDIRLETRAS=c:\\outro\\\n[SINTETIZADOR]\nDIFONES3=DIFONES2\nPAUSAPONTO3=123\n");
    console::iniciaConsole(3, "");
    // 123 shows that the start-up copy was read, so the unchanged dirLetras below is not simply
    // the result of a file that was missed.
    EXPECT_EQ(console::pausaPonto, 123);
    EXPECT_EQ(console::dirLetras, "c:\\kelmor\\som\\letras\\");
    console::terminaConsole();
}

TEST_F(Configuracao, PerSpeedSettingsAndTheirDefaults) {
    noWindows(
        "[SINTETIZADOR]\n"
        "DIFONES3=ABCDEFGHIJ\nCORTEFON3=40x\nSOBRAFON3=40x\nINTERPAL3=12\n"
        "CORTAFALA3=s\nRAPIDINHO3=n\nPAUSAPONTO3=abc\nPAUSAVIRG3=90\n"
        "DIFONES2=VOZ2\nCORTEFON2=7\nSOBRAFON2=8\nINTERPAL2=x\nCORTAFALA2=n\nRAPIDINHO2=Sim\n"
        "PAUSAPONTO2=300\nPAUSADOISPONTOS2=\n");
    console::carregaAjustesVoz(3);
    EXPECT_EQ(console::velocidade, 3);
    // The bank name is cut to eight characters, from ABCDEFGHIJ to ABCDEFGH.
    EXPECT_EQ(syllable::nomeBanco, "ABCDEFGH");
    EXPECT_EQ(syllable::corte, 40);
    // CORTEFON3 and SOBRAFON3 hold the same "40x" but follow different rules: the cut keeps the
    // leading 40, while the remainder needs a whole number and falls back to 0.
    EXPECT_EQ(syllable::sobra, 0);
    EXPECT_EQ(syllable::intervaloPalavras, 12);
    EXPECT_TRUE(syllable::cortaFala);
    EXPECT_FALSE(syllable::tocaRapido);
    EXPECT_EQ(console::pausaPonto, 250);
    EXPECT_EQ(console::pausaVirgula, 90);
    EXPECT_EQ(console::pausaDoisPontos, 200);

    // Loading another speed has to overwrite each setting, including those without a key.
    // PAUSAVIRG2 is missing, so the comma pause becomes 150 and not the 90 left by speed 3; an
    // empty PAUSADOISPONTOS2 gives the default too.
    console::carregaAjustesVoz(2);
    EXPECT_EQ(syllable::nomeBanco, "VOZ2");
    EXPECT_EQ(syllable::corte, 7);
    EXPECT_EQ(syllable::sobra, 8);
    EXPECT_EQ(syllable::intervaloPalavras, 0);
    EXPECT_FALSE(syllable::cortaFala);
    EXPECT_TRUE(syllable::tocaRapido);
    EXPECT_EQ(console::pausaPonto, 300);
    EXPECT_EQ(console::pausaVirgula, 150);
    EXPECT_EQ(console::pausaDoisPontos, 200);

    console::carregaAjustesVoz(4);  // no keys for this speed
    EXPECT_EQ(syllable::nomeBanco, "");
    EXPECT_EQ(syllable::corte, 0);
}

// Numbers outside what a voice can use fall back as a value that is not a
// number does: a pause longer than 5 s would stall every sentence, and a
// negative cut would read past a unit.
TEST_F(Configuracao, PerSpeedNumbersOutOfRangeTakeTheirDefaults) {
    struct Caso {
        const char* chave;
        const char* valor;
        int esperado;
        // Points at the global that the key fills, so one table can check several settings after
        // the same load.
        const int* lido;
    };
    const Caso casos[] = {
        {"PAUSAPONTO", "99999999", 250, &console::pausaPonto},
        {"PAUSAPONTO", "5001", 250, &console::pausaPonto},
        {"PAUSAPONTO", "5000", 5000, &console::pausaPonto},
        {"PAUSAPONTO", "-1", 250, &console::pausaPonto},
        {"PAUSAPONTO", "0", 0, &console::pausaPonto},
        {"PAUSAVIRG", "86400000", 150, &console::pausaVirgula},
        {"PAUSADOISPONTOS", "-300", 200, &console::pausaDoisPontos},
        {"CORTEFON", "-500", 0, &syllable::corte},
        {"CORTEFON", "99999999", 0, &syllable::corte},
        {"CORTEFON", "11025", 11025, &syllable::corte},
        {"SOBRAFON", "-1", 0, &syllable::sobra},
        {"SOBRAFON", "99999999", 0, &syllable::sobra},
        {"INTERPAL", "99999999", 0, &syllable::intervaloPalavras},
        {"INTERPAL", "-5", 0, &syllable::intervaloPalavras},
        {"INTERPAL", "11025", 11025, &syllable::intervaloPalavras},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + "3=" + c.valor);
        // The file holds just the key under test, rewritten for each case. Both ends of the pause
        // range are covered: 0 and 5000 are kept, -1 and 5001 become 250.
        noWindows(std::string("[SINTETIZADOR]\n") + c.chave + "3=" + c.valor + "\n");
        console::carregaAjustesVoz(3);
        EXPECT_EQ(*c.lido, c.esperado);
    }
}

TEST_F(Configuracao, MalformedFileGivesDefaultsNotACrash) {
    std::string lixo = "[SINTETIZADOR\n=\n[]\nDIFONES3\n\x01\x02\xff=\xfe\n[SINTETIZADOR]]\nPAUSAPONTO3";
    // The text so far ends without a newline, so the 3000 letters extend PAUSAPONTO3 into one line
    // of 3011 characters with no "=". The well-formed section after it must still be found, since
    // its PAUSAVIRG3 is the value checked last.
    lixo += std::string(3000, 'x') + "\n[SINTETIZADOR]\nPAUSAVIRG3=" + std::string(400, '9') + "\n";
    noWindows(lixo);
    console::carregaAjustesVoz(3);
    EXPECT_EQ(console::pausaPonto, 250);
    // A value cut to 254 digits is still not a number that fits.
    EXPECT_EQ(console::pausaVirgula, 150);
}

}  // namespace

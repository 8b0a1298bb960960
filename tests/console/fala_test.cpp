// How fala splits a text into numbers, words and signs, heard through the
// transcript: "_65" is the sound file _65.wav, "som" a sound the voice
// assembled (a word or a number), "clique" the click.
#include <gtest/gtest.h>

#include "console/tvwin.h"
#include "fala_apoio.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "console/TvCrt.h"

namespace {

using namespace fala_apoio;
using namespace plat::literais;
using Eventos = std::vector<std::string>;

class Fala : public ::testing::Test {
protected:
    // The console is started once for the whole suite, so its globals carry over from test to
    // test; SetUp puts back the ones these tests change.
    static void SetUpTestSuite() { console::iniciaConsole(3, ""); }
    static void TearDownTestSuite() { console::terminaConsole(); }

    void SetUp() override {
        console::falaPontuacao = true;
        console::acumulando = false;
        console::acumulado.clear();
    }
    void TearDown() override {
        console::falaPontuacao = true;
        console::acumulando = false;  // later suites speak at once
        console::acumulado.clear();
    }

    // The events of fala(texto), after its own "fala:" line.
    Eventos ouve(std::string_view texto) {
        // Emptied before speaking, so the events returned belong to this call and not to an
        // earlier one in the same test.
        transcricao_.limpa();
        console::fala(texto);
        Eventos e = transcricao_.eventos();
        EXPECT_FALSE(e.empty());
        // A failed EXPECT does not stop the function, and front() on an empty list would be
        // undefined.
        if (!e.empty()) {
            std::string linha = "fala:";
            // The transcript holds UTF-8 and writes a carriage return as a backslash and an r,
            // which keeps one utterance on one line. The expected line is built the same way from
            // the code page 1252 text.
            for (char c : plat::cp1252ParaUtf8(texto)) linha += c == '\r' ? std::string("\\r") : std::string(1, c);
            EXPECT_EQ(e.front(), linha);
            e.erase(e.begin());
        }
        return e;
    }

    PastaTemporaria pasta_;
    Transcricao transcricao_{pasta_.caminho()};
};

struct Caso {
    std::string texto;
    Eventos esperado;
};

// Up to six digits are one number, so "100000" is a single sound, but "1234567" is spelled digit
// by digit, as are digits joined by a minus. Leading zeros are spoken singly: "007" is zero, zero
// and then the 7. A minus before a number is _MENOS, before a letter the plain sign _45.
TEST_F(Fala, SplitsNumbersWordsAndSigns) {
    const Caso casos[] = {
        {"007", {"_zero", "_zero", "som"}},
        {"0", {"_zero"}},
        {"100000", {"som"}},
        {"1234567", {"_49", "_50", "_51", "_52", "_53", "_54", "_55"}},
        {"12-34", {"_49", "_50", "_45", "_51", "_52"}},
        {"-5", {"_MENOS", "som"}},
        {"a-5", {"som", "_MENOS", "som"}},
        {"-x", {"_45", "som"}},
        {"guarda-chuva", {"som", "som"}},
        {"www.casa", {"_119", "_119", "_119", "_46", "som"}},
        {"WwW.", {"_87", "_119", "_87", "_46"}},
        {"casa://x", {"som", "_58", "_47", "_47", "som"}},
        {"*****", {"_42", "_42", "_42", "_42", "clique"}},
        // Each further minus after the fourth clicks and still sounds.
        {"------", {"_45", "_45", "_45", "_45", "clique", "_45", "clique", "_45"}},
        {"a\tb", {"som", "som"}},
        {"a,b", {"som", "_44", "som"}},
        {"(a)", {"_40", "som", "_41"}},
        {"\r", {"_13"}},
        {"#", {"_35"}},
        {std::string("é"_cp), {"som"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ouve(c.texto), c.esperado) << '"' << c.texto << '"';
}

// With the switch off, a full stop still sounds between letters but turns into a silent pause
// before a space. The colon in "a:b" is silent even without a space, and the minus of "1-" still
// sounds.
TEST_F(Fala, PunctuationSoundsOnlyWhenNotPausedWithoutFalaPontuacao) {
    console::falaPontuacao = false;
    const Caso casos[] = {
        {"a.b", {"som", "_46", "som"}},
        {"a. b", {"som", "som"}},
        {"a, b", {"som", "som"}},
        {"a:b", {"som", "som"}},
        {"1-", {"_49", "_45"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ouve(c.texto), c.esperado) << '"' << c.texto << '"';
}

TEST_F(Fala, FullStopBeforeASpacePausesOtherwiseNot) {
    console::pausaPonto = 400;
    auto duracao = [&](std::string_view texto) {
        long long inicio = plat::milissegundos();
        ouve(texto);
        return plat::milissegundos() - inicio;
    };
    // The lower bound holds whatever else ouve spends, while the second text must finish in less
    // than the pause itself, since its full stop has no space after it.
    EXPECT_GE(duracao("casa. bola"), 400);
    EXPECT_LT(duracao("www.bola"), 400);
    // Reloads the settings of the current speed, because the 400 set above would otherwise stay
    // for later tests.
    console::carregaAjustesVoz(console::velocidade);
}

TEST_F(Fala, CollectsWhileAcumulandoAndSpeaksOnEmptyText) {
    console::acumulando = true;
    transcricao_.limpa();
    console::fala("a");
    console::fala("b");
    console::fala(",c");
    // Each piece gets a space in front unless it starts with a sign such as the comma: " a", " b"
    // and ",c" join into " a b,c".
    EXPECT_EQ(console::acumulado, " a b,c");
    EXPECT_TRUE(transcricao_.linhas().empty()) << "collected text is not spoken";
    console::fala("");
    EXPECT_EQ(console::acumulado, "");
    Eventos e = transcricao_.eventos();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front(), "fala: a b,c");
    // Here "a b" comes out as one assembled sound, whereas the tab in "a\tb" gives two.
    EXPECT_EQ(Eventos(e.begin() + 1, e.end()), (Eventos{"som", "_44", "som"}));
}

TEST_F(Fala, WaitingKeySilencesEverythingAndStaysInTheBuffer) {
    plat::Msg m;
    m.id = plat::MSG_CARACTERE;
    m.tecla = 'x';
    // Posted once and not read inside the loop, so the four texts all meet the same waiting key.
    // ouve still finds the "fala:" line for each; just the sounds are missing.
    plat::postaMensagem(m);
    for (std::string_view texto : {"casa 123 bola", "***", "007", "a. b"})
        EXPECT_EQ(ouve(texto), Eventos{}) << texto;
    EXPECT_FALSE(console::falando());
    ASSERT_TRUE(console::teclaPressionada());
    // A beep throws waiting keys away first.
    console::bipe();
    EXPECT_FALSE(console::teclaPressionada());
}

TEST_F(Fala, KeyWithEchoSpeaksWhatWasCollectedThenTheKey) {
    console::acumulando = true;
    console::fala("oi");
    transcricao_.limpa();
    plat::Msg m;
    m.id = plat::MSG_CARACTERE;
    m.tecla = 'A';
    plat::postaMensagem(m);
    // leTeclaFalada speaks the collected text before it takes the key, so the key is still waiting
    // at that moment and "oi" leaves its line but no sound.
    EXPECT_EQ(console::leTeclaFalada(), 'A');
    // The waiting key cut the collected text short; its own sound follows.
    EXPECT_EQ(transcricao_.eventos(), (Eventos{"fala: oi", "_65"}));
    EXPECT_EQ(console::acumulado, "");
    EXPECT_FALSE(console::teclaPressionada());
}

}  // namespace

// The console's sound operations, its start and end, the transcript and the
// speech-server dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "console/transcricao.h"
#include "console/tvwin.h"
#include "drivers/TVSAPI54.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi.h"
#include "drivers/tvsapi4.h"
#include "drivers/tvtts.h"
#include "platform/sound.h"
#include "fala_apoio.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/profile.h"
#include "syllable/tvinter.h"
#include "syllable/tvwav.h"

namespace {

using namespace fala_apoio;
using namespace plat::literais;
using Eventos = std::vector<std::string>;

// Reads little-endian bytes one at a time, so the address needs no alignment: 0C 04 00 00 gives
// 1036. The last byte is widened first because shifting a value of 128 or more by 24 would
// overflow an int.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TEST(MontaCabecalhoWav, WritesTheRiffHeader) {
    uint8_t h[44];
    // Filling with a value other than zero makes a checked header byte that was never written
    // stand out.
    std::fill(std::begin(h), std::end(h), 0xAA);
    console::montaCabecalhoWav(h, 1000, 16000, 2, 16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 1000 of
    // data.
    EXPECT_EQ(u32(h + 4), 1036u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 8), 8), "WAVEfmt ");
    EXPECT_EQ(u32(h + 16), 16u);
    EXPECT_EQ(u16(h + 20), 1);
    EXPECT_EQ(u16(h + 22), 2);
    EXPECT_EQ(u32(h + 24), 16000u);
    // Bytes per second: 16000 samples * 2 channels * 2 bytes.
    EXPECT_EQ(u32(h + 28), 64000u);
    EXPECT_EQ(u16(h + 32), 1);
    EXPECT_EQ(u16(h + 34), 16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 36), 4), "data");
    EXPECT_EQ(u32(h + 40), 1000u);
}

TEST(SomClique, SixtyFourSamplesOfLightNoiseThenSilence) {
    // The click is a whole WAV image, so its samples begin after kTamanhoCabecalhoWav bytes. They
    // are unsigned 8-bit values with silence at 128, and the noise only rises above that level.
    const auto& s = console::somClique;
    std::set<int> valores;
    for (std::size_t i = 0; i < 64; ++i) {
        int v = s[console::kTamanhoCabecalhoWav + i];
        EXPECT_GE(v, 128);
        EXPECT_LE(v, 187);
        valores.insert(v);
    }
    EXPECT_GT(valores.size(), 10u) << "noise, not a constant";
    for (std::size_t i = 64; i < 256; ++i) EXPECT_EQ(s[console::kTamanhoCabecalhoWav + i], 128);
}

TEST(Maiusculas, RaisesAsciiAndHighLetters) {
    EXPECT_EQ(console::maiusculas("ção"_cp), std::string("ÇÃO"_cp));
    // The characters next to a-z, the brace and the backquote, must stay as they are.
    EXPECT_EQ(console::maiusculas("abz{`AZ09"), "ABZ{`AZ09");
    // Every byte from 224 up, even the two that are not letters (247, 255).
    EXPECT_EQ(console::maiusculas("\xe7\xf7\xff\xdf"), "\xc7\xd7\xdf\xdf");
}

TEST(Transcricao, OneUtf8LinePerEventAndNothingWhenUnset) {
    PastaTemporaria pasta;
    {
        // The block limits the life of the recording, so the calls after it run with no transcript
        // set.
        Transcricao t(pasta.caminho());
        console::transcreveFala("Função\r\nok"_cp);
        console::transcreveWav("c:\\som\\á.wav"_cp);
        console::transcreveImagem(556);
        // Line ends inside a text are written as \r and \n escapes, which keeps one event on one
        // line. Backslashes in paths are not doubled.
        EXPECT_EQ(t.linhas(), (std::vector<std::string>{"fala: Função\\r\\nok", "wav: c:\\som\\á.wav",
                                                         "img: 556"}));
    }
    // The old file is removed first, so finding one afterwards could only mean that the last call
    // wrote it.
    fs::remove(pasta.caminho() / "transcricao.txt");
    console::transcreveFala("x");
    EXPECT_FALSE(fs::exists(pasta.caminho() / "transcricao.txt"));
}

TEST(Dispatch, RoutesByTypeWithSapi4ForEveryOtherType) {
    // Comparing function addresses checks the routing without starting a speech server.
    EXPECT_EQ(drivers::driverDoTipo(3).start, &drivers::TtsStart);
    EXPECT_EQ(drivers::driverDoTipo(5).start, &drivers::Sapi5Start);
    EXPECT_EQ(drivers::driverDoTipo(54).start, &drivers::Sapi54Start);
    // Includes neighbours of the known types, a negative number and a large one: whatever is not
    // 3, 5 or 54 goes to Sapi4.
    for (int tipo : {0, 1, 2, 4, 6, 53, 55, -1, 1000}) {
        const drivers::Driver& d = drivers::driverDoTipo(tipo);
        EXPECT_EQ(d.start, &drivers::Sapi4Start) << tipo;
        EXPECT_EQ(d.busy, &drivers::Sapi4Busy) << tipo;
        EXPECT_EQ(d.end, &drivers::Sapi4End) << tipo;
    }
    EXPECT_EQ(drivers::driverDoTipo(3).stop, &drivers::TtsStop);
    EXPECT_EQ(drivers::driverDoTipo(5).speak, &drivers::Sapi5Speak);
    EXPECT_EQ(drivers::driverDoTipo(54).end, &drivers::Sapi54End);
}

TEST(Dispatch, FailedStartKeepsTheTypeAndBusyIgnoresTheModeOutsideSapi4) {
    // The internal engine starts whenever its synthesizer is built; one it cannot load fails.
    Ambiente semSintetizador("TEVILA_MBROLA_LIB", "/nao/existe/libsintetizador.so");
    // An output file no server can write makes every start fail.
    for (int tipo : {3, 5, 54, 4, 0}) {
        EXPECT_FALSE(drivers::SynthStart(1, 0, 0, "/nao/existe/saida.wav", tipo));
        // The type stays set after a failure, so later calls such as SynthBusy go to the driver
        // that was asked for.
        EXPECT_EQ(drivers::synthType, tipo);
        EXPECT_EQ(drivers::SynthBusy(1), drivers::SynthBusy(0));
    }
}

// A console started on the installed voice, with its TEVILA.INI and some keys
// in front of it.
class Console : public ::testing::Test {
protected:
    // The sound output is chosen now, on this thread: a driver's thread
    // choosing it later would read TEVILA_AUDIO while inicia() changes
    // the environment, and could miss it. (With sessions still open from
    // an earlier test it is chosen already, and this changes nothing.)
    void SetUp() override { plat::escolheSaidaSom("null"); }
    // Writes the installed settings with the given keys merged in, points TEVILA_WINDIR at them
    // and starts the console. A speed of 0 lets VELOCIDADE from the file decide.
    void inicia(const std::vector<Chave>& chaves, int velocidade = 0) {
        escreveArquivo(pasta_.caminho() / "windows" / "TEVILA.INI",
                       comChaves(leArquivo(iniInstalado()), chaves));
        // The old Ambiente must go before the new one is made. A plain assignment would build the
        // new one first and destroy the old one after it, and both act on the same variable.
        windir_.reset();
        windir_ = std::make_unique<Ambiente>("TEVILA_WINDIR", (pasta_.caminho() / "windows").string());
        console::iniciaConsole(velocidade, "");
    }
    // The console ends while TEVILA_WINDIR still points at the test's directory. Tests that end
    // the console themselves start it again before returning, so there is one to end here.
    void TearDown() override {
        console::terminaConsole();
        windir_.reset();
    }

    PastaTemporaria pasta_;
    std::unique_ptr<Ambiente> windir_;
};

TEST_F(Console, SpeedOutsideOneToFiveFallsBackToThree) {
    inicia({{"TRADUTOR", "VELOCIDADE=7"}});
    EXPECT_EQ(console::velocidade, 3);
    console::terminaConsole();
    // Here the speed comes as an argument while the file still says 7. Both are out of range, so
    // the result is 3 again.
    console::iniciaConsole(9, "");
    EXPECT_EQ(console::velocidade, 3);
}

TEST_F(Console, ConfiguredSpeedSelectsItsKeys) {
    // The speed picks the numbered key: with VELOCIDADE=2 the pause at a full stop is read from
    // PAUSAPONTO2.
    inicia({{"TRADUTOR", "VELOCIDADE=2"}, {"SINTETIZADOR", "PAUSAPONTO2=321"}});
    EXPECT_EQ(console::velocidade, 2);
    EXPECT_EQ(console::pausaPonto, 321);
}

TEST_F(Console, DirectoriesGetTheirBackslash) {
    // The voice reads the same key, so it must stay a real directory.
    std::string letras = plat::lePerfil(iniInstalado().string(), "TRADUTOR", "DIRLETRAS",
                                        "c:\\kelmor\\som\\letras\\", 255);
    while (!letras.empty() && letras.back() == '\\') letras.pop_back();
    inicia({{"TRADUTOR", "DIRLETRAS=" + letras}});
    // The loop above took off trailing backslashes, so the one expected here was added by the
    // console.
    EXPECT_EQ(console::dirLetras, letras + "\\");
    console::terminaConsole();
    console::iniciaConsole(3, "c:\\sons");
    EXPECT_EQ(console::dirSons, "c:\\sons\\");
    console::terminaConsole();
    console::iniciaConsole(3, "");
    // An empty directory stays empty; it does not become a lone backslash.
    EXPECT_EQ(console::dirSons, "");
}

TEST_F(Console, PunctuationSettingChoosesWhetherMarksAreSpoken) {
    // A missing key and an empty one both leave the marks spoken. A refusal is also understood in
    // lower case and with its accent in code page 1252.
    struct Caso {
        std::vector<Chave> chaves;
        bool fala;
    } casos[] = {{{}, true}, {{{"TRADUTOR", "PONTUACAO=S"}}, true},
                 {{{"TRADUTOR", "PONTUACAO=N"}}, false},
                 {{{"TRADUTOR", std::string("PONTUACAO=não"_cp)}}, false},
                 {{{"TRADUTOR", "PONTUACAO="}}, true}};
    for (const Caso& c : casos) {
        // Set before each start so that a false left by the case before cannot pass for this one's
        // result.
        console::falaPontuacao = true;
        inicia(c.chaves);
        EXPECT_EQ(console::falaPontuacao, c.fala) << (c.chaves.empty() ? "" : c.chaves[0].linha);
        console::terminaConsole();
    }
    // The flag is global, so it is put back for the tests that follow.
    console::falaPontuacao = true;
    console::iniciaConsole(3, "");
}

TEST_F(Console, ServerThatDoesNotStartLeavesTheSyllableVoice) {
    // The configured type must be kept in all cases, whether SAPI asks for a server or declines
    // it.
    struct Caso {
        std::string sapi;
        int tipo;
    } casos[] = {{"s", 5}, {"Sim", 3}, {"1", 54}, {"n", 4}, {std::string("Não"_cp), 4}, {"", 4}};
    Ambiente semSintetizador("TEVILA_MBROLA_LIB", "/nao/existe/libsintetizador.so");
    // The servers cannot start: their output goes to a file none can write.
    console::arquivoSaida = "/nao/existe/saida.wav";
    for (const Caso& c : casos) {
        inicia({{"TRADUTOR", "SAPI=" + c.sapi},
                {"SERVFALA", "TIPOSAPI=" + std::to_string(c.tipo)},
                {"SERVFALA", "VELOCIDADE=50"}});
        EXPECT_FALSE(console::servidorAtivo) << c.sapi;
        EXPECT_EQ(console::tipoServidor, c.tipo) << c.sapi;
        console::terminaConsole();
        // Back to 4, so that a 5, 3 or 54 seen in a later case must have been read from its
        // settings.
        console::tipoServidor = 4;
    }
    // Cleared before the last start, which serves only to give TearDown a console to end.
    console::arquivoSaida.clear();
    console::iniciaConsole(3, "");
}

TEST_F(Console, NamedSoundsComeFromTheirDirectories) {
    inicia({});
    // Set after inicia(), because starting the console fills both directories itself.
    console::dirLetras = "c:\\letras\\";
    console::dirSons = "c:\\sons\\";
    Transcricao t(pasta_.caminho());
    console::tocaSom("_DEL");
    console::tocaSom("aviso");
    console::tocaCaractere('A');
    // A name starting with an underscore comes from the letters directory, any other name here
    // from the sounds directory. A character is named by its code, 65 for A, and uses the syllable
    // voice's own directory.
    EXPECT_EQ(t.linhas(), (std::vector<std::string>{"wav: c:\\letras\\_DEL.wav", "wav: c:\\sons\\aviso.wav",
                                                     "wav: " + syllable::dirLetras + "_65.wav"}));
}

TEST_F(Console, ClickAndBeepAreImagesAndTheClickLeavesCortaFala) {
    inicia({});
    Transcricao t(pasta_.caminho());
    // Raised beforehand and checked before bipe(), so the check concerns the click alone.
    syllable::cortaFala = true;
    console::clique();
    EXPECT_TRUE(syllable::cortaFala);
    console::bipe();
    EXPECT_EQ(t.eventos(), (Eventos{"clique", "bipe"}));
}

TEST_F(Console, PauseWaitsWholeFiftyMillisecondSteps) {
    inicia({});
    long long inicio = plat::milissegundos();
    // 49 ms holds no whole step of 50, so the call returns at once. 149 ms holds two, so it waits
    // at least 100 ms; no upper limit is set there, as a busy machine may take longer.
    console::pausa(49);
    EXPECT_LT(plat::milissegundos() - inicio, 40);
    inicio = plat::milissegundos();
    console::pausa(149);
    EXPECT_GE(plat::milissegundos() - inicio, 100);
}

TEST_F(Console, EndSpeaksWhatWasCollected) {
    inicia({});
    Transcricao t(pasta_.caminho());
    // While this is on, fala() collects the text and does not speak it. Ending the console must
    // speak what is pending and leave the collection empty.
    console::acumulando = true;
    console::fala("ola");
    console::terminaConsole();
    console::acumulando = false;
    EXPECT_EQ(console::acumulado, "");
    // Stops the test here if nothing was recorded, since front() on an empty list is undefined.
    ASSERT_FALSE(t.eventos().empty());
    EXPECT_EQ(t.eventos().front(), "fala: ola");
    console::iniciaConsole(3, "");
}

}  // namespace

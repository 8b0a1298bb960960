// The SAPI 5 algorithm (types 5 and 54) over a scripted voice, and the
// dispatch's handling of a server that goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "drivers/TVSAPI54.h"
#include "drivers/sapi5_driver.h"
#include "drivers/ssip_vozes.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi.h"
#include "drivers/tvtts.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace {

struct Roteiro {
    int vozes = 3;
    bool recusaRate = false;
    bool podeArquivo = true;
    bool falhaFala = false;
    int ocupadaPorMs = 0;  // the voice is busy this long after each text
    bool perdida = false;
    // -1 and the 999 below are values no start in these tests asks for, so a driver that set
    // nothing would be noticed.
    int escolhida = -1;
    int rate = 999;
    std::string arquivo;
    std::vector<std::string> falados;
    int purgas = 0;
    // A time on the plat::milissegundos clock; 0 lies in the past and means idle.
    long long ocupadaAte = 0;
};
Roteiro roteiro;

class VozFalsa final : public drivers::VozSapi5 {
public:
    // The argument is ignored, so the scripted count holds for whatever the driver passes.
    int32_t contaVozes(int32_t) override { return roteiro.vozes; }
    bool escolheVoz(int32_t i) override {
        roteiro.escolhida = i;
        return true;
    }
    bool velocidade(int32_t r) override {
        if (roteiro.recusaRate) return false;
        roteiro.rate = r;
        return true;
    }
    bool abreArquivo(std::string_view n) override {
        // The name is kept even when the file is then refused, which lets StartFailures check what
        // was asked for.
        roteiro.arquivo = n;
        return roteiro.podeArquivo;
    }
    bool fala(std::string_view t) override {
        // A refused text is not recorded and leaves the busy time as it was.
        if (roteiro.falhaFala || roteiro.perdida) return false;
        roteiro.falados.emplace_back(t);
        // A new text sets the deadline afresh and does not add to it: two texts of 400 ms sent
        // together end after about 400 ms, not 800.
        roteiro.ocupadaAte = plat::milissegundos() + roteiro.ocupadaPorMs;
        return true;
    }
    bool purga() override {
        ++roteiro.purgas;
        roteiro.ocupadaAte = 0;
        return true;
    }
    // True means idle, false that the time ran out: with 5000 ms of speech left, a wait of 20
    // gives false after about 20 ms. A lost voice also answers true, at once, so the driver has to
    // ask perdida to tell a finished text from a dead server.
    bool esperaOciosa(int ms) override {
        if (roteiro.perdida) return true;
        const long long fim = plat::milissegundos() + ms;
        while (plat::milissegundos() < roteiro.ocupadaAte)
            if (plat::milissegundos() >= fim) return false;
            else plat::dorme(1);
        return true;
    }
    bool perdida() override { return roteiro.perdida; }
};

std::unique_ptr<drivers::VozSapi5> criaFalsa() { return std::make_unique<VozFalsa>(); }
// Stands for a server that cannot be reached: the factory gives no voice at all.
std::unique_ptr<drivers::VozSapi5> criaNenhuma() { return nullptr; }

class Sapi5 : public ::testing::Test {
protected:
    void SetUp() override {
        roteiro = Roteiro{};
        drivers::usaVozSapi5(criaFalsa);
        drivers::usaVozSapi54(criaFalsa);
    }
    void TearDown() override {
        // The ends below wait for the voice, so a test that left it busy for 5000 ms would hold up
        // its teardown without this.
        roteiro.ocupadaAte = 0;
        drivers::Sapi5End();
        drivers::Sapi54End();
        drivers::usaVozSapi5(nullptr);
        drivers::usaVozSapi54(nullptr);
        console::reiniciaJanela();
    }
};

TEST_F(Sapi5, TheVoiceNumberRule) {
    // Voice n is index n - 1, so 2 gives 1 and 3 gives 2. With three voices, 0 and 4 are out of
    // range, and both fall back to index 0 with the speed 7 dropped; 4 is not clamped to the last
    // voice.
    struct Caso {
        int voz, velocidade;
        int escolhida, rate;
    } casos[] = {
        {2, 4, 1, 4}, {3, -10, 2, -10}, {1, 0, 0, 0},
        {0, 7, 0, 0},  // out of range: the first voice at rate 0
        {4, 7, 0, 0},
    };
    for (const Caso& c : casos) {
        // The pitch of 99 is recorded nowhere, as the scripted voice has no pitch to set.
        ASSERT_TRUE(drivers::Sapi5Start(c.voz, c.velocidade, 99, ""));
        EXPECT_EQ(roteiro.escolhida, c.escolhida) << c.voz;
        EXPECT_EQ(roteiro.rate, c.rate) << c.voz;
    }
}

TEST_F(Sapi5, StartFailures) {
    roteiro.recusaRate = true;  // the voice keeps its rate; the start stands
    EXPECT_TRUE(drivers::Sapi54Start(1, 5, 0, ""));
    roteiro.recusaRate = false;
    roteiro.vozes = 0;
    EXPECT_FALSE(drivers::Sapi54Start(1, 0, 0, ""));
    roteiro.vozes = 2;
    roteiro.podeArquivo = false;
    EXPECT_FALSE(drivers::Sapi5Start(1, 0, 0, "saida.wav"));
    EXPECT_EQ(roteiro.arquivo, "saida.wav");
    roteiro.podeArquivo = true;
    EXPECT_TRUE(drivers::Sapi5Start(1, 0, 0, "saida.wav"));
    // Changing the factory affects the next start, which must fail cleanly when it gets a null
    // voice.
    drivers::usaVozSapi5(criaNenhuma);
    EXPECT_FALSE(drivers::Sapi5Start(1, 0, 0, ""));
    // A failed start of type 5 still routes later calls to type 5.
    EXPECT_FALSE(drivers::SynthStart(1, 0, 0, "", 5));
    EXPECT_EQ(drivers::synthType, 5);
}

TEST_F(Sapi5, AnEmptyTextIsOneBlankAndAFailureBeeps) {
    ASSERT_TRUE(drivers::Sapi5Start(1, 0, 0, ""));
    // An empty text still reaches the voice, as a single blank.
    drivers::Sapi5Speak("");
    drivers::Sapi5Speak("ola");
    EXPECT_EQ(roteiro.falados, (std::vector<std::string>{" ", "ola"}));
    roteiro.falhaFala = true;
    drivers::Sapi5Speak("nada");  // one beep, nothing else
    EXPECT_EQ(roteiro.falados.size(), 2u);
}

TEST_F(Sapi5, BusyWaits20msPostsTheWakeMessageAndStopPurges) {
    ASSERT_TRUE(drivers::Sapi54Start(1, 0, 0, ""));
    // Far longer than the 20 ms wait, so the voice cannot fall idle during the check.
    roteiro.ocupadaPorMs = 5000;
    drivers::Sapi54Speak("um texto longo");
    console::reiniciaJanela();  // an empty queue
    long long t0 = plat::milissegundos();
    EXPECT_TRUE(drivers::Sapi54Busy());
    EXPECT_GE(plat::milissegundos() - t0, 20);
    plat::Msg m;
    // The queue is read to its end, and |= keeps a match from being lost to a later message.
    bool despertou = false;
    while (plat::pegaMensagem(m)) despertou |= m.id == drivers::wakeMessage;
    EXPECT_TRUE(despertou);
    // Mode makes no difference for these servers.
    roteiro.ocupadaAte = 0;
    ASSERT_TRUE(drivers::SynthStart(1, 0, 0, "", 54));
    drivers::SynthSpeak("outro");
    // The mode matters to type 4 alone; here the voice is busy and both calls must agree on it.
    EXPECT_EQ(drivers::SynthBusy(1), drivers::SynthBusy(0));
    drivers::Sapi54Stop();
    EXPECT_EQ(roteiro.purgas, 1);
    t0 = plat::milissegundos();
    // "outro" had nearly all of its 5000 ms left, so an idle answer in under 20 ms can only come
    // from the purge having cleared the busy time.
    EXPECT_FALSE(drivers::Sapi54Busy());
    EXPECT_LT(plat::milissegundos() - t0, 20);
}

TEST_F(Sapi5, EndWaitsForTheVoice) {
    ASSERT_TRUE(drivers::Sapi5Start(1, 0, 0, ""));
    roteiro.ocupadaPorMs = 400;
    drivers::Sapi5Speak("fim");
    const long long t0 = plat::milissegundos();
    drivers::Sapi5End();
    // The 400 ms run from the call to fala, slightly before t0, so the limit is set 20 ms lower.
    EXPECT_GE(plat::milissegundos() - t0, 380);
}

TEST_F(Sapi5, ALostServerIsNoticedOnceAndNothingMoreGoesToIt) {
    ASSERT_TRUE(drivers::SynthStart(1, 0, 0, "", 5));
    roteiro.ocupadaPorMs = 5000;
    drivers::SynthSpeak("primeiro");
    EXPECT_TRUE(drivers::SynthBusy(0));
    EXPECT_FALSE(drivers::servidorPerdido());
    roteiro.perdida = true;  // the server dies while speaking
    // The lost voice claims to be idle, and the driver was still holding "primeiro" as unfinished,
    // which is how that text becomes the interrupted one.
    EXPECT_FALSE(drivers::SynthBusy(0));
    EXPECT_TRUE(drivers::servidorPerdido());
    EXPECT_EQ(drivers::tomaTextoInterrompido(), "primeiro");
    // Taking the text also clears it, so a caller cannot repeat it twice.
    EXPECT_EQ(drivers::tomaTextoInterrompido(), "");
    drivers::SynthSpeak("segundo");
    drivers::SynthStop();
    EXPECT_EQ(roteiro.falados, std::vector<std::string>{"primeiro"});
    // The scripted purga counts even when the voice is lost, so 0 shows that the stop was never
    // passed on to it.
    EXPECT_EQ(roteiro.purgas, 0);

    // A text that had finished is not repeated; a new start forgets the loss.
    roteiro = Roteiro{};
    ASSERT_TRUE(drivers::SynthStart(1, 0, 0, "", 5));
    EXPECT_FALSE(drivers::servidorPerdido());
    drivers::SynthSpeak("curto");
    // The new script has no busy time, so this call sees "curto" finished, and the loss afterwards
    // leaves nothing to repeat.
    EXPECT_FALSE(drivers::SynthBusy(0));
    roteiro.perdida = true;
    // No busy call comes between the loss and this line, so servidorPerdido has to find it out
    // from the voice itself.
    EXPECT_TRUE(drivers::servidorPerdido());
    EXPECT_EQ(drivers::tomaTextoInterrompido(), "");
}

}  // namespace

namespace {

using Estado = drivers::LeitorVozesSsip::Estado;

TEST(VozesSsip, TheServersListInAnyPieces) {
    // The line "249-sem lingua" has no tab and so no language; it is passed over without an error,
    // leaving two voices out of three lines. The "249 " with a blank closes the list.
    const std::string resposta =
        "208 OK CLIENT NAME SET\r\n"
        "249-Portuguese (Brazil)\tpt-BR\tnone\r\n"
        "249-Afrikaans+Adam\taf\tAdam\r\n"
        "249-sem lingua\r\n"
        "249 OK VOICE LIST SENT\r\n";
    // Pieces of 1 byte split even the line ends, 7 cuts lines at odd places, and 4096 holds the
    // whole reply.
    for (std::size_t pedaco : {1u, 7u, 4096u}) {
        drivers::LeitorVozesSsip l;
        Estado e = Estado::Lendo;
        for (std::size_t i = 0; i < resposta.size() && e == Estado::Lendo; i += pedaco)
            e = l.alimenta(std::string_view(resposta).substr(i, pedaco));
        ASSERT_EQ(e, Estado::Pronto) << pedaco;
        ASSERT_EQ(l.vozes().size(), 2u);
        EXPECT_EQ(l.vozes()[0].nome, "Portuguese (Brazil)");
        EXPECT_EQ(l.vozes()[0].lingua, "pt-BR");
        EXPECT_EQ(l.vozes()[1].lingua, "af");
    }
}

TEST(VozesSsip, AnythingElseIsAnError) {
    // In turn: a first code other than 208, an error after a good first line, a code cut to two
    // digits, and a 208 marked as continuing where the final form is expected.
    for (const char* resposta : {"300 ERR\r\n", "208 OK\r\n401 ERR NO VOICES\r\n", "208 OK\r\n24\r\n",
                                 "208-OK\r\n"}) {
        drivers::LeitorVozesSsip l;
        EXPECT_EQ(l.alimenta(resposta), Estado::Erro) << resposta;
        // A well-formed closing line cannot bring the reader back once it has failed.
        EXPECT_EQ(l.alimenta("249 OK\r\n"), Estado::Erro);  // and stays so
    }
    drivers::LeitorVozesSsip l;  // a line that never ends
    // The reader must give up on an overlong line instead of storing it without limit while
    // waiting for its end.
    EXPECT_EQ(l.alimenta("208 OK\r\n" + std::string(10000, 'x')), Estado::Erro);
}

}  // namespace

// The SAPI 4 driver's algorithm over a scripted engine: the test decides
// which notifications the engine sends and when.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "drivers/tvsapi.h"
#include "drivers/tvsapi4.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "syllable/tvwav.h"

namespace {

using drivers::AvisosSapi4;

// Each value stands for one method of AvisosSapi4; MotorFalso::entregaAvisos does the mapping.
enum class Aviso { Iniciado, Concluido, AudioInicio, AudioFim };

// What the scripted engine was asked, and what it will say.
struct Roteiro {
    // The enumerator yields this many modes, named "modo1" upwards, and then reports the end.
    int modos = 3;
    bool recusaArquivo = false;
    bool falhaTextData = false;
    bool iniciaAoAceitar = true;  // TextDataStarted as soon as a text is taken
    std::vector<std::string> textos;
    // Filled together with textos, so entry n is the time of text n as long as a test clears
    // neither of them alone.
    std::vector<long long> quando;  // ms of each textData
    std::vector<std::string> modosSelecionados;
    // No test passes "-" as a destination, so finding an empty string here proves that the driver
    // did set one.
    std::string destino = "-";
    int resets = 0;
    int velocidade = 0, tom = 0;
    // Tests and textData add at the back; nothing reaches the driver until it calls entregaAvisos
    // itself.
    std::deque<Aviso> aEntregar;
    // Not owned. While it is null, queued notifications stay in the queue.
    AvisosSapi4* avisos = nullptr;
};
// The driver creates the component and the engine itself, so a test can reach them only through
// this global. It also outlives them, which lets a test read what was recorded after the engine is
// gone.
Roteiro roteiro;

class MotorFalso final : public drivers::MotorSapi4 {
public:
    bool textData(std::string_view t) override {
        // A refused text leaves no trace in textos or quando and queues no start.
        if (roteiro.falhaTextData) return false;
        roteiro.textos.emplace_back(t);
        roteiro.quando.push_back(plat::milissegundos());
        // The start is queued and not called from here, so the driver learns of it at its next
        // delivery, after textData has returned.
        if (roteiro.iniciaAoAceitar) roteiro.aEntregar.push_back(Aviso::Iniciado);
        return true;
    }
    bool audioReset() override {
        ++roteiro.resets;
        return true;
    }
    bool velocidade(int32_t v) override {
        roteiro.velocidade = v;
        return true;
    }
    bool tom(uint16_t v) override {
        roteiro.tom = v;
        return true;
    }
    void registra(AvisosSapi4* a) override { roteiro.avisos = a; }
    void entregaAvisos() override {
        // Both conditions are tested again on each turn, as a callback may unregister the sink or
        // queue something more. The entry is removed before its callback runs, so a nested
        // delivery could not hand it out twice.
        while (roteiro.avisos && !roteiro.aEntregar.empty()) {
            Aviso a = roteiro.aEntregar.front();
            roteiro.aEntregar.pop_front();
            switch (a) {
                case Aviso::Iniciado: roteiro.avisos->textoIniciado(); break;
                case Aviso::Concluido: roteiro.avisos->textoConcluido(); break;
                case Aviso::AudioInicio: roteiro.avisos->audioIniciado(); break;
                case Aviso::AudioFim: roteiro.avisos->audioParado(); break;
            }
        }
    }
};

class ComponenteFalso final : public drivers::ComponenteSapi4 {
public:
    bool destino(std::string_view arquivo) override {
        // Only a named file can be refused; a start without one succeeds even with recusaArquivo
        // set.
        if (!arquivo.empty() && roteiro.recusaArquivo) return false;
        roteiro.destino = arquivo;
        return true;
    }
    void reiniciaModos() override { proximo_ = 0; }
    bool proximoModo(drivers::ModoSapi4& m) override {
        if (proximo_ >= roteiro.modos) return false;
        // The counter is raised before it is used, so names start at 1: with three modes the calls
        // give modo1, modo2, modo3 and then false.
        m = {"modo" + std::to_string(++proximo_), ""};
        return true;
    }
    std::unique_ptr<drivers::MotorSapi4> seleciona(const drivers::ModoSapi4& m) override {
        roteiro.modosSelecionados.push_back(m.identificador);
        return std::make_unique<MotorFalso>();
    }

private:
    int proximo_ = 0;
};

std::unique_ptr<drivers::ComponenteSapi4> criaFalso() { return std::make_unique<ComponenteFalso>(); }

class Sapi4 : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh script comes before each test, since a test may leave flags, counts or a sink
        // pointer behind. paraComTecla is global as well, and one test turns it off.
        roteiro = Roteiro{};
        drivers::usaComponenteSapi4(criaFalso);
        syllable::paraComTecla = true;
    }
    void TearDown() override {
        // The driver is stopped and ended while the scripted component is still the chosen one;
        // only then is the factory withdrawn.
        drivers::Sapi4Stop();
        drivers::Sapi4End();
        drivers::usaComponenteSapi4(nullptr);
        console::reiniciaJanela();
    }
    // An ASSERT inside a helper leaves the helper only, so a test goes on after a failed start,
    // though marked as failed.
    void inicia(int voz = 1) { ASSERT_TRUE(drivers::Sapi4Start(voz, 0, 0, "")); }
};

TEST_F(Sapi4, StartPicksTheModeByNumberAndPassesSpeedAndPitch) {
    ASSERT_TRUE(drivers::Sapi4Start(2, 230, 40, ""));
    EXPECT_EQ(roteiro.modosSelecionados, std::vector<std::string>{"modo2"});
    EXPECT_EQ(roteiro.velocidade, 230);
    EXPECT_EQ(roteiro.tom, 40);
    EXPECT_EQ(roteiro.destino, "");

    // Below 1 is mode 1; beyond the modes the enumerator fails the start.
    ASSERT_TRUE(drivers::Sapi4Start(-3, 0, 0, ""));
    EXPECT_EQ(roteiro.modosSelecionados.back(), "modo1");
    // With three modes, the fourth request to proximoModo answers false, and the start fails
    // instead of settling for the last mode.
    EXPECT_FALSE(drivers::Sapi4Start(4, 0, 0, ""));
    drivers::Sapi4Speak("nada");
    EXPECT_EQ(roteiro.textos.size(), 0u);  // no engine after a failed start
}

TEST_F(Sapi4, AFileTheDestinationRefusesFailsTheStart) {
    roteiro.recusaArquivo = true;
    EXPECT_FALSE(drivers::Sapi4Start(1, 0, 0, "/nao/existe/saida.wav"));
    roteiro.recusaArquivo = false;
    EXPECT_TRUE(drivers::Sapi4Start(1, 0, 0, "saida.wav"));
    EXPECT_EQ(roteiro.destino, "saida.wav");
}

TEST_F(Sapi4, SpeakTrimsAddsAFullStopToOneDigitAndCutsLongTexts) {
    inicia();
    // Blanks and control characters go from both ends before the digit rule applies, so " 7\r\n"
    // becomes "7" and then "7.", while "12" gets no full stop. The literal "\x01" "12" is split
    // because a hex escape would swallow the digits after it. The last case loses 5 of its 64005
    // characters.
    struct Caso {
        std::string entrada;
        std::vector<std::string> enviado;
    } casos[] = {
        {"  \t\r\n ", {}},
        {" 7\r\n", {"7."}},
        {"\x01" "12\x1f", {"12"}},
        {"  Bom dia ", {"Bom dia"}},
        {std::string(64005, 'a'), {std::string(64000, 'a')}},
    };
    for (const Caso& c : casos) {
        roteiro.textos.clear();
        drivers::Sapi4Speak(c.entrada);
        EXPECT_EQ(roteiro.textos, c.enviado) << c.entrada.substr(0, 20);
    }
}

TEST_F(Sapi4, AWaitingKeyWithStopOnKeySendsNothing) {
    inicia();
    console::reiniciaJanela();
    plat::Msg m;
    m.id = plat::MSG_CARACTERE;
    m.tecla = 'x';
    plat::postaMensagem(m);
    // Makes sure the key really is waiting; otherwise the empty list below would prove nothing.
    ASSERT_TRUE(console::teclaPressionada());
    drivers::Sapi4Speak("texto");
    EXPECT_TRUE(roteiro.textos.empty());
    syllable::paraComTecla = false;
    drivers::Sapi4Speak("texto");
    EXPECT_EQ(roteiro.textos.size(), 1u);
}

TEST_F(Sapi4, ASecondTextWaits20msWhileTheFirstIsPending) {
    inicia();
    drivers::Sapi4Speak("um");
    drivers::Sapi4Speak("dois");  // "um" has started, not finished
    ASSERT_EQ(roteiro.quando.size(), 2u);
    EXPECT_GE(roteiro.quando[1] - roteiro.quando[0], 20);

    // Two dones answer the two starts and bring the pending count back to 0. Sapi4Busy is called
    // for its side effect of delivering them, so "tres" finds nothing pending and only "quatro"
    // has to wait.
    roteiro.aEntregar.push_back(Aviso::Concluido);
    roteiro.aEntregar.push_back(Aviso::Concluido);
    drivers::Sapi4Busy(1);
    drivers::Sapi4Speak("tres");
    drivers::Sapi4Speak("quatro");
    ASSERT_EQ(roteiro.quando.size(), 4u);
    EXPECT_GE(roteiro.quando[3] - roteiro.quando[2], 20);
    roteiro.iniciaAoAceitar = false;  // an engine that has not reported the start
    // assign replaces whatever was still queued, such as the start of "quatro". Two dones suffice
    // whether or not that start was delivered, because the count stops at 0. As "cinco" then
    // reports no start, "seis" goes out without the wait.
    roteiro.aEntregar.assign({Aviso::Concluido, Aviso::Concluido});
    drivers::Sapi4Busy(1);
    drivers::Sapi4Speak("cinco");
    drivers::Sapi4Speak("seis");
    EXPECT_LT(roteiro.quando[5] - roteiro.quando[4], 20);
}

TEST_F(Sapi4, BusyModesFollowTheSinks) {
    inicia();
    EXPECT_FALSE(drivers::Sapi4Busy(1));
    EXPECT_FALSE(drivers::Sapi4Busy(0));
    drivers::Sapi4Speak("texto");
    roteiro.aEntregar.push_back(Aviso::AudioInicio);
    EXPECT_TRUE(drivers::Sapi4Busy(1));
    EXPECT_TRUE(drivers::Sapi4Busy(0));
    // Every buffer done: mode 1 is free while the audio still plays.
    roteiro.aEntregar.push_back(Aviso::Concluido);
    // The start and the done cancel out, which frees mode 1, while audioIniciado has had no
    // audioParado yet and keeps modes 0 and 2 busy.
    EXPECT_FALSE(drivers::Sapi4Busy(1));
    EXPECT_TRUE(drivers::Sapi4Busy(0));
    EXPECT_TRUE(drivers::Sapi4Busy(2));
    roteiro.aEntregar.push_back(Aviso::AudioFim);
    EXPECT_FALSE(drivers::Sapi4Busy(0));
    // A done without a start leaves the count at 0.
    roteiro.aEntregar.assign({Aviso::Concluido, Aviso::Concluido});
    EXPECT_FALSE(drivers::Sapi4Busy(1));
    // Had the two stray dones taken the count to -2, this start would only raise it to -1 and the
    // driver would look idle.
    drivers::Sapi4Speak("de novo");
    EXPECT_TRUE(drivers::Sapi4Busy(1));
}

TEST_F(Sapi4, StopResetsOnlyWhatSoundsOrIsQueuedAndAlwaysClears) {
    inicia();
    drivers::Sapi4Stop();  // nothing to silence
    EXPECT_EQ(roteiro.resets, 0);

    drivers::Sapi4Speak("longo");
    roteiro.aEntregar.push_back(Aviso::AudioInicio);
    const long long antes = plat::milissegundos();
    drivers::Sapi4Stop();
    EXPECT_EQ(roteiro.resets, 1);
    EXPECT_GE(plat::milissegundos() - antes, 200);  // 50 ms before the reset, 150 after
    // The script sends neither a done nor an end of audio, so the driver must have cleared its own
    // state in the stop.
    EXPECT_FALSE(drivers::Sapi4Busy(0));

    // Taken but not yet sounding: silenced as well.
    drivers::Sapi4Speak("outro");
    drivers::Sapi4Stop();
    // Only a start was reported this time, so the pending text alone has to be enough for a reset.
    EXPECT_EQ(roteiro.resets, 2);
    EXPECT_FALSE(drivers::Sapi4Busy(0));
}

TEST_F(Sapi4, AFailedTextDataSilencesTheEngine) {
    inicia();
    drivers::Sapi4Speak("um");
    roteiro.aEntregar.push_back(Aviso::AudioInicio);
    roteiro.falhaTextData = true;
    drivers::Sapi4Speak("dois");
    EXPECT_EQ(roteiro.resets, 1);
    // "um" never gets its done, so being idle here comes from the driver's own clearing after the
    // failure.
    EXPECT_FALSE(drivers::Sapi4Busy(0));
}

TEST_F(Sapi4, EveryOtherTypeNumberIsThisDriver) {
    // 5 and 54 are absent because they have drivers of their own; 55 and -1 show that unknown
    // numbers also end up here.
    for (int tipo : {0, 1, 2, 4, 6, 55, -1}) {
        roteiro.textos.clear();
        ASSERT_TRUE(drivers::SynthStart(1, 0, 0, "", tipo)) << tipo;
        drivers::SynthSpeak("ola");
        EXPECT_EQ(roteiro.textos, std::vector<std::string>{"ola"}) << tipo;
        drivers::SynthStop();
        drivers::SynthEnd();
    }
    EXPECT_FALSE(drivers::servidorPerdido());
}

}  // namespace

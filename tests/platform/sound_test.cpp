// The sound device layer: the WAV reader, the device semantics on the null
// backend, the files of the file backend, real time, the loop, and the SDL
// backend on SDL's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/sound.h"
#include "tests/platform/sound_apoio.h"
#include "tests/support/temporario.h"

namespace {

using namespace std::chrono_literals;
using Relogio = std::chrono::steady_clock;

// --- analisaWav --------------------------------------------------------------

std::vector<uint8_t> u32(uint32_t v) {
    // Least significant byte first, as WAV stores its numbers: 22050 is 0x5622 and becomes 22 56
    // 00 00 in hexadecimal.
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
// Copies exactly four characters without the closing NUL, so the string must have at least four;
// "fmt " needs its blank.
std::vector<uint8_t> texto(const char* s) { return std::vector<uint8_t>(s, s + 4); }
std::vector<uint8_t> junta(std::initializer_list<std::vector<uint8_t>> partes) {
    std::vector<uint8_t> r;
    for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}
// A chunk whose size field says `tamanho`, whatever its body holds.
std::vector<uint8_t> bloco(const char* nome, uint32_t tamanho, std::vector<uint8_t> corpo) {
    // The size is written as given and not taken from the body, which lets a case claim more bytes
    // than it has.
    return junta({texto(nome), u32(tamanho), corpo});
}
// Format body: PCM, 2 channels, 22050 per second, 16 bits, plus `extra` bytes.
std::vector<uint8_t> corpoFormato(std::size_t extra = 0) {
    // The byte rate follows from the other fields: 22050 frames of 2 channels with 2 bytes each
    // make 88200 a second, and one frame takes 4 bytes.
    std::vector<uint8_t> c = junta({{1, 0, 2, 0}, u32(22050), u32(88200), {4, 0, 16, 0}});
    c.resize(16 + extra);
    return c;
}
std::vector<uint8_t> riff(const char* magia, std::vector<uint8_t> resto) {
    // The overall size is left at 0 even in images that must be accepted, so the reader may not
    // depend on it.
    return junta({texto(magia), u32(0), texto("WAVE"), resto});
}

// The start and size of the data are compared only for images that must be accepted, so the
// refused cases leave them out.
struct CasoWav {
    const char* nome;
    std::vector<uint8_t> imagem;
    bool aceita;
    std::size_t inicioDados = 0, tamanhoDados = 0;
};

TEST(AnalisaWav, AceitaOuRecusaSemLerForaDaImagem) {
    const std::vector<uint8_t> amostras = {9, 8, 7, 6};
    // The data starts at 12 + 8 + 16 + 8 = 44 in the plain image. With the longer format and the
    // 3-byte chunk it is 12 + 26 + 11 + 8 = 57: no padding byte follows the odd chunk. The sizes
    // near 4 GiB catch sums that wrap: 8 + 0xFFFFFFF8 is 0 in 32 bits, which would lead the reader
    // back to the same chunk.
    const std::vector<CasoWav> casos = {
        {"plain", riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 4, amostras)})), true, 44, 4},
        {"riff in lower case", riff("riff", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 4, amostras)})),
         true, 44, 4},
        {"longer format, other chunk skipped",
         riff("RIFF", junta({bloco("fmt ", 18, corpoFormato(2)), bloco("LIST", 3, {1, 2, 3}),
                             bloco("data", 4, amostras)})),
         true, 57, 4},
        {"empty data", riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 0, {})})), true, 44, 0},
        {"not RIFF", riff("RIFX", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 4, amostras)})), false},
        {"no format at 12", riff("RIFF", junta({bloco("LIST", 0, {}), bloco("fmt ", 16, corpoFormato()),
                                                bloco("data", 4, amostras)})),
         false},
        {"format without bits", riff("RIFF", junta({bloco("fmt ", 14, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                                    bloco("data", 4, amostras)})),
         false},
        {"format past the end", riff("RIFF", bloco("fmt ", 1000, corpoFormato())), false},
        {"data past the end", riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 5, amostras)})),
         false},
        {"data size near 4 GiB",
         riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("data", 0xFFFFFFFF, amostras)})), false},
        {"skipped chunk past the end",
         riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("LIST", 0xFFFFFFF8, {}),
                             bloco("data", 4, amostras)})),
         false},
        {"no data chunk", riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), bloco("junk", 4, amostras)})), false},
        {"cut inside the next chunk header", riff("RIFF", junta({bloco("fmt ", 16, corpoFormato()), {'d', 'a'}})),
         false},
        {"shorter than a header", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An exact-size copy, so that any read past the end is caught by ASan.
        auto copia = std::make_unique<uint8_t[]>(c.imagem.size());
        std::copy(c.imagem.begin(), c.imagem.end(), copia.get());
        plat::ImagemWav w;
        ASSERT_EQ(plat::analisaWav(copia.get(), c.imagem.size(), w), c.aceita);
        if (!c.aceita) continue;
        // The result points into the image that was passed in, so that image must outlive it.
        EXPECT_EQ(w.dados - copia.get(), static_cast<std::ptrdiff_t>(c.inicioDados));
        EXPECT_EQ(w.tamanho, c.tamanhoDados);
        EXPECT_EQ(w.formato, (plat::FormatoPcm{22050, 16, 2}));
    }
}

TEST(AnalisaWav, LeOQueCabecalhoWavEscreve) {
    plat::FormatoPcm f{16000, 16, 1};
    auto img = teste::imagemWav(f, {1, 2, 3, 4, 5, 6});
    // The header takes 44 bytes and the samples 6.
    ASSERT_EQ(img.size(), 50u);
    plat::ImagemWav w;
    ASSERT_TRUE(plat::analisaWav(img.data(), img.size(), w));
    EXPECT_EQ(w.formato, f);
    EXPECT_EQ(std::vector<uint8_t>(w.dados, w.dados + w.tamanho), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    // Byte rate and block align follow the format.
    EXPECT_EQ(img[28] | img[29] << 8, 32000);
    // One channel of 2 bytes gives a frame of 2, and 16000 of them a second give 32000, which fits
    // in the two low bytes read above.
    EXPECT_EQ(img[32], 2);
}

// --- the device --------------------------------------------------------------

// Takes the pending done messages, waiting up to `prazo` for `quantos`.
std::vector<plat::Msg> concluidos(std::size_t quantos = 0, std::chrono::milliseconds prazo = 0ms) {
    // Messages of other kinds are taken from the queue too and dropped. Without arguments it
    // empties the queue once and returns at once, which suits a device that finishes blocks
    // immediately.
    std::vector<plat::Msg> r;
    auto fim = Relogio::now() + prazo;
    for (;;) {
        plat::Msg m;
        while (plat::pegaMensagem(m))
            if (m.id == plat::MSG_SOM_CONCLUIDO) r.push_back(m);
        // The result may hold more than was asked for, or fewer once the time is up, so callers
        // check its size.
        if (r.size() >= quantos || Relogio::now() >= fim) return r;
        // A short wait, so that the deadline is looked at again even if no message comes.
        plat::esperaMensagem(10);
    }
}

// Every test starts on the null device with no done messages pending. A test has to close its
// sessions, since the output cannot be changed while one is open.
class SaidaSomTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::escolheSaidaSom("null"));
        // Drops done messages an earlier test left in the queue, which would upset the counts.
        concluidos();
    }
    void TearDown() override { plat::escolheSaidaSom("null"); }

    // The header only points at the samples, so the vector must stay alive and unchanged until the
    // block comes back.
    static plat::CabecalhoSom cabecalho(const std::vector<uint8_t>& dados) {
        plat::CabecalhoSom c;
        c.dados = dados.data();
        c.tamanho = static_cast<uint32_t>(dados.size());
        return c;
    }
    // One byte a sample, so 11025 bytes last one second.
    const plat::FormatoPcm mono8_{11025, 8, 1};
};

TEST_F(SaidaSomTeste, CadaBlocoVoltaEmOrdemComSuaMensagem) {
    plat::SaidaSom* s = nullptr;
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    std::vector<uint8_t> a(300, 1), b(10, 2);
    auto ca = cabecalho(a), cb = cabecalho(b);
    // A field for the caller's own use; it must come back untouched.
    ca.usuario = 1;
    ASSERT_EQ(plat::preparaCabecalho(s, &ca), plat::SOM_OK);
    ASSERT_EQ(plat::preparaCabecalho(s, &cb), plat::SOM_OK);
    ASSERT_EQ(plat::escreveBloco(s, &ca), plat::SOM_OK);
    ASSERT_EQ(plat::escreveBloco(s, &cb), plat::SOM_OK);

    // No waiting time is given: on the null device the messages must already be there once the
    // blocks are written.
    auto m = concluidos();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].dispositivo, static_cast<void*>(s));
    EXPECT_EQ(m[0].cabecalho, &ca);
    EXPECT_EQ(m[1].cabecalho, &cb);
    // A finished block stays prepared, and no other state bit may be left set.
    EXPECT_EQ(ca.estado, plat::CAB_PREPARADO | plat::CAB_CONCLUIDO);
    EXPECT_EQ(ca.usuario, 1u);
    EXPECT_EQ(plat::desfazCabecalho(s, &ca), plat::SOM_OK);
    EXPECT_EQ(ca.estado & plat::CAB_PREPARADO, 0u);

    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
    // The handle is gone: nothing that takes it follows it.
    EXPECT_EQ(plat::desfazCabecalho(s, &cb), plat::SOM_INVALIDO);
    // The block is still prepared, so it is the closed session that gets it refused.
    EXPECT_EQ(plat::escreveBloco(s, &cb), plat::SOM_INVALIDO);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_INVALIDO);
}

TEST_F(SaidaSomTeste, RecusaFormatosEUsosErrados) {
    plat::SaidaSom* s = nullptr;
    // In turn: a sample size of 24 bits, no channel, three channels, a rate of zero and a rate
    // that is too high.
    for (plat::FormatoPcm f : {plat::FormatoPcm{11025, 24, 1}, plat::FormatoPcm{11025, 8, 0},
                               plat::FormatoPcm{11025, 8, 3}, plat::FormatoPcm{0, 8, 1},
                               plat::FormatoPcm{500000, 16, 2}}) {
        EXPECT_EQ(plat::abreSaidaSom(s, f), plat::SOM_FORMATO) << f.taxa << "/" << f.bits << "/" << f.canais;
        // A refused opening must leave the caller's pointer null.
        EXPECT_EQ(s, nullptr);
    }
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    std::vector<uint8_t> a(4, 1);
    auto c = cabecalho(a);
    // The same valid block would be taken after preparaCabecalho; a null header gets a different
    // error.
    EXPECT_EQ(plat::escreveBloco(s, &c), plat::SOM_NAO_PREPARADO);
    EXPECT_EQ(plat::escreveBloco(s, nullptr), plat::SOM_PARAMETRO);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
    // Refused blocks must not be announced as done.
    EXPECT_TRUE(concluidos().empty());
}

TEST_F(SaidaSomTeste, SessoesDemaisDaoOcupado) {
    // Fills every slot, so that the next opening is the first one too many.
    std::vector<plat::SaidaSom*> s(plat::kMaxSessoes);
    for (auto& x : s) ASSERT_EQ(plat::abreSaidaSom(x, mono8_), plat::SOM_OK);
    plat::SaidaSom* mais = nullptr;
    EXPECT_EQ(plat::abreSaidaSom(mais, mono8_), plat::SOM_OCUPADO);
    EXPECT_EQ(plat::contagemSom().abertas, plat::kMaxSessoes);
    EXPECT_FALSE(plat::escolheSaidaSom("null"));  // not while sessions are open
    // Closing a single session must free its slot for the next opening.
    ASSERT_EQ(plat::fechaSaidaSom(s.back()), plat::SOM_OK);
    s.pop_back();
    EXPECT_EQ(plat::abreSaidaSom(mais, mono8_), plat::SOM_OK);
    s.push_back(mais);
    for (auto* x : s) EXPECT_EQ(plat::fechaSaidaSom(x), plat::SOM_OK);
}

TEST_F(SaidaSomTeste, TempoRealTocaPeloTempoDoSomEReinicioDevolveJa) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    plat::SaidaSom* s = nullptr;
    ASSERT_EQ(plat::abreSaidaSom(s, plat::FormatoPcm{8000, 16, 1}), plat::SOM_OK);
    // At 8000 samples of 2 bytes, 16000 bytes last one second, so 3200 last 0.2 s and 32000 last 2
    // s.
    std::vector<uint8_t> a(3200, 0), b(32000, 0);  // 0.2 s, 2 s
    auto ca = cabecalho(a), cb = cabecalho(b);
    plat::preparaCabecalho(s, &ca);
    plat::preparaCabecalho(s, &cb);
    auto inicio = Relogio::now();
    ASSERT_EQ(plat::escreveBloco(s, &ca), plat::SOM_OK);
    ASSERT_EQ(plat::escreveBloco(s, &cb), plat::SOM_OK);
    // While blocks are waiting or playing, neither the header nor the session may be released;
    // both calls fail and leave things as they were.
    EXPECT_EQ(plat::desfazCabecalho(s, &ca), plat::SOM_TOCANDO);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_TOCANDO);

    auto m = concluidos(1, 5000ms);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].cabecalho, &ca);
    // The first block lasts 200 ms; 20 ms are allowed for timing.
    EXPECT_GE(Relogio::now() - inicio, 180ms);

    // The long block is still playing; a reset gives it back before it returns.
    ASSERT_EQ(plat::reiniciaSaidaSom(s), plat::SOM_OK);
    // Called without a waiting time, so the message must have been posted before the reset
    // returned.
    m = concluidos();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].cabecalho, &cb);
    // Both blocks together last 2.2 s, so ending within 2 s shows the second was cut short.
    EXPECT_LT(Relogio::now() - inicio, 2000ms);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
}

// --- the file backend ----------------------------------------------------------

std::string saidaDe(const std::string& comando) {
    // Returns what the command printed, or an empty text when it could not be started, which then
    // fails the comparison.
    std::string r;
    if (FILE* p = popen(comando.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) r += buf;
        pclose(p);
    }
    return r;
}

TEST_F(SaidaSomTeste, ArquivoGravaCadaSessaoNumeradaDepoisDasQueExistem) {
    teste::DiretorioTemporario dir;
    // Only the name matters for the numbering: this is no valid WAV file, yet the next session
    // must become 0008, not 0001.
    teste::escreveBytes(dir.caminho() / "0007.wav", {1, 2, 3});
    teste::escreveBytes(dir.caminho() / "notas.txt", {1});
    ASSERT_TRUE(plat::escolheSaidaSom("file:" + dir.str()));

    plat::SaidaSom* s = nullptr;
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    std::vector<uint8_t> a = {10, 20, 30}, b = {40, 50};
    auto ca = cabecalho(a), cb = cabecalho(b);
    // Two blocks in one session must end up joined in one file.
    for (auto* c : {&ca, &cb}) {
        plat::preparaCabecalho(s, c);
        plat::escreveBloco(s, c);
    }
    EXPECT_EQ(concluidos().size(), 2u);
    ASSERT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);

    const plat::FormatoPcm estereo16{22050, 16, 2};
    ASSERT_EQ(plat::abreSaidaSom(s, estereo16), plat::SOM_OK);
    // Two frames of 4 bytes each.
    std::vector<uint8_t> c(8, 0x11);
    auto cc = cabecalho(c);
    plat::preparaCabecalho(s, &cc);
    plat::escreveBloco(s, &cc);
    // The done message of this block is left in the queue; the next SetUp clears it away.
    ASSERT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);

    EXPECT_EQ(teste::arquivosEm(dir.caminho()),
              (std::vector<std::string>{"0007.wav", "0008.wav", "0009.wav", "notas.txt"}));
    auto g = teste::leGravado(dir.caminho() / "0008.wav");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->formato, mono8_);
    EXPECT_EQ(g->dados, (std::vector<uint8_t>{10, 20, 30, 40, 50}));
    g = teste::leGravado(dir.caminho() / "0009.wav");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->formato, estereo16);
    EXPECT_EQ(g->dados, c);

    // Another program reads them as what they are.
    std::string p = (dir.caminho() / "0009.wav").string();
    // Needs the sox program in the PATH; without it the output is empty and the comparison fails.
    EXPECT_EQ(saidaDe("sox --i -r '" + p + "'"), "22050\n");
    EXPECT_EQ(saidaDe("sox --i -c '" + p + "'"), "2\n");
    EXPECT_EQ(saidaDe("sox --i -s '" + p + "'"), "2\n");  // samples per channel
}

TEST_F(SaidaSomTeste, LacoTocaAteSerParadoSemMensagens) {
    teste::DiretorioTemporario dir;
    ASSERT_TRUE(plat::escolheSaidaSom("file:" + dir.str()));
    // Seven bytes in two unequal runs, so a round that starts at the wrong byte or drops one shows
    // up in the comparison below.
    const std::vector<uint8_t> padrao = {96, 96, 96, 160, 160, 160, 160};
    // Sessions are counted over the whole process, so only the difference from here on means
    // anything.
    auto antes = plat::contagemSom();

    plat::tocaEmLaco(teste::imagemWav(mono8_, padrao));
    // The loop holds a session of its own, which counts as open until it is stopped.
    EXPECT_EQ(plat::contagemSom().abertas, antes.abertas + 1);
    std::this_thread::sleep_for(100ms);
    // A new loop stops the one playing; one that cannot be read only stops.
    plat::tocaEmLaco({'n', 'a', 'o'});
    EXPECT_EQ(plat::contagemSom().abertas, antes.abertas);
    // The unreadable image must not have opened a session.
    EXPECT_EQ(plat::contagemSom().sessoes, antes.sessoes + 1);
    plat::paraLaco();  // nothing to stop: harmless
    // The blocks of a loop are not the program's, so their completion must not reach its queue.
    EXPECT_TRUE(concluidos().empty());

    ASSERT_EQ(teste::arquivosEm(dir.caminho()), (std::vector<std::string>{"0001.wav"}));
    auto g = teste::leGravado(dir.caminho() / "0001.wav");
    ASSERT_TRUE(g);
    // 100 ms at 11025 bytes a second are about 1100 bytes. The upper limit shows that the loop
    // keeps to real time, as otherwise it would write as fast as the disk allows.
    EXPECT_GE(g->dados.size(), 1000u);   // at least about 0.1 s
    EXPECT_LE(g->dados.size(), 11025u);  // far less than a second
    // The pattern must continue without a break across every round.
    for (std::size_t i = 0; i < g->dados.size(); ++i) ASSERT_EQ(g->dados[i], padrao[i % padrao.size()]) << i;
}

TEST_F(SaidaSomTeste, TevilaAudioEscolheNaPrimeiraAbertura) {
    teste::DiretorioTemporario dir;
    // grava says whether a new file must appear, avisa whether a warning about the name must be
    // printed.
    struct Caso {
        std::string valor;
        bool grava;
        bool avisa;
    };
    for (const Caso& c : {Caso{"file:" + (dir.caminho() / "sons").string(), true, false},
                          Caso{"", false, false},  // sdl, which finds no device here...
                          Caso{"alto-falante", false, true}}) {
        SCOPED_TRACE(c.valor);
        teste::Ambiente audio("TEVILA_AUDIO", c.valor);
        teste::Ambiente driver("SDL_AUDIODRIVER", "dummy");  // ...but SDL's dummy one
        // The empty name drops the fixture's choice of the null device, so that the opening below
        // reads TEVILA_AUDIO.
        ASSERT_TRUE(plat::escolheSaidaSom(""));
        // The folder does not exist before the first case; arquivosEm then gives an empty list.
        auto gravados = teste::arquivosEm(dir.caminho() / "sons").size();
        testing::internal::CaptureStderr();
        plat::SaidaSom* s = nullptr;
        ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
        EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
        std::string erro = testing::internal::GetCapturedStderr();
        // The search must fail for the valid settings as well as succeed for the unknown name, and
        // even that one has opened a session.
        EXPECT_EQ(erro.find("TEVILA_AUDIO=alto-falante desconhecido") != std::string::npos, c.avisa) << erro;
        EXPECT_EQ(teste::arquivosEm(dir.caminho() / "sons").size(), gravados + (c.grava ? 1 : 0));
    }
}

// --- the SDL backend -----------------------------------------------------------

TEST_F(SaidaSomTeste, SdlTocaEmTempoRealEDevolveOsBlocosEmOrdem) {
    teste::Ambiente driver("SDL_AUDIODRIVER", "dummy");  // SDL's own silent device, in real time
    ASSERT_TRUE(plat::escolheSaidaSom("sdl"));
    plat::SaidaSom* s = nullptr;
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    // 0.3 s each.
    std::vector<uint8_t> a(3308, 128), b(3307, 128);
    auto ca = cabecalho(a), cb = cabecalho(b);
    auto inicio = Relogio::now();
    for (auto* c : {&ca, &cb}) {
        plat::preparaCabecalho(s, c);
        ASSERT_EQ(plat::escreveBloco(s, c), plat::SOM_OK);
    }
    // The blocks last 0.6 s together; 5 s is only the limit for giving up.
    auto m = concluidos(2, 5000ms);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].cabecalho, &ca);
    EXPECT_EQ(m[1].cabecalho, &cb);
    // Done when handed to the device, which takes a few buffers at its start.
    EXPECT_GE(Relogio::now() - inicio, 450ms);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);

    // Reopened at once on the device kept open; blocks split inside a frame.
    ASSERT_EQ(plat::abreSaidaSom(s, plat::FormatoPcm{44100, 16, 2}), plat::SOM_OK);
    // Frames take 4 bytes: 4411 bytes are 1102 frames and 3 bytes over, and the missing byte is
    // the first of the next block. Together they make 2205 whole frames, 0.05 s.
    std::vector<uint8_t> c(4411, 0), d(4409, 0);
    auto cc = cabecalho(c), cd = cabecalho(d);
    for (auto* x : {&cc, &cd}) {
        plat::preparaCabecalho(s, x);
        ASSERT_EQ(plat::escreveBloco(s, x), plat::SOM_OK);
    }
    m = concluidos(2, 5000ms);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].cabecalho, &cd);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
}

// SDL's disk driver writes what the device plays to a file, in real time:
// 16-bit stereo at the rate the layer asks for.
TEST_F(SaidaSomTeste, SdlConverteETocaAteOFim) {
    teste::DiretorioTemporario dir;
    teste::Ambiente driver("SDL_AUDIODRIVER", "disk");
    teste::Ambiente arquivo("SDL_DISKAUDIOFILE", (dir.caminho() / "saida.raw").string());
    ASSERT_TRUE(plat::escolheSaidaSom("sdl"));

    // 0.2 s of 8-bit mono at +1/2 of full scale, then 0.2 s of 16-bit stereo
    // with the left channel up and the right one down, on two sessions, each
    // closed as soon as its last block is done.
    plat::SaidaSom* s = nullptr;
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    // Silence is 128 in 8-bit sound, so 192 lies 64 above it, which is 64 * 256 = 16384 in 16
    // bits. 2205 samples at 11025 a second last 0.2 s.
    std::vector<uint8_t> a(2205, 192);
    auto ca = cabecalho(a);
    plat::preparaCabecalho(s, &ca);
    plat::escreveBloco(s, &ca);
    ASSERT_EQ(concluidos(1, 5000ms).size(), 1u);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);

    ASSERT_EQ(plat::abreSaidaSom(s, plat::FormatoPcm{22050, 16, 2}), plat::SOM_OK);
    std::vector<uint8_t> b;
    // 0x1F40 is 8000 and 0xE0C0 is -8000, low byte first. 4410 frames at 22050 a second last 0.2
    // s.
    for (int i = 0; i < 4410; ++i) b.insert(b.end(), {0x40, 0x1F, 0xC0, 0xE0});  // +8000, -8000
    auto cb = cabecalho(b);
    plat::preparaCabecalho(s, &cb);
    plat::escreveBloco(s, &cb);
    ASSERT_EQ(concluidos(1, 5000ms).size(), 1u);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
    std::this_thread::sleep_for(300ms);  // the ends still playing
    plat::escolheSaidaSom("null");       // closes the device: the file is complete

    auto bytes = teste::leBytes(dir.caminho() / "saida.raw");
    // Four bytes a frame: two channels of 16 bits.
    std::size_t quadros = bytes.size() / 4, meioCima = 0, esquerdaCima = 0, esquerdaBaixo = 0;
    int menor = 0, maior = 0;
    for (std::size_t i = 0; i < quadros; ++i) {
        auto l = static_cast<int16_t>(bytes[4 * i] | bytes[4 * i + 1] << 8);
        auto r = static_cast<int16_t>(bytes[4 * i + 2] | bytes[4 * i + 3] << 8);
        // The mono sound must reach both sides at about 16384; the stereo one stays near 8000 and
        // cannot be counted here.
        if (l > 14000 && r > 14000) ++meioCima;
        if (l > 7000 && l < 9000 && r < -7000 && r > -9000) ++esquerdaCima;
        // The left channel never goes down in either sound, so a single such frame means swapped
        // sides.
        if (l < -7000) ++esquerdaBaixo;
        menor = std::min<int>({menor, l, r});
        maior = std::max<int>({maior, l, r});
    }
    // 0.2 s at 48000 frames per second each, give or take the resampler's
    // edges; the second sound neither overlaps the first nor swaps sides.
    EXPECT_NEAR(double(meioCima), 9600, 100);
    EXPECT_NEAR(double(esquerdaCima), 9600, 100);
    // Both sounds are positive on the left, so no tolerance is needed here.
    EXPECT_EQ(esquerdaBaixo, 0u);
    // The ends ring a little, as any resampled step does, but do not click.
    EXPECT_LT(maior, 19000);
    // The levels themselves are 16384 and -8000; the two limits allow an overshoot of somewhat
    // less than a fifth.
    EXPECT_GT(menor, -9500);
}

TEST_F(SaidaSomTeste, SdlLacoDaVoltasAteParar) {
    teste::DiretorioTemporario dir;
    teste::Ambiente driver("SDL_AUDIODRIVER", "disk");
    teste::Ambiente arquivo("SDL_DISKAUDIOFILE", (dir.caminho() / "saida.raw").string());
    ASSERT_TRUE(plat::escolheSaidaSom("sdl"));
    // A square wave of 0.12 s, played for 0.3 s: it has to go round.
    std::vector<uint8_t> onda;
    // 13 samples a period, 6 low and 7 high, repeated 100 times: 1300 samples at 11025 a second
    // last 0.118 s.
    for (int k = 0; k < 100; ++k) onda.insert(onda.end(), {96, 96, 96, 96, 96, 96, 160, 160, 160, 160, 160, 160, 160});
    plat::tocaEmLaco(teste::imagemWav(mono8_, onda));
    std::this_thread::sleep_for(300ms);
    plat::paraLaco();
    // The device may still be open at this point; only the session has to be gone.
    EXPECT_EQ(plat::contagemSom().abertas, 0);
    plat::escolheSaidaSom("null");

    auto bytes = teste::leBytes(dir.caminho() / "saida.raw");
    std::size_t altos = 0, baixos = 0;
    // Steps over whole frames and looks at the left channel alone.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 4) {
        auto l = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
        // The samples 96 and 160 lie 32 below and above the middle, so they play near -8192 and
        // 8192. The threshold of 6000 leaves out silence and most of the edges between the two.
        altos += l > 6000;
        baixos += l < -6000;
    }
    // At least 10800 frames of wave are asked for. One pass gives only about 5660 at 48000 a
    // second, so the sound must have gone round.
    EXPECT_GE(altos + baixos, 0.25 * 48000 * 0.9);
    // The unequal halves of the period keep their proportion of 7 high to 6 low.
    EXPECT_NEAR(double(altos) / double(baixos), 7.0 / 6.0, 0.1);
    EXPECT_TRUE(concluidos().empty());
}

TEST_F(SaidaSomTeste, SemDispositivoSegueMudoComUmAviso) {
    // Names no driver that SDL has, so opening the device fails.
    teste::Ambiente driver("SDL_AUDIODRIVER", "nenhum");
    ASSERT_TRUE(plat::escolheSaidaSom("sdl"));
    testing::internal::CaptureStderr();
    // Opens twice because the warning may appear only the first time, while both openings must
    // work.
    for (int i = 0; i < 2; ++i) {
        plat::SaidaSom* s = nullptr;
        ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
        std::vector<uint8_t> a(10, 1);
        auto ca = cabecalho(a);
        plat::preparaCabecalho(s, &ca);
        plat::escreveBloco(s, &ca);
        EXPECT_EQ(concluidos().size(), 1u);  // finished at once, as on the null device
        EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
    }
    std::string erro = testing::internal::GetCapturedStderr();
    // One line in all for the two openings.
    EXPECT_EQ(std::count(erro.begin(), erro.end(), '\n'), 1) << erro;
    EXPECT_NE(erro.find("sem som"), std::string::npos) << erro;
}

TEST_F(SaidaSomTeste, AlsaNaoEscreveNoTerminal) {
    // With no sound card alsa-lib reports every probe on standard error.
    // Here there may be a card or not: either way none of that may show.
    teste::Ambiente driver("SDL_AUDIODRIVER", "alsa");
    ASSERT_TRUE(plat::escolheSaidaSom("sdl"));
    testing::internal::CaptureStderr();
    plat::SaidaSom* s = nullptr;
    // Opening must succeed with or without a card, as a missing device only means silence.
    ASSERT_EQ(plat::abreSaidaSom(s, mono8_), plat::SOM_OK);
    EXPECT_EQ(plat::fechaSaidaSom(s), plat::SOM_OK);
    std::string erro = testing::internal::GetCapturedStderr();
    // Looks only for the prefix alsa-lib puts on its messages, so the layer's own warning about
    // missing sound may still appear.
    EXPECT_EQ(erro.find("ALSA lib"), std::string::npos) << erro;
}

}  // namespace

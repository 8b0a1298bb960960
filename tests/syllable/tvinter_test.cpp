/*
 * Checks how a speaking voice is started from files on disk and how its sounds reach the device.
 * Each test writes a small bank of units, an index and a sound file that the index points into,
 * starts the voice, and then asks for units, letters, silence or noise. These collect in one
 * buffer shared by the whole syllable unit, which is played when it has no room for the next sound
 * or when descarregaSom is called. Tests therefore measure either the growth of the write position
 * or the images that were finally played. The voice must be closed after each start, because its
 * state outlives the test objects.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "syllable/tvinter.h"
#include "tests/syllable/banco_teste.h"

namespace {

namespace fs = std::filesystem;
using teste::amostras;
using teste::tocado;
using Bytes = std::vector<uint8_t>;

Bytes junta(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// An open voice with the given units; closed at the end.
class VozAberta : public ::testing::Test {
protected:
    // The bank has to be on disk before iniciaVoz, which needs a usable index and sound file. The
    // cuts are set afterwards so that a test starts from known values: cut 400, minimum 0. A
    // failed ASSERT leaves only this method, not the test that called it.
    void abre(const std::map<std::string, Bytes>& unidades) {
        v.banco(unidades);
        ASSERT_EQ(syllable::iniciaVoz(), 0);
        syllable::ajustaCortes(400, 0, 100);
    }
    // GoogleTest calls this before it destroys the fixture, so the voice is closed while som and v
    // still exist.
    void TearDown() override { syllable::terminaVoz(); }

    // Bytes waiting in the buffer. The write position does not start at zero: 63756 samples put it
    // at 63800, so 44 is taken off. Playing the buffer brings the count back to 0.
    std::size_t escritos() const { return syllable::posicaoEscrita() - syllable::kInicioAmostras; }

    // Gathers what was played over the whole test; imagens() keeps earlier loads, so the newest is
    // at back().
    teste::SomTocado som;
    teste::VozTeste v;
};

TEST(VoiceStart, CodesForWhatIsMissing) {
    // prepara alters a complete bank just before the start. Code 1 means that a directory, the
    // index or the sound file cannot be used; code 2 means that only the rules or the exceptions
    // are missing.
    struct Caso {
        const char* descricao;
        std::function<void(teste::VozTeste&)> prepara;
        int codigo;
    };
    const Caso casos[] = {
        {"complete", [](teste::VozTeste&) {}, 0},
        {"no letters dir", [](teste::VozTeste& v) { fs::remove_all(v.letras()); }, 1},
        {"no units dir", [](teste::VozTeste& v) { fs::remove_all(v.unidades()); }, 1},
        {"no index", [](teste::VozTeste& v) { fs::remove(v.unidades() + "/DIFONES2.IND"); }, 1},
        {"no sound file", [](teste::VozTeste& v) { fs::remove(v.unidades() + "/DIFONES2.DIF"); }, 1},
        {"other base name", [](teste::VozTeste&) { syllable::nomeBanco = "OUTRA"; }, 1},
        // Each of these opens for reading yet gives no sound at all.
        {"sound file is a directory",
         [](teste::VozTeste& v) {
             // The file has to go first: create_directory does not replace a file of the same
             // name.
             fs::remove(v.unidades() + "/DIFONES2.DIF");
             fs::create_directory(v.unidades() + "/DIFONES2.DIF");
         },
         1},
        {"index is a directory",
         [](teste::VozTeste& v) {
             fs::remove(v.unidades() + "/DIFONES2.IND");
             fs::create_directory(v.unidades() + "/DIFONES2.IND");
         },
         1},
        {"empty sound file", [](teste::VozTeste& v) { v.dir.escreve("difones/DIFONES2.DIF", ""); }, 1},
        {"empty index", [](teste::VozTeste& v) { v.dir.escreve("difones/DIFONES2.IND", ""); }, 1},
        {"index shorter than one record",
         [](teste::VozTeste& v) { v.dir.escreve("difones/DIFONES2.IND", std::string(14, 'x')); }, 1},
        {"no rules", [](teste::VozTeste& v) { fs::remove(v.unidades() + "/regras.rgr"); }, 2},
        {"no exceptions", [](teste::VozTeste& v) { fs::remove(v.unidades() + "/portug.exc"); }, 2},
        {"directories without their final separator, given with one",
         [](teste::VozTeste& v) {
             v.ini("[TRADUTOR]\ndirLetras=" + v.letras() + "/\nDIRDIFONES=" + v.unidades() + "/\n");
         },
         0},
    };
    teste::VoltaDiretorio volta;
    for (const Caso& c : casos) {
        // A new bank for each case, so that what one case removes is there again for the next.
        teste::VozTeste v;
        v.banco({{"$A", amostras(10, 1)}});
        c.prepara(v);
        // The start must leave the current directory as it was, whether it succeeds or fails.
        const auto antes = fs::current_path();
        EXPECT_EQ(syllable::iniciaVoz(), c.codigo) << c.descricao;
        EXPECT_EQ(fs::current_path(), antes) << c.descricao;
        // With code 2 the units are loaded all the same, so the lookup must work. It is asked for
        // "$a" while the bank holds "$A": this lookup ignores case, unlike buscaIndice.
        if (c.codigo != 1) {
            EXPECT_NE(syllable::registroDaUnidade("$a"), nullptr) << c.descricao;
        }
        syllable::terminaVoz();
        // nomeBanco is global and one case changes it; without this the following cases would look
        // for the wrong files.
        syllable::nomeBanco = "DIFONES2";
    }
}

TEST(VoiceStart, DefaultLocationsWithoutConfiguration) {
    teste::DiretorioTemporario raiz;
    teste::Ambiente drive("TEVILA_DRIVE_C", raiz.str());
    teste::Ambiente windir("TEVILA_WINDIR", raiz.str());  // no TEVILA.INI there
    // The least that starts a voice: one whole index record and a sound file that is not empty.
    // The rules and exceptions files only have to exist.
    raiz.escreve("kelmor/som/difones/DIFONES2.IND", teste::registro("$A", 1, 0));
    raiz.escreve("kelmor/som/difones/DIFONES2.DIF", "x");
    raiz.escreve("kelmor/som/difones/regras.rgr", "");
    raiz.escreve("kelmor/som/difones/portug.exc", "");
    raiz.cria("kelmor/som/letras");
    EXPECT_EQ(syllable::iniciaVoz(), 0);
    // The directories are kept in their DOS form with the final separator, even though drive C is
    // mapped to a temporary directory.
    EXPECT_EQ(syllable::dirLetras, "c:\\kelmor\\som\\letras\\");
    EXPECT_EQ(syllable::dirUnidades, "c:\\kelmor\\som\\difones\\");
    syllable::terminaVoz();
}

TEST(VoiceIndex, RecordsSearchAndTruncation) {
    // A record takes 15 bytes: a length byte, 8 for the name, 2 for the size and 4 for the offset.
    // The largest size and an offset with four different bytes show a field read too narrow or in
    // the wrong byte order.
    const std::string bytes = teste::registro("$A", 10, 0) + teste::registro("$AB", 20, 10) +
                              teste::registro("$B", 0xFFFF, 0x01020304) + "x";
    const Bytes b(bytes.begin(), bytes.end());
    // 46 bytes: three records, the last byte ignored; 31 bytes: two.
    const auto tres = syllable::leIndice(b);
    ASSERT_EQ(tres.size(), 3u);
    EXPECT_EQ(tres[2].tamanho, 0xFFFF);
    EXPECT_EQ(tres[2].deslocamento, 0x01020304u);
    // 31 = 2 * 15 + 1, so the third record is incomplete and must be dropped, not read in part.
    const auto dois = syllable::leIndice(std::span(b).first(31));
    ASSERT_EQ(dois.size(), 2u);
    EXPECT_EQ(syllable::leIndice(std::span(b).first(14)).size(), 0u);

    for (const char* nome : {"$A", "$AB", "$B"}) {
        const auto* r = syllable::buscaIndice(tres, nome);
        ASSERT_NE(r, nullptr) << nome;
        EXPECT_EQ(r->nome, nome);
    }
    // Names that sort before the first record, between two of them ("$AA") and after the last. A
    // prefix is no match, and here case counts.
    for (const char* nome : {"", "$", "$AA", "$C", "$a"}) EXPECT_EQ(syllable::buscaIndice(tres, nome), nullptr) << nome;
    EXPECT_EQ(syllable::buscaIndice(dois, "$B"), nullptr);

    // A length byte above 8 never reads past the 8-byte name field.
    std::string longo = teste::registro("$ABCDEFG", 5, 0);
    // The length byte now claims 200 characters; the name must stop at the 8 that the field holds.
    longo[0] = static_cast<char>(200);
    const auto r = syllable::leIndice(Bytes(longo.begin(), longo.end()));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].nome, "$ABCDEFG");
}

TEST_F(VozAberta, UnitCutMinimumAndFactor) {
    abre({{"$A", amostras(300, 1)},
          {"$KAS", amostras(300, 2)},
          {"$KAZ", amostras(200, 3)},
          {"$MIL", amostras(1000, 4)}});
    // The cut comes off first, sobra is the least that it may leave, and the factor applies to the
    // rest: "$mil" with cut 100 and factor 0.5 gives (1000 - 100) * 0.5 = 450, where the other
    // order would give 400. achado tells whether the unit exists, so a unit cut down to 0 bytes
    // still counts as found.
    struct Caso {
        const char* nome;
        bool tonica;
        int corte, sobra;
        double fator;
        bool achado;
        std::size_t bytes;
    };
    const Caso casos[] = {
        {"$kas", false, 400, 0, 1.0, true, 0},    // cut longer than the unit
        {"$kas", false, 400, 250, 1.0, true, 250},
        {"$kaz", false, 400, 250, 1.0, true, 200},  // the minimum never lengthens
        {"$kas", false, 100, 0, 1.0, true, 200},
        {"$kas", true, 400, 0, 1.0, true, 300},    // stressed: never cut
        {"$a", false, 400, 0, 1.0, true, 300},     // two characters: never cut
        {"$MIL", true, 400, 0, 0.6, true, 600},
        {"$mil", false, 100, 0, 0.5, true, 450},
        {"$mi", false, 0, 0, 1.0, false, 0},
        {"$milx", true, 0, 0, 1.0, false, 0},
    };
    for (const Caso& c : casos) {
        syllable::ajustaCortes(c.corte, c.sobra, 100);
        // The buffer keeps growing from case to case, so only the difference belongs to this one.
        const std::size_t antes = escritos();
        EXPECT_EQ(syllable::tocaDoBanco(c.nome, c.tonica, c.fator), c.achado) << c.nome;
        EXPECT_EQ(escritos() - antes, c.bytes) << c.nome << " " << c.corte << "/" << c.sobra;
    }
    syllable::descarregaSom();
    // The sum of the bytes column; it fits in the buffer and so comes out as a single load.
    EXPECT_EQ(som.tamanhos(), (std::vector<std::size_t>{2300}));
}

TEST_F(VozAberta, FactorKeepsTheFirstPart) {
    abre({{"$MIL", amostras(1000, 4)}});
    syllable::tocaDoBanco("$mil", true, 0.6);
    syllable::descarregaSom();
    syllable::descarregaSom();  // empty now: plays nothing
    // A single image shows that the second call played nothing.
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(teste::cortado(amostras(1000, 4), 600))}));
}

// A unit stopped short of its end (by the cut, by the factor) ends in a
// 4 ms fall to silence instead of a step; one copied whole is left as it is.
TEST_F(VozAberta, ShortenedUnitsEndWithoutAStep) {
    const Bytes alto(1000, 228);  // the worst case: far from silence throughout
    abre({{"$ALTO", alto}, {"$A", Bytes(300, 228)}});
    struct Caso {
        const char* descricao;
        bool tonica;
        int corte;
        double fator;
        std::size_t bytes;
    };
    const Caso casos[] = {
        {"cut", false, 400, 1.0, 600},
        {"factor", true, 400, 0.6, 600},
        {"shorter than the fade", false, 980, 1.0, 20},
    };
    for (const Caso& c : casos) {
        syllable::ajustaCortes(c.corte, 0, 100);
        syllable::tocaDoBanco("$alto", c.tonica, c.fator);
        syllable::descarregaSom();
        const auto imagens = som.imagens();
        ASSERT_FALSE(imagens.empty());
        Bytes s = imagens.back();
        // Drops whatever follows the samples in the image. Were the image too short, resize would
        // add zeros and the check for a final 128 would fail.
        s.resize(c.bytes);
        // 44 samples make the 4 ms; a unit with fewer fades over its whole length.
        const std::size_t fade = std::min<std::size_t>(44, c.bytes);
        // Written as a sum because c.bytes - fade is unsigned. With 20 bytes the fade is 20 and
        // nothing is checked here; with 600 the first 556 samples must be untouched.
        for (std::size_t i = 0; i + fade < c.bytes; ++i) ASSERT_EQ(s[i], 228) << c.descricao << " " << i;
        EXPECT_EQ(s.back(), 128) << c.descricao;
        // The fall from 228 to 128 takes about 2.3 per sample over 44 samples and about 5 over 20,
        // so a limit of 6 accepts both and rejects a sudden drop of 100.
        for (std::size_t i = 1; i < c.bytes; ++i)
            ASSERT_LE(std::abs(s[i] - s[i - 1]), 6) << c.descricao << " " << i;
    }
    syllable::tocaDoBanco("$a", false, 1.0);  // whole: its own end is kept
    syllable::descarregaSom();
    EXPECT_EQ(som.imagens().back(), tocado(Bytes(300, 228)));
}

TEST_F(VozAberta, SilenceAndNoise) {
    abre({{"$Z", amostras(1, 0)}});  // a voice needs one unit to start
    // Silence is added in whole hundreds: 250 gives 200 samples and 99 gives none.
    syllable::insereSilencio(250);
    EXPECT_EQ(escritos(), 200u);
    syllable::insereSilencio(99);
    EXPECT_EQ(escritos(), 200u);
    syllable::insereRuido();
    EXPECT_EQ(escritos(), 500u);
    syllable::descarregaSom();
    const auto imagens = som.imagens();
    ASSERT_EQ(imagens.size(), 1u);
    for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(imagens[0][i], 128) << i;
    // The noise is checked by its range only: 80 values, from 40 below silence to 39 above it.
    for (std::size_t i = 200; i < 500; ++i) {
        EXPECT_GE(imagens[0][i], 88) << i;
        EXPECT_LE(imagens[0][i], 167) << i;
    }
}

TEST_F(VozAberta, FullBufferPlaysBeforeMoreIsAdded) {
    const Bytes grande = amostras(63756, 5), trezentos = amostras(300, 6);
    abre({{"$GRANDE", grande}, {"$TREZ", trezentos}});
    // Nearly fills the buffer, which alone does not make it play.
    ASSERT_TRUE(syllable::tocaDoBanco("$GRANDE", true, 1.0));
    EXPECT_EQ(syllable::posicaoEscrita(), 63800u);
    EXPECT_TRUE(som.imagens().empty());
    // 300 more do not fit, so the waiting load is played first and the new unit goes whole into
    // the emptied buffer.
    ASSERT_TRUE(syllable::tocaDoBanco("$TREZ", true, 1.0));
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(grande)}));
    EXPECT_EQ(escritos(), 300u);
    syllable::descarregaSom();
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(grande), tocado(trezentos)}));
}

TEST_F(VozAberta, DataLongerThanTheBufferPlaysInSeveralLoads) {
    // 65535 is the largest size an index record can hold, and more than one load.
    const Bytes enorme = amostras(65535, 7);
    abre({{"$ENORME", enorme}});
    v.letra("_65", enorme);
    // Something must be waiting, to show that it is played by itself and not filled up with the
    // start of the long unit.
    syllable::insereSilencio(100);
    ASSERT_TRUE(syllable::tocaDoBanco("$ENORME", true, 1.0));
    ASSERT_TRUE(syllable::tocaLetra("_65"));
    syllable::descarregaSom();
    // Everything arrives, in order, in loads the buffer can hold.
    const auto meio = enorme.begin() + static_cast<long>(syllable::kMaxAmostras);
    // Each long sound is split at kMaxAmostras. Its rest stays in the buffer until the next sound
    // or the final descarregaSom pushes it out.
    const Bytes comeco(enorme.begin(), meio), resto(meio, enorme.end());
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(Bytes(100, 128)), tocado(comeco), tocado(resto),
                                                 tocado(comeco), tocado(resto)}));
}

TEST_F(VozAberta, RecordsPastTheEndOfTheSoundFile) {
    const Bytes dif = amostras(100, 8);
    // Written by hand instead of through abre, because these records must disagree with the sound
    // file. It has 100 bytes: "$FIM" starts at 80 and finds 20 of its 50, "$FORA" starts past the
    // end, and the offset of "$LONGE" would be -16 if taken as a signed 32-bit number.
    v.dir.escreve("difones/DIFONES2.IND", teste::registro("$FIM", 50, 80) +
                                              teste::registro("$FORA", 50, 5000) +
                                              teste::registro("$LONGE", 10, 0xFFFFFFF0u));
    v.dir.escreve("difones/DIFONES2.DIF", std::string(dif.begin(), dif.end()));
    ASSERT_EQ(syllable::iniciaVoz(), 0);
    // Being in the index is enough for true, even when no sound can be read.
    EXPECT_TRUE(syllable::tocaDoBanco("$FIM", true, 1.0));
    EXPECT_TRUE(syllable::tocaDoBanco("$FORA", true, 1.0));
    EXPECT_TRUE(syllable::tocaDoBanco("$LONGE", true, 1.0));
    syllable::descarregaSom();
    // Only the 20 bytes that exist are played, ending in a fade.
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(teste::cortado(Bytes(dif.begin() + 80, dif.end()), 20))}));
}

TEST_F(VozAberta, LetterRecordingsGoodAndBroken) {
    abre({{"$Z", amostras(1, 0)}});  // a voice needs one unit to start
    const Bytes cem = amostras(100, 9);
    const std::string bom = teste::wav(cem);
    // Copies the good recording with one four-byte tag replaced: offset 0 holds "RIFF" and 12 the
    // format chunk's tag.
    auto comTipo = [&bom](std::size_t em, const char* tipo) {
        std::string s = bom;
        s.replace(em, 4, tipo);
        return s;
    };
    // The extra chunk goes in at 36, where the data chunk started. The size in the RIFF header is
    // left as it was and must not matter.
    std::string comLista = bom.substr(0, 36) + "LIST";
    teste::poe32(comLista, 6);
    comLista += "abcdef" + bom.substr(36);
    std::string dadosDemais = bom;
    dadosDemais[40] = static_cast<char>(0x88);
    dadosDemais[41] = static_cast<char>(0x13);  // 5000 claimed, 100 there
    std::string fmtEnorme = bom;
    // The three low bytes of the chunk size become 0x7F7F7F, over 8 million bytes, far beyond the
    // file.
    fmtEnorme[16] = fmtEnorme[17] = fmtEnorme[18] = static_cast<char>(0x7F);
    std::string semDados = bom.substr(0, 40);
    teste::poe32(semDados, 0);

    struct Caso {
        const char* descricao;
        std::string conteudo;
        bool achado;
        std::size_t bytes;
    };
    const Caso casos[] = {
        {"plain", bom, true, 100},
        {"tags in lower case", comTipo(12, "FMT ").replace(0, 4, "riff"), true, 100},
        {"a chunk before the data", comLista, true, 100},
        {"data shorter than its size", dadosDemais, true, 100},
        {"not RIFF", comTipo(0, "RIFX"), false, 0},
        {"no format chunk first", comTipo(12, "data"), false, 0},
        {"format chunk past the end", fmtEnorme, false, 0},
        {"no data chunk", bom.substr(0, 36), false, 0},
        {"empty data", semDados, false, 0},
        {"cut header", bom.substr(0, 10), false, 0},
        {"empty file", "", false, 0},
    };
    for (const Caso& c : casos) {
        // The same file is rewritten for each case, so the voice must read it again at each call.
        v.dir.escreve("letras/_1.wav", c.conteudo);
        const std::size_t antes = escritos();
        EXPECT_EQ(syllable::tocaLetra("_1"), c.achado) << c.descricao;
        EXPECT_EQ(escritos() - antes, c.bytes) << c.descricao;
        // A recording that cannot be played counts as absent, so both functions must agree.
        EXPECT_EQ(syllable::existeNaVoz("_1"), c.achado) << c.descricao;
    }
    EXPECT_FALSE(syllable::tocaLetra("_2"));
    EXPECT_FALSE(syllable::existeNaVoz("_2"));
    syllable::descarregaSom();
    // The four playable cases, 100 samples each, in one load; the broken ones left nothing behind.
    // The recording whose data ends early gets no fade, unlike a bank unit that runs past its
    // file.
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(junta({cem, cem, cem, cem}))}));
}

}  // namespace

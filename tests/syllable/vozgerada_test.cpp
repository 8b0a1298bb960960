// The voice data the build generates and installs in the data root: the unit
// databases, the letter and word recordings, the dial tones, the rules and
// exceptions, and the default TEVILA.INI that names them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/profile.h"
#include "syllable/tvHora.h"
#include "syllable/tvTradut.h"
#include "syllable/tvinter.h"
#include "syllable/tvlenum.h"

namespace fs = std::filesystem;
using namespace plat::literais;

namespace {

// Data root set when the tests are built; the paths below and TEVILA.INI are all taken from under
// it.
const fs::path kRaiz = TEVILA_DATA_ROOT;
const fs::path kDifones = kRaiz / "kelmor" / "som" / "difones";
const fs::path kLetras = kRaiz / "kelmor" / "som" / "letras";
const std::string kIni = (kRaiz / "windows" / "TEVILA.INI").string();

// Reads the whole file. A file that can't be opened gives an empty vector rather than an error,
// because the iterator of a failed stream is at its end at once; the callers' size checks then
// report it.
std::vector<uint8_t> leBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Little-endian, with bytes i to i+3 required to exist: 11 2B 00 00 gives 0x2B11, or 11025. The
// top byte is widened to unsigned before the shift, since shifting it by 24 as an int could run
// into the sign bit.
uint32_t le32(const std::vector<uint8_t>& b, std::size_t i) {
    return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
}

// Loudness of unsigned 8-bit samples, whose silence is 128 and not 0: samples that swing between
// 118 and 138 give 10. No samples give 0 instead of a division by zero.
double rms(const uint8_t* s, std::size_t n) {
    double soma = 0;
    for (std::size_t i = 0; i < n; ++i) soma += (s[i] - 128.0) * (s[i] - 128.0);
    return n ? std::sqrt(soma / n) : 0;
}

// The samples of a recording, after checking it is what the players copy
// unconverted: a 44-byte header, 8-bit mono PCM at 11025 Hz.
std::vector<uint8_t> amostrasWav(const fs::path& p) {
    const auto b = leBytes(p);
    EXPECT_GE(b.size(), 44u) << p;
    // EXPECT records a failure but goes on, so this return is what keeps the fixed header offsets
    // below inside the buffer.
    if (b.size() < 44) return {};
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << p;
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << p;
    EXPECT_EQ(b[20] | b[21] << 8, 1) << p;          // PCM
    EXPECT_EQ(b[22] | b[23] << 8, 1) << p;          // mono
    EXPECT_EQ(le32(b, 24), 11025u) << p;
    EXPECT_EQ(b[34] | b[35] << 8, 8) << p;          // 8 bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << p;
    // Both lengths must agree with the file itself: one of 1044 bytes states 1000 for its data
    // here and 1036 for the RIFF chunk, which leaves out its own 8-byte head. Any chunk after the
    // samples would fail this.
    EXPECT_EQ(le32(b, 40), b.size() - 44) << p;
    EXPECT_EQ(le32(b, 4), b.size() - 8) << p;
    return {b.begin() + 44, b.end()};
}

std::string leIni(std::string_view secao, std::string_view chave) {
    return plat::lePerfil(kIni, secao, chave, "", 255);
}

TEST(VozGerada, DatabasesAreSortedIndexesOverLevelledUnits) {
    std::set<std::string> bases;
    // Speeds may share a database; the set makes each one be checked once.
    for (int v = 1; v <= 5; ++v) bases.insert(leIni("SINTETIZADOR", "DIFONES" + std::to_string(v)));
    ASSERT_FALSE(bases.count(""));
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        const auto ind = leBytes(kDifones / (base + ".IND"));
        const auto dif = leBytes(kDifones / (base + ".DIF"));
        // Index records take 15 bytes, so a remainder means a truncated record.
        ASSERT_EQ(ind.size() % 15, 0u);
        const auto registros = syllable::leIndice(ind);
        ASSERT_GT(registros.size(), 300u);
        std::vector<double> niveis;
        std::size_t fim = 0;
        for (std::size_t i = 0; i < registros.size(); ++i) {
            const auto& r = registros[i];
            ASSERT_GE(r.nome.size(), 2u);
            ASSERT_LE(r.nome.size(), 8u);
            EXPECT_EQ(r.nome, syllable::maiusculas(r.nome));
            // The comparison is strict, so a repeated name fails as well as one out of order.
            if (i > 0) {
                EXPECT_LT(registros[i - 1].nome, r.nome);
            }
            // fim is the end of the previous unit. The first unit must start at 0; if it takes 300
            // bytes, the second must start at 300. A gap or an overlap ends the test, as every
            // later offset would be off too.
            ASSERT_EQ(r.deslocamento, fim) << r.nome;  // units lie back to back
            fim += r.tamanho;
            // Must hold before the samples are read: the pointer below goes straight into the
            // database bytes.
            ASSERT_LE(fim, dif.size());
            // 20 ms to 0.5 s of sound that starts and ends near silence.
            EXPECT_GT(r.tamanho, 220u) << r.nome;
            EXPECT_LT(r.tamanho, 5500u) << r.nome;
            const uint8_t* s = dif.data() + r.deslocamento;
            // Units are joined end to end, so a first or last sample far from 128 would be a jump
            // in the wave, heard as a click.
            EXPECT_LE(std::abs(s[0] - 128), 12) << r.nome;
            EXPECT_LE(std::abs(s[r.tamanho - 1] - 128), 12) << r.nome;
            // Only names of three or more characters that end in a plain vowel enter the loudness
            // comparison. Units that are mostly consonant are naturally weaker and would widen the
            // spread.
            if (r.nome.size() >= 3 && std::string_view("AEIOU").find(r.nome.back()) != std::string::npos)
                niveis.push_back(rms(s, r.tamanho));
        }
        // The last unit must reach the end of the file, so no bytes are left that the index
        // doesn't cover.
        EXPECT_EQ(fim, dif.size());
        std::sort(niveis.begin(), niveis.end());
        // Levels evened out: the loudness of the syllables spans less than 2 to 1.
        EXPECT_LT(niveis[niveis.size() * 95 / 100] / niveis[niveis.size() * 5 / 100], 2.0);
        // The ratio alone would pass for units that are all equally faint; the median sets a floor
        // for the level itself.
        EXPECT_GT(niveis[niveis.size() / 2], 12.0);
    }
}

TEST(VozGerada, EveryNamedCharacterHasARecording) {
    // Codes 32..126 and 161..252 have names; 224..252 share those of 192..220;
    // the Enter key's carriage return has one too.
    for (int c = 1; c <= 255; ++c) {
        const bool nomeado = c == 13 || (c >= 32 && c <= 126) ||
                             (c >= 161 && c <= 252 && c != 221 && c != 222 && c != 223);
        const fs::path p = kLetras / std::string("_").append(std::to_string(c)).append(".wav");
        // Works both ways: a named code without its recording fails, and so does a recording for a
        // code without a name, such as _160.wav.
        EXPECT_EQ(fs::exists(p), nomeado) << p;
        if (nomeado) {
            const auto s = amostrasWav(p);
            EXPECT_GT(s.size(), 550u) << p;  // 50 ms
            // Rejects a recording that has the right format and length but is nearly silent.
            EXPECT_GT(rms(s.data(), s.size()), 8.0) << p;
        }
    }
}

// Gathers file names in a set, first the fixed ones and then those the number, time and date
// functions ask for, and opens each recording once however many phrases use it. A new word in
// those functions therefore needs a recording before this passes.
TEST(VozGerada, NamedSoundsAndEveryNumberTimeAndDateWordExist) {
    std::set<std::string> nomes = {"_zero", "_MENOS", "_DEL", "_APFCPO", "_APICPO", "_CPOAPA",
                                   "_FALACI", "_FALDLG", "_VELOC"};
    // to_string takes the letter as an int, so the names are _FON65 to _FON90, with the character
    // code and not the letter.
    for (char l = 'A'; l <= 'Z'; ++l) nomes.insert("_FON" + std::to_string(l));
    // Adds the names for both values of the flag, since either may be asked for.
    auto juntaPalavras = [&](int n) {
        for (bool f : {false, true})
            for (const auto& nome : syllable::nomesDasPalavras(syllable::numeroPorExtenso(n), f))
                nomes.insert(nome);
    };
    for (int n = 0; n < 3000; ++n) juntaPalavras(n);
    // Above 3000 the numbers are sampled. 991 shares no factor with 1000 and the loop makes 1007
    // steps, so every ending from 000 to 999 comes up at least once.
    for (int n = 3000; n <= 999999; n += 991) juntaPalavras(n);
    // The stepped loop stops at 999946, so the top of the range is added by itself.
    juntaPalavras(999999);
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (const auto& nome : syllable::nomesDasPartes(syllable::partesDaHora(h, m)))
                nomes.insert(nome);
    // Days stop at 28 so that each date exists in every month. The years take in both sides of
    // 2000 and a later century.
    for (int ano : {1999, 2000, 2026, 2100})
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= 28; ++dia)
                for (const auto& nome : syllable::nomesDasPartes(syllable::partesDaData(dia, mes, ano)))
                    nomes.insert(nome);
    // The fixed names come to 35, so this fails if the word functions return little or nothing and
    // the loop below would have nearly nothing to check.
    EXPECT_GT(nomes.size(), 90u);
    for (const auto& nome : nomes) {
        const auto s = amostrasWav(kLetras / (nome + ".wav"));
        EXPECT_GT(s.size(), 550u) << nome;
        EXPECT_GT(rms(s.data(), s.size()), 8.0) << nome;
        // A single word must fit within the sample limit that the syllable code declares.
        EXPECT_LE(s.size(), syllable::kMaxAmostrasPalavras) << nome;
    }
}

// Goertzel power of one frequency, relative to the signal's energy.
double parcela(const std::vector<uint8_t>& s, double freq) {
    const double w = 2 * M_PI * freq / 11025, k = 2 * std::cos(w);
    double a = 0, b = 0, energia = 0;
    for (uint8_t v : s) {
        const double x = v - 128.0;
        energia += x * x;
        // a and b are the last two filter outputs. b has to take the old a before a is
        // overwritten.
        const double c = x + k * a - b;
        b = a;
        a = c;
    }
    // Scaled so that a pure tone at freq gives about 1. Two tones of equal strength share the
    // energy and give about 0.5 each, and a frequency that isn't there gives nearly 0, which is
    // why the test can split them at 0.3.
    return (a * a + b * b - k * a * b) / (energia * s.size() / 2);
}

TEST(VozGerada, DialTonesAreTheirTwoFrequencies) {
    const double linhas[] = {697, 770, 852, 941}, colunas[] = {1209, 1336, 1477};
    // Keys in keypad order, three to a row, so i / 3 picks the row tone and i % 3 the column tone.
    // The 0 is at i = 10: row 3 and column 1, or 941 and 1336 Hz. X holds the position of the star
    // key.
    const std::string teclas = "123456789X0#";
    for (std::size_t i = 0; i < teclas.size(); ++i) {
        const auto s = amostrasWav(kLetras / ("dtmf_" + teclas.substr(i, 1) + ".wav"));
        ASSERT_GT(s.size(), 1000u);
        // Comparing the two conditions checks both that the key's own row tone is strong and that
        // the other three are weak.
        for (double f : linhas) EXPECT_EQ(parcela(s, f) > 0.3, f == linhas[i / 3]) << teclas[i] << f;
        for (double f : colunas) EXPECT_EQ(parcela(s, f) > 0.3, f == colunas[i % 3]) << teclas[i] << f;
    }
}

TEST(VozGerada, RulesSpellWordsIntoSyllables) {
    // The player names them Windows-style, in the default location.
    ASSERT_TRUE(syllable::carregaRegras("c:\\kelmor\\som\\difones\\regras.rgr"));
    ASSERT_TRUE(syllable::carregaExcecoes("c:\\kelmor\\som\\difones\\portug.exc"));
    EXPECT_GT(syllable::numeroDeExcecoes(), 0);
    struct Caso { std::string_view texto; std::string esperado; };
    // In the expected text each word has its own brackets and slashes part the units, so two words
    // give two groups. The stressed vowel is in upper case, as the A in the result for casa, and ~
    // marks a nasal one.
    const std::vector<Caso> casos = {
        {"casa", "[ k/A/ z/a^]"},
        {"carros", "[ k/A/ rr/u/ s]"},
        {"Função"_cp, "[ f/u~/ s/A~w]"},
        {"diretórios"_cp, "[ d/i/ r/e^/ t/O/ r/i/ u/ s]"},
        {"quatro", "[ kw/A/ t/r/u]"},
        {"água"_cp, "[A/ gw/a^]"},
        {"também"_cp, "[ t/a~/ b/E~y]"},
        {"chave", "[ x/A/ v/i]"},
        {"filho ninho", "[ f/i/ lh/u][ n/i/ nh/u]"},
        {"Brasil", "[ b/r/a/ z/I/w]"},
        {"muito", "[ m/U~/y/ t/u]"},
        {"porta", "[ p/O/ r/ t/a^]"},
        {"Bahia", "[ b/a/ /I/ a^]"},
        {"exame", "[e^/ z/A~/ m/i]"},
        // The stressed i of a final -qui / -gui and ei of -quei / -guei, once
        // swallowed with the QU / GU.
        {"aqui", "[a/ kI]"},
        {"daqui", "[ d/a/ kI]"},
        {"consegui", "[ k/o~/ s/e^/ gI]"},
        {"aquis", "[a/ kI/ s]"},
        {"quilo", "[ k/I/ l/u]"},
        {"seguinte", "[ s/e^/ g/I~/ t/i]"},
        {"fiquei", "[ f/i/ kE^/y]"},
        {"cheguei", "[ x/e^/ gE^/y]"},
        {"queijo", "[ k/E^/y/ j/u]"},
        // Open vowels the rules alone close.
        {"copo", "[ k/O/ p/u]"},
        {"copos", "[ k/O/ p/u/ s]"},
        {"começa"_cp, "[ k/o^/ m/E/ s/a^]"},
        {"começam"_cp, "[ k/o^/ m/E/ s/a~w]"},
        // An a before m, n or nh and a vowel is nasal.
        {"vamos", "[ v/A~/ m/u/ s]"},
        {"banho", "[ b/A~/ nh/u]"},
    };
    // The words are in CP1252; they are turned into UTF-8 only to be readable in a failure
    // message.
    for (const auto& c : casos)
        EXPECT_EQ(syllable::traduzPalavra(c.texto), c.esperado) << plat::cp1252ParaUtf8(c.texto);
    // The rules and exceptions live in the translator, not in this test, and are released so that
    // later tests don't inherit them.
    syllable::liberaTradutor();
}

TEST(VozGerada, DefaultSettingsOpenTheVoiceAtEverySpeed) {
    EXPECT_EQ(leIni("TRADUTOR", "SAPI").substr(0, 1), "N");
    for (int v = 1; v <= 5; ++v) {
        const std::string n = std::to_string(v);
        // iniciaVoz takes no argument: the database it opens is named by this global, which must
        // be set first. The voice is closed before the next speed names another.
        syllable::nomeBanco = leIni("SINTETIZADOR", "DIFONES" + n);
        EXPECT_EQ(syllable::iniciaVoz(), 0) << "speed " << v;
        syllable::terminaVoz();
        for (const char* chave : {"CORTEFON", "SOBRAFON", "INTERPAL", "RAPIDINHO", "CORTAFALA",
                                  "PAUSAPONTO", "PAUSAVIRG", "PAUSADOISPONTOS"})
            EXPECT_FALSE(leIni("SINTETIZADOR", chave + n).empty()) << chave << n;
    }
    // Slower speeds keep more of each unit and leave more room between words.
    auto numero = [](const std::string& s) { return std::stoi(s); };
    EXPECT_GT(numero(leIni("SINTETIZADOR", "INTERPAL1")), numero(leIni("SINTETIZADOR", "INTERPAL5")));
    EXPECT_GT(numero(leIni("SINTETIZADOR", "PAUSAPONTO1")), numero(leIni("SINTETIZADOR", "PAUSAPONTO5")));
    EXPECT_EQ(numero(leIni("SINTETIZADOR", "CORTEFON1")), 0);
    // Faster speeds take units rendered faster and play them at their own
    // rate: playing faster would raise the pitch with the tempo.
    std::uintmax_t anterior = UINTMAX_MAX;
    for (int v = 1; v <= 5; ++v) {
        const std::string n = std::to_string(v);
        EXPECT_EQ(leIni("SINTETIZADOR", "RAPIDINHO" + n).substr(0, 1), "N") << n;
        const auto tamanho = fs::file_size(kDifones / (leIni("SINTETIZADOR", "DIFONES" + n) + ".DIF"));
        EXPECT_LE(tamanho, anterior) << n;
        anterior = tamanho;
    }
    // The test for a ratio below 3/4, multiplied out to stay in whole numbers: sizes 700 and 1000
    // give 2800 < 3000 and pass, while 750 and 1000 are equal and fail.
    EXPECT_LT(fs::file_size(kDifones / (leIni("SINTETIZADOR", "DIFONES5") + ".DIF")) * 4,
              fs::file_size(kDifones / (leIni("SINTETIZADOR", "DIFONES1") + ".DIF")) * 3);
}

}  // namespace

// The falafonemas program over the shipped data.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tts/br4.h"

namespace {

// The code stays at -1 when the program could not be started or did not exit by itself, so it
// can't be mistaken for an exit status.
struct Saida {
    int codigo = -1;
    std::string texto;  // standard output
};

// Runs the program through the shell: antes comes before its name (input,
// environment), argumentos after it.
Saida roda(const std::string& argumentos, const std::string& antes = "") {
    const std::string comando = antes + TEVILA_BIN_DIR "/falafonemas " + argumentos;
    Saida s;
    FILE* p = ::popen(comando.c_str(), "r");
    if (!p) return s;
    char bloco[4096];
    std::size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, p)) > 0) s.texto.append(bloco, n);
    // Comes after the output has been read to its end: a program still writing to a full pipe
    // would otherwise never finish. The result is a wait status, from which the exit code is taken
    // only after a normal exit.
    const int estado = ::pclose(p);
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return s;
}

// The newline that ends the text adds no empty line, so the last element is the last line printed.
std::vector<std::string> linhas(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) r.push_back(l);
    return r;
}

// Checks every MBROLA line and returns the pitch targets of the spoken
// phonemes (not of pauses), in order.
std::vector<int> verificaLinhas(const std::string& saida) {
    std::vector<int> alturas;
    const auto ls = linhas(saida);
    EXPECT_FALSE(ls.empty());
    for (const std::string& l : ls) {
        // Lines that start with ; are comments in MBROLA input; here they carry the tokens.
        if (l.empty() || l[0] == ';') continue;
        std::istringstream in(l);
        std::string nome;
        long duracao = 0;
        // A line holds a name, a duration in milliseconds and then pairs of position in percent
        // and pitch in Hz: "a 100 0 120 100 110" goes from 120 to 110 Hz over 100 ms.
        EXPECT_TRUE(in >> nome >> duracao) << l;
        EXPECT_NE(std::find(std::begin(kFonemasBr4), std::end(kFonemasBr4), nome),
                  std::end(kFonemasBr4))
            << l;
        EXPECT_GT(duracao, 0) << l;
        long posicao, altura;
        while (in >> posicao) {
            // A position without its pitch is an error.
            EXPECT_TRUE(in >> altura) << l;
            EXPECT_TRUE(posicao >= 0 && posicao <= 100) << l;
            EXPECT_GT(altura, 50) << l;
            EXPECT_LT(altura, 500) << l;
            if (nome != "_") alturas.push_back(static_cast<int>(altura));
        }
        // The loop also stops at text that isn't a number; only the end of the line is a proper
        // stop.
        EXPECT_TRUE(in.eof()) << l;
    }
    EXPECT_EQ(ls.back().substr(0, 2), "_ ");  // the text ends in a pause
    return alturas;
}

// Mean of the first n values. n must be at least 1 and not above the size.
double media(const std::vector<int>& v, std::size_t n) {
    return std::accumulate(v.begin(), v.begin() + n, 0.0) / static_cast<double>(n);
}

TEST(Falafonemas, SpeaksTheReferenceSentence) {
    const Saida s = roda("'O Dr. Silva tem 3 filhos.'");
    ASSERT_EQ(s.codigo, 0) << s.texto;
    const std::vector<int> alturas = verificaLinhas(s.texto);
    ASSERT_GE(alturas.size(), 6u);
    // The abbreviation and the number were spoken as words.
    EXPECT_NE(s.texto.find(";doutor"), std::string::npos) << s.texto;
    EXPECT_NE(s.texto.find(";três"), std::string::npos) << s.texto;
}

// The paired sentences differ only in their final mark, so a difference in melody can't come from
// the words.
TEST(Falafonemas, DeclarativesFallAndQuestionsRise) {
    struct Caso {
        const char* texto;
        bool sobe;
    } casos[] = {
        {"'Você tem três filhos.'", false},
        {"'Você tem três filhos?'", true},
        {"'O carro chegou ontem.'", false},
        {"'O carro chegou ontem?'", true},
        {"'A casa é bonita.'", false},
        {"'A casa é bonita?'", true},
    };
    for (const Caso& c : casos) {
        const Saida s = roda(c.texto);
        ASSERT_EQ(s.codigo, 0) << c.texto;
        const std::vector<int> alturas = verificaLinhas(s.texto);
        ASSERT_GE(alturas.size(), 3u) << c.texto;
        // The last target is compared with the mean of those before it, not with its neighbour, so
        // one local bump doesn't decide: 120, 110, 100 gives a mean of 115 and counts as a fall.
        // The check on three targets above keeps the mean from being empty.
        const double antes = media(alturas, alturas.size() - 1);
        if (c.sobe)
            EXPECT_GT(alturas.back(), antes) << c.texto << "\n" << s.texto;
        else
            EXPECT_LT(alturas.back(), antes) << c.texto << "\n" << s.texto;
    }
}

TEST(Falafonemas, StagesAndInputs) {
    // The switches stop at successive stages: -n prints the normalised text, -t the tokens and -f
    // the phoneme list.
    const Saida n = roda("-n 'O Dr. Silva tem 3 filhos.'");
    ASSERT_EQ(n.codigo, 0);
    EXPECT_NE(n.texto.find("doutor Silva tem três"), std::string::npos) << n.texto;

    const Saida t = roda("-t 'Sim.'");
    ASSERT_EQ(t.codigo, 0);
    const auto tokens = linhas(t.texto);
    // Four lines are required before the first two are indexed.
    ASSERT_EQ(tokens.size(), 4u) << t.texto;
    EXPECT_EQ(tokens[0].substr(0, 5), "[--]\t");
    EXPECT_EQ(tokens[1].substr(0, 8), "[XX]Sim\t");
    EXPECT_EQ(tokens[1].substr(tokens[1].size() - 4), "|Sim");

    const Saida f = roda("-f 'casa'");
    ASSERT_EQ(f.codigo, 0);
    const auto fonemas = linhas(f.texto);
    ASSERT_FALSE(fonemas.empty());
    EXPECT_EQ(fonemas.back(), "__");
    // The > marks the stressed phoneme, which the plain output doesn't show.
    EXPECT_NE(std::find(fonemas.begin(), fonemas.end(), ">a"), fonemas.end()) << f.texto;

    // Each argument and each input line is one text; CP1252 input reads the
    // same as UTF-8.
    const Saida args = roda("'Sim, senhor.' 'Não?'");
    // Without arguments the program reads its input. The doubled backslashes leave the escapes to
    // the shell's printf, where octal 343 is byte E3, the ã of CP1252, and the line ends are CRLF.
    const Saida entrada = roda("", "printf 'Sim, senhor.\\r\\nN\\343o?\\n' | ");
    ASSERT_EQ(args.codigo, 0);
    EXPECT_EQ(entrada.texto, args.texto);
    EXPECT_EQ(roda("'   '").texto, "");
}

TEST(Falafonemas, Failures) {
    // Misuse exits with 2, and missing data, further down, with 1. The redirection is needed
    // because the usage text goes to standard error.
    const Saida uso = roda("-x 2>&1");
    EXPECT_EQ(uso.codigo, 2);
    EXPECT_NE(uso.texto.find("Uso: falafonemas"), std::string::npos);
    EXPECT_EQ(roda("-r 2>&1").codigo, 2);
    EXPECT_EQ(roda("-p abc casa 2>&1").codigo, 2);

    // The process number in the name keeps test runs at the same time from sharing the directory.
    const std::filesystem::path vazio =
        std::filesystem::temp_directory_path() / ("falafonemas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(vazio);
    // An assignment before the command holds for that one run only. The root it names is empty, so
    // the dictionaries can't be found.
    const Saida semDados = roda("casa 2>&1", "TEVILA_ROOT=" + vazio.string() + " ");
    std::filesystem::remove_all(vazio);
    EXPECT_EQ(semDados.codigo, 1);
    EXPECT_EQ(semDados.texto, "Erro na base de dados de português\n");
}

}  // namespace

// The spoken line editor: typing and echo, the editing commands and their
// sounds, word moves, reading, the clipboard, scrolling, the keys that end
// editing, telephone tones and opening the word under the cursor.
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "console/tvwin_linha.h"
#include "platform/paths.h"
#include "tests/console/roteiro_teclas.h"

using namespace console;
using plat::MOD_ALT;
using plat::MOD_CTRL;
using plat::MOD_SHIFT;
using teste::texto;
using teste::Tecla;
using teste::k;
using teste::teclas;
using teste::vk;
using Ouvido = std::vector<std::string>;

namespace {

std::vector<Tecla> repete(int n, int tecla, uint32_t mods = 0) {
    return std::vector<Tecla>(static_cast<std::size_t>(n), vk(tecla, mods));
}
const std::vector<Tecla> kEnter = texto("\r");

class Linha : public teste::ComRoteiro {
protected:
    // codigo is what editaLinha returned, the code of the key that ended the editing; texto is the
    // field as it was left.
    struct Resultado {
        unsigned char codigo;
        std::string texto;
    };
    // Edits inicial at column 1, line 1 with the keys; what the user heard
    // is then in ouvido().
    // Enter is pressed after the keys unless termina is false.
    Resultado edita(std::string inicial, const std::vector<Tecla>& ks, int maximo = 40,
                    bool editavel = true, bool termina = true) {
        // The whole script is queued before the editor starts, because editaLinha does not return
        // until a key ends it.
        roteiro_.poe(ks);
        if (termina) roteiro_.poe(kEnter);
        // editaLinha changes the text in place. inicial is a copy of the caller's argument, so the
        // edited result is handed back in Resultado.
        const unsigned char c = editaLinha(inicial, 1, 1, editavel, 40, maximo);
        EXPECT_EQ(roteiro_.escExtras(), 0) << "the editor wanted more keys";
        return {c, inicial};
    }
};

TEST_F(Linha, TypedCharactersAreShownAndEchoed) {
    const auto r = edita("", texto("ab c"));
    EXPECT_EQ(r.codigo, 13);
    EXPECT_EQ(r.texto, "ab c");
    EXPECT_EQ(ouvido(), (Ouvido{"_97", "_98", "_32", "_99"}));
    EXPECT_EQ(linhaDaTela(1), "ab c");
    // Four characters were typed, so the last position is 5, one past the text.
    EXPECT_EQ(ultimaPosicao, 5);
    EXPECT_EQ(colunaAtual(), 1) << "the cursor goes back to the field";
}

TEST_F(Linha, EditingCommands) {
    struct Caso {
        const char* nome;
        std::string inicial;
        std::vector<Tecla> teclas;
        std::string esperado;
        Ouvido sons;
    };
    // Home comes first because a printable first key would replace the proposed text. The cursor
    // ends on column 3, and the two moves leave _97 and _98 at the front of the expected sounds.
    const std::vector<Tecla> vaiA3 = teclas({k(plat::VK_HOME), k(plat::VK_RIGHT), k(plat::VK_RIGHT)});
    const Caso casos[] = {
        {"backspace", "abc", teclas({k(plat::VK_END), texto("\b")}), "ab", {"_DEL", "_99"}},
        {"backspace at 1", "abc", teclas({k(plat::VK_HOME), texto("\b")}), "abc", {"bipe"}},
        {"delete", "abc", teclas({k(plat::VK_HOME), k(plat::VK_DELETE)}), "bc", {"_DEL", "_97"}},
        {"ctrl+d", "abcdef", teclas({vaiA3, texto("\x04")}), "ab", {"_97", "_98", "_APFCPO"}},
        {"ctrl+s", "abcdef", teclas({vaiA3, texto("\x13"), texto("x")}), "xcdef",
         {"_97", "_98", "_APICPO", "_120"}},
        {"ctrl+y", "abcdef", teclas({vaiA3, texto("\x19"), texto("z")}), "z", {"_97", "_98", "_CPOAPA", "_122"}},
        {"ctrl+u", "xy", teclas({k(plat::VK_END), texto("w\x15")}), "xy", {"_119", "bipe", "bipe", "bipe"}},
        {"left at 1", "ab", teclas({k(plat::VK_LEFT)}), "ab", {"bipe"}},
        {"left reads", "ab", teclas({k(plat::VK_END), k(plat::VK_LEFT)}), "ab", {"_98"}},
        {"right past the end", "abc", teclas({k(plat::VK_END), k(plat::VK_RIGHT)}), "abc", {"bipe"}},
        {"right reads and moves", "ab", teclas({k(plat::VK_RIGHT), k(plat::VK_RIGHT), texto("!")}), "ab!",
         {"_97", "_98", "_33"}},
        {"insert keeps the length", "abc", teclas({k(plat::VK_HOME), texto("x")}), "xab", {"_120"}},
        {"insert past the maximum", "abc", teclas({k(plat::VK_END), texto("d")}), "abc", {"bipe"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The limit is 3 for texts of up to three characters and 6 for longer ones, so "abc" and
        // "abcdef" exactly fill their fields. That is why inserting x into "abc" pushes out the c,
        // and why typing d at its end beeps.
        const auto r = edita(c.inicial, c.teclas, 3 + 3 * (c.inicial.size() > 3));
        EXPECT_EQ(r.texto, c.esperado);
        EXPECT_EQ(ouvido(), c.sons);
    }
}

TEST_F(Linha, FirstKeyReplacesAProposedText) {
    auto r = edita("velho", texto("n"));
    // The typed n replaces the whole proposal and the two clicks announce it; they are missing
    // below, where the text is kept.
    EXPECT_EQ(r.texto, "n");
    EXPECT_EQ(ouvido(), (Ouvido{"clique", "clique", "_110"}));

    r = edita("velho", teclas({k(plat::VK_END), texto("s")}));
    EXPECT_EQ(r.texto, "velhos") << "a cursor key first leaves the text alone";
    EXPECT_EQ(ouvido(), (Ouvido{"_115"}));

    // With the switch off the first key is an ordinary insertion at column 1, so n lands in front
    // of "velho" and nothing clicks.
    limpaNaPrimeiraTecla = false;
    r = edita("velho", texto("n"));
    EXPECT_EQ(r.texto, "nvelho");
    EXPECT_EQ(ouvido(), (Ouvido{"_110"}));
}

TEST_F(Linha, WordMovesAndDeletingAWord) {
    const auto ctrlDir = k(plat::VK_RIGHT, MOD_CTRL), ctrlEsq = k(plat::VK_LEFT, MOD_CTRL);
    const auto posicao = texto("\x0b");
    // The words start at columns 1, 4 and 7, and Ctrl+K speaks the column. Moving right gives 4, 7
    // and then 11, just past the text, with a beep as there is no further word; moving left goes
    // back to 7, 4 and 1.
    auto r = edita("um 22 tres", teclas({k(plat::VK_HOME), ctrlDir, posicao, ctrlDir, posicao, ctrlDir, posicao,
                                         ctrlEsq, posicao, ctrlEsq, ctrlEsq, posicao}));
    EXPECT_EQ(ouvido(), (Ouvido{"clique", "fala: 4", "clique", "fala: 7", "bipe", "fala: 11", "clique",
                                "fala: 7", "clique", "clique", "fala: 1"}))
        << "only a move with no word before it beeps";

    // Inside the first of two words: the word and its spaces go.
    r = edita("casa  azul", teclas({k(plat::VK_HOME), k(plat::VK_RIGHT), k(plat::VK_RIGHT), texto("\x7f"), posicao}));
    EXPECT_EQ(r.texto, "azul");
    EXPECT_EQ(ouvido(), (Ouvido{"_99", "_97", "clique", "clique", "clique", "_DEL", "_99", "_97", "_115", "_97",
                                "_32", "_32", "fala: 1"}));
}

TEST_F(Linha, F1ReadsTheWordUnderTheCursorAndMovesOn) {
    const auto f1 = k(plat::VK_F1);
    // A word made of consonants, CPF, is spelled by letter sounds, while "casa" and "-12" go
    // through fala. The fourth press takes the lone full stop as a word, and the fifth finds
    // nothing more and beeps.
    edita("CPF casa -12 .", teclas({k(plat::VK_HOME), f1, f1, f1, f1, f1}));
    EXPECT_EQ(ouvido(), (Ouvido{"_67", "_80", "_70", "fala: casa", "fala: -12", "_MENOS", "_46", "bipe"}));
    EXPECT_TRUE(naoSoConsoantes("casa"));
    EXPECT_TRUE(naoSoConsoantes("WWW")) << "W is not among the consonants here";
    EXPECT_FALSE(naoSoConsoantes("cpf"));
}

TEST_F(Linha, ReadingCommandsAndEchoSwitch) {
    // Ctrl+F1 reads the field at its full length of 4, hence the two spaces after "ab". F4 turns
    // the echo off, so x is typed in silence, and the second F4 turns it on again in time for y.
    edita("ab", teclas({k(plat::VK_F1, MOD_CTRL), k(plat::VK_F4), texto("x"), k(plat::VK_F4), texto("y")}), 4);
    EXPECT_EQ(ouvido(), (Ouvido{"fala: ab  ", "_FALDLG", "_FALACI", "_121"}));
    EXPECT_TRUE(eco);

    edita("", teclas({k(plat::VK_F8)}));
    const Ouvido hora = ouvido();
    // The hour and date depend on when the test runs, so one piece of each announcement is looked
    // for instead of the full list.
    EXPECT_TRUE(std::any_of(hora.begin(), hora.end(), [](const std::string& s) { return s.starts_with("_hora"); }));
    edita("", teclas({k(plat::VK_F8, MOD_CTRL)}));
    const Ouvido data = ouvido();
    EXPECT_TRUE(std::any_of(data.begin(), data.end(), [](const std::string& s) { return s == "_de"; }));
}

TEST_F(Linha, KeysThatEndEditing) {
    struct Caso {
        std::vector<Tecla> tecla;
        unsigned char codigo;
    };
    const Caso casos[] = {
        {texto("\t"), 9},
        {texto("\r", MOD_CTRL), 10},
        {texto("\x1b"), 27},
        {k(plat::VK_F9, MOD_CTRL), 102},
        {k(plat::VK_UP), 72},
        {k(plat::VK_NEXT), 81},
        {k(plat::VK_INSERT), 82},
        {k(plat::VK_F2), 60},
    };
    for (const Caso& c : casos) {
        // No Enter is added, so the key in the table has to end the editing by itself; if it did
        // not, the editor would ask for more keys and edita would report it.
        const auto r = edita("", teclas({texto("a  "), c.tecla}), 40, true, false);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.texto, "a") << "trailing spaces are removed";
    }
    // Ctrl+Alt+digits are ignored; the codes of Ctrl+Alt+Q, W and E are
    // dropped and the key after them counts.
    auto r = edita("", teclas({k('5', MOD_CTRL | MOD_ALT), texto("b")}));
    EXPECT_EQ(r.texto, "b");
    // An extended key arrives as a pair of character messages, 0 and then its code, here 16. Both
    // must be swallowed, or the editor would act on the code before it reached the "@".
    r = edita("", {{teste::mensagem(plat::MSG_CARACTERE, 0, 0), teste::mensagem(plat::MSG_CARACTERE, 16, 0)},
                   {teste::mensagem(plat::MSG_CARACTERE, '@', 0)}});
    EXPECT_EQ(r.texto, "@");
}

TEST_F(Linha, CopyAndPaste) {
    const auto ctrlC = texto("\x03");
    edita("abc", teclas({ctrlC}), 10);
    // The buffer is reused for three reads. The last result, "\r\n", is shorter than the one
    // before it, so it compares equal only if the read ends the text with a zero byte.
    std::array<char, 64> b{};
    leAreaTransferencia(b.data(), b.size());
    // Without a selection the whole line is copied and gets a line end, which an empty field has
    // too. Ctrl+C as the first key does not replace the text.
    EXPECT_EQ(std::string(b.data()), "abc\r\n");
    edita("abc", teclas({k(plat::VK_INSERT, MOD_CTRL)}), 3);
    leAreaTransferencia(b.data(), b.size());
    EXPECT_EQ(std::string(b.data()), "abc\r\n") << "a full field is copied whole";
    edita("", teclas({ctrlC}));
    leAreaTransferencia(b.data(), b.size());
    EXPECT_EQ(std::string(b.data()), "\r\n");

    copiaParaAreaTransferencia("um\r\ndois");
    auto r = edita("xy", teclas({k(plat::VK_END), texto("\x16")}));
    EXPECT_EQ(r.texto, "xyum") << "only the first line is pasted";
    r = edita("xy", teclas({texto("\x16")}));
    EXPECT_EQ(r.texto, "um") << "a paste as the first key replaces the proposed text";
    EXPECT_EQ(ouvido(), (Ouvido{"clique", "clique"}));
    // Six characters in a field of seven leave room for one, so "um" is cut to its u.
    r = edita("abcdef", teclas({k(plat::VK_END), texto("\x16\x16")}), 7);
    EXPECT_EQ(r.texto, "abcdefu") << "the paste is cut to the field; the second replaces the first";
}

TEST_F(Linha, ShiftSelectsAltReadsPhoneticallyAndEntersReview) {
    std::vector<uint8_t> fundos;
    // The list is restarted on each call, so after edita it holds the colours at the last call and
    // not a pile of them. The shift by 4 keeps the background half of the attribute: 8 under the
    // three selected columns, 0 elsewhere.
    roteiro_.aoLer = [&] {
        fundos.clear();
        for (int c = 1; c <= 6; ++c) fundos.push_back(atributoEm(c, 1) >> 4);
    };
    edita("abcdef", teclas({k(plat::VK_HOME), repete(3, plat::VK_RIGHT, MOD_SHIFT), texto("\x03")}));
    std::array<char, 64> b{};
    leAreaTransferencia(b.data(), b.size());
    // A copied selection has no line end, unlike the copy of a whole line.
    EXPECT_EQ(std::string(b.data()), "abc");
    EXPECT_EQ(fundos, (std::vector<uint8_t>{8, 8, 8, 0, 0, 0}));

    copiaParaAreaTransferencia("XY");
    auto r = edita("abcdef", teclas({k(plat::VK_END), repete(2, plat::VK_LEFT, MOD_SHIFT), k(plat::VK_INSERT, MOD_SHIFT)}));
    EXPECT_EQ(r.texto, "abcdXY") << "a paste replaces the selection";
    // The sounds of the edits above are read and dropped, so the next comparison starts from an
    // empty list.
    ouvido();
    // Shift+Delete deletes the selection; a plain Delete first drops the
    // selection, as every extended key without Shift does.
    r = edita("abcdef", teclas({k(plat::VK_HOME), k(plat::VK_RIGHT), repete(2, plat::VK_RIGHT, MOD_SHIFT),
                                k(plat::VK_DELETE, MOD_SHIFT)}));
    EXPECT_EQ(r.texto, "adef");
    EXPECT_EQ(ouvido(), (Ouvido{"_97", "_98", "_99", "_DEL", "_98", "_99"}));
    // The selection of "ab" is dropped before the plain Delete acts, so it removes the character
    // under the cursor, the c in column 3.
    r = edita("abcdef", teclas({k(plat::VK_HOME), repete(2, plat::VK_RIGHT, MOD_SHIFT), k(plat::VK_DELETE)}));
    EXPECT_EQ(r.texto, "abdef");
    EXPECT_EQ(ouvido(), (Ouvido{"_97", "_98", "_DEL", "_99"}));

    // Alt+Right: the phonetic sound of a letter.
    edita("a1", teclas({k(plat::VK_RIGHT, MOD_ALT), k(plat::VK_RIGHT, MOD_ALT)}));
    EXPECT_EQ(ouvido(), (Ouvido{"_FON65", "_49"}));

    // Alt+Ctrl+F9, and with Shift where the desktop keeps Ctrl+Alt+F9:
    // screen review, and editing goes on after it.
    for (uint32_t mods : {MOD_CTRL | MOD_ALT, MOD_CTRL | MOD_ALT | MOD_SHIFT}) {
        // Esc leaves the review and must not reach the editor, where it would end the editing
        // before b was typed.
        const auto r2 = edita("", teclas({k(plat::VK_F9, mods), texto("\x1b"), texto("b")}));
        EXPECT_EQ(r2.texto, "b");
        EXPECT_EQ(ouvido(), (Ouvido{"bipe", "bipe", "bipe", "_98"}));
    }
}

TEST_F(Linha, AFieldWiderThanTheWindowScrolls) {
    std::string digitado;
    // The letters repeat after 26, so a screen scrolled one column too far or too little would not
    // match the expected slice.
    for (int i = 0; i < 100; ++i) digitado += static_cast<char>('a' + i % 26);
    int colunaDoCursor = 0;
    std::string tela;
    // Sampled while the keys are being read, because leLinha shows the start of the text again
    // when it finishes and the scrolled view would be gone.
    roteiro_.aoLer = [&] {
        colunaDoCursor = colunaAtual();
        tela = linhaDaTela(1);
    };
    // The echo is switched off while the 100 characters are typed and restored below, as eco is
    // shared with the other tests.
    eco = false;
    roteiro_.poe(teclas({texto(digitado), kEnter}));
    std::string lido;
    leLinha(lido);
    eco = true;
    EXPECT_EQ(lido, digitado);
    // 78 columns show the last characters typed, the cursor after them.
    EXPECT_EQ(tela, digitado.substr(22, 78));
    EXPECT_EQ(colunaDoCursor, 79);
    EXPECT_EQ(linhaDaTela(1), digitado.substr(0, 78));
    EXPECT_EQ(linhaAtual(), 2);
    EXPECT_EQ(colunaAtual(), 1);
}

TEST_F(Linha, EscAtLeLinhaBlanksTheTypedText) {
    vaiPara(5, 3);
    roteiro_.poe(teclas({texto("abc\x1b")}));
    // The variable is filled beforehand to show that Esc empties it instead of leaving the old
    // value. The cursor still moves on to the next line, as after Enter.
    std::string lido = "resto";
    leLinha(lido);
    EXPECT_EQ(lido, "");
    EXPECT_EQ(linhaDaTela(3), "");
    EXPECT_EQ(linhaAtual(), 4);
}

TEST_F(Linha, ANonEditableFieldOnlyMovesAndReads) {
    // The text survives a printable first key, two deleting commands and Delete. Right still moves
    // and reads the a, and the five keys leave just three sounds.
    const auto r = edita("ab", teclas({texto("x\x19\x04"), k(plat::VK_RIGHT), k(plat::VK_DELETE)}), 10, false);
    EXPECT_EQ(r.texto, "ab");
    EXPECT_EQ(ouvido(), (Ouvido{"clique", "clique", "_97"}));
}

TEST_F(Linha, CtrlF4RestartsTheConsoleAtTheSpeedTyped) {
    // The restart reads the configuration again, so a copy of the installed TEVILA.INI is put in
    // the test's own directory before the console is started.
    std::filesystem::copy_file(plat::raizDados() + "/windows/TEVILA.INI", dir_.caminho() / "TEVILA.INI");
    iniciaConsole(3, "");
    edita("", teclas({k(plat::VK_F4, MOD_CTRL), texto("2")}));
    EXPECT_EQ(velocidade, 2);
    EXPECT_EQ(ouvido(), (Ouvido{"_VELOC", "_50"}));
    edita("", teclas({k(plat::VK_F4, MOD_CTRL), texto("\x1b")}));
    EXPECT_EQ(velocidade, 2) << "Esc changes nothing";
    EXPECT_EQ(ouvido(), (Ouvido{"_VELOC", "_27"}));
    // The speed is 2 at this point, so ending at 3 proves that the default was applied and not
    // that the old speed was kept.
    edita("", teclas({k(plat::VK_F4, MOD_CTRL), texto("9")}));
    EXPECT_EQ(velocidade, 3) << "outside 1..5 the speed is 3";
    terminaConsole();
}

// Ctrl+\ and Ctrl+T, which reaches every front end.
TEST_F(Linha, TelephoneTones) {
    for (const char* tecla : {"\x1c", "\x14"}) {
        SCOPED_TRACE(static_cast<int>(tecla[0]));
        const auto inicio = std::chrono::steady_clock::now();
        // The star plays the file named with an X, the letter a is skipped, and the comma makes no
        // sound but takes at least a second.
        edita("1#*,a9", teclas({texto(tecla)}));
        EXPECT_EQ(ouvido(), (Ouvido{"dtmf_1", "dtmf_#", "dtmf_X", "dtmf_9"}));
        EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(1000)) << "the comma pauses";
    }
}

// Opening the word under the cursor. A recording program stands in for the
// browser and the desktop's opener and writes down the arguments it got.
class Abre : public Linha {
protected:
    // The base class goes first because the folders here are made inside dir_. The test's bin
    // comes first in PATH, so its xdg-open hides an installed one, and the system directories stay
    // because the recording script calls mv.
    void SetUp() override {
        Linha::SetUp();
        bin_ = dir_.cria("bin");
        gravador("gravador", "registro.txt");
        gravador("xdg-open", "aberto.txt");
        caminho_ = std::make_unique<teste::Ambiente>("PATH", bin_.string() + ":/usr/bin:/bin");
        volta_ = std::make_unique<teste::VoltaDiretorio>();
        std::filesystem::current_path(dir_.caminho());
    }
    // Undoes SetUp in reverse: the directory and PATH guards are released before the base class
    // takes down the rest.
    void TearDown() override {
        volta_.reset();
        caminho_.reset();
        Linha::TearDown();
    }
    // The script writes the number of arguments and then one argument per line. It writes to a
    // .tmp file and renames it, because recebido takes the file's existence as the sign that it is
    // complete.
    void gravador(const std::string& nome, const std::string& saida) {
        const auto p = dir_.escreve("bin/" + nome, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                                      (dir_.caminho() / saida).string() + ".tmp\"\nmv \"" +
                                                      (dir_.caminho() / saida).string() + ".tmp\" \"" +
                                                      (dir_.caminho() / saida).string() + "\"\n");
        ::chmod(p.c_str(), 0755);
    }
    void configura(const std::string& ini) { dir_.escreve("TEVILA.INI", ini); }
    // The arguments the program got (count first); empty when it never ran.
    std::vector<std::string> recebido(const std::string& saida, int ms = 3000) {
        const auto p = dir_.caminho() / saida;
        for (int i = 0; i < ms / 10 && !std::filesystem::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> v;
        std::ifstream f(p);
        for (std::string l; std::getline(f, l);) v.push_back(l);
        std::filesystem::remove(p);
        return v;
    }
    std::filesystem::path bin_;
    std::unique_ptr<teste::Ambiente> caminho_;
    std::unique_ptr<teste::VoltaDiretorio> volta_;
};

TEST_F(Abre, F12OpensTheTrimmedWordWithTheConfiguredProgram) {
    configura("[TEVILA]\r\nPROG.HTM=gravador\r\nPROG.TXT=" + (bin_ / "gravador").string() + "\r\n");
    // Eight moves put the cursor on column 9, inside the address. The opening parenthesis is
    // trimmed but the closing one stays in the argument. A bare program name is found through
    // PATH, while PROG.TXT gives a full path.
    edita("veja (www.exemplo.com.br) agora", teclas({k(plat::VK_HOME), repete(8, plat::VK_RIGHT), k(plat::VK_F12)}));
    EXPECT_EQ(recebido("registro.txt"), (std::vector<std::string>{"1", "www.exemplo.com.br)"}));

    edita("leia notas.txt", teclas({k(plat::VK_END), k(plat::VK_F12)}));
    EXPECT_EQ(recebido("registro.txt"), (std::vector<std::string>{"1", "notas.txt"}))
        << "the word just before the cursor";
    EXPECT_TRUE(recebido("aberto.txt", 200).empty());
    ouvido();
    edita("  ---  ", teclas({k(plat::VK_HOME), repete(3, plat::VK_RIGHT), k(plat::VK_F12)}));
    // Moving over the dashes makes sounds as well, so just the last one is compared.
    EXPECT_EQ(ouvido().back(), "bipe") << "nothing left after trimming";
}

TEST_F(Abre, WithoutAProgramTheDesktopOpenerGetsTheWord) {
    // An empty PROG.TXT counts as no program at all. The recorded count of 1 below also shows that
    // an address with a space arrives as one argument.
    configura("[TEVILA]\r\nPROG.TXT=\r\n");
    abreEndereco("notas.txt");
    EXPECT_EQ(recebido("aberto.txt"), (std::vector<std::string>{"1", "notas.txt"}));
    abreEndereco("https://exemplo.com/a b");
    EXPECT_EQ(recebido("aberto.txt"), (std::vector<std::string>{"1", "https://exemplo.com/a b"}));
}

TEST_F(Abre, WordsReachTheProgramUnchangedAndNoShellRunsThem) {
    configura("[TEVILA]\r\nPROG.HTM=gravador\r\n");
    // Each word holds quotes, substitutions or separators that would create a file called perigo
    // if a shell interpreted them. The count of 1 and the identical text show that the word is
    // passed on as a single argument.
    const std::string perigosos[] = {
        "www.a.com/?q=\"x\";touch${IFS}perigo",
        "www.a.com/$(touch perigo)",
        "www.a.com/`touch perigo`|touch perigo&&touch perigo",
        "www.a.com/'; touch perigo; '",
    };
    for (const std::string& w : perigosos) {
        abreEndereco(w);
        EXPECT_EQ(recebido("registro.txt"), (std::vector<std::string>{"1", w}));
    }
    // The current directory is the test's own, so a touch run by mistake would leave its file
    // here.
    EXPECT_FALSE(std::filesystem::exists(dir_.caminho() / "perigo"));
    // With WNOHANG, waitpid gives 0 while a child is still running and a positive number for one
    // that has ended; -1 means that there are no children, so abreEndereco must not leave the
    // programs it starts as children of this process.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child is left to reap";
}

TEST_F(Abre, ProgramFilesRunOnlyWhenExecutable) {
    const auto roda = dir_.escreve("roda.exe", "#!/bin/sh\ntouch \"$PWD/rodou\"\n");
    ::chmod(roda.c_str(), 0755);
    // Written without the execute permission and tried first: both scripts create the same file,
    // so after roda.exe its absence could no longer be checked.
    dir_.escreve("parado.exe", "#!/bin/sh\ntouch \"$PWD/rodou\"\n");
    abreEndereco("parado.exe");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(dir_.caminho() / "rodou"));
    abreEndereco("roda.exe");
    // The program runs on its own after abreEndereco returns, so the test waits up to three
    // seconds for its file.
    for (int i = 0; i < 300 && !std::filesystem::exists(dir_.caminho() / "rodou"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(dir_.caminho() / "rodou")) << "started in the current directory";
    EXPECT_TRUE(recebido("aberto.txt", 100).empty());
}

}  // namespace

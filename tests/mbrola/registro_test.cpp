// The registry file: values as the Windows registry editor exports them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "tests/support/temporario.h"
#include "tts/minireg.h"

namespace {

using tts::HKEY_LOCAL_MACHINE;

// Each pair of backslashes here is one in the file, and the file doubles them again inside a text,
// so four here are one in the value. The content mixes quoted texts with other value types, a
// binary value continued on a second line, the same key under another root, and a deleted key
// whose value must not count. "Depois" follows the continued value to show that reading picks up
// again after it.
const std::string kExportado =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n"
    "@=\"C:\\\\Arquivos de programas\\\\Mbrola Tools\\\\db\\\\br4\"\r\n"
    "\"Nome\"=\"diz \\\"oi\\\"\"\r\n"
    "\"Expandido\"=hex(2):25,00,53,00,00,00\r\n"
    "\"Numero\"=dword:00000010\r\n"
    "\"Binario\"=hex:01,02,\\\r\n"
    "  03,04\r\n"
    "\"Depois\"=\"ainda lido\"\r\n"
    "\"Vazio\"=\"\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n"
    "@=\"de outro usuario\"\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Apagada]\r\n"
    "@=\"nao vale\"\r\n";

TEST(Registro, ValuesOfAnExportedFile) {
    // A path ending in a backslash asks for the key's default value, the "@" line; otherwise its
    // last part names the value. Keys and names match in any case, and values that are not quoted
    // texts count as not found.
    struct Caso {
        const char* caminho;
        bool achou;
        const char* texto;
    } casos[] = {
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", true,
         "C:\\Arquivos de programas\\Mbrola Tools\\db\\br4"},
        {"software\\tcts\\MBROLA\\databases\\BR4\\", true,
         "C:\\Arquivos de programas\\Mbrola Tools\\db\\br4"},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Nome", true, "diz \"oi\""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\nome", true, "diz \"oi\""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Vazio", true, ""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Depois", true, "ainda lido"},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Expandido", false, ""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Numero", false, ""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Binario", false, ""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Falta", false, ""},
        {"SOFTWARE\\TCTS\\Mbrola\\databases\\\\", false, ""},
        {"SOFTWARE\\Apagada\\", false, ""},
        {"sem barra", false, ""},
        {"", false, ""},
    };
    for (const Caso& c : casos) {
        // The starting text shows that a failed lookup leaves its output alone, while the empty
        // value "Vazio" is found and does replace it.
        std::string texto = "intocado";
        EXPECT_EQ(tts::leTextoRegistroConteudo(kExportado, HKEY_LOCAL_MACHINE, c.caminho, texto), c.achou)
            << c.caminho;
        EXPECT_EQ(texto, c.achou ? std::string(c.texto) : "intocado") << c.caminho;
    }
    std::string texto;
    // The file has this key under the current user too, but a lookup there finds nothing.
    EXPECT_FALSE(tts::leTextoRegistroConteudo(kExportado, tts::HKEY_CURRENT_USER,
                                              "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", texto));
}

TEST(Registro, OnlyARegistryFileIsRead) {
    std::string texto;
    // Blank lines before the header and bare line feeds are both accepted.
    for (std::string cabecalho : {"REGEDIT4\n", "\n\nWindows Registry Editor Version 5.00\n"})
        EXPECT_TRUE(tts::leTextoRegistroConteudo(cabecalho + "[HKEY_LOCAL_MACHINE\\A]\n@=\"x\"\n",
                                                 HKEY_LOCAL_MACHINE, "A\\", texto))
            << cabecalho;
    // With the empty header the content opens with the key line itself, which is not enough.
    for (std::string cabecalho : {"", "REGEDIT5\n", "[HKEY_LOCAL_MACHINE\\A]\n"})
        EXPECT_FALSE(tts::leTextoRegistroConteudo(cabecalho + "[HKEY_LOCAL_MACHINE\\A]\n@=\"x\"\n",
                                                  HKEY_LOCAL_MACHINE, "A\\", texto))
            << cabecalho;
    // An unclosed text is not a value.
    EXPECT_FALSE(tts::leTextoRegistroConteudo("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n@=\"x\n",
                                              HKEY_LOCAL_MACHINE, "A\\", texto));
}

// The file as the editor writes it (UTF-16LE with a byte-order mark) and as
// an 8-bit text, in the Windows directory under any case of its name.
TEST(Registro, TheFileInTheWindowsDirectory) {
    teste::DiretorioTemporario windows;
    teste::Ambiente amb("TEVILA_WINDIR", windows.str());
    const std::string caminho = "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\";
    std::string texto;
    EXPECT_FALSE(tts::leTextoRegistro(HKEY_LOCAL_MACHINE, caminho, texto)) << "no file";

    // "ç" (U+00E7) and "€" (U+20AC) have CP1252 forms; "Ω" (U+03A9) has none.
    const std::u16string utf16 =
        u"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n"
        u"@=\"c:\\\\voz\u00E7\u20AC\u03A9\\\\br4\"\r\n";
    std::string bytes;
    // The low byte goes first whatever the machine's byte order, so U+FEFF is written as FF FE and
    // the file is UTF-16LE.
    for (char16_t c : utf16) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
    windows.escreve("Registro.REG", bytes);
    ASSERT_TRUE(tts::leTextoRegistro(HKEY_LOCAL_MACHINE, caminho, texto));
    // U+00E7 becomes E7 and U+20AC becomes 80, while U+03A9 falls back to '?'. The drive letter
    // stays, as the lookup returns the path as stored.
    EXPECT_EQ(texto, "c:\\voz\xE7\x80?\\br4");

    // Where file names are case-sensitive both spellings can exist side by side, so the first must
    // go or it could be found instead of the second.
    std::filesystem::remove(windows.caminho() / "Registro.REG");
    windows.escreve("registro.reg",
                    "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\n"
                    "@=\"c:\\\\voz\xE7\\\\br4\"\n");
    ASSERT_TRUE(tts::leTextoRegistro(HKEY_LOCAL_MACHINE, caminho, texto));
    // In an 8-bit file the byte E7 comes back unchanged.
    EXPECT_EQ(texto, "c:\\voz\xE7\\br4");
}

// Something else under the file's name (a FIFO nobody writes to)
// is no registry: the lookup answers at once instead of waiting for ever.
TEST(Registro, OnlyARegularFileIsOpened) {
    teste::DiretorioTemporario windows;
    teste::Ambiente amb("TEVILA_WINDIR", windows.str());
    const std::string fifo = (windows.caminho() / "registro.reg").string();
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::packaged_task<bool()> busca([] {
        std::string texto;
        return tts::leTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", texto);
    });
    // The future is taken before the task is moved into the thread, since busca has no state
    // afterwards.
    std::future<bool> resultado = busca.get_future();
    // Detached: a lookup stuck in open() must not keep the test from ending.
    std::thread(std::move(busca)).detach();
    // This has to be an ASSERT, because get() below would wait without limit on a lookup that
    // never ends.
    ASSERT_EQ(resultado.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "blocked on a FIFO";
    EXPECT_FALSE(resultado.get());
}

}  // namespace

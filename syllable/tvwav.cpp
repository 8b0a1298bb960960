/*
 * Plays PCM sound by copying it into a ring of four blocks that are queued on one output device.
 * File and memory playing both end in tocaAmostras, which opens the device, optionally shortens
 * the speech and queues block after block; blocoConcluido takes each finished block off the count.
 * All of this shares the single estado object. The device stays open between calls, and it is
 * somOcupado, polled until it returns false, that closes it once the queue is empty or a key stops
 * the sound.
 */
#include "syllable/tvwav.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "console/TvCrt.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace syllable {

bool paraComTecla = true;
bool tocaRapido = false;
bool cortaFala = false;

namespace {

// An even size, so a full block never splits a 16-bit sample.
constexpr std::size_t kTamanhoBloco = 65534;
constexpr std::size_t kMinimoBloco = 256;
constexpr int kLimiteFila = 4;

// The header points into dados, so both must stay in place until the device has finished with the
// block.
struct Bloco {
    std::vector<uint8_t> dados = std::vector<uint8_t>(kTamanhoBloco);
    plat::CabecalhoSom cabecalho;
};

// Allocated once at unit start, so that playing allocates nothing.
struct Estado {
    std::array<Bloco, 4> blocos;
    std::vector<uint8_t> bufferArquivo = std::vector<uint8_t>(kTamanhoBloco);
    std::vector<uint8_t> bufferCorte = std::vector<uint8_t>(kTamanhoBloco);  // the caller's samples stay intact
    plat::SaidaSom* dispositivo = nullptr;
    plat::FormatoPcm formato;
    int ultimoBloco = 0;  // 1..4, used in turn
    // Raised by enfileiraBloco and lowered by blocoConcluido, or by enfileiraBloco itself when the
    // device refuses the block.
    int enfileirados = 0;
};
Estado estado;

bool teclaEsperando() { return paraComTecla && console::teclaPressionada(); }

// Gives up the processor until the next message (a finished block, a key).
void aguardaVez() { plat::esperaMensagem(20); }

// Copies at most kTamanhoBloco bytes into the next block of the ring and queues it. With all four
// in use it handles messages for up to 40 waits of 50 ms, about 2 seconds, then gives up with
// false.
bool enfileiraBloco(const uint8_t* dados, std::size_t tamanho) {
    Estado& e = estado;
    for (int i = 0; i < 40 && e.enfileirados >= kLimiteFila; ++i) {
        console::processaMensagens();
        console::espera(50);
    }
    if (e.enfileirados >= kLimiteFila) return false;
    int anterior = e.ultimoBloco;
    ++e.enfileirados;
    // Runs 1, 2, 3, 4, 1; the starting 0 also leads to 1.
    e.ultimoBloco = e.ultimoBloco % kLimiteFila + 1;
    Bloco& b = e.blocos[static_cast<std::size_t>(e.ultimoBloco - 1)];

    std::size_t comprimento = std::max(tamanho, kMinimoBloco);
    bool mono8 = e.formato.bits == 8 && e.formato.canais == 1;
    // Short blocks are played to 256 bytes: fill them with silence, not with
    // whatever an earlier sound left there.
    if (tamanho < kMinimoBloco)
        std::fill(b.dados.begin() + static_cast<std::ptrdiff_t>(tamanho), b.dados.begin() + kMinimoBloco,
                  e.formato.bits == 8 ? 128 : 0);
    if (tamanho) std::memcpy(b.dados.data(), dados, tamanho);
    // A partial block is taken as the end of a sound, so its last sample is put at the 8-bit
    // midpoint. A full block is left alone, since more may follow it directly.
    if (mono8 && tamanho != kTamanhoBloco && tamanho > 0) b.dados[tamanho - 1] = 128;

    b.cabecalho = plat::CabecalhoSom{};
    b.cabecalho.dados = b.dados.data();
    b.cabecalho.tamanho = static_cast<uint32_t>(comprimento);
    b.cabecalho.usuario = static_cast<uintptr_t>(e.ultimoBloco);
    if (plat::preparaCabecalho(e.dispositivo, &b.cabecalho) != plat::SOM_OK) {
        --e.enfileirados;
        e.ultimoBloco = anterior;  // keeps the turn on the oldest block in use
        return false;
    }
    if (plat::escreveBloco(e.dispositivo, &b.cabecalho) != plat::SOM_OK) {
        // Not queued, so no done message will ever take it back.
        plat::desfazCabecalho(e.dispositivo, &b.cabecalho);
        --e.enfileirados;
        e.ultimoBloco = anterior;
        return false;
    }
    return true;
}

int abreSaida(uint32_t taxa, uint16_t bits, uint16_t canais) {
    Estado& e = estado;
    plat::FormatoPcm f{taxa, bits, canais};
    // A new format needs a new device: somOcupado returns false only after paraSom has closed the
    // old one, so the open below starts afresh. With the same format the open device is reused and
    // the sound joins the queue.
    if (f != e.formato)
        while (somOcupado()) aguardaVez();
    e.formato = f;
    if (e.dispositivo) return plat::SOM_OK;
    console::ganchoFimDeSom(blocoConcluido);
    int r = plat::SOM_OK;
    // Only a busy device is tried again, up to 100 times at 100 ms intervals, roughly 10 seconds;
    // another error returns at once.
    for (int tentativa = 1;; ++tentativa) {
        r = plat::abreSaidaSom(e.dispositivo, f);
        if (r != plat::SOM_OCUPADO || tentativa >= 100) break;
        console::espera(100);
    }
    return r;
}

int tocaAmostras(const uint8_t* dados, std::size_t tamanho, uint32_t taxa, uint16_t bits, uint16_t canais) {
    Estado& e = estado;
    // 11025 becomes 16537. The product is taken in 64 bits and capped, so a huge rate from a file
    // header cannot wrap.
    if (tocaRapido)
        taxa = static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{taxa} * 3 / 2, std::numeric_limits<uint32_t>::max()));
    bool corta = cortaFala && canais == 1;
    // comprimeFala turns 16-bit samples into 8-bit ones, so the device is opened for 8 bits, while
    // comprimeFala below still gets the original width.
    int r = abreSaida(taxa, corta && bits == 16 ? 8 : bits, canais);
    if (r != plat::SOM_OK) return r;
    for (std::size_t pos = 0; pos < tamanho;) {
        while (e.enfileirados >= kLimiteFila) {
            if (teclaEsperando()) {
                paraSom();
                return 0;
            }
            console::espera(10);
        }
        if (teclaEsperando()) {
            paraSom();
            return 0;
        }
        std::size_t n = std::min(tamanho - pos, kTamanhoBloco);
        if (corta) {
            std::memcpy(e.bufferCorte.data(), dados + pos, n);
            enfileiraBloco(e.bufferCorte.data(), comprimeFala(e.bufferCorte.data(), n, bits, taxa));
        } else {
            enfileiraBloco(dados + pos, n);
        }
        pos += n;
    }
    return 0;
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Arquivo = std::unique_ptr<std::FILE, FechaArquivo>;

bool le(std::FILE* f, uint8_t* destino, std::size_t n) { return std::fread(destino, 1, n, f) == n; }

// Reads the headers up to the "data" chunk; false when the file is not a
// WAV file or any size runs past its end. A format chunk must fit the file
// buffer.
bool leCabecalhos(std::FILE* f, plat::FormatoPcm& formato, uint64_t& tamanhoDados) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    long fim = std::ftell(f);
    if (fim < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
    // Counts the bytes left in the file; each chunk size is checked against it before it is used.
    uint64_t resta = static_cast<uint64_t>(fim);

    uint8_t h[12];
    if (!le(f, h, 12)) return false;
    const char kRiff[] = "RIFF";
    // Setting bit 0x20 makes the letters lower case, so "riff" is accepted as well as "RIFF".
    for (int i = 0; i < 4; ++i)
        if ((h[i] | 0x20) != (kRiff[i] | 0x20)) return false;
    if (!le(f, h, 8) || std::memcmp(h, "fmt ", 4) != 0) return false;
    // The 12-byte file header and the 8-byte chunk header are already read.
    resta -= 20;
    uint32_t tamFormato = le32(h + 4);
    if (tamFormato < 16 || tamFormato > kTamanhoBloco || tamFormato > resta) return false;
    uint8_t* corpo = estado.bufferArquivo.data();
    if (!le(f, corpo, tamFormato)) return false;
    resta -= tamFormato;
    formato = plat::FormatoPcm{le32(corpo + 4), le16(corpo + 14), le16(corpo + 2)};
    for (;;) {
        if (resta < 8 || !le(f, h, 8)) return false;
        resta -= 8;
        uint32_t tam = le32(h + 4);
        if (tam > resta) return false;
        if (std::memcmp(h, "data", 4) == 0) {
            tamanhoDados = tam;
            return true;
        }
        if (std::fseek(f, static_cast<long>(tam), SEEK_CUR) != 0) return false;
        resta -= tam;
    }
}

// The first position of the largest value in [de, ate]; nada when every
// value is 0.
std::size_t maiorAte(const uint8_t* d, std::size_t de, std::size_t ate, std::size_t nada) {
    uint8_t valor = 0;
    std::size_t pos = nada;
    for (std::size_t i = de; i <= ate; ++i)
        if (d[i] > valor) valor = d[i], pos = i;
    return pos;
}

}  // namespace

// Hops from peak to peak, starting at the first one: the stretch up to q1 is dropped and the one
// from q1 to q2 kept, which leaves about half of the speech.
std::size_t comprimeFala(uint8_t* d, std::size_t n, int bits, uint32_t taxa) {
    if (bits == 16) {
        n /= 2;
        // Keeps the high byte and flips its sign bit: 0 becomes 128, 0x7FFF becomes 255, 0x8000
        // becomes 0. Writing at i never overtakes reading at 2 * i + 1.
        for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(d[2 * i + 1] ^ 0x80);
    }
    // Too short to cut. The limit also keeps the first search, which starts at 200 or 800, inside
    // the block.
    if (n < 1000) return n;
    const bool padrao = taxa == 11025;
    const std::size_t inicio = padrao ? 200 : 800, salto = padrao ? 80 : 320, janela = padrao ? 50 : 200;
    // The first peak; near the end of a short block the window stops at the
    // block's last sample.
    std::size_t p = maiorAte(d, inicio, std::min(inicio + salto + janela, n - 1), 0);
    std::size_t leitura = p, escrita = p;
    // q2 lies at most 2 * (salto + janela) after leitura, 260 samples at 11025, so neither search
    // leaves the block.
    while (leitura + 2 * (salto + janela) < n) {
        // A window with nothing above 0 gives its first position: the read
        // position must move on.
        std::size_t q1 = maiorAte(d, leitura + salto, leitura + salto + janela, leitura + salto);
        std::size_t q2 = maiorAte(d, q1 + salto, q1 + salto + janela, q1 + salto);
        // With leitura and escrita at 220, q1 at 320 and q2 at 420, samples 320 to 420 move to 220
        // and escrita becomes 321. The ranges may overlap, hence memmove.
        std::memmove(d + escrita, d + q1, q2 - q1 + 1);
        escrita += q2 - q1 + 1;
        leitura = q2;
    }
    // End on a quiet sample.
    while (leitura < n && std::abs(int{d[escrita]} - 128) > 20) d[escrita++] = d[leitura++];
    return escrita;
}

int tocaWavArquivo(std::string_view nomeArquivo) {
    if (teclaEsperando()) return 0;
    Arquivo f(std::fopen(plat::caminhoNativo(nomeArquivo).c_str(), "rb"));
    if (!f) return -1;
    plat::FormatoPcm formato;
    uint64_t resta = 0;
    if (!leCabecalhos(f.get(), formato, resta)) return -1;
    int r = 0;
    while (resta > 0) {
        r = -1;
        // With 65535 to 65789 bytes left, a full block would leave a tail of 1 to 255; taking
        // 65278 leaves 257 to 511 instead.
        std::size_t bloco = static_cast<std::size_t>(std::min<uint64_t>(resta, kTamanhoBloco));
        // Never leave a last block shorter than 256 bytes.
        if (resta >= kTamanhoBloco + 1 && resta <= kTamanhoBloco + kMinimoBloco - 1) bloco = 65278;
        std::size_t lidos = std::fread(estado.bufferArquivo.data(), 1, bloco, f.get());
        if (lidos == 0) break;
        r = tocaAmostras(estado.bufferArquivo.data(), lidos, formato.taxa, formato.bits, formato.canais);
        if (r != 0) break;
        resta -= lidos;
        if (teclaEsperando()) break;
    }
    f.reset();
    while (somOcupado()) aguardaVez();
    return r;
}

void tocaWavMemoria(const uint8_t* imagem, std::size_t tamanho) {
    plat::ImagemWav w;
    if (!plat::analisaWav(imagem, tamanho, w)) return;
    tocaAmostras(w.dados, w.tamanho, w.formato.taxa, w.formato.bits, w.formato.canais);
}

// Not a plain query: it handles messages, and when the queue is empty or a key is waiting it
// closes the device through paraSom.
bool somOcupado() {
    console::processaMensagens();
    if (teclaEsperando() || estado.enfileirados == 0) {
        paraSom();
        return false;
    }
    return true;
}

// Messages are handled between the reset and the close so that blocoConcluido can release the
// queued headers while the device is still open. Without a device it does nothing, so repeated
// calls do no harm.
void paraSom() {
    Estado& e = estado;
    if (!e.dispositivo) return;
    if (e.enfileirados > 0) plat::reiniciaSaidaSom(e.dispositivo);
    console::processaMensagens();
    plat::fechaSaidaSom(e.dispositivo);
    console::processaMensagens();
    e.dispositivo = nullptr;
}

void blocoConcluido(void* dispositivo, void* cabecalho) {
    Estado& e = estado;
    auto* c = static_cast<plat::CabecalhoSom*>(cabecalho);
    // Only the pool's own headers: a stray pointer is never followed.
    if (!c || std::none_of(e.blocos.begin(), e.blocos.end(), [c](const Bloco& b) { return &b.cabecalho == c; }))
        return;
    // A failed release shows its text, if there is one, and waits for a line; the block still
    // leaves the count, so waiting loops can end.
    int r = plat::desfazCabecalho(static_cast<plat::SaidaSom*>(dispositivo), c);
    if (r != plat::SOM_OK) {
        const char* texto = nullptr;
        switch (r) {
            case plat::SOM_INVALIDO: texto = "Specified device handle is invalid."; break;
            case plat::SOM_SEM_DRIVER: texto = "No device driver is present."; break;
            case plat::SOM_SEM_MEMORIA: texto = "Unable to allocate or lock memory."; break;
            case plat::SOM_TOCANDO: texto = "The data block pointed to by the pwh parameter is still in queue"; break;
            default: break;
        }
        if (texto) console::escreveSaida(texto);
        console::leLinhaPadrao();
    }
    if (e.enfileirados > 0) --e.enfileirados;
}

}  // namespace syllable

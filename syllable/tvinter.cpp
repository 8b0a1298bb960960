// The voice database, the letter recordings and the sound buffer.
#include "syllable/tvinter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#include "console/tvwin.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "syllable/tvTradut.h"

namespace syllable {

// Opens a voice and gathers units, letter recordings, silence and noise in one buffer of 8-bit
// samples. iniciaVoz comes first: it loads the index, opens the sound file and sizes the buffer,
// and while the buffer is empty nothing is appended. tocaDoBanco reads a unit from the sound file,
// tocaLetra reads a WAV file of its own, and both pass through acrescenta. The buffer is played
// when the next piece would not fit; descarregaSom plays the rest. The state is shared without
// locks, so calls must not overlap.
std::string nomeBanco = "DIFONES2";
std::string dirLetras = "c:\\kelmor\\som\\letras\\";
std::string dirUnidades = "c:\\kelmor\\som\\difones\\";
int corte = 400;
int sobra = 0;
int intervaloPalavras = 100;
int pausaVirgula = 4000;
int pausaPonto = 8000;
int pausaDoisPontos = 8000;
int pausaPontoEVirgula = 6000;

namespace {

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Arquivo = std::unique_ptr<std::FILE, FechaArquivo>;

Arquivo abre(std::string_view caminho) {
    return Arquivo(std::fopen(plat::caminhoNativo(caminho).c_str(), "rb"));
}

// The voice's index and sound file: a regular file with something in it.
// A directory opens for reading on this system and an empty file reads as
// nothing, and either would turn every sentence into noise or silence.
Arquivo abreComDados(std::string_view caminho) {
    Arquivo f = abre(caminho);
    struct stat st;
    if (!f || ::fstat(::fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return nullptr;
    return f;
}

std::vector<uint8_t> buffer;      // empty until iniciaVoz
std::size_t posicao = kInicioAmostras;
// Searched by halves and never sorted here, so the index file itself must hold its names in upper
// case and ascending byte order.
std::vector<RegistroIndice> indice;
Arquivo arquivoSom;
uint32_t semente = 1;

constexpr std::size_t kTamanhoRuido = 300;
constexpr std::size_t kMaxNomeUnidade = 12;
constexpr std::size_t kAmostrasEsvaimento = 44;  // 4 ms at 11025 Hz

std::string comBarra(std::string s) {
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

std::string maiusculasAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

// Room for n more bytes (n <= kMaxAmostras): plays the buffer first when they
// would not fit.
void reservaEspaco(std::size_t n) {
    // A full piece of 63956 bytes on top of 44 gives 64000 and ends exactly on the last byte of
    // the emptied buffer. The wait comes before the caller writes over bytes just handed to the
    // player.
    if (posicao + n >= kTamanhoBufferSom) {
        descarregaSom();
        console::esperaFimDaFala();
    }
}

// Appends samples in pieces the buffer can hold, so that data longer than
// one load is played in several loads instead of overrunning the buffer.
void acrescenta(const uint8_t* dados, std::size_t n) {
    if (buffer.empty()) return;  // voice not started
    while (n > 0) {
        std::size_t parte = std::min(n, kMaxAmostras);
        reservaEspaco(parte);
        std::memcpy(buffer.data() + posicao, dados, parte);
        posicao += parte;
        dados += parte;
        n -= parte;
    }
}

// Unlike acrescenta this does not split n, so callers must keep it within kMaxAmostras.
void acrescentaValor(uint8_t valor, std::size_t n) {
    if (buffer.empty()) return;
    reservaEspaco(n);
    std::memset(buffer.data() + posicao, valor, n);
    posicao += n;
}

// A unit that stops short of its recorded end would stop on a sample far
// from silence, which clicks: its last 4 ms fall to silence in a line.
void esvaiFinal(std::span<uint8_t> s) {
    const std::size_t m = std::min(kAmostrasEsvaimento, s.size());
    for (std::size_t j = 0; j < m; ++j) {
        uint8_t& v = s[s.size() - 1 - j];
        // Counts back from the end: j = 0 puts the last sample on 128, and with m = 44 a sample of
        // 228 at j = 22 becomes 128 + 100 * 22 / 44 = 178. An empty span gives m = 0 and no
        // division.
        v = static_cast<uint8_t>(128 + (static_cast<int>(v) - 128) * static_cast<int>(j) /
                                           static_cast<int>(m));
    }
}

bool tipoIgual(const char* lido, const char* esperado) {
    for (int i = 0; i < 4; ++i) {
        auto a = static_cast<unsigned char>(lido[i]);
        auto b = static_cast<unsigned char>(esperado[i]);
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Walks the RIFF chunks up to "data"; the data size, 0 on any mismatch or
// short read. The file is then positioned at the first sample.
uint32_t procuraDados(std::FILE* f) {
    uint8_t cab[12];
    if (std::fread(cab, 1, 12, f) != 12 || !tipoIgual(reinterpret_cast<char*>(cab), "RIFF"))
        return 0;
    uint8_t pedaco[8];
    if (std::fread(pedaco, 1, 8, f) != 8 || !tipoIgual(reinterpret_cast<char*>(pedaco), "fmt "))
        return 0;
    if (std::fseek(f, static_cast<long>(le32(pedaco + 4)), SEEK_CUR) != 0) return 0;
    for (;;) {
        // The end of the file ends the loop: fseek may move past it, but the next fread then comes
        // up short.
        if (std::fread(pedaco, 1, 8, f) != 8) return 0;
        if (tipoIgual(reinterpret_cast<char*>(pedaco), "data")) return le32(pedaco + 4);
        if (std::fseek(f, static_cast<long>(le32(pedaco + 4)), SEEK_CUR) != 0) return 0;
    }
}

bool abreBanco() {
    // The directory changes below serve as existence tests; the current directory saved here is
    // put back on failure too.
    const std::string atual = plat::diretorioAtualDisco();
    bool ok = false;
    dirLetras = plat::lePerfil("TEVILA.INI", "TRADUTOR", "dirLetras",
                               "c:\\kelmor\\som\\letras", 80);
    if (plat::mudaDiretorio(dirLetras) == 0) {
        dirLetras = comBarra(dirLetras);
        dirUnidades = plat::lePerfil("TEVILA.INI", "TRADUTOR", "DIRDIFONES",
                                     "c:\\kelmor\\som\\difones", 80);
        if (plat::mudaDiretorio(dirUnidades) == 0) {
            dirUnidades = comBarra(dirUnidades);
            if (Arquivo ind = abreComDados(dirUnidades + nomeBanco + ".IND")) {
                std::vector<uint8_t> bytes;
                uint8_t bloco[4096];
                std::size_t lidos;
                while ((lidos = std::fread(bloco, 1, sizeof bloco, ind.get())) > 0)
                    bytes.insert(bytes.end(), bloco, bloco + lidos);
                indice = leIndice(bytes);
                arquivoSom = abreComDados(dirUnidades + nomeBanco + ".DIF");
                ok = arquivoSom != nullptr && !indice.empty();
            }
        }
    }
    plat::mudaDiretorioDisco(atual);
    return ok;
}

}  // namespace

std::vector<RegistroIndice> leIndice(std::span<const uint8_t> bytes) {
    std::vector<RegistroIndice> r;
    r.reserve(bytes.size() / kTamanhoRegistro);
    for (std::size_t i = 0; i + kTamanhoRegistro <= bytes.size(); i += kTamanhoRegistro) {
        const uint8_t* p = bytes.data() + i;
        RegistroIndice reg;
        // A length byte above 8 is taken as 8: the name field has 8 bytes.
        std::size_t n = std::min<std::size_t>(p[0], 8);
        reg.nome.assign(reinterpret_cast<const char*>(p + 1), n);
        reg.tamanho = static_cast<uint16_t>(p[9] | (p[10] << 8));
        reg.deslocamento = le32(p + 11);
        r.push_back(std::move(reg));
    }
    return r;
}

const RegistroIndice* buscaIndice(const std::vector<RegistroIndice>& ind,
                                  std::string_view nome) {
    auto it = std::lower_bound(ind.begin(), ind.end(), nome,
                               [](const RegistroIndice& r, std::string_view n) {
                                   return std::string_view(r.nome) < n;
                               });
    // lower_bound stops at the first name not less than the one asked for, so a hit needs this
    // equality test. Among duplicates the first wins. The pointer is valid only while the vector
    // stays unchanged.
    if (it == ind.end() || it->nome != nome) return nullptr;
    return &*it;
}

const RegistroIndice* registroDaUnidade(std::string_view nome) {
    return buscaIndice(indice, maiusculasAscii(nome.substr(0, kMaxNomeUnidade)));
}

// abreBanco must run first because it sets dirUnidades, which both paths below need. The buffer
// comes last, so a first start that fails leaves it empty and the appending functions idle.
int iniciaVoz() {
    if (!abreBanco()) return 1;
    if (!carregaRegras(dirUnidades + "regras.rgr")) return 2;
    if (!carregaExcecoes(dirUnidades + "portug.exc")) return 2;
    buffer.assign(kTamanhoBufferSom, 128);
    posicao = kInicioAmostras;
    return 0;
}

// Samples gathered but not yet played are dropped, so call descarregaSom first if they should be
// heard.
void terminaVoz() {
    buffer.clear();
    buffer.shrink_to_fit();
    posicao = kInicioAmostras;
    liberaTradutor();
    arquivoSom.reset();
    indice.clear();
    indice.shrink_to_fit();
}

void ajustaCortes(int c, int minimo, int intervalo) {
    corte = c;
    sobra = minimo;
    intervaloPalavras = intervalo;
}

bool tocaDoBanco(std::string_view nome, bool tonica, double fator) {
    const std::string chave = maiusculasAscii(nome.substr(0, kMaxNomeUnidade));
    const RegistroIndice* reg = buscaIndice(indice, chave);
    if (!reg) return false;
    long long l = reg->tamanho;
    // Names of two characters, such as "$A", are not cut. With corte 400 and sobra 100 an
    // unstressed unit of 2000 bytes keeps 1600, one of 450 is raised from 50 to 100, and one of 80
    // stays at 80. A fator of 0.6 then takes 1600 to 960.
    if (!tonica && chave.size() > 2) {
        l -= corte;
        if (l < sobra) l = std::min<long long>(reg->tamanho, sobra);
    }
    const long long n = static_cast<long long>(static_cast<double>(l) * fator);
    // True here means that the name exists, even if it adds no sound; only a missing name may send
    // the player to its fallbacks.
    if (n <= 0 || !arquivoSom) return true;
    // A record pointing past the end of the sound file gives what exists.
    std::vector<uint8_t> dados(static_cast<std::size_t>(n));
    std::size_t lidos = 0;
    if (std::fseek(arquivoSom.get(), static_cast<long>(reg->deslocamento), SEEK_SET) == 0)
        lidos = std::fread(dados.data(), 1, dados.size(), arquivoSom.get());
    // A cut, a fator below 1 or the end of the file leaves fewer bytes than recorded; a unit read
    // whole keeps its own ending.
    if (lidos < reg->tamanho) esvaiFinal(std::span<uint8_t>(dados.data(), lidos));
    acrescenta(dados.data(), lidos);
    return true;
}

bool tocaLetra(std::string_view nome) {
    Arquivo f = abre(dirLetras + std::string(nome) + ".wav");
    if (!f) return false;
    // existeNaVoz repeats this size test, and the two must agree or passosDosCodigos would list
    // other steps than are spoken.
    const uint32_t tamanho = procuraDados(f.get()) % 65536;
    if (tamanho == 0) return false;
    std::vector<uint8_t> dados(tamanho);
    const std::size_t lidos = std::fread(dados.data(), 1, dados.size(), f.get());
    acrescenta(dados.data(), lidos);
    return true;
}

void insereSilencio(int bytes) {
    // Small pieces let a long pause run over into another load: 4000 gives 40 pieces, 250 gives
    // 200 bytes, and less than 100 adds nothing.
    for (int i = 0; i < bytes / 100; ++i) acrescentaValor(128, 100);
}

void insereRuido() {
    if (buffer.empty()) return;
    reservaEspaco(kTamanhoRuido);
    for (std::size_t i = 0; i < kTamanhoRuido; ++i) {
        // Unsigned wrap-around supplies the modulo 2^32. The high half of semente * 80 scales the
        // value to 0..79: the first seed, 134775814, gives 2 and so the sample 90. The sequence
        // repeats on each run because semente starts at 1.
        semente = semente * 134775813u + 1u;
        const uint32_t aleatorio = static_cast<uint32_t>((static_cast<uint64_t>(semente) * 80u) >> 32);
        buffer[posicao++] = static_cast<uint8_t>(88 + aleatorio);
    }
}

void descarregaSom() {
    if (buffer.empty() || posicao <= kInicioAmostras) return;
    const auto dados = static_cast<uint32_t>(posicao - kInicioAmostras);
    console::montaCabecalhoWav(buffer.data(), dados, 11025, 1, 8);
    const std::size_t tamanho = posicao;
    // The size is saved and the position reset before playing, so the next append starts a new
    // load over these bytes.
    posicao = kInicioAmostras;
    console::tocaImagemWav(buffer.data(), tamanho);
}

std::size_t posicaoEscrita() { return posicao; }

bool existeNaVoz(std::string_view nome) {
    if (!nome.empty() && nome[0] == '_') {
        Arquivo f = abre(dirLetras + std::string(nome) + ".wav");
        return f && procuraDados(f.get()) % 65536 != 0;
    }
    return registroDaUnidade(nome) != nullptr;
}

}  // namespace syllable

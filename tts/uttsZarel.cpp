/*
 * Turns text into speech with MBROLA. sintetiza normalises the text, codes its words, transcribes
 * them, makes the phoneme lines and feeds these to the synthesizer one by one, draining the
 * samples after each. The samples go to a WAV file or, in pieces of about half a second, to a
 * callback or the sound player. inicializa must succeed first, with any output name set before it,
 * and finaliza completes the file. Settings and buffers are module state, so calls must not
 * overlap.
 */
#include "tts/uttsZarel.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "syllable/tvwav.h"
#include "tts/mbrola.h"
#include "tts/minireg.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

using namespace plat::literais;

namespace tts {

std::string ultimoErro;

namespace {

constexpr int32_t kTaxa = 16000;
constexpr uint16_t kBits = 16;
// Also the offset of the samples inside imagem, so it must equal the length of the header that
// escreveCabecalhoWav copies.
constexpr std::size_t kCabecalho = 44;
constexpr int kAmostrasPorLeitura = 16000;
// 16000 samples a second of 2 bytes on one channel make 32000 bytes a second, hence 16000 for half
// of one.
constexpr std::size_t kMeioSegundo = 16000;  // bytes
constexpr std::size_t kMenorImagem = 256;   // bytes of samples

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Arquivo = std::unique_ptr<std::FILE, FechaArquivo>;

std::string nomeSaida;
bool paraArquivo = false;
double fatorTom = 1.0;
double fatorVelocidade = 1.0;
Arquivo saida;
std::array<int16_t, kAmostrasPorLeitura> blocoLido;
// Room for the header and one full read of 32000 bytes, the largest amount sintetiza puts in it.
std::array<uint8_t, kCabecalho + 2 * kAmostrasPorLeitura> imagem;
EntregaImagem entrega = nullptr;

// bytes counts the samples already placed after the header space. The same buffer is refilled for
// the next piece after the call returns.
void entregaImagem(std::size_t bytes) {
    escreveCabecalhoWav(imagem.data(), kTaxa, kBits, static_cast<int32_t>(bytes), 1);
    if (entrega)
        entrega(imagem.data(), kCabecalho + bytes);
    else
        syllable::tocaWavMemoria(imagem.data(), kCabecalho + bytes);
}

bool ehBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool vazio(std::string_view t) {
    for (char c : t)
        if (!ehBranco(c)) return false;
    return true;
}

// Where distributions install MBROLA voices, for a bare database name.
std::string lugarDaDistribuicao(std::string_view banco) {
    // A separator or colon means the caller gave a path, not a bare name, so the standard places
    // are not tried.
    if (banco.empty() || banco.find_first_of("/\\:") != std::string_view::npos) return {};
    const std::string b = plat::cp1252ParaUtf8(banco);
    for (const char* raiz : {"/usr/share/mbrola/", "/usr/local/share/mbrola/"}) {
        // For "br4" it tries br4/br4 and then br4 under each root. The regular-file test matters
        // because the second form may be the directory itself.
        for (const std::string& c : {std::string(raiz) + b + "/" + b, std::string(raiz) + b}) {
            std::error_code erro;
            if (std::filesystem::is_regular_file(c, erro)) return c;
        }
    }
    return {};
}

// One read from the synthesizer, in bytes; a fault it reports resets it.
std::size_t le(bool& resultado) {
    // Returns 0 to end the caller's reading loop, both when no samples are left and after an
    // exception. resultado turns false only if the synthesizer also reports an error.
    int n = 0;
    try {
        n = mbrola.read_MBR(blocoLido.data(), kAmostrasPorLeitura);
    } catch (...) {
        if (mbrola.lastError_MBR() != 0) {
            mbrola.reset_MBR();
            resultado = false;
        }
        return 0;
    }
    if (n <= 0) return 0;
    // Limits the count to the buffer and converts samples to bytes: 8000 samples give 16000.
    return 2 * static_cast<std::size_t>(std::min(n, kAmostrasPorLeitura));
}

}  // namespace

// destino must have room for the whole header, 44 bytes for the callers here.
void escreveCabecalhoWav(uint8_t* destino, int32_t taxa, uint16_t bits, int32_t tamanhoDados,
                         uint16_t canais) {
    const std::vector<uint8_t> c =
        plat::cabecalhoWav({static_cast<uint32_t>(taxa), bits, canais}, static_cast<uint32_t>(tamanhoDados));
    std::copy(c.begin(), c.end(), destino);
}

void defineEntregaImagem(EntregaImagem e) { entrega = e; }

// Takes effect at the next inicializa. finaliza reopens the file by this name, so it must not
// change while output is open.
void defineArquivoSaida(std::string_view nome) { nomeSaida = nome; }

std::string caminhoBanco(std::string_view banco) {
    std::string caminho(banco);
    std::string registro;
    // A registry entry for the name comes first, then the distribution folders; failing both, the
    // name itself is taken as a path.
    if (leTextoRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\TCTS\\Mbrola\\databases\\" + caminho + "\\",
                        registro))
        caminho = registro;
    else if (std::string lugar = lugarDaDistribuicao(caminho); !lugar.empty())
        return lugar;
    if (caminho.empty()) caminho = "c:\\kelmor\\zareltts\\br4";
    return plat::caminhoNativo(caminho);
}

bool inicializa(std::string_view banco, std::string_view regras, std::string_view excessoes,
                std::string_view abreviaturas, std::string_view prosodia, std::string_view difones) {
    // A start that failed after loading leaves the synthesizer open until
    // finaliza; a new start closes it first.
    if (mbrolaCarregada()) mbrola.close_MBR();
    if (!carregaMbrola()) return false;
    auto ou = [](std::string_view v, std::string_view padrao) { return v.empty() ? padrao : v; };
    banco = ou(banco, "br4");
    regras = ou(regras, "portug.nrl");
    excessoes = ou(excessoes, "portug.exc");
    abreviaturas = ou(abreviaturas, "portug.abr");
    prosodia = ou(prosodia, "portug.pro");
    difones = ou(difones, "portug.dfn");

    if (mbrola.init_MBR(caminhoBanco(banco).c_str()) < 0) {
        liberaMbrola();
        return false;
    }
    mbrola.setNoError_MBR(1);
    liberaRegras();
    liberaDifones();

    if (!carregaDicionarios(regras, excessoes)) {
        ultimoErro = "Erro na base de dados de português"_cp;
        return false;
    }
    if (!carregaAbreviaturas(abreviaturas)) {
        ultimoErro = "Erro no arquivo de abreviaturas";
        return false;
    }
    if (!carregaProsodia(prosodia) || !carregaDifones(difones)) {
        ultimoErro = "Erro no arquivo de prosódia"_cp;
        return false;
    }

    // The output is opened after all tables have loaded, because "wb" empties an existing file and
    // a failed load should not cost its contents.
    saida.reset();
    paraArquivo = false;
    if (nomeSaida.empty()) return true;
    saida.reset(std::fopen(plat::caminhoNativo(nomeSaida).c_str(), "wb"));
    if (!saida) return false;
    std::array<uint8_t, kCabecalho> cabecalho;
    // Holds the place of the header with a data length of 0; finaliza writes the real length over
    // it.
    escreveCabecalhoWav(cabecalho.data(), kTaxa, kBits, 0, 1);
    if (std::fwrite(cabecalho.data(), 1, cabecalho.size(), saida.get()) != cabecalho.size()) {
        ultimoErro = "Arquivo de saída não pode ser criado"_cp;
        saida.reset();
        return false;
    }
    paraArquivo = true;
    return true;
}

void defineTomVelocidade(double tom, double velocidade) {
    fatorTom = tom;
    fatorVelocidade = velocidade;
}

bool sintetiza(std::string_view texto) {
    bool resultado = true;
    // Blank text counts as success even when no synthesizer is loaded, so this test comes first.
    if (vazio(texto)) return true;
    // Speaking needs a started synthesizer; without one there is nothing to do.
    if (!mbrolaCarregada()) return false;

    const std::string normalizado = preprocessa(texto);
    ListaTexto linhas;
    {
        ListaTexto codificadas = atribuiCodigos(separaPalavras(normalizado), true);
        linhas = geraProsodia(transcreve(codificadas), fatorTom, fatorVelocidade);
    }

    // Both switches are off while this text is spoken and put back at the end. A return added in
    // between would leave them off.
    const bool rapido = syllable::tocaRapido, corta = syllable::cortaFala;
    syllable::tocaRapido = false;
    syllable::cortaFala = false;

    mbrola.reset_MBR();
    std::size_t pendente = 0;
    uint8_t* const amostras = imagem.data() + kCabecalho;
    const std::size_t n = linhas.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Empty lines are skipped except at the end, where the last line must still pass through
        // to reach the flush.
        if (linhas[i].empty() && i + 1 < n) continue;
        const std::string linha = linhas[i] + "\r\n";
        mbrola.write_MBR(linha.c_str());
        // A rejected line makes the result false, but the remaining lines are still spoken.
        if (mbrola.lastError_MBR() != 0) {
            mbrola.reset_MBR();
            resultado = false;
        }
        // The synthesizer holds back sound while it waits for more phonemes; the flush brings out
        // the last of it.
        if (i + 1 == n) mbrola.flush_MBR();
        for (std::size_t lidos = le(resultado); lidos > 0; lidos = le(resultado)) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(blocoLido.data());
            if (paraArquivo) {
                if (!saida || std::fwrite(bytes, 1, lidos, saida.get()) != lidos) resultado = false;
                continue;
            }
            // With 12000 bytes waiting and 6000 just read, the 12000 are delivered and the 6000
            // start the next piece. This also keeps the copy below inside imagem.
            if (pendente + lidos >= kMeioSegundo) {
                entregaImagem(pendente);
                pendente = 0;
            }
            std::copy(bytes, bytes + lidos, amostras + pendente);
            pendente += lidos;
        }
    }
    if (!paraArquivo && pendente > 0) {
        // A tail of 100 bytes is filled up with 156 zeros, which are silence in 16-bit samples.
        if (pendente < kMenorImagem) {
            std::fill(amostras + pendente, amostras + kMenorImagem, 0);
            pendente = kMenorImagem;
        }
        entregaImagem(pendente);
    }
    // Pushes buffered samples out now, so that a write error shows in this call's result.
    if (paraArquivo && (!saida || std::fflush(saida.get()) != 0)) resultado = false;

    syllable::tocaRapido = rapido;
    syllable::cortaFala = corta;
    return resultado;
}

bool ocupado() { return !paraArquivo && syllable::somOcupado(); }

void interrompe() {
    if (!paraArquivo) syllable::paraSom();
}

void finaliza() {
    if (paraArquivo && saida) {
        // Closing first writes out what is still buffered, so the size measured below is complete.
        // "r+b" then keeps the contents, which "wb" would erase.
        saida.reset();
        Arquivo f(std::fopen(plat::caminhoNativo(nomeSaida).c_str(), "r+b"));
        if (f && std::fseek(f.get(), 0, SEEK_END) == 0) {
            const long tamanho = std::ftell(f.get());
            std::array<uint8_t, kCabecalho> cabecalho;
            // A file of 32044 bytes holds 32000 bytes of samples, one second. A file shorter than
            // the header counts as 0.
            escreveCabecalhoWav(cabecalho.data(), kTaxa, kBits,
                                static_cast<int32_t>(std::max<long>(tamanho - 44, 0)), 1);
            if (tamanho >= 0 && std::fseek(f.get(), 0, SEEK_SET) == 0)
                std::fwrite(cabecalho.data(), 1, cabecalho.size(), f.get());
        }
    }
    liberaRegras();
    liberaDifones();
    // The synthesizer is closed while its library is still loaded, and the library is released
    // afterwards.
    if (mbrolaCarregada()) mbrola.close_MBR();
    liberaMbrola();
}

}  // namespace tts

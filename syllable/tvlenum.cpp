// Number words played from whole-word recordings.
#include "syllable/tvlenum.h"

#include <cstdio>
#include <memory>

#include "console/tvwin.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "syllable/tvinter.h"
#include "tts/uttsPreproc.h"

namespace syllable {

using namespace plat::literais;

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void troca(std::string& s, std::string_view de, std::string_view para) {
    for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
        s.replace(p, de.size(), para);
}

// The file name of one word, "_" in front, at most 8 characters.
std::string nomeDaPalavra(std::string palavra, bool femininoFinal) {
    for (char& c : palavra) {
        // A CP1252 letter is one byte, so the literal's first byte is the whole letter and the
        // swap keeps the word's length.
        if (c == "ã"_cp[0]) c = 'a';
        if (c == "õ"_cp[0]) c = 'o';
    }
    // Cut to 8 characters, "dezessete" and "dezesseis" would both become "_dezesse"; the shorter
    // spelling gives "_dezeset" and keeps them apart.
    if (palavra == "dezessete") palavra = "dezeset";
    std::string nome = ("_" + palavra).substr(0, 8);
    if (femininoFinal) {
        if (nome == "_um") nome = "_uma";
        else if (nome == "_dois") nome = "_duas";
    }
    return nome;
}

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A play buffer: the WAV header, then the samples.
class Reprodutor {
public:
    Reprodutor() : imagem_(console::kTamanhoCabecalhoWav + kMaxAmostrasPalavras) {}

    // f must stand at its first sample, with n the bytes to read from there. With 20000 samples
    // held, 12000 more would pass 30000, so the 20000 are played first and the new ones start an
    // empty buffer; a sum of exactly 30000 still fits.
    void acrescenta(std::FILE* f, std::size_t n) {
        if (n > kMaxAmostrasPalavras) {
            // Too long for the buffer: played on its own, after what is held.
            toca();
            std::vector<uint8_t> so(console::kTamanhoCabecalhoWav + n);
            const std::size_t lidos = std::fread(so.data() + console::kTamanhoCabecalhoWav, 1, n, f);
            tocaImagem(so.data(), lidos);
            return;
        }
        if (cheio_ + n > kMaxAmostrasPalavras) toca();
        // Only the bytes really read count, so a short read leaves no gap before the next word.
        cheio_ += std::fread(imagem_.data() + console::kTamanhoCabecalhoWav + cheio_, 1, n, f);
    }

    void toca() {
        if (cheio_ == 0) return;
        tocaImagem(imagem_.data(), cheio_);
        cheio_ = 0;
    }

private:
    static void tocaImagem(uint8_t* imagem, std::size_t amostras) {
        if (amostras == 0) return;
        console::montaCabecalhoWav(imagem, static_cast<uint32_t>(amostras), 11025, 1, 8);
        console::tocaImagemWav(imagem, console::kTamanhoCabecalhoWav + amostras);
        console::esperaFimDaFala();
    }

    std::vector<uint8_t> imagem_;
    std::size_t cheio_ = 0;
};

}  // namespace

std::string numeroPorExtenso(int32_t valor) {
    std::string s = tts::cardinalPorExtenso(valor < 0 ? 0 : valor);
    // nomeDaPalavra makes only ã and õ plain, so ê and ü have to go here for the names to match
    // the recordings.
    troca(s, "três"_cp, "tres");
    troca(s, "cinqüenta"_cp, "cinquenta");
    return s;
}

// The words are all split off before they are named, because only the last takes the feminine form
// and trailing spaces must not hide it: "vinte e dois " gives "_vinte", "_e", "_duas".
std::vector<std::string> nomesDasPalavras(std::string_view palavras, bool feminino) {
    std::vector<std::string> palavrasSoltas;
    std::size_t p = 0;
    while (p < palavras.size()) {
        while (p < palavras.size() && palavras[p] == ' ') ++p;
        if (p >= palavras.size()) break;
        const std::size_t fim = std::min(palavras.find(' ', p), palavras.size());
        palavrasSoltas.emplace_back(palavras.substr(p, fim - p));
        p = fim;
    }
    std::vector<std::string> nomes;
    for (std::size_t i = 0; i < palavrasSoltas.size(); ++i)
        nomes.push_back(nomeDaPalavra(palavrasSoltas[i], feminino && i + 1 == palavrasSoltas.size()));
    return nomes;
}

void falaPalavras(std::string_view palavras, bool feminino) {
    Reprodutor r;
    for (const std::string& nome : nomesDasPalavras(palavras, feminino)) {
        std::unique_ptr<std::FILE, FechaArquivo> f(
            std::fopen(plat::caminhoNativo(dirLetras + nome + ".wav").c_str(), "rb"));
        if (!f) continue;
        if (std::fseek(f.get(), 0, SEEK_END) != 0) continue;
        const long tamanho = std::ftell(f.get());
        // This also drops a file whose ftell failed with -1, which would become a huge size in the
        // subtraction below.
        if (tamanho <= static_cast<long>(console::kTamanhoCabecalhoWav)) continue;
        if (std::fseek(f.get(), static_cast<long>(console::kTamanhoCabecalhoWav), SEEK_SET) != 0)
            continue;
        r.acrescenta(f.get(), static_cast<std::size_t>(tamanho) - console::kTamanhoCabecalhoWav);
    }
    // acrescenta plays held samples only when the next word does not fit, so the last words are
    // still waiting here.
    r.toca();
}

}  // namespace syllable

/*
 * Loads a diphone voice from a little-endian file and answers lookups by phoneme name and by
 * phoneme pair. carrega filters out wrong files and hands the bytes to le, which parses header,
 * phonemes, diphone records, samples and marks in file order, checks them against each other and
 * derives levels and peaks. indexa then builds the square table that difone reads. A load that
 * fails leaves the base empty, and renaming changes names but not indices, so the table stays
 * valid.
 */
#include "mbrola/difones/base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mbrola/difones/formato.h"

namespace difones {
namespace {

// Reads little-endian fields, every one checked against what is left.
class Leitor {
public:
    Leitor(const uint8_t* p, std::size_t n) : p_(p), resto_(n) {}
    // A read that doesn't fit returns false and leaves both the value and the position as they
    // were.
    bool u8(uint32_t& v) {
        if (resto_ < 1) return false;
        v = *p_++;
        --resto_;
        return true;
    }
    bool u16(uint32_t& v) {
        if (resto_ < 2) return false;
        v = uint32_t{p_[0]} | uint32_t{p_[1]} << 8;
        p_ += 2;
        resto_ -= 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (resto_ < 4) return false;
        // Each byte is widened before its shift, so a top byte of 0x80 or more can't overflow a
        // signed int; the host's byte order doesn't matter.
        v = uint32_t{p_[0]} | uint32_t{p_[1]} << 8 | uint32_t{p_[2]} << 16 | uint32_t{p_[3]} << 24;
        p_ += 4;
        resto_ -= 4;
        return true;
    }
    // n items of tamanho bytes each must remain.
    bool cabe(uint32_t n, std::size_t tamanho) const { return n <= resto_ / tamanho; }
    bool bytes(void* destino, std::size_t n) {
        if (n > resto_) return false;
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (n) std::memcpy(destino, p_, n);
        p_ += n;
        resto_ -= n;
        return true;
    }
    std::size_t resto() const { return resto_; }

private:
    const uint8_t* p_;
    std::size_t resto_;
};

// Root mean square of [de, ate); an empty range gives 0 instead of dividing by zero. The sum is a
// double because two full-scale squares already overflow an int.
float rms(const std::vector<int16_t>& a, std::size_t de, std::size_t ate) {
    if (ate <= de) return 0;
    double s = 0;
    for (std::size_t i = de; i < ate; ++i) s += double(a[i]) * a[i];
    return static_cast<float>(std::sqrt(s / double(ate - de)));
}

float pico(const std::vector<int16_t>& a, std::size_t de, std::size_t ate) {
    int maior = 0;
    // Widened to int first: the magnitude of -32768 doesn't fit in 16 bits.
    for (std::size_t i = de; i < ate; ++i) maior = std::max(maior, std::abs(int(a[i])));
    return static_cast<float>(maior);
}

}  // namespace

bool Base::carrega(const std::string& arquivo, std::string& erro) {
    std::error_code ec;
    std::ifstream f;
    // Directories, pipes and devices are never opened, so a pipe can't block here.
    if (std::filesystem::is_regular_file(arquivo, ec)) f.open(arquivo, std::ios::binary);
    if (!f.is_open()) {
        *this = Base{};
        erro = "base de difones ausente: " + arquivo;
        return false;
    }
    // Any file can be named as the voice: check the signature and the size
    // before reading it whole, so a wrong file is refused at once.
    char magica[sizeof kMagica] = {};
    f.read(magica, sizeof magica);
    const auto tamanho = std::filesystem::file_size(arquivo, ec);
    if (f.gcount() != sizeof magica || std::memcmp(magica, kMagica, sizeof magica) != 0 || ec ||
        tamanho > kMaxArquivo) {
        *this = Base{};
        erro = "base de difones malformada: " + arquivo;
        return false;
    }
    // Back to the start, because le checks the signature again as part of the data.
    f.seekg(0);
    std::vector<uint8_t> dados;
    try {
        dados.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // Running out of memory while the vector grows becomes a stream error, reported just
        // below.
        f.setstate(std::ios::badbit);
    }
    if (f.bad()) {
        *this = Base{};
        erro = "base de difones ileg\xedvel: "  + arquivo;
        return false;
    }
    return le(dados.data(), dados.size(), erro);
}

bool Base::le(const uint8_t* dados, std::size_t tamanho, std::string& erro) {
    *this = Base{};
    auto falha = [&](const char* motivo) {
        *this = Base{};
        erro = std::string("base de difones malformada: ") + motivo;
        return false;
    };
    Leitor r(dados, tamanho);
    char magica[8];
    uint32_t versao, taxa, tom, n;
    if (!r.bytes(magica, 8) || std::memcmp(magica, kMagica, 8) != 0) return falha("assinatura");
    if (!r.u32(versao) || versao != kVersao) return falha("vers\xe3o");
    if (!r.u32(taxa) || taxa < 8000 || taxa > 48000) return falha("taxa");
    if (!r.u32(tom) || tom < 2000 || tom > 100000) return falha("tom");
    this->taxa = taxa;
    // The file holds hundredths of a hertz: 12000 becomes 120.0, and the accepted range is 20 to
    // 1000 Hz.
    this->tom = static_cast<float>(tom) / 100.0f;
    // cabe comes before the resize, here and below, so a false count can't allocate more than the
    // data justifies.
    if (!r.u32(n) || n > kMaxInfo || !r.cabe(n, 1)) return falha("informa\xe7\xe3o");
    info.resize(n);
    r.bytes(info.data(), n);

    if (!r.u32(n) || n < 1 || n > kMaxFonemas) return falha("n\xfamero de fonemas");
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t tam;
        std::string nome;
        if (!r.u8(tam) || tam < 1 || tam > kMaxNome || !r.cabe(tam, 1)) return falha("nome de fonema");
        nome.resize(tam);
        r.bytes(nome.data(), tam);
        if (fonema(nome) >= 0) return falha("fonema repetido");
        fonemas.push_back(nome);
    }

    // At most one diphone per ordered pair: 3 phonemes allow 9.
    if (!r.u32(n) || n < 1 || n > fonemas.size() * fonemas.size() || !r.cabe(n, kTamRegistro))
        return falha("n\xfamero de difones");
    difones.resize(n);
    for (Difone& d : difones) {
        uint32_t e = 0, dir = 0;  // the size was checked above; defined all the same
        r.u16(e);
        r.u16(dir);
        r.u32(d.primeira);
        r.u32(d.amostras);
        r.u32(d.inicio);
        r.u32(d.corte);
        r.u32(d.fim);
        r.u32(d.primeiraMarca);
        r.u32(d.marcas);
        // Checked before narrowing to 16 bits; indexa uses both numbers as table coordinates
        // without further checks.
        if (e >= fonemas.size() || dir >= fonemas.size()) return falha("fonema de difone");
        d.esquerdo = static_cast<uint16_t>(e);
        d.direito = static_cast<uint16_t>(dir);
        if (!(d.inicio <= d.corte && d.corte <= d.fim && d.fim <= d.amostras))
            return falha("limites de difone");
    }

    uint32_t nAmostras;
    if (!r.u32(nAmostras) || !r.cabe(nAmostras, 2)) return falha("amostras");
    amostras.resize(nAmostras);
    for (int16_t& a : amostras) {
        uint32_t v = 0;
        r.u16(v);
        a = static_cast<int16_t>(static_cast<uint16_t>(v));
    }
    uint32_t nMarcas;
    if (!r.u32(nMarcas) || !r.cabe(nMarcas, 4)) return falha("marcas");
    marcas.resize(nMarcas);
    for (uint32_t& m : marcas) r.u32(m);
    if (r.resto() != 0) return falha("dados depois do fim");

    for (Difone& d : difones) {
        // Subtracting instead of adding keeps the test from wrapping: of 1000 samples, a diphone
        // starting at 900 may take 100, not 101.
        if (d.primeira > amostras.size() || d.amostras > amostras.size() - d.primeira)
            return falha("amostras de difone");
        if (d.primeiraMarca > marcas.size() || d.marcas > marcas.size() - d.primeiraMarca)
            return falha("marcas de difone");
        uint32_t anterior = 0;
        for (uint32_t i = 0; i < d.marcas; ++i) {
            // The voiced flag shares the word with the position, so it is masked off. Positions
            // count from the diphone's first sample and must strictly increase; the first may be
            // 0.
            const uint32_t pos = marcas[d.primeiraMarca + i] & ~kMarcaVozeada;
            if (pos >= d.amostras || (i > 0 && pos <= anterior)) return falha("marca fora de ordem");
            anterior = pos;
        }
        // Two pitch periods at each end set the level the neighbour is matched to.
        const uint32_t janela = static_cast<uint32_t>(2.0f * static_cast<float>(taxa) / this->tom);
        const std::size_t base = d.primeira;
        // At 16000 Hz and a pitch of 100 Hz the window is 320 samples. A diphone spanning only 200
        // is measured whole for both levels.
        d.nivelInicio = rms(amostras, base + d.inicio, base + std::min(d.fim, d.inicio + janela));
        d.nivelFim = rms(amostras, base + (d.fim > d.inicio + janela ? d.fim - janela : d.inicio), base + d.fim);
        d.picoInicio = pico(amostras, base + d.inicio, base + d.corte);
        d.picoFim = pico(amostras, base + d.corte, base + d.fim);
    }
    indexa();
    // indexa keeps the first diphone of each pair, so a repeated one finds another index in its
    // cell.
    for (std::size_t i = 0; i < difones.size(); ++i)
        if (tabela_[std::size_t{difones[i].esquerdo} * fonemas.size() + difones[i].direito] != int(i))
            return falha("difone repetido");
    erro.clear();
    return true;
}

void Base::indexa() {
    tabela_.assign(fonemas.size() * fonemas.size(), -1);
    for (std::size_t i = 0; i < difones.size(); ++i) {
        // Rows are left phonemes, columns right ones: with 3 phonemes, left 2 and right 1 give
        // cell 7. A cell of -1 means no such diphone.
        int& t = tabela_[std::size_t{difones[i].esquerdo} * fonemas.size() + difones[i].direito];
        if (t < 0) t = static_cast<int>(i);
    }
}

// The voice's own names win over aliases; an unknown name gives -1, which difone accepts and
// answers with -1.
int Base::fonema(const std::string& nome) const {
    for (std::size_t i = 0; i < fonemas.size(); ++i)
        if (fonemas[i] == nome) return static_cast<int>(i);
    for (const auto& [apelido, i] : apelidos_)
        if (apelido == nome) return i;
    return -1;
}

int Base::difone(int esquerdo, int direito) const {
    const int n = static_cast<int>(fonemas.size());
    if (esquerdo < 0 || direito < 0 || esquerdo >= n || direito >= n) return -1;
    return tabela_[std::size_t(esquerdo) * fonemas.size() + std::size_t(direito)];
}

// Takes "old new" pairs separated by white space, applied in order, so a later pair sees the
// earlier changes. On a false return the pairs before the bad one stay applied; an empty list
// succeeds.
bool Base::renomeia(const std::string& pares, bool clona) {
    std::istringstream s(pares);
    std::string velho, novo;
    while (s >> velho) {
        if (!(s >> novo) || novo.size() > kMaxNome) return false;
        const int i = fonema(velho);
        if (i < 0) return false;
        // A clone adds a second name for the same index, so both names reach the same diphones.
        if (clona) apelidos_.emplace_back(novo, i);
        else fonemas[std::size_t(i)] = novo;
    }
    return true;
}

}  // namespace difones

// The text window: the 80 x 25 cell grid, writing and scrolling, painting,
// the settings of section VIDEO, the window procedure and the program's
// standard output bound to the window.
#include "console/TvCrt.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "console/TvCrt_interno.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace console {

// Copied into each cell as it is written, so a change affects later writes only; cells already in
// the grid keep their old attribute. configura replaces this value when the window is created.
uint8_t atributoTexto = 0x0F;
// Looked up when painting, not when writing, so a changed table recolours existing cells at their
// next repaint.
std::array<uint8_t, 16> tabelaCores = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
bool coresFixas = false;

namespace {

using namespace plat::literais;

constexpr int kCelulas = kColunas * kLinhas;
constexpr std::string_view kIni = "TEVILA.INI";

// Red, green and blue of each palette entry. The index is a value taken from tabelaCores, not the
// colour number in an attribute.
constexpr std::array<std::array<uint8_t, 3>, 16> kPaleta = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {142, 0, 142},   {68, 34, 34},    {192, 192, 192},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 0},   {255, 255, 255},
}};

// The grid holds the truth and the window is only a picture of it: anything on screen can be
// repainted from caracteres and atributos. Both are stored line by line, so a cell is at line * 80
// + column. janela is null until abreJanela runs and again after it is closed.
struct Tela {
    std::unique_ptr<plat::Janela> janela;
    std::array<char, kCelulas> caracteres{};
    std::array<uint8_t, kCelulas> atributos{};
    int coluna = 0, linha = 0;   // 0-based; coluna may be 80 after the last column
    int sujaLinha = -1;          // the line whose columns [sujaInicio, sujaFim) wait to be painted
    int sujaInicio = 0, sujaFim = 0;
    bool lento = false;
    int fatorLupa = 2;
    bool lupaLigada = false;
    int modoConfigurado = 0;
    GanchoFimDeSom gancho = nullptr;
    std::string saida;           // standard output not yet flushed
};

// Destroyed after the exit handler, which still needs the window.
Tela tela;

std::string leVideo(std::string_view chave, std::string_view padrao, std::size_t tamanho = 80) {
    return plat::lePerfil(kIni, "VIDEO", chave, padrao, tamanho);
}

bool primeiroESim(const std::string& s) { return !s.empty() && (s[0] == 'S' || s[0] == 's'); }

// A whole number with an optional sign that fits 32 bits, as the settings
// write them.
bool numeroInteiro(std::string_view s, long& valor) {
    std::size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Stops before v can grow further. 2147483648 itself passes here because it is valid after
        // a minus sign; the check after the loop rejects it without one. On failure valor is left
        // untouched.
        if (v > 2147483648L) return false;  // beyond a 32-bit integer
    }
    if (!negativo && v > 2147483647L) return false;
    valor = negativo ? -v : v;
    return true;
}

// Text that isn't a whole number, including an empty setting, gives padrao. Readable values are
// limited to the range -100000 to 100000.
int numeroOu(const std::string& s, int padrao) {
    long v;
    return numeroInteiro(s, v) ? static_cast<int>(std::clamp(v, -100000L, 100000L)) : padrao;
}

std::string_view apara(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

plat::Cor cor(uint8_t entrada) {
    auto c = corDaPaleta(entrada);
    return {c[0], c[1], c[2]};
}

// Paints columns [inicio, fim) of a line, with one call to the window for each run of cells
// sharing an attribute. Attribute 0x1F is drawn with text colour tabelaCores[15] on background
// tabelaCores[1]. An empty range paints nothing.
void pintaTrecho(int linha, int inicio, int fim) {
    if (!tela.janela) return;
    inicio = std::max(inicio, 0);
    fim = std::min(fim, kColunas);
    const int base = linha * kColunas;
    while (inicio < fim) {
        uint8_t a = tela.atributos[base + inicio];
        int f = inicio + 1;
        while (f < fim && tela.atributos[base + f] == a) ++f;
        tela.janela->pinta(inicio, linha,
                           std::string_view(&tela.caracteres[base + inicio], f - inicio),
                           cor(tabelaCores[a & 15]), cor(tabelaCores[a >> 4]));
        inicio = f;
    }
}

void repintaTudo() {
    for (int l = 0; l < kLinhas; ++l) pintaTrecho(l, 0, kColunas);
}

// Clearing sujaLinha marks that nothing is waiting, so a second call does nothing.
void pintaPendente() {
    if (tela.sujaLinha >= 0) pintaTrecho(tela.sujaLinha, tela.sujaInicio, tela.sujaFim);
    tela.sujaLinha = -1;
}

// Only one line can wait at a time: touching another line first paints the waiting one. On the
// same line the span grows to cover both ends, so columns 3 and 10 give [3, 11); the untouched
// cells between are simply redrawn from the grid.
void marcaSuja(int coluna) {
    if (tela.sujaLinha != tela.linha) {
        pintaPendente();
        tela.sujaLinha = tela.linha;
        tela.sujaInicio = coluna;
        tela.sujaFim = coluna + 1;
        return;
    }
    tela.sujaInicio = std::min(tela.sujaInicio, coluna);
    tela.sujaFim = std::max(tela.sujaFim, coluna + 1);
}

// Writes on the cursor's line with the current attribute. It neither moves the cursor nor checks
// the column, so the caller must pass 0 to 79.
void poeCelula(int coluna, char c) {
    const int i = tela.linha * kColunas + coluna;
    tela.caracteres[i] = c;
    tela.atributos[i] = atributoTexto;
    marcaSuja(coluna);
}

// The result points into the grid and is valid only until the line changes or scrolls. A blank
// line gives an empty view.
std::string_view textoDaLinha(int linha) {
    std::string_view s(&tela.caracteres[linha * kColunas], kColunas);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Moves down one line, scrolling at the bottom; the column is left for the caller to reset. The
// window must already be open.
void novaLinha() {
    // The waiting span is recorded by line number, so it has to be painted before scrolling moves
    // its text to another line.
    pintaPendente();
    // The finished line is handed over before the copy below overwrites it.
    tela.janela->linhaConcluida(textoDaLinha(tela.linha));
    if (++tela.linha < kLinhas) return;
    tela.linha = kLinhas - 1;
    std::copy(tela.caracteres.begin() + kColunas, tela.caracteres.end(), tela.caracteres.begin());
    std::copy(tela.atributos.begin() + kColunas, tela.atributos.end(), tela.atributos.begin());
    const int ultima = (kLinhas - 1) * kColunas;
    std::fill(tela.caracteres.begin() + ultima, tela.caracteres.end(), ' ');
    std::fill(tela.atributos.begin() + ultima, tela.atributos.end(), atributoTexto);
    // When the window can shift its own picture, only the new bottom line needs painting;
    // otherwise the whole grid is redrawn.
    if (tela.lento && tela.janela->rolaImagem())
        pintaTrecho(kLinhas - 1, 0, kColunas);
    else
        repintaTudo();
}

// The settings are read when the window is created; the font size follows
// the work area unless the file gives it.
plat::ConfiguracaoJanela configura(plat::Tamanho area) {
    leTabelaCores(leVideo("TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"), tabelaCores);
    coresFixas = primeiroESim(leVideo("CORESFIXAS", "N"));
    tela.lento = primeiroESim(leVideo("LENTO", "N"));
    int fundo = numeroOu(leVideo("CORFUNDO", "0"), 0);
    // A missing CORLETRA gives 15, while one that is present but unreadable gives 7.
    int letra = numeroOu(leVideo("CORLETRA", "15"), 7);
    // Only the low four bits of each number count: background 1 with text 14 gives 0x1E.
    atributoTexto = static_cast<uint8_t>((fundo & 15) * 16 + (letra & 15));
    std::string modo = plat::lePerfil(kIni, "BRAILLE", "MODO", "0", 80);
    // The low two bits of a digit's code are its value modulo 4, so '2' gives 2 and '3' gives 3,
    // which defineModoBraille turns into 1.
    tela.modoConfigurado = modo.empty() ? 0 : static_cast<unsigned char>(modo[0]) & 3;
    std::string amplif = leVideo("AMPLIF", "2", 2);
    // Works like the mode, modulo 8: '2' gives 2 and '8' gives 0. A factor of 0 is raised to 1
    // where the magnifier is drawn.
    tela.fatorLupa = amplif.empty() ? 0 : static_cast<unsigned char>(amplif[0]) & 7;

    plat::ConfiguracaoJanela c;
    c.colunas = kColunas;
    c.linhas = kLinhas;
    c.fonte.face = leVideo("FONTE", "Lucida Console");
    // The empty default is not a number, so a missing setting falls back to the size computed from
    // the work area: a width of 1920 gives 1920 * 13 / 1024 = 24.
    c.fonte.largura = numeroOu(leVideo("LARGURALETRA", ""), area.largura * 13 / 1024);
    c.fonte.altura = numeroOu(leVideo("ALTURALETRA", ""), area.altura * 28 / 734);
    c.fonte.peso = numeroOu(leVideo("PESOLETRA", "700"), 700);
    // The window is maximized only when CANTOTELA is given and doesn't begin with S.
    c.maximizada = !primeiroESim(leVideo("CANTOTELA", "SIM"));
    std::string titulo = plat::caminhoPrograma();
    c.titulo = titulo.substr(0, 80);
    return c;
}

void trata(const plat::Msg& m) {
    switch (m.id) {
        case plat::MSG_SAI:
            std::exit(255);
        case plat::MSG_FECHA:
            // fechaJanela never returns, so control doesn't run on into the sound case.
            fechaJanela();
        case plat::MSG_SOM_CONCLUIDO:
            if (tela.gancho) tela.gancho(m.dispositivo, m.cabecalho);
            break;
        case plat::MSG_PINTA:
        case plat::MSG_TAMANHO:
            // While the magnifier is on, a repaint would draw over it; the full repaint when the
            // right button is released makes up for the ones skipped.
            if (!tela.lupaLigada) repintaTudo();
            break;
        case plat::MSG_GANHA_FOCO:
        case plat::MSG_PERDE_FOCO:
            interno::trataFoco(m.id == plat::MSG_GANHA_FOCO);
            break;
        case plat::MSG_TECLA_DESCE:
            interno::trataTeclaDesce(m);
            break;
        case plat::MSG_TECLA_SOBE:
            interno::trataTeclaSobe(m);
            break;
        case plat::MSG_CARACTERE:
            interno::trataCaractere(m);
            break;
        case plat::MSG_MOUSE_DIREITO_DESCE:
            if (!tela.lupaLigada) {
                tela.lupaLigada = true;
                tela.janela->iniciaLupa();
                tela.janela->desenhaLupa(m.x, m.y, std::max(tela.fatorLupa, 1));
            }
            break;
        case plat::MSG_MOUSE_MOVE:
            if (tela.lupaLigada) tela.janela->desenhaLupa(m.x, m.y, std::max(tela.fatorLupa, 1));
            break;
        case plat::MSG_MOUSE_DIREITO_SOBE:
            if (tela.lupaLigada) {
                tela.lupaLigada = false;
                tela.janela->terminaLupa();
                repintaTudo();
            }
            break;
        default:
            break;  // private wake-up numbers only end a wait
    }
}

// At the end: standard output still buffered is written, and the line the
// cursor is on, not completed, still reaches the headless backend's output.
// No messages are dispatched here, since a close or quit among them would
// end the program while it is already ending.
void concluiSaida() {
    std::string s;
    s.swap(tela.saida);
    escreveTexto(s);
    if (!textoDaLinha(tela.linha).empty()) tela.janela->linhaConcluida(textoDaLinha(tela.linha));
}

// On any normal end while the window exists: the window stays, titled as
// finished, until the process is gone.
void aoTerminar() {
    // After fechaJanela the window is already gone and its output written, so nothing is left to
    // do.
    if (!tela.janela) return;
    concluiSaida();
    interno::desligaChaveBreak();
    tela.janela->titulo("Programa terminado");
}

// Exit handlers and static destructors run in reverse order of registration. This has to stay
// below tela, so that aoTerminar is registered later and runs before tela is destroyed.
const bool instalado = [] {
    std::atexit(aoTerminar);
    return true;
}();

}  // namespace

namespace interno {
plat::Janela* janela() { return tela.janela.get(); }
void cursor(bool visivel) {
    if (tela.janela) tela.janela->cursor(visivel, tela.coluna, tela.linha);
}
}  // namespace interno

std::array<uint8_t, 3> corDaPaleta(uint8_t entrada) {
    return entrada < 16 ? kPaleta[entrada] : kPaleta[0];
}

void leTabelaCores(std::string_view valor, std::array<uint8_t, 16>& tabela) {
    std::string resto(valor);
    // The extra comma lets the last number end like the others. "3,7" sets entries 0 and 1, then
    // resto is empty, no comma is found and the other entries stay as they were. An empty value
    // changes nothing.
    resto += ',';
    for (int i = 0; i < 16; ++i) {
        std::size_t virgula = resto.find(',');
        if (virgula == std::string::npos) return;
        // The length comes from the text before trimming: blanks after a
        // comma make the number unreadable and end the table.
        long n;
        if (!numeroInteiro(apara(resto).substr(0, virgula), n)) return;
        tabela[i] = static_cast<uint8_t>(n);
        resto.erase(0, virgula + 1);
    }
}

// Opens the window on first use; the functions that need it call this first, so a program needs no
// explicit opening.
void abreJanela() {
    if (tela.janela) return;
    tela.janela = plat::criaJanela(configura);
    tela.caracteres.fill(' ');
    // Has to follow criaJanela, because configura sets atributoTexto from the settings.
    tela.atributos.fill(atributoTexto);
    tela.coluna = tela.linha = 0;
    tela.sujaLinha = -1;
    repintaTudo();
    // Comes last because the mode's signal tones wait through espera, which calls abreJanela again
    // and dispatches messages. By then the window is set and the grid is ready, so the nested call
    // returns at once.
    defineModoBraille(tela.modoConfigurado);
}

void fechaJanela(int status) {
    interno::descartaTeclas();
    // The remaining output needs the window, so it is written before the reset. With the window
    // gone, aoTerminar does nothing during the exit.
    if (tela.janela) concluiSaida();
    tela.janela.reset();
    std::exit(status);
}

void reiniciaJanela() {
    tela.janela.reset();
    tela.saida.clear();
    tela.lupaLigada = false;
    atributoTexto = 0x0F;
    tabelaCores = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    coresFixas = false;
    interno::reiniciaTeclado();
    plat::Msg m;
    // Waiting messages are dropped without being handled, so an old quit or close can't end the
    // next test.
    while (plat::pegaMensagem(m)) {
    }
}

// Interprets bytes 7, 8, 10 and 13 as bell, erase back, new line and return to column 0; other
// bytes below 32 are ignored. Line feed also returns to column 0. Cells are painted in spans, with
// the last one painted at the end.
void escreveTexto(std::string_view bytes) {
    abreJanela();
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b == 7) {
            tela.janela->bipe();
        } else if (b == 8) {
            // Erases as it steps back, but never goes past the start of the line.
            if (tela.coluna > 0) poeCelula(--tela.coluna, ' ');
        } else if (b == 10) {
            novaLinha();
            tela.coluna = 0;
        } else if (b == 13) {
            tela.coluna = 0;
        } else if (b >= 32) {
            // The wrap waits for the next printable byte. After exactly 80 characters the cursor
            // rests at column 80 of the same line, so a line feed that follows makes one new line,
            // not two.
            if (tela.coluna >= kColunas) {
                novaLinha();
                tela.coluna = 0;
            }
            poeCelula(tela.coluna++, ch);
        }
    }
    pintaPendente();
    tela.janela->mostra();
}

void escreveCaractere(char c) { escreveTexto(std::string_view(&c, 1)); }

void vaiPara(int coluna, int linha) {
    abreJanela();
    tela.coluna = std::clamp(coluna, 1, kColunas) - 1;
    tela.linha = std::clamp(linha, 1, kLinhas) - 1;
}

int colunaAtual() {
    abreJanela();
    return tela.coluna + 1;
}

int linhaAtual() {
    abreJanela();
    return tela.linha + 1;
}

void limpaFimLinha() {
    abreJanela();
    // Blanks take the current attribute, and the cursor stays where it is. With the cursor past
    // the last column nothing is cleared.
    for (int c = tela.coluna; c < kColunas; ++c) poeCelula(c, ' ');
    pintaPendente();
    tela.janela->mostra();
}

void corDeFundo(int cor) {
    // Keeps the text colour and replaces the background: 0x0F with cor 1 becomes 0x1F.
    if (!coresFixas) atributoTexto = static_cast<uint8_t>((atributoTexto & 15) + (cor & 15) * 16);
}

char caractereEm(int coluna, int linha) {
    abreJanela();
    if (coluna < 1 || coluna > kColunas || linha < 1 || linha > kLinhas) return ' ';
    return tela.caracteres[(linha - 1) * kColunas + coluna - 1];
}

uint8_t atributoEm(int coluna, int linha) {
    abreJanela();
    if (coluna < 1 || coluna > kColunas || linha < 1 || linha > kLinhas) return 0;
    return tela.atributos[(linha - 1) * kColunas + coluna - 1];
}

// Messages are dispatched once, after the sleep, so a quit received meanwhile ends the program
// here.
void espera(int ms) {
    abreJanela();
    plat::dorme(ms);
    processaMensagens();
}

void processaMensagens() {
    abreJanela();
    plat::Msg m;
    while (plat::pegaMensagem(m)) trata(m);
}

void copiaParaAreaTransferencia(std::string_view texto) {
    abreJanela();
    // Text stops at the first NUL; without one, find gives npos and the whole text is kept.
    texto = texto.substr(0, texto.find('\0'));
    tela.janela->defineAreaTransferencia(texto);
}

void leAreaTransferencia(char* buffer, std::size_t tamanho) {
    abreJanela();
    if (tamanho == 0 || buffer == nullptr) return;
    std::optional<std::string> t = tela.janela->leAreaTransferencia();
    // With no text available the buffer is left as it was, not emptied.
    if (!t) return;
    // Leaves room for the NUL: 12 bytes into a buffer of 10 store 9 and the terminator.
    std::size_t n = std::min(t->size(), tamanho - 1);
    std::copy_n(t->data(), n, buffer);
    buffer[n] = '\0';
}

void leData(int& ano, int& mes, int& dia, int& diaDaSemana) {
    plat::Data d = plat::dataLocal();
    ano = d.ano;
    mes = d.mes;
    dia = d.dia;
    diaDaSemana = d.diaDaSemana;
}

void leHora(int& horas, int& minutos, int& segundos, int& centesimos) {
    plat::Hora h = plat::horaLocal();
    horas = h.horas;
    minutos = h.minutos;
    segundos = h.segundos;
    centesimos = h.centesimos;
}

// There is one hook, so a new one replaces the last; nullptr turns it off.
void ganchoFimDeSom(GanchoFimDeSom gancho) { tela.gancho = gancho; }

void escreveSaida(std::string_view texto) {
    for (char c : texto) {
        tela.saida += c;
        if (c == '\n' || tela.saida.size() >= 128) descarregaSaida();
    }
}

void descarregaSaida() {
    if (tela.saida.empty()) return;
    std::string s;
    // Emptied before writing, because the messages dispatched below can end the program, and the
    // exit handler writes whatever is still in tela.saida.
    s.swap(tela.saida);
    escreveTexto(s);
    processaMensagens();
}

std::string leLinhaPadrao() {
    // Shows a prompt that has no line end before waiting for the answer.
    descarregaSaida();
    char buffer[128];
    // Of the 128 bytes two are kept for the line end, so a line holds at most 126 characters.
    int n = leLinhaEntrada(buffer, sizeof buffer);
    std::string linha(buffer, static_cast<std::size_t>(std::max(n, 0)));
    while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
    return linha;
}

}  // namespace console

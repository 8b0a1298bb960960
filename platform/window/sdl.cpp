// The SDL2 window: the grid is drawn with SDL2_ttf into a picture surface the
// size of the grid, which is shown in a resizable window. SDL keyboard events
// become the key-down / character / key-up messages of a PC console.
#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/cp1252.h"
#include "platform/window/backends.h"

namespace plat {
namespace {

// An empty arquivo means that no usable font was found. negritoSintetico tells abreFonte to let
// SDL_ttf thicken the strokes, because the file itself is not bold.
struct Fonte {
    std::string arquivo;
    bool negritoSintetico = false;
};

// A font file for the face, or, when the face is not installed, for an
// installed monospace face.
Fonte procuraFonte(const std::string& face, int peso) {
    Fonte f;
    if (!FcInit()) return f;
    // Fontconfig has its own weight scale, so an OpenType weight such as 700 must be converted
    // before it is compared with the FC_WEIGHT constants below.
    const int pesoFc = FcWeightFromOpenType(std::clamp(peso, 1, 1000));
    // Fontconfig answers with its closest match even when the family is not installed, so a match
    // alone proves nothing. A named face is accepted only if the family found has the same name,
    // ignoring case; the generic family only if the font found is really monospaced.
    auto tenta = [&](const char* familia, bool exigeMesmoNome) {
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(familia));
        FcPatternAddInteger(p, FC_WEIGHT, pesoFc);
        if (!exigeMesmoNome) FcPatternAddInteger(p, FC_SPACING, FC_MONO);
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r;
        FcPattern* m = FcFontMatch(nullptr, p, &r);
        FcPatternDestroy(p);
        if (!m) return false;
        FcChar8* familiaAchada = nullptr;
        FcChar8* arquivo = nullptr;
        int espacamento = FC_PROPORTIONAL, pesoAchado = FC_WEIGHT_REGULAR;
        FcPatternGetString(m, FC_FAMILY, 0, &familiaAchada);
        FcPatternGetString(m, FC_FILE, 0, &arquivo);
        FcPatternGetInteger(m, FC_SPACING, 0, &espacamento);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &pesoAchado);
        bool serve = arquivo != nullptr &&
                     (exigeMesmoNome ? familiaAchada && strcasecmp(reinterpret_cast<char*>(familiaAchada), familia) == 0
                                     : espacamento == FC_MONO);
        if (serve) {
            // The strings belong to the pattern m, so the path is copied before the pattern is
            // destroyed.
            f.arquivo = reinterpret_cast<char*>(arquivo);
            // Bold is imitated only when at least demibold was asked for and the file found is
            // lighter than that.
            f.negritoSintetico = pesoFc >= FC_WEIGHT_DEMIBOLD && pesoAchado < FC_WEIGHT_DEMIBOLD;
        }
        FcPatternDestroy(m);
        return serve;
    };
    if ((!face.empty() && tenta(face.c_str(), true)) || tenta("monospace", false)) {
        FcFini();
        return f;
    }
    // Last resort, by name. The result is not tested: on failure f.arquivo stays empty, and
    // abreFonte refuses it.
    tenta("DejaVu Sans Mono", true);
    FcFini();
    return f;
}

// Maps by the keycode, which follows the keyboard layout, and not by the physical key position.
// Letters arrive as lower-case keycodes and come out as upper-case codes, so SDLK_c gives 'C' with
// or without Shift. Keys with no entry, such as punctuation, give VK_OUTRA: they still produce
// key-down and key-up messages, and their character comes from the text event.
int teclaVirtual(const SDL_Keysym& k) {
    const SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z) return 'A' + (c - SDLK_a);
    if (c >= SDLK_0 && c <= SDLK_9) return '0' + (c - SDLK_0);
    if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + (c - SDLK_F1);
    const bool numLock = k.mod & KMOD_NUM;
    switch (c) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAUSE: return (k.mod & KMOD_CTRL) ? VK_CANCEL : VK_PAUSE;
        case SDLK_CANCEL: return VK_CANCEL;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        default: break;
    }
    // The keypad moves the cursor while Num Lock is off; its digits come
    // as text otherwise.
    if (!numLock) {
        switch (c) {
            case SDLK_KP_1: return VK_END;
            case SDLK_KP_2: return VK_DOWN;
            case SDLK_KP_3: return VK_NEXT;
            case SDLK_KP_4: return VK_LEFT;
            case SDLK_KP_6: return VK_RIGHT;
            case SDLK_KP_7: return VK_HOME;
            case SDLK_KP_8: return VK_UP;
            case SDLK_KP_9: return VK_PRIOR;
            case SDLK_KP_0: return VK_INSERT;
            case SDLK_KP_PERIOD: return VK_DELETE;
            default: break;
        }
    }
    return VK_OUTRA;
}

// Right Alt is AltGr on the keyboards of our users: it types characters and
// does not make Alt combinations.
uint32_t modificadores(uint16_t mod) {
    uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CTRL;
    if (mod & KMOD_LALT) m |= MOD_ALT;
    return m;
}

void posta(uint32_t id, int tecla = 0, uint32_t mods = 0, bool sistema = false, int x = 0, int y = 0) {
    Msg m;
    m.id = id;
    m.tecla = tecla;
    m.mods = mods;
    m.sistema = sistema;
    m.x = x;
    m.y = y;
    postaMensagem(m);
}

class JanelaSdl final : public Janela {
public:
    // Also cleans up after an abre that stopped half way, so each resource is tested before it is
    // released. The order matters: the event source is detached first, the font is closed before
    // TTF_Quit, and the window is destroyed before the video subsystem ends.
    ~JanelaSdl() override {
        defineFonteDeEventos(nullptr);
        if (captura_) SDL_FreeSurface(captura_);
        if (imagem_) SDL_FreeSurface(imagem_);
        if (janela_) SDL_DestroyWindow(janela_);
        if (fonte_) TTF_CloseFont(fonte_);
        if (ttf_) TTF_Quit();
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Must succeed before any other method is used, since they rely on janela_, imagem_ and
    // fonte_. On false the object can only be destroyed; the destructor releases whatever was
    // already acquired.
    bool abre(const Configurador& configura) {
        // Keeps SDL from catching SIGINT and SIGTERM and turning them into SDL_QUIT, which traduz
        // ignores.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The picture goes to the window as it is: no OpenGL, which on a
        // machine without a graphics card compiles shaders on the processor.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The final 0 keeps a value already present in the environment. This has to come before
        // the video subsystem starts.
        setenv("SDL_VIDEO_X11_WMCLASS", "TvWinCrt", 0);  // the window's class name
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        video_ = true;
        // Only a desktop's window can be seen; SDL's other drivers (offscreen,
        // the console's frame buffer) are not a window for our users.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || !(std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0)) return false;
        if (TTF_Init() != 0) return false;
        ttf_ = true;
        // These values stand in if SDL cannot report the usable area of the first display.
        SDL_Rect area{0, 0, 1024, 734};
        SDL_GetDisplayUsableBounds(0, &area);
        ConfiguracaoJanela c = configura(Tamanho{area.w, area.h});
        colunas_ = c.colunas;
        linhas_ = c.linhas;
        if (!abreFonte(c.fonte)) return false;
        // A grid larger than the screen would be cut: smaller cells, so that
        // every column and row is seen.
        if (colunas_ * larguraCelula_ > area.w || linhas_ * alturaLinha_ > area.h) {
            // With 80 columns of 12 pixels the grid needs 960; in an area 800 wide the new width
            // is min(12, 800 / 80) = 10. The height is worked out the same way, and both can only
            // shrink. abreFonte still applies its own lower limits to the result.
            PedidoDeFonte menor = c.fonte;
            menor.largura = std::min(larguraCelula_, std::max(1, area.w / colunas_));
            menor.altura = std::min(alturaLinha_, std::max(1, area.h / linhas_));
            TTF_CloseFont(fonte_);
            // Cleared because abreFonte can fail before it opens another font, and the destructor
            // would then close this one a second time.
            fonte_ = nullptr;
            if (!abreFonte(menor)) return false;
        }

        const int largura = colunas_ * larguraCelula_, altura = linhas_ * alturaLinha_;
        // Never larger than the grid, nor than the screen.
        SDL_Rect tela{0, 0, largura, altura};
        SDL_GetDisplayBounds(0, &tela);
        const int maxLargura = std::min(largura, tela.w), maxAltura = std::min(altura, tela.h);
        Uint32 flags = SDL_WINDOW_RESIZABLE | (c.maximizada ? SDL_WINDOW_MAXIMIZED : 0);
        janela_ = SDL_CreateWindow(cp1252ParaUtf8(c.titulo).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, maxLargura, maxAltura, flags);
        if (!janela_) return false;
        // The user can make the window smaller than the grid but not larger, so resizing cuts the
        // picture and adds no empty border. The minimum is 16 columns by 4 lines, lowered to the
        // maximum when the grid itself is smaller, so the two limits cannot contradict each other.
        SDL_SetWindowMaximumSize(janela_, maxLargura, maxAltura);
        SDL_SetWindowMinimumSize(janela_, std::min(16 * larguraCelula_, maxLargura),
                                 std::min(4 * alturaLinha_, maxAltura));
        imagem_ = SDL_CreateRGBSurfaceWithFormat(0, largura, altura, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!imagem_) return false;
        SDL_FillRect(imagem_, nullptr, SDL_MapRGB(imagem_->format, 0, 0, 0));
        // SDL returns the value -1 when it has no event numbers left; acorda checks for it and
        // then does nothing.
        eventoAcorda_ = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        sujo_ = true;
        apresenta();
        return true;
    }

    // Empties the event queue first and shows the picture once afterwards, so any number of paints
    // and expose events since the last call costs a single window update.
    void recolhe() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) traduz(e);
        if (sujo_) apresenta();
    }

    // Pending drawing is shown before sleeping, or it would stay unseen until the next event. The
    // null pointer makes SDL leave the event in the queue, where the next recolhe finds and
    // translates it.
    void aguarda(int timeoutMs) override {
        if (sujo_) apresenta();
        if (timeoutMs < 0) SDL_WaitEvent(nullptr);
        else SDL_WaitEventTimeout(nullptr, timeoutMs);
    }

    // Can be called from another thread, as SDL_PushEvent locks the queue. The event carries no
    // data: its arrival ends the wait in aguarda, and traduz then drops it.
    void acorda() override {
        if (eventoAcorda_ == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = eventoAcorda_;
        SDL_PushEvent(&e);
    }

    // The position is in cells and celulas holds one CP1252 byte per cell. The row is checked
    // here; columns beyond the edge are left to the clipping of the surface. Drawing goes to
    // imagem_ alone and sets sujo_, so nothing reaches the screen until apresenta runs.
    void pinta(int coluna, int linha, std::string_view celulas, Cor texto, Cor fundo) override {
        if (linha < 0 || linha >= linhas_ || celulas.empty()) return;
        SDL_Rect r{coluna * larguraCelula_, linha * alturaLinha_,
                   static_cast<int>(celulas.size()) * larguraCelula_, alturaLinha_};
        SDL_FillRect(imagem_, &r, SDL_MapRGB(imagem_->format, fundo.r, fundo.g, fundo.b));
        // For blanks the background fill is already the whole result, so no text is rendered.
        if (celulas.find_first_not_of(' ') == std::string_view::npos) {
            sujo_ = true;
            return;
        }
        SDL_Color f{texto.r, texto.g, texto.b, 255}, b{fundo.r, fundo.g, fundo.b, 255};
        // Takes ownership of the rendered surface and frees it. A null surface, from a failed
        // rendering, leaves just the background. The source rectangle is cut at the right and
        // bottom edges of the painted area, so that a tall or wide glyph does not spill over
        // neighbouring cells that are not being repainted.
        auto desenha = [&](SDL_Surface* s, int x) {
            if (!s) return;
            SDL_Rect destino{x + margemX_, r.y + margemY_, 0, 0};
            SDL_Rect origem{0, 0, std::min(s->w, r.x + r.w - destino.x), std::min(s->h, r.h - margemY_)};
            SDL_BlitSurface(s, &origem, imagem_, &destino);
            SDL_FreeSurface(s);
        };
        // When the advance equals the cell width, the whole run can be rendered at once and its
        // letters still fall on the grid. With a 7-pixel advance in an 8-pixel cell, the tenth
        // character would already be 9 pixels too far left.
        if (larguraCelula_ == avancoFonte_) {
            desenha(TTF_RenderUTF8_Shaded(fonte_, cp1252ParaUtf8(celulas).c_str(), f, b), r.x);
        } else {
            // The face's advance differs from the cell: one glyph per cell.
            for (std::size_t i = 0; i < celulas.size(); ++i) {
                auto c = static_cast<unsigned char>(celulas[i]);
                if (c != ' ')
                    desenha(TTF_RenderGlyph32_Shaded(fonte_, cp1252ParaUnicode(c), f, b),
                            r.x + static_cast<int>(i) * larguraCelula_);
            }
        }
        sujo_ = true;
    }

    void mostra() override {
        if (sujo_) apresenta();
    }

    // Scrolls the picture up by one text line without redrawing it. It returns false, changing
    // nothing, when the window lacks the focus or its lower edge is within 32 pixels of the bottom
    // of the first display. On true the last line still holds its old pixels, so it has to be
    // painted afterwards.
    bool rolaImagem() override {
        if (!(SDL_GetWindowFlags(janela_) & SDL_WINDOW_INPUT_FOCUS)) return false;
        int x, y, w, h;
        SDL_GetWindowPosition(janela_, &x, &y);
        SDL_GetWindowSize(janela_, &w, &h);
        SDL_Rect tela;
        if (SDL_GetDisplayBounds(0, &tela) != 0 || y + h > tela.y + tela.h - 32) return false;
        auto* p = static_cast<uint8_t*>(imagem_->pixels);
        const int pitch = imagem_->pitch;
        // Source and destination overlap, hence memmove. With 25 lines of 16 pixels, 384 of the
        // 400 pixel rows move.
        std::memmove(p, p + pitch * alturaLinha_, static_cast<std::size_t>(pitch) * (imagem_->h - alturaLinha_));
        sujo_ = true;
        return true;
    }

    // Just records the state. apresenta draws the cursor on the window surface and not in imagem_,
    // so moving or hiding it needs no repainting of the cells beneath.
    void cursor(bool visivel, int coluna, int linha) override {
        cursorVisivel_ = visivel;
        cursorColuna_ = coluna;
        cursorLinha_ = linha;
        sujo_ = true;
    }

    void titulo(std::string_view texto) override {
        SDL_SetWindowTitle(janela_, cp1252ParaUtf8(texto).c_str());
        // The window stays as it is until the process ends; show it now.
        apresenta();
    }

    std::optional<std::string> leAreaTransferencia() override {
        // No text on the clipboard is an empty string; nullopt is kept for a failed read.
        if (!SDL_HasClipboardText()) return std::string();
        char* t = SDL_GetClipboardText();
        if (!t) return std::nullopt;
        std::string s = utf8ParaCp1252(t);
        SDL_free(t);
        return s;
    }

    bool defineAreaTransferencia(std::string_view texto) override {
        return SDL_SetClipboardText(cp1252ParaUtf8(texto).c_str()) == 0;
    }

    // The desktop's bell through the X library SDL has loaded; elsewhere the
    // launching terminal's.
    void bipe() override {
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo reads the version from the structure to know its layout, so it must
        // be filled in before the call.
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(janela_, &info) && info.subsystem == SDL_SYSWM_X11) {
            using Funcao = int (*)(Display*, int);
            // RTLD_NOLOAD gives a handle only if the library is already in the process, so nothing
            // new is loaded. The static variables make the three lookups happen once.
            static void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            static auto sino = x11 ? reinterpret_cast<Funcao>(dlsym(x11, "XBell")) : nullptr;
            static auto descarrega =
                x11 ? reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XFlush")) : nullptr;
            if (sino && descarrega) {
                sino(info.info.x11.display, 0);
                // Xlib buffers requests; without the flush the bell could sound much later.
                descarrega(info.info.x11.display);
                return;
            }
        }
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }

    // Freezes a copy of the picture for the magnifier. While captura_ is set, apresenta shows that
    // copy, and pinta goes on updating imagem_ unseen. The mouse is captured so that motion is
    // still reported when the pointer leaves the window.
    void iniciaLupa() override {
        if (captura_) SDL_FreeSurface(captura_);
        captura_ = SDL_ConvertSurface(imagem_, imagem_->format, 0);
        SDL_CaptureMouse(SDL_TRUE);
    }

    void desenhaLupa(int x, int y, int fator) override {
        lupaX_ = x;
        lupaY_ = y;
        // At least 1, because apresenta divides by it.
        fatorLupa_ = std::max(fator, 1);
        sujo_ = true;
    }

    // Dropping the copy is what switches apresenta back to the live picture, including everything
    // painted in the meantime.
    void terminaLupa() override {
        SDL_CaptureMouse(SDL_FALSE);
        if (captura_) SDL_FreeSurface(captura_);
        captura_ = nullptr;
        sujo_ = true;
    }

    bool temTeclaSobe() const override { return true; }
    const char* nome() const override { return "sdl"; }

private:
    // The cell is the size asked for (width 0: the face's own); the face is
    // made as large as fits in it, and each glyph is centred in its cell.
    bool abreFonte(const PedidoDeFonte& pedido) {
        Fonte f = procuraFonte(cp1252ParaUtf8(pedido.face), pedido.peso);
        if (f.arquivo.empty()) return false;
        const int altura = std::clamp(pedido.altura, 6, 200);
        const int largura = pedido.largura > 0 ? std::clamp(pedido.largura, 3, 120) : 0;
        int pontos = altura;
        fonte_ = TTF_OpenFont(f.arquivo.c_str(), pontos);
        if (!fonte_) return false;
        if (f.negritoSintetico) TTF_SetFontStyle(fonte_, TTF_STYLE_BOLD);
        int avanco = 0;
        auto mede = [&] {
            return TTF_GlyphMetrics32(fonte_, 'M', nullptr, nullptr, nullptr, nullptr, &avanco) == 0 && avanco > 0;
        };
        if (!mede()) return false;
        // One proportional step, then down to the first size that fits.
        const double k = std::min(double(altura) / TTF_FontHeight(fonte_),
                                  largura ? double(largura) / avanco : 1.0);
        // A factor of 1 or more is not used, so the face is only ever reduced from its first size.
        // For a cell of 8 by 16, a face opened at 16 that measures 19 high with an advance of 10
        // gives k = min(16 / 19, 8 / 10) = 0.8, and pontos becomes 12.
        if (k < 1.0) pontos = std::max(4, static_cast<int>(pontos * k));
        // Font metrics do not scale exactly with the size, so each candidate is measured again.
        // Size 4 ends the search even if the face still does not fit.
        for (;;) {
            if (TTF_SetFontSize(fonte_, pontos) != 0 || !mede()) return false;
            if (pontos <= 4 || (TTF_FontHeight(fonte_) <= altura && (!largura || avanco <= largura))) break;
            --pontos;
        }
        avancoFonte_ = avanco;
        // Without a requested width the cell takes the face's advance, which also lets pinta
        // render whole runs.
        larguraCelula_ = largura ? largura : avanco;
        alturaLinha_ = altura;
        margemX_ = (larguraCelula_ - avanco) / 2;
        margemY_ = std::max(0, (altura - TTF_FontHeight(fonte_)) / 2);
        // Distance from the top of a cell to the text baseline; the cursor is drawn there.
        ascendente_ = margemY_ + TTF_FontAscent(fonte_);
        return true;
    }

    // The window surface is fetched anew each time because SDL invalidates it when the window is
    // resized. It is cleared first, as the picture may not cover all of it.
    void apresenta() {
        sujo_ = false;
        SDL_Surface* tela = SDL_GetWindowSurface(janela_);
        if (!tela) return;
        SDL_FillRect(tela, nullptr, SDL_MapRGB(tela->format, 0, 0, 0));
        if (captura_) {
            const int f = fatorLupa_;
            // Chooses the source so that the point under the pointer stays in place. With f = 2
            // and lupaX_ = 300 the source starts at 150, and pixel 300 lands at (300 - 150) * 2 =
            // 300.
            SDL_Rect origem{std::max(0, lupaX_ - lupaX_ / f), std::max(0, lupaY_ - lupaY_ / f), tela->w / f,
                            tela->h / f};
            SDL_BlitScaled(captura_, &origem, tela, nullptr);
        } else {
            SDL_BlitSurface(imagem_, nullptr, tela, nullptr);
            if (cursorVisivel_) {
                // An underline two pixels high, starting at the baseline of the cursor's cell.
                SDL_Rect r{cursorColuna_ * larguraCelula_, cursorLinha_ * alturaLinha_ + ascendente_,
                           larguraCelula_, 2};
                SDL_FillRect(tela, &r, SDL_MapRGB(tela->format, 192, 192, 192));
            }
        }
        SDL_UpdateWindowSurface(janela_);
    }

    void traduz(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN: {
                const int vk = teclaVirtual(e.key.keysym);
                const uint32_t mods = modificadores(e.key.keysym.mod);
                const bool alt = mods & MOD_ALT, ctrl = mods & MOD_CTRL;
                // Remembered for the text event that may follow this key-down.
                semTexto_ = alt || ctrl;
                // The last argument marks a system key in the Windows sense: Alt without Ctrl, or
                // F10.
                posta(MSG_TECLA_DESCE, vk, mods, (alt && !ctrl) || vk == VK_F10);
                // Keys that make a character but give no text input.
                int c = -1;
                // Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3. The last
                // case sends the virtual-key code itself as the character, so it holds only for
                // keys whose code equals their control character.
                if (ctrl && !alt && vk >= 'A' && vk <= 'Z') c = vk - 'A' + 1;
                else if (ctrl && !alt && e.key.keysym.sym == SDLK_BACKSLASH) c = 28;
                else if (!alt && (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB)) c = vk;
                if (c >= 0) posta(MSG_CARACTERE, c, mods);
                break;
            }
            case SDL_KEYUP:
                semTexto_ = false;
                posta(MSG_TECLA_SOBE, teclaVirtual(e.key.keysym), modificadores(e.key.keysym.mod));
                break;
            case SDL_TEXTINPUT: {
                // The text of a key pressed with Alt or Ctrl: that key-down
                // made its Alt code or control character already. The state
                // is the key-down's, since the keys may be up by now.
                if (semTexto_) break;
                // One message per CP1252 byte, since a text event can hold several characters. The
                // cast keeps bytes above 127 positive: é is 233, not a negative number.
                for (char c : utf8ParaCp1252(e.text.text))
                    posta(MSG_CARACTERE, static_cast<unsigned char>(c), modificadores(SDL_GetModState()));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_RIGHT)
                    posta(e.type == SDL_MOUSEBUTTONDOWN ? MSG_MOUSE_DIREITO_DESCE : MSG_MOUSE_DIREITO_SOBE, 0, 0,
                          false, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                posta(MSG_MOUSE_MOVE, 0, 0, false, e.motion.x, e.motion.y);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: posta(MSG_FECHA); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Reports the new size in pixels. The picture keeps its size, but the new
                        // window surface has to be filled, hence sujo_.
                        posta(MSG_TAMANHO, 0, 0, false, e.window.data1, e.window.data2);
                        sujo_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: sujo_ = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: posta(MSG_GANHA_FOCO); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: posta(MSG_PERDE_FOCO); break;
                    default: break;
                }
                break;
            default:
                break;  // our own wake-up events and SDL_QUIT (the close came first)
        }
    }

    // Tell the destructor which of the two libraries were started.
    bool video_ = false, ttf_ = false;
    SDL_Window* janela_ = nullptr;
    SDL_Surface* imagem_ = nullptr;
    SDL_Surface* captura_ = nullptr;
    TTF_Font* fonte_ = nullptr;
    Uint32 eventoAcorda_ = static_cast<Uint32>(-1);
    int colunas_ = 80, linhas_ = 25;
    int larguraCelula_ = 8, alturaLinha_ = 16, ascendente_ = 12;
    int avancoFonte_ = 8, margemX_ = 0, margemY_ = 0;
    // True when imagem_, the cursor or the magnifier has changed since the last apresenta.
    bool sujo_ = false;
    bool semTexto_ = false;
    bool cursorVisivel_ = false;
    int cursorColuna_ = 0, cursorLinha_ = 0;
    int lupaX_ = 0, lupaY_ = 0, fatorLupa_ = 2;
};

}  // namespace

// The window is returned only once fully open; on failure the unique_ptr destroys the partly built
// object.
std::unique_ptr<Janela> criaJanelaSdl(const Configurador& configura) {
    auto j = std::make_unique<JanelaSdl>();
    if (!j->abre(configura)) return nullptr;
    return j;
}

}  // namespace plat

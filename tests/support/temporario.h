// A temporary directory tree for tests, removed with everything in it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace teste {

// Gives tests scoped changes to the file system, the environment and the current directory: each
// constructor makes the change or records the old state, and the destructor undoes it. The three
// classes share no objects, but the last two act on process-wide state, so nested uses must end in
// reverse order.
class DiretorioTemporario {
public:
    DiretorioTemporario() {
        // mkdtemp overwrites the six X's in place, so the template needs a writable string.
        std::string modelo = (std::filesystem::temp_directory_path() / "tevila-XXXXXX").string();
        caminho_ = ::mkdtemp(modelo.data());
    }
    ~DiretorioTemporario() {
        std::error_code ec;
        // Give back write permission first so read-only fixtures can go.
        for (auto& e : std::filesystem::recursive_directory_iterator(caminho_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(caminho_, ec);
    }
    // A copy would remove the same tree a second time, while the other object still used it.
    DiretorioTemporario(const DiretorioTemporario&) = delete;
    DiretorioTemporario& operator=(const DiretorioTemporario&) = delete;

    const std::filesystem::path& caminho() const { return caminho_; }
    std::string str() const { return caminho_.string(); }

    // Missing parents are created too, and a directory already there is no error. An absolute path
    // would replace caminho_ and land outside the tree.
    std::filesystem::path cria(const std::string& relativo) const {
        auto p = caminho_ / relativo;
        std::filesystem::create_directories(p);
        return p;
    }
    std::filesystem::path escreve(const std::string& relativo, const std::string& conteudo) const {
        auto p = caminho_ / relativo;
        std::filesystem::create_directories(p.parent_path());
        // Replaces any earlier content. The unnamed stream closes at the end of this statement, so
        // the file can be read once the path is returned.
        std::ofstream(p, std::ios::binary) << conteudo;
        return p;
    }

private:
    std::filesystem::path caminho_;
};

// Sets an environment variable for the life of the object.
class Ambiente {
public:
    Ambiente(const char* nome, const std::string& valor) : nome_(nome) {
        // Copied before setenv, which may invalidate the pointer. tinha_ tells a variable set to
        // "" from one not set, which the destructor must unset.
        if (const char* v = std::getenv(nome)) { antigo_ = v; tinha_ = true; }
        ::setenv(nome, valor.c_str(), 1);
    }
    ~Ambiente() {
        if (tinha_) ::setenv(nome_, antigo_.c_str(), 1);
        else ::unsetenv(nome_);
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* nome_;
    std::string antigo_;
    bool tinha_ = false;
};

// Restores the current directory at the end of a test.
class VoltaDiretorio {
public:
    VoltaDiretorio() : antigo_(std::filesystem::current_path()) {}
    // With ec, a folder that has since gone leaves the current directory unchanged instead of
    // throwing from a destructor.
    ~VoltaDiretorio() { std::error_code ec; std::filesystem::current_path(antigo_, ec); }
    VoltaDiretorio(const VoltaDiretorio&) = delete;
    VoltaDiretorio& operator=(const VoltaDiretorio&) = delete;

private:
    std::filesystem::path antigo_;
};

}  // namespace teste

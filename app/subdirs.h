// The directory walk that the test program exercises.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// An input/output error of the walk: a change of directory failed.
struct ErroES : std::runtime_error {
    int codigo;           // the system's error number (errno)
    std::string caminho;  // the directory concerned (CP1252), empty when unknown
    explicit ErroES(int c, std::string caminho = {});
};

// The start path exactly as given, then the full path of every directory
// below it, depth first in the order the directory search yields them; null
// when the start path is not an existing directory. Uses and changes the
// process's current directory. Throws ErroES when a change of directory fails.
std::unique_ptr<std::vector<std::string>> listaSubdiretorios(std::string_view inicio);

// Called after every change into a subdirectory; lets tests change the tree
// from inside the walk.
using GanchoDaVolta = void (*)();
void defineGanchoDaVolta(GanchoDaVolta gancho);

}  // namespace app

// The directory walk that the test program exercises.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The start path as given, then the full path of every directory below it,
// depth first; null when the start path is not an existing directory.
// Changes the current directory. Throws ErroES when a change of directory fails.
std::unique_ptr<std::vector<std::string>> listaSubdiretorios(std::string_view inicio);

}  // namespace app
